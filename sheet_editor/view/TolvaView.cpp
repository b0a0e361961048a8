/*
 * Connects the window to the sheet: messages and commands come in, edits go through one sequence,
 * and painting goes through an off-screen bitmap. RunEdit applies a change, lays the sheet out
 * again, places the caret and invalidates what differs; OnPaint later draws that part and copies
 * it to the window. The caret, the mapper and the recorded window origin are shared by these
 * steps, so layout must come before caret placement, and the mapper must know the writing
 * direction before either.
 */
#include "sheet_editor/view/TolvaView.h"

#include "gui/InputCharFont.h"
#include "model/core/Switches.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/Ime.h"
#include "model/edit/EditNode.h"
#include "model/edit/EditObject.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditPrint.h"
#include "platform/afxwin/Document.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/WinApp.h"
#include "platform/gdi/SystemMetrics.h"
#include "sheet_editor/document/NameFields.h"
#include "sheet_editor/view/ObjectTexts.h"
#include "sheet_editor/view/KanbunIds.h"
#include "sheet_editor/view/EditCommandIds.h"
#include "sheet_editor/view/SheetPaint.h"
#include "sheet_editor/view/SheetViewHost.h"
#include "sheet_editor/view/ViewCommandIds.h"
#include "sheet_editor/view/ViewInputIds.h"
#include "sheet_editor/view/ViewTexts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Values of the system the layer may not offer yet.
#ifndef WM_DISPLAYCHANGE
#define WM_DISPLAYCHANGE 0x007E
#endif

// In the map below, the direct print command goes straight to the base class's OnFilePrint, while
// the ordinary one goes to this class's own handler. Mouse moves and button releases end in
// OnQuietMessage, which does not pass them on to the base class.
IMPLEMENT_DYNCREATE(CTolvaView, CView)

