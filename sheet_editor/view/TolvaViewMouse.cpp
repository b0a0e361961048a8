// The mouse in the sheet view: the caret and drag selections, the trackers of the edit modes,
// double-clicks and the context menus.
#include "model/edit/EditChar.h"
#include "model/edit/EditNode.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/SheetTypes.h"
#include "model/textparts/EditFloat.h"
#include "platform/afxwin/WinApp.h"
#include "sheet_editor/view/DragSelection.h"
#include "sheet_editor/view/SelectionTracker.h"
#include "sheet_editor/view/TolvaView.h"
#include "sheet_editor/view/ViewContextMenu.h"
#include "sheet_editor/view/ViewInputIds.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The trackers loop until the button goes up: without the button down (a message sent by a
// program, say) there is nothing to track.
BOOL LeftButtonIsDown() {
    // GetKeyState gives a signed 16-bit value whose top bit is set while the key is held, so a
    // pressed button reads as negative. The toggle bit at the other end does not affect the sign.
    return ::GetKeyState(VK_LBUTTON) < 0;
}

// A null node is allowed: the cast then yields null and the answer is FALSE. A character whose
// content kind is 0 does not count either.
BOOL IsCharacterWithText(CEditNode* n) {
    CEditChar* c = dynamic_cast<CEditChar*>(n);
    return c && (NodeTypeOf(n) & NodeBits::Character) && c->m_nContentKind != 0;
}

// Takes magnitudes, so that a tracker limit stays positive whatever sign the mapping gives: {-40,
// 12} becomes {40, 12}.
SIZE AbsSize(SIZE s) {
    return SIZE{std::abs(s.cx), std::abs(s.cy)};
}

} // namespace

// --- the caret and the selection ---

void CTolvaView::SelectAtPoint(UINT nFlags, CPoint point) {
    // Handles a plain click, a Shift-click and a drag alike. TrackSelection does the hit testing
    // and sets the caret and anchor; what follows here only tidies up after a click, then brings
    // the caret display and the active object into line.
    if (!GetSheet()) return;
    CSelectionTracker band(this);
    band.m_nStyle = CRectTracker::dottedLine;
    band.m_rect = CRect(point.x, point.y, point.x, point.y);
    // TrackSelection reads both flags, so they are set before either branch below can reach it.
    // The first-change flag makes it take a new drag start instead of the one left by the previous
    // drag.
    m_bExtend = (nFlags & MK_SHIFT) || ::GetKeyState(VK_SHIFT) < 0;
    m_bFirstChange = TRUE;
    // A drag along one line of text leaves the band without height: the mouse having moved
    // makes it a drag all the same.
    BOOL dragged = FALSE;
    if (LeftButtonIsDown()) {
        band.TrackRubberBand(this, point, TRUE);
        dragged = band.m_rect.right != point.x || band.m_rect.bottom != point.y;
    } else {
        // The rectangle is still empty here, so both of its ends hit the same point and the click
        // places the caret without any tracking loop.
        TrackSelection(band.m_rect);
    }
    // A click places the caret; a Shift-click keeps the selection it extended.
    if (!dragged && !m_bExtend) {
        // Only a plain click drops the anchor. Side 1 is the trailing half of a character, and the
        // caret stands before its node, so it moves on to the next sibling. With "AB" clicked on
        // the right half of A, the caret's node becomes B. The last sibling has nothing after it
        // and keeps the caret.
        m_Caret.ClearAnchor();
        CEditNode* node = m_Caret.m_pNode;
        if (node && m_Caret.m_nNodeSide == 1 && IsCharacterWithText(node) && node->GetNextSibling())
            m_Caret.m_pNode = static_cast<CEditNode*>(node->GetNextSibling());
    }
    if (m_Caret.m_pNode) SyncCaret(TRUE);
    // A click on an embedded object selects it (its tracker then resizes it); anything else
    // closes an active object.
    ActivateItem(ObjectItemOf(m_Caret.m_pNode));
    Invalidate(FALSE);
}

