// The mouse in the sheet view: clicks and drags that place the caret and select, the selection
// across containers, double-clicks, the context menu each place calls for, the trackers of the
// edit modes and leaving name-field editing.
#include "model/sheet/EditSentence.h"
#include "model/sheet/EditTable.h"
#include "model/textparts/EditFloat.h"
#include "model/textparts/EditKan.h"
#include "sheet_editor/view/DragSelection.h"
#include "sheet_editor/view/ViewContextMenu.h"
#include "sheet_editor/view/ViewInputIds.h"
#include "tests/sheet_editor/view/ViewInputTest.h"
#include "tests/sheet_editor/view/ViewTestUtil.h"

#include <QMenu>
#include <QTimer>

namespace {

using printsample::CPartWriter;
using viewtest::ViewInputTest;

// Returns the child, so a test can append a node and keep a pointer to it in one expression.
CEditNode* Add(CEditNode* parent, CEditNode* child) {
    parent->AppendChild(child);
    return child;
}
// Appends a character node and hands it back as the base type, ready to be used as the caret or as
// a hit.
CEditNode* Char(CEditNode* parent, const char16_t* text) {
    return Add(parent, new CEditChar(CStringW(text)));
}

// Paragraph p: a b [table: cell (x y) cell (z)] c; paragraph q: d.
struct CTwoParagraphs {
    // The root stands in for the sheet: p and q are siblings under it, so a drag from one to the
    // other leaves the first paragraph. The named pointers refer to nodes in this tree, so they
    // are good only as long as the struct lives.
    CEditNode root;
    CEditNode *p, *a, *b, *table, *cell1, *x, *y, *cell2, *z, *c, *q, *d;
    CTwoParagraphs() {
        p = Add(&root, new CEditSentence);
        a = Char(p, u"a");
        b = Char(p, u"b");
        table = Add(p, new CEditTable);
        // Both cells sit inside the table, which is itself a child of p between b and c. A hit on
        // x or y is therefore two levels below a hit on a, and the cases need that difference in
        // depth. Cells and paragraphs end in a CEditCR, as on a real sheet.
        cell1 = Add(table, new CEditCell);
        x = Char(cell1, u"x");
        y = Char(cell1, u"y");
        Add(cell1, new CEditCR);
        cell2 = Add(table, new CEditCell);
        z = Char(cell2, u"z");
        Add(cell2, new CEditCR);
        c = Char(p, u"c");
        Add(p, new CEditCR);
        q = Add(&root, new CEditSentence);
        d = Char(q, u"d");
        Add(q, new CEditCR);
    }
};

// Two hits seldom share a parent, but a selection needs two siblings. The cases follow how each
// end is raised to the level where both meet: from x to z the common parent is the table, so the
// ends become cell1 and cell2; from a to y it is the paragraph, so y becomes the table.
TEST(DragSelection, TheSelectionStandsWhereTheTwoEndsMeet) {
    CTwoParagraphs t;
    struct Case {
        const char* name;
        // A hit is a node and the half of it that was met: 0 for the leading half, 1 for the
        // trailing half, which stands for the next sibling. So {a, 1} to {b, 1} gives b as anchor
        // and the table as caret.
        DRAG_HIT from, to;
        CEditNode* last; // the caret node of the selection before
        DragOutcome outcome;
        // The anchor and caret expected afterwards. Where they are null, x or y without a hit on
        // that node, the case tells what was cleared or left alone.
        CEditNode *anchor, *caret;
    } cases[] = {
        {"one node", {t.b, 0}, {t.b, 1}, nullptr, DRAG_ONE_NODE, t.b, t.b},
        {"siblings", {t.a, 0}, {t.c, 0}, nullptr, DRAG_SELECTED, t.a, t.c},
        {"the trailing half means the next", {t.a, 1}, {t.b, 1}, nullptr, DRAG_SELECTED, t.b, t.table},
        {"into a cell: the table", {t.a, 0}, {t.y, 0}, nullptr, DRAG_SELECTED, t.a, t.table},
        {"out of a cell: from the table", {t.x, 0}, {t.c, 0}, nullptr, DRAG_SELECTED, t.table, t.c},
        {"cell to cell: the cells", {t.x, 0}, {t.z, 0}, nullptr, DRAG_SELECTED, t.cell1, t.cell2},
        {"no further than the paragraph, back to the last caret",
         {t.a, 0},
         {t.d, 0},
         t.c,
         DRAG_SELECTED,
         t.a,
         t.c},
        {"no further than the paragraph", {t.a, 0}, {t.d, 0}, t.z, DRAG_SELECTED, nullptr, t.d},
        {"only the end under the mouse", {nullptr, 0}, {t.d, 0}, nullptr, DRAG_DROPPED, nullptr, t.y},
        {"nothing at all", {nullptr, 0}, {nullptr, 0}, nullptr, DRAG_NONE, t.x, t.y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEditCaret caret;
        // The caret starts on x and y, values a resolved drag would not give by chance here.
        // DRAG_NONE must leave both, while DRAG_DROPPED clears the anchor and keeps y.
        caret.m_pAnchor = t.x;
        caret.m_pNode = t.y;
        // A copy, because the function takes the address of the last caret node and the table of
        // cases is const.
        CEditNode* last = c.last;
        EXPECT_EQ(c.outcome, ResolveDragSelection(&caret, c.from, c.to, &last));
        EXPECT_EQ(c.anchor, caret.m_pAnchor);
        EXPECT_EQ(c.caret, caret.m_pNode);
    }
}

// The kanbun block lies inside the float, so the cases also settle which one wins: a caret at k
// has both around it and gets 355, the menu of the nearer one. The container itself as caret node
// counts like a place inside it, and no caret node gives the plain text menu, 316.
TEST(ContextMenus, TheCaretsSurroundingsChooseTheMenu) {
    CEditNode root;
    CEditNode* paragraph = Add(&root, new CEditSentence);
    CEditNode* plain = Char(paragraph, u"a");
    CEditNode* frame = Add(paragraph, new CEditFloat);
    CEditNode* inFrame = Char(frame, u"f");
    CEditNode* kan = Add(frame, new CEditKan);
    CEditNode* inKan = Char(kan, u"k");
    // Text boxes and page breaks are the paragraph class with another node code, so the menu has
    // to be chosen by the code and not by the C++ type.
    CEditNode* box = Add(&root, new CEditSentence(NodeCode::EditGai));
    CEditNode* inBox = Char(box, u"g");
    CEditNode* pageBreak = Add(&root, new CEditSentence(NodeCode::EditKaiPage));
    CEditNode* marker = Add(pageBreak, new CEditCR);
    struct Case {
        CEditNode* caret;
        UINT menu;
    } cases[] = {
        {plain, 316}, {inFrame, 335}, {frame, 335},  {inKan, 355},
        {kan, 355},   {inBox, 339},   {marker, 350}, {nullptr, 316},
    };
    for (const Case& c : cases) EXPECT_EQ(c.menu, ChooseContextMenu(c.caret));
}

// Presses at `from` and lets go at the last point after moving through the others; the view's
// tracking loop runs while the press is handled.
class MouseTest : public ViewInputTest {
protected:
    // A client point inside the node's rectangle, given as fractions of its width and height. For
    // a character 20 pixels wide whose left edge is at 100, fx 0.25 gives 105, in the leading
    // half, and 0.75 gives 115, in the trailing half. The rectangle comes from the layout, so the
    // tests paint before they ask for a point.
    QPoint At(CEditNode* n, double fx = 0.5, double fy = 0.5) {
        RECT rc = n->m_Layout.rcNode;
        view->DocToClient(&rc);
        return QPoint(rc.left + (int)((rc.right - rc.left) * fx), rc.top + (int)((rc.bottom - rc.top) * fy));
    }
    // The press does not return until the tracking loop ends, so the moves and the release are
    // queued on a timer first and reach the loop from inside it. Sent after the press, they would
    // come too late to end the loop.
    void Drag(std::vector<QPoint> path, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QWidget* w = view->GetWidget();
        // Shift is held as a key, so that the trackers see it while the mouse moves.
        const bool shift = keys & Qt::ShiftModifier;
        if (shift) QTest::keyPress(w, Qt::Key_Shift);
        QTimer::singleShot(0, w, [w, path, keys]() {
            for (size_t i = 1; i < path.size(); ++i) QTest::mouseMove(w, path[i]);
            QTest::mouseRelease(w, Qt::LeftButton, keys, path.back());
        });
        QTest::mousePress(w, Qt::LeftButton, keys, path.front());
        if (shift) QTest::keyRelease(w, Qt::Key_Shift);
        // Lets the messages left over from the gesture be handled before the test looks at the
        // result.
        AfxPumpMessages();
    }
    // A path of one point has no moves, as the loop over the path starts at index 1: the button is
    // pressed and released on the same spot.
    void Click(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) { Drag({at}, keys); }
    // The text of the selected siblings, or an empty string when there is no selection. The range
    // is a pair of inclusive child indexes under the caret node's parent: with the anchor on い and
    // the caret on え it covers い and う.
    std::string Selected() {
        CEditCaret& c = view->GetCaret();
        int first, last;
        if (!c.m_pNode || !c.m_pNode->GetSelectionRange(&c, &first, &last)) return "";
        std::string out;
        for (int i = first; i <= last; ++i) out += Text(c.m_pNode->GetEditParent()->GetEditChild(i));
        return out;
    }
};

TEST_F(MouseTest, AClickPutsTheCaretBeforeOrAfterTheCharacterItHits) {
    OpenText([](CPartWriter& t) {
        t.m_face = u"ＭＳ 明朝";
        t.Text(u"あいう").EndLine();
    });
    PaintNow();
    Click(At(FindChar(u"い"), 0.25));
    EXPECT_EQ(FindChar(u"い"), view->GetCaretNode());
    EXPECT_FALSE(view->GetCaret().m_pAnchor);
    // The caret stands before its node, so "after い" is expressed as the caret node う.
    Click(At(FindChar(u"い"), 0.75));
    EXPECT_EQ(FindChar(u"う"), view->GetCaretNode());
    EXPECT_FALSE(view->GetCaret().m_pAnchor);
    // The caret takes the format of the text before it.
    EXPECT_STREQ(FindChar(u"い")->m_Layout.lf.lfFaceName, view->GetCaret().m_InputFont.lfFaceName);
}

TEST_F(MouseTest, InVerticalWritingTheLowerHalfIsAfter) {
    OpenText(
        [](CPartWriter& t) {
            t.m_face = u"ＭＳ 明朝";
            t.Text(u"あいう").EndLine();
        },
        true);
    PaintNow();
    // The lines run downwards here, so the height fraction decides between before and after, while
    // the point stays in the middle of the width.
    Click(At(FindChar(u"い"), 0.5, 0.25));
    EXPECT_EQ(FindChar(u"い"), view->GetCaretNode());
    Click(At(FindChar(u"い"), 0.5, 0.75));
    EXPECT_EQ(FindChar(u"う"), view->GetCaretNode());
    // Both ends are in the upper half, so the drag runs from before あ to before う and leaves う
    // out.
    Drag({At(FindChar(u"あ"), 0.5, 0.25), At(FindChar(u"う"), 0.5, 0.25)});
    EXPECT_EQ("あい", Selected());
    SavePng(Grab(), "sheet_view_vertical_selection");
}

TEST_F(MouseTest, DragsSelectAndShiftClickExtendsFromTheDragsStart) {
    OpenText([](CPartWriter& t) {
        t.m_face = u"ＭＳ 明朝";
        t.Text(u"あいうえお").EndLine();
    });
    PaintNow();
    // Starts before い, crosses う and stops in the leading half of え, so え becomes the caret node
    // but is not selected.
    Drag({At(FindChar(u"い"), 0.25), At(FindChar(u"う")), At(FindChar(u"え"), 0.25)});
    EXPECT_EQ("いう", Selected());
    EXPECT_EQ(FindChar(u"え"), view->GetCaretNode());
    SavePng(Grab(), "sheet_view_drag_selection");
    // Shift: from where that drag began to the new point.
    Click(At(FindChar(u"お"), 0.25), Qt::ShiftModifier);
    EXPECT_EQ("いうえ", Selected());
    // A plain click drops it.
    Click(At(FindChar(u"あ"), 0.25));
    EXPECT_EQ("", Selected());
    EXPECT_EQ(FindChar(u"あ"), view->GetCaretNode());
}

TEST_F(MouseTest, ADragFromTextIntoACellSelectsTheWholeTable) {
    OpenText([](CPartWriter& t) {
        t.m_face = u"ＭＳ 明朝";
        t.Text(u"あい").Table(1, 2, [](CPartWriter& c, int, int k) { c.Text(k ? u"右" : u"左").EndLine(); });
        t.Text(u"う").EndLine();
    });
    PaintNow();
    // The drag ends in the second cell, since the writer puts 右 where k is 1. The caret must come
    // out of the cell to the table, whose parent is the paragraph that also holds い, the anchor.
    Drag({At(FindChar(u"い"), 0.25), At(FindChar(u"右"))});
    CEditCaret& caret = view->GetCaret();
    EXPECT_EQ(FindChar(u"い"), caret.m_pAnchor);
    EXPECT_EQ(NodeCode::EditTable, NodeTypeOf(view->GetCaretNode()));
    EXPECT_EQ(Paragraph(), view->GetCaretNode()->GetParent());
}

TEST_F(MouseTest, ADoubleClickSelectsTheOneCharacter) {
    OpenText([](CPartWriter& t) {
        t.m_face = u"ＭＳ 明朝";
        t.Text(u"あいう").EndLine();
    });
    PaintNow();
    // The press at 0.75 first puts the caret after い, on う. The double-click must still select い,
    // the character under the mouse, and not the one at the caret.
    for (double half : {0.25, 0.75}) {
        SCOPED_TRACE(half);
        const QPoint p = At(FindChar(u"い"), half);
        view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x(), p.y()));
        view->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(p.x(), p.y()));
        EXPECT_EQ("い", Selected());
    }
    std::vector<MSG> posted;
    // Keeps the commands that are posted and passes over those that are sent. The spy writes to
    // the local vector through a reference, so it must be removed before the test returns.
    AfxSetMessageSpy([&](const MSG& m, BOOL bPosted) {
        if (bPosted && m.message == WM_COMMAND) posted.push_back(m);
    });
    // The text sheet has neither a picture nor kanbun, so a sample sheet with both takes its
    // place.
    CloseWindow();
    OpenWindow();
    Open(1);
    Focus();
    PaintNow();
    // On a picture the picture-resize command, on a kanbun character the kunten dialog's.
    for (CEditNode* n : {Find(NodeCode::EditGraphic), FindChar(u"学")}) {
        const QPoint p = At(n);
        view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x(), p.y()));
        view->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(p.x(), p.y()));
    }
    // Removed ahead of the assertion below, which returns from the test when it fails and would
    // otherwise leave the spy pointing at a dead vector.
    AfxSetMessageSpy(nullptr);
    ASSERT_EQ(2u, posted.size());
    // The low word of a WM_COMMAND's wParam is the command id.
    EXPECT_EQ((WPARAM)ID_VIEW_IMAGE_SIZE, LOWORD(posted[0].wParam));
    EXPECT_EQ((WPARAM)ID_VIEW_KUNTEN_FRAME, LOWORD(posted[1].wParam));
}

