// The view's state, drawing, caret, input-method window and scrolling. The keyboard and the
// palettes are NessikViewInput.cpp, the mouse NessikViewMouse.cpp.
#include "formula_editor/view/NessikView.h"

#include "formula_editor/document/EditMathSentence.h"
#include "gui/CaretBoxFrame.h"
#include "gui/InputCharFont.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/GdiResourceSet.h"
#include "model/draw/Ime.h"
#include "model/edit/EditNode.h"
#include "model/edit/EditUndo.h"
#include "model/formula/EditMath.h"
#include "gui/FontBoxBar.h"
#include "platform/afxwin/AfxWin.h"
#include "platform/ime/Imm.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CNessikView, CView)

namespace {

// The system metrics the caret and the scrolling use, at their usual values.
const int kBorder = 1;     // SM_CXBORDER
const int kEdge = 2;       // SM_CXEDGE: the caret's width
const int kScrollBar = 17; // SM_CXVSCROLL, SM_CYVSCROLL: the margin kept beside the caret
// The bitmap is this much larger than the screen, both ways.
const int kOffscreenMargin = 256;
// At 0.01 mm a unit this is 10 mm a step.
const int kLineStep = 1000; // SB_LINEUP / SB_LINEDOWN, 0.01 mm

// A null node has type 0, which matches no bit, so callers can test a missing parent or sibling
// without checking for it first.
DWORD TypeOf(const CEditNode* pNode) {
    return pNode ? (DWORD)pNode->GetType() : 0;
}

BOOL Has(const CEditNode* pNode, DWORD bits) {
    return (TypeOf(pNode) & bits) != 0;
}

// The first or last caret stop of a formula's content: the formula itself is a stop in the root.
CEditNode* ContentEnd(CEditNode* pFormula, BOOL bLast) {
    // When the search answers with the formula itself, the caret would stand beside the content
    // instead of in it. The code then steps into the first or last child and asks again, and takes
    // that child itself if it holds no stop. A formula without children is returned as its own
    // stop.
    CEditNode* stop = bLast ? pFormula->GetLastLeafStop() : pFormula->GetFirstLeafStop();
    const int n = pFormula->GetChildCount();
    if (stop != pFormula || n == 0) return stop;
    CEditNode* edge = pFormula->GetEditChild(bLast ? n - 1 : 0);
    CEditNode* inner = bLast ? edge->GetLastLeafStop() : edge->GetFirstLeafStop();
    return inner ? inner : edge;
}

} // namespace

