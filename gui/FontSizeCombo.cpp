#include "gui/FontSizeCombo.h"

#include "gui/FontSizeText.h"
#include "platform/win/MulDiv.h"

BEGIN_MESSAGE_MAP(CFontSizeCombo, CComboBox)
ON_WM_CREATE()
END_MESSAGE_MAP()

int CFontSizeCombo::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CComboBox::OnCreate(lpCreateStruct) == -1) return -1;
    LOGFONTA lf{};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    CClientDC screen(nullptr);
    int dpi = screen.GetDeviceCaps(LOGPIXELSY);
    if (dpi <= 0) dpi = 96;
    lf.lfHeight = -MulDiv(10, dpi, 72);
    lf.lfWidth = 0;
    m_font.CreateFontIndirect(&lf);
    SetFont(&m_font);
    LimitText(4);
    for (const char* text : kFontSizeList) AddString(text);
    SetCurSel(-1);
    SetWindowText("");
    return 0;
}

int CFontSizeCombo::SetSize(int size) {
    if (!GetSafeHwnd()) return -1;
    const CString text = FontSizeText(size);
    const int index = FindStringExact(-1, text);
    if (index >= 0) {
        if (GetCurSel() != index) SetCurSel(index);
        return index;
    }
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
