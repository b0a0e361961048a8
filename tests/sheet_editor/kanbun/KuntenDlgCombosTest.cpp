// The mark combos of the kunten settings dialog on a block of their own: which item each part
// selects, by its text and by whether it is in the gaiji face.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include "model/draw/DefaultFonts.h"
#include "model/draw/GdiResourceSet.h"
#include "model/textparts/EditKunten.h"
#include "sheet_editor/shell/KuntenDlg.h"

#include <cstring>

namespace {

// Checks how the kunten dialog reads a block and changes it. Each test builds a block around 学,
// sets its parts, unlocks its frame and appends it with a CEditKanCR to the root of the dialog's
// own text control. CreateOver must come after that, because the combo selections are read
// straight after it with no further input. One test compares those selections with a table; the
// other clicks the hyphen buttons and follows the same block through undo.
LOGFONTA Face(const char* face) {
    LOGFONTA lf;
    GetDefaultFont(&lf, TRUE);
    lf.lfHeight = -371;
    std::memset(lf.lfFaceName, 0, LF_FACESIZE);
    std::strcpy(lf.lfFaceName, face);
    return lf;
}

class KuntenDlgCombosTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        CreateGdiResources();
        ASSERT_TRUE(top.CreateEx(0, "QmKuntenComboTop", "top", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr,
                                 nullptr));
    }
    // CreateEx may have failed in SetUp, so the handle is tested before the window is destroyed,
    // and this happens before the base class tears down.
    void TearDown() override {
        if (top.GetSafeHwnd()) top.DestroyWindow();
        AfxTest::TearDown();
    }
    CWnd top;
};

TEST_F(KuntenDlgCombosTest, EachPartSelectsItsItemByTextAndFace) {
    const LOGFONTA mincho = Face("@\x82\x6c\x82\x72 \x96\xbe\x92\xa9"); // @ＭＳ 明朝
    const LOGFONTA gaiji = Face("@Orvane Gaiji");
    // The face matters for some marks and not for others: 「 gives item 1 in mincho but 3 in the
    // gaiji face, while レ gives 1 in both. A text that matches no item, such as 甲乙, gives 0.
    struct Case {
        const char* name;
        int part;
        const char16_t* text;
        const LOGFONTA* face;
        UINT combo;
        int selected;
    } cases[] = {
        {"「 plain", 0, u"「", &mincho, IDC_KUNTEN_OPEN, 1},
        {"「 gaiji", 0, u"「", &gaiji, IDC_KUNTEN_OPEN, 3},
        {"『", 0, u"『", &mincho, IDC_KUNTEN_OPEN, 2},
        {"レ plain", 5, u"レ", &mincho, IDC_KUNTEN_RETURN, 1},
        {"レ gaiji", 5, u"レ", &gaiji, IDC_KUNTEN_RETURN, 1},
        {"上", 5, u"上", &mincho, IDC_KUNTEN_RETURN, 6},
        {"unknown mark", 5, u"甲乙", &mincho, IDC_KUNTEN_RETURN, 0},
        {"ヽ", 4, u"ヽ", &mincho, IDC_KUNTEN_PUNCT, 2},
        {"」 gaiji", 6, u"」", &gaiji, IDC_KUNTEN_CLOSE, 3},
        {"・", 6, u"・", &gaiji, IDC_KUNTEN_CLOSE, 4},
    };
    // A new dialog and block for each row, so no selection carries over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKuntenDlg dlg;
        CEditKan* kan = new CEditKan;
        LOGFONTA main = mincho;
        kan->BuildFrameFromText(CStringW(u"学"), FALSE, &main);
        // Each part has its own setter. A row with a part number not handled here would leave the
        // block without its mark, and the combo would be checked against nothing.
        switch (c.part) {
        case 0:
            kan->SetPart0Text(CStringW(c.text), c.face);
            break;
        case 4:
            kan->SetPart4Text(CStringW(c.text), c.face);
            break;
        case 5:
            kan->SetPart5Text(CStringW(c.text), c.face);
            break;
        case 6:
            kan->SetPart6Text(CStringW(c.text), c.face);
            break;
        }
        kan->LockFrame(FALSE);
        dlg.GetTextCtrl()->GetRoot().AppendChild(kan);
        dlg.GetTextCtrl()->GetRoot().AppendChild(new CEditKanCR);
        ASSERT_TRUE(dlg.CreateOver(&top));
        EXPECT_EQ(dlg.GetCombo(c.combo).GetCurSel(), c.selected);
        dlg.DestroyWindow();
    }
}

// Switching the hyphen on hides the punctuation and closing-bracket combos and takes those parts
// out; switching it off brings empty parts back.
TEST_F(KuntenDlgCombosTest, TheHyphenOptionSwitchesTheFrame) {
    CKuntenDlg dlg;
    CEditKan* kan = new CEditKan;
    LOGFONTA main = Face("@\x82\x6c\x82\x72 \x96\xbe\x92\xa9");
    kan->BuildFrameFromText(CStringW(u"学"), FALSE, &main);
    // This ○ is the text that the second undo at the end has to bring back.
    kan->SetPart4Text(CStringW(u"○"), &main);
    kan->LockFrame(FALSE);
    dlg.GetTextCtrl()->GetRoot().AppendChild(kan);
    dlg.GetTextCtrl()->GetRoot().AppendChild(new CEditKanCR);
    ASSERT_TRUE(dlg.CreateOver(&top));
    QTest::mouseClick(dlg.GetDlgItem(IDC_KUNTEN_HYPHEN)->GetWidget(), Qt::LeftButton);
    EXPECT_EQ(kan->m_nFrameMode, 1);
    EXPECT_EQ(kan->GetPart4(), nullptr);
    EXPECT_FALSE(dlg.GetDlgItem(IDC_KUNTEN_PUNCT)->IsWindowVisible());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_KUNTEN_CLOSE)->IsWindowVisible());
    QTest::mouseClick(dlg.GetDlgItem(IDC_KUNTEN_NO_HYPHEN)->GetWidget(), Qt::LeftButton);
    EXPECT_EQ(kan->m_nFrameMode, 0);
    // Switching back makes a new part 4, so the pointer is checked before its children are
    // counted.
    ASSERT_NE(kan->GetPart4(), nullptr);
    EXPECT_EQ(kan->GetPart4()->GetChildCount(), 1);
    EXPECT_TRUE(dlg.GetDlgItem(IDC_KUNTEN_PUNCT)->IsWindowVisible());
    // Undo in the control brings the hyphen back, and the radio buttons follow.
    dlg.GetTextCtrl()->Undo();
    EXPECT_EQ(kan->m_nFrameMode, 1);
    EXPECT_EQ(dlg.m_nHyphen, 1);
    EXPECT_TRUE(dlg.GetDlgItem(IDC_KUNTEN_HYPHEN_RETURN)->IsWindowVisible());
    // The first undo took back the click on no-hyphen; this one takes back the click on hyphen, so
    // the original part 4 returns with its ○, which is item 1 of the combo.
    dlg.GetTextCtrl()->Undo();
    EXPECT_EQ(kan->m_nFrameMode, 0);
    CStringW punct;
    dlg.GetTextCtrl()->GetPartText(4, &punct);
    EXPECT_EQ(punct, CStringW(u"○"));
    EXPECT_EQ(dlg.GetCombo(IDC_KUNTEN_PUNCT).GetCurSel(), 1);
    dlg.DestroyWindow();
}

} // namespace