BEGIN_MESSAGE_MAP(CNessikView, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_SETCURSOR()
ON_WM_SIZE()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_MOUSEWHEEL()
ON_COMMAND(ID_CANCEL_EDIT_SRVR, OnCancelEditSrvr)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_MESSAGE(WM_IME_COMPOSITION, OnImeComposition)
ON_MESSAGE(WM_IME_NOTIFY, OnImeNotify)
ON_MESSAGE(WM_IME_CHAR, OnImeChar)
ON_MESSAGE(WM_USER + 10, OnInsertString)
ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_MOUSEMOVE, OnMouseDefault)
ON_MESSAGE(WM_LBUTTONUP, OnMouseDefault)
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
// templates; 188 to 190 have no handler and show disabled
ON_COMMAND_RANGE(159, 179, OnMathBracket)
ON_COMMAND_RANGE(180, 182, OnMathFraction)
ON_COMMAND_RANGE(183, 184, OnMathRadical)
ON_COMMAND_RANGE(185, 187, OnMathDivision)
ON_COMMAND_RANGE(191, 200, OnMathScript)
ON_COMMAND_RANGE(201, 207, OnMathDecoration)
ON_COMMAND_RANGE(208, 213, OnMathSum)
ON_COMMAND_RANGE(214, 218, OnMathIntegral)
ON_COMMAND_RANGE(219, 220, OnMathLimit)
ON_COMMAND_RANGE(221, 228, OnMathTrig)
ON_COMMAND_RANGE(229, 236, OnMathMatrix)
ON_COMMAND_RANGE(237, 249, OnMathArrow)
ON_COMMAND_RANGE(250, 251, OnIgnoreCommand)
ON_COMMAND_RANGE(391, 393, OnMathCombination)
ON_COMMAND_RANGE(431, 432, OnMathEquation)
// clipboard and undo
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_COMMAND(ID_NESSIK_SELECT_ALL, OnSelectAll)
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateHasSelection)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateHasSelection)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateNothing)
ON_UPDATE_COMMAND_UI(ID_NESSIK_SELECT_ALL, OnUpdateSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateAlwaysEnabled)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateAlwaysEnabled)
// formats
ON_COMMAND(32787, OnBold)
ON_COMMAND(32788, OnItalic)
ON_UPDATE_COMMAND_UI(32787, OnUpdateBold)
ON_UPDATE_COMMAND_UI(32788, OnUpdateItalic)
ON_UPDATE_COMMAND_UI(32789, OnUpdateUnderline)
ON_UPDATE_COMMAND_UI(32790, OnUpdateNothing)
ON_UPDATE_COMMAND_UI(32859, OnUpdateNothing)
ON_UPDATE_COMMAND_UI(32862, OnUpdateNothing)
ON_UPDATE_COMMAND_UI(32855, OnUpdateStrikeout)
ON_UPDATE_COMMAND_UI(32858, OnUpdateFrameLine)
ON_COMMAND_RANGE(32800, 32815, OnBackColor)
ON_COMMAND_RANGE(32818, 32833, OnTextColor)
ON_COMMAND_RANGE(32863, 32869, OnShading)
ON_COMMAND_RANGE(32937, 32945, OnUnderlineStyle)
ON_COMMAND_RANGE(32946, 32954, OnStrikeoutStyle)
ON_COMMAND_RANGE(32955, 32963, OnFrameLineStyle)
ON_COMMAND(ID_NESSIK_FONT_DEFAULTS, OnFontDefaults)
ON_UPDATE_COMMAND_UI(ID_NESSIK_FONT_DEFAULTS, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_NESSIK_INSERT_NUMBER, OnInsertUnderlineNumber)
ON_UPDATE_COMMAND_UI(ID_NESSIK_INSERT_NUMBER, OnUpdateInsertUnderlineNumber)
ON_COMMAND(ID_NESSIK_NUMBER_SETTINGS, OnUnderlineNumberSettings)
ON_UPDATE_COMMAND_UI(ID_NESSIK_NUMBER_SETTINGS, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_NESSIK_RELEASE_NUMBER, OnReleaseUnderlineNumber)
ON_UPDATE_COMMAND_UI(ID_NESSIK_RELEASE_NUMBER, OnUpdateReleaseUnderlineNumber)
ON_CBN_SELCHANGE(IDC_FONT_BOX_FIRST, OnFontNameSelChange)
ON_CBN_SELCHANGE(IDC_FONT_BOX_LAST, OnFontSizeSelChange)
ON_NOTIFY(NM_FORMAT_ENTER, IDC_FONT_BOX_LAST, OnFontSizeEndEdit)
ON_NOTIFY(NM_FORMAT_SYNC, IDC_FONT_BOX_LAST, OnFontSizeNotify)
END_MESSAGE_MAP()

CNessikView::CNessikView() {
    m_BackgroundBrush.CreateSolidBrush(RGB(255, 255, 255));
    // One bitmap for every paint, the screen's size and some: no allocation while painting.
    HDC screen = ::GetDC(nullptr);
    // If the screen context or the bitmap cannot be had, the recorded size stays 0 by 0. A 1920 by
    // 1080 screen gives a bitmap of 2176 by 1336.
    const int cx = screen ? ::GetDeviceCaps(screen, HORZRES) : 0,
              cy = screen ? ::GetDeviceCaps(screen, VERTRES) : 0;
    // The bitmap is made compatible with the screen's context because one made from a fresh memory
    // context would be monochrome.
    if (screen && cx > 0 && cy > 0 &&
        m_Offscreen.CreateCompatibleBitmap(CDC::FromHandle(screen), cx + kOffscreenMargin,
                                           cy + kOffscreenMargin))
        m_szOffscreen = SIZE{cx + kOffscreenMargin, cy + kOffscreenMargin};
    if (screen) ::ReleaseDC(nullptr, screen);
    // The view is still constructed after this message; OnPaint makes the same test and leaves the
    // window undrawn without a bitmap.
    if (!HasOffscreenBitmap()) {
        AfxMessageBox(CString(u"描画用ビットマップの作成に失敗しました。\n\nディスプレイの解像度または色数を"
                              u"減らして下さい。"),
                      MB_OK);
    }
}

