// A combo box for a font size in points: the list "8" ... "72", four characters at most, read
// and shown in 0.01 mm (FontSizeText.h). The format bar's size box and the manual font-size
// dialog use it.
#pragma once
#include "platform/afxwin/AfxWin.h"

class CFontSizeCombo : public CComboBox {
public:
    // The size as "10" or "10.5": the list entry of that text (its index) or, when there is
    // none, the edit field's text (-1); -1 without a window.
    int SetSize(int size);
    // The selected entry's text, else the edit field's, read as a size; FALSE (and *size
    // unchanged) for a text that is no size or without a window.
    BOOL GetSize(int* size);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    CFont m_font;
};
