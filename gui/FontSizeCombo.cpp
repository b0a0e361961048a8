/*
 * Offers a list of point sizes but also accepts typed text, converting between that text and 0.01
 * mm. Setup prepares font, limit and items; SetSize and GetSize then both prefer a list item and
 * fall back on the edit text.
 */
#include "gui/FontSizeCombo.h"

#include "gui/PointsText.h"
#include "model/core/Units.h"
#include "model/draw/GdiResourceSet.h"
#include "platform/win/MulDiv.h"

IMPLEMENT_DYNAMIC(CFontSizeCombo, CComboBox)

BEGIN_MESSAGE_MAP(CFontSizeCombo, CComboBox)
ON_WM_CREATE()
END_MESSAGE_MAP()

void MakeListFont(CFont* font) {
    LOGFONTA lf{};
    GetGuiFont(&lf);
    int dpi = 96;
    if (HDC screen = ::GetDC(nullptr)) {
        dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
    }
    if (dpi <= 0) dpi = 96;
    lf.lfHeight = -MulDiv(10, dpi, 72);
    lf.lfWidth = 0;
    // Frees any earlier font first, so the same CFont can be passed again when Setup is repeated.
    font->DeleteObject();
    font->CreateFontIndirect(&lf);
}

int CFontSizeCombo::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CComboBox::OnCreate(lpCreateStruct) == -1) return -1;
    Setup();
    return 0;
}

void CFontSizeCombo::Setup() {
    if (!GetSafeHwnd()) return;
    MakeListFont(&m_Font);
    SetFont(&m_Font);
    LimitText(4);
    // Emptying the list keeps a second Setup from doubling the items.
    ResetContent();
    for (int i = 0; i < GetFontSizeItemCount(); ++i) AddString(GetFontSizeItem(i));
    SetCurSel(-1);
    SetWindowText("");
}

int CFontSizeCombo::SetSize(int size) {
    if (!GetSafeHwnd()) return -1;
    CString text;
    FormatPointsText(size, text);
    const int index = FindStringExact(-1, text);
    if (index >= 0) {
        if (GetCurSel() != index) SetCurSel(index);
        return index;
    }
    // Deselecting clears the edit field, so the text must be set afterwards; a leftover selection
    // would also win in GetSize.
    SetCurSel(-1);
    SetWindowText(text);
    return -1;
}

BOOL CFontSizeCombo::GetSize(int* size) {
    if (!GetSafeHwnd()) return FALSE;
    CString text;
    const int sel = GetCurSel();
    if (sel >= 0)
        GetLBText(sel, text);
    else
        GetWindowText(text);
    return ParseFontSizeText(text, size);
}