CNessikView::~CNessikView() {}

// Both scroll styles are added whatever the caller passes, so that the window has the standard
// bars UpdateScrollRange and ScrollBy address.
BOOL CNessikView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    return CWnd::Create(lpszClassName, lpszWindowName, dwStyle | WS_HSCROLL | WS_VSCROLL, rect, pParentWnd,
                        nID, pContext);
}

int CNessikView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    return CView::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

// The program's one caret is this view's: it must not outlive the window, which loses no focus
// when it goes.
void CNessikView::OnDestroy() {
    ::DestroyCaret();
    CView::OnDestroy();
}

// The handle is tested first because GetFocus can return null, which would otherwise equal the
// handle of a view without a window.
BOOL CNessikView::HasFocus() const {
    return GetSafeHwnd() && ::GetFocus() == GetSafeHwnd();
}

// The caret is outside when its node is a direct child of the root sentence: the formula itself or
// a sibling of it. PlaceCaret uses this to bring the caret in, and OnDraw to leave out the box
// frame.
BOOL CNessikView::IsCaretOutsideFormula() const {
    CEditNode* node = m_Caret.m_pNode;
    return node && TypeOf(static_cast<CEditNode*>(node->GetParent())) == NodeCode::EditMathSentence;
}

void CNessikView::ResetEditState() {
    m_Mapper.m_bVertical = FALSE;
    m_Mapper.SetZoom(100);
    m_Mapper.SetFromDC(nullptr, 0);
    m_CharInput.Reset();
    GetMathFont(&m_DefaultInputFont);
    // A negative lfHeight asks GDI for a character height, a positive one for a cell height. The
    // abs makes the sign the same however the size is stored: 350 and -350 both give -350.
    m_DefaultInputFont.lfHeight = -std::abs(GetMathFontSize());
    m_DefaultInputFont.lfWidth = 0;
    m_rcCaret = RECT{0, 0, kBorder, 10 * kBorder};
    m_ptIme = POINT{0, 0};
    m_Caret.Reset();
    // This comes after Reset so that the default font stands whatever Reset does to the caret's
    // fields.
    m_Caret.m_InputFont = m_DefaultInputFont;
    m_bFirstNotify = FALSE;
    m_ptDragOrigin = POINT{0, 0};
    m_bShiftExtend = FALSE;
    m_bNoAnchorPoint = TRUE;
    m_ptAnchorPoint = POINT{0, 0};
    m_pLastCaretSide = nullptr;
    m_Mapper.m_nOriginX = m_Mapper.m_nOriginY = 0;
}

// The base call runs OnUpdate with hint 0, which lays the formula out. ResetEditState then clears
// the caret and mapper but not the layout, so SyncCaret finds the node rectangles ready.
void CNessikView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    ResetEditState();
    // The input methods of this desktop always deliver Unicode: string 254 has no case here.
    CNessikDoc* doc = GetDocument();
    CEditMathSentence* root = doc ? doc->GetFormulaRoot() : nullptr;
    CEditNode* first = root ? root->GetFirstLeafStop() : nullptr;
    // A first stop that is the formula itself would put the caret beside it, so the caret starts
    // at the formula's first line break instead.
    if (first && TypeOf(first) == NodeCode::EditMath)
        m_Caret.m_pNode = static_cast<CEditMath*>(first)->GetFirstMathLineBreak();
    m_Mapper.m_nOriginX = m_Mapper.m_nOriginY = 0;
    UpdateScrollRange();
    if (m_Caret.m_pNode) SyncCaret(TRUE);
}

