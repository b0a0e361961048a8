// The grid of a character palette: the cells of the current tab, 10 columns by 8 rows over the
// client area. A click on an active cell sends each of its characters with the font to insert
// it in (message 0x40A) to the target window, or to the program's main window.
#pragma once
#include "gui/PaletteText.h"
#include "platform/afxwin/Wnd.h"

#define WM_PALETTE_INSERT (WM_USER + 10) // wParam: one UTF-16 character; lParam: LOGFONTA* or 0

class CPaletteGrid : public CWnd {
public:
    CPaletteGrid();
    ~CPaletteGrid() override;

    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);
    // Appends the "TEXT" resource as the next tab's cells: 1, or 0 when it cannot be had (its tab
    // then shows an empty grid).
    int AddTextResource(UINT id);
    void SetCategory(int index);
    int GetCategory() const { return m_categories.GetCurrent(); }
    // The 1-based cell under a client point, or -1.
    int HitTest(POINT point);

    void SetTarget(CWnd* pTarget) { m_pTarget = pTarget; }
    CWnd* GetTarget() const { return m_pTarget; }
    void SetVertical(BOOL vertical) { m_bVertical = vertical; }
    BOOL IsVertical() const { return m_bVertical; }
    const CPaletteCategories& GetCategories() const { return m_categories; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CFont* FontOf(WCHAR faceFlag);

    CPaletteCategories m_categories;
    CWnd* m_pTarget = nullptr;
    BOOL m_bVertical = FALSE;
    // Display fonts at 14 points: "ＭＳ 明朝", "ＭＳ Ｐ明朝", "Orvane Gaiji", "Times New Roman".
    CFont m_fontMincho, m_fontPMincho, m_fontGaiji, m_fontTimes;
    CBrush m_whiteBrush, m_greyBrush;
    CRect m_rcHighlight;
};
