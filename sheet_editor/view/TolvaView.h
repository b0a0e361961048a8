// The sheet editor's one editing window over a sheet: caret and selection, the mapping from
// sheet units to pixels, the off-screen bitmap every repaint goes through, the edit modes with
// their trackers, scrolling, zoom and the status pane's page number. Its state and commands work
// without a window; the window forwards Qt's events to them.
#pragma once
#include "gui/Cp932CharInput.h"
#include "model/draw/Caret.h"
#include "model/draw/Mapper.h"
#include "platform/afx/List.h"
#include "platform/afxwin/View.h"
#include "sheet_editor/document/TolvaCntrItem.h"
#include "sheet_editor/document/TolvaDoc.h"
#include "sheet_editor/view/CaretFormat.h"
#include "sheet_editor/view/ViewScroll.h"

// The trackers come with the window layer's rectangle tracker.
#if __has_include("platform/afxwin/RectTracker.h")
#define QM_VIEW_TRACKERS 1
#include "sheet_editor/view/AspectTracker.h"
#include "sheet_editor/view/FieldSizeTracker.h"
#endif

#include <functional>
#include <vector>

class CCmdUI;
class CEditCR;
class CEditFloat;
class CEditGraphic;
struct CBangoAttr;
struct CDecorationAttr;
class CEditNode;
class CEditPrint;
class CEditUndoList;
struct SheetPaintState;
class CKuntenSession;
class COleClientItem;
struct SCORE_SNAPSHOT;
struct NMHDR;

// Edit modes: every mouse, key and paint step of the view dispatches on one of these.
enum {
    VIEW_MODE_TEXT = 0,
    VIEW_MODE_OBJECT_DRAG = 1, // never entered
    VIEW_MODE_PICTURE = 2,
    VIEW_MODE_FIELD = 3,
    VIEW_MODE_NAME_FIELD = 4,
};

// The status bar's page pane (the frame's status bar defines it alike).
#define ID_INDICATOR_PAGE 59143

// Commands and controls of the view's own command groups.
enum {
    ID_VIEW_LINE_BREAKS = 33002, // "改行文字"
    ID_VIEW_ZOOM = 32889,        // "表示倍率..."
    ID_ZOOM_COMBO = 32779,       // the zoom box of the standard toolbar
    ID_VIEW_EDIT_UNDO = 57643,   // "元に戻す(&U)\tCtrl+Z"
    ID_VIEW_EDIT_REDO = 57644,   // "やり直し(&R)\tCtrl+Y"
    ZOOM_NOTIFY_ENTER = 13,      // the toolbar's WM_NOTIFY when Enter is pressed in the zoom box
};

// How an editing command wants the common sequence run.
enum {
    EDIT_REPLACES_SELECTION = 1, // the selection is deleted into the group first
    EDIT_TAKE_FORMAT = 2,        // the caret then takes the format of the text before it
    EDIT_RELAYOUT_BY_HINT = 4,   // relayout through OnUpdate hint 0 instead of LayoutSheet
};

// The printer's paper size code and orientation for the sheet's stored paper pair (in vertical
// writing the pair is height, width); 0 and 0 for a pair outside the table.
void SheetPaperCode(SIZE stored, BOOL bVertical, short* pCode, short* pOrientation);

class CTolvaView : public CView, public CUndoViewState, public ITolvaDocView, public ITolvaItemView {
    DECLARE_DYNCREATE(CTolvaView)
public:
    CTolvaView();
    ~CTolvaView() override;

    CTolvaDoc* GetDocument() const;
    // Shows the document (the template does this when it makes the view).
    void SetTolvaDocument(CTolvaDoc* pDoc);
    CEditPrint* GetSheet() const;

