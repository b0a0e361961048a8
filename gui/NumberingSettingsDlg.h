// The settings of numbered underlines: the line style, the kind of serial label and where it
// starts, and the face and size of the labels.
#pragma once

#include "gui/FaceChoice.h"
#include "gui/UnderlineStyleCombo.h"
#include "platform/afxwin/Dialog.h"

class CNumberingSettingsDlg : public CDialog {
    DECLARE_DYNAMIC(CNumberingSettingsDlg)
public:
    enum { IDD = 408 };
    explicit CNumberingSettingsDlg(CWnd* pParent = nullptr);

    // Set when the defaults are edited rather than an underline at the caret: the start and
    // the custom label cannot be set then.
    BOOL m_bRestricted = FALSE;
    int m_nLineStyle = -1;    // item 0 to 7, styles 1 to 8
    int m_nKind = 0;          // 0 ①, 1 (１), 2 (ア), 3 (ａ), 4 (Ａ), 5 custom
    int m_nStartCircled = 0;  // box 1226: 0 automatic, n the n-th label (kinds 0 and 5)
    CString m_strStartNumber; // edit 1233: a number or "自動" (kind 1)
    int m_nStartKatakana = 0; // box 1228 (kind 2)
    int m_nStartLower = 0;    // box 1229 (kind 3)
    int m_nStartUpper = 0;    // box 1230 (kind 4)
    CString m_strCustomText;  // the label of kind 5
    CString m_strFace;        // the labels' face
    int m_nSize = 0;          // 0.01 mm
    CString m_strSize;
    int m_nStartNumber = 0; // <= 0 automatic

    CUnderlineStyleCombo m_LineStyleBox;
    CComboBox m_FaceBox;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnFacePicked();
    DECLARE_MESSAGE_MAP()

private:
    CFaceChoice m_FaceChoice;
};

// The start number a kind-1 text gives: its number when every character is a digit or a space,
// else 0 (so "自動" is automatic).
int StartNumberFromText(const CString& text);