BEGIN_MESSAGE_MAP(CTolvaView, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_SIZE()
ON_WM_SETCURSOR()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_MESSAGE(WM_DISPLAYCHANGE, OnDisplayChange)
ON_WM_KEYUP()
ON_MESSAGE(WM_MOUSEMOVE, OnQuietMessage)
ON_MESSAGE(WM_LBUTTONUP, OnQuietMessage)
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_MOUSEWHEEL()
ON_COMMAND(ID_VIEW_LINE_BREAKS, OnViewLineBreaks)
ON_UPDATE_COMMAND_UI(ID_VIEW_LINE_BREAKS, OnUpdateViewLineBreaks)
ON_COMMAND(ID_VIEW_ZOOM, OnViewZoom)
ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM, OnUpdateAlwaysEnabled)
ON_CBN_SELCHANGE(ID_ZOOM_COMBO, OnZoomSelChange)
ON_NOTIFY(ZOOM_NOTIFY_ENTER, ID_ZOOM_COMBO, OnZoomComboNotify)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_PAGE, OnUpdateIndicatorPage)
ON_COMMAND(ID_VIEW_EDIT_UNDO, OnEditUndo)
ON_UPDATE_COMMAND_UI(ID_VIEW_EDIT_UNDO, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_VIEW_EDIT_REDO, OnEditRedo)
ON_UPDATE_COMMAND_UI(ID_VIEW_EDIT_REDO, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_INSERT_IMAGE_INLINE, OnInsertImageInline)
ON_UPDATE_COMMAND_UI(ID_INSERT_IMAGE_INLINE, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_INSERT_IMAGE, OnInsertImage)
ON_UPDATE_COMMAND_UI(ID_INSERT_IMAGE, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_OLE_INSERT_NEW, OnInsertObjectInline)
ON_COMMAND(ID_INSERT_OBJECT, OnInsertObject)
ON_UPDATE_COMMAND_UI(ID_INSERT_OBJECT, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_INSERT_FIGURE_INLINE, OnInsertFigureInline)
ON_UPDATE_COMMAND_UI(ID_INSERT_FIGURE_INLINE, OnUpdateInsertFigure)
ON_COMMAND(ID_INSERT_FIGURE, OnInsertFigure)
ON_UPDATE_COMMAND_UI(ID_INSERT_FIGURE, OnUpdateInsertFigure)
ON_COMMAND(ID_IMAGE_SIZE, OnImageSize)
ON_UPDATE_COMMAND_UI(ID_IMAGE_SIZE, OnUpdateImageSize)
ON_COMMAND(ID_CANCEL_EDIT_CNTR, OnCancelEditItem)
ON_COMMAND_RANGE(ID_OLE_VERB_FIRST, ID_OLE_VERB_LAST, OnObjectVerb)
ON_UPDATE_COMMAND_UI_RANGE(ID_OLE_VERB_FIRST, ID_OLE_VERB_LAST, OnUpdateObjectVerb)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_MESSAGE(WM_VIEW_INSERT_STRING, OnInsertString)
ON_MESSAGE(WM_IME_COMPOSITION, OnImeComposition)
ON_MESSAGE(WM_IME_NOTIFY, OnImeNotify)
ON_MESSAGE(WM_IME_CHAR, OnImeChar)
ON_COMMAND(ID_VIEW_EDIT_CLEAR, OnEditClear)
ON_UPDATE_COMMAND_UI(ID_VIEW_EDIT_CLEAR, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_VIEW_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_VIEW_EDIT_COPY, OnUpdateHasSelection)
ON_COMMAND(ID_VIEW_EDIT_CUT, OnEditCut)
ON_UPDATE_COMMAND_UI(ID_VIEW_EDIT_CUT, OnUpdateHasSelection)
ON_COMMAND(ID_VIEW_EDIT_PASTE, OnEditPaste)
ON_COMMAND(ID_VIEW_COPY_PLAIN_TEXT, OnCopyPlainText)
ON_UPDATE_COMMAND_UI(ID_VIEW_COPY_PLAIN_TEXT, OnUpdateHasSelection)
ON_COMMAND(ID_VIEW_COPY_OBJECT_PICTURE, OnCopyObjectPicture)
ON_UPDATE_COMMAND_UI(ID_VIEW_COPY_OBJECT_PICTURE, OnUpdateHasSelection)
// Kanbun blocks, their kunten and the name field.
ON_COMMAND(ID_VIEW_EDIT_NAME_FIELD, OnEditNameField)
ON_UPDATE_COMMAND_UI(ID_VIEW_EDIT_NAME_FIELD, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_VIEW_KUNTEN_FRAME, OnKuntenShow)
ON_UPDATE_COMMAND_UI(ID_VIEW_KUNTEN_FRAME, OnUpdateKuntenShow)
ON_COMMAND_RANGE(ID_VIEW_ERASE_KANA_RIGHT, ID_VIEW_ERASE_ALL_KUNTEN, OnEraseKunten)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_ERASE_KANA_RIGHT, ID_VIEW_ERASE_ALL_KUNTEN, OnUpdateEraseKunten)
// Questions and text boxes.
ON_COMMAND(ID_INSERT_BIG_QUESTION, OnInsertBigQuestion)
ON_UPDATE_COMMAND_UI(ID_INSERT_BIG_QUESTION, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_INSERT_SMALL_QUESTION, OnInsertSmallQuestion)
ON_UPDATE_COMMAND_UI(ID_INSERT_SMALL_QUESTION, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_MOVE_QUESTION_BEFORE, OnMoveQuestionBefore)
ON_UPDATE_COMMAND_UI(ID_MOVE_QUESTION_BEFORE, OnUpdateInParagraph)
ON_COMMAND(ID_MOVE_QUESTION_AFTER, OnMoveQuestionAfter)
ON_UPDATE_COMMAND_UI(ID_MOVE_QUESTION_AFTER, OnUpdateInParagraph)
ON_COMMAND(ID_DELETE_BIG_QUESTION, OnDeleteBigQuestion)
ON_UPDATE_COMMAND_UI(ID_DELETE_BIG_QUESTION, OnUpdateDeleteBigQuestion)
ON_COMMAND(ID_DELETE_SMALL_QUESTION, OnDeleteSmallQuestion)
ON_UPDATE_COMMAND_UI(ID_DELETE_SMALL_QUESTION, OnUpdateDeleteSmallQuestion)
ON_COMMAND(ID_INSERT_TEXT_BOX, OnInsertTextBox)
ON_UPDATE_COMMAND_UI(ID_INSERT_TEXT_BOX, OnUpdateInParagraph)
ON_COMMAND(ID_DELETE_FIELD, OnDeleteField)
ON_UPDATE_COMMAND_UI(ID_DELETE_FIELD, OnUpdateInTextBox)
ON_COMMAND(ID_FIELD_LEFT, OnFieldLeft)
ON_UPDATE_COMMAND_UI(ID_FIELD_LEFT, OnUpdateFieldSide)
ON_COMMAND(ID_FIELD_RIGHT, OnFieldRight)
ON_UPDATE_COMMAND_UI(ID_FIELD_RIGHT, OnUpdateFieldSide)
ON_COMMAND(ID_FIELD_SIZE, OnFieldSize)
ON_UPDATE_COMMAND_UI(ID_FIELD_SIZE, OnUpdateFieldSize)
// Character and paragraph formats.
ON_COMMAND(ID_FORMAT_BOLD, OnBold)
ON_UPDATE_COMMAND_UI(ID_FORMAT_BOLD, OnUpdateCharStyle)
ON_COMMAND(ID_FORMAT_ITALIC, OnItalic)
ON_UPDATE_COMMAND_UI(ID_FORMAT_ITALIC, OnUpdateCharStyle)
ON_COMMAND(ID_FORMAT_CONDENSED, OnCondensed)
ON_UPDATE_COMMAND_UI(ID_FORMAT_CONDENSED, OnUpdateCharStyle)
ON_COMMAND(ID_FORMAT_EXPANDED, OnExpanded)
ON_UPDATE_COMMAND_UI(ID_FORMAT_EXPANDED, OnUpdateCharStyle)
ON_COMMAND(ID_FORMAT_SUBSCRIPT, OnSubscript)
ON_UPDATE_COMMAND_UI(ID_FORMAT_SUBSCRIPT, OnUpdateCharStyle)
ON_COMMAND(ID_FORMAT_SUPERSCRIPT, OnSuperscript)
ON_UPDATE_COMMAND_UI(ID_FORMAT_SUPERSCRIPT, OnUpdateCharStyle)
ON_COMMAND_RANGE(ID_UNDERLINE_FIRST, ID_UNDERLINE_LAST, OnUnderlineStyle)
ON_COMMAND_RANGE(ID_STRIKEOUT_FIRST, ID_STRIKEOUT_LAST, OnStrikeoutStyle)
ON_COMMAND_RANGE(ID_FRAME_LINE_FIRST, ID_FRAME_LINE_LAST, OnFrameLineStyle)
ON_COMMAND_RANGE(ID_TEXT_COLOR_FIRST, ID_TEXT_COLOR_LAST, OnTextColor)
ON_COMMAND_RANGE(ID_BACK_COLOR_FIRST, ID_BACK_COLOR_LAST, OnBackColor)
ON_COMMAND_RANGE(ID_SHADING_FIRST, ID_SHADING_LAST, OnShading)
ON_UPDATE_COMMAND_UI(ID_UNDERLINE_BUTTON, OnUpdateLineButton)
ON_UPDATE_COMMAND_UI(ID_STRIKEOUT_BUTTON, OnUpdateLineButton)
ON_UPDATE_COMMAND_UI(ID_FRAME_LINE_BUTTON, OnUpdateLineButton)
ON_COMMAND(ID_ALIGN_LEFT, OnAlignLeft)
ON_UPDATE_COMMAND_UI(ID_ALIGN_LEFT, OnUpdateAlignment)
ON_COMMAND(ID_ALIGN_TOP, OnAlignTop)
ON_UPDATE_COMMAND_UI(ID_ALIGN_TOP, OnUpdateAlignment)
ON_COMMAND(ID_ALIGN_RIGHT, OnAlignRight)
ON_UPDATE_COMMAND_UI(ID_ALIGN_RIGHT, OnUpdateAlignment)
ON_COMMAND(ID_ALIGN_BOTTOM, OnAlignBottom)
ON_UPDATE_COMMAND_UI(ID_ALIGN_BOTTOM, OnUpdateAlignment)
ON_COMMAND(ID_ALIGN_CENTER, OnAlignCenter)
ON_UPDATE_COMMAND_UI(ID_ALIGN_CENTER, OnUpdateAlignment)
ON_COMMAND(ID_ALIGN_JUSTIFY, OnAlignJustify)
ON_UPDATE_COMMAND_UI(ID_ALIGN_JUSTIFY, OnUpdateAlignment)
ON_COMMAND(ID_ALIGN_DISTRIBUTE, OnAlignDistribute)
ON_UPDATE_COMMAND_UI(ID_ALIGN_DISTRIBUTE, OnUpdateAlignment)
ON_COMMAND(ID_BULLETS, OnBullets)
ON_UPDATE_COMMAND_UI(ID_BULLETS, OnUpdateAlignment)
// In-text answers.
ON_COMMAND(ID_SHOW_INLINE_ANSWERS, OnShowInlineAnswers)
ON_UPDATE_COMMAND_UI(ID_SHOW_INLINE_ANSWERS, OnUpdateShowInlineAnswers)
ON_COMMAND(ID_INLINE_ANSWER, OnInlineAnswer)
ON_UPDATE_COMMAND_UI(ID_INLINE_ANSWER, OnUpdateInlineAnswer)
ON_COMMAND(ID_BRACKET_CONVERT, OnBracketConvert)
ON_UPDATE_COMMAND_UI(ID_BRACKET_CONVERT, OnUpdateBracketConvert)
ON_COMMAND(ID_RELEASE_INLINE_ANSWER, OnReleaseInlineAnswer)
ON_UPDATE_COMMAND_UI(ID_RELEASE_INLINE_ANSWER, OnUpdateReleaseInlineAnswer)
// Page breaks and underline serial numbers.
ON_COMMAND(ID_INSERT_PAGE_BREAK, OnInsertPageBreak)
ON_UPDATE_COMMAND_UI(ID_INSERT_PAGE_BREAK, OnUpdateInParagraph)
ON_COMMAND(ID_DELETE_PAGE_BREAK, OnDeletePageBreak)
ON_UPDATE_COMMAND_UI(ID_DELETE_PAGE_BREAK, OnUpdateInPageBreak)
ON_COMMAND(ID_INSERT_UNDERLINE_NUMBER, OnInsertUnderlineNumber)
ON_UPDATE_COMMAND_UI(ID_INSERT_UNDERLINE_NUMBER, OnUpdateInsertUnderlineNumber)
ON_COMMAND(ID_RELEASE_UNDERLINE_NUMBER, OnReleaseUnderlineNumber)
ON_UPDATE_COMMAND_UI(ID_RELEASE_UNDERLINE_NUMBER, OnUpdateReleaseUnderlineNumber)
ON_COMMAND(ID_UNDERLINE_NUMBER_SETTINGS, OnUnderlineNumberSettings)
ON_UPDATE_COMMAND_UI(ID_UNDERLINE_NUMBER_SETTINGS, OnUpdateInsertUnderlineNumber)
ON_COMMAND(ID_UNDERLINE_NUMBER_SETTINGS_MENU, OnUnderlineNumberSettings)
ON_UPDATE_COMMAND_UI(ID_UNDERLINE_NUMBER_SETTINGS_MENU, OnUpdateAlwaysEnabled)
// Question numbers.
ON_COMMAND(ID_INSERT_BIG_NUMBER, OnInsertBigQuestionNumber)
ON_UPDATE_COMMAND_UI(ID_INSERT_BIG_NUMBER, OnUpdateInsertBigQuestionNumber)
ON_COMMAND(ID_INSERT_SMALL_NUMBER, OnInsertSmallQuestionNumber)
ON_UPDATE_COMMAND_UI(ID_INSERT_SMALL_NUMBER, OnUpdateInsertSmallQuestionNumber)
ON_COMMAND(ID_QUESTION_NUMBER_FORMAT, OnQuestionNumberFormat)
ON_UPDATE_COMMAND_UI(ID_QUESTION_NUMBER_FORMAT, OnUpdateAlwaysEnabled)
// Math mode and formula templates.
ON_COMMAND(ID_MATH_MODE, OnMathMode)
ON_UPDATE_COMMAND_UI(ID_MATH_MODE, OnUpdateMathMode)
ON_COMMAND_RANGE(ID_MATH_BRACKET_FIRST, ID_MATH_BRACKET_LAST, OnMathBracket)
ON_COMMAND_RANGE(ID_MATH_FRACTION_FIRST, ID_MATH_FRACTION_LAST, OnMathFraction)
ON_COMMAND_RANGE(ID_MATH_RADICAL_FIRST, ID_MATH_RADICAL_LAST, OnMathRadical)
ON_COMMAND_RANGE(ID_MATH_DIVISION_FIRST, ID_MATH_DIVISION_LAST, OnMathDivision)
ON_COMMAND_RANGE(ID_MATH_SCRIPT_FIRST, ID_MATH_SCRIPT_LAST, OnMathScript)
ON_COMMAND_RANGE(ID_MATH_DECORATION_FIRST, ID_MATH_DECORATION_LAST, OnMathDecoration)
ON_COMMAND_RANGE(ID_MATH_SUM_FIRST, ID_MATH_SUM_LAST, OnMathSum)
ON_COMMAND_RANGE(ID_MATH_INTEGRAL_FIRST, ID_MATH_INTEGRAL_LAST, OnMathIntegral)
ON_COMMAND_RANGE(ID_MATH_LIMIT_FIRST, ID_MATH_LIMIT_LAST, OnMathLimit)
ON_COMMAND_RANGE(ID_MATH_TRIG_FIRST, ID_MATH_TRIG_LAST, OnMathTrig)
ON_COMMAND_RANGE(ID_MATH_MATRIX_FIRST, ID_MATH_MATRIX_LAST, OnMathMatrix)
ON_COMMAND_RANGE(ID_MATH_ARROW_FIRST, ID_MATH_ARROW_LAST, OnMathArrow)
ON_COMMAND_RANGE(ID_MATH_PICKER_FIRST, ID_MATH_PICKER_LAST, OnMathPicker)
ON_COMMAND_RANGE(ID_MATH_EQUATION_FIRST, ID_MATH_EQUATION_LAST, OnMathEquation)
ON_COMMAND_RANGE(ID_MATH_COMBINATION_FIRST, ID_MATH_COMBINATION_LAST, OnMathCombination)
// Tables, select all and score settings.
ON_COMMAND(ID_INSERT_TABLE, OnInsertTable)
ON_COMMAND(ID_TABLE_FORMAT, OnTableFormat)
ON_UPDATE_COMMAND_UI(ID_TABLE_FORMAT, OnUpdateTableFormat)
ON_COMMAND(ID_SELECT_ALL, OnSelectAll)
ON_UPDATE_COMMAND_UI(ID_SELECT_ALL, OnUpdateSelectAll)
ON_COMMAND(ID_SCORE_SETTINGS, OnScoreSettings)
// Furigana.
ON_COMMAND(ID_FURIGANA_ADD, OnFuriganaAdd)
ON_UPDATE_COMMAND_UI(ID_FURIGANA_ADD, OnUpdateHasSelection)
ON_COMMAND(ID_FURIGANA_DELETE, OnFuriganaDelete)
ON_UPDATE_COMMAND_UI(ID_FURIGANA_DELETE, OnUpdateFuriganaDelete)
// The format bar and the font command.
ON_NOTIFY(FORMAT_NOTIFY_SYNC, ID_FORMAT_FONT_SIZE, OnFontSizeNotify)
ON_NOTIFY(FORMAT_NOTIFY_ENTER, ID_FORMAT_FONT_SIZE, OnFontSizeEndEdit)
ON_CBN_SELCHANGE(ID_FORMAT_FONT_NAME, OnFontNameSelChange)
ON_CBN_SELCHANGE(ID_FORMAT_FONT_SIZE, OnFontSizeSelChange)
ON_COMMAND(ID_FORMAT_FONT, OnFormatFont)
ON_UPDATE_COMMAND_UI(ID_FORMAT_FONT, OnUpdateHasSelection)
// Re-search.
ON_COMMAND(ID_QUESTION_RESEARCH, OnQuestionResearch)
ON_UPDATE_COMMAND_UI(ID_QUESTION_RESEARCH, OnUpdateQuestionResearch)
END_MESSAGE_MAP()

