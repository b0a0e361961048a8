// An editing window over a node tree of its own: the kunten dialog's text control, and the
// figure editor's formula labels. It has the sheet view's ways of editing (typing with cp932 lead
// bytes joined, the input method, the arrows turned by the writing direction, the mouse, copy,
// cut and paste under the node list's format) but an undo history of its own: every edit builds a
// group, calls the caret node's operation, lays the text out again, places the caret and keeps
// the group in the window. Nothing reaches a document.
#pragma once
#include "gui/Cp932CharInput.h"
#include "model/draw/Caret.h"
#include "model/draw/Mapper.h"
#include "platform/afxwin/Wnd.h"
#include "storage/ExportCharMap.h"
#include "storage/history/UndoHistory.h"
#include "storage/history/UndoReplay.h"

#include <functional>
#include <vector>

class CEditNode;
class CEditUndoList;
class CMenuCaptionTable;
class CMenuIconTable;

enum {
    ID_EDITCTRL_COPY = 57634,  // "コピー(&C)\tCtrl+C"
    ID_EDITCTRL_CUT = 57635,   // "切り取り(&T)\tCtrl+X"
    ID_EDITCTRL_PASTE = 57637, // "貼り付け(&P)\tCtrl+V"
    IDR_EDITCTRL_MENU = 308,   // "右クリック": cut, copy, paste
};

// How an edit wants the common sequence run.
enum {
    EDITCTRL_REPLACES_SELECTION = 1, // the selection is deleted into the group first
    EDITCTRL_TAKE_FORMAT = 2,        // the caret then takes the format of the text before it
};

class CNodeEditCtrl : public CWnd, public CUndoViewState {
public:
    CNodeEditCtrl();
    ~CNodeEditCtrl() override;

    // A visible child window that is a tab stop, with no title.
    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);

    // The tree the window edits; it stays the window's.
    virtual CEditNode* GetEditRoot() = 0;

    // The sheet view's mapping (its writing direction and resolution); the window keeps its own
    // origin at the top of its text.
    void SetMapper(const CEditMapper& mapper);
    CEditMapper& GetMapper() { return m_Mapper; }
    CEditCaret& GetCaret() { return m_Caret; }
    const RECT& GetCaretRect() const { return m_rcCaret; }
    POINT GetCompositionPoint() const { return m_ptComposition; }

    // Lays the root out for the client area (on a context of the window when null).
    void LayoutText(CDC* pDC = nullptr);
    // The caret from the caret node and, with bTakeFormat, the input format from the text before
    // it; FALSE without a caret node.
    BOOL SyncCaret(BOOL bTakeFormat);

    // One edit: the group, the change, and when it took effect the layout, the caret and a
    // repaint; the group is kept when it holds a record. Returns whether it took effect.
    typedef std::function<BOOL(CEditCaret* pCaret, CEditUndoList* pGroup)> EDIT_STEP;
    BOOL RunEditStep(const EDIT_STEP& step, UINT nFlags);

    // --- the history ---
    // Keeps the group (deleting it when it holds no record); the undone groups go first.
    void PushHistory(CEditUndoList* pGroup);
    BOOL Undo();
    BOOL Redo();
    // Every group goes, and the nodes they held that are not in the tree; nothing is freed twice
    // and nothing still in the tree is freed.
    void ClearHistory();
    CUndoHistory& GetHistory() { return m_History; }

    // --- typing and keys ---
    void TypeChar(UINT nChar);
    // Ctrl+A: the characters of the part the caret stands in.
    void SelectPart();
    // A cursor key as the writing direction turns it; the caret never leaves the tree's parts.
    void HandleCursorKey(UINT nChar, BOOL bExtend);
    // The input method's result at the caret as one undo group.
    BOOL InsertImeResult(const CStringW& text);
    // A palette's character in its face; the input format stays as it was for the next one.
    BOOL InsertPaletteChar(WCHAR ch, const LOGFONTA* pFace);

    // --- the clipboard ---
    BOOL HasSelection() const { return m_Caret.m_pAnchor != nullptr && m_Caret.m_pNode != nullptr; }
    BOOL CopySelection();
    void CutSelection();
    void PasteClipboard();

    // Whether the window painted since the last call; the flag is cleared.
    BOOL TakePainted();
    BOOL HasPainted() const { return m_bPainted; }

    // The program's menu tables give the context menu its icons; without them it is plain.
    static void SetMenuTables(CMenuIconTable* pIcons, CMenuCaptionTable* pCaptions);
    // The export's substitution table: pasted text that it knows takes the gaiji face.
    static void SetGaijiLookup(ExportCharMapper lookup);

    // Told after every change and every undo or redo: the parent's WM_COMMAND with EN_CHANGE.
    void NotifyChanged();

    // --- CUndoViewState: the window knows no edit modes and no name fields ---
    void SetEditMode(int) override {}
    void SetEditedNameField(CEditNode*) override {}
    void SetCaretNode(CEditNode* pNode) override { m_Caret.m_pNode = pNode; }
    void SaveCaret() override {}
    CEditNode* GetSheetRoot() override { return nullptr; }

protected:
    // What the kind of window does with pasted nodes: it takes each it uses out of the list and
    // inserts it at the caret into the group or deletes it; what it leaves is freed. The default
    // inserts each before the caret node.
    virtual void PasteNodes(std::vector<CEditNode*>& nodes, CEditUndoList* pGroup);
    // Drawn after the tree and its selection, on the window's context.
    virtual void DrawOver(CDC* pDC);
    // The layout offsets of the text, in 0.01 mm.
    virtual POINT GetTextOffset() const { return POINT{0, 0}; }
    // The font the caret takes where nothing before it gives one.
    virtual void GetDefaultInputFont(LOGFONTA* pFont) const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnImeNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnImeChar(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnImeComposition(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnPaletteInsert(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEditCopy();
    afx_msg void OnEditCut();
    afx_msg void OnEditPaste();
    DECLARE_MESSAGE_MAP()

public:
    // The rubber band of a left-button drag, in client pixels: the selection follows it.
    void TrackSelection(POINT ptStart, POINT ptEnd);
    // Client pixels to the tree's units and back.
    void ClientToDoc(POINT* pt) const;
    void DocToClient(POINT* pt) const;
    // The node under a client point; side: 1 on a character's trailing half.
    CEditNode* HitTestClient(POINT pt, int* pSide);
    BOOL HasFocus() const;

protected:
    void PlaceSystemCaret();
    void PlaceImeWindow();
    void ReplayGroup(CEditUndoList* pGroup, BOOL bUndo);
    void PasteText(const CStringW& text, BOOL bGaijiLookup);

    CEditCaret m_Caret;
    CEditMapper m_Mapper;
    CUndoHistory m_History;
    RECT m_rcCaret{0, 0, 0, 0}; // the caret node's box, 0.01 mm
    POINT m_ptComposition{0, 0};
    POINT m_ptWindowOrigin{0, 0};
    LOGFONTA m_DefaultFont{};
    BOOL m_bImeOpenForText = TRUE;
    BOOL m_bImeOpenForMath = FALSE;
    CCp932CharInput m_CharInput;
    BOOL m_bPainted = FALSE;
    BOOL m_bOwnsCaret = FALSE; // the thread's caret was made for this window
};
