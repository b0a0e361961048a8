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

#include <functional>

class CEditNode;
class CFontBoxBar;
struct CBangoAttr;
struct CDecorationAttr;

#define ID_CANCEL_EDIT_SRVR 32769
#define IDR_VIEW_CONTEXT_MENU 316
#define ID_NESSIK_SELECT_ALL 32997
#define ID_NESSIK_FONT_DEFAULTS 32969
#define ID_NESSIK_INSERT_NUMBER 32899
#define ID_NESSIK_NUMBER_SETTINGS 32993
#define ID_NESSIK_RELEASE_NUMBER 32994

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

    // --- templates ---
    // The structure of template nID at the caret, inside the formula, over the selection.
    void InsertTemplate(UINT nID);

    // --- clipboard and undo ---
    BOOL HasSelection() const { return m_Caret.m_pAnchor != nullptr && m_Caret.m_pNode != nullptr; }
    BOOL CopySelection();
    void CutSelection();
    void PasteClipboard();
    void SelectAll();
    // One group of the history replayed backwards (undo) or forwards (redo); FALSE when the
    // history had none.
    BOOL ReplayHistory(BOOL bUndo);

    // --- formats ---
    // The format bar of the window the view is in; null without one.
    CFontBoxBar* GetFormatBar() const;
    void ApplyFontName();
    void ApplyFontSize();
    void SyncFormatBar();
    void RunFontDefaults();
    void InsertUnderlineNumber(const CBangoAttr& format, const CDecorationAttr& underline);
    void ReleaseUnderlineNumber();
    INT_PTR UnderlineNumberSettings();
    INT_PTR RunNumberingSettingsDlg(CBangoAttr* pFormat, CDecorationAttr* pUnderline, BOOL bNoSelection);
    // What saving the font defaults to the profile is (the application's settings).
    static std::function<void()> s_saveSettings;
    // The application's numbered-underline defaults; the view keeps its own while none is set.
    static CBangoAttr* s_pNumberFormat;
    static CDecorationAttr* s_pNumberUnderline;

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
    // templates
    afx_msg void OnMathBracket(UINT nID);
    afx_msg void OnMathFraction(UINT nID);
    afx_msg void OnMathRadical(UINT nID);
    afx_msg void OnMathDivision(UINT nID);
    afx_msg void OnMathScript(UINT nID);
    afx_msg void OnMathDecoration(UINT nID);
    afx_msg void OnMathSum(UINT nID);
    afx_msg void OnMathIntegral(UINT nID);
    afx_msg void OnMathLimit(UINT nID);
    afx_msg void OnMathTrig(UINT nID);
    afx_msg void OnMathMatrix(UINT nID);
    afx_msg void OnMathArrow(UINT nID);
    afx_msg void OnMathCombination(UINT nID);
    afx_msg void OnMathEquation(UINT nID);
    afx_msg void OnIgnoreCommand(UINT nID);
    // clipboard and undo
    afx_msg void OnEditCopy();
    afx_msg void OnEditCut();
    afx_msg void OnEditPaste();
    afx_msg void OnSelectAll();
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    afx_msg void OnUpdateHasSelection(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSelectAll(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNothing(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    // formats
    afx_msg void OnBold();
    afx_msg void OnItalic();
    afx_msg void OnUpdateBold(CCmdUI* pCmdUI);
    afx_msg void OnUpdateItalic(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUnderline(CCmdUI* pCmdUI);
    afx_msg void OnUpdateStrikeout(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFrameLine(CCmdUI* pCmdUI);
    afx_msg void OnBackColor(UINT nID);
    afx_msg void OnTextColor(UINT nID);
    afx_msg void OnShading(UINT nID);
    afx_msg void OnUnderlineStyle(UINT nID);
    afx_msg void OnStrikeoutStyle(UINT nID);
    afx_msg void OnFrameLineStyle(UINT nID);
    afx_msg void OnFontDefaults();
    afx_msg void OnInsertUnderlineNumber();
    afx_msg void OnUnderlineNumberSettings();
    afx_msg void OnReleaseUnderlineNumber();
    afx_msg void OnUpdateInsertUnderlineNumber(CCmdUI* pCmdUI);
    afx_msg void OnUpdateReleaseUnderlineNumber(CCmdUI* pCmdUI);
    afx_msg void OnFontNameSelChange();
    afx_msg void OnFontSizeSelChange();
    afx_msg void OnFontSizeEndEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFontSizeNotify(NMHDR* pNMHDR, LRESULT* pResult);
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
    // Deletes the selection into the group; the document is modified when it deleted something.
    BOOL DeleteSelectionInto(CEditUndoList* pGroup);
    // What a template, a format command, a cut or a paste ends with: the view laid out and
    // repainted, the container left untold.
    void EndViewEdit(BOOL bTakeFormat);
    BOOL IsInFormulaTree(CEditNode* pNode) const;
    // The selected children between anchor and caret; FALSE without a selection.
    BOOL GetSelectedChildren(int* pFirst, int* pLast) const;
    BOOL GetNumberingRange(int* pFirst, int* pLast) const;
    void ApplyCharacterFormat(const std::function<void(CEditNode*)>& apply, BOOL bPlainOnly);
    void ApplyFontStyle(const std::function<BOOL(CEditNode*, CEditUndoList*)>& step);
    void EndFormatCommand();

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
