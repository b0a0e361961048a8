// The sheet view in its window: the initial update, the update hints, scrolling, zoom, the page
// pane and the editing sequence.
#include "model/core/Switches.h"
#include "model/draw/DefaultFonts.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditUndo.h"
#include "sheet_editor/view/SheetPaint.h"
#include "sheet_editor/view/ViewTexts.h"
#include "tests/sheet_editor/view/ViewTestUtil.h"
#include "tests/sheet_editor/view/ViewWindowTest.h"

#include <QScrollBar>

#include <functional>

#include <cstring>

namespace {

using viewtest::ViewWindowTest;

CEditNode* FirstParagraph(CEditPrint* sheet) {
    return sheet->GetEditChild(0);
}

// The page rectangle on screen.
RECT PageOnScreen(CTolvaView* view, int page) {
    RECT rc = SheetPageRect(view->GetSheet(), page);
    view->DocToClient(&rc);
    return rc;
}

// The first character of the first paragraph shown on that page.
CEditNode* FirstOnPage(CEditPrint* sheet, int page) {
    for (int i = 0; i < sheet->GetChildCount(); ++i) {
        CEditNode* p = sheet->GetEditChild(i);
        if (p->IsVisible() && p->GetChildCount() && p->GetEditChild(0)->m_Layout.nPage == page)
            return p->GetEditChild(0);
    }
    return nullptr;
}

bool IsEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

TEST_F(ViewWindowTest, InitialUpdateStartsAtTheSheetsTop) {
    OpenWindow();
    Open(2);
    EXPECT_EQ(std::vector<BOOL>{FALSE}, host.m_frameVertical);
    ASSERT_FALSE(host.m_comboShown.empty());
    EXPECT_EQ(100, host.m_comboShown.back());
    EXPECT_EQ(FirstParagraph(Sheet())->GetEditChild(0), view->GetCaretNode());
    EXPECT_EQ(0, view->GetMapper().m_nOriginX);
    EXPECT_EQ(0, view->GetMapper().m_nOriginY);
    SIZE extent;
    Sheet()->GetDocumentExtent(&extent);
    EXPECT_EQ(extent.cy, Bar(SB_VERT).nMax);
    EXPECT_EQ(0, Bar(SB_VERT).nPos);
    EXPECT_LT(1, Sheet()->m_nPageCount);
    // The second page's top lies two gaps and one page below the sheet's top.
    const RECT second = SheetPageRect(Sheet(), 2);
    SIZE page;
    Sheet()->GetPageSize(&page);
    EXPECT_EQ(2 * Sheet()->m_nPageGapY + page.cy, second.top);
}

TEST_F(ViewWindowTest, AVerticalSheetStartsWithItsFirstColumnOnTheRight) {
    OpenWindow();
    Open(2, true);
    EXPECT_TRUE(view->GetMapper().m_bVertical);
    EXPECT_EQ(std::vector<BOOL>{TRUE}, host.m_frameVertical);
    const SCROLLINFO h = Bar(SB_HORZ);
    ASSERT_LT(0, h.nMax);
    EXPECT_EQ(h.nMax - (int)h.nPage, h.nPos); // the bar at its right end
    // The first page stands at the right edge, one gap in; the second to its left.
    const RECT first = PageOnScreen(view, 1), second = PageOnScreen(view, 2);
    SIZE gap{Sheet()->m_nPageGapY, 0};
    view->GetMapper().DocToDeviceSize(&gap);
    EXPECT_NEAR(view->GetClientSize().cx - std::abs(gap.cy), first.right, 1);
    EXPECT_LT(second.right, first.left);
}

TEST_F(ViewWindowTest, UpdateHints) {
    OpenWindow();
    Open(2);
    struct Case {
        int hint;
        bool lays_out, resets, repaints_all;
    } cases[] = {
        {0, true, false, true},  {3, true, false, true},   {4, true, false, true},
        {2, false, true, false}, {7, false, false, false}, {-1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hint " + std::to_string(c.hint));
        view->OnInitialUpdate();
        // A character the model has not laid out yet, and a scroll origin past the sheet's end.
        CEditNode* paragraph = FirstParagraph(Sheet());
        CEditChar* added = new CEditChar(CStringW(u"新"));
        paragraph->InsertChild(0, added);
        paragraph->SetSentenceDirty(TRUE);
        view->GetMapper().m_nOriginY = 5000;
        view->UpdateScrollRange(nullptr);
        view->GetMapper().m_nOriginY = 10000000;
        const SCROLLINFO before = Bar(SB_VERT);
        ASSERT_EQ(5000, before.nPos);
        PaintNow();
        view->OnUpdate(nullptr, c.hint, nullptr);
        EXPECT_EQ(c.lays_out, !IsEmpty(added->m_Layout.rcNode));
        EXPECT_EQ(c.resets, view->GetCaretNode() == nullptr);
        const SCROLLINFO after = Bar(SB_VERT);
        if (c.lays_out)
            EXPECT_EQ(after.nMax - (int)after.nPage, view->GetMapper().m_nOriginY); // held to the end
        else
            EXPECT_EQ(before.nPos, after.nPos); // the bars stay as they were
        const RECT update = UpdateRect();
        const SIZE client = view->GetClientSize();
        if (c.repaints_all)
            EXPECT_EQ((RECT{0, 0, client.cx, client.cy}), update);
        else
            EXPECT_TRUE(IsEmpty(update)) << update;
        paragraph->RemoveChild(added);
        delete added;
    }
}

TEST_F(ViewWindowTest, NodeHintsRepaintTheNodeOnly) {
    OpenWindow();
    Open(1);
    CEditNode* node = FirstParagraph(Sheet())->GetEditChild(2);
    RECT rc = node->m_Layout.rcNode;
    view->DocToClient(&rc);
    PaintNow();
    view->OnUpdate(nullptr, 5, node);
    EXPECT_EQ((RECT{rc.left - 1, rc.top - 1, rc.right + 2, rc.bottom + 2}), UpdateRect());
    PaintNow();
    view->OnUpdate(nullptr, 1, node); // an embedded object's tracker, handles outside
    const RECT tracker = UpdateRect();
    EXPECT_LT(tracker.left, rc.left);
    EXPECT_GT(tracker.bottom, rc.bottom);
    PaintNow();
    view->OnUpdate(nullptr, 5, nullptr); // no node: nothing
    EXPECT_TRUE(IsEmpty(UpdateRect()));
}

TEST_F(ViewWindowTest, ZoomDialogRescalesWithoutRememberingTheZoom) {
    OpenWindow();
    Open(1);
    const RECT at100 = PageOnScreen(view, 1);
    host.m_nDialogAnswer = 200;
    view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM);
    EXPECT_EQ(std::vector<int>{100}, host.m_dialogStartedWith);
    EXPECT_EQ(200, view->GetMapper().m_nZoom);
    EXPECT_EQ(200, host.m_comboShown.back());
    EXPECT_EQ(100, host.GetRememberedZoom());
    const RECT at200 = PageOnScreen(view, 1);
    EXPECT_NEAR(2 * (at100.right - at100.left), at200.right - at200.left, 1);
    EXPECT_NEAR(2 * (at100.bottom - at100.top), at200.bottom - at200.top, 1);

    host.m_nDialogAnswer = 0; // cancelled
    view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM);
    EXPECT_EQ(200, view->GetMapper().m_nZoom);
    // A reset takes the remembered zoom again.
    view->OnUpdate(nullptr, 2, nullptr);
    EXPECT_EQ(100, view->GetMapper().m_nZoom);
}

