/*
 * Runs a child window that edits a tree of nodes, either horizontally or in vertical writing.
 * Keys, input-method results, palette messages and pastes end in RunEditStep, which runs one
 * change against the caret, lays the text out again, moves the caret, files the undo records as
 * one group and tells the parent. Mouse and cursor keys only move the caret and its anchor, which
 * together mark the selection. The methods share m_Caret, m_Mapper, m_ptWindowOrigin and
 * m_rcCaret. LayoutText has to run before SyncCaret, because the caret's place is read from the
 * rectangles that the layout leaves in the nodes.
 */
#include "gui/NodeEditCtrl.h"

#include "gui/CommandIconMenu.h"
#include "gui/InputCharFont.h"
#include "gui/NodeClipboard.h"
#include "gui/PaletteGrid.h"
#include "model/core/StringW.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/Ime.h"
#include "model/edit/EditContainer.h"
#include "model/edit/EditNode.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/SheetTypes.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/Menu.h"
#include "platform/afxwin/RectTracker.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/WinApp.h"
#include "platform/ime/Imm.h"
#include "platform/win/CodePage.h"

#include <cstring>

// The three menu commands come from the popup that OnRButtonDown opens with this window as its
// owner, so they reach the same copy, cut and paste code as Ctrl+C, Ctrl+X and Ctrl+V.
BEGIN_MESSAGE_MAP(CNodeEditCtrl, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_MESSAGE(WM_IME_NOTIFY, OnImeNotify)
ON_MESSAGE(WM_IME_CHAR, OnImeChar)
ON_MESSAGE(WM_IME_COMPOSITION, OnImeComposition)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETCURSOR()
ON_MESSAGE(WM_PALETTE_INSERT, OnPaletteInsert)
ON_COMMAND(ID_EDITCTRL_COPY, OnEditCopy)
ON_COMMAND(ID_EDITCTRL_CUT, OnEditCut)
ON_COMMAND(ID_EDITCTRL_PASTE, OnEditPaste)
END_MESSAGE_MAP()

namespace {

// The tables and the lookup are shared by every window of this class. They are stored as plain
// pointers and never freed here, so whoever sets them must keep them alive while a window can
// still use them.
CMenuIconTable* g_pMenuIcons = nullptr;
CMenuCaptionTable* g_pMenuCaptions = nullptr;
ExportCharMapper g_gaijiLookup = nullptr;

const char kPMincho[] = "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9"; // ＭＳ Ｐ明朝
// A negative LOGFONT height asks for the height of the characters themselves, without the cell's
// internal leading.
const LONG kDefaultHeight = -371;                                       // 10.5 points
const int kCaretThickness = 2;                                          // the screen's edge
const int kVerticalBeamCursor = 352;
// The longest input-method result read at once: 1024 bytes with room for the terminator.
const int kImeResultBytes = 1024;

// True when the node has at least one of the given bits, not necessarily all of them.
BOOL HasBits(const CEditNode* pNode, DWORD bits) {
    return (NodeTypeOf(pNode) & bits) != 0;
}

// The format a character gives the caret: its font, font block, colour, shading and border and
// script pair.
void TakeCharFormat(CEditCaret* pCaret, CEditNode* pNode) {
    pCaret->m_InputFont = pNode->m_Layout.lf;
    pCaret->m_InputFontAttr = pNode->m_FontAttr;
    pCaret->m_InputColor.Copy(pNode->m_ColorAttr);
    pCaret->m_InputShading = pNode->m_ShadingAttr;
    pCaret->m_InputScript = pNode->m_ScriptAttr;
}

// The face into the input font; a face the font list does not know still goes by its name.
void SetInputFaceByName(CEditCaret* pCaret, const char* face) {
    pCaret->SetInputFace(face);
    if (std::strncmp(pCaret->m_InputFont.lfFaceName, face, LF_FACESIZE) == 0) return;
    // Clearing the field first and copying at most LF_FACESIZE - 1 bytes keeps the name
    // terminated, however long the given face is.
    std::memset(pCaret->m_InputFont.lfFaceName, 0, LF_FACESIZE);
    std::strncpy(pCaret->m_InputFont.lfFaceName, face, LF_FACESIZE - 1);
}

} // namespace

// The caret's input font and m_DefaultFont get the same height, so text typed after a node that is
// no character, where SyncCaret falls back to m_DefaultFont, keeps the usual size. A width of 0
// lets the font mapper choose the natural proportions.
CNodeEditCtrl::CNodeEditCtrl() {
    m_Caret.Reset();
    m_Caret.SetInputFace(kPMincho);
    if (!m_Caret.m_InputFont.lfFaceName[0]) std::strcpy(m_Caret.m_InputFont.lfFaceName, kPMincho);
    m_Caret.m_InputFont.lfHeight = kDefaultHeight;
    m_Caret.m_InputFont.lfWidth = 0;
    GetDefaultFont(&m_DefaultFont, TRUE);
    m_DefaultFont.lfHeight = kDefaultHeight;
    m_DefaultFont.lfWidth = 0;
}

CNodeEditCtrl::~CNodeEditCtrl() = default;

// Both tables may be null: without captions the popup menu keeps its normal drawing.
void CNodeEditCtrl::SetMenuTables(CMenuIconTable* pIcons, CMenuCaptionTable* pCaptions) {
    g_pMenuIcons = pIcons;
    g_pMenuCaptions = pCaptions;
}

void CNodeEditCtrl::SetGaijiLookup(ExportCharMapper lookup) {
    g_gaijiLookup = lookup;
}

BOOL CNodeEditCtrl::Create(const RECT& rect, CWnd* pParent, UINT nID) {
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, pParent, nID);
}

