#include "gui/UnderlineStyleCombo.h"

#include "gui/UnderlineSample.h"
#include "platform/win/MulDiv.h"

IMPLEMENT_DYNAMIC(CUnderlineStyleCombo, CComboBox)

CUnderlineStyleCombo::CUnderlineStyleCombo() {
    m_ThickPen.CreatePen(PS_SOLID, MulDiv(96, 3, 144), RGB(0, 0, 0));
}

int CUnderlineStyleCombo::AddStyle(int style) {
    const int index = AddString("");
    if (index >= 0) SetItemData(index, (DWORD_PTR)style);
    return index;
}

void CUnderlineStyleCombo::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (!lpDrawItemStruct || (int)lpDrawItemStruct->itemID < 0) return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    DrawUnderlineSample(pDC, lpDrawItemStruct->rcItem, (int)lpDrawItemStruct->itemData,
                        (lpDrawItemStruct->itemState & ODS_SELECTED) != 0, &m_ThickPen);
}
