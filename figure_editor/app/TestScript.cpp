/*
 * Reads a script of user actions, checks all of it, then plays it on the running windows.
 * StartTestScript loads the file and hands the parsed lines to a CScriptPlayer, whose timer
 * performs one line per tick until the list runs out or a close line stops it. Mouse lines become
 * Qt events on the view's widget, type lines become key events on the focused widget, and command
 * and close lines become window messages to the frame. g_bButtonDown carries the button state from
 * one mouse line to the next.
 */
#include "figure_editor/app/TestScript.h"

#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/ToolState.h"
#include "platform/afxwin/FrameWnd.h"
#include "platform/afxwin/WinApp.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Time between two lines: what the windows need to repaint and settle.
constexpr int kLineIntervalMs = 100;

bool ReadPoint(std::istringstream& in, CTestScriptLine& line) {
    return static_cast<bool>(in >> line.x >> line.y);
}

CGorvanView* ViewOf(CGorvanDoc* pDoc) {
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos)
        if (auto* v = dynamic_cast<CGorvanView*>(pDoc->GetNextView(pos))) return v;
    return nullptr;
}

// Whether the scripted left button is down: a move between two clicks carries no button.
bool g_bButtonDown = false;

void SendMouse(CGorvanView* pView, const CTestScriptLine& line) {
    QWidget* w = pView->GetWidget();
    if (!w) return;
    CPoint p(line.x, line.y);
    // Script points are in object units: they are converted to device units first, then shifted by
    // the scroll position to become widget coordinates.
    CGorvanView::DocToDevice(&p);
    p -= pView->GetScrollPosition();
    const QPointF local(p.x, p.y);
    const QPointF global = w->mapToGlobal(local);
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    if (line.verb == "press") {
        type = QEvent::MouseButtonPress;
        button = Qt::LeftButton;
        g_bButtonDown = true;
    } else if (line.verb == "release") {
        type = QEvent::MouseButtonRelease;
        button = Qt::LeftButton;
        g_bButtonDown = false;
    }
    // Qt wants the button that changed and the buttons held as separate values. A move after a
    // press has no changed button but still holds the left one, which makes it a drag; a release
    // no longer counts its own button as held.
    const Qt::MouseButtons buttons = g_bButtonDown ? Qt::LeftButton : Qt::NoButton;
    // The pointer is where the event says, for whoever asks the cursor.
    QCursor::setPos(global.toPoint());
    QMouseEvent e(type, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The window that has the keys: the application's focus, or the frame's own focus child while
// the desktop keeps the frame inactive.
QWidget* KeyWindow(CWnd* pFrame) {
    if (QWidget* w = QApplication::focusWidget()) return w;
    QWidget* top = pFrame ? pFrame->GetWidget() : nullptr;
    return top ? top->focusWidget() : nullptr;
}

void SendText(CWnd* pFrame, const std::string& utf8) {
    // Goes by UTF-16 unit, so a character outside the basic plane is sent as two key pairs. The
    // key window is looked up again for each unit because a key may move the focus; with no such
    // window the rest of the text is dropped.
    for (QChar c : QString::fromStdString(utf8)) {
        QWidget* w = KeyWindow(pFrame);
        if (!w) return;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Plays the lines one per tick. A line may run a loop of its own (a tracker, a dialog); the next
// tick then plays inside it, as a person's next action would arrive.
class CScriptPlayer : public QObject {
public:
    CScriptPlayer(CGorvanDoc* pDoc, std::vector<CTestScriptLine> lines) : m_pDoc(pDoc), m_lines(std::move(lines)) {
        connect(&m_timer, &QTimer::timeout, this, [this] { Step(); });
        m_timer.start(kLineIntervalMs);
    }

private:
    void Step() {
        if (m_next >= m_lines.size()) {
            m_timer.stop();
            return;
        }
        // The line is copied and the index advanced before anything is played, so a Step entered
        // while this one is still running would take the following line, not repeat this one.
        const CTestScriptLine line = m_lines[m_next++];
        if (std::getenv("QM_GORVAN_SCRIPT_TRACE"))
            std::fprintf(stderr, "gorvan script: %s %s (shape %d, figures %d)\n", line.verb.c_str(), line.text.c_str(),
                         g_ToolState.nCurShape, (int)m_pDoc->GetFigureList()->GetCount());
        CGorvanView* view = ViewOf(m_pDoc);
        CWnd* frame = view && view->GetSafeHwnd() ? view->GetParentFrame() : AfxGetMainWnd();
        // A person's first action brings the window to the front, and with it its view.
        if (m_next == 1 && frame && frame->GetWidget()) {
            frame->GetWidget()->activateWindow();
            QCoreApplication::processEvents();
        }
        if (auto* f = dynamic_cast<CFrameWnd*>(frame); f && view && !view->m_bActive) {
            // In MFC, SetActiveView returns early for the view the frame already holds. Clearing
            // it first, without notification, makes the second call really activate the view.
            f->SetActiveView(nullptr, FALSE);
            f->SetActiveView(view);
        }
        if (line.verb == "command") {
            if (frame) frame->SendMessage(WM_COMMAND, (WPARAM)line.x, 0);
        } else if (line.verb == "press" || line.verb == "move" || line.verb == "release") {
            if (view) SendMouse(view, line);
        } else if (line.verb == "type") {
            SendText(frame, line.text);
        } else if (line.verb == "screenshot") {
            if (frame && frame->GetWidget()) frame->GetWidget()->grab().save(QString::fromStdString(line.text));
        } else if (line.verb == "close") {
            // Lines after a close are not played. The message is posted, not sent, so the frame
            // closes after this step has returned.
            m_timer.stop();
            if (frame) frame->PostMessage(WM_CLOSE, 0, 0);
        }
    }

    CGorvanDoc* m_pDoc;
    std::vector<CTestScriptLine> m_lines;
    size_t m_next = 0;
    QTimer m_timer;
};

} // namespace

// pLines is emptied first and, on failure, holds the lines before the bad one. pError may be null.
bool ParseTestScript(const std::string& source, std::vector<CTestScriptLine>* pLines, std::string* pError) {
    pLines->clear();
    std::istringstream all(source);
    std::string raw;
    int number = 0;
    while (std::getline(all, raw)) {
        ++number;
        // Files with CRLF line ends leave a CR here, which would otherwise become part of the
        // typed text or file name.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (raw.find_first_not_of(" \t") == std::string::npos || raw[raw.find_first_not_of(" \t")] == '#')
            continue;
        std::istringstream in(raw);
        CTestScriptLine line;
        in >> line.verb;
        std::string rest;
        // For "press 10 20" the verb is "press", the text "10 20" and the point (10, 20). Leading
        // spaces of the text are dropped but trailing ones stay, so a type line can end in blanks.
        std::getline(in, rest);
        const size_t start = rest.find_first_not_of(' ');
        line.text = start == std::string::npos ? "" : rest.substr(start);
        std::istringstream args(line.text);
        bool ok = true;
        if (line.verb == "command")
            ok = static_cast<bool>(args >> line.x);
        else if (line.verb == "press" || line.verb == "move" || line.verb == "release")
            ok = ReadPoint(args, line);
        else if (line.verb == "screenshot")
            ok = !line.text.empty();
        else if (line.verb != "type" && line.verb != "close")
            ok = false;
        if (!ok) {
            // The number counts blank and comment lines too, so it matches the line in the file.
            if (pError) *pError = "line " + std::to_string(number) + ": " + raw;
            return false;
        }
        pLines->push_back(line);
    }
    return true;
}

void StartTestScript(CGorvanDoc* pDoc) {
    static bool started = false;
    const char* path = std::getenv("QM_GORVAN_SCRIPT");
    if (started || !pDoc || !path || !*path) return;
    // Set before the file is read, so a script that fails to open or parse is reported once and
    // not tried again.
    started = true;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "gorvan: the script %s cannot be read\n", path);
        return;
    }
    std::stringstream source;
    source << file.rdbuf();
    std::vector<CTestScriptLine> lines;
    std::string error;
    if (!ParseTestScript(source.str(), &lines, &error)) {
        std::fprintf(stderr, "gorvan: the script %s: %s\n", path, error.c_str());
        return;
    }
    // Lives as long as the program: the script ends with the window it plays on.
    new CScriptPlayer(pDoc, std::move(lines));
}