// Only stores a copy with its origin cleared. The nodes keep their old places until the next
// LayoutText.
void CNodeEditCtrl::SetMapper(const CEditMapper& mapper) {
    m_Mapper = mapper;
    // The sheet's scroll position means nothing here.
    m_Mapper.m_nOriginX = m_Mapper.m_nOriginY = 0;
}

void CNodeEditCtrl::GetDefaultInputFont(LOGFONTA* pFont) const {
    *pFont = m_DefaultFont;
}

BOOL CNodeEditCtrl::HasFocus() const {
    return GetSafeHwnd() && CWnd::GetFocus() == this;
}

// Reports a change the way a standard edit control does, with EN_CHANGE in a WM_COMMAND.
// SendMessage returns only after the parent's handler has run, so the tree and the caret must be
// consistent before this is called.
void CNodeEditCtrl::NotifyChanged() {
    CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
    if (parent) parent->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)GetDlgCtrlID(), EN_CHANGE), (LPARAM)m_hWnd);
}

// Reading the flag also clears it, so a caller learns whether OnPaint has run since the last
// question.
BOOL CNodeEditCtrl::TakePainted() {
    const BOOL painted = m_bPainted;
    m_bPainted = FALSE;
    return painted;
}

// --- coordinates and layout ---

void CNodeEditCtrl::DocToClient(POINT* pt) const {
    // The mapper gives device coordinates; taking away the window origin turns them into client
    // ones. In vertical writing in a client area 300 pixels wide the origin is -300, so device x
    // -20 becomes client x 280. ClientToDoc must undo these steps in the reverse order.
    m_Mapper.DocToDevice(pt);
    pt->x -= m_ptWindowOrigin.x;
    pt->y -= m_ptWindowOrigin.y;
}

void CNodeEditCtrl::ClientToDoc(POINT* pt) const {
    pt->x += m_ptWindowOrigin.x;
    pt->y += m_ptWindowOrigin.y;
    m_Mapper.DeviceToDoc(pt);
}

// The point arrives in client coordinates and is converted in a local copy, so the caller's point
// is unchanged. pSide may be null when the side does not matter. The answer depends on the last
// layout.
CEditNode* CNodeEditCtrl::HitTestClient(POINT pt, int* pSide) {
    CEditNode* root = GetEditRoot();
    if (!root) return nullptr;
    ClientToDoc(&pt);
    int side = 0;
    CEditNode* hit = root->HitTest(pt.x, pt.y, &side);
    if (pSide) *pSide = side;
    return hit;
}

// Works in two passes: Layout measures the nodes for the available size, then Arrange gives them
// their positions. Without a DC the window's own is used; OnPaint passes the paint DC. It also
// renews m_ptWindowOrigin, which both coordinate conversions and the painting depend on, so it has
// to run again after a change of size or mapper.
void CNodeEditCtrl::LayoutText(CDC* pDC) {
    CEditNode* root = GetEditRoot();
    if (!root || !GetSafeHwnd()) return;
    CClientDC client(this);
    if (!pDC) pDC = &client;
    RECT rc;
    GetClientRect(&rc);
    // In vertical writing the client area's right edge is the text's top.
    m_ptWindowOrigin = POINT{m_Mapper.m_bVertical ? -(rc.right - rc.left) : 0, 0};
    // The client rectangle is first shifted into device coordinates, because the mapper knows
    // nothing of this window's place. In vertical writing a width of 300 gives -300 to 0 before
    // the conversion to document units.
    RECT doc{rc.left + m_ptWindowOrigin.x, rc.top, rc.right + m_ptWindowOrigin.x, rc.bottom};
    m_Mapper.DeviceToDocRect(&doc);
    try {
        const int saved = pDC->SaveDC();
        // The extents take effect only in a scalable mapping mode, so the mode has to be set
        // before them. With them the nodes measure their text in document units while the DC
        // applies the zoom as numerator over denominator.
        pDC->SetMapMode(MM_ANISOTROPIC);
        pDC->SetViewportExt(m_Mapper.m_nXNum, m_Mapper.m_nYNum);
        pDC->SetWindowExt(m_Mapper.m_nXDen, m_Mapper.m_nYDen);
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        ctx.nAvailWidth = ctx.nFullWidth = doc.right - doc.left;
        ctx.nAvailHeight = doc.bottom - doc.top;
        root->Layout(pDC, &m_Mapper, &ctx);
        pDC->RestoreDC(saved);
        const POINT offset = GetTextOffset();
        EDIT_LAYOUT_CONTEXT arrange = ZeroLayoutContext();
        arrange.x = offset.x;
        arrange.y = offset.y;
        arrange.nAvailWidth = ctx.nAvailWidth;
        // An edit root arranges its text horizontally whatever it is told; the lines of this
        // window follow the writing direction, so the container's own arrangement is asked.
        if (CEditContainer* box = dynamic_cast<CEditContainer*>(root))
            box->CEditContainer::Arrange(&arrange, m_Mapper.m_bVertical);
        else
            root->Arrange(&arrange, m_Mapper.m_bVertical);
    } catch (...) {
    }
}

// --- the caret ---