// The rectangle's left and top are the start of the drag, its right and bottom the present mouse
// position; it need not be normalized. Both ends become document points, are hit-tested to a node
// and side, and ResolveDragSelection turns the two hits into a caret and anchor.
void CTolvaView::TrackSelection(const RECT& rcClient) {
    CEditPrint* sheet = GetSheet();
    if (!sheet) return;
    POINT p1{rcClient.left, rcClient.top}, p2{rcClient.right, rcClient.bottom};
    ClientToDocPoint(&p1);
    ClientToDocPoint(&p2);
    // The start is converted once and kept in document coordinates. If the view scrolls during the
    // drag, converting the same client point again would give a different place in the sheet.
    if (m_bFirstChange) {
        m_ptDragStart = p1;
        m_bFirstChange = FALSE;
    } else {
        p1 = m_ptDragStart;
    }
    // A Shift-drag extends from where the last selection without Shift began.
    if (m_bAnchorPointUnset) {
        // The first selection of all has no earlier anchor, so its own start serves even with
        // Shift down. Afterwards, a click at document point (100, 200) followed by a Shift-click
        // at (500, 200) leaves m_ptAnchor at (100, 200), and the selection runs from there.
        m_bAnchorPointUnset = FALSE;
        m_ptAnchor = p1;
    } else if (!m_bExtend) {
        m_ptAnchor = p1;
    } else {
        p1 = m_ptAnchor;
    }
    // While a name field is edited, both ends are looked up inside that field alone, so a drag
    // cannot select text of the sheet around it.
    CEditNode* within =
        m_nEditMode == VIEW_MODE_NAME_FIELD && m_pEditedNameField ? m_pEditedNameField : sheet;
    DRAG_HIT r{nullptr, 0}, q{nullptr, 0};
    r.pNode = within->HitTest(p1.x, p1.y, &r.nSide);
    q.pNode = within->HitTest(p2.x, p2.y, &q.nSide);
    switch (ResolveDragSelection(&m_Caret, r, q, &m_pLastCaretNode)) {
    case DRAG_NONE:
        // Nothing to show for this movement, so it leaves before the scrolling as well. The other
        // results all go on to AutoScroll with the mouse end of the drag.
        return;
    case DRAG_DROPPED:
        Invalidate(FALSE);
        break;
    case DRAG_ONE_NODE:
        SyncCaret(TRUE);
        break;
    case DRAG_SELECTED:
        SyncCaret(TRUE);
        Invalidate(FALSE);
        break;
    }
    AutoScroll(p2);
}

// Draws the selection straight into the window instead of waiting for a paint message. OnPrepareDC
// comes first so that the device context is set up as it is for ordinary drawing. Without both an
// anchor and a caret node there is no selection to draw.
void CTolvaView::InvertSelectionNow() {
    CEditPrint* sheet = GetSheet();
    if (!sheet || !m_Caret.m_pAnchor || !m_Caret.m_pNode || !GetSafeHwnd()) return;
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    sheet->DrawSelection(&dc, &m_Mapper, &m_Caret);
}

// --- the left button ---

void CTolvaView::OnLButtonDown(UINT nFlags, CPoint point) {
    switch (m_nEditMode) {
    case VIEW_MODE_TEXT:
        // FALSE means that the object's tracker used up the click. Otherwise the click goes on to
        // place the caret, also when it fell on the tracker but changed nothing.
        if (m_pSelection && !TrackSelectedItem(point)) return;
        SelectAtPoint(nFlags, point);
        break;
    case VIEW_MODE_PICTURE:
        TrackPicture(point);
        break;
    case VIEW_MODE_FIELD:
        TrackField(nFlags, point);
        break;
    case VIEW_MODE_NAME_FIELD: {
        CEditPrint* sheet = GetSheet();
        if (!sheet) return;
        POINT doc = point;
        ClientToDocPoint(&doc);
        int side = 0;
        // A click on a floating field goes on editing; one that misses them all ends the name
        // field mode and does not place the caret.
        if (sheet->HitTestFloating(doc.x, doc.y, &side))
            SelectAtPoint(nFlags, point);
        else
            EndNameFieldEdit();
        break;
    }
    default:
        break; // object drag is never entered
    }
}

