// The paper settings sheet "用紙設定": the pages "ページ" (paper, orientation, columns, line and
// letter spacing) and "余白" (margins). The pages keep what they were given; a page that was
// never opened gives it back unchanged.
#pragma once
#include "platform/afxwin/PropertySheet.h"

// Paper, orientation, columns, line spacing, letter spacing.
struct PageFormatValues {
    int nPaper, nOrientation, nColumns, nLineSpacing, nLetterSpacing;
};
// Top, bottom, left, right in mm.
struct PageMarginValues {
    int nTop, nBottom, nLeft, nRight;
};

// The leading decimal number of a typed text as the C library reads it, at most the range of an
// int; 0 without one.
int LayoutLeadingInt(const CString& text);

class CPropPagePageFormat : public CPropertyPage {
    DECLARE_DYNCREATE(CPropPagePageFormat)
public:
    enum { IDD = 22003 };
    CPropPagePageFormat();
    virtual void SetValues(const PageFormatValues& v);
    virtual void GetValues(PageFormatValues* out);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nPaper = 0, m_nOrientation = 0, m_nColumns = 0, m_nLineSpacing = 4, m_nLetterSpacing = 0;
    CString m_strPaper, m_strLineSpacing, m_strLetterSpacing;
};

class CPropPagePageMargin : public CPropertyPage {
    DECLARE_DYNCREATE(CPropPagePageMargin)
public:
    enum { IDD = 22002 };
    CPropPagePageMargin();
    virtual void SetValues(const PageMarginValues& v);
    virtual void GetValues(PageMarginValues* out);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nTop = 10, m_nBottom = 10, m_nLeft = 10, m_nRight = 10;
    CString m_strTop, m_strBottom, m_strLeft, m_strRight;
};

class CPropSheetPageConfig : public CPropertySheet {
    DECLARE_DYNAMIC(CPropSheetPageConfig)
public:
    explicit CPropSheetPageConfig(CWnd* pParent);
    virtual void SetMargins(const PageMarginValues& v) { m_PageMargin.SetValues(v); }
    virtual void SetPageFormat(const PageFormatValues& v) { m_PageFormat.SetValues(v); }
    virtual void GetMargins(PageMarginValues* out) { m_PageMargin.GetValues(out); }
    virtual void GetPageFormat(PageFormatValues* out) { m_PageFormat.GetValues(out); }
    virtual void AddPages();

    CPropPagePageFormat m_PageFormat;
    CPropPagePageMargin m_PageMargin;
};

// Removes every page of a sheet.
void RemoveAllPages(CPropertySheet* pSheet);
