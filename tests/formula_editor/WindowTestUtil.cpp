/*
 * Runs the formula editor's document, session and window inside the test process, with the test
 * acting as the container on the other end of a socket pair. SetUp connects the two ends. Ask then
 * carries a request over and pumps the session until its answer comes back, and Load and Show are
 * built on it. Show fills m_frame and m_view, which the input helpers use without a check, so a
 * test shows the window before it types, clicks or sends commands.
 */
#include "tests/formula_editor/WindowTestUtil.h"

#include "gui/ImmContextProvider.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/GdiResourceSet.h"
#include "model/draw/Ime.h"
#include "model/edit/EditNode.h"
#include "platform/afxwin/WndState.h"

#include <QDir>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <sys/socket.h>
#include <unistd.h>

using namespace ole;

void NessikWindow::SetUp() {
    AfxTest::SetUp();
    AfxEnsureQtApplication();
    CreateGdiResources();
    g_DefaultFonts = CDefaultFonts();
    theApp.SetRegistryKey("Orvane Pellomark");
    theApp.LoadSettings();
    SetImeContextProvider(GetImmContextProvider());
    CNessikView::s_saveSettings = [] { theApp.SaveSettings(); };
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_fds), 0);
    // argv points into this string for the -OleSocket argument, so the text is kept in a member
    // and not in a temporary. The session gets m_fds[1] by number while the test keeps m_fds[0]
    // for m_peer.
    m_fdText = std::to_string(m_fds[1]);
    static char prog[] = "nessik", emb[] = "-Embedding", sock[] = "-OleSocket";
    char* argv[] = {prog, emb, sock, m_fdText.data()};
    m_peer.Open(m_fds[0], IsAnswer);
    m_doc = new CNessikDoc;
    m_doc->m_pfnShowWindow = &CMainFrame::ShowFor;
    m_session = new COleServerSession;
    ASSERT_TRUE(m_session->Connect(4, argv, CLSID_NessikDocument, m_doc));
    // The greeting is taken off the socket here, so that a later Drain returns only what came
    // after the connection was made.
    Message hello;
    ASSERT_EQ(m_peer.Receive(hello, 2000), Channel::Got);
    ASSERT_EQ(hello.kind, (uint32_t)kHello);
}

void NessikWindow::TearDown() {
    // The window goes first, and the pump lets its pending messages run while the document still
    // exists. The session is deleted before the document it was connected to.
    if (CMainFrame* frame = CMainFrame::FrameOf(m_doc)) frame->DestroyWindow();
    AfxPumpMessages();
    delete m_session;
    delete m_doc;
    m_peer.Close();
    if (m_fds[1] >= 0) close(m_fds[1]);
    CNessikView::s_saveSettings = nullptr;
    SetImeContextProvider(nullptr);
    g_DefaultFonts = CDefaultFonts();
    AfxTest::TearDown();
}

// The session lives in this process, so a request is answered only while ProcessMessages runs
// here. Each request gets the next sequence number, and a message with another number is dropped,
// so notices that arrive ahead of the answer will not show up in a later Drain. After 50 rounds
// without a match the test is marked failed.
Message NessikWindow::Ask(uint32_t kind, const std::vector<BYTE>& payload) {
    Message answer;
    EXPECT_EQ(m_peer.Send(kind, ++m_seq, payload, 2000), Channel::Got);
    for (int i = 0; i < 50; ++i) {
        m_session->ProcessMessages(100);
        if (m_peer.Receive(answer, 0) == Channel::Got) {
            if (answer.seq == m_seq) return answer;
        }
    }
    ADD_FAILURE() << "no answer to request " << kind;
    return answer;
}

void NessikWindow::Load(const std::string& bytes) {
    const Message m = Ask(kLoad, std::vector<BYTE>(bytes.begin(), bytes.end()));
    ASSERT_EQ(m.kind, (uint32_t)kChanged);
}

CMainFrame* NessikWindow::Show(int verb, int width, int height) {
    std::vector<BYTE> payload;
    // The verb travels as unsigned 32 bits: the default -2 is sent as 0xFFFFFFFE.
    PutU32(payload, (uint32_t)verb);
    const Message m = Ask(kShow, payload);
    EXPECT_EQ(m.kind, (uint32_t)kDone);
    m_frame = CMainFrame::FrameOf(m_doc);
    if (!m_frame) return nullptr;
    m_view = m_frame->GetFormulaView();
    m_frame->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER);
    AfxPumpMessages();
    Focus();
    // Notices caused by opening, sizing and focusing are thrown away, so a test's first Drain
    // holds only the results of its own actions.
    Drain();
    return m_frame;
}

void NessikWindow::OpenMath(const std::string& math) {
    Load(FormulaText("", MathBlock(math)));
    ASSERT_TRUE(Show(-2));
}