BOOL CNodeEditCtrl::SyncCaret(BOOL bTakeFormat) {
    // Everything that follows the caret is derived here from its node: the rectangle in document
    // units, the composition point, the system caret and the input-method window. The node's
    // rectangle must be current, so after a change to the tree LayoutText comes first.
    CEditNode* node = m_Caret.m_pNode;
    if (!node) return FALSE;
    m_rcCaret = node->m_Layout.rcNode;
    m_Caret.m_nLastFormatType = node->GetType();
    // Typing continues the format of the character before the caret. At the start of a part there
    // is none, so the caret's own character gives it; after a node that is no character only the
    // font is reset to the default. Callers that must keep a format already chosen pass FALSE.
    if (bTakeFormat && HasBits(node, NodeBits::Character)) {
        CEditNode* prev = static_cast<CEditNode*>(node->GetPrevSibling());
        if (prev && HasBits(prev, NodeBits::Character))
            TakeCharFormat(&m_Caret, prev); // a line break counts as a character
        else if (!prev)
            TakeCharFormat(&m_Caret, node);
        else
            GetDefaultInputFont(&m_Caret.m_InputFont);
    }
    m_ptComposition = POINT{m_rcCaret.left, m_rcCaret.top};
    PlaceSystemCaret();
    PlaceImeWindow();
    return TRUE;
}

void CNodeEditCtrl::PlaceSystemCaret() {
    // A thread has a single caret, so a window without the focus must leave it alone. OnSetFocus
    // calls SyncCaret again and makes up for what is skipped here.
    if (!HasFocus()) return;
    // The remembered x is the column that moves between lines aim for. It stays fixed during a run
    // of such moves, so crossing a short line does not lose the column; any other action clears
    // the flag and the x follows the caret again.
    if (!m_Caret.m_bKeepRememberedX) m_Caret.m_nRememberedX = m_rcCaret.left;
    POINT pos{m_rcCaret.left, m_rcCaret.top};
    DocToClient(&pos);
    SIZE size{m_rcCaret.right - m_rcCaret.left, m_rcCaret.bottom - m_rcCaret.top};
    m_Mapper.DocToDeviceSize(&size);
    int width = kCaretThickness, height = size.cy;
    if (m_Mapper.m_bVertical) {
        // A bar across the column at the top of the character.
        width = size.cx;
        height = kCaretThickness;
        // The mapped point is the right edge of the column on the screen, so the bar starts one
        // width further left.
        pos.x -= width;
    }
    ::DestroyCaret();
    // The shape of a caret is fixed when it is created, so a new size needs a new caret. It starts
    // hidden and has to be shown after it is placed.
    CreateSolidCaret(width, height);
    m_bOwnsCaret = TRUE;
    CWnd::SetCaretPos(pos);
    ShowCaret();
}

void CNodeEditCtrl::PlaceImeWindow() {
    if (!HasFocus()) return;
    POINT pt = m_ptComposition;
    DocToClient(&pt);
    ::SetImeCompositionPos(m_hWnd, &pt);
    // The composition text gets a font derived from the input font and the mapper, so that it
    // matches the text around it at the current zoom and writing direction.
    const LOGFONTA font = CompositionFontFor(m_Caret.m_InputFont, m_Mapper, m_DefaultFont);
    ::SetImeCompositionFont(m_hWnd, &font);
}

// --- the editing step and the history ---

BOOL CNodeEditCtrl::RunEditStep(const EDIT_STEP& step, UINT nFlags) {
    // Every change to the tree made by typing, deleting or pasting goes through here. The step
    // gets the caret and an undo group, and returns whether it changed something. A caller can
    // count on the caret having a node when its step starts, unless removing the selection left it
    // without one.
    if (!m_Caret.m_pNode) return FALSE;
    CEditUndoList* group = new CEditUndoList;
    BOOL changed = FALSE;
    try {
        // The selection is removed into the same group as the step, so one Undo brings back both
        // the old text and the state before the insertion. Layout and caret are renewed in
        // between, so the step starts from the format at the new position. The anchor is dropped
        // even when nothing was deleted.
        if ((nFlags & EDITCTRL_REPLACES_SELECTION) && m_Caret.m_pAnchor) {
            if (m_Caret.m_pNode->DeleteSelection(&m_Caret, group)) {
                LayoutText();
                SyncCaret(TRUE);
                Invalidate(FALSE);
            }
            m_Caret.ClearAnchor();
        }
        changed = step(&m_Caret, group);
        if (changed) {
            if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
            LayoutText();
            SyncCaret((nFlags & EDITCTRL_TAKE_FORMAT) ? TRUE : FALSE);
            Invalidate(FALSE);
        }
    } catch (...) {
        // What was done and recorded stays.
    }
    // The count is taken before PushHistory, which may delete the group. When a selection was
    // removed but the step then inserted nothing, changed is FALSE and recorded TRUE: the parent
    // is still told, though the caller gets FALSE.
    const BOOL recorded = group->GetCount() > 0;
    PushHistory(group);
    if (changed || recorded) NotifyChanged();
    return changed;
}

// Takes over the group. An empty one is deleted at once, so that no Undo step appears to do
// nothing; any other passes to the history and must not be used by the caller again.
void CNodeEditCtrl::PushHistory(CEditUndoList* pGroup) {
    if (!pGroup) return;
    if (pGroup->GetCount() == 0) {
        delete pGroup;
        return;
    }
    m_History.AddUndo(pGroup);
}

void CNodeEditCtrl::ReplayGroup(CEditUndoList* pGroup, BOOL bUndo) {
    ReplayUndoAction(pGroup, bUndo, this, &m_History);
    // The replay can take the anchor's node out of the tree, so the selection is dropped before
    // anything looks at it.
    m_Caret.ClearAnchor();
    if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
    LayoutText();
    SyncCaret(TRUE);
    Invalidate(FALSE);
    NotifyChanged();
}