void CNessikView::OnUpdate(CView*, LPARAM lHint, CObject*) {
    // Hint 0 means the whole formula may have changed. TellContainer sends it through the document
    // and EndViewEdit passes it directly; other hints are ignored here.
    if (lHint != 0) return;
    // The layout comes first because UpdateScrollRange limits the origin by the width and height
    // it leaves in the root.
    LayoutFormula();
    UpdateScrollRange();
    Invalidate(TRUE);
}

void CNessikView::LayoutFormula(CDC* pDC) {
    if (CNessikDoc* doc = GetDocument()) doc->LayoutFormula(pDC);
}

void CNessikView::SetMappingMode(CDC* pDC) const {
    // The extents take effect only in a scalable mapping mode, so the mode has to be set before
    // them.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetViewportExt(m_Mapper.m_nXNum, m_Mapper.m_nYNum);
    pDC->SetWindowExt(m_Mapper.m_nXDen, m_Mapper.m_nYDen);
}

void CNessikView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CView::OnPrepareDC(pDC, pInfo);
    if (pDC->IsPrinting()) return;
    // On the screen the mapper does every conversion: the context draws in pixels.
    SetMappingMode(pDC);
    // MM_TEXT makes one logical unit one pixel again, so the clip box and client rectangle OnDraw
    // uses are in the units the mapper converts to.
    pDC->SetMapMode(MM_TEXT);
    pDC->SetWindowOrg(0, 0);
}

BOOL CNessikView::OnEraseBkgnd(CDC*) {
    // TRUE tells Windows the background is done. OnPaint fills it in the bitmap, so the window
    // never flashes white between erasing and drawing.
    return TRUE;
}

void CNessikView::OnPaint() {
    // The paint context is made before any early return because its constructor validates the
    // update region; otherwise Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    RECT clip;
    const int kind = dc.GetClipBox(&clip);
    if (kind == ERROR || kind == NULLREGION) return;
    CDC memory;
    if (!HasOffscreenBitmap() || !memory.CreateCompatibleDC(&dc)) return;
    CBitmap* old = memory.SelectObject(&m_Offscreen);
    // The bitmap uses client coordinates, so the window's clip box applies to it unchanged. OnDraw
    // then reads the same box from the memory context, and the copy below uses equal source and
    // target positions.
    memory.IntersectClipRect(&clip);
    memory.FillRect(&clip, &m_BackgroundBrush);
    OnPrepareDC(&memory, nullptr);
    OnDraw(&memory);
    dc.BitBlt(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, &memory, clip.left,
              clip.top, SRCCOPY);
    // A bitmap can be selected into only one context at a time, so it is released here for the
    // next paint to use.
    if (old) memory.SelectObject(old);
    memory.DeleteDC();
    // A layout or a scroll may have moved the node, so the caret is placed again from its
    // rectangle. FALSE keeps the input format, which a mere repaint must not change.
    SyncCaret(FALSE);
}

