// The graph editor: the plane, up to ten graphs and up to 99 fills of a graph figure, on copies
// handed back only on OK, with a live preview. The graph page lists the graphs and the plane's
// settings; the fill page lists the fills and places new ones by a click into the preview.
#pragma once

#include "figure_editor/controls/StyleCombo.h"
#include "figure_editor/graphs/GraphRecords.h"
#include "platform/afxwin/CheckListBox.h"
#include "platform/afxwin/Dialog.h"

#include <functional>

class CGraphCheckListBox : public CCheckListBox {
    DECLARE_DYNAMIC(CGraphCheckListBox)
};

// What the graph creation wizard hands back after OK.
struct GraphWizardResult {
    CString formula1;
    CString formula2;
    int mode = kGraphExplicit;
    CString defmin;
    CString defmax;
};
// Runs the wizard modally over the parent; TRUE on OK with the results filled in. The graph
// creation wizard unless another runner is set; setting none brings the wizard back.
typedef std::function<BOOL(CWnd* pParent, GraphWizardResult& result)> GraphWizardRunner;
void SetGraphWizardRunner(GraphWizardRunner runner);

class CGraphEditDlg : public CDialog {
    DECLARE_DYNAMIC(CGraphEditDlg)
public:
    enum { IDD = 135 };
    enum { kMaxFills = 99 };
    explicit CGraphEditDlg(CWnd* pParent = nullptr);

    void SetCharFont(CCharFont font) { m_charFont = font; }
    void SetAxis(const GraphAxis& axis);
    void SetGraphItem(int n, const GraphItem& item);
    void SetGraphPaint(int n, const GraphPaint& paint);
    void GetAxis(GraphAxis& axis);
    void GetGraphItem(int n, GraphItem& item) const;
    void GetGraphPaint(int n, GraphPaint& paint) const;
    // The label font, read back by the caller after OK.
    CCharFont GetCharFont() const { return m_charFont; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnNewGraph();
    afx_msg void OnModifyGraph();
    afx_msg void OnDeleteGraph();
    afx_msg void OnWizard();
    afx_msg void OnGraphSelChange();
    afx_msg void OnCheckChange();
    afx_msg void OnRangeChange(UINT nID);
    afx_msg void OnPitchChange();
    afx_msg void OnAxisShown();
    afx_msg void OnTicksShown();
    afx_msg void OnGridShown();
    afx_msg void OnAxisSettings();
    afx_msg void OnExportImage();
    afx_msg void OnSwitchPage();
    afx_msg void OnFillSelChange();
    afx_msg void OnDeleteFill();
    afx_msg void OnDeleteAllFills();
    afx_msg void OnFillColorChange();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void CreateList(CGraphCheckListBox& list, UINT nID);
    void WidenExtent(CGraphCheckListBox& list, const CString& text);
    void UpdateButtons();
    void RefreshPreview();
    void DrawFillSample();
    // Opens the expression dialog on record n: the new graph's text, empty when cancelled.
    BOOL RunExprDlg(int n, CString& text);
    void AddGraph(int n);
    static CString GraphText(int nMode, const CString& formula1, const CString& formula2);
    // The preview into the frame's device context, or (bExport) the image of the export.
    void DrawPreview(CDC* pTarget, const CRect& rcTarget);
    void DrawPicture(CDC* pDC, int w, int h, BOOL bExport);
    void DrawFills(CDC* pDC, int w, int h);
    void DrawSeedMark(CDC* pDC, int w, int h, const GraphPaint& paint);
    CRect PreviewClientRect() const;
    void ShowControls(const UINT* ids, size_t count, BOOL bShow);

    // The exchanged members.
    int m_nMinX = -5, m_nMaxX = 5, m_nMinY = -5, m_nMaxY = 5;
    int m_bAxis = 1;
    int m_bGrid = 1;
    double m_dPitch = 1.0;
    int m_bScale = 1;

    CFont m_fontEdit;
    CGraphCheckListBox m_listGraph;
    CGraphCheckListBox m_listFill;
    CStyleCombo m_cmbColor{CStyleCombo::kindColor};
    CStyleCombo m_cmbPattern{CStyleCombo::kindPattern};
    COLORREF m_crFill = 0x800000;
    int m_nPattern = -1;
    CCharFont m_charFont;
    int m_nPage = 1;
    GraphAxis m_axis{};
    GraphItem m_items[kGraphItemCount]{};
    GraphPaint m_paints[kGraphPaintCount]{};
    BOOL m_bInChange = FALSE; // while an edit's own change handler rewrites the edits
};