    // --- the class library's view ---
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;
    BOOL IsSelected(const CObject* pDocItem) const override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    // Every message but typing's own first moves what the last relayout left to move, so that
    // whatever reads node places sees them settled.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // --- operations for the view's other files and the frame ---
    // Lays the whole sheet out (on a memory context made for the screen when pDC is null).
    void LayoutSheet(CDC* pDC);
    // The same after an edit, measuring and placing only what the edit changed.
    void LayoutSheetEdited();
    // The caret box and, with bTakeFormat, the input format from the caret node, then the caret
    // is placed; FALSE and nothing changes without a caret node.
    BOOL SyncCaret(BOOL bTakeFormat);
    void UpdateCaret();
    void PlaceCaret();
    void PlaceImeWindow();
    void ResetViewState();
    void ClientToDocPoint(POINT* pt) const;
    void DocToClientPoint(POINT* pt) const;
    void ClientToDoc(RECT* rc) const;
    void DocToClient(RECT* rc) const;
    void SetMappingMode(CDC* pDC) const;
    void SetVerticalOrigin(CDC* pDC);
    void DrawSelectionFrame(CDC* pDC);
    void SyncFrameWritingDirection(BOOL bVertical);

    // One editing command: an undo group, the selection deleted first when the command replaces
    // it, the change, then (when it took effect) the document modified, the caret's paragraph
    // laid out again, the caret placed and everything repainted; the group goes to the history
    // when it holds a record. Returns whether the change took effect.
    typedef std::function<BOOL(CEditCaret* pCaret, CEditUndoList* pGroup)> EDIT_CHANGE;
    BOOL RunEdit(const EDIT_CHANGE& change, UINT nFlags);
    // After an edit's relayout: invalidates what changed on the screen since before was taken.
    void InvalidateEdited(const SheetPaintState& before);

    // --- scrolling and zoom ---
    // The bars for a client of that many pixels (the client area's own size when null).
    void UpdateScrollRange(const SIZE* pSize);
    void ScrollCaretIntoView();
    // During a drag selection: brings the point (sheet units) into view.
    void AutoScroll(POINT ptDoc);
    int GetZoomFromCombo();
    void SyncZoomCombo(int nZoom);
    // The status pane's text: "%3dページ" for the caret node's page, empty without one.
    CString GetPagePaneText() const;

    // --- typing, the input method and caret moves (TolvaViewKeys.cpp, TolvaViewIme.cpp) ---
    void InsertTypedChar(UINT nChar);
    void TypeBackspace();
    void TypeReturn();
    BOOL DeleteForward();
    // A cursor key as the writing direction turns it; bExtend: Shift is held.
    void HandleCursorKey(UINT nChar, BOOL bExtend);
    void MoveCaretBackward(BOOL bExtend);
    void MoveCaretForward(BOOL bExtend);
    void MoveCaretLineUp(BOOL bExtend);
    void MoveCaretLineDown(BOOL bExtend);
    void MoveCaretLineEnd(BOOL bExtend);
    void MoveCaretLineStart(BOOL bExtend);
    // The input method's result at the caret as one undo group; the characters inserted.
    int InsertImeResult(const CStringW& text);
    BOOL IsImeOpen();
    // Opens or closes the input method, only when its state differs.
    void SetImeOpen(BOOL bOpen);
    BOOL IsLeadBytePending() const { return m_CharInput.IsLeadBytePending(); }
    BOOL GetImeOpenForText() const { return m_bImeOpenForText; }
    BOOL GetImeOpenForMath() const { return m_bImeOpenForMath; }

    // --- the clipboard (TolvaViewClipboard.cpp) ---
    BOOL HasSelection() const;
    // The selection as a node list on the clipboard; FALSE when nothing reached it.
    BOOL CopySelection();
    // Takes the first of the node list, text and a picture on the clipboard; a VIEW_PASTE_ value.
    int PasteClipboard();
    // A loaded picture in a new floating frame at the caret; the group goes to the history.
    void CreateImageObject(CEditNode* pPicture, CEditUndoList* pGroup);

    // --- kanbun blocks, their kunten and the name field (TolvaViewKanbun.cpp) ---
    // The kunten dialog's run while it lasts; null otherwise.
    CKuntenSession* GetKuntenSession() const { return m_pKuntenSession; }
    BOOL IsKuntenPaletteShown() const { return m_bKuntenPaletteShown; }
    void SetKuntenPaletteShown(BOOL bShown) { m_bKuntenPaletteShown = bShown; }
    // --- the mouse (TolvaViewMouse.cpp) ---
    // A click or a drag from the point: the caret, or a selection that follows the rubber band.
    void SelectAtPoint(UINT nFlags, CPoint point);
    void InvertSelectionNow();
    // The first submenu of the menu resource at the screen point.
    void ShowContextMenu(UINT nMenuId, CPoint ptScreen);

