// A spacing in points and tenths, 0 to 10 points, in an edit with a spin; the line and the
// character spacing dialogs differ only in their template, ids and caption.
#pragma once

#include "platform/afxwin/Dialog.h"

class CSpacingDlg : public CDialog {
    DECLARE_DYNAMIC(CSpacingDlg)
public:
    int m_nSpacing = 0; // 0.01 mm
    CString m_strSpacing;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    CSpacingDlg(UINT nIDTemplate, UINT nEditID, UINT nSpinID, const char16_t* caption, CWnd* pParent);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    UINT m_nEditID;
    UINT m_nSpinID;
    const char16_t* m_pszCaption;
};
