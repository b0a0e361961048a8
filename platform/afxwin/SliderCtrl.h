// Track bars ("msctls_trackbar32"): a range, a position, tick marks that the program sets, and
// the channel and thumb rectangles. Every move tells the parent WM_HSCROLL (WM_VSCROLL for a
// vertical one) with the TB_ code and the position, the slider's window as lParam.
#pragma once
#include "platform/afxwin/Wnd.h"

#include <vector>

#define TBS_BOTTOM 0x0000
#define TBS_RIGHT 0x0000
#define TBS_TOP 0x0004
#define TBS_LEFT 0x0004
#define TBS_BOTH 0x0008

#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
    void GetRange(int& nMin, int& nMax) const;
    int GetRangeMin() const;
    int GetRangeMax() const;
    // Clamped to the range.
    void SetPos(int nPos);
    int GetPos() const;
    int GetLineSize() const;
    int SetLineSize(int nSize);
    int GetPageSize() const;
    int SetPageSize(int nSize);
    // A tick mark at a position inside the range; FALSE outside it.
    BOOL SetTic(int nTic);
    void ClearTics(BOOL bRedraw = FALSE);
    // The tick marks the program set (the ends are not among them unless set).
    int GetNumTics() const;
    // The client x (y when vertical) of a position's tick: the thumb's centre at that position.
    int GetTicPos(int nPos) const;
    // The groove the thumb runs in, and the thumb now, in client coordinates.
    void GetChannelRect(LPRECT lprc) const;
    void GetThumbRect(LPRECT lprc) const;
};

// The layer registers the window class with its other controls.
QWidget* QmMakeTrackBar(const CREATESTRUCT& cs, QWidget* parent);