namespace {

// Metrics of the system; the layer's answer when it has one, else the usual Windows value.
enum { METRIC_BORDER, METRIC_EDGE, METRIC_VSCROLL_WIDTH, METRIC_HSCROLL_HEIGHT };
// The values are in pixels. The two scroll bar metrics share the default branch and give 17.
int Metric(int which) {
    switch (which) {
    case METRIC_BORDER:
        return 1;
    case METRIC_EDGE:
        return 2;
    default:
        return 17;
    }
}

const char kVerticalMincho[] = "@\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9"; // @ＭＳ Ｐ明朝
const char kMincho[] = "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9";          // ＭＳ Ｐ明朝

// The default text font of the direction carries the "@" exactly when the writing is vertical.
void MatchDefaultFaceToDirection(BOOL bVertical) {
    LOGFONTA lf;
    GetDefaultFont(&lf, bVertical ? 1 : 0);
    const BOOL hasAt = std::strchr(lf.lfFaceName, '@') != nullptr;
    // The test compares with a 0 or 1 result, so bVertical must be exactly TRUE or FALSE; another
    // nonzero value would replace a face that already fits.
    if (bVertical == hasAt) return;
    // Clearing the whole field leaves no tail of a longer name behind. The longer of the two names
    // takes 12 bytes and its terminator, well within the 32 of the field.
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::strcpy(lf.lfFaceName, bVertical ? kVerticalMincho : kMincho);
    SetDefaultFont(&lf, bVertical ? 1 : 0);
}

// Room for a resize tracker's handles outside its rectangle.
const int kTrackerHandle = 6;
const SIZE kNoSize{0, 0};

RECT Grown(RECT r, int left, int top, int right, int bottom) {
    return RECT{r.left - left, r.top - top, r.right + right, r.bottom + bottom};
}

} // namespace