// Serves both the screen, through the bitmap OnPaint prepares, and the printer. Only the screen
// gets the selection and the caret's box frame.
void CNessikView::OnDraw(CDC* pDC) {
    RECT clip;
    const int kind = pDC->GetClipBox(&clip);
    if (kind == ERROR || kind == NULLREGION) return;
    CNessikDoc* doc = GetDocument();
    CEditMathSentence* root = doc ? doc->GetFormulaRoot() : nullptr;
    if (!root) return;
    // An exception ends the drawing here and goes no further, so OnPaint still copies the bitmap
    // and releases it. An MFC exception caught by pointer has to be deleted by its catcher.
    try {
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        if (pDC->IsPrinting()) {
            // The page gets the formula at the printer's resolution from its top-left corner.
            CEditMapper page;
            // A mapper of its own keeps the printer's resolution out of m_Mapper, which the caret
            // and the mouse conversions go on using. A document zoom of 0 or less counts as 100.
            page.SetFromDC(pDC, doc->m_nZoom > 0 ? doc->m_nZoom : 100);
            root->Draw(pDC, &page, &ctx);
            return;
        }
        RECT client;
        GetClientRect(&client);
        pDC->FillRect(&client, &m_BackgroundBrush);
        // The zoom is taken from the document at each screen draw and must be set before the three
        // drawing calls below, which share this mapper.
        m_Mapper.SetZoom(doc->m_nZoom > 0 ? doc->m_nZoom : 100);
        root->Draw(pDC, &m_Mapper, &ctx);
        root->DrawSelection(pDC, &m_Mapper, &m_Caret);
        if (m_Caret.m_pNode && !IsCaretOutsideFormula()) DrawCaretBoxFrame(pDC, m_Mapper, &m_Caret);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

void CNessikView::InvertSelection() {
    CNessikDoc* doc = GetDocument();
    CEditMathSentence* root = doc ? doc->GetFormulaRoot() : nullptr;
    if (!root || !GetSafeHwnd()) return;
    // The selection is part of the picture: a repaint draws it into the bitmap.
    Invalidate(FALSE);
    // UpdateWindow paints at once instead of waiting for the message queue, so the new selection
    // is visible when this returns.
    UpdateWindow();
}

BOOL CNessikView::OnPreparePrinting(CPrintInfo* pInfo) {
    return DoPreparePrinting(pInfo);
}

// The caret.

void CNessikView::SyncCaret(BOOL bTakeFormat) {
    // Copies the caret node's laid-out rectangle into the view, so the formula must be laid out
    // before this is called. Without a node the old position stays.
    CEditNode* node = m_Caret.m_pNode;
    if (!node) return;
    const RECT& r = node->m_Layout.rcNode;
    // The right and bottom fields hold a width and a height: a node from 500 to 800 is stored with
    // left 500 and right 300.
    m_rcCaret = RECT{r.left, r.top, r.right - r.left, r.bottom - r.top};
    m_ptIme = POINT{r.left, r.top};
    m_Caret.m_nLastFormatType = node->GetType();
    if (bTakeFormat) TakeInputFormat();
    UpdateCaret();
}

// The format the next typed character takes: from the text before the caret, or from the caret
// node itself at the start of a row.
void CNessikView::TakeInputFormat() {
    CEditNode* node = m_Caret.m_pNode;
    CEditNode* prev = static_cast<CEditNode*>(node->GetPrevSibling());
    // A plain neighbour is a character of the document that the caret can stop at and that is not
    // a line break.
    auto plain = [](CEditNode* n) {
        return n && Has(n, NodeBits::DocumentNode) && n->IsCaretStop() && Has(n, NodeBits::Character) &&
               !Has(n, NodeBits::LineBreak);
    };
    // Walks back over siblings that are neither character nor formula, and gives null when the row
    // has no carrier.
    auto carrierBefore = [](CEditNode* n) -> CEditNode* {
        for (; n; n = static_cast<CEditNode*>(n->GetPrevSibling()))
            if (Has(n, NodeBits::Character | NodeBits::Formula)) return n;
        return nullptr;
    };
    CEditNode* source = nullptr;
    // In a row "ab" with the caret at b, the format comes from a. With the caret at a there is no
    // previous sibling, so a itself supplies it. If a structure stands before the caret, the
    // nearest character or formula at or before it is used, and the caret node only when there is
    // none.
    if (Has(node, NodeBits::Character)) {
        if (plain(prev))
            source = prev;
        else if (prev && !(Has(prev, NodeBits::Character) && prev->IsCaretStop()))
            source = carrierBefore(prev);
        if (!source) source = node;
    } else if (!plain(prev)) {
        source = carrierBefore(prev);
    }
    // Without a source the caret keeps the input format it already has.
    if (!source) return;
    m_Caret.m_InputFont = source->m_Layout.lf;
    m_Caret.m_InputColor = source->m_ColorAttr;
    m_Caret.m_InputShading = source->m_ShadingAttr;
    m_Caret.m_InputScript = source->m_ScriptAttr;
}

// The order matters: PlaceCaret may move the caret into the formula and rewrite m_ptIme, which
// PlaceImeWindow then reads.
void CNessikView::UpdateCaret() {
    PlaceCaret();
    PlaceImeWindow();
}

void CNessikView::PlaceCaret() {
    // Windows has one caret for the whole message queue, so a view without the focus must not
    // create it. OnSetFocus catches up on placements skipped here.
    if (!HasFocus()) return;
    CNessikDoc* doc = GetDocument();
    CEditMathSentence* root = doc ? doc->GetFormulaRoot() : nullptr;
    // A caret beside the formula goes into it: after it to its end, before it to its start.
    if (root && IsCaretOutsideFormula() && TypeOf(root->GetEditChild(0)) == NodeCode::EditMath) {
        CEditNode* formula = root->GetEditChild(0);
        // The formula is the root's child 0, so a caret on index 0 stands before it and one on a
        // later index after it.
        CEditNode* stop = ContentEnd(formula, m_Caret.m_pNode->GetIndexInParent() != 0);
        if (stop) {
            // A selection of the whole root (select all) becomes one of the formula's content.
            if (m_Caret.m_pAnchor == formula) m_Caret.m_pAnchor = ContentEnd(formula, FALSE);
            m_Caret.m_pNode = stop;
            const RECT& r = stop->m_Layout.rcNode;
            m_rcCaret = RECT{r.left, r.top, r.right - r.left, r.bottom - r.top};
            m_ptIme = POINT{r.left, r.top};
        }
    }
    // The remembered x is in document units, taken before the conversion below, so scrolling does
    // not alter it. The flag holds it still while the caret moves.
    if (!m_Caret.m_bKeepRememberedX) m_Caret.m_nRememberedX = m_rcCaret.left;
    POINT pos{m_rcCaret.left, m_rcCaret.top};
    m_Mapper.DocToDevice(&pos);
    // The size is converted apart from the position because the scroll origin must shift a point
    // but not a length.
    SIZE size{m_rcCaret.right, m_rcCaret.bottom};
    m_Mapper.DocToDeviceSize(&size);
    ::DestroyCaret();
    // A caret's size is fixed when it is created, so it is made anew for each height. It starts
    // hidden and is shown only once it is in position.
    CreateSolidCaret(kEdge, size.cy);
    CWnd::SetCaretPos(pos);
    ShowCaret();
}

void CNessikView::PlaceImeWindow() {
    if (!HasFocus()) return;
    const HWND hwnd = GetSafeHwnd();
    POINT pt = m_ptIme;
    m_Mapper.DocToDevice(&pt);
    ::SetImeCompositionPos(hwnd, &pt);
    LOGFONTA plain;
    GetDefaultFont(&plain, 0);
    const LOGFONTA font = CompositionFontFor(m_Caret.m_InputFont, m_Mapper, plain);
    ::SetImeCompositionFont(hwnd, &font);
}

void CNessikView::OnSetFocus(CWnd* pOldWnd) {
    CView::OnSetFocus(pOldWnd);
    // Losing the focus destroyed the caret, so it is built again from the rectangle last stored in
    // m_rcCaret.
    UpdateCaret();
}

void CNessikView::OnKillFocus(CWnd* pNewWnd) {
    CView::OnKillFocus(pNewWnd);
    ::DestroyCaret();
}

BOOL CNessikView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // Only the client area gets the text cursor; borders and scroll bars are left to the base
    // class.
    if (nHitTest == HTCLIENT) {
        if (CWinApp* app = AfxGetApp()) {
            ::SetCursor(app->LoadStandardCursor(IDC_IBEAM));
            return TRUE;
        }
    }
    return CView::OnSetCursor(pWnd, nHitTest, message);
}

// Conversions and scrolling.

void CNessikView::DocToClientPoint(POINT* pt) const {
    m_Mapper.DocToDevice(pt);
}

void CNessikView::DocToClientRect(RECT* rc) const {
    m_Mapper.DocToDeviceRect(rc);
}

void CNessikView::ClientToDocPoint(POINT* pt) const {
    m_Mapper.DeviceToDoc(pt);
}

void CNessikView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    const SIZE client{cx, cy};
    // The new size comes with the message and is passed on, which saves asking the window for it.
    UpdateScrollRange(&client);
}

