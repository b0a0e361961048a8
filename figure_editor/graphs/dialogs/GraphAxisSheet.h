// The axis settings of a graph figure: the sheet "詳細設定" with the scale page (ticks, labels,
// intervals) and the style page (axis colour and width, arrow heads, label font). The format
// sheet shows the style page alone as CGrpAxisDlg on its own template.
#pragma once

#include "figure_editor/controls/StyleCombo.h"
#include "figure_editor/graphs/dialogs/LabelFontChoice.h"
#include "figure_editor/graphs/GraphRecords.h"
#include "platform/afxwin/PropertySheet.h"

class CGraphScalePage : public CPropertyPage {
    DECLARE_DYNCREATE(CGraphScalePage)
public:
    enum { IDD = 502 };
    CGraphScalePage();

    void SetMainX(int n) { m_nMainX = n; }
    void SetLabelX(int n) { m_nLabelX = n; }
    void SetSubX(int n) { m_nSubX = n; }
    void SetSpanMainX(double d) { m_dSpanMainX = d; }
    void SetSpanSubX(double d) { m_dSpanSubX = d; }
    void SetMainY(int n) { m_nMainY = n; }
    void SetLabelY(int n) { m_nLabelY = n; }
    void SetSubY(int n) { m_nSubY = n; }
    void SetSpanMainY(double d) { m_dSpanMainY = d; }
    void SetSpanSubY(double d) { m_dSpanSubY = d; }
    int GetMainX() const { return m_nMainX; }
    int GetLabelX() const { return m_nLabelX; }
    int GetSubX() const { return m_nSubX; }
    double GetSpanMainX() const { return m_dSpanMainX; }
    double GetSpanSubX() const { return m_dSpanSubX; }
    int GetMainY() const { return m_nMainY; }
    int GetLabelY() const { return m_nLabelY; }
    int GetSubY() const { return m_nSubY; }
    double GetSpanMainY() const { return m_dSpanMainY; }
    double GetSpanSubY() const { return m_dSpanSubY; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nLabelX = 2;
    int m_nMainX = 3;
    int m_nSubX = 0;
    int m_nLabelY = 1;
    int m_nMainY = 3;
    int m_nSubY = 0;
    double m_dSpanMainX = 1.0;
    double m_dSpanSubX = 0.0;
    double m_dSpanMainY = 1.0;
    double m_dSpanSubY = 0.0;
};

// What the style page and CGrpAxisDlg share; they differ only in their template.
class CAxisStylePage : public CPropertyPage {
    DECLARE_DYNAMIC(CAxisStylePage)
public:
    explicit CAxisStylePage(UINT nIDTemplate);
    ~CAxisStylePage() override;

    void SetCharFont(CCharFont font);
    int GetFontPoint() const { return m_font.m_nPoint; }
    CString GetFontFace() const { return m_font.m_strFace; }
    COLORREF GetFontColor() const { return m_font.m_crColor; }
    int GetFontWeight() const { return m_font.m_nWeight; }
    int GetFontStrikeOut() const { return m_font.m_nStrikeOut; }
    int GetFontUnderline() const { return m_font.m_nUnderline; }
    int GetFontBold() const { return m_font.m_nBold; }
    int GetFontItalic() const { return m_font.m_nItalic; }
    // What the font dialog opens with: the face, the size (12 points when automatic), the
    // weight of the bold flag and the other flags.
    void GetFontLogFont(LOGFONTA* pLogFont, CDC* pDC);

    void SetLineColor(COLORREF color);
    void SetLineWidth(int nWidth);
    void SetStartArrowStyle(int n) { m_nStartStyle = n; }
    void SetStartArrowSize(int n) { m_nStartSize = n; }
    void SetEndArrowStyle(int n) { m_nEndStyle = n; }
    void SetEndArrowSize(int n) { m_nEndSize = n; }
    COLORREF GetLineColor() const { return m_crLine; }
    int GetLineWidth() const { return m_nLineWidth; }
    int GetStartArrowStyle() const { return m_nStartStyle; }
    int GetStartArrowSize() const { return m_nStartSize; }
    int GetEndArrowStyle() const { return m_nEndStyle; }
    int GetEndArrowSize() const { return m_nEndSize; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnAuto();
    afx_msg void OnSpecified();
    afx_msg void OnFont();
    afx_msg void OnStartStyleChange();
    afx_msg void OnEndStyleChange();
    afx_msg void OnColorChange();
    DECLARE_MESSAGE_MAP()

private:
    // Refills a size list for its style: a single 0 for none, else 0 to 8 keeping the choice.
    void RefillSizes(CStyleCombo* pSizes, CStyleCombo* pStyles, BOOL bStart);

    CLabelFontChoice m_font;
    CStyleCombo* m_pColors = nullptr;
    CStyleCombo* m_pWidths = nullptr;
    CStyleCombo* m_pStartStyles = nullptr;
    CStyleCombo* m_pStartSizes = nullptr;
    CStyleCombo* m_pEndStyles = nullptr;
    CStyleCombo* m_pEndSizes = nullptr;
    int m_nColorIndex = 0;
    int m_nWidthIndex = 0;
    COLORREF m_crLine = 0;
    int m_nLineWidth = 1;
    int m_nStartStyle = 0;
    int m_nStartSize = 0;
    int m_nEndStyle = 0;
    int m_nEndSize = 0;
};

class CGraphStylePage : public CAxisStylePage {
    DECLARE_DYNCREATE(CGraphStylePage)
public:
    enum { IDD = 503 };
    CGraphStylePage() : CAxisStylePage(IDD) {}
};

class CGrpAxisDlg : public CAxisStylePage {
    DECLARE_DYNCREATE(CGrpAxisDlg)
public:
    enum { IDD = 180 };
    CGrpAxisDlg() : CAxisStylePage(IDD) {}
};

class CGraphAxisSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CGraphAxisSheet)
public:
    enum { IDS_CAPTION = 129 };
    explicit CGraphAxisSheet(CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    CGraphScalePage m_scalePage;
    CGraphStylePage m_stylePage;
};
