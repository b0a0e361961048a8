// The window in which a formula label is edited in place, over the label's box in the figure
// view. It owns the edited formula, its mapper and caret; it takes keys, characters, the input
// method's results and the mouse, offers select all, copy, cut and paste, and inserts the
// formula templates of the view's formula bar. It keeps no undo history: every node operation
// gets no undo list. The window exists only while a label is edited; the object lives with its
// figure.
#pragma once
#include "model/draw/Caret.h"
#include "model/draw/Mapper.h"
#include "model/formula/EditMath.h"
#include "platform/afx/List.h"
#include "platform/afxwin/Wnd.h"

#include <functional>
#include <vector>

class CEditNode;
struct CLabelBuild;

class CFormulaLabelCtrl : public CWnd {
    DECLARE_DYNAMIC(CFormulaLabelCtrl)
public:
    CFormulaLabelCtrl();
    ~CFormulaLabelCtrl() override;

    using CWnd::Create;
    // A visible bordered child that is a tab stop, with no title.
    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);

    // Loads a label's stored text (empty text keeps the formula); the caret goes to its start.
    void SetMathXml(const char* xml);
    // The edited formula as the text of one "math" element; its length, 0 on failure.
    int GetMathXml(CString& out);
    // The caret's input font in device pixels; nothing without a caret node.
    void GetMathFont(LOGFONTA* out);
    // A font in device pixels for the next characters and, with a selection, for it.
    void SetMathFont(const LOGFONTA* lf);
    // Prepares a context as the window paints: pixels, the origin at its scroll position.
    void PrepareDC(CDC* pDC);
    // One logical unit of 0.01 mm, for layout.
    void PrepareLayoutDC(CDC* pDC);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // --- editing ---
    void SelectAll();
    void Copy();
    void Cut();
    void Paste();
    void InsertTypedChar(UINT ch);
    // The four caret moves; extend keeps or sets the selection anchor.
    void MoveCaretBackward(BOOL extend);
    void MoveCaretForward(BOOL extend);
    void MoveCaretUp(BOOL extend);
    void MoveCaretDown(BOOL extend);

    // --- the template inserters, each with a 0-based type ---
    void InsertFence(int type);
    void InsertEquations(int rows, int columns);
    void InsertFraction(int type);
    void InsertRadical(int type);
    void InsertDivision(int type);
    void InsertScript(int type);
    void InsertCombination(int type);
    void InsertDecoration(int type);
    void InsertSum(int type);
    void InsertIntegral(int type);
    void InsertLimit(int type);
    void InsertTrigFunction(int type);
    void InsertMatrixTemplate(int type);
    void InsertMatrix(int rows, int columns, int kind);
    void InsertArrow(int type);

    // --- layout, caret and coordinates ---
    void Relayout(CDC* pDC = nullptr);
    void UpdateCaret(BOOL takeFormat);
    void PlaceCaret();
    void PlaceImeWindow();
    void ClientToDoc(POINT* pt) const;
    void DocToClient(POINT* pt) const;
    // The rubber band's rectangle in client pixels: the selection follows its two corners.
    void OnTrackerRectChanged(const CRect* pRect);
    // The caret box and the IME point in client pixels, as they were last placed.
    CRect GetCaretClientRect() const;
    CPoint GetImeClientPoint() const;

    // The registered format of the label's node lists; its name is the figure editor's own, so
    // that no reader of the sheet's node layout is ever handed one.
    static UINT GetClipboardFormat();
    static const char kClipboardFormatName[];

    CEditEditMath m_root;
    CEditMapper m_mapper;
    CObList m_transferList;
    int m_nCaretX = 0, m_nCaretY = 0, m_nCaretWidth = 0, m_nCaretHeight = 0; // 0.01 mm
    POINT m_ptIme{0, 0};                                                      // 0.01 mm
    CEditCaret m_caret;
    LOGFONTA m_lfDefault{};
    BOOL m_bLeadPending = FALSE;
    BYTE m_chLead = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnGetDlgCodeMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnImeComposition(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnImeNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnImeChar(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInsertString(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // FALSE without a caret node; a caret left outside the tree goes to its start first.
    BOOL HoldsCaret();
    // Relayout, UpdateCaret and a repaint with erasing, after a change.
    void EditStep(BOOL takeFormat);
    // Deletes a selection (edit step when something went) and clears the anchor.
    void DeleteSelectionFirst(BOOL takeFormat);
    void TrackSelection(CPoint point);
    void MoveCaret(CEditNode* (CEditNode::*move)(CEditCaret*, BOOL), BOOL extend);
    void OnBackspace();
    void OnDeleteKey();
    void DrawContainerFrame(CDC* pDC);
    // Inserts the node at the caret; the caret goes to target when given. Ends with the edit
    // step.
    void InsertAtCaret(const std::vector<CEditNode*>& nodes, CEditNode* pTarget);
    // Common start of an inserter: FALSE without a caret node; else the selection goes.
    BOOL BeginInsert();
    void RunInsert(bool endsAtOnceWhenEmpty, const std::function<void(LONG, CLabelBuild&)>& build);
    LONG InputHeight() const;
    void PasteNodeList(const std::vector<BYTE>& data);
    void PasteText(const CStringW& text);
};