SIZE CTolvaView::TrackedSize(const RECT& rcClient) {
    // Measured as if the writing were horizontal, then turned.
    const BOOL vertical = m_Mapper.m_bVertical;
    // The flag belongs to the view's own mapper, so it has to be put back before anything else
    // converts a point. A tracked 3000 by 1000 comes back as {1000, 3000} in vertical writing, the
    // order in which the sheet keeps its sizes.
    m_Mapper.m_bVertical = FALSE;
    RECT r = rcClient;
    ClientToDoc(&r);
    m_Mapper.m_bVertical = vertical;
    const SIZE s{r.right - r.left, r.bottom - r.top};
    return vertical ? SIZE{s.cy, s.cx} : s;
}

// The upper left corner stays and the other one moves: a node at (1000, 500) given 3000 by 2000
// ends at (4000, 2500). The node must not be null.
void CTolvaView::ResizeNode(CEditNode* pNode, SIZE size) {
    RECT& rc = pNode->m_Layout.rcNode;
    rc.right = rc.left + size.cx;
    rc.bottom = rc.top + size.cy;
    // A picture keeps its size in the layout fields as well as in the rectangle, and the two must
    // agree.
    if (NodeTypeOf(pNode) == NodeCode::EditGraphic) {
        pNode->m_Layout.nWidth = size.cx;
        pNode->m_Layout.nHeight = size.cy;
    }
    // The parent is marked too, because a node of another size shifts what shares its paragraph.
    // The marks are set before OnUpdate.
    pNode->m_Layout.bRelayout = 1;
    if (CEditNode* paragraph = pNode->GetEditParent()) paragraph->m_Layout.bRelayout = 1;
    if (CTolvaDoc* doc = GetDocument()) doc->SetModifiedFlag(TRUE);
    OnUpdate(nullptr, 0, nullptr);
}

// Returns TRUE when the click should still place the caret, FALSE when it resized the object. A
// negative hit is a point outside the tracker and ends the object's selection.
BOOL CTolvaView::TrackSelectedItem(CPoint point) {
    if (m_ItemTracker.HitTest(point) < 0) {
        m_pSelection = nullptr;
        OnUpdate(nullptr, 0, nullptr);
        return TRUE;
    }
    // Track runs a message loop of its own, so the selection is tested again once it returns. The
    // size then goes to the caret's node, provided that is still an object.
    if (LeftButtonIsDown() && m_ItemTracker.Track(this, point) && m_pSelection) {
        if (NodeTypeOf(m_Caret.m_pNode) == NodeCode::EditObject)
            ResizeNode(m_Caret.m_pNode, TrackedSize(m_ItemTracker.m_rect));
        return FALSE;
    }
    return TRUE;
}

void CTolvaView::TrackPicture(CPoint point) {
    CEditPrint* sheet = GetSheet();
    if (!sheet) return;
    POINT doc = point;
    ClientToDocPoint(&doc);
    BOOL after = FALSE;
    CEditNode* hit = sheet->HitTestField(doc.x, doc.y, &after);
    if (NodeTypeOf(hit) == NodeCode::EditGraphic) m_pResizedPicture = hit;
    // Staying in the mode takes both a picture and a hit on its tracker. Anything else forgets the
    // picture and returns to text editing; that click does not place the caret.
    if (!m_pResizedPicture || m_PictureTracker.HitTest(point) < 0) {
        m_pResizedPicture = nullptr;
        m_nEditMode = VIEW_MODE_TEXT;
        OnUpdate(nullptr, 0, nullptr);
        return;
    }
    if (LeftButtonIsDown() && m_PictureTracker.Track(this, point) && m_pResizedPicture)
        ResizeNode(m_pResizedPicture, TrackedSize(m_PictureTracker.m_rect));
}

// Sets how narrow and how wide a paragraph can be dragged, in device units. The sheet is used
// without a test, so the caller must have checked it.
void CTolvaView::SetFieldLimits() {
    CEditPrint* sheet = GetSheet();
    SIZE least{2000, 500};
    m_Mapper.DocToDeviceSize(&least);
    SIZE area{0, 0};
    sheet->GetTextAreaSize(&area);
    // At least one column, which also keeps the division below from dividing by zero. A text area
    // 40000 wide with two columns and a gap of 1000 gives (40000 - 1000) / 2 = 19500 for each.
    const int columns = std::max(1, sheet->GetColumnCount());
    SIZE column{(area.cx - (columns - 1) * sheet->m_PageSize.m_columnGap) / columns, area.cy};
    m_Mapper.DocToDeviceSize(&column);
    m_FieldTracker.m_sizeMin = AbsSize(least);
    m_FieldTracker.m_sizeMax = AbsSize(column);
    m_FieldTracker.m_nAxis = m_Mapper.m_bVertical ? 1 : 0;
}

