// The sizes of a kanbun character set one by one: the character itself in the centre, the
// kana on its left and on its right.
#pragma once

#include "gui/FontSizeCombo.h"
#include "platform/afxwin/Dialog.h"

class CManualFontSizeDlg : public CDialog {
    DECLARE_DYNAMIC(CManualFontSizeDlg)
public:
    enum { IDD = 136 };
    explicit CManualFontSizeDlg(CWnd* pParent = nullptr);

    int m_nCenterSize; // 0.01 mm; an invalid centre text keeps it
    int m_nLeftSize;
    int m_nRightSize;
    CString m_strLeft; // points, at most 4 characters
    CString m_strRight;
    int m_nFocus = 0; // the control focused first: 0 left, 1 centre, 2 right

    CFontSizeCombo m_CenterBox;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
