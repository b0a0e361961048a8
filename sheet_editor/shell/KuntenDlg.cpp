/*
 * Shows one kanbun block in a text control and keeps the mark combos, the hyphen radio buttons and
 * the gaiji palette in step with it. The text control holds the block's current state: a picked
 * mark or hyphen is written to it, and its change notice brings the controls up to date. SetKanbun
 * swaps the block and refreshes the same controls. The buttons that end or move the editing just
 * store a result code, which the owner reads through GetResultCode.
 */
#include "sheet_editor/shell/KuntenDlg.h"

#include "gui/PaletteSets.h"
#include "model/draw/FontList.h"
#include "model/sheet/SheetTypes.h"
#include "model/textparts/EditKunten.h"
#include "platform/afxwin/DataExchange.h"
#include "sheet_editor/shell/MainFrameHost.h"
#include "sheet_editor/shell/ManualFontSizeDlg.h"

#include <QWidget>

#include <cstring>

BEGIN_MESSAGE_MAP(CKuntenDlg, CDialog)
ON_WM_CREATE()
ON_MESSAGE(WM_KUNTEN_LATE_INIT, OnLateInit)
ON_MESSAGE(WM_SYMBOL_PALETTE_CLOSED, OnPaletteClosed)
ON_BN_CLICKED(IDC_KUNTEN_FONT_SIZE, OnFontSize)
ON_BN_CLICKED(IDC_KUNTEN_PALETTE, OnPaletteButton)
ON_BN_CLICKED(IDC_KUNTEN_PREV, OnPrev)
ON_BN_CLICKED(IDC_KUNTEN_NEXT, OnNext)
ON_BN_CLICKED(IDC_KUNTEN_NO_HYPHEN, OnHyphenChange)
ON_BN_CLICKED(IDC_KUNTEN_HYPHEN, OnHyphenChange)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_KUNTEN_HYPHEN_RETURN, IDC_KUNTEN_CLOSE, OnMarkChosen)
ON_EN_CHANGE(IDC_KUNTEN_TEXT, OnTextChanged)
END_MESSAGE_MAP()

namespace {

const char kGaijiFace[] = "Orvane Gaiji";

// The faces of the mark items.
const CString& Mincho() {
    static const CString face(u"@ＭＳ 明朝");
    return face;
}
const char kGaiji[] = "@Orvane Gaiji";

// The flag is part of an item's identity, as one sign can stand twice in a list: in kOpenItems "「"
// is item 1 in the Mincho face and item 3 in the gaiji face.
struct MarkItem {
    const char16_t* text;
    bool gaiji;
};

// The mark combos' items in list order, each list opening with the empty item.
const MarkItem kOpenItems[] = {{u"", false}, {u"「", false}, {u"『", false}, {u"「", true}};
const MarkItem kReturnItems[] = {{u"", false},   {u"レ", true},     {u"一", false},    {u"二", false},
                                 {u"三", false}, {u"四", false},    {u"上", false},    {u"中", false},
                                 {u"下", false}, {u"甲", false},    {u"乙", false},    {u"丙", false},
                                 {u"丁", false}, {u"\u25A1", true}, {u"\u25A0", true}, {u"\u25B3", true}};
// Shorter than the list without the hyphen: レ, 一, 上, 甲 and the three shapes are left out.
const MarkItem kHyphenReturnItems[] = {{u"", false},   {u"二", false}, {u"三", false},
                                       {u"四", false}, {u"中", false}, {u"下", false},
                                       {u"乙", false}, {u"丙", false}, {u"丁", false}};
const MarkItem kPunctItems[] = {{u"", false}, {u"○", false}, {u"ヽ", false}};
const MarkItem kCloseItems[] = {{u"", false}, {u"」", false}, {u"』", false}, {u"」", true}, {u"・", true}};

template <size_t N> void Fill(CCharFaceCombo& box, const MarkItem (&items)[N], int pixels) {
    box.SetCharFont(pixels);
    box.ResetContent();
    for (const MarkItem& item : items)
        box.AddItem(CStringW(item.text), item.gaiji ? kGaiji : Mincho().GetString());
    // Index -1 sets the height of the closed box's own field, index 0 that of the list rows.
    box.SetItemHeight(-1, 26);
    box.SetItemHeight(0, 24);
}

BOOL IsGaijiFace(const char* face) {
    // A search inside the name, not a comparison, so the vertical form with the leading "@" is
    // found too.
    return face && std::strstr(face, kGaijiFace) != nullptr;
}

const char* FaceOf(CEditNode* pNode) {
    // The result points into the node and is valid only as long as the node lives; no node gives
    // null, which IsGaijiFace accepts.
    return pNode ? pNode->m_Layout.lf.lfFaceName : nullptr;
}

CEditNode* FirstChild(CEditNode* pNode) {
    return pNode && pNode->GetChildCount() ? pNode->GetEditChild(0) : nullptr;
}

// The sheet view's command makes its dialog with this.
[[maybe_unused]] const bool g_registered = (SetKuntenDialogFactory(&CKuntenDlg::Make), true);

} // namespace