TEST_F(ViewWindowTest, ZoomComboSelectionAndEnterAreRemembered) {
    OpenWindow();
    Open(1);
    host.SetCombo(150);
    view->OnCmdMsg(ID_ZOOM_COMBO, CBN_SELCHANGE, nullptr, nullptr);
    EXPECT_EQ(150, view->GetMapper().m_nZoom);
    EXPECT_EQ(150, host.GetRememberedZoom());
    EXPECT_EQ(view, CWnd::GetFocus());

    host.SetCombo(50);
    NMHDR enter{};
    enter.idFrom = ID_ZOOM_COMBO;
    enter.code = ZOOM_NOTIFY_ENTER;
    EXPECT_EQ(1, view->SendMessage(WM_NOTIFY, ID_ZOOM_COMBO, (LPARAM)&enter));
    EXPECT_EQ(50, view->GetMapper().m_nZoom);
    EXPECT_EQ(50, host.GetRememberedZoom());
    // The remembered zoom is what a reset takes.
    view->OnUpdate(nullptr, 2, nullptr);
    EXPECT_EQ(50, view->GetMapper().m_nZoom);
}

TEST_F(ViewWindowTest, PagePaneShowsTheCaretsPage) {
    OpenWindow();
    Open(2);
    auto pane = [&]() {
        CCmdUIState state(ID_INDICATOR_PAGE);
        state.DoUpdate(view, FALSE);
        return state.m_strText;
    };
    EXPECT_EQ(CString("  1") + ViewText(kPageWord), pane()); // right-aligned in three places
    CEditNode* second = FirstOnPage(Sheet(), 2);
    ASSERT_TRUE(second);
    view->SetCaretNode(second);
    EXPECT_EQ(CString("  2") + ViewText(kPageWord), pane());
    view->SetCaretNode(nullptr);
    EXPECT_EQ(CString(), pane());
}