CTolvaView::CTolvaView() {
#ifdef QM_VIEW_TRACKERS
    m_NameFieldTracker.m_nStyle = CRectTracker::hatchedBorder | CRectTracker::resizeOutside;
#endif
    m_BackgroundBrush.CreateSolidBrush(RGB(160, 160, 160));
    // The bitmap is made to match the screen, not the window, so it can be created before the view
    // has a window. A failure is reported and construction goes on.
    if (!CreateOffscreenBitmap()) ShowViewMessage(ViewText(kBitmapFailed), MB_OK);
}

CTolvaView::~CTolvaView() = default;

// --- the document ---

CTolvaDoc* CTolvaView::GetDocument() const {
    return dynamic_cast<CTolvaDoc*>(m_pDocument);
}

void CTolvaView::SetTolvaDocument(CTolvaDoc* pDoc) {
    // AddView also sets the view's document pointer, so the comparison keeps a second call with
    // the same document from listing the view twice.
    if (pDoc && m_pDocument != pDoc) pDoc->AddView(this);
}

CEditPrint* CTolvaView::GetSheet() const {
    CTolvaDoc* doc = GetDocument();
    return doc ? doc->GetEditPrint() : nullptr;
}

// --- the off-screen bitmap ---

BOOL CTolvaView::CreateOffscreenBitmap() {
    HDC screen = ::GetDC(nullptr);
    if (!screen) return FALSE;
    // The spare 256 pixels let a client area somewhat larger than the screen fit without a new
    // bitmap in OnPaint: a screen of 1920 x 1080 gives 2176 x 1336.
    const int width = ::GetDeviceCaps(screen, HORZRES) + 256, height = ::GetDeviceCaps(screen, VERTRES) + 256;
    m_Offscreen.DeleteObject();
    const BOOL made = m_Offscreen.CreateCompatibleBitmap(CDC::FromHandle(screen), width, height);
    ::ReleaseDC(nullptr, screen);
    if (made) {
        m_nOffscreenWidth = width;
        m_nOffscreenHeight = height;
    }
    return made;
}

void CTolvaView::ShowViewMessage(const CString& text, UINT nType) {
    AfxGetUiServices()->MessageBox(this, text, AfxGetAppTitle(), nType);
}

// --- the class library's view ---

BOOL CTolvaView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    return CView::Create(lpszClassName, lpszWindowName, dwStyle | WS_HSCROLL | WS_VSCROLL, rect, pParentWnd,
                         nID, pContext);
}

BOOL CTolvaView::IsSelected(const CObject* pDocItem) const {
    // Selection follows the caret: an item is selected when the caret's node holds it. A null
    // pDocItem is refused first, so it cannot match a null item.
    const CObject* item = ObjectItemOf(m_Caret.m_pNode);
    return pDocItem && item == pDocItem;
}

void CTolvaView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CView::OnPrepareDC(pDC, pInfo);
    // A printer keeps this scaled mapping. On the screen SetVerticalOrigin then switches the
    // context to MM_TEXT and records the origin, because screen drawing gets its scale from the
    // mapper instead.
    SetMappingMode(pDC);
    if (pDC->IsPrinting()) return;
    SetVerticalOrigin(pDC);
}

void CTolvaView::SetMappingMode(CDC* pDC) const {
    SetSheetMapping(pDC, m_Mapper);
}

void CTolvaView::SetVerticalOrigin(CDC* pDC) {
    m_ptWindowOrigin = SetSheetScreenOrigin(pDC, m_Mapper.m_bVertical, GetClientSize().cx);
}

void CTolvaView::OnInitialUpdate() {
    // The view takes the sheet's writing direction before the base class lays the sheet out:
    // the other way round a sheet written the other way than the default would be arranged for
    // the wrong direction until its first edit.
    ResetViewState();
    CView::OnInitialUpdate();
    ChecksOfTheInputMethod();
    ::SetImeOpen(GetSafeHwnd(), TRUE);
    m_bImeOpenForText = TRUE;
    CEditPrint* sheet = GetSheet();
    if (!sheet) return;
    CEditNode* first = sheet->GetEditChild(0);
    // The caret starts on the first child of the sheet's first child. In an empty sheet it is
    // null, and RunEdit then refuses to edit.
    m_Caret.m_pNode = first ? first->GetEditChild(0) : nullptr;
    m_Mapper.m_nOriginX = m_Mapper.m_nOriginY = 0;
    UpdateScrollRange(nullptr);
    SyncZoomCombo(m_Mapper.m_nZoom);
    SyncFrameWritingDirection(m_Mapper.m_bVertical);
    m_pSelection = nullptr;
}

void CTolvaView::ChecksOfTheInputMethod() {
    const HWND hwnd = GetSafeHwnd();
    const DWORD property = ::GetImeProperty(hwnd, IGP_PROPERTY);
    const DWORD ui = ::GetImeProperty(hwnd, IGP_UI);
    // Without an input method at all there is nothing to warn about.
    if (!property && !ui) return;
    if (!(property & IME_PROP_UNICODE)) ShowViewMessage(ViewText(kNoUnicodeIme), MB_ICONINFORMATION);
    // One of the three rotation abilities is enough for vertical writing; the warning appears only
    // when the input method has none of them.
    if (m_Mapper.m_bVertical && !(ui & (UI_CAP_2700 | UI_CAP_ROT90 | UI_CAP_ROTANY)))
        ShowViewMessage(ViewText(kNoVerticalIme), MB_ICONINFORMATION);
}