    // --- questions, formats, in-text answers, page breaks, underline and question numbers
    //     (TolvaViewQuestions.cpp, TolvaViewFormat.cpp, TolvaViewAnswers.cpp,
    //     TolvaViewPageBreaks.cpp, TolvaViewUnderlineNumbers.cpp, TolvaViewQuestionNumbers.cpp) ---
    // Numbers the selection's underline serially in the format and with the underline given, or
    // the application's defaults for either that is null.
    void InsertUnderlineNumber(const CBangoAttr* pFormat, const CDecorationAttr* pDecoration);
    // The numbering settings of the selection (or the defaults) in their dialog, applied on OK;
    // the dialog's result.
    INT_PTR UnderlineNumberSettings();
    // The numbering dialog over the format and underline; bNew: new numbering, whose start and
    // custom label cannot be set. The edited values on IDOK.
    INT_PTR RunNumberingSettingsDlg(CBangoAttr* pFormat, CDecorationAttr* pDecoration, BOOL bNew);
    // Puts a new text box or page break into the sheet at the index in one undo group, the caret
    // into it with bCaretInside; takes the block (and frees it when it could not go in).
    void InsertSheetBlock(CEditNode* pBlock, int nIndex, BOOL bCaretInside);
    // Takes a text box or page break out of the sheet in one undo group, the caret going to the
    // block after it (before it, for the last one); FALSE, and it stays, when no other block
    // can take the caret.
    BOOL RemoveCaretBlock(CEditNode* pBlock);
    // After an undo or redo of a question command: the question indexes it recorded.
    void RestoreQuestionIndexes(BOOL bUndo);

    // --- math mode and formula templates (TolvaViewMath.cpp) ---
    // One template command: its structure at the caret (in a new formula when the caret is in
    // running text), the caret in the structure's first empty place.
    void InsertFormulaTemplate(UINT nID);
    BOOL IsCaretInPageBreak();

    // --- the format bar and the font command (TolvaViewFormatBar.cpp) ---
    // The bar shows the caret's input face and size.
    void SyncFormatBar();
    // The bar's face or size becomes the input format and, with a selection, the selection's.
    void ApplyFormatBarFace();
    void ApplyFormatBarSize();
    int GetFormatBarFont(LOGFONTA* pOut);
    void ShowFormatBarFace(const char* face);
    BOOL GetFormatBarSize(LONG* pHeight);
    void ShowFormatBarSize(LONG height);

    // --- re-search (TolvaViewReSearch.cpp) ---
    // Through "SearchProc20", "SearchProc2" or "SearchProc"; TRUE when the sheet was rebuilt.
    BOOL ResearchV20();
    BOOL ResearchV2();
    BOOL Research();

    // --- the undo replay's view state ---
    void SetEditMode(int nMode) override;
    void SetEditedNameField(CEditNode* pNameField) override;
    void SetCaretNode(CEditNode* pNode) override;
    void SaveCaret() override;
    CEditNode* GetSheetRoot() override;

    // --- what the document asks of its first view ---
    int GetEditMode() override { return m_nEditMode; }
    void EndNameFieldEdit() override;
    CEditNode* GetCaretNode() override { return m_Caret.m_pNode; }
    void RelayoutSheet() override { LayoutSheet(nullptr); }

    // --- state, read by the view's other files and by tests ---
    CEditCaret& GetCaret() { return m_Caret; }
    CEditMapper& GetMapper() { return m_Mapper; }
    const VIEW_CARET_BOX& GetCaretBox() const { return m_CaretBox; }
    POINT GetCompositionPoint() const { return m_ptComposition; }
    const LOGFONTA& GetTextFont() const { return m_TextFont; }
    const LOGFONTA& GetMathFont() const { return m_MathFont; }
    POINT GetWindowOrigin() const { return m_ptWindowOrigin; }
    // The client area's size in pixels.
    virtual SIZE GetClientSize() const;