// Limits the scroll origin to the formula's size. It has to run after every change of layout,
// window size or origin.
void CNessikView::UpdateScrollRange(const SIZE* pClient) {
    if (!GetSafeHwnd()) return;
    SIZE client;
    if (pClient) {
        client = *pClient;
    } else {
        RECT r;
        GetClientRect(&r);
        client = SIZE{r.right - r.left, r.bottom - r.top};
    }
    // A minimised window has an empty client area; returning here keeps the origin for when it is
    // restored.
    if (client.cx <= 0 || client.cy <= 0) return;
    m_Mapper.DeviceToDocSize(&client);
    CNessikDoc* doc = GetDocument();
    CEditMathSentence* root = doc ? doc->GetFormulaRoot() : nullptr;
    // Without a formula the client size stands in for it, which makes both limits below 0.
    const SIZE formula = root ? SIZE{root->m_Layout.nWidth, root->m_Layout.nHeight} : client;
    // With a formula 8000 high and a client 5000 high, an origin of 4000 is cut to 3000. With a
    // formula only 2000 high the limit is -3000, and the outer max gives 0. The max must be
    // outermost for that.
    m_Mapper.m_nOriginY = std::max(0, std::min<int>(m_Mapper.m_nOriginY, formula.cy - client.cy));
    m_Mapper.m_nOriginX = std::max(0, std::min<int>(m_Mapper.m_nOriginX, formula.cx - client.cx));
    // Neither bar is ever shown: the origin follows the caret instead.
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    // All three fields are set from zeros, which gives an empty range, and Windows hides a
    // standard bar whose range is empty.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    SetScrollInfo(SB_VERT, &si, TRUE);
    SetScrollInfo(SB_HORZ, &si, TRUE);
}