void CTolvaView::TrackField(UINT nFlags, CPoint point) {
    CEditPrint* sheet = GetSheet();
    if (!sheet) return;
    if (nFlags & MK_SHIFT) {
        // Shift adds paragraphs whose width then changes together.
        POINT doc = point;
        ClientToDocPoint(&doc);
        BOOL after = FALSE;
        CEditNode* hit = sheet->HitTestField(doc.x, doc.y, &after);
        if (NodeTypeOf(hit) == NodeCode::EditSentence) {
            m_pCurrentField = hit;
            // A paragraph clicked twice with Shift is listed once. It becomes the current field in
            // either case.
            if (!m_FieldList.Find(hit)) m_FieldList.AddTail(hit);
        }
        OnUpdate(nullptr, 0, nullptr);
        return;
    }
    if (!m_pCurrentField || m_FieldTracker.HitTest(point) < 0) {
        m_pCurrentField = nullptr;
        m_FieldList.RemoveAll();
        m_nEditMode = VIEW_MODE_TEXT;
        OnUpdate(nullptr, 0, nullptr);
        return;
    }
    // The limits are device sizes and depend on the mapping and the columns, so they are worked
    // out anew before each drag.
    SetFieldLimits();
    if (!LeftButtonIsDown() || !m_FieldTracker.Track(this, point) || !m_pCurrentField) return;
    RECT r = m_FieldTracker.m_rect;
    ClientToDoc(&r);
    // The converted rectangle may run either way, but a width must be positive.
    const int width = std::abs(r.right - r.left);
    auto setWidth = [width](CEditNode* field) {
        field->m_FixedSize.m_first = width;
        field->SetRelayoutDeep(TRUE);
    };
    // The current field may be in the list as well; it then simply receives the same width twice.
    setWidth(m_pCurrentField);
    for (POSITION pos = m_FieldList.GetHeadPosition(); pos;)
        if (CEditNode* field = static_cast<CEditNode*>(m_FieldList.GetNext(pos))) setWidth(field);
    if (CTolvaDoc* doc = GetDocument()) doc->SetModifiedFlag(TRUE);
    OnUpdate(nullptr, 0, nullptr);
}

// --- double-click ---

void CTolvaView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    CEditPrint* sheet = GetSheet();
    if (sheet && m_nEditMode != VIEW_MODE_NAME_FIELD) {
        POINT doc = point;
        ClientToDocPoint(&doc);
        int side = 0;
        // A floating field under the mouse takes precedence over the caret's node. It is stored
        // before the command is sent, since SendMessage returns only after the command has been
        // handled.
        if (CEditNode* field = sheet->HitTestFloating(doc.x, doc.y, &side)) {
            m_pEditedNameField = field;
            SendMessage(WM_COMMAND, ID_VIEW_EDIT_NAME_FIELD);
            return;
        }
    }
    if (m_nEditMode == VIEW_MODE_TEXT || m_nEditMode == VIEW_MODE_NAME_FIELD) {
        CEditNode* node = m_Caret.m_pNode; // the click before placed it
        switch (NodeTypeOf(node)) {
        case NodeCode::EditGraphic:
            // Posted, not sent, so the command runs after this double-click has been dealt with.
            PostMessage(WM_COMMAND, ID_VIEW_IMAGE_SIZE);
            break;
        case NodeCode::EditObject:
            // The object's server opens it again: its own window with Ctrl, else its primary verb.
            if (COleClientItem* item = ObjectItemOf(node))
                OpenItem(item, (nFlags & MK_CONTROL) || ::GetKeyState(VK_CONTROL) < 0 ? OLEIVERB_OPEN
                                                                                      : OLEIVERB_PRIMARY);
            break;
        case NodeCode::EditChar:
        case NodeCode::EditMathChar: {
            // Exactly the clicked character: it stands before the caret when the click fell on
            // its trailing half.
            CEditNode* other = static_cast<CEditNode*>(m_Caret.m_nNodeSide == 1 ? node->GetPrevSibling()
                                                                                : node->GetNextSibling());
            // In "AB", a click on the right half of A left the caret on B with side 1, so the
            // anchor goes back to A. A click on the left half left it on A, so the anchor goes
            // forward to B. Either way the selection covers A alone.
            if (other) {
                m_Caret.m_pAnchor = other;
                InvertSelectionNow();
            }
            break;
        }
        case NodeCode::EditKanChar:
        case NodeCode::EditKanCR:
        case NodeCode::EditKan:
            PostMessage(WM_COMMAND, ID_VIEW_KUNTEN_FRAME);
            break;
        default:
            break;
        }
    }
    CView::OnLButtonDblClk(nFlags, point);
}