CKuntenDlg::CKuntenDlg(BOOL bPaletteShown) : CDialog(IDD_KUNTEN, nullptr), m_bPaletteShown(bPaletteShown) {}

CKuntenDlg::~CKuntenDlg() {
    // Both windows are taken down while the member controls still exist, the palette before the
    // dialog it was created with.
    if (m_Palette.GetSafeHwnd()) m_Palette.DestroyWindow();
    if (GetSafeHwnd()) DestroyWindow();
}

CKuntenDialogSite* CKuntenDlg::Make(BOOL bPaletteShown) {
    // Nothing here keeps the pointer, so ending the dialog's life falls to the caller.
    return new CKuntenDlg(bPaletteShown);
}

BOOL CKuntenDlg::CreateOver(CWnd* pParent) {
    // The text control's context menu shows the program's command icons.
    if (auto* host = dynamic_cast<CMainFrameHost*>(AfxGetApp()))
        CNodeEditCtrl::SetMenuTables(&host->GetMainFrameState().menuIcons,
                                     &host->GetMainFrameState().menuCaptions);
    if (!Create(IDD_KUNTEN, pParent)) return FALSE;
    // While the dialog runs, it and its palette are the only windows that take input: the keys
    // typed into the text control must not reach the main frame's accelerators.
    if (QWidget* w = GetWidget()) w->setWindowModality(Qt::ApplicationModal);
    ShowWindow(SW_SHOW);
    return TRUE;
}

// An unknown id falls through to the closing bracket's box, so a caller with an unchecked id must
// test PartOfCombo first, as OnMarkChosen does.
CCharFaceCombo& CKuntenDlg::GetCombo(UINT nID) {
    switch (nID) {
    case IDC_KUNTEN_OPEN:
        return m_OpenBox;
    case IDC_KUNTEN_RETURN:
        return m_ReturnBox;
    case IDC_KUNTEN_PUNCT:
        return m_PunctBox;
    case IDC_KUNTEN_HYPHEN_RETURN:
        return m_HyphenReturnBox;
    default:
        return m_CloseBox;
    }
}

// Both return mark combos stand for part 5, because ShowModeControls shows one or the other. The
// result -1 means the id is no mark combo.
int CKuntenDlg::PartOfCombo(UINT nID) {
    switch (nID) {
    case IDC_KUNTEN_OPEN:
        return 0;
    case IDC_KUNTEN_PUNCT:
        return 4;
    case IDC_KUNTEN_RETURN:
    case IDC_KUNTEN_HYPHEN_RETURN:
        return 5;
    case IDC_KUNTEN_CLOSE:
        return 6;
    }
    return -1;
}