// The steps are worked out from the bar's own position and maximum. With the empty range
// UpdateScrollRange sets, both are 0, so step stays 0 and the origin does not move.
void CNessikView::ScrollBy(int nBar, UINT nSBCode) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    if (!GetScrollInfo(nBar, &si, SIF_ALL)) return;
    int step = 0;
    switch (nSBCode) {
    case SB_LINEUP:
        if (si.nPos > 0) step = -kLineStep;
        break;
    case SB_LINEDOWN:
        if (si.nPos < si.nMax) step = kLineStep;
        break;
    case SB_PAGEUP:
        if (si.nPos > 0) step = -(int)si.nPage;
        break;
    case SB_PAGEDOWN:
        if (si.nPos < si.nMax) step = (int)si.nPage;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        if (si.nTrackPos < si.nMax) step = si.nTrackPos - si.nPos;
        break;
    default:
        break;
    }
    if (step == 0) return;
    // The reference picks the axis, so one body serves both bars.
    int& origin = nBar == SB_VERT ? m_Mapper.m_nOriginY : m_Mapper.m_nOriginX;
    origin = std::max(0, std::min(origin + step, si.nMax));
    UpdateScrollRange();
    Invalidate(FALSE);
}

void CNessikView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    ScrollBy(SB_VERT, nSBCode);
    CView::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CNessikView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    ScrollBy(SB_HORZ, nSBCode);
    CView::OnHScroll(nSBCode, nPos, pScrollBar);
}

BOOL CNessikView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    // Each wheel message counts as one line whatever the size of zDelta; a positive delta, the
    // wheel turned away from the user, means up.
    if (zDelta != 0) OnVScroll(zDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
    return CView::OnMouseWheel(nFlags, zDelta, pt);
}