BOOL CNodeEditCtrl::Undo() {
    CEditUndoList* group = m_History.GetUndo();
    if (!group) return FALSE;
    ReplayGroup(group, TRUE);
    return TRUE;
}

BOOL CNodeEditCtrl::Redo() {
    CEditUndoList* group = m_History.GetRedo();
    if (!group) return FALSE;
    ReplayGroup(group, FALSE);
    return TRUE;
}

void CNodeEditCtrl::ClearHistory() {
    // The history frees what its groups took out of the tree, once each, a node inside another
    // freed one going with it; nodes back in the tree are only forgotten.
    m_History.ClearUndo(GetEditRoot());
}

// --- typing ---

void CNodeEditCtrl::TypeChar(UINT nChar) {
    // The codes below 0x20 are Ctrl with a letter: 0x03 is C, 0x16 V, 0x18 X, 0x19 Y, 0x1A Z and
    // 0x01 A. 0x08 is Backspace, 0x09 Tab and 0x0D Enter. Trail bytes in cp932 start at 0x40, so
    // the second half of a character is never mistaken for one of them.
    switch (nChar) {
    case 0x03:
        CopySelection();
        return;
    case 0x16:
        PasteClipboard();
        return;
    case 0x18:
        CutSelection();
        return;
    case 0x19:
        Redo();
        return;
    case 0x1A:
        Undo();
        return;
    case 0x08:
        m_Caret.m_bKeepRememberedX = 0;
        // The selection flag is not given here, so RunEditStep leaves the anchor in place and
        // DeleteBackward sees the selection itself.
        RunEditStep([](CEditCaret* c, CEditUndoList* g) { return c->m_pNode->DeleteBackward(c, g); },
                    EDITCTRL_TAKE_FORMAT);
        return;
    case 0x0D:
        m_Caret.m_bKeepRememberedX = 0;
        RunEditStep([](CEditCaret* c, CEditUndoList* g) { return c->m_pNode->InsertLineBreak(c, g); },
                    EDITCTRL_TAKE_FORMAT);
        return;
    case 0x09:
        HandleCursorKey(::GetKeyState(VK_SHIFT) < 0 ? VK_UP : VK_DOWN, FALSE);
        return;
    case 0x01:
        SelectPart();
        return;
    }
    const BYTE b = (BYTE)nChar;
    if (b < 0x20 || b == 0x7F) return; // the other control characters do nothing here
    // WM_CHAR carries cp932: a double-byte character comes in two messages.
    char bytes[3];
    // Take answers FALSE for a lead byte and keeps it, and TRUE once a character is complete. 0x41
    // is complete at once, while 0x82 waits for 0xA0 and both arrive together. Three bytes hold
    // the longest case, two bytes and the terminator.
    if (!m_CharInput.Take(b, bytes)) return;
    const CString text(bytes);
    m_Caret.m_bKeepRememberedX = 0;
    RunEditStep([&](CEditCaret* c, CEditUndoList* g) { return c->m_pNode->InsertCharCode(c, text, g); },
                EDITCTRL_REPLACES_SELECTION | EDITCTRL_TAKE_FORMAT);
}

// The whole converted string is one step, so a single Undo takes it back.
BOOL CNodeEditCtrl::InsertImeResult(const CStringW& text) {
    if (text.IsEmpty()) return FALSE;
    m_Caret.m_bKeepRememberedX = 0;
    return RunEditStep([&](CEditCaret* c, CEditUndoList* g) { return c->m_pNode->InsertString(c, text, g); },
                       EDITCTRL_REPLACES_SELECTION | EDITCTRL_TAKE_FORMAT);
}

BOOL CNodeEditCtrl::InsertPaletteChar(WCHAR ch, const LOGFONTA* pFace) {
    if (!m_Caret.m_pNode) return FALSE;
    m_Caret.m_bKeepRememberedX = 0;
    LOGFONTA face{};
    if (pFace) {
        // The face is copied and its last byte cleared, because the structure comes from a message
        // and its name might fill the whole field.
        face = *pFace;
        face.lfFaceName[LF_FACESIZE - 1] = 0;
    }
    const CStringW text(ch);
    // The palette's face is for this character only.
    const CInputFormatCopy saved(m_Caret);
    const BOOL changed = RunEditStep(
        [&](CEditCaret* c, CEditUndoList* g) {
            // The face is set inside the step, not before it: removing a selection takes the
            // format of the neighbouring character and would overwrite it. As EDITCTRL_TAKE_FORMAT
            // is not passed, the format is not taken again after the insertion, and RestoreTo then
            // puts back what the caret had before, also when the insertion failed.
            if (pFace) {
                SetInputFaceByName(c, face.lfFaceName);
                c->m_InputFont.lfWeight = FW_NORMAL;
                c->m_InputFont.lfItalic = 0;
                c->m_InputFont.lfUnderline = 0;
                c->m_InputFont.lfStrikeOut = 0;
            }
            return c->m_pNode->InsertChar(c, text, g);
        },
        EDITCTRL_REPLACES_SELECTION);
    saved.RestoreTo(&m_Caret);
    return changed;
}

// Selects within the part that holds the caret, not the whole text. With four children the anchor
// goes to child 0 and the caret to child 3. A part with fewer than two children has no room for an
// anchor and a caret on different nodes, so nothing happens.
void CNodeEditCtrl::SelectPart() {
    CEditNode* part = m_Caret.m_pNode ? m_Caret.m_pNode->GetEditParent() : nullptr;
    if (!part || part == GetEditRoot() || part->GetChildCount() < 2) return;
    m_Caret.m_pAnchor = part->GetEditChild(0);
    m_Caret.m_nAnchorSide = 0;
    m_Caret.m_pNode = part->GetEditChild(part->GetChildCount() - 1);
    SyncCaret(FALSE);
    Invalidate(FALSE);
}

