// The window in which a formula label is edited in place. It holds the edited formula; the
// window exists only while a label is edited.
#pragma once
#include "model/draw/Mapper.h"
#include "model/formula/EditMath.h"
#include "platform/afxwin/Wnd.h"

class CFormulaLabelCtrl : public CWnd {
    DECLARE_DYNAMIC(CFormulaLabelCtrl)
public:
    // The edited formula as the text of one "math" element; its length, 0 on failure.
    int GetMathXml(CString& out);
    // Prepares a context as the window paints: pixels, the origin at its scroll position.
    void PrepareDC(CDC* pDC);

    CEditEditMath m_root;
    CEditMapper m_mapper;
};