int CKuntenDlg::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
    // The text control starts with no size and gets its place in OnInitDialog, which already reads
    // its frame mode and so needs it created here.
    m_Text.Create(CRect(0, 0, 0, 0), this, IDC_KUNTEN_TEXT);
    m_Palette.Create(this, kGaijiPalette);
    return 0;
}

void CKuntenDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KUNTEN_OPEN, m_OpenBox);
    DDX_Control(pDX, IDC_KUNTEN_RETURN, m_ReturnBox);
    DDX_Control(pDX, IDC_KUNTEN_PUNCT, m_PunctBox);
    DDX_Control(pDX, IDC_KUNTEN_HYPHEN_RETURN, m_HyphenReturnBox);
    DDX_Control(pDX, IDC_KUNTEN_CLOSE, m_CloseBox);
    DDX_Radio(pDX, IDC_KUNTEN_NO_HYPHEN, m_nHyphen);
}

BOOL CKuntenDlg::OnInitDialog() {
    // Has to be set before the base call, which runs DoDataExchange and checks the radio button
    // from this value.
    m_nHyphen = m_Text.GetFrameMode();
    CDialog::OnInitDialog();
    if (CWnd* frame = GetDlgItem(IDC_KUNTEN_FRAME)) {
        CRect rc;
        frame->GetWindowRect(&rc);
        // GetWindowRect answers in screen coordinates, while MoveWindow wants those of the
        // dialog's client area.
        ScreenToClient(&rc);
        m_Text.MoveWindow(&rc);
    }
    // 20 points at 96 dpi for the brackets, 12 for the marks.
    Fill(m_OpenBox, kOpenItems, 27);
    // 12 points are 12 * 96 / 72 = 16 pixels; 20 points are 26.67, rounded up to 27.
    Fill(m_ReturnBox, kReturnItems, 16);
    Fill(m_HyphenReturnBox, kHyphenReturnItems, 16);
    Fill(m_PunctBox, kPunctItems, 16);
    Fill(m_CloseBox, kCloseItems, 27);

    LOGFONTA lf{};
    // A negative height asks for characters 16 pixels high, not for a line cell of that height.
    lf.lfHeight = -16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = 18;
    std::strcpy(lf.lfFaceName, CString(u"ＭＳ Ｐ明朝"));
    // The font is a member because SetFont does not copy it: it must live as long as the control
    // uses it.
    m_HyphenFont.CreateFontIndirect(&lf);
    if (CWnd* sign = GetDlgItem(IDC_KUNTEN_HYPHEN_SIGN)) sign->SetFont(&m_HyphenFont);

    ShowModeControls();
    // Comes after the lists are filled, since it looks the block's marks up in them.
    SyncOptionCombos(FALSE);

    if (m_Palette.GetSafeHwnd()) m_Palette.GetGrid().SetTarget(&m_Text);
    SetPaletteCheck(m_bPaletteShown);
    CenterWindow(GetDesktopWindow());
    // Posted, not called, so that the palette is placed after the dialog has been centred and this
    // function has returned.
    PostMessage(WM_KUNTEN_LATE_INIT);
    m_Text.SetFocus();
    // FALSE tells the dialog manager to leave the focus where the line above put it.
    return FALSE;
}