void CTolvaView::OnUpdate(CView*, LPARAM lHint, CObject* pHint) {
    CEditNode* node =
        pHint && pHint->IsKindOf(RUNTIME_CLASS(CEditNode)) ? static_cast<CEditNode*>(pHint) : nullptr;
    // Hints 0, 3 and 4 lay the sheet out and repaint everything; 2 resets the view. Hints 1 and 5
    // repaint one node, with room for tracker handles or just a thin margin, and do nothing unless
    // pHint is an edit node.
    switch (lHint) {
    case 0:
    case 3:
    case 4:
        if (m_bEditedLayout && lHint == 0)
            LayoutSheetEdited();
        else
            LayoutSheet(nullptr);
        // The flag is good for one update. Left set, it would let a later hint 0 from elsewhere
        // measure only noted edits, although more of the sheet may have changed.
        m_bEditedLayout = FALSE;
        UpdateScrollRange(nullptr);
        Invalidate(FALSE);
        break;
    case 1:
        if (node) {
            RECT rc = node->m_Layout.rcNode;
            DocToClient(&rc);
#ifdef QM_VIEW_TRACKERS
            CRectTracker tracker(&rc, CRectTracker::hatchedBorder | CRectTracker::resizeOutside);
            tracker.GetTrueRect(&rc);
#else
            rc = Grown(rc, kTrackerHandle, kTrackerHandle, kTrackerHandle, kTrackerHandle);
#endif
            InvalidateRect(&rc, FALSE);
        }
        break;
    case 2:
        ResetViewState();
        UpdateScrollRange(&kNoSize);
        break;
    case 5:
        if (node) {
            RECT rc = node->m_Layout.rcNode;
            DocToClient(&rc);
            rc = Grown(rc, 1, 1, 2, 2);
            InvalidateRect(&rc, FALSE);
        }
        break;
    default:
        break; // hints the view does not know
    }
}

namespace {

// Typing and painting read no node places but the edited paragraph's and the drawn ones', which
// settle themselves; a key that types a character reaches the view as its key-down first.
bool LeavesMovesPending(UINT message, WPARAM wParam) {
    switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_PAINT:
    case WM_ERASEBKGND:
        return true;
    case WM_KEYDOWN:
    case WM_KEYUP: {
        // With Ctrl or Alt held the key is more likely a command than text, and a command may read
        // any node's place, so the moves are settled first.
        if (::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0) return false;
        const UINT vk = (UINT)wParam;
        // Keys missing from this list, such as the arrows and Delete, get the moves settled before
        // they are handled. A key may be added only if its handling reads no places beyond the
        // edited paragraph.
        return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || vk == VK_SPACE || vk == VK_BACK ||
               vk == VK_RETURN || vk == VK_SHIFT || (vk >= 0x60 && vk <= 0x6F) || (vk >= 0xBA && vk <= 0xC0) ||
               (vk >= 0xDB && vk <= 0xDF) || vk == 0xE2 || vk == 0xE5 /* the input method's */;
    }
    default:
        return false;
    }
}

} // namespace

LRESULT CTolvaView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The moves must be settled before the base class dispatches the message, since handlers such
    // as those of the mouse compare positions with node rectangles.
    if (!LeavesMovesPending(message, wParam))
        if (CEditPrint* sheet = GetSheet()) sheet->SettleMoves();
    return CView::WindowProc(message, wParam, lParam);
}

BOOL CTolvaView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The frame can route commands and their enabling queries here without a message to this
    // window, so WindowProc alone would not catch them.
    if (CEditPrint* sheet = GetSheet()) sheet->SettleMoves();
    return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CTolvaView::OnDraw(CDC* pDC) {
    DrawSheet(pDC, &m_Mapper, GetSheet(), &m_Caret);
}

void CTolvaView::DrawSelectionFrame(CDC* pDC) {
    DrawCaretBoxFrame(pDC, m_Mapper, &m_Caret);
}

// --- layout and caret ---

void CTolvaView::LayoutSheet(CDC* pDC) {
    CDC memory;
    if (!pDC) {
        // Without a context from the caller a memory one serves for measuring. LayoutSheetOn sets
        // its own 96 dots per inch mapping for that, so both ways give text the same size in sheet
        // units.
        if (!memory.CreateCompatibleDC(nullptr)) return;
        SetMappingMode(&memory);
        pDC = &memory;
    }
    LayoutSheetOn(pDC, &m_Mapper, GetSheet());
}

void CTolvaView::LayoutSheetEdited() {
    CDC memory;
    if (!memory.CreateCompatibleDC(nullptr)) return;
    SetMappingMode(&memory);
    LayoutSheetOn(&memory, &m_Mapper, GetSheet(), TRUE);
}

BOOL CTolvaView::SyncCaret(BOOL bTakeFormat) {
    if (!SyncCaretState(&m_Caret, bTakeFormat, m_Mapper.m_bVertical, &m_CaretBox)) return FALSE;
    // The composition starts where the caret's box does, so this point must be updated before
    // UpdateCaret places the input method's window from it. When no caret state is found, the
    // system caret and that window are left alone.
    m_ptComposition = POINT{m_CaretBox.x, m_CaretBox.y};
    UpdateCaret();
    return TRUE;
}

void CTolvaView::UpdateCaret() {
    PlaceCaret();
    PlaceImeWindow();
}

BOOL CTolvaView::HasFocus() const {
    return GetSafeHwnd() && CWnd::GetFocus() == this;
}

void CTolvaView::PlaceCaret() {
    if (!HasFocus()) return;
    // Each placement remembers the caret's x unless the keep flag is set. This happens only with
    // the focus, because the method returns before it otherwise.
    if (!m_Caret.m_bKeepRememberedX) m_Caret.m_nRememberedX = m_CaretBox.x;
    POINT pos{m_CaretBox.x, m_CaretBox.y};
    DocToClientPoint(&pos);
    SIZE size{m_CaretBox.cx, m_CaretBox.cy};
    m_Mapper.DocToDeviceSize(&size);
    int width, height;
    if (!m_Mapper.m_bVertical) {
        width = Metric(METRIC_EDGE);
        height = size.cy;
    } else {
        width = size.cx;
        height = Metric(METRIC_EDGE);
        // In vertical writing the caret is a flat bar across the line, and the mapped x is its
        // right end, while Windows wants the left one. With a client width of 800, a mapped x of
        // -100 and a bar of 20, pos.x is 700 and becomes 680.
        pos.x -= width;
    }
    ::DestroyCaret();
    // A caret's size is fixed when it is created, so every placement makes a new one. It starts
    // hidden, hence ShowCaret after it has its position.
    CreateSolidCaret(width, height);
    CWnd::SetCaretPos(pos);
    ShowCaret();
}