TEST_F(ViewWindowTest, LineBreakMarksCommandTogglesAndChecks) {
    OpenWindow();
    Open(1);
    const int before = ShowLineBreakMarks;
    auto checked = [&]() {
        CCmdUIState state(ID_VIEW_LINE_BREAKS);
        state.DoUpdate(view, FALSE);
        EXPECT_TRUE(state.m_bEnabled);
        return state.m_nCheck;
    };
    PaintNow();
    view->SendMessage(WM_COMMAND, ID_VIEW_LINE_BREAKS);
    EXPECT_EQ(before ? 0 : 1, ShowLineBreakMarks);
    EXPECT_EQ(ShowLineBreakMarks, checked());
    EXPECT_FALSE(IsEmpty(UpdateRect()));
    view->SendMessage(WM_COMMAND, ID_VIEW_LINE_BREAKS);
    EXPECT_EQ(before, ShowLineBreakMarks);
    EXPECT_EQ(ShowLineBreakMarks, checked());
}

TEST_F(ViewWindowTest, ScrollMessagesAndTheWheel) {
    OpenWindow();
    Open(2);
    const SCROLLINFO v = Bar(SB_VERT);
    view->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ((int)v.nPage, view->GetMapper().m_nOriginY);
    EXPECT_EQ((int)v.nPage, Bar(SB_VERT).nPos);
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0);
    EXPECT_EQ((int)v.nPage + 1000, view->GetMapper().m_nOriginY); // one notch, 10 mm
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)360), 0);
    EXPECT_EQ((int)v.nPage, view->GetMapper().m_nOriginY); // one line, whatever the delta
    // At the sheet's end Page Down does nothing.
    view->GetMapper().m_nOriginY = v.nMax;
    view->UpdateScrollRange(nullptr);
    const int end = view->GetMapper().m_nOriginY;
    view->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(end, view->GetMapper().m_nOriginY);
}

TEST_F(ViewWindowTest, CaretIntoViewOnTheSecondPage) {
    OpenWindow();
    Open(2);
    CEditNode* second = FirstOnPage(Sheet(), 2);
    ASSERT_TRUE(second);
    view->SetCaretNode(second);
    view->SyncCaret(FALSE);
    view->ScrollCaretIntoView();
    const VIEW_CARET_BOX& box = view->GetCaretBox();
    const int origin = view->GetMapper().m_nOriginY;
    SIZE visible = view->GetClientSize();
    view->GetMapper().DeviceToDocSize(&visible);
    EXPECT_LE(origin, box.y);
    EXPECT_GE(origin + visible.cy, box.y + box.cy);
}