// --- the right button ---

namespace {

// The window whose routing the context menu's commands take: the main frame, else the view.
CWnd* MenuOwner(CWnd* pView) {
    CWnd* main = AfxGetMainWnd();
    // A main window object without a window handle cannot receive commands, so the view stands in
    // for it.
    return main && main->GetSafeHwnd() ? main : pView;
}

} // namespace

void CTolvaView::ShowContextMenu(UINT nMenuId, CPoint ptScreen) {
    CViewContextMenu menu(nMenuId);
    menu.Track(ptScreen, MenuOwner(this));
}

void CTolvaView::OnRButtonDown(UINT nFlags, CPoint point) {
    CEditPrint* sheet = GetSheet();
    // RightClick uses the sheet without testing it, so the test belongs here. The picture and
    // field modes have no context menu.
    if (sheet && (m_nEditMode == VIEW_MODE_TEXT || m_nEditMode == VIEW_MODE_NAME_FIELD)) RightClick(point);
    CView::OnRButtonDown(nFlags, point);
}

void CTolvaView::RightClick(CPoint point) {
    CEditPrint* sheet = GetSheet();
    CPoint screen = point;
    ClientToScreen(&screen);
    POINT doc = point;
    ClientToDocPoint(&doc);
    int side = 0;
    CEditNode* hit = sheet->HitTest(doc.x, doc.y, &side);
    CEditNode* field = sheet->HitTestFloating(doc.x, doc.y, &side);
    // When the sheet finds nothing in name field mode, the field under the mouse is searched
    // itself. Outside every field no menu appears.
    if (!hit && m_nEditMode == VIEW_MODE_NAME_FIELD) {
        if (!field) return;
        hit = field->HitTest(doc.x, doc.y, &side);
    }
    if (!hit) {
        // On a placed name field outside anything it holds: the name field's own menu.
        if (field) {
            m_pEditedNameField = field;
            ShowContextMenu(IDR_VIEW_MENU_NAME_FIELD, screen);
        }
        return;
    }
    // Inside the selection the selection stays; a kanbun block in it calls for the kanbun menu.
    BOOL selected = FALSE;
    // With last below first, the loop does not run at all unless GetSelectionRange fills in a
    // range.
    int first = 0, last = -1;
    if (m_Caret.m_pNode && m_Caret.m_pNode->GetSelectionRange(&m_Caret, &first, &last)) {
        CEditNode* parent = m_Caret.m_pNode->GetEditParent();
        for (int i = first; parent && i <= last && !selected; ++i) {
            CEditNode* n = parent->GetEditChild(i);
            if (NodeTypeOf(n) == NodeCode::EditKan) {
                ShowContextMenu(IDR_VIEW_MENU_KANBUN, screen);
                return;
            }
            selected = n == hit || (n && n->HasDescendant(hit));
        }
    }
    if (!selected) {
        // Outside the selection a right click acts like a click: the old selection goes and the
        // caret moves to the hit node. This comes before the menu, which is chosen by the caret's
        // node.
        m_Caret.ClearAnchor();
        m_Caret.m_pNode = hit;
        SyncCaret(TRUE);
        ActivateItem(ObjectItemOf(hit));
        OnUpdate(nullptr, 0, nullptr);
    }
    ShowContextMenu(ChooseContextMenu(m_Caret.m_pNode), screen);
}
