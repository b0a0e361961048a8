// The figure editor's frames through their windows: the main frame's bars and their saved state,
// the drawing-method bar of each group, the group popups choosing a tool, undo by menu, toolbar
// and keyboard, the container told by "更新" and by closing, the icon menus, the in-place frame
// with its resize bar and the rule of that bar's drag; pictures of each window and menu.
#include "figure_editor/app/GorvanApp.h"
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanGlobals.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/GorvanViewCommands.h"
#include "figure_editor/app/ToolState.h"
#include "figure_editor/app/ZoomDlg.h"
#include "figure_editor/app/frames/FigureBars.h"
#include "figure_editor/app/frames/GorvanResizeBar.h"
#include "figure_editor/app/frames/InPlaceFrame.h"
#include "figure_editor/app/frames/MainFrm.h"
#include "figure_editor/controls/IconMenu.h"
#include "figure_editor/objects/DrawObj.h"
#include "platform/afxwin/ComboBox.h"
#include "platform/ole/OleChannel.h"
#include "platform/ole/OleServerSession.h"
#include "tests/figure_editor/app/SampleFigures.h"
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QMenu>

#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

QString Out(const char* name) {
    return QString(QM_FIGURE_FRAMES_OUT) + "/" + name;
}

std::vector<CString> Items(CComboBox* box) {
    std::vector<CString> out;
    for (int i = 0; i < box->GetCount(); ++i) {
        CString s;
        box->GetLBText(i, s);
        out.push_back(s);
    }
    return out;
}

// Opens the popup as the menu bar would, lets the owner draw it, and saves its picture.
void SavePopup(HMENU hMenu, CWnd* owner, const char* name) {
    QMenu* menu = QmBuildPopup(hMenu, owner, nullptr);
    menu->popup(QPoint(0, 0));
    AfxPumpMessages();
    QApplication::processEvents();
    menu->grab().save(Out(name));
    menu->close();
    delete menu;
}

class GorvanFrames : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        ZoomPer = 100;
        g_ToolState = CToolState();
        m_doc.m_bAutoDelete = FALSE;
        m_doc.SetEmbedded(TRUE);
        m_doc.OnNewDocument();
    }
    void TearDown() override {
        if (m_frame) {
            m_frame->DestroyWindow();
            AfxPumpMessages();
        }
        m_doc.DeleteContents();
        AfxTest::TearDown();
    }
    CMainFrame* Open() {
        m_frame = CMainFrame::OpenFor(&m_doc);
        m_frame->MoveWindow(0, 0, 760, 520);
        AfxPumpMessages();
        return m_frame;
    }
    CDrawObj* Add(int group, int subkind, const CRect& r) {
        CDrawObj* p = RectFigure(group, subkind, r);
        m_doc.Add(p);
        return p;
    }

    CGorvanDoc m_doc;
    CMainFrame* m_frame = nullptr;
};

} // namespace