// The ids of a menu resource's popup, separators as 0.
std::vector<UINT> MenuIds(UINT id) {
    // A menu without a popup gives an empty list.
    CViewContextMenu menu(id);
    std::vector<UINT> ids;
    for (int i = 0; menu.GetPopup() && i < menu.GetPopup()->GetMenuItemCount(); ++i)
        ids.push_back(menu.GetPopup()->GetMenuItemID(i));
    return ids;
}

TEST_F(MouseTest, TheRightButtonShowsTheMenuOfThePlaceItHits) {
    OpenText([](CPartWriter& t) {
        t.m_face = u"ＭＳ 明朝";
        t.Text(u"あいう").Kanbun(false, u"学", u"ビテ", u"", u"レ", u"", u"。", u"").Text(u"え").EndLine();
    });
    PaintNow();
    // The answer is set before the click, so that it is ready when the view asks for the menu. The
    // result is the item ids of the popup request, to be compared with those of the menu resource.
    auto rightClick = [&](QPoint at) {
        ui.AnswerPopupMenu(0);
        QTest::mouseClick(view->GetWidget(), Qt::RightButton, Qt::NoModifier, at);
        AfxPumpMessages();
        const CScriptedUiServices::CRequest* r = ui.Last(CScriptedUiServices::CRequest::PopupMenu);
        return r ? r->ids : std::vector<UINT>();
    };
    // Outside the selection the caret moves to the node first.
    view->GetCaret().m_pAnchor = FindChar(u"あ");
    // Selects あ alone, since the caret node い is not part of the selection; う, clicked next, is
    // outside it.
    view->SetCaretNode(FindChar(u"い"));
    EXPECT_EQ(MenuIds(316), rightClick(At(FindChar(u"う"))));
    EXPECT_EQ(FindChar(u"う"), view->GetCaretNode());
    EXPECT_FALSE(view->GetCaret().m_pAnchor);
    // Inside it the selection stays.
    view->GetCaret().m_pAnchor = FindChar(u"あ");
    view->SetCaretNode(FindChar(u"う"));
    EXPECT_EQ(MenuIds(316), rightClick(At(FindChar(u"い"))));
    EXPECT_EQ(FindChar(u"あ"), view->GetCaret().m_pAnchor);
    // In a kanbun block, and with a kanbun block in the selection before the point.
    EXPECT_EQ(MenuIds(355), rightClick(At(FindChar(u"学"))));
    // The anchor is the block and the caret node is え just after it, so the block is what is
    // selected. The caret itself stands in plain text, and the menu must come from the selection
    // instead.
    view->GetCaret().m_pAnchor = Find(NodeCode::EditKan);
    view->SetCaretNode(FindChar(u"え"));
    EXPECT_EQ(MenuIds(355), rightClick(At(Find(NodeCode::EditKan), 0.5, 0.5)));
    // Two empty lists would also compare equal above, so the menu is shown to have its items,
    // beginning with Cut.
    ASSERT_EQ(20u, MenuIds(316).size());
    EXPECT_EQ((UINT)ID_VIEW_EDIT_CUT, MenuIds(316)[0]);
}