TEST_F(ViewWindowTest, AnEditRunsTheWholeSequence) {
    OpenWindow();
    Open(1);
    CEditNode* before = view->GetCaretNode();
    ASSERT_TRUE(before);
    doc->SetModifiedFlag(FALSE);
    const int actions = doc->GetHistory().GetCount();
    const BOOL changed = view->RunEdit(
        [](CEditCaret* caret, CEditUndoList* group) {
            return caret->m_pNode->InsertChar(caret, CStringW(u"新"), group);
        },
        EDIT_TAKE_FORMAT);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(actions + 1, doc->GetHistory().GetCount());
    CEditNode* added = FirstParagraph(Sheet())->GetEditChild(0);
    EXPECT_FALSE(IsEmpty(added->m_Layout.rcNode)); // laid out again
    EXPECT_EQ(before, view->GetCaretNode());
    EXPECT_EQ(before->m_Layout.rcNode.left, view->GetCaretBox().x);

    // A change that does nothing leaves the history and the modified flag alone.
    doc->SetModifiedFlag(FALSE);
    EXPECT_FALSE(view->RunEdit([](CEditCaret*, CEditUndoList*) { return FALSE; }, 0));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(actions + 1, doc->GetHistory().GetCount());

    // Undo takes the character out again and lays the sheet out.
    view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_UNDO);
    EXPECT_NE(added, FirstParagraph(Sheet())->GetEditChild(0));
    EXPECT_TRUE(doc->IsModified());
    view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_REDO);
    EXPECT_EQ(added, FirstParagraph(Sheet())->GetEditChild(0));
}

TEST_F(ViewWindowTest, TheEditReplacingASelectionDeletesItFirst) {
    OpenWindow();
    Open(1);
    CEditNode* paragraph = FirstParagraph(Sheet());
    const int count = paragraph->GetChildCount();
    CEditCaret& caret = view->GetCaret();
    caret.m_pAnchor = paragraph->GetEditChild(1);
    caret.m_pNode = paragraph->GetEditChild(4);
    EXPECT_TRUE(view->RunEdit(
        [](CEditCaret* c, CEditUndoList* group) { return c->m_pNode->InsertChar(c, CStringW(u"新"), group); },
        EDIT_REPLACES_SELECTION | EDIT_TAKE_FORMAT));
    EXPECT_EQ(count - 3 + 1, paragraph->GetChildCount());
    EXPECT_EQ(nullptr, caret.m_pAnchor);
    // One action holds both the deletion and the insertion.
    view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(count, paragraph->GetChildCount());
}

TEST_F(ViewWindowTest, ResetMatchesTheDefaultFaceToTheDirection) {
    OpenWindow();
    struct Case {
        bool vertical;
        const char* face; // the default text face of that direction before the reset
        const char* want;
    } cases[] = {
        {true, "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9", "@\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9"},
        {false, "@\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9", "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9"},
        {true, "@Orvane Gaiji", "@Orvane Gaiji"}, // already right: kept
        {false, "Times New Roman", "Times New Roman"},
    };
    LOGFONTA saved[2];
    GetDefaultFont(&saved[0], 0);
    GetDefaultFont(&saved[1], 1);
    for (const Case& c : cases) {
        LOGFONTA lf = saved[c.vertical];
        std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
        std::strcpy(lf.lfFaceName, c.face);
        SetDefaultFont(&lf, c.vertical);
        Open(1, c.vertical);
        LOGFONTA now;
        GetDefaultFont(&now, c.vertical);
        EXPECT_STREQ(c.want, now.lfFaceName);
        EXPECT_STREQ(c.want, view->GetTextFont().lfFaceName);
        EXPECT_EQ(-std::abs(GetDefaultFontSize()), view->GetTextFont().lfHeight);
    }
    SetDefaultFont(&saved[0], 0);
    SetDefaultFont(&saved[1], 1);
}