void NessikWindow::Command(UINT id) {
    m_frame->SendMessage(WM_COMMAND, id);
    AfxPumpMessages();
}

int NessikWindow::Undoable() const {
    // A negative undo position counts as 0. With 5 groups, position 2 leaves 3 to undo, and
    // position -1 leaves all 5.
    return UndoCount() - std::max(0, m_doc->GetUndoPosition());
}

std::vector<Message> NessikWindow::Drain() {
    std::vector<Message> out;
    Message m;
    while (m_peer.Receive(m, 0) == Channel::Got) out.push_back(m);
    return out;
}

std::vector<uint32_t> NessikWindow::Kinds(const std::vector<Message>& messages) {
    std::vector<uint32_t> kinds;
    for (const Message& m : messages) kinds.push_back(m.kind);
    return kinds;
}

void NessikWindow::Focus() {
    m_frame->ActivateFrame();
    m_view->GetWidget()->activateWindow();
    m_view->SetFocus();
    AfxPumpMessages();
}

void NessikWindow::Type(const char* keys) {
    QTest::keyClicks(m_view->GetWidget(), QString::fromUtf8(keys));
    AfxPumpMessages();
}

void NessikWindow::Key(Qt::Key key, Qt::KeyboardModifiers mods) {
    QTest::keyClick(m_view->GetWidget(), key, mods);
    AfxPumpMessages();
}

void NessikWindow::Char(UINT byte) {
    // Goes straight to the view's message handler, past Qt's key events; the 1 is the repeat
    // count. SendMessage returns when the message is handled.
    m_view->SendMessage(WM_CHAR, byte, 1);
}

QPoint NessikWindow::At(POINT doc) const {
    m_view->DocToClientPoint(&doc);
    return QPoint(doc.x, doc.y);
}

QPoint NessikWindow::At(CEditNode* node, double fx, double fy) const {
    const RECT& r = node->m_Layout.rcNode;
    // The fractions run from the node's left and top edges: left 100, right 300 and fx 0.25 give x
    // = 150.
    return At(POINT{r.left + (LONG)((r.right - r.left) * fx), r.top + (LONG)((r.bottom - r.top) * fy)});
}

// The press runs the selection tracker's own loop: the release is queued before it.
void NessikWindow::Click(QPoint at, Qt::KeyboardModifiers mods) {
    QWidget* w = m_view->GetWidget();
    QTimer::singleShot(0, [w, at, mods] { QTest::mouseRelease(w, Qt::LeftButton, mods, at); });
    QTest::mousePress(w, Qt::LeftButton, mods, at);
    AfxPumpMessages();
}

void NessikWindow::DoubleClick(QPoint at) {
    Click(at);
    QWidget* w = m_view->GetWidget();
    // The second press arrives as a double-click event, sent directly. Its release is not queued,
    // so it comes after the handler has returned.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(w, &dbl);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
    AfxPumpMessages();
}

void NessikWindow::Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods) {
    QWidget* w = m_view->GetWidget();
    // The moves are queued before the press for the same reason as the release in Click. From
    // (10,10) to (50,30) the pointer stops at (30,20) first, so the tracker sees movement before
    // the end point.
    QTimer::singleShot(0, [w, from, to, mods] {
        QTest::mouseMove(w, (from + to) / 2);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, Qt::LeftButton, mods, to);
    });
    QTest::mousePress(w, Qt::LeftButton, mods, from);
    AfxPumpMessages();
}

std::string NessikWindow::RowText(CEditNode* row) const {
    if (!row) row = Formula();
    std::string out;
    for (int i = 0; i < row->GetChildCount(); ++i) {
        CEditNode* c = row->GetEditChild(i);
        const DWORD type = (DWORD)c->GetType();
        // The break is tested before the container bit, so a node with both bits gives "|".
        if (type & NodeBits::LineBreak)
            out += "|";
        else if (type & NodeBits::Container)
            out += "[]";
        else
            out += QString::fromStdU16String(c->GetText().str()).toStdString();
    }
    return out;
}

std::string NessikWindow::OutPath(const char* name) const {
    return std::string(QM_FORMULA_TEST_OUT) + "/" + name;
}

void NessikWindow::SavePng(CWnd* wnd, const char* name) {
    AfxPumpMessages();
    EXPECT_TRUE(AfxSaveWindowImage(wnd, OutPath(name).c_str())) << name;
}

std::string FractionRootMatrix() {
    return FormulaText(
        "", MathBlock("<mi>y</mi><mo>=</mo><mfrac><mi>a</mi><mn>2</mn></mfrac><mo>+</mo><msqrt>"
                      "<mi>x</mi></msqrt><mtable><mtr><mtd><mn>1</mn></mtd><mtd><mn>0</mn></mtd></mtr>"
                      "<mtr><mtd><mn>0</mn></mtd><mtd><mn>1</mn></mtd></mtr></mtable>"));
}
