// The version box of the search window: the product line, the subject and the library's version,
// its legal notice, and a link.
#pragma once
#include "platform/afxwin/Dialog.h"
#include "question_search/wizard/URLStatic.h"

class CAboutDlgBase : public CDialog {
    DECLARE_DYNAMIC(CAboutDlgBase)
public:
    CAboutDlgBase(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

    // The version and legal-notice strings of the library, from the path manager.
    virtual void LoadVersionTexts();
    virtual CString GetVersionString() const { return m_strVersion; }
    virtual CString GetLegalNoticeString() const { return m_strLegalNoticeString; }
    virtual CString GetProductName() const = 0;
    virtual CString GetSubjectName() const = 0;
    virtual CString GetLinkTarget() const = 0;
    virtual UINT GetProductControlId() const = 0;
    virtual UINT GetLegalNoticeControlId() const = 0;
    virtual UINT GetLinkControlId() const = 0;

    // "2, 10, 0, 0" gives "2.10"; empty when the text holds no version.
    static CString FormatVersion(const CString& strVersion);
    const CString& GetProductText() const { return m_strProduct; }
    const CString& GetLegalNoticeText() const { return m_strLegalNotice; }
    URLStatic& GetLink() { return m_Link; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    URLStatic m_Link;
    CString m_strProduct;
    CString m_strLegalNotice;
    CString m_strVersion;
    CString m_strLegalNoticeString;
};

// Template 2001.
class CAboutDlg : public CAboutDlgBase {
    DECLARE_DYNAMIC(CAboutDlg)
public:
    enum { IDD = 2001, IDC_LEGAL_NOTICE = 3001, IDC_LINK = 3002, IDC_PRODUCT = 3003 };

    explicit CAboutDlg(CWnd* pParent = nullptr) : CAboutDlgBase(IDD, pParent) {}

    CString GetProductName() const override;
    CString GetSubjectName() const override;
    CString GetLinkTarget() const override;
    UINT GetProductControlId() const override { return IDC_PRODUCT; }
    UINT GetLegalNoticeControlId() const override { return IDC_LEGAL_NOTICE; }
    UINT GetLinkControlId() const override { return IDC_LINK; }
};
