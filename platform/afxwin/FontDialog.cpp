/*
 * Shows a font chooser built from a template in memory and converts between a LOGFONT and its
 * controls. BeginModal creates the dialog, and OnInitDialog fills the lists and selects what m_lf
 * and m_cf describe. ReadControls is the one way back from the controls, used for both the sample
 * and OK, so the preview and the result agree. The members change only when OK accepts the input;
 * until then each reading goes into locals.
 */
#include "platform/afxwin/FontDialog.h"

#include "platform/afx/ScopedCLocale.h"
#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/Button.h"
#include "platform/afxwin/ComboBox.h"
#include "platform/afxwin/DialogItems.h"
#include "platform/afxwin/Resources.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/MulDiv.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CFontDialog, CDialog)

const COLORREF g_FontDialogColors[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

namespace {

const UINT kFontTemplate = 0x7F10;
const char* const kColorNames[16] = {"黒",       "マルーン", "緑",       "オリーブ", "紺",     "紫",
                                     "ティール", "灰色",     "シルバー", "赤",       "ライム", "黄",
                                     "青",       "フクシア", "水色",     "白"};
// The position is a pair of bits, 1 for italic and 2 for bold, which OnInitDialog and ReadControls
// both rely on. Reordering the names would break them.
const char* const kStyles[4] = {"標準", "斜体", "太字", "太字 斜体"};
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Gathers the face names into the vector passed through lParam. A face can be reported several
// times, for instance once per character set, so each name is added only if it is new.
int CALLBACK CollectFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM lParam) {
    auto* faces = reinterpret_cast<std::vector<CString>*>(lParam);
    // The vertical forms are no faces of their own to choose.
    if (lf->lfFaceName[0] != '@' &&
        std::find(faces->begin(), faces->end(), CString(lf->lfFaceName)) == faces->end())
        faces->push_back(lf->lfFaceName);
    // Nonzero keeps the enumeration going.
    return 1;
}

CComboBox* Combo(CWnd* d, int id) {
    // The cast is unchecked, so the id must belong to a combo box of the template.
    return static_cast<CComboBox*>(d->GetDlgItem(id));
}

} // namespace

// Whatever affects the sample leads to OnChange. The size box needs the edit notification too,
// since its text can be typed as well as picked.
BEGIN_MESSAGE_MAP(CFontDialog, CDialog)
ON_WM_DRAWITEM()
ON_CBN_SELCHANGE(IDC_FD_FACE, OnChange)
ON_CBN_SELCHANGE(IDC_FD_STYLE, OnChange)
ON_CBN_SELCHANGE(IDC_FD_SIZE, OnChange)
ON_CBN_EDITCHANGE(IDC_FD_SIZE, OnChange)
ON_CBN_SELCHANGE(IDC_FD_COLOR, OnChange)
ON_BN_CLICKED(IDC_FD_STRIKEOUT, OnChange)
ON_BN_CLICKED(IDC_FD_UNDERLINE, OnChange)
END_MESSAGE_MAP()

