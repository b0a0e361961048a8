// The formula label's edit window: layout and paint, the caret and the input method's window,
// keys, typed characters and the mouse. The clipboard is in FormulaLabelClipboard.cpp, the
// template inserters in FormulaLabelTemplates.cpp.
#include "figure_editor/labels/FormulaLabelCtrl.h"

#include "model/core/StringW.h"
#include "model/core/Utilities.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"
#include "model/draw/GdiResourceSet.h"
#include "model/draw/Ime.h"
#include "model/edit/EditLayout.h"
#include "model/edit/EditNode.h"
#include "model/edit/NodeCodes.h"
#include "platform/afx/Exception.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/RectTracker.h"
#include "platform/afxwin/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/ime/Imm.h"
#include "platform/win/CodePage.h"

#include <cctype>
#include <cwctype>
#include <vector>

// Turns window messages into edits of one formula tree and shows the result. Input goes to the
// node at the caret, which changes the tree and may move the caret; a successful change is
// followed by layout, caret placement and repaint, in that order, because the caret's box is read
// from the laid-out nodes. Shared state is the tree, the mapper and m_caret: boxes and caret
// positions stay in document units and become pixels just before use. The caret holds plain node
// pointers, which HoldsCaret checks against the tree and repairs.
IMPLEMENT_DYNAMIC(CFormulaLabelCtrl, CWnd)

BEGIN_MESSAGE_MAP(CFormulaLabelCtrl, CWnd)
ON_WM_CREATE()
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCodeMessage)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SETCURSOR()
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_MESSAGE(WM_IME_COMPOSITION, OnImeComposition)
ON_MESSAGE(WM_IME_NOTIFY, OnImeNotify)
ON_MESSAGE(WM_IME_CHAR, OnImeChar)
ON_MESSAGE(WM_USER + 10, OnInsertString)
END_MESSAGE_MAP()

namespace {

// The system caret's width: the screen's edge width.
constexpr int kCaretWidth = 2;
constexpr DWORD kWindowStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;

// A null node has type 0, so each mask test through Has fails for it and callers need no null
// check of their own.
DWORD TypeOf(const CQMXMLNode* p) {
    return p ? (DWORD)p->GetType() : 0;
}
bool Has(const CQMXMLNode* p, DWORD bits) {
    return (TypeOf(p) & bits) != 0;
}
CEditNode* Prev(CEditNode* p) {
    return p ? static_cast<CEditNode*>(p->GetPrevSibling()) : nullptr;
}
CEditNode* Next(CEditNode* p) {
    return p ? static_cast<CEditNode*>(p->GetNextSibling()) : nullptr;
}

// A caret-stop character of the document that is no line break: its box gives the caret's.
bool IsPlainChar(CEditNode* p) {
    return p && p->IsCaretStop() && Has(p, NodeBits::DocumentNode) && Has(p, NodeBits::Character) &&
           !Has(p, NodeBits::LineBreak);
}

// Where the format comes from when the node before the caret is none of those: the nearest
// character, container or formula node from it backwards.
CEditNode* FormatSourceFrom(CEditNode* p) {
    for (; p; p = Prev(p))
        if (Has(p, NodeBits::Character) || Has(p, 0x22000000u)) return p;
    return nullptr;
}

// Copies the whole input format, not just the font, so that the next typed character matches p. p
// must not be null.
void TakeFormat(CEditCaret& caret, CEditNode* p) {
    caret.m_InputFont = p->m_Layout.lf;
    caret.m_InputFontAttr = p->m_FontAttr;
    caret.m_InputColor.Copy(p->m_ColorAttr);
    caret.m_InputShading = p->m_ShadingAttr;
    caret.m_InputScript = p->m_ScriptAttr;
}

// False for a line break and for a character node with empty text; the mouse code uses it to
// decide whether a hit on the far side may step to the next node.
bool CharHasContent(CEditNode* p) {
    return Has(p, NodeBits::Character) && !Has(p, NodeBits::LineBreak) && !p->GetText().IsEmpty();
}

// The rubber band of a left-button drag: it draws nothing and hands every change on.
class CLabelBandTracker : public CRectTracker {
public:
    explicit CLabelBandTracker(CFormulaLabelCtrl* pCtrl) : m_pCtrl(pCtrl) {
        m_nStyle = dottedLine;
        m_sizeMin = CSize(1, 1);
    }
    void DrawTrackerRect(LPCRECT, CWnd*, CDC*, CWnd*) override {}
    // The argument is passed over: m_rect already holds the new rectangle when the tracker calls
    // this, and its bottom right corner is the one that follows the mouse.
    void OnChangedRect(const CRect&) override { m_pCtrl->OnTrackerRectChanged(&m_rect); }
    CFormulaLabelCtrl* m_pCtrl;
};

} // namespace