void CTolvaView::PlaceImeWindow() {
    if (!HasFocus()) return;
    const HWND hwnd = GetSafeHwnd();
    POINT pt = m_ptComposition;
    DocToClientPoint(&pt);
    ::SetImeCompositionPos(hwnd, &pt);
    LOGFONTA plain;
    // This font is the fallback handed to CompositionFontFor beside the caret's input font, taken
    // for the present writing direction.
    GetDefaultFont(&plain, m_Mapper.m_bVertical ? 1 : 0);
    const LOGFONTA font = CompositionFontFor(m_Caret.m_InputFont, m_Mapper, plain);
    ::SetImeCompositionFont(hwnd, &font);
}

void CTolvaView::ResetViewState() {
    m_ptWindowOrigin = POINT{0, 0};
    CEditPrint* sheet = GetSheet();
    // The direction is settled before anything else because the mapper, the default face and the
    // fonts below depend on it. It is reduced to TRUE or FALSE here, as
    // MatchDefaultFaceToDirection requires.
    const BOOL vertical =
        sheet ? (sheet->m_Layout.nVertical ? TRUE : FALSE) : GetSheetViewHost()->IsDefaultVertical();
    m_Mapper.m_bVertical = vertical;
    m_Mapper.SetFromDC(nullptr, GetSheetViewHost()->GetRememberedZoom());
    MatchDefaultFaceToDirection(vertical);
    m_pSelection = nullptr;
    m_CharInput.Reset();
    // The default face was matched to the direction just before, so this copy already has the
    // right one; fetched earlier, it could carry the face of the other direction.
    GetDefaultFont(&m_TextFont, vertical ? 1 : 0);
    // A negative height asks GDI for the character height rather than the cell height, and abs
    // makes the result negative whatever the sign of the stored size. A width of 0 lets the font
    // keep its own proportions.
    m_TextFont.lfHeight = -std::abs(GetDefaultFontSize());
    m_TextFont.lfWidth = 0;
    ::GetMathFont(&m_MathFont);
    m_MathFont.lfHeight = -std::abs(GetMathFontSize());
    m_MathFont.lfWidth = 0;
    const int border = Metric(METRIC_BORDER);
    m_CaretBox = VIEW_CARET_BOX{0, 0, border, 10 * border};
    m_ptComposition = POINT{0, 0};
    m_bImeOpenForText = TRUE;
    m_bImeOpenForMath = FALSE;
    m_nEditMode = VIEW_MODE_TEXT;
    m_Caret.Reset();
    // This has to follow the caret's reset and the building of m_TextFont: typing starts with the
    // text font.
    m_Caret.m_InputFont = m_TextFont;
    m_SavedCaret.Reset();
    // These point at nodes of the sheet shown so far. They are dropped together with the field
    // list, so that no tracker or mode works on nodes of a sheet that may be gone.
    m_pCurrentField = m_pEditedNameField = m_pResizedPicture = nullptr;
    m_FieldList.RemoveAll();
    m_bFirstChange = m_bExtend = FALSE;
    m_ptDragStart = m_ptAnchor = POINT{0, 0};
    m_bAnchorPointUnset = TRUE;
    m_pLastCaretNode = nullptr;
    m_Mapper.m_nOriginX = m_Mapper.m_nOriginY = 0;
}

void CTolvaView::SyncFrameWritingDirection(BOOL bVertical) {
    GetSheetViewHost()->SetFrameVerticalWriting(bVertical);
}

// --- coordinates ---