TEST_F(MouseTest, TheContextMenusOnTheScreen) {
    OpenText([](CPartWriter& t) { t.Text(u"あ").EndLine(); });
    for (UINT id : {316u, 335u, 339u, 340u, 350u, 355u}) {
        SCOPED_TRACE(id);
        CViewContextMenu menu(id);
        ASSERT_TRUE(menu.GetPopup());
        QMenu* shown = QmBuildPopup(menu.GetPopup()->GetSafeHmenu(), view, nullptr);
        // QMenu::popup returns at once, unlike exec, so the test can go on to take the picture of
        // the open menu.
        shown->popup(QPoint(0, 0));
        AfxPumpMessages();
        const QImage image = shown->grab().toImage();
        SavePng(image, "sheet_view_context_menu_" + std::to_string(id));
        EXPECT_GT(image.height(), 10);
        shown->hide();
        delete shown;
    }
}

TEST_F(MouseTest, APictureTrackerResizesAndShiftKeepsTheProportions) {
    OpenWindow();
    Open(1);
    Focus();
    CEditNode* picture = Find(NodeCode::EditGraphic);
    // Copied by value, because the drag changes the picture's layout in place.
    const SIZE before{picture->m_Layout.nWidth, picture->m_Layout.nHeight};
    view->SetEditMode(VIEW_MODE_PICTURE);
    view->m_pResizedPicture = picture;
    view->Invalidate(FALSE);
    PaintNow(); // the tracker takes the picture's place
    RECT rc = picture->m_Layout.rcNode;
    view->DocToClient(&rc);
    // Three pixels beyond the picture's corner, where the tracker's handle is.
    const QPoint corner(rc.right + 3, rc.bottom + 3);
    // The drag ends 60 pixels to the right but only 10 down, which without Shift would distort the
    // picture. The ratio check below therefore depends on the key being held.
    Drag({corner, corner + QPoint(30, 30), corner + QPoint(60, 10)}, Qt::ShiftModifier);
    const SIZE after{picture->m_Layout.nWidth, picture->m_Layout.nHeight};
    EXPECT_GT(after.cx, before.cx);
    EXPECT_NEAR((double)before.cx / before.cy, (double)after.cx / after.cy, 0.05);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(VIEW_MODE_PICTURE, view->GetEditMode());
    // A click away from it ends the mode and leaves the picture as it is.
    Click(QPoint(5, 5));
    EXPECT_EQ(VIEW_MODE_TEXT, view->GetEditMode());
    EXPECT_FALSE(view->m_pResizedPicture);
    EXPECT_EQ(after.cx, picture->m_Layout.nWidth);
}