// Every bar, the position field, the floating formula bar, and the menus with their icons.
TEST_F(GorvanFrames, MainFrameWithAllBars) {
    for (auto& fig : MixedSheet(24)) m_doc.Add(fig.release());
    CMainFrame* frame = Open();
    CFigureBars& bars = frame->Bars();
    ASSERT_TRUE(frame->StandardBar().GetSafeHwnd());
    EXPECT_EQ(frame->StandardBar().GetDlgCtrlID(), AFX_IDW_TOOLBAR);
    EXPECT_EQ(frame->FigureToolBar().GetDlgCtrlID(), 134);
    ASSERT_NE(bars.GetMethodBar(), nullptr);
    EXPECT_EQ(bars.GetMethodBar()->GetDlgCtrlID(), ID_METHOD_BAR);
    ASSERT_NE(bars.GetFormulaBar(), nullptr);
    EXPECT_FALSE(bars.GetFormulaBar()->IsVisible());
    EXPECT_EQ(frame->StatusBar().GetDlgCtrlID(), AFX_IDW_STATUS_BAR);
    // The position field: the 110-pixel place after the last button.
    CToolBar& tools = frame->FigureToolBar();
    const int field = tools.CommandToIndex(ID_POSITION_FIELD);
    ASSERT_GE(field, 0);
    CRect place;
    tools.GetItemRect(field, &place);
    EXPECT_EQ(place.Width(), CFigureBars::kPositionWidth);
    frame->GetFigureView()->ShowPointerPosition(CPoint(120, 40));
    EXPECT_FALSE(frame->GetPositionText().IsEmpty());
    frame->GetWidget()->grab().save(Out("main-frame.png"));

    // The formula bar floats when shown.
    frame->ShowControlBar(bars.GetFormulaBar(), TRUE, FALSE);
    AfxPumpMessages();
    EXPECT_TRUE(bars.GetFormulaBar()->IsFloating());
    QWidget* floating = bars.GetFormulaBar()->GetWidget()->window();
    (floating != frame->GetWidget() ? floating : bars.GetFormulaBar()->GetWidget())
        ->grab()
        .save(Out("formula-bar.png"));
    frame->ShowControlBar(bars.GetFormulaBar(), FALSE, FALSE);

    // Menu 128's drop-downs, drawn with their icons.
    CMenu* menu = frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetSafeHmenu(), bars.GeneralMenu().GetSafeHmenu());
    const char* names[] = {"menu128-file.png",  "menu128-edit.png",   "menu128-view.png",
                           "menu128-tools.png", "menu128-layout.png", "menu128-help.png"};
    for (int i = 0; i < menu->GetMenuItemCount() && i < 6; ++i)
        SavePopup(menu->GetSubMenu(i)->GetSafeHmenu(), frame, names[i]);
    // The group submenu of the tools menu shows the icon of its group command.
    CMenu* toolsMenu = menu->GetSubMenu(3);
    CString caption;
    toolsMenu->GetMenuString(2, caption, MF_BYPOSITION);
    EXPECT_EQ(caption, CString(u"直線ツール"));
    EXPECT_EQ(bars.GeneralMenu().CommandForCaption(0, caption), 32796u);
    EXPECT_GE(bars.GeneralMenu().ImageOf(32796), 0);
}

// The eleven group popups and the fourteen formula popups, with their icons; menu 5 opened.
TEST_F(GorvanFrames, PopupPictures) {
    CMainFrame* frame = Open();
    CFigureBars& bars = frame->Bars();
    for (int g = 1; g <= 11; ++g) {
        ASSERT_TRUE(bars.FigureMenu().LoadToolBar(260 + g)) << g;
        ASSERT_TRUE(bars.FigureMenu().LoadMenu(141 + g)) << g;
        const std::string name = "group-popup-" + std::to_string(141 + g) + ".png";
        SavePopup(bars.FigureMenu().GetSubMenu(0)->GetSafeHmenu(), frame, name.c_str());
        bars.FigureMenu().DestroyMenu();
    }
    for (int k = 1; k <= 14; ++k) {
        ASSERT_TRUE(bars.MathMenu().LoadToolBar(246 + k)) << k;
        ASSERT_TRUE(bars.MathMenu().LoadMenu(161 + k)) << k;
        const std::string name = "formula-popup-" + std::to_string(161 + k) + ".png";
        SavePopup(bars.MathMenu().GetSubMenu(0)->GetSafeHmenu(), frame, name.c_str());
        bars.MathMenu().DestroyMenu();
    }
    CMenu open;
    ASSERT_TRUE(open.LoadMenu(5));
    bars.GeneralMenu().PrepareMenu(open.GetSubMenu(3));
    SavePopup(open.GetSubMenu(3)->GetSafeHmenu(), frame, "menu5-tools.png");
    SavePopup(open.GetSubMenu(0)->GetSafeHmenu(), frame, "menu5-file.png");
    // A missing toolbar leaves the pictures as they were.
    EXPECT_FALSE(bars.FigureMenu().LoadToolBar(9999));
}

