// The formula editor's one view: the formula of the document's root, drawn through an off-screen
// bitmap at the view's mapper, edited at a caret with the keyboard, the input method, the
// palettes and the mouse. Every edit is one undo group, lays the formula out again, places the
// caret and tells the container.
#pragma once

#include "formula_editor/document/NessikDoc.h"
#include "gui/Cp932CharInput.h"
#include "model/draw/Caret.h"
#include "model/draw/Mapper.h"
#include "platform/afxwin/RectTracker.h"
#include "platform/afxwin/View.h"
#include "platform/gdi/GdiObject.h"

class CEditNode;

#define ID_CANCEL_EDIT_SRVR 32769
#define IDR_VIEW_CONTEXT_MENU 316

class CNessikView : public CView {
    DECLARE_DYNCREATE(CNessikView)
public:
    CNessikView();
    ~CNessikView() override;

    CNessikDoc* GetDocument() const { return dynamic_cast<CNessikDoc*>(CView::GetDocument()); }

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;

    // --- what every edit ends with ---
    void LayoutFormula(CDC* pDC = nullptr);
    void SyncCaret(BOOL bTakeFormat);
    void UpdateCaret();
    void UpdateScrollRange(const SIZE* pClient = nullptr);
    void ScrollCaretIntoView();
    void ScrollPointIntoView(int x, int y);
    void DocToClientPoint(POINT* pt) const;
    void DocToClientRect(RECT* rc) const;
    void ClientToDocPoint(POINT* pt) const;
    void InvertSelection();
    void ResetEditState();

    // --- editing (keyboard, input method, palettes) ---
    void InsertTypedChar(UINT ch);
    void TypeBackspace();
    void TypeReturn();
    void DeleteForward();
    // An input method's result: one undo group and one layout; the count of characters put in.
    int InsertImeResult(const CStringW& text);
    // Left and Right walk to a caret stop first; a walk that stops moving ends.
    void MoveCaret(UINT key, BOOL bShift);

    // --- mouse ---
    void SelectAtPoint(CPoint point);
    void OnTrackerRectChanged(const RECT* pRect);

    CEditCaret& GetCaret() { return m_Caret; }
    CEditMapper& GetMapper() { return m_Mapper; }
    const RECT& GetCaretRect() const { return m_rcCaret; }
    POINT GetImePoint() const { return m_ptIme; }
    const LOGFONTA& GetDefaultInputFont() const { return m_DefaultInputFont; }
    BOOL HasOffscreenBitmap() const { return m_Offscreen.GetSafeHandle() != nullptr; }
    SIZE GetOffscreenSize() const { return m_szOffscreen; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnCancelEditSrvr();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnImeComposition(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnImeNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnImeChar(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInsertString(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEditClear();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseDefault(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    BOOL HasFocus() const;
    BOOL IsCaretOutsideFormula() const;
    void SetMappingMode(CDC* pDC) const;
    void PlaceCaret();
    void PlaceImeWindow();
    void TakeInputFormat();
    void ScrollBy(int nBar, UINT nSBCode);
    void MoveOriginToShow(int x, int y, int cx, int cy);
    // After a change the container is to see: modified, every item and view told.
    void TellContainer();
    void PushOrDelete(CEditUndoList* pGroup);
    void RunCaretEdit(int (CEditNode::*edit)(CEditCaret*, CEditUndoList*), BOOL bRelayoutByUpdate);

    CBitmap m_Offscreen;
    SIZE m_szOffscreen{0, 0};
    CBrush m_BackgroundBrush;
    RECT m_rcCaret{0, 0, 0, 0}; // left, top, width, height in 0.01 mm
    POINT m_ptIme{0, 0};
    LOGFONTA m_DefaultInputFont{};
    CEditCaret m_Caret;
    CCp932CharInput m_CharInput;
    // The drag: see SelectAtPoint.
    BOOL m_bFirstNotify = FALSE;
    POINT m_ptDragOrigin{0, 0};
    BOOL m_bNoAnchorPoint = TRUE;
    POINT m_ptAnchorPoint{0, 0};
    BOOL m_bShiftExtend = FALSE;
    CEditNode* m_pLastCaretSide = nullptr;
    CEditMapper m_Mapper;
};

// The selection tracker: it draws nothing (the selection drawn by the view is the only feedback)
// and tells the view of every change.
class CNessikSelectionTracker : public CRectTracker {
public:
    explicit CNessikSelectionTracker(CNessikView* pView);
    void DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd) override;
    void OnChangedRect(const CRect& rectOld) override;

private:
    CNessikView* m_pView;
};