CFontDialog::CFontDialog(LOGFONTA* lplfInitial, DWORD dwFlags, CDC*, CWnd* pParentWnd)
    : CDialog(0, pParentWnd) {
    m_lf = LOGFONTA{};
    // m_cf holds the address of m_lf, so the font written by OnOK is also seen through this
    // structure.
    m_cf = CHOOSEFONTA{sizeof(CHOOSEFONTA), nullptr, &m_lf, 0, dwFlags, 0};
    if (lplfInitial) {
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    // Either sign of the height gives the size: the cell and the character height are not told
    // apart here.
    m_cf.iPointSize = m_lf.lfHeight ? MulDiv(std::abs((int)m_lf.lfHeight), 720, 96) : 120;
}

BOOL CFontDialog::BeginModal(CWnd* pOwner) {
    CDialogTemplate t;
    t.id = kFontTemplate;
    t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = 252;
    t.cy = 140;
    t.caption = QString::fromUtf8("フォント");
    t.items = {
        DialogItem("Static", "フォント名(&F):", -1, 0, 7, 7, 100, 9),
        DialogItem("ComboBox", "", IDC_FD_FACE, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 7, 17,
                   104, 120),
        DialogItem("Static", "スタイル(&Y):", -1, 0, 118, 7, 70, 9),
        DialogItem("ComboBox", "", IDC_FD_STYLE, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 118, 17, 72, 80),
        DialogItem("Static", "サイズ(&S):", -1, 0, 197, 7, 48, 9),
        DialogItem("ComboBox", "", IDC_FD_SIZE, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 197, 17, 48, 120),
        DialogItem("Button", "文字飾り", IDC_FD_EFFECTS, BS_GROUPBOX, 7, 36, 104, 76),
        DialogItem("Button", "取り消し線(&K)", IDC_FD_STRIKEOUT, BS_AUTOCHECKBOX | WS_TABSTOP, 14, 48, 90,
                   10),
        DialogItem("Button", "下線(&U)", IDC_FD_UNDERLINE, BS_AUTOCHECKBOX | WS_TABSTOP, 14, 62, 90, 10),
        DialogItem("Static", "色(&C):", IDC_FD_COLOR_LABEL, 0, 14, 78, 60, 9),
        DialogItem("ComboBox", "", IDC_FD_COLOR,
                   CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 14, 89,
                   90, 120),
        DialogItem("Button", "サンプル", -1, BS_GROUPBOX, 118, 36, 127, 76),
        DialogItem("Static", "", IDC_FD_SAMPLE, SS_OWNERDRAW, 124, 48, 115, 58),
        DialogItem("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 139, 120, 50, 14),
        DialogItem("Button", "キャンセル", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 195, 120, 50, 14),
    };
    // Marked before the window exists, so code that runs during creation already finds the dialog
    // modal.
    m_bModal = TRUE;
    // An owner given here replaces the parent from the constructor.
    if (pOwner) m_pParentWnd = pOwner;
    return CreateIndirect(t, m_pParentWnd);
}

BOOL CFontDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // The faces the screen has, in the order the layer lists them.
    std::vector<CString> faces;
    // A memory context matching the screen is enough to list its fonts; it is deleted as soon as
    // the names are gathered.
    HDC screen = ::CreateCompatibleDC(nullptr);
    LOGFONTA all{};
    // With the default character set and an empty face name, the enumeration covers every face in
    // all character sets.
    all.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExA(screen, &all, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
    ::DeleteDC(screen);
    CComboBox* face = Combo(this, IDC_FD_FACE);
    for (const CString& f : faces) face->AddString(f);
    int at = face->FindStringExact(-1, m_lf.lfFaceName);
    // A face the screen lacks is still offered, as it came.
    if (at < 0 && m_lf.lfFaceName[0]) at = face->AddString(m_lf.lfFaceName);
    // With no face name to match, the first face is chosen.
    face->SetCurSel(at >= 0 ? at : 0);

    CComboBox* style = Combo(this, IDC_FD_STYLE);
    for (const char* s : kStyles) style->AddString(AnsiFromQString(QString::fromUtf8(s)));
    // Weights from 700 count as bold: italic at 700 gives 1 + 2 = 3, the last style.
    style->SetCurSel((m_lf.lfItalic ? 1 : 0) + (m_lf.lfWeight >= 700 ? 2 : 0));

    CComboBox* size = Combo(this, IDC_FD_SIZE);
    for (int s : kSizes) {
        CString t;
        t.Format("%d", s);
        size->AddString(t);
    }
    CString shown;
    // The point size is held in tenths: 105 is shown as "10.5" and 120 as "12".
    if (m_cf.iPointSize % 10)
        shown.Format("%d.%d", m_cf.iPointSize / 10, m_cf.iPointSize % 10);
    else
        shown.Format("%d", m_cf.iPointSize / 10);
    // Set as text and not by selection, because the size need not be in the list.
    size->SetWindowText(shown);

    static_cast<CButton*>(GetDlgItem(IDC_FD_STRIKEOUT))->SetCheck(m_lf.lfStrikeOut ? 1 : 0);
    static_cast<CButton*>(GetDlgItem(IDC_FD_UNDERLINE))->SetCheck(m_lf.lfUnderline ? 1 : 0);
    CComboBox* color = Combo(this, IDC_FD_COLOR);
    int sel = 0;
    for (int i = 0; i < 16; ++i) {
        // AddString returns where the entry landed, and the colour is attached there. Reading it
        // back as item data then does not depend on the order of the list.
        color->SetItemData(color->AddString(AnsiFromQString(QString::fromUtf8(kColorNames[i]))),
                           g_FontDialogColors[i]);
        // A colour outside the table leaves the first entry selected.
        if (g_FontDialogColors[i] == m_cf.rgbColors) sel = i;
    }
    color->SetCurSel(sel);
    const BOOL effects = (m_cf.Flags & CF_EFFECTS) != 0;
    // Without effects the whole group goes, its frame and the colour's label with it.
    for (int id : {(int)IDC_FD_EFFECTS, (int)IDC_FD_STRIKEOUT, (int)IDC_FD_UNDERLINE, (int)IDC_FD_COLOR_LABEL,
                   (int)IDC_FD_COLOR})
        GetDlgItem(id)->ShowWindow(effects ? SW_SHOW : SW_HIDE);
    face->SetFocus();
    // FALSE keeps the focus set on the face list, where TRUE would let the dialog choose the
    // control itself.
    return FALSE;
}

// Turns the controls into a font, a size in tenths of a point and a colour, without touching the
// members. Returns FALSE when the size is not usable; the outputs may be partly filled by then, so
// callers must drop them.
BOOL CFontDialog::ReadControls(LOGFONTA& lf, int& nPointSize, COLORREF& color) {
    // Starting from m_lf carries over the fields that have no control here, such as the character
    // set.
    lf = m_lf;
    CString face;
    if (CComboBox* f = Combo(this, IDC_FD_FACE); f->GetCurSel() >= 0) f->GetLBText(f->GetCurSel(), face);
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    // The array was cleared and one byte is held back, so the name is always terminated.
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    // No selection is -1 and is read as the regular style, 0.
    const int style = std::max(Combo(this, IDC_FD_STYLE)->GetCurSel(), 0);
    lf.lfItalic = (style & 1) ? 1 : 0;
    // Only two weights come out, so any other initial weight is replaced by 400 or 700.
    lf.lfWeight = (style & 2) ? 700 : 400;
    lf.lfStrikeOut = static_cast<CButton*>(GetDlgItem(IDC_FD_STRIKEOUT))->GetCheck() ? 1 : 0;
    lf.lfUnderline = static_cast<CButton*>(GetDlgItem(IDC_FD_UNDERLINE))->GetCheck() ? 1 : 0;
    CComboBox* c = Combo(this, IDC_FD_COLOR);
    color = c->GetCurSel() >= 0 ? (COLORREF)c->GetItemData(c->GetCurSel()) : m_cf.rgbColors;

    CString text;
    CComboBox* s = Combo(this, IDC_FD_SIZE);
    s->GetWindowText(text);
    // Sizes read in tenths, in the C locale whatever the user's: "10.5" is 105.
    const char* p = text;
    char* end = nullptr;
    double points = 0;
    {
        // The block limits the C locale to this one conversion.
        CScopedCLocale c;
        points = std::strtod(p, &end);
    }
    // Refuses text without a number, anything after the number, and sizes outside 1 to 1638. The
    // range test is negated so that "nan", for which every comparison is false, is refused too.
    if (end == p || *end || !(points >= 1 && points <= 1638)) return FALSE;
    // Rounds to the nearest tenth: 10.25 gives 103.
    nPointSize = (int)(points * 10 + 0.5);
    // A negative height means the character height without internal leading. At 96 dots per inch,
    // 105 tenths become -14.
    lf.lfHeight = -MulDiv(nPointSize, 96, 720);
    // Zero lets the width follow from the height.
    lf.lfWidth = 0;
    return TRUE;
}

// On an unusable size the dialog stays open with the focus on the size box, and the members keep
// their former values.
void CFontDialog::OnOK() {
    LOGFONTA lf;
    int size = 0;
    COLORREF color = 0;
    if (!ReadControls(lf, size, color)) {
        AfxGetUiServices()->MessageBox(this, CString(u"サイズには数値を指定してください。"),
                                       CString(u"フォント"), MB_OK | MB_ICONEXCLAMATION);
        GetDlgItem(IDC_FD_SIZE)->SetFocus();
        return;
    }
    m_lf = lf;
    m_cf.iPointSize = size;
    m_cf.rgbColors = color;
    // The base closes the dialog, so the results are stored before it is called.
    CDialog::OnOK();
}

void CFontDialog::OnChange() {
    // Only asks for a repaint; the new choices are read when OnDrawItem draws the sample.
    if (CWnd* sample = GetDlgItem(IDC_FD_SAMPLE)) sample->Invalidate(FALSE);
}

void CFontDialog::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (!lpDrawItemStruct) return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rc(lpDrawItemStruct->rcItem);
    if (nIDCtl == IDC_FD_COLOR) {
        const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
        pDC->FillSolidRect(rc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        // An id of -1 means that no entry is to be drawn, so the background is all there is.
        if ((int)lpDrawItemStruct->itemID < 0) return;
        // The swatch is 24 pixels wide, and the name starts 4 pixels to its right, at rc.left +
        // 30.
        const CRect swatch(rc.left + 2, rc.top + 2, rc.left + 26, rc.bottom - 2);
        pDC->FillSolidRect(swatch, (COLORREF)lpDrawItemStruct->itemData);
        pDC->FrameRect(swatch, CBrush::FromHandle((HBRUSH)::GetStockObject(BLACK_BRUSH)));
        CString name;
        Combo(this, IDC_FD_COLOR)->GetLBText((int)lpDrawItemStruct->itemID, name);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF old =
            pDC->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        CFont* oldFont = pDC->SelectObject(GetFont());
        TEXTMETRICA tm{};
        pDC->GetTextMetrics(&tm);
        pDC->TextOut(swatch.right + 4, rc.top + (rc.Height() - tm.tmHeight) / 2, name, name.GetLength());
        // The context belongs to the caller, so its font, colour and background mode are put back.
        pDC->SelectObject(oldFont);
        pDC->SetTextColor(old);
        pDC->SetBkMode(oldMode);
        return;
    }
    if (nIDCtl == IDC_FD_SAMPLE) {
        pDC->FillSolidRect(rc, GetSysColor(COLOR_WINDOW));
        LOGFONTA lf;
        int size = 0;
        COLORREF color = 0;
        // While the size is half typed or invalid, the sample is just an empty ground.
        if (!ReadControls(lf, size, color)) return;
        // The font object is reused for each drawing. It can be deleted here because the last
        // drawing selected the old font back before it returned.
        m_sampleFont.DeleteObject();
        m_sampleFont.CreateFontIndirect(&lf);
        CFont* oldFont = pDC->SelectObject(&m_sampleFont);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF old = pDC->SetTextColor(color);
        const CString text(u"Aaあア亜");
        const CSize ext = pDC->GetTextExtent(text, text.GetLength());
        // Large sizes can exceed the box, so drawing is clipped to it. The centring then lets both
        // ends run over equally: text 140 wide in a box of 100 starts 20 pixels left of it.
        pDC->IntersectClipRect(rc);
        pDC->TextOut(rc.left + (rc.Width() - ext.cx) / 2, rc.top + (rc.Height() - ext.cy) / 2, text,
                     text.GetLength());
        pDC->SetTextColor(old);
        pDC->SetBkMode(oldMode);
        pDC->SelectObject(oldFont);
        return;
    }
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
