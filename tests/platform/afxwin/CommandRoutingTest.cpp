// Message maps, command routing view → document → frame → application, and the update pass.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <string>
#include <vector>

namespace {

// The command and notification handlers append here and the tests compare the whole list, so both
// the target and the order of calls are checked. It outlives a single test, so SetUp clears it.
std::vector<std::string> g_log;

class CRouteApp : public CWinApp {
public:
    CRouteApp() : CWinApp("RouteTest") {}
    afx_msg void OnAppCmd() { g_log.push_back("app"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRouteApp, CWinApp)
ON_COMMAND(40010, OnAppCmd)
END_MESSAGE_MAP()

class CRouteDoc : public CDocument {
    DECLARE_DYNCREATE(CRouteDoc)
public:
    afx_msg void OnDocCmd() { g_log.push_back("doc"); }
    // Setting the check alone leaves the command enabled, as the update test expects for 40003.
    afx_msg void OnUpdateDocCmd(CCmdUI* ui) { ui->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRouteDoc, CDocument)
BEGIN_MESSAGE_MAP(CRouteDoc, CDocument)
ON_COMMAND(40002, OnDocCmd)
ON_COMMAND(40003, OnDocCmd)
ON_UPDATE_COMMAND_UI(40003, OnUpdateDocCmd)
END_MESSAGE_MAP()

class CRouteView : public CView {
    DECLARE_DYNCREATE(CRouteView)
public:
    void OnDraw(CDC*) override {}
    afx_msg void OnViewCmd() { g_log.push_back("view"); }
    afx_msg void OnRange(UINT id) { g_log.push_back("range " + std::to_string(id)); }
    // An ON_COMMAND_EX handler decides by its return value whether routing stops. FALSE passes
    // 40002 on, so the log shows this entry and then the document's.
    afx_msg BOOL OnMaybe(UINT) {
        g_log.push_back("view passes");
        return FALSE; // routing goes on
    }
    // For 40021 this gives enabled and checked, for 40022 disabled and unchecked. SetRadio marks
    // both as radio items, so m_bRadio is TRUE even where the check is 0.
    afx_msg void OnUpdateRange(CCmdUI* ui) {
        ui->Enable(ui->m_nID != 40022);
        ui->SetRadio(ui->m_nID == 40021);
    }
    afx_msg void OnUpdateDisabled(CCmdUI* ui) {
        ui->Enable(FALSE);
        ui->SetText(CString(u"無効"));
    }
    afx_msg LRESULT OnPrivate(WPARAM w, LPARAM l) { return (LRESULT)(w * 10 + l); }
    afx_msg void OnNotifyCode(NMHDR* hdr, LRESULT* result) {
        g_log.push_back("notify " + std::to_string(hdr->idFrom));
        *result = 7;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRouteView, CView)
BEGIN_MESSAGE_MAP(CRouteView, CView)
ON_COMMAND(40001, OnViewCmd)
ON_COMMAND_RANGE(40020, 40029, OnRange)
ON_UPDATE_COMMAND_UI_RANGE(40020, 40029, OnUpdateRange)
ON_COMMAND_EX(40002, OnMaybe)
ON_UPDATE_COMMAND_UI(40030, OnUpdateDisabled)
ON_COMMAND(40030, OnViewCmd)
ON_MESSAGE(WM_USER + 10, OnPrivate)
ON_NOTIFY(0x402, 32778, OnNotifyCode)
END_MESSAGE_MAP()

class CRouteFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CRouteFrame)
public:
    afx_msg void OnFrameCmd() { g_log.push_back("frame"); }
    // Shares its id with the document, which comes earlier on the route and takes the command, so
    // this entry in the log would mean that the order is broken.
    afx_msg void OnDocCmdToo() { g_log.push_back("frame sees doc id"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRouteFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CRouteFrame, CFrameWnd)
ON_COMMAND(40004, OnFrameCmd)
ON_COMMAND(40002, OnDocCmdToo)
END_MESSAGE_MAP()

class RoutingTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        g_log.clear();
        // The template creates the document, frame and view from their runtime classes, which is
        // why all three carry the DYNCREATE macros.
        frame = OpenNewDocument(app, 128, RUNTIME_CLASS(CRouteDoc), RUNTIME_CLASS(CRouteFrame),
                                RUNTIME_CLASS(CRouteView));
        ASSERT_NE(frame, nullptr);
        view = frame->GetActiveView();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        // The closing test leaves m_pMainWnd null, so the window is destroyed here only if it
        // still exists.
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        AfxTest::TearDown();
    }
    CRouteApp app;
    CFrameWnd* frame = nullptr;
    CView* view = nullptr;
};

} // namespace

TEST_F(RoutingTest, CommandsGoToTheFirstTargetOnTheRouteThatHandlesThem) {
    struct Case {
        UINT id;
        std::vector<std::string> log;
    } cases[] = {
        {40001, {"view"}},
        {40002, {"view passes", "doc"}}, // the view's EX handler declines, the document takes it
        {40004, {"frame"}},
        {40010, {"app"}},
        {40025, {"range 40025"}},
        {40099, {}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the empty list expected for 40099 proves that no logging
        // handler ran for it.
        g_log.clear();
        frame->SendMessage(WM_COMMAND, c.id, 0);
        EXPECT_EQ(g_log, c.log) << c.id;
    }
}

TEST_F(RoutingTest, TheUpdatePassEnablesCommandsThatHaveAHandler) {
    struct Case {
        UINT id;
        BOOL enabled;
        int check;
        BOOL radio;
    } cases[] = {
        {40001, TRUE, 0, FALSE},  // handler, no update handler: enabled
        {40003, TRUE, 1, FALSE},  // update handler checks it and leaves it enabled
        {40004, TRUE, 0, FALSE},  // the frame's own command
        {40010, TRUE, 0, FALSE},  // the application's
        {40021, TRUE, 1, TRUE},   // range update handler
        {40022, FALSE, 0, TRUE},  // ... which disables one of them
        {40099, FALSE, 0, FALSE}, // nobody handles it
    };
    for (const Case& c : cases) {
        // Asks along the route that starts at the frame. Without an update handler the state
        // depends on whether a command handler is found: 40001 comes out enabled and 40099
        // disabled.
        CCmdUIState s = AfxQueryCommandState(frame, c.id);
        EXPECT_EQ(s.m_bEnabled, c.enabled) << c.id;
        EXPECT_EQ(s.m_nCheck, c.check) << c.id;
        EXPECT_EQ(s.m_bRadio, c.radio) << c.id;
    }
    CCmdUIState s = AfxQueryCommandState(frame, 40030);
    EXPECT_FALSE(s.m_bEnabled);
    EXPECT_EQ(Utf8(s.m_strText), "無効");
}

TEST_F(RoutingTest, AMenuCommandItsUpdateHandlerDisablesIsNotRun) {
    // The view has a command handler for 40030, so an empty log shows that the update state is
    // consulted before the command runs.
    frame->SendMessage(WM_COMMAND, 40030, 0);
    EXPECT_TRUE(g_log.empty());
    frame->SendMessage(WM_COMMAND, 40022, 0);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(RoutingTest, MessagesAndNotificationsReachTheirHandlers) {
    // The handler returns w * 10 + l, here 4 * 10 + 2.
    EXPECT_EQ(view->SendMessage(WM_USER + 10, 4, 2), 42);
    NMHDR hdr{nullptr, 32778, 0x402};
    LRESULT r = 0;
    AFX_NOTIFY notify{&r, &hdr};
    // The code argument packs two values: the notification code 0x402 in the low word and
    // WM_NOTIFY in the high word, so the lookup is for a notification and not a command. The
    // view's handler reads hdr and writes 7 into r through the pointers in notify.
    EXPECT_TRUE(frame->OnCmdMsg(32778, (int)MAKELONG(0x402, WM_NOTIFY), &notify, nullptr));
    EXPECT_EQ(r, 7);
    EXPECT_EQ(g_log, std::vector<std::string>{"notify 32778"});
}

TEST_F(RoutingTest, PostedMessagesWaitForTheLoopAndSentOnesRunAtOnce) {
    std::vector<MSG> spied;
    // The spy holds a reference to the local vector, so it is removed at the end of the test
    // before the vector goes away.
    AfxSetMessageSpy([&](const MSG& m, BOOL posted) {
        if (posted) spied.push_back(m);
    });
    frame->PostMessage(WM_COMMAND, 40004, 0);
    // Posting only queues the message: the spy has already seen it, but the frame's handler does
    // not run until AfxPumpMessages.
    EXPECT_TRUE(g_log.empty());
    ASSERT_EQ(spied.size(), 1u);
    EXPECT_EQ(spied[0].message, (UINT)WM_COMMAND);
    EXPECT_EQ(spied[0].hwnd, frame->m_hWnd);
    AfxPumpMessages();
    EXPECT_EQ(g_log, std::vector<std::string>{"frame"});
    AfxSetMessageSpy(nullptr);
}

TEST_F(RoutingTest, ClosingTheMainFrameEndsTheDocumentAndTheProgram) {
    EXPECT_EQ(frame->GetWidget()->windowTitle(), QString::fromUtf8("無題 - App"));
    frame->SendMessage(WM_CLOSE);
    // Closing the frame clears the application's pointer to it. The template stays registered with
    // the application, so its document list can still be asked, and it must be empty.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    POSITION pos = app.GetFirstDocTemplatePosition();
    CDocTemplate* t = app.GetNextDocTemplate(pos);
    EXPECT_EQ(t->GetFirstDocPosition(), nullptr);
}