SIZE CTolvaView::GetClientSize() const {
    RECT rc{0, 0, 0, 0};
    // Before the window exists the size stays 0 x 0 and no window function is called.
    if (GetSafeHwnd()) GetClientRect(&rc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

void CTolvaView::DocToClientPoint(POINT* pt) const {
    m_Mapper.DocToDevice(pt);
    // In vertical writing the mapper counts x from the right edge, to the left as negative
    // numbers. With a client width of 800, a device x of -100 becomes 700.
    if (m_Mapper.m_bVertical) pt->x += GetClientSize().cx;
}

void CTolvaView::ClientToDocPoint(POINT* pt) const {
    if (m_Mapper.m_bVertical) {
        // The way back uses the origin that SetVerticalOrigin last recorded, not the present
        // client size: 700 plus an origin of -800 gives -100 again. The two directions agree only
        // while that origin matches the window's width.
        pt->x += m_ptWindowOrigin.x;
        pt->y += m_ptWindowOrigin.y;
    }
    m_Mapper.DeviceToDoc(pt);
}

void CTolvaView::DocToClient(RECT* rc) const {
    m_Mapper.DocToDeviceRect(rc);
    if (m_Mapper.m_bVertical) {
        const int width = GetClientSize().cx;
        rc->left += width;
        rc->right += width;
    }
}

void CTolvaView::ClientToDoc(RECT* rc) const {
    // The corners are converted one by one and not put in order afterwards, so a caller that needs
    // left below right must see to it.
    POINT a{rc->left, rc->top}, b{rc->right, rc->bottom};
    ClientToDocPoint(&a);
    ClientToDocPoint(&b);
    *rc = RECT{a.x, a.y, b.x, b.y};
}

// --- the editing sequence ---

BOOL CTolvaView::RunEdit(const EDIT_CHANGE& change, UINT nFlags) {
    // Every change made through here shares one undo group, so one undo takes back both the
    // deleted selection and what replaced it. The result is the answer of the change itself, not
    // of the deletion before it.
    CTolvaDoc* doc = GetDocument();
    if (!doc || !m_Caret.m_pNode) return FALSE;
    CEditUndoList* group = new CEditUndoList;
    BOOL changed = FALSE;
    // The relayout measures again what the edit reached: the caret's and the selection's
    // paragraphs before and after, and every node the undo group names.
    CEditPrint* sheet = GetSheet();
    // Called before and after each step, because an edit can move the caret or anchor to another
    // paragraph, and both the paragraph left and the one entered need measuring.
    auto noteCaret = [&]() {
        if (!sheet) return;
        sheet->NoteEdited(m_Caret.m_pNode);
        sheet->NoteEdited(m_Caret.m_pAnchor);
    };
    auto noteGroup = [&]() {
        noteCaret();
        if (sheet) sheet->NoteEdits(group);
    };
    // What the screen shows before, so that only what the edit changed is painted again.
    SheetPaintState before;
    // This must come before the selection is deleted, or the old places would be lost. With a
    // selection, or when the relayout goes by hint, the state stays unknown and InvalidateEdited
    // repaints the whole window.
    if (!(nFlags & EDIT_RELAYOUT_BY_HINT)) RecordSheetPaintState(sheet, &m_Caret, &before);
    try {
        noteCaret();
        if ((nFlags & EDIT_REPLACES_SELECTION) && m_Caret.m_pAnchor) {
            if (m_Caret.m_pNode->DeleteSelection(&m_Caret, group)) {
                m_Caret.m_pNode->SetSentenceDirty(TRUE);
                noteGroup();
                // The change that follows gets a sheet already laid out without the selection, and
                // a caret synced to it.
                LayoutSheetEdited();
                SyncCaret(TRUE);
                Invalidate(FALSE);
            }
            // The anchor goes even when nothing was deleted, so the change always starts with a
            // plain caret after this step.
            m_Caret.ClearAnchor();
        }
        noteCaret();
        changed = change(&m_Caret, group);
        if (changed) {
            doc->SetModifiedFlag(TRUE);
            if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
            noteGroup();
            if (nFlags & EDIT_RELAYOUT_BY_HINT) {
                // OnUpdate reads this flag at once and lays out only the edited parts, then also
                // renews the scroll range and repaints the window, which the other branch does not
                // do.
                m_bEditedLayout = TRUE;
                OnUpdate(nullptr, 0, nullptr);
            } else {
                LayoutSheetEdited();
            }
            // The caret box comes from the new layout, so this cannot move above the relayout.
            SyncCaret((nFlags & EDIT_TAKE_FORMAT) ? TRUE : FALSE);
            InvalidateEdited(before);
        }
    } catch (...) {
        // The model ends a command silently; what was done and recorded stays.
    }
    // The group is either handed to the document or deleted here, also after an exception, so
    // records made before the throw can still be undone. An empty group would give an undo step
    // that does nothing.
    if (group->GetCount() > 0)
        doc->AddUndo(group);
    else
        delete group;
    return changed;
}

void CTolvaView::InvalidateEdited(const SheetPaintState& before) {
    RECT area;
    if (!ChangedSheetArea(GetSheet(), &m_Caret, before, &area)) {
        Invalidate(FALSE);
        return;
    }
    // An empty area with a TRUE answer means that nothing visible changed, so no paint is asked
    // for.
    if (area.right <= area.left || area.bottom <= area.top) return;
    // The area goes from sheet units to client pixels; the minimum and maximum below accept its
    // corners in either order.
    DocToClient(&area);
    // A pixel more on each side for the rounding of the zoom.
    RECT rc{std::min(area.left, area.right) - 1, std::min(area.top, area.bottom) - 1,
            std::max(area.left, area.right) + 1, std::max(area.top, area.bottom) + 1};
    const SIZE client = GetClientSize();
    rc.left = std::max<LONG>(rc.left, 0);
    rc.top = std::max<LONG>(rc.top, 0);
    rc.right = std::min<LONG>(rc.right, client.cx);
    rc.bottom = std::min<LONG>(rc.bottom, client.cy);
    // After the cut to the client area nothing is left of a change that is scrolled out of sight,
    // and it costs no painting.
    if (rc.right > rc.left && rc.bottom > rc.top) InvalidateRect(&rc, FALSE);
}

// --- the undo replay's view state ---

void CTolvaView::SetEditMode(int nMode) {
    m_nEditMode = nMode;
}

void CTolvaView::SetEditedNameField(CEditNode* pNameField) {
    m_pEditedNameField = pNameField;
}

void CTolvaView::SetCaretNode(CEditNode* pNode) {
    m_Caret.m_pNode = pNode;
}

void CTolvaView::SaveCaret() {
    m_SavedCaret = m_Caret;
}

CEditNode* CTolvaView::GetSheetRoot() {
    return GetSheet();
}

void CTolvaView::OnEditUndo() {
    CTolvaDoc* doc = GetDocument();
    if (!doc || !doc->ReplayUndo(this)) return;
    // The replay puts the nodes back first, then the question indexes are restored.
    // m_bEditedLayout is not set here, so the update lays out the whole sheet, and scrolling to
    // the caret waits for those new places.
    RestoreQuestionIndexes(TRUE);
    if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
    OnUpdate(nullptr, 0, nullptr);
    ScrollCaretIntoView();
}

void CTolvaView::OnEditRedo() {
    CTolvaDoc* doc = GetDocument();
    if (!doc || !doc->ReplayRedo(this)) return;
    RestoreQuestionIndexes(FALSE);
    if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
    OnUpdate(nullptr, 0, nullptr);
    // Passing this view as the sender leaves it out, as it was updated on the line before; the
    // document's other views follow.
    doc->UpdateAllViews(this, 0, nullptr);
    ScrollCaretIntoView();
}

// --- leaving name-field editing ---

void CTolvaView::EndNameFieldEdit() {
    CEditPrint* sheet = GetSheet();
    CTolvaDoc* doc = GetDocument();
    if (!sheet || !doc) return;
    CEditNode* field = m_pEditedNameField;
    CEditUndoList* group = new CEditUndoList;
    try {
        // The record has to be made before the lines below overwrite the mode, the edited field
        // and the caret, since it stores the values they have during the editing.
        if (field)
            group->AddRecord(UndoOp::LeaveNameField, field, m_SavedCaret.m_pNode, m_nEditMode, nullptr);
        m_nEditMode = VIEW_MODE_TEXT;
        // The caret goes back to where SaveCaret left it before the copying, which takes its node
        // as an argument.
        m_Caret = m_SavedCaret;
        m_pEditedNameField = nullptr;
        // The edited field becomes the template, and every page's name field a copy of it, each
        // change recorded so that undo gives back the template too. A field that cannot be
        // copied leaves the template and the pages as they were.
        if (CEditKimeiran* edited = dynamic_cast<CEditKimeiran*>(field))
            CopyEditedNameField(sheet, edited, m_Caret.m_pNode, group);
    } catch (...) {
    }
    if (group->GetCount() > 0)
        doc->AddUndo(group);
    else
        delete group;
    // A full relayout follows, because the name fields of several pages may have been replaced.
    OnUpdate(nullptr, 0, nullptr);
}

// --- window messages ---

int CTolvaView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    return CView::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CTolvaView::OnDestroy() {
    CView::OnDestroy();
}

void CTolvaView::OnSetFocus(CWnd* pOldWnd) {
    // Windows has already moved the focus when this message arrives, so the focus tests in
    // PlaceCaret and PlaceImeWindow pass.
    UpdateCaret();
    CView::OnSetFocus(pOldWnd);
}

void CTolvaView::OnKillFocus(CWnd* pNewWnd) {
    // The system has one caret per message queue, so it is given up with the focus; PlaceCaret
    // makes a new one when the focus returns.
    CView::OnKillFocus(pNewWnd);
    ::DestroyCaret();
}

void CTolvaView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    const SIZE size{cx, cy};
    UpdateScrollRange(&size);
}

BOOL CTolvaView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
#ifdef QM_VIEW_TRACKERS
    if (pWnd == this) {
        const CRectTracker* tracker = nullptr;
        if (m_nEditMode == VIEW_MODE_PICTURE)
            tracker = &m_PictureTracker;
        else if (m_nEditMode == VIEW_MODE_FIELD)
            tracker = &m_FieldTracker;
        else if (m_pSelection)
            tracker = &m_ItemTracker;
        // A tracker gets the first say, so its handles show resize cursors; away from them it
        // declines and the text cursor below applies.
        if (tracker && tracker->SetCursor(this, nHitTest)) return TRUE;
    }
#endif
    if (pWnd == this && nHitTest == HTCLIENT) {
        HCURSOR cursor = nullptr;
        // The program's own cursor for vertical text is tried first; the system's I-beam stands in
        // when there is no application object or the resource does not load.
        if (m_Mapper.m_bVertical && AfxGetApp()) cursor = AfxGetApp()->LoadCursor(kVerticalBeamCursor);
        if (!cursor) cursor = ::LoadCursor(nullptr, IDC_IBEAM);
        ::SetCursor(cursor);
        return TRUE;
    }
    return CView::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CTolvaView::OnEraseBkgnd(CDC*) {
    // Claiming the background as erased keeps Windows from filling it, which would flicker;
    // OnPaint covers the whole clip from the bitmap.
    return TRUE;
}

void CTolvaView::OnPaint() {
    // The paint context is made before any early return, because its construction and destruction
    // validate the window; otherwise Windows would go on sending paint messages.
    CPaintDC dc(this);
    RECT clip;
    const int kind = dc.GetClipBox(&clip);
    if (kind == ERROR || kind == NULLREGION) return;
    const SIZE client = GetClientSize();
    // A window wider than the screen (several screens) still paints every pixel.
    if (client.cx > m_nOffscreenWidth || client.cy > m_nOffscreenHeight) {
        m_Offscreen.DeleteObject();
        if (m_Offscreen.CreateCompatibleBitmap(&dc, client.cx + 256, client.cy + 256)) {
            m_nOffscreenWidth = client.cx + 256;
            m_nOffscreenHeight = client.cy + 256;
        }
    }
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) return;
    CBitmap* old = memory.SelectObject(&m_Offscreen);
    // Only what is to be painted is drawn again; the bitmap keeps the rest.
    memory.IntersectClipRect(&clip);
    // The background round the pages only: the drawing fills the paper.
    const int saved = memory.SaveDC();
    // The paper is cut out while the memory context still has its origin at 0, since the clip and
    // page rectangles are in plain pixels. OnPrepareDC moves the origin only afterwards.
    ExcludeSheetPaper(&memory, m_Mapper, GetSheet(), clip);
    memory.FillRect(&clip, &m_BackgroundBrush);
    // Brings the paper back into the clip for drawing. The cut to the window's clip was made
    // before the state was saved, so it stays in force.
    memory.RestoreDC(saved);
    OnPrepareDC(&memory, nullptr);
    OnDraw(&memory);
    // The source point is in the memory context's logical coordinates. In vertical writing its
    // origin is minus the client width, so x -800 names the bitmap's left edge for a width of 800;
    // the window's own clip still limits the copy.
    if (m_Mapper.m_bVertical)
        dc.BitBlt(0, 0, client.cx, client.cy, &memory, m_ptWindowOrigin.x, m_ptWindowOrigin.y, SRCCOPY);
    else
        dc.BitBlt(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, &memory,
                  clip.left + m_ptWindowOrigin.x, clip.top + m_ptWindowOrigin.y, SRCCOPY);
    // The bitmap outlives this context and must not stay selected in it: GDI cannot delete a
    // selected bitmap, and a larger window or a display change replaces this one.
    if (old) memory.SelectObject(old);
    memory.DeleteDC();
    // The trackers go straight onto the window after the copy, so the bitmap, which is reused by
    // later paints, never holds their marks.
    DrawModeTrackers(&dc);
    SyncCaret(FALSE);
}

