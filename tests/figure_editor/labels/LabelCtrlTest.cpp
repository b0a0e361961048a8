// The label's edit window through its widget: typing by character class, the keys at the ends of
// the formula, the input method, the mouse, the font, and the clipboard with its own format and
// its distrust of what it is handed.
#include "tests/figure_editor/labels/LabelTestUtil.h"

#include "model/draw/DefaultFonts.h"
#include "model/edit/EditChar.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "platform/afx/Archive.h"
#include "platform/afx/List.h"
#include "platform/afx/MemFile.h"
#include "platform/ime/Imm.h"

#include <QImage>
#include <QInputMethodEvent>

#include <cstring>

using namespace label_test;

namespace {

// Drives a formula label's edit window with the events a user would cause (keys, typed text,
// mouse, input-method commits and clipboard contents) and then reads back what the label holds.
// Most checks compare two strings: Row, the formula's nodes in order with "/" for the line break
// that closes a row, and CaretPath, the child index of the node the caret stands in front of. The
// fonts, the selection anchor and the input format are read directly from the caret and the nodes.
// The clipboard tests build their bytes with ListBytes and Utf16, hand them to the fake clipboard
// and paste by Ctrl+V.
std::string Face(CEditNode* n) {
    return n ? std::string(n->m_Layout.lf.lfFaceName) : "";
}
std::string FaceOf(void (*get)(LOGFONTA*)) {
    LOGFONTA lf;
    get(&lf);
    return lf.lfFaceName;
}

// A node list in the figure editor's layout, as a copy writes it.
std::vector<BYTE> ListBytes(std::vector<CEditNode*> nodes, int trailing = 0) {
    // The list holds bare pointers. This function takes over the nodes and deletes them once they
    // are written, so a caller passes fresh ones and must not use them afterwards.
    CObList list;
    for (CEditNode* n : nodes) list.AddTail(n);
    CMemFile file(4096);
    {
        CArchive ar(&file, CArchive::store, 4096);
        list.Serialize(ar);
        // Closing the archive flushes its buffer into the file; before that GetLength would be too
        // short.
        ar.Close();
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    // Writing left the file position at the end, so the read has to start over from the beginning.
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)bytes.size());
    bytes.insert(bytes.end(), (size_t)trailing, 0);
    for (CEditNode* n : nodes) delete n;
    return bytes;
}

// A whole formula node with its own closing row break, as opposed to loose characters. The caller
// owns it; ListBytes deletes it.
CEditMath* FormulaXY() {
    auto* m = new CEditMath;
    m->AppendChild(new CEditMathChar((int)u'x'));
    m->AppendChild(new CEditMathChar((int)u'y'));
    m->AppendChild(new CEditMathCR);
    return m;
}

// Low byte first and no terminator added: u"pq" gives the four bytes p, 0, q, 0. A test that wants
// a terminator has to put it in the string.
std::vector<BYTE> Utf16(const std::u16string& s) {
    std::vector<BYTE> b;
    for (char16_t c : s) b.insert(b.end(), {(BYTE)(c & 0xFF), (BYTE)(c >> 8)});
    return b;
}

class LabelCtrl : public LabelTest {};

TEST_F(LabelCtrl, TypedCharactersTakeTheirClassFontAndAnOperatorLeavesTheInputFormat) {
    Type("a");
    const LOGFONTA afterLetter = ctrl.m_caret.m_InputFont;
    Type("+");
    // The operator gets its own font, as checked below, yet the format waiting for the next
    // character is still the one the letter left, byte for byte.
    EXPECT_EQ(std::memcmp(&afterLetter, &ctrl.m_caret.m_InputFont, sizeof afterLetter), 0);
    Type("1");
    // The typed "+" is stored as the full-width "＋", and the closing "/" is the row's line break,
    // which is there from the start.
    EXPECT_EQ(Row(ctrl), "a＋1/");
    CEditNode* f = Formula(ctrl);
    EXPECT_EQ(Face(f->GetEditChild(0)), FaceOf(&GetMathFont));
    EXPECT_EQ(f->GetEditChild(0)->m_Layout.lf.lfItalic, GetMathFontItalic() ? 1 : 0);
    EXPECT_EQ(Face(f->GetEditChild(1)), FaceOf(&GetMathOperatorFont));
    EXPECT_EQ(Face(f->GetEditChild(2)), FaceOf(&GetMathNumericFont));
    // A double-byte character comes as two WM_CHAR messages and is one character.
    TypeText(W(), QString::fromUtf8("α"));
    EXPECT_EQ(Row(ctrl), "a＋1α/");
}