// --- caret moves ---

void CNodeEditCtrl::HandleCursorKey(UINT nChar, BOOL bExtend) {
    typedef CEditNode* (CEditNode::*CARET_MOVE)(CEditCaret*, BOOL);
    const BOOL vertical = m_Mapper.m_bVertical;
    CARET_MOVE move = nullptr;
    BOOL lineMove = FALSE;
    switch (nChar) {
    case VK_LEFT:
        lineMove = vertical;
        move = vertical ? &CEditNode::CaretNextLine : &CEditNode::CaretBackward;
        break;
    case VK_RIGHT:
        lineMove = vertical;
        move = vertical ? &CEditNode::CaretPrevLine : &CEditNode::CaretForward;
        break;
    case VK_UP:
        lineMove = !vertical;
        move = vertical ? &CEditNode::CaretBackward : &CEditNode::CaretPrevLine;
        break;
    case VK_DOWN:
        lineMove = !vertical;
        move = vertical ? &CEditNode::CaretForward : &CEditNode::CaretNextLine;
        break;
    default:
        return;
    }
    if (!m_Caret.m_pNode) return;
    m_Caret.m_bKeepRememberedX = lineMove ? 1 : 0;
    // The copy is the way back, both when a move throws and when it leads to the root or directly
    // under it. It is a full copy, so the anchor returns with the node.
    const CEditCaret before = m_Caret;
    try {
        (m_Caret.m_pNode->*move)(&m_Caret, bExtend);
    } catch (...) {
        m_Caret = before;
    }
    // The caret stays inside the parts: never on the root or one of its own children.
    CEditNode* root = GetEditRoot();
    CEditNode* now = m_Caret.m_pNode;
    if (!now || now == root || (root && root->HasChild(now))) m_Caret = before;
    // Set again because the move itself may have changed the flag, and SyncCaret reads it to
    // decide whether the remembered x is kept.
    m_Caret.m_bKeepRememberedX = lineMove ? 1 : 0;
    SyncCaret(TRUE);
    Invalidate(FALSE);
}

// --- the clipboard ---

BOOL CNodeEditCtrl::CopySelection() {
    // The nodes stay in the tree and only their archive bytes go to the clipboard. The result is
    // FALSE without a selection, when the archive fails or when the clipboard refuses, and
    // CutSelection deletes nothing in these cases.
    const std::vector<CEditNode*> nodes = SelectedSiblings(m_Caret);
    if (nodes.empty()) return FALSE;
    std::vector<BYTE> bytes;
    if (!StoreNodeList(nodes, &bytes)) return FALSE;
    return AfxGetUiServices()->SetClipboard({CClipboardItem{GetNodeListFormat(), std::move(bytes)}});
}

void CNodeEditCtrl::CutSelection() {
    // What could not be copied stays.
    if (!HasSelection() || !CopySelection()) return;
    RunEditStep([](CEditCaret* c, CEditUndoList* g) { return c->m_pNode->DeleteSelection(c, g); },
                EDITCTRL_TAKE_FORMAT);
}

void CNodeEditCtrl::PasteNodes(std::vector<CEditNode*>& nodes, CEditUndoList* pGroup) {
    // Each node goes directly before the caret's node, which stays where it is, so the order is
    // kept: a, b and c pasted at X give a b c X.
    while (!nodes.empty() && m_Caret.m_pNode && m_Caret.m_pNode->GetParent()) {
        CEditNode* n = nodes.front();
        // The node leaves the list before it enters the history and the tree. The caller frees
        // what is left in the list, so a node still listed there would be freed while in use.
        nodes.erase(nodes.begin());
        pGroup->AddRecord(UndoOp::InsertedBefore, n, m_Caret.m_pNode, 0, nullptr);
        m_Caret.m_pNode->InsertBefore(n);
    }
}

void CNodeEditCtrl::PasteClipboard() {
    if (!m_Caret.m_pNode) return;
    CUiServices* ui = AfxGetUiServices();
    // The node format comes first because it keeps structure and format that plain text loses.
    // When it is present but unreadable the paste ends, without trying the text formats.
    if (ui->HasClipboardFormat(GetNodeListFormat())) {
        std::vector<BYTE> data;
        std::vector<CEditNode*> nodes;
        if (!ui->GetClipboard(GetNodeListFormat(), data) || LoadNodeList(data, &nodes) != NODE_LIST_LOADED)
            return; // damaged data changes nothing
        // LoadNodeList made this window the owner of the nodes, and the step takes them over one
        // by one. The list is captured by reference so that the loop after the step sees exactly
        // those that were not inserted.
        RunEditStep(
            [&](CEditCaret*, CEditUndoList* g) {
                PasteNodes(nodes, g);
                return g->GetCount() > 0 ? TRUE : FALSE;
            },
            EDITCTRL_REPLACES_SELECTION | EDITCTRL_TAKE_FORMAT);
        // What the paste did not take (a model failure ended it early) is freed.
        for (CEditNode* n : nodes) delete n;
        return;
    }
    // The first format that is present decides, with Unicode before cp932 text; if its data is
    // empty or cannot be read, the other is not tried.
    for (UINT format : {(UINT)CF_UNICODETEXT, (UINT)CF_TEXT}) {
        if (!ui->HasClipboardFormat(format)) continue;
        std::vector<BYTE> data;
        if (!ui->GetClipboard(format, data) || data.empty()) return;
        PasteText(ClipboardText(format, data), format == CF_UNICODETEXT);
        return;
    }
}

