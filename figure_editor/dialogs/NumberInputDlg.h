// One whole number typed between a minimum and a maximum, with the caller's caption, prompt, unit
// and hint: a rotation angle, a regular polygon's corner count, the angle of two lines.
#pragma once
#include "platform/afxwin/Dialog.h"

class CNumberInputDlg : public CDialog {
    DECLARE_DYNAMIC(CNumberInputDlg)
public:
    enum { IDD = 159 };
    explicit CNumberInputDlg(CWnd* pParent = nullptr);

    void SetCaption(const CString& text) { m_strCaption = text; }
    void SetHint(const CString& text) { m_strHint = text; }
    void SetPrompt(const CString& text) { m_strPrompt = text; }
    void SetUnit(const CString& text) { m_strUnit = text; }
    void SetValue(int nValue) { m_nValue = nValue; }
    void SetRange(int nMin, int nMax) { m_nMin = nMin, m_nMax = nMax; }
    int GetValue() const { return m_nValue; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    int m_nValue = 0;
    int m_nMin = 0;
    int m_nMax = 0;
    CString m_strCaption;
    CString m_strHint;
    CString m_strPrompt;
    CString m_strUnit;
};