void CTolvaView::DrawModeTrackers(CDC* pDC) {
#ifdef QM_VIEW_TRACKERS
    // The rectangle is taken from the node at each paint, because layout, scrolling or zoom may
    // have moved it since the last one.
    auto placed = [&](CRectTracker& tracker, CEditNode* node) {
        RECT rc = node->m_Layout.rcNode;
        DocToClient(&rc);
        tracker.m_rect = rc;
        tracker.Draw(pDC);
    };
    switch (m_nEditMode) {
    case VIEW_MODE_TEXT:
        if (NodeTypeOf(m_Caret.m_pNode) == NodeCode::EditObject) placed(m_ItemTracker, m_Caret.m_pNode);
        break;
    case VIEW_MODE_PICTURE:
        if (m_pResizedPicture) placed(m_PictureTracker, m_pResizedPicture);
        break;
    case VIEW_MODE_FIELD: {
        if (m_pCurrentField) placed(m_FieldTracker, m_pCurrentField);
        // The other paragraphs of the field list show their corners and edge midpoints.
        for (POSITION pos = m_FieldList.GetHeadPosition(); pos;) {
            CEditNode* field = static_cast<CEditNode*>(m_FieldList.GetNext(pos));
            if (!field || field == m_pCurrentField) continue;
            RECT rc = field->m_Layout.rcNode;
            DocToClient(&rc);
            const int xs[3] = {rc.left, (rc.left + rc.right) / 2, rc.right};
            const int ys[3] = {rc.top, (rc.top + rc.bottom) / 2, rc.bottom};
            // Nine points less the middle one give eight marks, each 5 x 5 pixels centred on its
            // point: for a field from x 0 to 100 they stand at 0, 50 and 100, the first covering
            // -2 to 2. Inverting keeps them visible on any background.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    if (i != 1 || j != 1) pDC->PatBlt(xs[i] - 2, ys[j] - 2, 5, 5, DSTINVERT);
        }
        break;
    }
    case VIEW_MODE_NAME_FIELD:
        if (m_pEditedNameField) placed(m_NameFieldTracker, m_pEditedNameField);
        break;
    }
#else
    (void)pDC;
#endif
}

LRESULT CTolvaView::OnDisplayChange(WPARAM, LPARAM) {
    Default();
    // The bitmap depends on the screen's size and colour format, both of which may just have
    // changed, so it is made anew after the default handling.
    if (!CreateOffscreenBitmap()) ShowViewMessage(ViewText(kBitmapFailed), MB_OK);
    return 0;
}

void CTolvaView::OnKeyUp(UINT, UINT, UINT) {}

LRESULT CTolvaView::OnQuietMessage(WPARAM, LPARAM) {
    OnKeyUp(0, 0, 0);
    return 0;
}

// --- commands ---

void CTolvaView::OnViewLineBreaks() {
    ShowLineBreakMarks = ShowLineBreakMarks ? 0 : 1;
    // A repaint is enough: showing or hiding the marks starts no new layout.
    Invalidate(FALSE);
}

void CTolvaView::OnUpdateViewLineBreaks(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(ShowLineBreakMarks ? 1 : 0);
}

void CTolvaView::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
}