void CNodeEditCtrl::PasteText(const CStringW& text, BOOL bGaijiLookup) {
    const BOOL vertical = m_Mapper.m_bVertical;
    // The whole text is one step and one Undo. Each character is inserted separately because the
    // font depends on the character. Controls are skipped, so "A", CR, LF, "B" arrives as "AB" on
    // one line.
    RunEditStep(
        [&](CEditCaret* c, CEditUndoList* g) {
            BOOL any = FALSE;
            for (int i = 0; i < text.GetLength() && c->m_pNode; ++i) {
                CStringW one(text.GetAt(i));
                const WCHAR ch = one.GetAt(0);
                if (ch < 0x20 || ch == 0x7F) continue; // line ends and other controls stay out
                const CInputFormatCopy saved(*c);
                ApplyTypedCharFont(c, &one, FALSE, vertical);
                WCHAR substitute = 0;
                // Only Unicode text is looked up, and only from 0x80 on, so ASCII never changes
                // its face here. The lookup is optional. A leading @ in a face name selects the
                // Windows variant of a font for vertical writing.
                if (bGaijiLookup && ch >= 0x80 && g_gaijiLookup && g_gaijiLookup(ch, &substitute))
                    SetInputFaceByName(c, vertical ? "@Orvane Gaiji" : "Orvane Gaiji");
                if (c->m_pNode->InsertChar(c, one, g)) {
                    any = TRUE;
                    saved.RestoreTo(c);
                }
            }
            return any;
        },
        EDITCTRL_REPLACES_SELECTION);
}

// --- the mouse ---

void CNodeEditCtrl::TrackSelection(POINT ptStart, POINT ptEnd) {
    // Both ends are hit-tested anew on each call, so the selection depends only on the two points
    // and not on the way between them. If either misses the text, the last selection stays.
    int startSide = 0, endSide = 0;
    CEditNode* start = HitTestClient(ptStart, &startSide);
    CEditNode* end = HitTestClient(ptEnd, &endSide);
    if (!start || !end) return;
    if (start == end) {
        m_Caret.m_pAnchor = start;
        m_Caret.m_pNode = end;
    } else {
        CEditNode* caret = end;
        // The caret's node marks the end of the selection and is not part of it. When the hit
        // reports the far side of a character, the caret moves on to the next sibling to include
        // it: a drag from the second to the far side of the fifth character puts the caret on the
        // sixth. A line break is left as the end, and so is a node without a next sibling.
        if (endSide && HasBits(end, NodeBits::Character) && !HasBits(end, NodeBits::LineBreak))
            if (CEditNode* next = static_cast<CEditNode*>(end->GetNextSibling())) caret = next;
        m_Caret.m_pNode = caret;
        // A selection is a run of siblings. When the two ends have different parents only the
        // caret moves and no anchor is kept.
        if (start->GetParent() && start->GetParent() == caret->GetParent())
            m_Caret.m_pAnchor = start;
        else
            m_Caret.ClearAnchor();
    }
    SyncCaret(TRUE);
    Invalidate(FALSE);
}

namespace {

// The rubber band of a drag: it draws nothing and hands each change to the window.
class CEditBandTracker : public CRectTracker {
public:
    explicit CEditBandTracker(CNodeEditCtrl* pCtrl) : m_pCtrl(pCtrl) {}
    void DrawTrackerRect(LPCRECT, CWnd*, CDC*, CWnd*) override {}
    void OnChangedRect(const CRect&) override {
        // Along a column of vertical text the band has no area: the corners tell the movement.
        m_bMoved = m_rect.left != m_rect.right || m_rect.top != m_rect.bottom;
        // The first corner is where the button went down and the second is where the mouse is now.
        m_pCtrl->TrackSelection(POINT{m_rect.left, m_rect.top}, POINT{m_rect.right, m_rect.bottom});
    }
    CNodeEditCtrl* m_pCtrl;
    BOOL m_bMoved = FALSE;
};

} // namespace

void CNodeEditCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    // A click that misses every node leaves the caret and the selection as they were, but still
    // brings the focus here.
    CEditNode* hit = HitTestClient(point, nullptr);
    if (hit) {
        m_Caret.ClearAnchor();
        m_Caret.m_pNode = hit;
        m_Caret.m_bKeepRememberedX = 0;
    }
    // The caret's rectangle is refreshed before the focus arrives, since OnSetFocus places the
    // system caret at once.
    if (!HasFocus()) {
        SyncCaret(TRUE);
        SetFocus();
    }
    // The band follows the mouse only while the button is really down.
    if (::GetKeyState(VK_LBUTTON) < 0) {
        // TrackRubberBand runs its own message loop until the button is released, so the tracker
        // can live on the stack. Its last argument lets the rectangle turn over, so on a drag to
        // the left or upwards the first corner stays at the press point, as TrackSelection needs.
        CEditBandTracker band(this);
        // A band that never opened (or was given up) leaves the caret where the click put it.
        band.TrackRubberBand(this, point, TRUE);
        if (!band.m_bMoved) m_Caret.ClearAnchor();
    }
    (void)nFlags;
    SyncCaret(TRUE);
    Invalidate(FALSE);
}