TEST_F(MouseTest, AFieldIsHeldBetweenTwentyMillimetresAndOneColumn) {
    OpenText([](CPartWriter& t) { t.Text(u"設問").EndLine(); });
    CEditNode* field = Paragraph();
    view->SetEditMode(VIEW_MODE_FIELD);
    view->m_pCurrentField = field;
    // The field is made the current one and also put in the list, the state the view has when a
    // field is being resized.
    view->m_FieldList.AddTail(field);
    view->Invalidate(FALSE);
    PaintNow();
    // The corner: a one-line field is too low for handles in the middle of its edges.
    auto dragRightEdge = [&](int dx) {
        RECT rc = field->m_Layout.rcNode;
        view->DocToClient(&rc);
        const QPoint edge(rc.right + 3, rc.bottom + 3);
        Drag({edge, edge + QPoint(dx / 2, 0), edge + QPoint(dx, 0)});
        view->Invalidate(FALSE);
        PaintNow();
    };
    SIZE area;
    Sheet()->GetTextAreaSize(&area);
    // Far more pixels than the field is wide, so the width has to stop at the lower limit. Sizes
    // are in hundredths of a millimetre: 2000 is 20 mm, and the tolerance of 30 is 0.3 mm.
    dragRightEdge(-2000);
    EXPECT_NEAR(2000, field->m_FixedSize.m_first, 30); // 20 mm
    dragRightEdge(+3000);
    EXPECT_NEAR(area.cx, field->m_FixedSize.m_first, 30); // the one column
    EXPECT_TRUE(doc->IsModified());
    // Resizing a field marks the document as modified but records no undo action.
    EXPECT_EQ(0, UndoCount());
    // A click outside the tracker ends the mode.
    Click(QPoint(2, 2));
    EXPECT_EQ(VIEW_MODE_TEXT, view->GetEditMode());
    EXPECT_EQ(0, view->m_FieldList.GetCount());
}

