// The number styles of big and small questions: sixteen samples, a radio for each in both
// columns.
#pragma once

#include "platform/afxwin/Dialog.h"

class CQuestionNumberFormatDlg : public CDialog {
    DECLARE_DYNAMIC(CQuestionNumberFormatDlg)
public:
    enum { IDD = 446 };
    explicit CQuestionNumberFormatDlg(CWnd* pParent = nullptr);

    int m_nBigStyle = 0;   // 0 to 15
    int m_nSmallStyle = 0; // 0 to 15
    int m_nVertical = 0;   // the boxed sample shows "一" instead of "１"

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
