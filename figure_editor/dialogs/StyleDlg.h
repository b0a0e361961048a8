// The first page of the format sheet: the fill colour and pattern, the line colour,
// type and width, the segment mark and the arrow heads of a figure, each on a style picker.
#pragma once

#include "figure_editor/controls/StyleCombo.h"
#include "platform/afxwin/PropertySheet.h"

class CStyleDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CStyleDlg)
public:
    enum { IDD = 132 };
    CStyleDlg();
    ~CStyleDlg() override;

    // The figure's shape group and subkind, which decide the lists that are enabled.
    void SetKind(int nGroup, int nSubkind);
    void SetFillColor(COLORREF color);
    void SetPattern(int nPattern);
    void SetLineColor(COLORREF color);
    void SetLineWidth(int nWidth);
    void SetLineType(int nType);
    void SetStartArrowStyle(int n) { m_nStartStyle = n; }
    void SetStartArrowSize(int n) { m_nStartSize = n; }
    void SetEndArrowStyle(int n) { m_nEndStyle = n; }
    void SetEndArrowSize(int n) { m_nEndSize = n; }
    void SetMarkStyle(int n) { m_nMark = n; }
    void ShowArrows(BOOL bShow) { m_bArrows = bShow; }

    COLORREF GetFillColor() const { return m_crFill; }
    int GetPattern() const { return m_nPattern; }
    COLORREF GetLineColor() const { return m_crLine; }
    int GetLineWidth() const { return m_nLineWidth; }
    int GetLineType() const { return m_nLineType; }
    int GetStartArrowStyle() const { return m_nStartStyle; }
    int GetStartArrowSize() const { return m_nStartSize; }
    int GetEndArrowStyle() const { return m_nEndStyle; }
    int GetEndArrowSize() const { return m_nEndSize; }
    int GetMarkStyle() const { return m_nMark; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    afx_msg void OnFillColorChange();
    afx_msg void OnLineColorChange();
    afx_msg void OnLineTypeChange();
    afx_msg void OnLineWidthChange();
    afx_msg void OnStartStyleChange();
    afx_msg void OnEndStyleChange();
    DECLARE_MESSAGE_MAP()

private:
    static int StandardIndex(COLORREF color);
    // The width, type and mark lists drawn in the line colour, each keeping its position.
    void FillLineLists(COLORREF color, BOOL bKeep);
    void FillPatterns(COLORREF color, int nPos);
    // A size list for its style: a single, disabled 0 for none, else 0 to 8 keeping the choice.
    void RefillSizes(CStyleCombo* pSizes, CStyleCombo* pStyles, BOOL bStart);

    CStyleCombo* m_pFillColors = nullptr;
    CStyleCombo* m_pPatterns = nullptr;
    CStyleCombo* m_pLineColors = nullptr;
    CStyleCombo* m_pWidths = nullptr;
    CStyleCombo* m_pTypes = nullptr;
    CStyleCombo* m_pStartStyles = nullptr;
    CStyleCombo* m_pStartSizes = nullptr;
    CStyleCombo* m_pEndStyles = nullptr;
    CStyleCombo* m_pEndSizes = nullptr;
    CStyleCombo* m_pMarks = nullptr;
    int m_nGroup = 0;
    int m_nSubkind = 1;
    int m_nFillIndex = -1;
    int m_nPatternPos = -1;
    int m_nLineIndex = 0;
    int m_nWidthPos = 0;
    int m_nTypePos = 0;
    COLORREF m_crFill = STYLE_NO_COLOR;
    int m_nPattern = 0;
    COLORREF m_crLine = 0;
    int m_nLineWidth = 1;
    int m_nLineType = 0;
    int m_nStartStyle = 0;
    int m_nStartSize = 0;
    int m_nEndStyle = 0;
    int m_nEndSize = 0;
    int m_nMark = 0;
    BOOL m_bArrows = TRUE;
    // Whether the person picked an entry in a colour list: a colour that is not one of the 16
    // opens as "色なし" but is kept unless another entry was picked.
    BOOL m_bFillPicked = FALSE;
    BOOL m_bLinePicked = FALSE;
};