TEST_F(MouseTest, ShiftClickAddsFieldsWhoseWidthChangesTogether) {
    OpenWindow();
    Open(1);
    Focus();
    CEditNode* first = Paragraph(0);
    CEditNode* second = nullptr;
    // Takes the first visible paragraph after the first one. Text boxes, page breaks and hidden
    // paragraphs are passed over, as the test needs a field it can click.
    for (int i = 1; i < Sheet()->GetChildCount() && !second; ++i)
        if (Paragraph(i)->IsVisible() && NodeTypeOf(Paragraph(i)) == NodeCode::EditSentence)
            second = Paragraph(i);
    ASSERT_TRUE(second);
    view->SetEditMode(VIEW_MODE_FIELD);
    view->m_pCurrentField = first;
    view->m_FieldList.AddTail(first);
    view->Invalidate(FALSE);
    PaintNow();
    Click(At(second), Qt::ShiftModifier);
    EXPECT_EQ(second, view->m_pCurrentField);
    EXPECT_EQ(2, view->m_FieldList.GetCount());
    view->Invalidate(FALSE);
    PaintNow();
    // The tracker is now around the second field, the current one, so its corner is the one to
    // drag.
    RECT rc = second->m_Layout.rcNode;
    view->DocToClient(&rc);
    const QPoint corner(rc.right + 3, rc.bottom + 3);
    Drag({corner, corner + QPoint(-200, 0)});
    // The first field was not dragged itself. A fixed width on it, equal to the second's, shows
    // that the change went to the whole list.
    EXPECT_LT(0, first->m_FixedSize.m_first);
    EXPECT_EQ(first->m_FixedSize.m_first, second->m_FixedSize.m_first);
}