void CNodeEditCtrl::OnLButtonDblClk(UINT, CPoint point) {
    CEditNode* node = HitTestClient(point, nullptr);
    const DWORD type = NodeTypeOf(node);
    // Plain and formula characters select themselves; kanbun characters do nothing more.
    if (type != NodeCode::EditChar && type != NodeCode::EditMathChar) return;
    // The caret has to stand on the node after the selected one, so a character without a next
    // sibling cannot be selected this way.
    CEditNode* next = static_cast<CEditNode*>(node->GetNextSibling());
    if (!next) return;
    m_Caret.m_pAnchor = node;
    m_Caret.m_nAnchorSide = 0;
    m_Caret.m_pNode = next;
    SyncCaret(FALSE);
    Invalidate(FALSE);
    UpdateWindow();
}

void CNodeEditCtrl::OnRButtonDown(UINT, CPoint point) {
    CEditNode* hit = HitTestClient(point, nullptr);
    if (!hit) return;
    BOOL selected = FALSE;
    // A click on a selected node, or on something inside one, keeps the selection so that the menu
    // can copy or cut it. Elsewhere the caret moves to the click first, and a paste goes there.
    for (CEditNode* n : SelectedSiblings(m_Caret))
        if (n == hit || n->HasDescendant(hit)) selected = TRUE;
    if (!selected) {
        m_Caret.ClearAnchor();
        m_Caret.m_pNode = hit;
        SyncCaret(TRUE);
        Invalidate(FALSE);
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    CCommandIconMenu menu(g_pMenuIcons, g_pMenuCaptions);
    if (!menu.LoadMenu(IDR_EDITCTRL_MENU)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    if (g_pMenuCaptions) CCommandIconMenu::MakeOwnerDrawn(popup, g_pMenuCaptions);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

// --- window messages ---

BOOL CNodeEditCtrl::PreTranslateMessage(MSG* pMsg) {
    // The window wants every key, Tab, Enter and Esc among them, before a dialog takes them.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        // Returning TRUE ends the handling of the message, so no WM_CHAR is made from the key.
        // Enter is therefore typed once, here, and does not come again through OnChar. Esc is
        // swallowed so that it does not close a dialog around the window.
        switch (pMsg->wParam) {
        case VK_TAB:
            HandleCursorKey(::GetKeyState(VK_SHIFT) < 0 ? VK_UP : VK_DOWN, FALSE);
            return TRUE;
        case VK_RETURN:
            TypeChar(0x0D);
            return TRUE;
        case VK_ESCAPE:
            return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

int CNodeEditCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    ::SetImeOpen(m_hWnd, TRUE);
    return 0;
}

void CNodeEditCtrl::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
    // The format is not taken from the text here, so a font chosen for the input survives a change
    // of focus.
    SyncCaret(FALSE);
}

void CNodeEditCtrl::OnKillFocus(CWnd* pNewWnd) {
    CWnd::OnKillFocus(pNewWnd);
    // The flag keeps the window from destroying a caret that another window of the same thread has
    // made.
    if (m_bOwnsCaret) ::DestroyCaret();
    m_bOwnsCaret = FALSE;
}

void CNodeEditCtrl::OnDestroy() {
    // The thread's one caret must not outlive the window it stands in.
    if (m_bOwnsCaret) ::DestroyCaret();
    m_bOwnsCaret = FALSE;
    CWnd::OnDestroy();
}

void CNodeEditCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // No exception may leave a message handler, so a failed edit ends here. Every key still goes
    // on to the base class afterwards.
    try {
        if (nChar == VK_DELETE) {
            RunEditStep([](CEditCaret* c, CEditUndoList* g) { return c->m_pNode->DeleteForward(c, g); },
                        EDITCTRL_TAKE_FORMAT);
        } else {
            HandleCursorKey(nChar, ::GetKeyState(VK_SHIFT) < 0);
        }
    } catch (...) {
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CNodeEditCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Ctrl with a letter is that letter's control character, as the keyboard gives it.
    if (::GetKeyState(VK_CONTROL) < 0 && ((nChar >= 'a' && nChar <= 'z') || (nChar >= 'A' && nChar <= 'Z')))
        nChar &= 0x1F;
    const BYTE b = (BYTE)nChar;
    // Only codes that TypeChar acts on are kept from the base class. A byte that follows a pending
    // lead byte always counts as handled, since it belongs to a character already begun.
    const BOOL handled = b >= 0x20 || b == 0x03 || b == 0x16 || b == 0x18 || b == 0x19 || b == 0x1A ||
                         b == 0x08 || b == 0x0D || b == 0x09 || b == 0x01 || m_CharInput.IsLeadBytePending();
    try {
        if (handled) TypeChar(nChar);
    } catch (...) {
    }
    if (!handled) CWnd::OnChar(nChar, nRepCnt, nFlags);
}

LRESULT CNodeEditCtrl::OnImeNotify(WPARAM wParam, LPARAM) {
    const BOOL openStatus = wParam == IMN_SETOPENSTATUS;
    if (openStatus) {
        // The caret's position is already in client coordinates, so it needs no conversion. It is
        // set before the default handling, while the open state is read after it.
        POINT pt = CWnd::GetCaretPos();
        ::SetImeCompositionPos(m_hWnd, &pt);
    }
    Default();
    if (openStatus) {
        // The open state is remembered separately for formulas and for text, by the kind of node
        // the caret stands on.
        if (HasBits(m_Caret.m_pNode, NodeBits::Formula))
            m_bImeOpenForMath = ::IsImeOpen(m_hWnd);
        else
            m_bImeOpenForText = ::IsImeOpen(m_hWnd);
    }
    return 0;
}

// Without the default handling no WM_CHAR messages are made from this one, which would insert the
// text a second time.
LRESULT CNodeEditCtrl::OnImeChar(WPARAM, LPARAM) {
    // The text comes with the composition's result.
    return 0;
}

LRESULT CNodeEditCtrl::OnImeComposition(WPARAM, LPARAM lParam) {
    // Only a finished result is taken here; the composition in progress is left to the default
    // handling. Returning 0 for a result without calling Default also keeps it from being sent
    // again as single characters.
    if (!(lParam & GCS_RESULTSTR)) return Default();
    HIMC imc = ImmGetContext(m_hWnd);
    if (!imc) return Default();
    char buffer[kImeResultBytes];
    // The input method writes no terminator, so the zeros and the space held back serve as one.
    // For UTF-16 1022 bytes are offered, which is 511 units, and for the other code page 1023
    // bytes.
    std::memset(buffer, 0, sizeof buffer);
    CStringW text;
    // Without a keyboard layout to ask, the window layer's contexts give UTF-16.
    const DWORD property = ::GetImeProperty(m_hWnd, IGP_PROPERTY);
    if (!property || (property & IME_PROP_UNICODE)) {
        ImmGetCompositionStringW(imc, GCS_RESULTSTR, buffer, sizeof buffer - sizeof(WCHAR));
        text = CStringW(reinterpret_cast<const WCHAR*>(buffer));
    } else {
        ImmGetCompositionStringA(imc, GCS_RESULTSTR, buffer, sizeof buffer - 1);
        text = CStringW(buffer);
    }
    // The context is released before the text is inserted, so it is not held while the edit runs
    // and notifies the parent.
    ImmReleaseContext(m_hWnd, imc);
    try {
        InsertImeResult(text);
    } catch (...) {
    }
    return 0;
}

LRESULT CNodeEditCtrl::OnPaletteInsert(WPARAM wParam, LPARAM lParam) {
    // The character is in wParam and an optional font pointer in lParam, which must stay valid
    // until this returns. The focus comes first, so the caret is visible and typing can go on here
    // after a click in the palette.
    SetFocus();
    try {
        InsertPaletteChar((WCHAR)wParam, reinterpret_cast<const LOGFONTA*>(lParam));
    } catch (...) {
    }
    return 0;
}

void CNodeEditCtrl::OnEditCopy() {
    CopySelection();
}

void CNodeEditCtrl::OnEditCut() {
    CutSelection();
}

void CNodeEditCtrl::OnEditPaste() {
    try {
        PasteClipboard();
    } catch (...) {
    }
}

BOOL CNodeEditCtrl::OnEraseBkgnd(CDC*) {
    return TRUE; // the paint fills the whole client area
}

BOOL CNodeEditCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (pWnd == this && nHitTest == HTCLIENT) {
        HCURSOR cursor = nullptr;
        // The cursor for vertical text is a resource of the program; if it cannot be loaded, the
        // standard beam is used.
        if (m_Mapper.m_bVertical && AfxGetApp()) cursor = AfxGetApp()->LoadCursor(kVerticalBeamCursor);
        if (!cursor) cursor = ::LoadCursor(nullptr, IDC_IBEAM);
        ::SetCursor(cursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// Does nothing here. OnPaint calls it last, over the text and the selection, with the DC in pixels
// and the origin shifted by m_ptWindowOrigin.
void CNodeEditCtrl::DrawOver(CDC*) {}

void CNodeEditCtrl::OnPaint() {
    CPaintDC dc(this);
    RECT rc;
    GetClientRect(&rc);
    CBrush white(RGB(255, 255, 255));
    dc.FillRect(&rc, &white);
    // A two-pixel sunken border.
    const int w = rc.right - 1, h = rc.bottom - 1;
    // Each entry is one bent line through three points, so two strokes draw two sides of a
    // rectangle.
    struct Line {
        COLORREF color;
        int x1, y1, x2, y2, x3, y3;
    } lines[] = {
        {RGB(128, 128, 128), 0, h, 0, 0, w, 0},                 // outer, top and left
        {RGB(255, 255, 255), 0, h, w, h, w, 0},                 // outer, bottom and right
        {RGB(0, 0, 0), 1, h - 1, 1, 1, w - 1, 1},               // inner, top and left
        {RGB(192, 192, 192), 1, h - 1, w - 1, h - 1, w - 1, 1}, // inner, bottom and right
    };
    for (const Line& l : lines) {
        CPen pen(PS_SOLID, 1, l.color);
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(l.x1, l.y1);
        dc.LineTo(l.x2, l.y2);
        dc.LineTo(l.x3, l.y3);
        // The old pen goes back in before this one is destroyed at the end of the round, because a
        // GDI object must not be deleted while it is selected.
        dc.SelectObject(old);
    }
    try {
        // The text is laid out with the paint DC, so a change of size needs no handler of its own.
        // This also renews m_ptWindowOrigin, which the next lines use.
        LayoutText(&dc);
        dc.SetMapMode(MM_TEXT);
        // The nodes draw in the mapper's device coordinates, and this origin shifts them into the
        // client area. In a vertical window 300 pixels wide the origin is -300, so a node at -20
        // appears at 280, as in DocToClient.
        dc.SetWindowOrg(m_ptWindowOrigin.x, m_ptWindowOrigin.y);
        if (CEditNode* root = GetEditRoot()) {
            EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
            root->Draw(&dc, &m_Mapper, &ctx);
            root->DrawSelection(&dc, &m_Mapper, &m_Caret);
        }
        DrawOver(&dc);
    } catch (...) {
    }
    // Set even when the drawing failed, so TakePainted tells that a paint took place, not that it
    // succeeded.
    m_bPainted = TRUE;
}