    // --- pictures, figures and embedded objects (TolvaViewObjects.cpp) ---
    // The insert-object dialog and the object inserted at the caret; TRUE when one was.
    BOOL InsertOleObject();
    // A floating frame opened at the caret as an action of its own, the sheet laid out; null when
    // the caret is not in a paragraph or the frame could not be made.
    CEditNode* OpenFrameForObject();
    // Makes the item the selected one (null: none), closing another that is open; repaints.
    void ActivateItem(COleClientItem* pItem);
    // The container item an embedded object node shows; null for any other node.
    static COleClientItem* ObjectItemOf(CEditNode* pNode);
    // Opens the object in its server's window (a double-click, a new object); a server that
    // fails is reported and the object keeps its last good picture.
    BOOL OpenItem(COleClientItem* pItem, LONG nVerb = OLEIVERB_SHOW);
#ifdef QM_VIEW_TRACKERS
    void GetObjectTrackerRect(CEditNode* pNode, CRectTracker* pTracker);
#endif
    void ItemDocToClient(RECT* pRect) const override;
    const CEditMapper& GetItemMapper() const override;

    // --- printing and print preview (TolvaViewPrint.cpp) ---
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;
    // MM_TEXT; in vertical writing the page's right edge stands at the device's x 0.
    void SetPrintOrigin(CDC* pDC, CEditMapper* pMapper, const RECT& rcPage);
    // The application's default paper for the printer (0: the printer's own choice).
    virtual void SetDefaultPaper(short nPaperCode, short nOrientation);
    POINT GetPrintOrigin() const { return m_ptPrintOrigin; }

    // The drag selection follows the rubber band's rectangle (client pixels); the selection
    // itself is the mouse handling's.
    void TrackSelection(const RECT& rcClient);