TEST_F(MouseTest, LeavingNameFieldEditingByAClickRecordsItsUndo) {
    OpenWindow();
    Open(1);
    Focus();
    PaintNow();
    CEditNode& layer = Sheet()->m_NameLayer;
    ASSERT_LT(0, layer.GetChildCount());
    CEditNode* placed = layer.GetEditChild(0);
    CEditNode* caretBefore = view->GetCaretNode();
    // Saved before the mode changes, since leaving the mode puts the caret back to this place, as
    // checked below.
    view->SaveCaret();
    view->SetEditMode(VIEW_MODE_NAME_FIELD);
    view->SetEditedNameField(placed);
    // The person edits the field: a character in it.
    CEditNode* first = placed->GetFirstLeafStop();
    ASSERT_TRUE(first);
    // Inserted straight into the tree and not typed, so it records no undo of its own and the one
    // action counted below comes from leaving the mode.
    first->InsertBefore(new CEditChar(CStringW(u"済")));
    // A click outside the name field.
    RECT page = Paragraph()->m_Layout.rcNode;
    view->DocToClient(&page);
    const QPoint outside(page.right - 5, page.bottom - 5);
    view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(outside.x(), outside.y()));
    EXPECT_EQ(VIEW_MODE_TEXT, view->GetEditMode());
    EXPECT_EQ(caretBefore, view->GetCaretNode());
    ASSERT_EQ(1, UndoCount());
    CEditUndoList* group = NewestAction();
    // At least three entries: the leaving of the mode, with the field and the old mode, then the
    // removal of the placed fields, and an insertion at the end. With exactly three, the last is
    // at index 2.
    ASSERT_LE(3, group->GetCount());
    EXPECT_EQ(UndoOp::LeaveNameField, group->GetAt(0)->m_nOperation);
    EXPECT_EQ(placed, group->GetAt(0)->m_pNode);
    EXPECT_EQ(VIEW_MODE_NAME_FIELD, group->GetAt(0)->m_nOldValue);
    EXPECT_EQ(UndoOp::RemovedAt, group->GetAt(1)->m_nOperation);
    EXPECT_EQ(UndoOp::InsertedAt, group->GetAt(group->GetCount() - 1)->m_nOperation);
    // The template and every placed field are the edited field now.
    EXPECT_TRUE(FindChar(u"済", &Sheet()->m_NameTemplate));
    EXPECT_TRUE(FindChar(u"済", layer.GetEditChild(0)));
    // The layer holds a new node in place of the edited one. The old one stays known to the undo
    // group, which can put the same node back.
    EXPECT_NE(placed, layer.GetEditChild(0));
}

