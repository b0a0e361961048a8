// The font dialog through its controls: it opens on a LOGFONT and a colour, lists the faces of
// the font enumeration, and hands back face, size in tenths, colour, weight and the flags.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include "platform/gdi/GdiApi.h"
#include "platform/win/MulDiv.h"

#include <QComboBox>
#include <QLineEdit>

#include <cstring>

namespace {

// These tests fill in a LOGFONT and a colour, open the font dialog on them and work its controls
// as a person would. The work happens in a callback queued with AnswerModal before DoModal,
// because DoModal does not return until the dialog ends. Afterwards the getters of the dialog
// object are read, so a value passes from LOGFONT to controls and back. One run accepts a changed
// choice, the other has its input refused and ends in a cancel.
CComboBox* Combo(CWnd& d, int id) {
    return static_cast<CComboBox*>(d.GetDlgItem(id));
}

std::string Text(CWnd& d, int id) {
    CString s;
    d.GetDlgItemText(id, s);
    return Utf8(s);
}

// The structure starts zeroed and at most one byte less than the array is copied, so the face name
// always keeps its terminator.
LOGFONTA Font(const char16_t* face, int height, int weight) {
    LOGFONTA lf{};
    std::strncpy(lf.lfFaceName, CString(face), sizeof lf.lfFaceName - 1);
    lf.lfHeight = height;
    lf.lfWeight = weight;
    return lf;
}

// Collects each face once, since the enumeration can report a face again for every character set
// it supports. Names starting with '@', the variants for vertical writing, are left out. Returning
// 1 keeps the enumeration going.
int CALLBACK CountFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM p) {
    auto* faces = reinterpret_cast<std::vector<CString>*>(p);
    if (lf->lfFaceName[0] != '@' &&
        std::find(faces->begin(), faces->end(), CString(lf->lfFaceName)) == faces->end())
        faces->push_back(lf->lfFaceName);
    return 1;
}

TEST_F(AfxTest, FontDialogOpensOnItsFontAndHandsBackTheChoice) {
    // 105 tenths of a point at 96 dots per inch give 105 * 96 / 720 = 14 pixels, which the size
    // box must show again as 10.5.
    LOGFONTA lf = Font(u"ＭＳ 明朝", MulDiv(105, 96, 720), 700);
    lf.lfUnderline = 1;
    CFontDialog dlg(&lf, CF_SCREENFONTS | CF_EFFECTS);
    dlg.m_cf.rgbColors = RGB(0, 0, 255);
    std::vector<CString> faces;
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTA all{};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(dc, &all, CountFace, reinterpret_cast<LPARAM>(&faces), 0);
    DeleteDC(dc);
    ui.AnswerModal(IDOK, [&](CWnd& d) {
        EXPECT_EQ(Text(d, CFontDialog::IDC_FD_FACE), "ＭＳ 明朝");
        EXPECT_EQ(Combo(d, CFontDialog::IDC_FD_FACE)->GetCount(), (int)faces.size());
        EXPECT_EQ(Text(d, CFontDialog::IDC_FD_SIZE), "10.5");
        EXPECT_EQ(Combo(d, CFontDialog::IDC_FD_STYLE)->GetCurSel(), 2);
        EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(CFontDialog::IDC_FD_UNDERLINE))->GetCheck(), 1);
        EXPECT_EQ(Combo(d, CFontDialog::IDC_FD_COLOR)->GetCount(), 16);
        EXPECT_EQ((COLORREF)Combo(d, CFontDialog::IDC_FD_COLOR)
                      ->GetItemData(Combo(d, CFontDialog::IDC_FD_COLOR)->GetCurSel()),
                  (COLORREF)RGB(0, 0, 255));
        // A person's choice: another face, 12 points, plain style, strike-out, green.
        Combo(d, CFontDialog::IDC_FD_FACE)
            ->SetCurSel(Combo(d, CFontDialog::IDC_FD_FACE)->FindStringExact(-1, CString(u"ＭＳ ゴシック")));
        auto* size = qobject_cast<QComboBox*>(d.GetDlgItem(CFontDialog::IDC_FD_SIZE)->GetWidget());
        // The old size is selected first so that the typed digits replace it instead of joining
        // it.
        size->lineEdit()->selectAll();
        QTest::keyClicks(size->lineEdit(), "12");
        Combo(d, CFontDialog::IDC_FD_STYLE)->SetCurSel(0);
        QWidget* strike = d.GetDlgItem(CFontDialog::IDC_FD_STRIKEOUT)->GetWidget();
        QTest::mouseClick(strike, Qt::LeftButton, {}, QPoint(6, strike->height() / 2));
        Combo(d, CFontDialog::IDC_FD_COLOR)->SetCurSel(2);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Utf8(dlg.GetFaceName()), "ＭＳ ゴシック");
    EXPECT_EQ(dlg.GetSize(), 120);
    EXPECT_EQ(dlg.GetColor(), (COLORREF)RGB(0, 128, 0));
    EXPECT_EQ(dlg.GetWeight(), 400);
    EXPECT_FALSE(dlg.IsBold());
    EXPECT_FALSE(dlg.IsItalic());
    EXPECT_TRUE(dlg.IsStrikeOut());
    // Underline came in with the LOGFONT and the callback never touched it, so it must survive the
    // other changes.
    EXPECT_TRUE(dlg.IsUnderline());
    LOGFONTA out;
    dlg.GetCurrentFont(&out);
    // 12 points are 12 * 96 / 72 = 16 pixels; the minus sign marks a character height, not a cell
    // height.
    EXPECT_EQ(out.lfHeight, -16);
    EXPECT_STREQ(ui.Last(CScriptedUiServices::CRequest::Modal)->className, "CFontDialog");
}

TEST_F(AfxTest, FontDialogCancelledOrRefusedChangesNothing) {
    LOGFONTA lf = Font(u"ＭＳ ゴシック", 16, 400);
    CFontDialog dlg(&lf);
    dlg.m_cf.rgbColors = RGB(255, 0, 0);
    // A size that is no number is refused and keeps the dialog open; the run then cancels.
    ui.AnswerModal(IDOK, [](CWnd& d) {
        auto* size = qobject_cast<QComboBox*>(d.GetDlgItem(CFontDialog::IDC_FD_SIZE)->GetWidget());
        size->lineEdit()->selectAll();
        QTest::keyClicks(size->lineEdit(), "abc");
    });
    // IDOK was asked for, but the refused size stops it, so the result is IDCANCEL after one
    // message box.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 1);
    // Still the size of the LOGFONT: 16 pixels * 720 / 96 = 120 tenths.
    EXPECT_EQ(dlg.GetSize(), 120);
    EXPECT_EQ(dlg.GetColor(), (COLORREF)RGB(255, 0, 0));
    EXPECT_EQ(Utf8(dlg.GetFaceName()), "ＭＳ ゴシック");
}

} // namespace