TEST_F(LabelCtrl, AnEmptyLabelHasOneEmptyRowWithTheCaretAtItsEnd) {
    EXPECT_EQ(Row(ctrl), "/");
    // The break is child 0 of an otherwise empty row, so standing in front of it is both the start
    // and the end.
    EXPECT_EQ(CaretPath(), "0");
    Type("x");
    EXPECT_EQ(Row(ctrl), "x/");
    EXPECT_EQ(Face(Formula(ctrl)->GetEditChild(0)), FaceOf(&GetMathFont));
}

TEST_F(LabelCtrl, ATreeReplacedBehindTheWindowPutsTheCaretAtItsStart) {
    Type("ab");
    // Goes to the root and not through the control, so the window is not told that the tree its
    // caret pointed into has been replaced. The next typed character must land in the new tree, in
    // front of x.
    ctrl.m_root.SetMathXml("<math><mi>x</mi></math>");
    Type("y");
    EXPECT_EQ(Row(ctrl), "yx/");
}

TEST_F(LabelCtrl, LeftAndRightStopAtTheEndsOfTheFormula) {
    Type("ab");
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    EXPECT_EQ(CaretPath(), "0");
    Key(Qt::Key_Left);
    EXPECT_EQ(CaretPath(), "0");
    // One key more than needed: from 0 two steps reach the break at index 2, and the third must
    // stay there.
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Right);
    EXPECT_EQ(CaretPath(), "2");
    Key(Qt::Key_Right);
    EXPECT_EQ(CaretPath(), "2");
    // Delete on the row's line break deletes nothing, Backspace at the row's start neither.
    Key(Qt::Key_Delete);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Row(ctrl), "ab/");
}

TEST_F(LabelCtrl, EnterAndControlKeysWithoutShortcutInsertNothing) {
    Type("a");
    Key(Qt::Key_Return);
    Key(Qt::Key_B, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Row(ctrl), "a/");
}

TEST_F(LabelCtrl, CopyWithoutASelectionLeavesTheClipboard) {
    // Text put there beforehand shows that the copy neither adds the label's format nor empties
    // the clipboard.
    ui.SetClipboard({{CF_UNICODETEXT, Utf16(u"k")}});
    Type("ab");
    Key(Qt::Key_C, Qt::ControlModifier);
    std::vector<BYTE> data;
    EXPECT_FALSE(ui.HasClipboardFormat(CFormulaLabelCtrl::GetClipboardFormat()));
    EXPECT_TRUE(ui.GetClipboard(CF_UNICODETEXT, data));
}

TEST_F(LabelCtrl, AWholePastedFormulaGivesItsContentWithoutItsRowBreaks) {
    Type("a");
    // There are two breaks in this list, one inside the formula and one after it. Neither may
    // arrive: only x and y are inserted, and the caret ends behind them at index 3.
    ui.SetClipboard({{CFormulaLabelCtrl::GetClipboardFormat(), ListBytes({FormulaXY(), new CEditMathCR})}});
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Row(ctrl), "axy/");
    EXPECT_EQ(CaretPath(), "3");
}

TEST_F(LabelCtrl, SetMathFontChangesTheNextCharactersOrTheSelection) {
    Type("ab");
    LOGFONTA lf;
    ctrl.GetMathFont(&lf);
    const std::string before = Face(Formula(ctrl)->GetEditChild(0));
    std::strcpy(lf.lfFaceName, "Times New Roman");
    lf.lfHeight = -26; // pixels
    ctrl.SetMathFont(&lf);
    EXPECT_EQ(Face(Formula(ctrl)->GetEditChild(0)), before);
    EXPECT_STREQ(ctrl.m_caret.m_InputFont.lfFaceName, "Times New Roman");
    // The window's font is in pixels and the stored one in 0.01 mm: 26 * 2540 / 96 = 687.9,
    // rounded to 688, with the sign kept.
    EXPECT_EQ(ctrl.m_caret.m_InputFont.lfHeight, -688); // 26 px at 96 dpi in 0.01 mm
    Type("c");
    EXPECT_EQ(Formula(ctrl)->GetEditChild(2)->m_Layout.lf.lfHeight, -688);

    // With a selection the same call changes the selected characters, here the two old ones and
    // the new "c".
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    Key(Qt::Key_A, Qt::ControlModifier);
    ctrl.SetMathFont(&lf);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Face(Formula(ctrl)->GetEditChild(i)), "Liberation Sans");
}