CFormulaLabelCtrl::CFormulaLabelCtrl() {
    GetClipboardFormat();
    ::GetMathFont(&m_lfDefault);
    m_caret.Reset();
    // Until a node's format is taken in UpdateCaret, typing starts from the default math font.
    m_caret.m_InputFont = m_lfDefault;
}

CFormulaLabelCtrl::~CFormulaLabelCtrl() = default;

// Creating the window sends WM_CREATE, and OnCreate empties the tree. A label's text therefore has
// to be loaded with SetMathXml after this call, or it is lost.
BOOL CFormulaLabelCtrl::Create(const RECT& rect, CWnd* pParent, UINT nID) {
    return CWnd::Create(nullptr, "", kWindowStyle, rect, pParent, nID);
}

// --- the formula and its font ---

void CFormulaLabelCtrl::SetMathXml(const char* xml) {
    try {
        m_root.SetMathXml(xml);
        // The anchor and caret node belong to the tree before the load, so both are replaced
        // before EditStep reads a box through them.
        m_caret.ClearAnchor();
        m_caret.m_pNode = m_root.GetFirstLeafStop();
        EditStep(TRUE);
    } catch (...) {
    }
}

int CFormulaLabelCtrl::GetMathXml(CString& out) {
    return m_root.GetMathXml(out);
}

void CFormulaLabelCtrl::GetMathFont(LOGFONTA* out) {
    // Without a caret node the caller's structure is left untouched, so it should be filled
    // beforehand if it is read afterwards.
    if (!out || !HoldsCaret()) return;
    *out = m_caret.m_InputFont;
    m_mapper.DocToDeviceSizeNoSwap(out);
}

void CFormulaLabelCtrl::SetMathFont(const LOGFONTA* lf) {
    if (!lf || !HoldsCaret()) return;
    try {
        LOGFONTA font = *lf;
        font.lfFaceName[LF_FACESIZE - 1] = 0;
        ApplyFontFace(&font, lf->lfFaceName);
        // The SIZE is only a carrier: height travels in cx and width in cy, and both are read back
        // the same way below. Changing one side alone would swap them.
        SIZE size{font.lfHeight, font.lfWidth};
        m_mapper.DeviceToDocSizeNoSwap(&size);
        font.lfHeight = size.cx;
        font.lfWidth = size.cy;
        m_caret.m_InputFont = font;
        if (!m_caret.m_pAnchor) {
            // FALSE matters here: taking the format of the neighbouring node would at once
            // overwrite the font just set. With a selection the nodes carry the new font
            // themselves, so the edit step below may take it from them.
            UpdateCaret(FALSE);
            return;
        }
        m_root.ApplyToSelection(&m_caret, &font);
        EditStep(TRUE);
    } catch (...) {
    }
}

// --- layout and paint ---

void CFormulaLabelCtrl::ClientToDoc(POINT* pt) const {
    m_mapper.DeviceToDoc(pt);
}

void CFormulaLabelCtrl::DocToClient(POINT* pt) const {
    m_mapper.DocToDevice(pt);
}

void CFormulaLabelCtrl::PrepareDC(CDC* pDC) {
    if (!pDC) return;
    pDC->SetMapMode(MM_TEXT);
    POINT origin = {m_mapper.m_nOriginX, m_mapper.m_nOriginY};
    m_mapper.DocToDevice(&origin);
    pDC->SetWindowOrg(origin.x, origin.y);
}

// A logical length L measures L * Num / Den pixels. With extents of 96 and 2540, for example, 2540
// units of 0.01 mm, one inch, come to 96 pixels.
void CFormulaLabelCtrl::PrepareLayoutDC(CDC* pDC) {
    if (!pDC) return;
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetViewportExt(m_mapper.m_nXNum, m_mapper.m_nYNum);
    pDC->SetWindowExt(m_mapper.m_nXDen, m_mapper.m_nYDen);
}

namespace {

// Gives the layout its available size in document units. Both corners are converted and then
// subtracted, so an offset added equally to both drops out.
EDIT_LAYOUT_CONTEXT ContextFor(const CFormulaLabelCtrl& ctrl, const CRect& client) {
    POINT tl = client.TopLeft(), br = client.BottomRight();
    ctrl.ClientToDoc(&tl);
    ctrl.ClientToDoc(&br);
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
    ctx.nAvailWidth = ctx.nFullWidth = br.x - tl.x;
    ctx.nAvailHeight = br.y - tl.y;
    return ctx;
}

} // namespace