    // The edit modes' nodes and trackers (their commands are in other files).
#ifdef QM_VIEW_TRACKERS
    CAspectTracker m_ItemTracker;
    CFieldSizeTracker m_FieldTracker;
    CRectTracker m_NameFieldTracker;
    CAspectTracker m_PictureTracker;
#endif
    CEditNode* m_pEditedNameField = nullptr;
    CEditNode* m_pResizedPicture = nullptr;
    CEditNode* m_pCurrentField = nullptr;
    CObList m_FieldList;
    COleClientItem* m_pSelection = nullptr;

protected:
    // Window messages.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
    // WM_KEYUP, WM_MOUSEMOVE and WM_LBUTTONUP.
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnQuietMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    // Typing and the input method.
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnInsertString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnImeComposition(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnImeNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnImeChar(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEditClear();
    // The mouse.
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    void RightClick(CPoint point);
    // The tracker's client rectangle as a node size in sheet units.
    SIZE TrackedSize(const RECT& rcClient);
    void ResizeNode(CEditNode* pNode, SIZE size);
    // FALSE when the selected item's tracker took the click.
    BOOL TrackSelectedItem(CPoint point);
    void TrackPicture(CPoint point);
    void TrackField(UINT nFlags, CPoint point);
    void SetFieldLimits();
    // The clipboard.
    afx_msg void OnEditCopy();
    afx_msg void OnEditCut();
    afx_msg void OnEditPaste();
    afx_msg void OnCopyPlainText();
    afx_msg void OnCopyObjectPicture();
    afx_msg void OnUpdateHasSelection(CCmdUI* pCmdUI);
    int PasteNodeList();
    int PastePicture();
    // Kanbun blocks, their kunten and the name field.
    afx_msg void OnEditNameField();
    afx_msg void OnKuntenShow();
    afx_msg void OnUpdateKuntenShow(CCmdUI* pCmdUI);
    afx_msg void OnEraseKunten(UINT nID);
    afx_msg void OnUpdateEraseKunten(CCmdUI* pCmdUI);
    // Commands.
    afx_msg void OnViewLineBreaks();
    afx_msg void OnUpdateViewLineBreaks(CCmdUI* pCmdUI);
    afx_msg void OnViewZoom();
    afx_msg void OnZoomSelChange();
    afx_msg void OnZoomComboNotify(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnUpdateIndicatorPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    afx_msg void OnInsertImageInline();
    afx_msg void OnInsertImage();
    afx_msg void OnInsertObjectInline();
    afx_msg void OnInsertObject();
    afx_msg void OnInsertFigureInline();
    afx_msg void OnInsertFigure();
    afx_msg void OnUpdateInsertFigure(CCmdUI* pCmdUI);
    afx_msg void OnImageSize();
    afx_msg void OnUpdateImageSize(CCmdUI* pCmdUI);
    afx_msg void OnCancelEditItem();
    afx_msg void OnObjectVerb(UINT nID);
    afx_msg void OnUpdateObjectVerb(CCmdUI* pCmdUI);
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();
    // Questions and text boxes.
    afx_msg void OnInsertBigQuestion();
    afx_msg void OnInsertSmallQuestion();
    afx_msg void OnMoveQuestionBefore();
    afx_msg void OnMoveQuestionAfter();
    afx_msg void OnDeleteBigQuestion();
    afx_msg void OnDeleteSmallQuestion();
    afx_msg void OnInsertTextBox();
    afx_msg void OnDeleteField();
    afx_msg void OnFieldLeft();
    afx_msg void OnFieldRight();
    afx_msg void OnFieldSize();
    afx_msg void OnUpdateInParagraph(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDeleteBigQuestion(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDeleteSmallQuestion(CCmdUI* pCmdUI);
    afx_msg void OnUpdateInTextBox(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFieldSide(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFieldSize(CCmdUI* pCmdUI);
    // Character and paragraph formats.
    afx_msg void OnBold();
    afx_msg void OnItalic();
    afx_msg void OnCondensed();
    afx_msg void OnExpanded();
    afx_msg void OnSubscript();
    afx_msg void OnSuperscript();
    afx_msg void OnUpdateCharStyle(CCmdUI* pCmdUI);
    afx_msg void OnUnderlineStyle(UINT nID);
    afx_msg void OnStrikeoutStyle(UINT nID);
    afx_msg void OnFrameLineStyle(UINT nID);
    afx_msg void OnTextColor(UINT nID);
    afx_msg void OnBackColor(UINT nID);
    afx_msg void OnShading(UINT nID);
    afx_msg void OnUpdateLineButton(CCmdUI* pCmdUI);
    afx_msg void OnAlignLeft();
    afx_msg void OnAlignTop();
    afx_msg void OnAlignRight();
    afx_msg void OnAlignBottom();
    afx_msg void OnAlignCenter();
    afx_msg void OnAlignJustify();
    afx_msg void OnAlignDistribute();
    afx_msg void OnBullets();
    afx_msg void OnUpdateAlignment(CCmdUI* pCmdUI);
    void AlignLines(int nAlignment);
    // In-text answers.
    afx_msg void OnShowInlineAnswers();
    afx_msg void OnUpdateShowInlineAnswers(CCmdUI* pCmdUI);
    afx_msg void OnInlineAnswer();
    afx_msg void OnUpdateInlineAnswer(CCmdUI* pCmdUI);
    afx_msg void OnBracketConvert();
    afx_msg void OnUpdateBracketConvert(CCmdUI* pCmdUI);
    afx_msg void OnReleaseInlineAnswer();
    afx_msg void OnUpdateReleaseInlineAnswer(CCmdUI* pCmdUI);
    // Page breaks and underline serial numbers.
    afx_msg void OnInsertPageBreak();
    afx_msg void OnDeletePageBreak();
    afx_msg void OnUpdateInPageBreak(CCmdUI* pCmdUI);
    afx_msg void OnInsertUnderlineNumber();
    afx_msg void OnReleaseUnderlineNumber();
    afx_msg void OnUnderlineNumberSettings();
    afx_msg void OnUpdateInsertUnderlineNumber(CCmdUI* pCmdUI);
    afx_msg void OnUpdateReleaseUnderlineNumber(CCmdUI* pCmdUI);
    // Question numbers.
    afx_msg void OnInsertBigQuestionNumber();
    afx_msg void OnInsertSmallQuestionNumber();
    afx_msg void OnUpdateInsertBigQuestionNumber(CCmdUI* pCmdUI);
    afx_msg void OnUpdateInsertSmallQuestionNumber(CCmdUI* pCmdUI);
    afx_msg void OnQuestionNumberFormat();
    void InsertQuestionNumber(BOOL bBig);

    // Math mode and formula templates.
    afx_msg void OnMathMode();
    afx_msg void OnUpdateMathMode(CCmdUI* pCmdUI);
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
    afx_msg void OnMathEquation(UINT nID);
    afx_msg void OnMathCombination(UINT nID);
    afx_msg void OnMathPicker(UINT nID);
    void EnterMathMode();
    void LeaveMathMode();
    // Tables, select all and score settings.
    afx_msg void OnInsertTable();
    afx_msg void OnTableFormat();
    afx_msg void OnUpdateTableFormat(CCmdUI* pCmdUI);
    afx_msg void OnSelectAll();
    afx_msg void OnUpdateSelectAll(CCmdUI* pCmdUI);
    afx_msg void OnScoreSettings();
    // Furigana.
    afx_msg void OnFuriganaAdd();
    afx_msg void OnFuriganaDelete();
    afx_msg void OnUpdateFuriganaDelete(CCmdUI* pCmdUI);
    // The format bar and the font command.
    afx_msg void OnFontSizeNotify(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnFontSizeEndEdit(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnFontNameSelChange();
    afx_msg void OnFontSizeSelChange();
    afx_msg void OnFormatFont();
    BOOL IsWholeParagraphSelected(int first, int last);
    void SetClosingLineBreakFont(CEditNode* pParagraph, const LOGFONTA& font, CEditUndoList* pGroup);
    // Re-search.
    afx_msg void OnQuestionResearch();
    afx_msg void OnUpdateQuestionResearch(CCmdUI* pCmdUI);
    BOOL RunReSearch(int kind);
    BOOL MergeReSearchResult(int kind, const CString& newPath, const std::vector<SCORE_SNAPSHOT>& snapshots);
    DECLARE_MESSAGE_MAP()

    // The object commands' steps.
    RECT DefaultObjectRect() const;
    virtual void ShowObjectMessage(const CString& text);
    // The file dialog and the picture read from the chosen file; null when cancelled or refused.
    CEditGraphic* LoadPictureFromDialog();
    void FinishInsertion(CEditUndoList* pGroup, CEditNode* pDirty);
    BOOL AddObjectNode(CTolvaCntrItem* pItem, const RECT& rc);
    void FailObjectCreation(CTolvaCntrItem* pItem);
    void AfterObjectInsert(CTolvaCntrItem* pItem);

    // One of the view's own message boxes (bitmap failure, the input method's limits).
    virtual void ShowViewMessage(const CString& text, UINT nType);

    // One scroll request of a bar; the bar's maximum is its range's end.
    void ScrollBy(BOOL bVerticalBar, UINT nSBCode);
    BOOL ReadBars(VIEW_SCROLL_BARS* pBars);
    // Moves the origin so that the box (sheet units) is in view, with a bar's thickness to spare.
    void ScrollToShow(POINT pt, SIZE size);
    void ApplyBars(const VIEW_SCROLL_BARS& bars);
    BOOL CreateOffscreenBitmap();
    void ChecksOfTheInputMethod();
    // The tracker of the edit mode, round its node, on the window.
    void DrawModeTrackers(CDC* pDC);

    CDC m_OffscreenDC;
    CBitmap m_Offscreen;
    int m_nOffscreenWidth = 0;
    int m_nOffscreenHeight = 0;
    CBrush m_BackgroundBrush;
    VIEW_CARET_BOX m_CaretBox{0, 0, 1, 10};
    POINT m_ptComposition{0, 0};
    int m_nEditMode = VIEW_MODE_TEXT;
    LOGFONTA m_TextFont{};
    LOGFONTA m_MathFont{};
    CEditCaret m_Caret;
    CEditCaret m_SavedCaret;
    // Drag selection (its handlers are in TolvaViewMouse.cpp).
    BOOL m_bFirstChange = FALSE;
    POINT m_ptDragStart{0, 0};
    BOOL m_bExtend = FALSE;
    BOOL m_bAnchorPointUnset = TRUE;
    POINT m_ptAnchor{0, 0};
    CEditNode* m_pLastCaretNode = nullptr;
    CCp932CharInput m_CharInput;
    CObList m_NodeList;
    CEditMapper m_Mapper;
    POINT m_ptWindowOrigin{0, 0};
    BOOL m_bImeOpenForText = TRUE;
    BOOL m_bImeOpenForMath = FALSE;
    POINT m_ptPrintOrigin{0, 0};

    // The kunten dialog (TolvaViewKanbun.cpp).
    CKuntenSession* m_pKuntenSession = nullptr;
    BOOL m_bKuntenPaletteShown = FALSE;

private:
    BOOL HasFocus() const;
    BOOL m_bEditedLayout = FALSE; // the next hint 0 follows an edit of this view
};