// Moves the origin so that the box (x, y, cx, cy in 0.01 mm) stands inside the client area with
// a scroll bar's width to spare, measured from where the view now shows the formula.
void CNessikView::MoveOriginToShow(int x, int y, int cx, int cy) {
    RECT r;
    GetClientRect(&r);
    SIZE client{r.right - r.left, r.bottom - r.top};
    SIZE margin{kScrollBar, kScrollBar};
    // The margin is 17 pixels on the screen at any zoom, so it is converted to document units like
    // the client size before being compared with the box.
    m_Mapper.DeviceToDocSize(&client);
    m_Mapper.DeviceToDocSize(&margin);
    const POINT before{m_Mapper.m_nOriginX, m_Mapper.m_nOriginY};
    // With an origin of 3000 and a margin of 450, a box at x 2000 and 100 wide moves the origin to
    // 1450. On the other side, with origin 0 and a client 10000 wide, a box at 10200 moves it to
    // 10300 + 450 - 10000 = 750. A box already inside moves nothing.
    if (x < m_Mapper.m_nOriginX)
        m_Mapper.m_nOriginX = x - cx - margin.cx;
    else if (x + cx > m_Mapper.m_nOriginX + client.cx)
        m_Mapper.m_nOriginX = x + cx + margin.cx - client.cx;
    if (y < m_Mapper.m_nOriginY)
        m_Mapper.m_nOriginY = y - (cy + margin.cy);
    else if (y + cy > m_Mapper.m_nOriginY + client.cy)
        m_Mapper.m_nOriginY = y + cy + margin.cy - client.cy;
    // An unchanged origin ends here, so a call for a box already in view costs no repaint.
    if (before.x == m_Mapper.m_nOriginX && before.y == m_Mapper.m_nOriginY) return;
    // The sums above can go below 0 or past the formula's end; this brings the origin back into
    // its limits before the repaint.
    UpdateScrollRange();
    Invalidate(FALSE);
}

void CNessikView::ScrollCaretIntoView() {
    if (!GetSafeHwnd()) return;
    // The last two fields are already a width and a height, as MoveOriginToShow expects.
    MoveOriginToShow(m_rcCaret.left, m_rcCaret.top, m_rcCaret.right, m_rcCaret.bottom);
}

void CNessikView::ScrollPointIntoView(int x, int y) {
    if (!GetSafeHwnd()) return;
    MoveOriginToShow(x, y, 0, 0);
}

void CNessikView::OnCancelEditSrvr() {
    // Editing happens in the program's own window only: nothing is active in place.
}

// Telling the container.

void CNessikView::TellContainer() {
    CNessikDoc* doc = GetDocument();
    if (!doc) return;
    doc->SetModifiedFlag();
    doc->UpdateAllItems(nullptr, 0, nullptr, DVASPECT_CONTENT);
    // A null sender leaves no view out, so this view also goes through OnUpdate, which lays out
    // and repaints.
    doc->UpdateAllViews(nullptr, 0);
}

// The result says whether a caret node is left to go on editing at. The document is marked as
// modified before that test, so the mark stands even when the node is gone.
BOOL CNessikView::DeleteSelectionInto(CEditUndoList* pGroup) {
    if (!m_Caret.m_pNode || !m_Caret.m_pAnchor) return FALSE;
    if (!m_Caret.m_pNode->DeleteSelection(&m_Caret, pGroup)) return FALSE;
    if (CNessikDoc* doc = GetDocument()) doc->SetModifiedFlag();
    return m_Caret.m_pNode != nullptr;
}

// The container hears of these changes with the next edit that tells it, or when the window
// closes.
void CNessikView::EndViewEdit(BOOL bTakeFormat) {
    // OnUpdate is called directly, so only this view is refreshed. It must run before SyncCaret,
    // which reads the rectangles the new layout produces.
    OnUpdate(nullptr, 0, nullptr);
    if (m_Caret.m_pNode) SyncCaret(bTakeFormat);
}

// Takes over the group in every case, so the caller must not use it afterwards. An empty group is
// deleted because it would make an undo step that changes nothing; a null group is harmless to
// delete.
void CNessikView::PushOrDelete(CEditUndoList* pGroup) {
    CNessikDoc* doc = GetDocument();
    if (pGroup && pGroup->GetCount() > 0 && doc)
        doc->PushUndoGroup(pGroup);
    else
        delete pGroup;
}