void CFormulaLabelCtrl::Relayout(CDC* pDC) {
    try {
        // Without a window the rectangle stays empty: both corners convert to the same point and
        // the available width and height are 0.
        CRect client(0, 0, 0, 0);
        if (GetSafeHwnd()) GetClientRect(&client);
        EDIT_LAYOUT_CONTEXT ctx = ContextFor(*this, client);
        auto layout = [&](CDC* dc) {
            // The layout mapping is set only for the measuring; saving and restoring gives a
            // caller's context back with its own mapping.
            const int saved = dc->SaveDC();
            PrepareLayoutDC(dc);
            m_root.Layout(dc, &m_mapper, &ctx);
            dc->RestoreDC(saved);
        };
        if (pDC) {
            layout(pDC);
        } else if (GetSafeHwnd()) {
            CClientDC dc(this);
            layout(&dc);
        } else {
            // Without a window the screen measures, as a window's context would.
            HDC screen = ::GetDC(nullptr);
            if (!screen) return;
            CDC dc;
            dc.Attach(screen);
            layout(&dc);
            // The handle came from GetDC and must go back through ReleaseDC. Detaching it first
            // keeps the CDC destructor from deleting it.
            dc.Detach();
            ::ReleaseDC(nullptr, screen);
        }
        // Arrange needs no device context, but it works on what Layout has measured and shares its
        // context structure, so it comes second.
        m_root.Arrange(&ctx, 0);
    } catch (CException* e) {
        // MFC exceptions arrive as pointers and are freed through Delete. The catch-all below has
        // no pointer to free, so this handler has to come first.
        e->Delete();
    } catch (...) {
    }
}

// A null caret node is not repaired, it just yields FALSE. Only a pointer that is no longer found
// in the tree is moved to the first leaf.
BOOL CFormulaLabelCtrl::HoldsCaret() {
    // Whoever replaced the tree behind the window's back left the caret on nothing.
    if (m_caret.m_pNode && !m_root.HasDescendant(m_caret.m_pNode)) {
        m_caret.ClearAnchor();
        m_caret.m_pNode = m_root.GetFirstLeafStop();
    }
    // The anchor is checked by itself, since it can have left the tree while the caret node is
    // still in it.
    if (m_caret.m_pAnchor && !m_root.HasDescendant(m_caret.m_pAnchor)) m_caret.ClearAnchor();
    return m_caret.m_pNode != nullptr;
}

void CFormulaLabelCtrl::EditStep(BOOL takeFormat) {
    // Relayout comes first: UpdateCaret copies the caret's box from the node's layout, which is
    // out of date after a change.
    Relayout();
    UpdateCaret(takeFormat);
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

int CFormulaLabelCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Returning -1 makes window creation fail. A failure while the empty formula is set up below
    // does not: the window is still created.
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    try {
        // A label edited before keeps its last tree until now.
        m_root.RemoveAllChildren();
        // An emptied root gets its empty arguments back before the first leaf is looked up, so
        // that the caret has a node to stand on.
        m_root.AppendEmptyArgs();
        m_caret.ClearAnchor();
        m_caret.m_pNode = m_root.GetFirstLeafStop();
        Relayout();
        UpdateCaret(TRUE);
    } catch (...) {
    }
    return 0;
}

LRESULT CFormulaLabelCtrl::OnGetDlgCodeMessage(WPARAM, LPARAM) {
    // Asks the dialog manager to leave arrows, Enter and Tab to this window. OnKeyDown has to move
    // the focus for Tab itself as a consequence.
    return DLGC_WANTALLKEYS;
}

BOOL CFormulaLabelCtrl::OnEraseBkgnd(CDC* pDC) {
    CRect box;
    pDC->GetClipBox(&box);
    pDC->FillSolidRect(&box, RGB(255, 255, 255));
    return TRUE;
}

