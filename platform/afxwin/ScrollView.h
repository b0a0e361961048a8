// A view larger than its window: a total size in the view's mapping mode, page and line steps,
// and scroll bars that move the device origin. Scrolling repaints the whole client area.
#pragma once
#include "platform/afxwin/View.h"

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    // A page or line step of (0, 0) takes the default: a tenth of the total, a tenth of a page.
    static const SIZE sizeDefault;

    CScrollView();
    ~CScrollView() override;

    // Sizes in logical units of nMapMode; only MM_TEXT (device pixels) is kept as given.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    // The device position of the window's top-left corner in the view.
    CPoint GetScrollPosition() const;
    void ScrollToPosition(POINT pt);

    // The scroll origin (screen only); the mapping mode of the scroll sizes.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    // Moves by the amount (device pixels), kept inside the scroll range; TRUE when it moved.
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);
    // A scroll-bar code for each bar (low byte horizontal, high byte vertical; 0xFF none).
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // Bar ranges and pages from the total size and the client size.
    void UpdateBars();

    int m_nMapMode = MM_TEXT;
    CSize m_totalLog{0, 0};
    CSize m_totalDev{0, 0};
    CSize m_pageDev{0, 0};
    CSize m_lineDev{0, 0};
    DECLARE_MESSAGE_MAP()
};