// The template is part of what leaving name-field editing records: undo gives it back as it
// was, so that the next save does not bring the edit back.
TEST_F(MouseTest, UndoingANameFieldEditGivesBackTheTemplateToo) {
    OpenWindow();
    Open(1);
    Focus();
    PaintNow();
    CEditNode& layer = Sheet()->m_NameLayer;
    ASSERT_LT(0, layer.GetChildCount());
    // The template as text, so that a change in its structure shows as well as a changed
    // character.
    auto dumpTemplate = [this] {
        std::string s;
        sheetdump::DumpNode(s, &Sheet()->m_NameTemplate, 0);
        return s;
    };
    const std::string tmpl = dumpTemplate();
    const int placedCount = layer.GetChildCount();
    CEditNode* placed = layer.GetEditChild(0);
    view->SaveCaret();
    view->SetEditMode(VIEW_MODE_NAME_FIELD);
    view->SetEditedNameField(placed);
    // The edit goes into the placed field; the template gets it when the mode ends, which the
    // assertion after that confirms before undo is tried.
    placed->GetFirstLeafStop()->InsertBefore(new CEditChar(CStringW(u"済")));
    view->EndNameFieldEdit();
    ASSERT_TRUE(FindChar(u"済", &Sheet()->m_NameTemplate));
    view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_UNDO);
    EXPECT_FALSE(FindChar(u"済", &Sheet()->m_NameTemplate));
    EXPECT_EQ(tmpl, dumpTemplate());
    EXPECT_EQ(placedCount, layer.GetChildCount());
    // The very node that was edited is back, not a copy of it.
    EXPECT_EQ(placed, layer.GetEditChild(0));
    // Redo makes the edit the template again.
    view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_REDO);
    EXPECT_TRUE(FindChar(u"済", &Sheet()->m_NameTemplate));
}

} // namespace