TEST_F(LabelCtrl, ARightClickOnTheFirstChildLeavesCaretAndSelection) {
    Type("ab");
    // After typing, the caret stands on the row break behind "b", so a press that moves it has to
    // give another node.
    CEditNode* caret = ctrl.m_caret.m_pNode;
    QTest::mousePress(W(), Qt::RightButton, Qt::NoModifier, Center(Formula(ctrl)->GetEditChild(0)));
    EXPECT_EQ(ctrl.m_caret.m_pNode, caret);
    EXPECT_EQ(ctrl.m_caret.m_pAnchor, nullptr);
    // Elsewhere it moves the caret.
    QTest::mousePress(W(), Qt::RightButton, Qt::NoModifier, Center(Formula(ctrl)->GetEditChild(1)));
    EXPECT_NE(ctrl.m_caret.m_pNode, caret);
}

TEST_F(LabelCtrl, AClickPlacesTheCaretAndADoubleClickSelectsACharacter) {
    Type("abc");
    // Two pixels left of the middle of "b" is still nearer its left edge, so the caret goes in
    // front of it, to index 1. A drag whose ends are equal serves as a plain click.
    const QPoint left = Center(Formula(ctrl)->GetEditChild(1)) - QPoint(2, 0);
    Drag(left, left);
    EXPECT_EQ(CaretPath(), "1");
    EXPECT_EQ(ctrl.m_caret.m_pAnchor, nullptr);
    QTest::mouseDClick(W(), Qt::LeftButton, Qt::NoModifier, left);
    EXPECT_NE(ctrl.m_caret.m_pAnchor, nullptr);
    // A drag from the first character to the third selects within the row.
    Drag(Center(Formula(ctrl)->GetEditChild(0)) - QPoint(2, 0), Center(Formula(ctrl)->GetEditChild(2)) + QPoint(3, 0));
    // Starting left of the middle of "a" and ending right of the middle of "c" takes in all three
    // characters, from index 0 to the break at 3.
    EXPECT_EQ(Path(ctrl, ctrl.m_caret.m_pAnchor), "0");
    EXPECT_EQ(CaretPath(), "3");
}

TEST_F(LabelCtrl, AnInputMethodCommitInsertsEachCharacterAndItsWindowFollowsTheCaret) {
    const QRect before = ImmQuery(ctrl.m_hWnd, Qt::ImCursorRectangle).toRect();
    QInputMethodEvent e;
    e.setCommitString(QString::fromUtf8("あいう"));
    QApplication::sendEvent(W(), &e);
    EXPECT_EQ(Row(ctrl), "あいう/");
    const QRect after = ImmQuery(ctrl.m_hWnd, Qt::ImCursorRectangle).toRect();
    EXPECT_GT(after.x(), before.x());
    EXPECT_EQ(after.x(), ctrl.GetImeClientPoint().x);
    // No limit of 1024 bytes: a long commit arrives whole.
    QInputMethodEvent longer;
    longer.setCommitString(QString(700, QChar(u'ん')));
    QApplication::sendEvent(W(), &longer);
    // Three characters from the first commit, 700 from the second and the row break. The 700 take
    // 1400 bytes in UTF-16.
    EXPECT_EQ(Formula(ctrl)->GetChildCount(), 3 + 700 + 1);
}

TEST_F(LabelCtrl, ALabelCopiedIntoAnotherLabelIsTheSameTree) {
    const char xml[] = "<math><mfrac><mrow><mi>x</mi></mrow><mrow><mn>2</mn></mrow></mfrac><mo>+</mo></math>";
    ctrl.SetMathXml(xml);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    // Only the label's own format is offered.
    ASSERT_EQ(ui.GetClipboardFormats().size(), 1u);
    EXPECT_EQ(AfxClipboardFormatName(ui.GetClipboardFormats()[0]), CString("QM_CF_LIST_CHAR_FIGURE"));
    Open(other, "", CRect(10, 100, 400, 180));
    QTest::keyClick(W(other), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Row(other), Row(ctrl));
    // The trees are compared as XML too, and not just by their row strings.
    CString a, b;
    ctrl.GetMathXml(a);
    other.GetMathXml(b);
    EXPECT_EQ(a, b);
    // Cut takes it out.
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Row(ctrl), "/");
}