// Each group's kinds and the chosen kind's methods; the selection tool hides the method list.
TEST_F(GorvanFrames, DrawingMethodBarTexts) {
    CMainFrame* frame = Open();
    CDialogBar* bar = frame->Bars().GetMethodBar();
    auto* kinds = static_cast<CComboBox*>(bar->GetDlgItem(IDC_METHOD_KINDS));
    auto* methods = static_cast<CComboBox*>(bar->GetDlgItem(IDC_METHOD_LIST));
    EXPECT_EQ(Items(kinds).front(), CString(u"図形を選択できます"));
    EXPECT_EQ(Items(kinds).size(), 12u);
    EXPECT_FALSE(methods->IsWindowVisible());
    frame->SyncToolBars(4, 6, frame->GetFigureView());
    const std::vector<CString> polygons = Items(kinds);
    ASSERT_EQ(polygons.size(), 8u);
    EXPECT_EQ(polygons[5], CString(u"多角形（三角形）"));
    EXPECT_EQ(kinds->GetCurSel(), 5);
    const std::vector<CString> triangle = Items(methods);
    ASSERT_EQ(triangle.size(), 5u);
    EXPECT_EQ(triangle[3], CString(u"３辺の長さ指定(数値入力)"));
    EXPECT_TRUE(methods->IsWindowVisible());
    struct Case {
        int group, kind;
        const char16_t* firstKind;
        size_t kinds, methods;
    };
    for (const Case& c : {Case{1, 2, u"直線ﾂｰﾙ（直線）", 7, 4}, Case{2, 1, u"曲線ﾂｰﾙ（円）", 6, 4},
                          Case{5, 2, u"接線･内接円ﾂｰﾙ（接線）", 5, 1}, Case{9, 4, u"理科ﾂｰﾙ（記号１）", 5, 1},
                          Case{11, 2, u"文字ﾂｰﾙ（文字列）", 2, 1}}) {
        frame->SyncToolBars(c.group, c.kind, nullptr);
        EXPECT_EQ(Items(kinds).front(), CString(c.firstKind)) << c.group;
        EXPECT_EQ(Items(kinds).size(), c.kinds) << c.group;
        EXPECT_EQ(Items(methods).size(), c.methods) << c.group;
    }
    frame->SyncToolBars(0, 1, nullptr);
    EXPECT_FALSE(methods->IsWindowVisible());
    bar->GetContainer()->grab().save(Out("method-bar.png"));
}

