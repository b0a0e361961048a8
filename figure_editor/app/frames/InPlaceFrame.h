// The frame of a figure edited in place: the in-place toolbar with the position field, the
// formula bar, the drawing-method bar and the resize bar round the object. The layer has no
// in-place activation across processes, so no container ever activates it; it creates its bars
// in its own window and so stands on its own.
#pragma once
#include "figure_editor/app/frames/FigureBars.h"
#include "figure_editor/app/frames/GorvanResizeBar.h"
#include "platform/afxwin/FrameWnd.h"

class CInPlaceFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CInPlaceFrame)
public:
    // Menu animation is a platform setting the layer does not have: nothing to switch.
    CInPlaceFrame();
    ~CInPlaceFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The bars in the container's frame, owned by this frame; here the frame is its own
    // container. The bar state is neither loaded nor saved in place.
    virtual BOOL OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd* pWndDoc);

    CFigureBars& Bars() { return m_bars; }
    CToolBar& InPlaceToolBar() { return m_wndToolBar; }
    CGorvanResizeBar& ResizeBar() { return m_wndResizeBar; }
    // The last rectangle the resize bar asked for.
    const CRect& GetRequestedRect() const { return m_rectRequested; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnSysColorChange();
    afx_msg LRESULT OnResizeChild(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CToolBar m_wndToolBar;
    CGorvanResizeBar m_wndResizeBar;
    CFigureBars m_bars{this};
    CRect m_rectRequested;
};