TEST_F(LabelCtrl, TheSheetsNodeListAndDamagedListsPasteNothing) {
    Type("a");
    // A single character without a formula around it is a valid list. The damaged ones are derived
    // from it, so each differs from a list that pastes in one respect.
    const std::vector<BYTE> good = ListBytes({new CEditMathChar((int)u'z')});
    std::vector<BYTE> hugeCount = good;
    hugeCount[0] = 0xFF, hugeCount[1] = 0xFF; // 65535 elements in a few bytes
    std::vector<BYTE> foreign = good;         // a class that is no label node
    const char kChar[] = "CEditMathChar", kKan[] = "CEditKanKan__";
    // Both names are 13 characters long, so overwriting one with the other leaves every length and
    // position in the data as it was, and just the class is wrong.
    auto at = std::search(foreign.begin(), foreign.end(), kChar, kChar + 13);
    ASSERT_NE(at, foreign.end());
    std::copy(kKan, kKan + 13, at);
    // Besides the two lists altered above: no bytes, a list that breaks off early, one short of
    // its last three bytes, and one with a single zero byte too many. That last one means a list
    // has to fill its block exactly.
    const std::vector<std::vector<BYTE>> lists = {
        {},
        {1, 0, 0xFF, 0xFF, 1, 0},
        hugeCount,
        std::vector<BYTE>(good.begin(), good.end() - 3),
        ListBytes({new CEditMathChar((int)u'z')}, 1),
        foreign,
    };
    // The label is not reset between rounds, so a paste that inserted even part of a list would
    // also fail the rounds after it.
    for (const auto& bytes : lists) {
        ui.SetClipboard({{CFormulaLabelCtrl::GetClipboardFormat(), bytes}});
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Row(ctrl), "a/");
    }
    // The sheet editor's format, even with a list a label could read, is not the label's.
    ui.SetClipboard({{RegisterClipboardFormatA("QM_CF_LIST_CHAR"), good}});
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Row(ctrl), "a/");
    // The good list itself pastes.
    ui.SetClipboard({{CFormulaLabelCtrl::GetClipboardFormat(), good}});
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Row(ctrl), "az/");
}

TEST_F(LabelCtrl, TextIsReadWithinItsBytes) {
    struct Case {
        UINT format;
        std::vector<BYTE> bytes;
        const char* row;
    };
    // Text ends at the first zero or at the end of the bytes, whichever comes first. Three bytes
    // r, 0, s hold one UTF-16 unit and half of another, and the half is dropped. The string with a
    // zero inside needs its length given, or it would end at "t".
    const Case cases[] = {
        {CF_UNICODETEXT, Utf16(u"pq"), "pq/"},             // no terminator
        {CF_UNICODETEXT, {'r', 0, 's'}, "r/"},             // an odd last byte
        {CF_UNICODETEXT, Utf16(std::u16string(u"t\0u", 3)), "t/"},
        {CF_TEXT, {'v', 'w'}, "vw/"},                      // no terminator
        {CF_TEXT, {'x', 0, 'y'}, "x/"},
    };
    for (const Case& c : cases) {
        // The selected "_" is replaced by the paste, so a paste that did nothing would show as
        // "_/".
        ctrl.SetMathXml("<math><mi>_</mi></math>");
        Key(Qt::Key_A, Qt::ControlModifier);
        ui.SetClipboard({{c.format, c.bytes}});
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Row(ctrl), c.row) << c.row;
    }
}

TEST_F(LabelCtrl, PicturesOfALabelBeingEdited) {
    ctrl.SetMathXml("<math><mi>y</mi><mo>=</mo><mfrac><mrow><mi>a</mi></mrow><mrow><mn>2</mn></mrow></mfrac>"
                    "<msup><mrow><mi>x</mi></mrow><mrow><mn>2</mn></mrow></msup></math>");
    // One step passes y; the two with Shift then select "=" and the whole fraction.
    Key(Qt::Key_Right);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    AfxPumpMessages();
    const QImage shot = top.GetWidget()->grab().toImage();
    ASSERT_TRUE(shot.save(QString(QM_LABELS_TEST_OUT) + "/label-editing.png"));
    // Ink inside the label's box.
    int dark = 0;
    for (int y = 12; y < 88; ++y)
        for (int x = 12; x < 398; ++x) dark += qGray(shot.pixel(x, y)) < 128;
    // A low bar that rules out an empty picture; the saved file is there for the eye.
    EXPECT_GT(dark, 50);
}

} // namespace