// Where the caret shows: dark pixels the window draws over white paper.
RECT InkBox(const QImage& image, RECT around) {
    RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int y = std::max<int>(0, around.top); y < std::min<int>(image.height(), around.bottom); ++y)
        for (int x = std::max<int>(0, around.left); x < std::min<int>(image.width(), around.right); ++x)
            if (qGray(image.pixel(x, y)) < 40) {
                box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

TEST_F(ViewWindowTest, TheCaretIsABarAcrossTheLine) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        OpenWindow();
        Open(1, vertical);
        // In a blank part of the page: a caret node's box where only the caret draws.
        CEditNode* paragraph = FirstParagraph(Sheet());
        CEditNode* end = paragraph->GetEditChild(paragraph->GetChildCount() - 1); // its line break
        view->SetCaretNode(end);
        view->SetFocus();
        AfxPumpMessages();
        ASSERT_EQ(view, CWnd::GetFocus());
        view->SyncCaret(FALSE);
        const VIEW_CARET_BOX& box = view->GetCaretBox();
        POINT at{box.x, box.y};
        view->DocToClientPoint(&at);
        SIZE size{box.cx, box.cy};
        view->GetMapper().DocToDeviceSize(&size);
        const CPoint pos = CWnd::GetCaretPos();
        if (!vertical) {
            EXPECT_EQ(at.x, pos.x);
            EXPECT_EQ(at.y, pos.y);
        } else {
            EXPECT_EQ(at.x - size.cx, pos.x); // moved left by the line's thickness
            EXPECT_EQ(at.y, pos.y);
        }
        const RECT ink = InkBox(Grab(), RECT{pos.x - 3, pos.y - 3, pos.x + 60, pos.y + 60});
        if (!vertical) {
            EXPECT_EQ(2, ink.right - ink.left); // the edge's width
            EXPECT_EQ(size.cy, ink.bottom - ink.top);
        } else {
            EXPECT_EQ(size.cx, ink.right - ink.left);
            EXPECT_EQ(2, ink.bottom - ink.top); // a horizontal bar, the edge's height
        }
        // Losing the focus takes the caret away.
        top.SetFocus();
        AfxPumpMessages();
        EXPECT_EQ(INT32_MAX, InkBox(Grab(), RECT{pos.x - 3, pos.y - 3, pos.x + 60, pos.y + 60}).left);
        CloseWindow();
    }
}

TEST_F(ViewWindowTest, TheMouseOverTheSheetShowsTheTextCursor) {
    OpenWindow();
    Open(1);
    QTest::mouseMove(view->GetWidget(), QPoint(200, 200));
    AfxPumpMessages();
    EXPECT_EQ(Qt::IBeamCursor, view->GetWidget()->cursor().shape());
}

// The window's own scroll bar of that direction.
QScrollBar* BarWidget(CTolvaView* view, Qt::Orientation orientation) {
    for (QScrollBar* bar : view->GetWidget()->findChildren<QScrollBar*>())
        if (bar->orientation() == orientation) return bar;
    return nullptr;
}

TEST_F(ViewWindowTest, TheScrollBarsAsAPersonUsesThem) {
    OpenWindow();
    Open(50); // far beyond the 16 bits a scroll message carries
    QScrollBar* v = BarWidget(view, Qt::Vertical);
    ASSERT_TRUE(v && v->isVisible());
    const int page = (int)Bar(SB_VERT).nPage;
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(page, view->GetMapper().m_nOriginY);
    EXPECT_EQ(page, v->value());
    v->setSliderPosition(1000000); // the thumb dragged deep into the sheet
    v->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(1000000, view->GetMapper().m_nOriginY);
    v->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(999000, view->GetMapper().m_nOriginY);

    // Vertical writing: the horizontal bar runs backward from the first column on the right.
    Open(2, true);
    QScrollBar* h = BarWidget(view, Qt::Horizontal);
    ASSERT_TRUE(h && h->isVisible());
    EXPECT_NEAR(h->maximum(), h->value(), 1);               // the range ends one unit past the last position
    h->triggerAction(QAbstractSlider::SliderSingleStepSub); // the left arrow: the next columns
    EXPECT_EQ(1000, view->GetMapper().m_nOriginY);
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(0, view->GetMapper().m_nOriginY);
}

// The sheet's writing direction is taken before the first layout: a vertical sheet opened while
// the default direction is horizontal is arranged vertically at once, not at its first edit.
TEST_F(ViewWindowTest, TheFirstLayoutFollowsTheSheetsDirection) {
    OpenWindow();
    host.m_bDefaultVertical = FALSE;
    Open(1, true);
    // Every node's place, the numbered underline's marks included.
    std::vector<RECT> shown;
    std::function<void(CEditNode*, std::vector<RECT>&)> collect = [&](CEditNode* n, std::vector<RECT>& out) {
        out.push_back(n->m_Layout.rcNode);
        for (int i = 0; i < n->GetChildCount(); ++i) collect(n->GetEditChild(i), out);
    };
    collect(Sheet(), shown);
    Sheet()->SetLayoutDirty(TRUE);
    view->LayoutSheet(nullptr);
    std::vector<RECT> again;
    collect(Sheet(), again);
    EXPECT_EQ(shown, again);
}

} // namespace