LRESULT CKuntenDlg::OnLateInit(WPARAM, LPARAM) {
    if (m_Palette.GetSafeHwnd()) {
        CRect button;
        if (CWnd* b = GetDlgItem(IDC_KUNTEN_FONT_SIZE)) b->GetWindowRect(&button);
        // The palette opens with its corner right under the font size button, in screen
        // coordinates. The two zeros are ignored because of SWP_NOSIZE.
        m_Palette.SetWindowPos(nullptr, button.left, button.bottom, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowPalette(m_bPaletteShown);
    }
    m_Text.LayoutText();
    m_Text.SyncCaret(FALSE);
    return 0;
}

void CKuntenDlg::SetPaletteCheck(BOOL bChecked) {
    if (CButton* button = static_cast<CButton*>(GetDlgItem(IDC_KUNTEN_PALETTE)))
        button->SetCheck(bChecked ? BST_CHECKED : BST_UNCHECKED);
}

void CKuntenDlg::ShowPalette(BOOL bShow) {
    // Shown without activation so that typing still goes to the text control.
    if (m_Palette.GetSafeHwnd()) m_Palette.ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// The opening bracket's combo is in neither list because it serves both modes.
void CKuntenDlg::ShowModeControls() {
    const BOOL hyphen = m_nHyphen == 1;
    for (UINT id : {IDC_KUNTEN_RETURN, IDC_KUNTEN_PUNCT, IDC_KUNTEN_CLOSE})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(hyphen ? SW_HIDE : SW_SHOW);
    for (UINT id : {IDC_KUNTEN_HYPHEN_RETURN, IDC_KUNTEN_HYPHEN_SIGN})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(hyphen ? SW_SHOW : SW_HIDE);
}

// With bStore TRUE nothing but the frame mode is taken over from the text control; with FALSE each
// combo of the current mode is set to the mark its part holds.
void CKuntenDlg::SyncOptionCombos(BOOL bStore) {
    if (bStore) {
        m_nHyphen = m_Text.GetFrameMode();
        return;
    }
    if (!GetSafeHwnd()) return;
    const BOOL hyphen = m_Text.GetFrameMode() == 1;
    struct Shown {
        UINT id;
        bool whenHyphen;
    };
    // One row for each mode a combo is used in. Without the hyphen four combos are set, with it
    // two: the opening bracket and the return mark after the hyphen.
    static const Shown kShown[] = {{IDC_KUNTEN_OPEN, false},   {IDC_KUNTEN_OPEN, true},
                                   {IDC_KUNTEN_CLOSE, false},  {IDC_KUNTEN_PUNCT, false},
                                   {IDC_KUNTEN_RETURN, false}, {IDC_KUNTEN_HYPHEN_RETURN, true}};
    for (const Shown& s : kShown) {
        if (s.whenHyphen != (hyphen != FALSE)) continue;
        CStringW text;
        const BOOL gaiji = m_Text.GetPartText(PartOfCombo(s.id), &text);
        CCharFaceCombo& box = GetCombo(s.id);
        const int found = box.FindItem(text, gaiji);
        // A mark typed by hand may not be in the list; the combo then shows its empty item, index
        // 0.
        box.SetCurSel(found >= 0 ? found : 0);
    }
}

// Hands the previous block back to the caller. The mode is read right after the swap because
// ShowModeControls and UpdateData both work from m_nHyphen. Without a window there is nothing to
// refresh, and OnInitDialog reads the mode later.
CEditKan* CKuntenDlg::SetKanbun(CEditKan* pNew) {
    CEditKan* old = m_Text.SwapKanbun(pNew);
    m_nHyphen = m_Text.GetFrameMode();
    if (GetSafeHwnd()) {
        ShowModeControls();
        UpdateData(FALSE);
        SyncOptionCombos(FALSE);
    }
    return old;
}

void CKuntenDlg::OnMarkChosen(UINT nID) {
    CCharFaceCombo& box = GetCombo(nID);
    const int part = PartOfCombo(nID);
    CEditKan* kan = m_Text.GetKanbun();
    // The message range runs from 1204 to 1302 and holds more ids than the five combos; the part
    // -1 stops the others here.
    if (!kan || part < 0 || !box.GetSafeHwnd()) return;
    CStringW text;
    CString face;
    if (!box.GetItem(box.GetCurSel(), text, face)) return;
    // A mark takes the face of the character it stands by, unless that is the gaiji face.
    CString chosen = face;
    if (!IsGaijiFace(face)) {
        const char* main = FaceOf(FirstChild(kan->GetPart1()));
        CEditNode* target = GetKanbunPart(kan, part);
        // The character in part 1 decides first, then the mark the part already holds. When both
        // are absent or gaiji, the item's own face stays, as it does for a gaiji item.
        const char* own = FaceOf(FirstChild(target));
        if (main && !IsGaijiFace(main))
            chosen = main;
        else if (own && !IsGaijiFace(own))
            chosen = own;
    }
    LOGFONTA lf{};
    // When the face is not installed, the name alone is passed on. Copying at most LF_FACESIZE - 1
    // bytes leaves the last zero of the cleared structure as the end.
    if (!FindInstalledFont(chosen, &lf)) std::strncpy(lf.lfFaceName, chosen, LF_FACESIZE - 1);
    m_Text.SetPartText(part, text, &lf);
}

void CKuntenDlg::OnHyphenChange() {
    const int before = m_nHyphen;
    UpdateData(TRUE);
    // A click on the button already checked changes nothing, and -1 means no button is checked. In
    // both cases the old value is put back and the text is left alone.
    if (m_nHyphen == before || m_nHyphen < 0) {
        m_nHyphen = before;
        return;
    }
    ShowModeControls();
    m_Text.SetFrameMode(m_nHyphen);
}

void CKuntenDlg::OnTextChanged() {
    // Typing, undo and redo change the marks and the hyphen the controls show.
    const int mode = m_Text.GetFrameMode();
    // The radio buttons and the visible combos change only with the mode, while the marks can
    // change with each edit and are synced below in any case.
    if (mode != m_nHyphen) {
        m_nHyphen = mode;
        ShowModeControls();
        UpdateData(FALSE);
    }
    SyncOptionCombos(FALSE);
}

void CKuntenDlg::OnFontSize() {
    CManualFontSizeDlg dlg(this);
    CEditKan* kan = m_Text.GetKanbun();
    CEditNode* container = m_Text.GetCaret().m_pNode ? m_Text.GetCaret().m_pNode->GetEditParent() : nullptr;
    // The node around the caret chooses the field that starts with the focus: 0 for part 3, 2 for
    // part 2, 1 for anything else or no caret.
    dlg.m_nFocus = kan && container == kan->GetPart3() ? 0 : kan && container == kan->GetPart2() ? 2 : 1;
    int main = 0, left = 0, right = 0;
    m_Text.GetPartSizes(&main, &left, &right);
    // A size of 0 or less does not replace the value the size dialog starts with.
    if (main > 0) dlg.m_nCenterSize = main;
    if (left > 0) dlg.m_nLeftSize = left;
    if (right > 0) dlg.m_nRightSize = right;
    if (dlg.DoModal() == IDOK) m_Text.SetPartSizes(dlg.m_nCenterSize, dlg.m_nLeftSize, dlg.m_nRightSize);
    m_Text.SetFocus();
}

void CKuntenDlg::OnPaletteButton() {
    CButton* button = static_cast<CButton*>(GetDlgItem(IDC_KUNTEN_PALETTE));
    m_bPaletteShown = button && button->GetCheck() == BST_CHECKED;
    ShowPalette(m_bPaletteShown);
}

// wParam tells whether the palette is to count as shown; check mark, flag and window all follow
// it.
LRESULT CKuntenDlg::OnPaletteClosed(WPARAM wParam, LPARAM) {
    SetPaletteCheck(wParam ? TRUE : FALSE);
    m_bPaletteShown = wParam ? TRUE : FALSE;
    ShowPalette(m_bPaletteShown);
    return 0;
}

void CKuntenDlg::OnPrev() {
    // The focus goes back to the text so that typing can go on in the next block.
    m_nResult = KUNTEN_RESULT_PREV;
    m_Text.SetFocus();
}

void CKuntenDlg::OnNext() {
    m_nResult = KUNTEN_RESULT_NEXT;
    m_Text.SetFocus();
}

void CKuntenDlg::OnOK() {
    // CDialog::OnOK is not called because it would end and hide the dialog while the loop still
    // uses it.
    m_nResult = KUNTEN_RESULT_CLOSE;
}

void CKuntenDlg::OnCancel() {
    m_nResult = KUNTEN_RESULT_CANCEL;
}