// Hidden bars stay hidden in the next window: the state is kept under "ToolBars\".
TEST_F(GorvanFrames, BarStateSavedAndRestored) {
    CWinApp app("Gorvan");
    app.SetRegistryKey("Orvane Pellomark");
    CMainFrame* frame = Open();
    frame->GetFigureView()->OnCmdMsg(ID_VIEW_FIGURE_BAR, CN_COMMAND, nullptr, nullptr);
    EXPECT_FALSE(frame->FigureToolBar().IsVisible());
    EXPECT_EQ(AfxQueryCommandState(frame->GetFigureView(), ID_VIEW_FIGURE_BAR).m_nCheck, 0);
    frame->GetFigureView()->OnCmdMsg(ID_VIEW_METHOD_BAR, CN_COMMAND, nullptr, nullptr);
    EXPECT_FALSE(frame->Bars().GetMethodBar()->IsVisible());
    frame->SaveBarState(CMainFrame::kBarStateSection);
    frame->DestroyWindow();
    AfxPumpMessages();
    m_frame = nullptr;
    CMainFrame* again = Open();
    EXPECT_FALSE(again->FigureToolBar().IsVisible());
    EXPECT_FALSE(again->Bars().GetMethodBar()->IsVisible());
    EXPECT_TRUE(again->StandardBar().IsVisible());
    again->GetFigureView()->OnCmdMsg(ID_VIEW_FIGURE_BAR, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(again->FigureToolBar().IsVisible());
    again->DestroyWindow();
    AfxPumpMessages();
    m_frame = nullptr;
}

// A group button's popup chooses a tool; undo comes from the menu, the toolbar and Ctrl+Z.
TEST_F(GorvanFrames, PopupsAndUndoPaths) {
    CDrawObj* a = Add(kGroupPolygons, 1, CRect(10, 10, 60, 40));
    m_doc.TakeSnapshot();
    CMainFrame* frame = Open();
    CGorvanView* view = frame->GetFigureView();
    ui.AnswerPopupMenu(40406);
    frame->SendMessage(WM_COMMAND, 32798);
    AfxPumpMessages();
    EXPECT_EQ(g_ToolState.nCurShape, 26);
    const auto* asked = ui.Last(CScriptedUiServices::CRequest::PopupMenu);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->ids.front(), 40406u);
    view->OnCmdMsg(ID_SELECT_TOOL, CN_COMMAND, nullptr, nullptr);
    // A formula group's popup opens under its button on the formula bar.
    CToolBar* formulaBar = frame->Bars().GetFormulaBar();
    ASSERT_NE(formulaBar, nullptr);
    CRect group3;
    formulaBar->GetItemRect(formulaBar->CommandToIndex(45203), &group3);
    CPoint under(group3.left, group3.bottom);
    formulaBar->ClientToScreen(&under);
    const int popups = ui.CountRequests(CScriptedUiServices::CRequest::PopupMenu);
    ui.AnswerPopupMenu(0);
    frame->SendMessage(WM_COMMAND, 45203);
    AfxPumpMessages();
    ASSERT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::PopupMenu), popups + 1);
    EXPECT_EQ(CPoint(ui.Last(CScriptedUiServices::CRequest::PopupMenu)->pt), under);
    EXPECT_GT(group3.left, 0);

    auto move = [&](int dx) {
        a = static_cast<CDrawObj*>(m_doc.GetFigureList()->GetHead());
        a->m_position.OffsetRect(dx, 0);
        m_doc.TakeSnapshot();
    };
    auto left = [&] { return static_cast<CDrawObj*>(m_doc.GetFigureList()->GetHead())->m_position.left; };
    move(5);
    frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    EXPECT_EQ(left(), 10) << "menu";
    move(7);
    CToolBar& standard = frame->StandardBar();
    CRect button;
    standard.GetItemRect(standard.CommandToIndex(ID_EDIT_UNDO), &button);
    QTest::mouseClick(standard.GetWidget(), Qt::LeftButton, {},
                      QPoint(button.CenterPoint().x, button.CenterPoint().y));
    AfxPumpMessages();
    EXPECT_EQ(left(), 10) << "toolbar";
    move(9);
    // A copy saved as a file keeps the undo ring (and the document's state) as it was.
    ui.AnswerFileDialog(Tmp("copy.qmz").c_str());
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_COPY_AS);
    std::ifstream copy(Tmp("copy.qmz"));
    const std::string text((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<gorvan"), std::string::npos);
    EXPECT_TRUE(AfxQueryCommandState(view, ID_EDIT_UNDO).m_bEnabled) << "after save copy";
    view->SetFocus();
    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_EQ(left(), 10) << "Ctrl+Z";
    // At the oldest snapshot the command does nothing, whichever way it comes.
    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    AfxPumpMessages();
    EXPECT_EQ(left(), 10);
    EXPECT_EQ(m_doc.GetFigureList()->GetCount(), 1);
}

namespace {

// The container's end of a session over a socket pair, in this process.
struct TestContainer {
    int fds[2] = {-1, -1};
    std::string fdText;
    COleServerSession session;
    ole::Channel peer;

    bool Open(CGorvanDoc* doc) {
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return false;
        fdText = std::to_string(fds[1]);
        static char prog[] = "gorvan", emb[] = "-Embedding", sock[] = "-OleSocket";
        char* argv[] = {prog, emb, sock, fdText.data()};
        peer.Open(fds[0], ole::IsAnswer);
        if (!session.Connect(4, argv, CLSID_GorvanDocument, doc)) return false;
        ole::Message hello;
        if (peer.Receive(hello, 1000) != ole::Channel::Got) return false;
        ole::Message answer;
        peer.Send(ole::kNew, 1, {}, 1000);
        session.ProcessMessages(1000);
        return peer.Receive(answer, 1000) == ole::Channel::Got;
    }
    std::vector<uint32_t> Kinds() {
        std::vector<uint32_t> out;
        ole::Message m;
        while (peer.Receive(m, 200) == ole::Channel::Got) out.push_back(m.kind);
        return out;
    }
};

} // namespace

// "更新" hands the container the figure; closing the window hands it again, then says closed.
TEST_F(GorvanFrames, ContainerUpdatedAndClosed) {
    TestContainer container;
    ASSERT_TRUE(container.Open(&m_doc));
    CMainFrame* frame = Open();
    frame->SendMessage(WM_COMMAND, ID_FILE_UPDATE);
    EXPECT_EQ(container.Kinds(), (std::vector<uint32_t>{ole::kSaved}));
    frame->SendMessage(WM_CLOSE);
    AfxPumpMessages();
    m_frame = nullptr;
    const std::vector<uint32_t> closing = container.Kinds();
    ASSERT_GE(closing.size(), 2u);
    EXPECT_EQ(closing.front(), (uint32_t)ole::kSaved);
    EXPECT_EQ(closing.back(), (uint32_t)ole::kClosed);
}

// The in-place frame on its own: its bar, the formula bar created hidden, the method bar and
// the resize bar, which sends its new rectangle as the size-child message.
TEST_F(GorvanFrames, InPlaceFrameStandalone) {
    auto* frame = new CInPlaceFrame;
    ASSERT_TRUE(frame->LoadFrame(4, WS_OVERLAPPEDWINDOW));
    frame->MoveWindow(0, 0, 620, 420);
    frame->ShowWindow(SW_SHOW);
    AfxPumpMessages();
    EXPECT_EQ(frame->InPlaceToolBar().GetDlgCtrlID(), ID_INPLACE_TOOLBAR_BAR);
    EXPECT_GE(frame->InPlaceToolBar().CommandToIndex(ID_POSITION_FIELD), 0);
    EXPECT_FALSE(frame->Bars().GetFormulaBar()->IsVisible());
    EXPECT_EQ(frame->ResizeBar().GetDlgCtrlID(), ID_RESIZE_BAR);
    EXPECT_EQ(frame->Bars().GeneralMenu().GetMenuItemCount(), 5);
    frame->GetWidget()->grab().save(Out("inplace-frame.png"));

    CGorvanResizeBar& bar = frame->ResizeBar();
    bar.SendNewRect(CRect(10, 20, 210, 120));
    CRect expected(10, 20, 210, 120);
    bar.ClientToScreen(&expected);
    frame->ScreenToClient(&expected);
    EXPECT_EQ(frame->GetRequestedRect(), expected);
    frame->DestroyWindow();
    AfxPumpMessages();
}

// The drag rule: corners never invert, Shift keeps the proportions (the larger area wins) and
// makes an edge drag do nothing, and a start without width or height runs free.
TEST(GorvanResizeRule, CornersShiftAndEmptyStarts) {
    const CRect start(0, 0, 200, 100);
    struct Case {
        const char* what;
        int handle;
        CRect dragged;
        BOOL shift;
        CRect expected;
    };
    const Case cases[] = {
        {"bottom-right above the top", CRectTracker::hitBottomRight, CRect(0, 0, 200, -30), FALSE,
         CRect(0, 0, 200, 0)},
        {"top-left past the right", CRectTracker::hitTopLeft, CRect(260, 0, 200, 100), FALSE,
         CRect(200, 0, 200, 100)},
        {"top-right past the left", CRectTracker::hitTopRight, CRect(0, 0, -40, 100), FALSE,
         CRect(0, 0, 0, 100)},
        {"free corner", CRectTracker::hitBottomRight, CRect(0, 0, 300, 120), FALSE, CRect(0, 0, 300, 120)},
        {"width ratio wins", CRectTracker::hitBottomRight, CRect(0, 0, 300, 120), TRUE,
         CRect(0, 0, 300, 150)},
        {"height ratio wins", CRectTracker::hitBottomRight, CRect(0, 0, 210, 150), TRUE,
         CRect(0, 0, 300, 150)},
        {"top-left anchored", CRectTracker::hitTopLeft, CRect(-100, 0, 200, 100), TRUE,
         CRect(-100, -50, 200, 100)},
        {"bottom-left anchored", CRectTracker::hitBottomLeft, CRect(100, 0, 200, 40), TRUE,
         CRect(100, 0, 200, 50)},
        {"edge with Shift", CRectTracker::hitRight, CRect(0, 0, 260, 100), TRUE, start},
        {"middle with Shift", CRectTracker::hitMiddle, CRect(30, 30, 230, 130), TRUE, start},
        {"edge without Shift", CRectTracker::hitRight, CRect(0, 0, 260, 100), FALSE, CRect(0, 0, 260, 100)},
    };
    for (const Case& c : cases) {
        RECT r = c.dragged;
        CGorvanResizeTracker::Constrain(c.handle, &r, start, c.shift);
        EXPECT_EQ(CRect(r), c.expected) << c.what;
    }
    for (const CRect& empty : {CRect(0, 0, 0, 100), CRect(0, 0, 200, 0)}) {
        RECT r = CRect(0, 0, 150, 80);
        CGorvanResizeTracker::Constrain(CRectTracker::hitBottomRight, &r, empty, TRUE);
        EXPECT_EQ(CRect(r), CRect(0, 0, 150, 80));
    }
}

// The zoom dialog as the user sees it.
TEST_F(GorvanFrames, ZoomDialogPicture) {
    CMainFrame* frame = Open();
    ui.AnswerModal(IDCANCEL, [](CWnd& dlg) { dlg.GetWidget()->grab().save(Out("zoom-dialog.png")); });
    frame->SendMessage(WM_COMMAND, ID_VIEW_ZOOM);
    EXPECT_EQ(ZoomPer, 100);
}