void CFormulaLabelCtrl::OnPaint() {
    // Constructed outside the try block: its BeginPaint validates the update region, so a failed
    // drawing does not bring WM_PAINT back without end.
    CPaintDC dc(this);
    // The result does not matter, since a formula without a caret is painted too. The call is for
    // the repair: the selection and the frame below follow the caret's pointers.
    HoldsCaret();
    try {
        CRect client;
        GetClientRect(&client);
        EDIT_LAYOUT_CONTEXT ctx = ContextFor(*this, client);
        const int saved = dc.SaveDC();
        PrepareLayoutDC(&dc);
        m_root.Layout(&dc, &m_mapper, &ctx);
        m_root.Arrange(&ctx, 0);
        // Measuring is done in document units, drawing in pixels with the window's origin, so the
        // mapping changes between the two.
        PrepareDC(&dc);
        // Drawing starts from a zeroed context, not from the values that Layout and Arrange worked
        // with.
        ctx = ZeroLayoutContext();
        m_root.Draw(&dc, &m_mapper, &ctx);
        m_root.DrawSelection(&dc, &m_mapper, &m_caret);
        DrawContainerFrame(&dc);
        dc.RestoreDC(saved);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

// Frames the node that directly contains the caret, to show which part of the formula input goes
// to. At the top level, where that node is the formula itself, there is no frame.
void CFormulaLabelCtrl::DrawContainerFrame(CDC* pDC) {
    CEditNode* parent = m_caret.m_pNode ? m_caret.m_pNode->GetEditParent() : nullptr;
    if (!parent || TypeOf(parent) == NodeCode::EditMath) return;
    RECT r = parent->m_Layout.rcNode;
    m_mapper.DocToDeviceRect(&r);
    // The frame lies outside the node. A box from 10 to 20 becomes 9 to 22, and as FrameRect draws
    // inside its exclusive right edge, the lines fall on columns 9 and 21.
    r.left -= 1;
    r.top -= 1;
    r.right += 2;
    r.bottom += 2;
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    const int oldRop = pDC->SetROP2(R2_XORPEN);
    pDC->FrameRect(&r, GetHalftoneBrush());
    pDC->SetROP2(oldRop);
    if (oldBrush) pDC->SelectObject(oldBrush);
}

BOOL CFormulaLabelCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (nHitTest == HTCLIENT) {
        ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
        // TRUE ends the processing of the message; otherwise the default handling could set
        // another cursor over the I-beam.
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// --- the caret ---

void CFormulaLabelCtrl::UpdateCaret(BOOL takeFormat) {
    if (!HoldsCaret()) return;
    CEditNode* node = m_caret.m_pNode;
    CEditNode* prev = Prev(node);
    const RECT& box = node->m_Layout.rcNode;
    m_nCaretX = box.left;
    m_nCaretY = box.top;
    m_nCaretWidth = box.right - box.left;
    m_nCaretHeight = box.bottom - box.top;
    m_ptIme = POINT{box.left, box.top};
    m_caret.m_nLastFormatType = (int)node->GetType();
    const bool prevPlain = IsPlainChar(prev);
    // Not the opposite of prevPlain: with no previous node, or with a line break that is a caret
    // stop, both are false, and a character node then supplies its own format.
    const bool prevOther = prev && !(prev->IsCaretStop() && Has(prev, NodeBits::Character));
    if (Has(node, NodeBits::Character)) {
        if (prevPlain) {
            const RECT& p = prev->m_Layout.rcNode;
            m_nCaretY = p.top;
            m_nCaretWidth = p.right - p.left;
            m_nCaretHeight = p.bottom - p.top;
            m_ptIme = POINT{box.left, p.top};
            if (takeFormat) TakeFormat(m_caret, prev);
        } else {
            CEditNode* source = prevOther ? FormatSourceFrom(prev) : node;
            if (takeFormat && source) TakeFormat(m_caret, source);
        }
    } else if (!prevPlain && takeFormat && prevOther) {
        // A node that is no character keeps its own box for the caret. The format is searched
        // backwards only when the previous node is no caret-stop character; directly after a plain
        // character it stays as it is.
        if (CEditNode* source = FormatSourceFrom(prev)) TakeFormat(m_caret, source);
    }
    // Both calls come last because they read the box, the IME point and the input font set above.
    PlaceCaret();
    PlaceImeWindow();
}

void CFormulaLabelCtrl::PlaceCaret() {
    // A thread's message queue has a single system caret, so it is created only while this window
    // has the focus. OnSetFocus calls again to make up for a placement skipped here.
    if (!GetSafeHwnd() || CWnd::GetFocus() != this) return;
    // Up and Down set the flag, so a run of vertical moves keeps the x it began with: starting at
    // 500 and landing at 200 on a shorter line still remembers 500.
    if (!m_caret.m_bKeepRememberedX) m_caret.m_nRememberedX = m_nCaretX;
    POINT pos{m_nCaretX, m_nCaretY};
    DocToClient(&pos);
    SIZE size{m_nCaretWidth, m_nCaretHeight};
    m_mapper.DocToDeviceSize(&size);
    ::DestroyCaret();
    // A caret's size is fixed when it is created, hence a new one at each placement. It starts
    // hidden, so ShowCaret follows once the position is set.
    CreateSolidCaret(kCaretWidth, size.cy);
    CWnd::SetCaretPos(pos);
    ShowCaret();
}

void CFormulaLabelCtrl::PlaceImeWindow() {
    if (!GetSafeHwnd()) return;
    POINT pt = m_ptIme;
    DocToClient(&pt);
    ::SetImeCompositionPos(m_hWnd, &pt);
    // A copy is converted, because the caret's own font has to stay in document units.
    LOGFONTA font = m_caret.m_InputFont;
    m_mapper.DocToDeviceSizeNoSwap(&font);
    ::SetImeCompositionFont(m_hWnd, &font);
}

CRect CFormulaLabelCtrl::GetCaretClientRect() const {
    POINT pos{m_nCaretX, m_nCaretY};
    DocToClient(&pos);
    SIZE size{m_nCaretWidth, m_nCaretHeight};
    m_mapper.DocToDeviceSize(&size);
    return CRect(pos.x, pos.y, pos.x + size.cx, pos.y + size.cy);
}

CPoint CFormulaLabelCtrl::GetImeClientPoint() const {
    POINT pt = m_ptIme;
    DocToClient(&pt);
    return CPoint(pt.x, pt.y);
}

void CFormulaLabelCtrl::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
    // The caret was destroyed when the focus left; it is rebuilt from the stored box, with no new
    // layout.
    PlaceCaret();
    PlaceImeWindow();
}

void CFormulaLabelCtrl::OnKillFocus(CWnd* pNewWnd) {
    CWnd::OnKillFocus(pNewWnd);
    ::DestroyCaret();
}

// --- keys ---

void CFormulaLabelCtrl::MoveCaret(CEditNode* (CEditNode::*move)(CEditCaret*, BOOL), BOOL extend) {
    if (!HoldsCaret()) return;
    const CEditCaret saved = m_caret;
    try {
        (m_caret.m_pNode->*move)(&m_caret, extend);
    } catch (...) {
        m_caret = saved;
    }
    // Outside the formula: on the root or one of its own children.
    CEditNode* now = m_caret.m_pNode;
    if (!now || now == &m_root || m_root.HasChild(now)) m_caret = saved;
    UpdateCaret(TRUE);
    if (GetSafeHwnd()) Invalidate();
}

void CFormulaLabelCtrl::MoveCaretBackward(BOOL extend) {
    m_caret.m_bKeepRememberedX = 0;
    MoveCaret(&CEditNode::CaretBackward, extend);
}

void CFormulaLabelCtrl::MoveCaretForward(BOOL extend) {
    m_caret.m_bKeepRememberedX = 0;
    MoveCaret(&CEditNode::CaretForward, extend);
}

void CFormulaLabelCtrl::MoveCaretUp(BOOL extend) {
    // Set before the move, so that it is part of the copy MoveCaret may restore and is in force
    // when PlaceCaret decides about the remembered x.
    m_caret.m_bKeepRememberedX = 1;
    MoveCaret(&CEditNode::CaretPrevLine, extend);
}

void CFormulaLabelCtrl::MoveCaretDown(BOOL extend) {
    m_caret.m_bKeepRememberedX = 1;
    MoveCaret(&CEditNode::CaretNextLine, extend);
}

void CFormulaLabelCtrl::OnDeleteKey() {
    // The edit step runs only when the node reports a deletion; at an end with nothing to delete,
    // layout and screen are left alone.
    if (HoldsCaret() && m_caret.m_pNode->DeleteForward(&m_caret, nullptr)) EditStep(TRUE);
}

void CFormulaLabelCtrl::OnBackspace() {
    if (HoldsCaret() && m_caret.m_pNode->DeleteBackward(&m_caret, nullptr)) EditStep(TRUE);
}

// Backspace and Enter have no case here: they arrive as characters 8 and 13 in OnChar. Each key
// also goes on to the base class after the switch.
void CFormulaLabelCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    try {
        const BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
        switch (nChar) {
        case VK_LEFT:
            MoveCaretBackward(shift);
            break;
        case VK_RIGHT:
            MoveCaretForward(shift);
            break;
        case VK_UP:
            MoveCaretUp(shift);
            break;
        case VK_DOWN:
            MoveCaretDown(shift);
            break;
        case VK_DELETE:
            OnDeleteKey();
            break;
        case VK_TAB:
            // With a low word of 0 in lParam, wParam gives the direction: 0 goes to the next
            // control, nonzero to the previous one.
            if (CWnd* parent = GetParent()) parent->SendMessage(WM_NEXTDLGCTL, shift ? 1 : 0, 0);
            break;
        case VK_PRIOR:
        case VK_NEXT:
            // The window has no scroll bar: nothing moves.
            SendMessage(WM_VSCROLL, nChar == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
            break;
        default:
            break;
        }
    } catch (...) {
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CFormulaLabelCtrl::PreTranslateMessage(MSG* pMsg) {
    // This runs before the key is translated, so returning TRUE also stops the WM_CHAR that
    // Control combinations produce. wParam is a virtual key code, which for letters is the
    // capital, whatever the state of Shift.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd &&
        ::GetKeyState(VK_CONTROL) < 0) {
        try {
            switch (pMsg->wParam) {
            case 'A':
                SelectAll();
                break;
            case 'C':
                Copy();
                break;
            case 'V':
                Paste();
                break;
            case 'X':
                Cut();
                break;
            default:
                break;
            }
        } catch (...) {
        }
        // Every key with Control stops here, with a shortcut or without.
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CFormulaLabelCtrl::SelectAll() {
    if (!HoldsCaret()) return;
    CEditNode* first = m_root.GetFirstLeafStop();
    CEditNode* last = m_root.GetLastLeafStop();
    if (!first || !last) return;
    // The caret goes to the end and the anchor to the start. UpdateCaret is not called, so the
    // input format and the placed caret stay as they were.
    m_caret.m_pNode = last;
    m_caret.m_pAnchor = first;
    m_caret.m_nAnchorSide = 0;
    if (GetSafeHwnd()) Invalidate();
}

// --- characters ---

void CFormulaLabelCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    try {
        // Both are control characters and would otherwise be handed to the base class by the next
        // test.
        if (nChar == 8 || nChar == 13) {
            InsertTypedChar(nChar);
            return;
        }
        // iscntrl is defined only for values that fit an unsigned char, hence the range check
        // before it.
        if (nChar < 0x100 && std::iscntrl((int)nChar)) {
            CWnd::OnChar(nChar, nRepCnt, nFlags);
            return;
        }
        InsertTypedChar(nChar);
    } catch (...) {
    }
}

void CFormulaLabelCtrl::DeleteSelectionFirst(BOOL takeFormat) {
    if (!HoldsCaret() || !m_caret.m_pAnchor) return;
    // The node gets the caret itself and may move it, which is why the callers look at m_pNode
    // again before they insert.
    if (m_caret.m_pNode->DeleteSelection(&m_caret, nullptr)) EditStep(takeFormat);
    m_caret.ClearAnchor();
}

void CFormulaLabelCtrl::InsertTypedChar(UINT ch) {
    if (ch == 8) {
        OnBackspace();
        return;
    }
    if (ch == 13) return; // a label has one line
    // WM_CHAR brings cp932 bytes: a double-byte character comes in two messages.
    char bytes[3] = {0, 0, 0};
    // A waiting lead byte is looked at first, because a trail byte can lie in the lead range too.
    // For the pair 0x83 0x83 the first byte is stored and the second completes the character
    // instead of starting another.
    if (m_bLeadPending) {
        bytes[0] = (char)m_chLead;
        bytes[1] = (char)ch;
        m_bLeadPending = FALSE;
    } else if (IsDBCSLeadByte((BYTE)ch)) {
        m_bLeadPending = TRUE;
        m_chLead = (BYTE)ch;
        return;
    } else {
        bytes[0] = (char)ch;
    }
    if (!HoldsCaret()) return;
    CStringW text(bytes);
    if (text.IsEmpty()) return;
    // The class font is meant for this one character, so the input font is put back whether or not
    // the insertion succeeds.
    const LOGFONTA saved = m_caret.m_InputFont;
    BOOL takeFormat = TRUE;

    // The face goes by the character's class; the size and the rest stay.
    auto applyClassFont = [&](void (*getFont)(LOGFONTA*), int (*getItalic)()) {
        LOGFONTA classFont;
        getFont(&classFont);
        classFont.lfFaceName[LF_FACESIZE - 1] = 0;
        ApplyFontFace(&m_caret.m_InputFont, classFont.lfFaceName);
        m_caret.m_InputFont.lfItalic = (BYTE)(getItalic() ? 1 : 0);
    };
    const WCHAR first = text.GetAt(0);
    // Only the first character decides. In the ASCII range a letter gets the math face and
    // anything else, such as a digit, the numeric face; text outside it gets the operator face.
    if (first < 0x80) {
        if (text.IsLetterText())
            applyClassFont(&::GetMathFont, &GetMathFontItalic);
        else
            applyClassFont(&GetMathNumericFont, &GetMathNumericFontItalic);
        ToFullWidthOperator(text);
        // Tested after the conversion, so the test sees the full-width form. A relation character
        // replaces the numeric face chosen above, and its format is not taken over for what is
        // typed next.
        if (IsRelationChar(text)) {
            applyClassFont(&GetMathOperatorFont, &GetMathOperatorFontItalic);
            takeFormat = FALSE;
        }
    } else {
        applyClassFont(&GetMathOperatorFont, &GetMathOperatorFontItalic);
    }

    DeleteSelectionFirst(takeFormat);
    if (m_caret.m_pNode && m_caret.m_pNode->InsertChar(&m_caret, text, nullptr)) {
        // Restored before the edit step: with takeFormat TRUE the step then takes a format from
        // the tree, with FALSE the restored font stays in force.
        m_caret.m_InputFont = saved;
        EditStep(takeFormat);
    } else {
        m_caret.m_InputFont = saved;
    }
}

// Inserts the one UTF-16 unit in wParam with the current input format. Unlike a typed character it
// gets no class font, and the FALSE arguments keep the input format as it was.
LRESULT CFormulaLabelCtrl::OnInsertString(WPARAM wParam, LPARAM) {
    try {
        if (!HoldsCaret()) return 0;
        DeleteSelectionFirst(FALSE);
        const CStringW text((WCHAR)wParam);
        if (m_caret.m_pNode && m_caret.m_pNode->InsertChar(&m_caret, text, nullptr)) EditStep(FALSE);
    } catch (...) {
    }
    return 0;
}

LRESULT CFormulaLabelCtrl::OnImeComposition(WPARAM wParam, LPARAM lParam) {
    // Only a finished result is inserted here. While the user is still composing, default
    // processing lets the input method show its own window.
    if (!(lParam & GCS_RESULTSTR)) return Default();
    HIMC imc = ImmGetContext(m_hWnd);
    if (!imc) return Default();
    (void)wParam;
    try {
        // The whole result, however long: the input method gives UTF-16, so nothing goes
        // through the code page.
        const LONG bytes = ImmGetCompositionStringW(imc, GCS_RESULTSTR, nullptr, 0);
        // The length comes in bytes: three characters give 6, so the buffer has 3 + 1 units and
        // the last zero ends the string. An error gives a negative length, one zero unit and thus
        // an empty text.
        std::vector<WCHAR> buffer((size_t)(bytes > 0 ? bytes / 2 : 0) + 1, 0);
        if (bytes > 0) ImmGetCompositionStringW(imc, GCS_RESULTSTR, buffer.data(), (DWORD)bytes);
        ImmReleaseContext(m_hWnd, imc);
        const CStringW text(buffer.data());
        if (!text.IsEmpty() && m_caret.m_pNode) {
            DeleteSelectionFirst(TRUE);
            if (m_caret.m_pNode && m_caret.m_pNode->InsertString(&m_caret, text, nullptr)) EditStep(TRUE);
        }
    } catch (...) {
    }
    // Default processing is left out on purpose of order: it would send the same result again as
    // character messages and the text would be inserted twice.
    return 0;
}

LRESULT CFormulaLabelCtrl::OnImeNotify(WPARAM wParam, LPARAM) {
    if (wParam == IMN_SETOPENSTATUS) {
        // When the input method is switched on or off, its window is placed at the system caret,
        // whose position is already in client pixels.
        POINT pt = CWnd::GetCaretPos();
        ::SetImeCompositionPos(m_hWnd, &pt);
    }
    Default();
    return 0;
}

LRESULT CFormulaLabelCtrl::OnImeChar(WPARAM, LPARAM) {
    // Default processing turns the message into WM_CHAR, so the character reaches InsertTypedChar
    // by the usual way, a double-byte one in two parts.
    Default();
    return 0;
}

// --- the mouse ---

void CFormulaLabelCtrl::OnTrackerRectChanged(const CRect* pRect) {
    if (!pRect) return;
    HoldsCaret();
    // The corners are used as they are, without normalizing: the top left is where the drag began,
    // even when the mouse is now above or to the left of it.
    POINT a = pRect->TopLeft(), b = pRect->BottomRight();
    ClientToDoc(&a);
    ClientToDoc(&b);
    int sideA = 0, sideB = 0;
    CEditNode* hitA = m_root.HitTest(a.x, a.y, &sideA);
    CEditNode* hitB = m_root.HitTest(b.x, b.y, &sideB);
    if (!hitA && !hitB) return;
    // With one corner on no node the selection is dropped, but the caret stays where it was.
    if (!hitA || !hitB) {
        m_caret.ClearAnchor();
        return;
    }
    // Within a single node the two sides tell how much of it is covered, so both are kept and the
    // node is not stepped over.
    if (hitA == hitB) {
        m_caret.m_pAnchor = hitA;
        m_caret.m_nAnchorSide = sideA;
        m_caret.m_pNode = hitB;
        m_caret.m_nNodeSide = sideB;
        UpdateCaret(TRUE);
        return;
    }
    // The caret stands before its node, so a hit on the far side means the next sibling: pressing
    // the right half of the third character gives the fourth. The last node of a row has no next
    // one and stays.
    if (sideA == 1 && Next(hitA)) hitA = Next(hitA);
    if (sideB == 1 && Next(hitB)) hitB = Next(hitB);
    // A selection runs between siblings. When the drag ends under another parent, only the caret
    // follows the mouse and no anchor is kept.
    if (hitA->GetParent() == hitB->GetParent()) {
        m_caret.m_pAnchor = hitA;
        m_caret.m_nAnchorSide = sideA;
    } else {
        m_caret.ClearAnchor();
    }
    if (GetSafeHwnd()) Invalidate();
    m_caret.m_pNode = hitB;
    m_caret.m_nNodeSide = sideB;
    UpdateCaret(TRUE);
}

void CFormulaLabelCtrl::TrackSelection(CPoint point) {
    CLabelBandTracker band(this);
    BOOL changed = FALSE;
    // The band follows the mouse only while the button is down; a press without one is a click.
    // A band along a row has no height, so what counts is whether its corner moved.
    if (::GetKeyState(VK_LBUTTON) < 0) {
        // Returns when the tracking ends; until then each change arrives in OnTrackerRectChanged,
        // which moves the caret and the anchor.
        band.TrackRubberBand(this, point, TRUE);
        changed = band.m_rect != CRect(point.x, point.y, point.x, point.y);
    } else {
        // Both corners of this empty rectangle hit the same node, so the call simply puts the
        // caret there.
        const CRect at(point.x, point.y, point.x, point.y);
        OnTrackerRectChanged(&at);
    }
    if (!changed) {
        // The same-node case sets an anchor even for a plain click, so it is removed here. On the
        // far side of a character with text the caret then moves behind that character.
        m_caret.ClearAnchor();
        if (m_caret.m_nNodeSide == 1 && CharHasContent(m_caret.m_pNode) && Next(m_caret.m_pNode))
            m_caret.m_pNode = Next(m_caret.m_pNode);
    }
    UpdateCaret(TRUE);
    Invalidate();
}

void CFormulaLabelCtrl::OnLButtonDown(UINT, CPoint point) {
    try {
        // The focus is taken first, because PlaceCaret shows no caret in a window without it.
        if (CWnd::GetFocus() != this) SetFocus();
        TrackSelection(point);
    } catch (...) {
    }
}

void CFormulaLabelCtrl::OnLButtonDblClk(UINT, CPoint) {
    try {
        if (!HoldsCaret()) return;
        CEditNode* node = m_caret.m_pNode;
        const DWORD type = TypeOf(node);
        if (type != NodeCode::EditChar && type != NodeCode::EditMathChar) return;
        // Either way one character is enclosed. In a row a, b, c a click on the right half of b
        // has already moved the caret to c with side 1, so the anchor is b; on the left half the
        // caret is at b and the anchor is c. Without a sibling the anchor is null.
        m_caret.m_pAnchor = m_caret.m_nNodeSide == 1 ? Prev(node) : Next(node);
        m_caret.m_nAnchorSide = 0;
        CClientDC dc(this);
        PrepareDC(&dc);
        node->DrawSelection(&dc, &m_mapper, &m_caret);
    } catch (...) {
    }
}

void CFormulaLabelCtrl::OnRButtonDown(UINT, CPoint point) {
    try {
        HoldsCaret();
        POINT pt = point;
        ClientToDoc(&pt);
        int side = 0;
        CEditNode* hit = m_root.HitTest(pt.x, pt.y, &side);
        if (!hit) return;
        if (side == 1 && CharHasContent(hit) && Next(hit)) hit = Next(hit);
        CEditNode* parent = m_caret.m_pNode ? m_caret.m_pNode->GetEditParent() : nullptr;
        // A hit on the first node of the row that holds the caret changes nothing, so the caret
        // and a selection there survive the press.
        if (parent && parent->GetFirstChild() == hit) return;
        m_caret.ClearAnchor();
        m_caret.m_pNode = hit;
        UpdateCaret(TRUE);
        Invalidate();
    } catch (...) {
    }
}
