// One keystroke in a long formula (three lines, 400 characters, 30 fractions and roots) in the
// formula editor's window: the typed character, its undo group, the layout and the paint of the
// view; and apart from it, the CHANGED the container gets for the edit (a store and a drawing).
// In the same formula: 2,000 characters pasted as text, that paste undone, and a template put in
// the middle, each with its layout and paint.
#include "formula_editor/document/NessikDoc.h"
#include "formula_editor/frame/MainFrm.h"
#include "formula_editor/view/NessikView.h"
#include "platform/afx/MemFile.h"
#include "platform/afxwin/UiServices.h"
#include "platform/ole/OleChannel.h"
#include "platform/ole/OleServerSession.h"

#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ole;

// Per line: 10 fractions or roots and about 110 letters and operators.
std::string LongFormula() {
    std::string blocks;
    int layouts = 0;
    for (int line = 0; line < 3; ++line) {
        std::string math;
        for (int i = 0; i < 10; ++i, ++layouts) {
            math += "<mi>x</mi><mo>+</mo><mi>y</mi><mo>-</mo><mn>12</mn><mo>=</mo><mi>abc</mi><mo>+</mo>";
            math += layouts % 2 ? "<msqrt><mi>ab</mi></msqrt>" : "<mfrac><mi>a</mi><mn>2</mn></mfrac>";
        }
        blocks += "<fo:block><fo:instream-foreign-object><math xmlns='http://www.w3.org/1998/Math/MathML'>" +
                  math + "</math></fo:instream-foreign-object></fo:block>";
    }
    return "<?xml version='1.0' encoding='Shift-JIS'?><fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format' "
           "version='1.0'><fo:block-container>" +
           blocks + "</fo:block-container></fo:root>";
}

struct Window {
    CNessikDoc doc;
    CMainFrame* frame = nullptr;
    CNessikView* view = nullptr;
    bool Open(benchmark::State& state) {
        const std::string bytes = LongFormula();
        doc.DeleteContents();
        CMemFile file((BYTE*)bytes.data(), (UINT)bytes.size());
        CArchive ar(&file, CArchive::load);
        try {
            doc.GetEmbeddedItem()->Serialize(ar);
        } catch (CException* e) {
            e->Delete();
            state.SkipWithError("the formula did not load");
            return false;
        }
        frame = CMainFrame::OpenFor(&doc);
        view = frame ? frame->GetFormulaView() : nullptr;
        if (!view) {
            state.SkipWithError("no window");
            return false;
        }
        frame->SetWindowPos(nullptr, 0, 0, 1000, 600, SWP_NOZORDER);
        AfxPumpMessages();
        view->SetFocus();
        AfxPumpMessages();
        return true;
    }
    ~Window() {
        if (frame) frame->DestroyWindow();
        AfxPumpMessages();
    }
};

void BM_KeystrokeInALongFormula(benchmark::State& state) {
    Window w;
    if (!w.Open(state)) return;
    // In the middle of the second line.
    w.view->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    for (int i = 0; i < 60; ++i) w.view->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    for (auto _ : state) {
        w.view->SendMessage(WM_CHAR, 'z', 1);
        w.view->UpdateWindow();
        state.PauseTiming();
        w.view->SendMessage(WM_CHAR, '\b', 1);
        w.view->UpdateWindow();
        state.ResumeTiming();
    }
}

// The caret in the middle of the second line, the clipboard the process's own.
struct CommandWindow : Window {
    CConsoleUiServices ui;
    bool Open(benchmark::State& state) {
        AfxSetUiServices(&ui);
        if (!Window::Open(state)) return false;
        view->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        for (int i = 0; i < 60; ++i) view->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        return true;
    }
    void PutText(int count) {
        std::vector<BYTE> text;
        for (int i = 0; i < count; ++i) {
            const char16_t c = i % 3 == 0 ? u'7' : i % 3 == 1 ? u'x' : u'＋';
            text.push_back((BYTE)(c & 0xFF));
            text.push_back((BYTE)(c >> 8));
        }
        text.insert(text.end(), {0, 0});
        ui.SetClipboard({CClipboardItem{CF_UNICODETEXT, text}});
    }
    void Command(UINT id) {
        view->SendMessage(WM_COMMAND, id);
        view->UpdateWindow();
    }
    ~CommandWindow() { AfxSetUiServices(nullptr); }
};

void BM_PasteTextIntoALongFormula(benchmark::State& state) {
    CommandWindow w;
    if (!w.Open(state)) return;
    w.PutText(2000);
    for (auto _ : state) {
        w.Command(ID_EDIT_PASTE);
        state.PauseTiming();
        w.Command(ID_EDIT_UNDO);
        state.ResumeTiming();
    }
}

void BM_UndoATextPaste(benchmark::State& state) {
    CommandWindow w;
    if (!w.Open(state)) return;
    w.PutText(2000);
    for (auto _ : state) {
        state.PauseTiming();
        w.Command(ID_EDIT_PASTE);
        state.ResumeTiming();
        w.Command(ID_EDIT_UNDO);
    }
}

void BM_TemplateInALongFormula(benchmark::State& state) {
    CommandWindow w;
    if (!w.Open(state)) return;
    for (auto _ : state) {
        w.Command(180);
        state.PauseTiming();
        w.Command(ID_EDIT_UNDO);
        state.ResumeTiming();
    }
}

// What the container waits for after each edit: the state with the native data and the picture.
void BM_ChangedForOneEdit(benchmark::State& state) {
    Window w;
    if (!w.Open(state)) return;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        state.SkipWithError("no socket pair");
        return;
    }
    std::string fd = std::to_string(fds[1]);
    static char prog[] = "nessik", emb[] = "-Embedding", sock[] = "-OleSocket";
    char* argv[] = {prog, emb, sock, fd.data()};
    {
        COleServerSession session;
        Channel peer;
        peer.Open(fds[0], IsAnswer);
        // The container reads on its own thread: a state is larger than the socket's buffer.
        std::atomic<int> changed{0};
        std::atomic<bool> stop{false};
        std::thread reader([&] {
            Message m;
            while (!stop) {
                const Channel::Result r = peer.Receive(m, 100);
                if (r == Channel::Got && m.kind == kChanged) ++changed;
                if (r == Channel::Closed || r == Channel::Broken) break;
            }
        });
        auto waitFor = [&](int count) {
            for (int i = 0; i < 5000 && changed < count; ++i)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            return changed >= count;
        };
        // The item speaks through the session once the container has asked it something.
        bool connected = session.Connect(4, argv, CLSID_NessikDocument, &w.doc);
        if (connected) {
            std::vector<BYTE> none;
            peer.Send(kPresentation, 1, none, 2000);
            session.ProcessMessages(2000);
            connected = waitFor(1);
        }
        if (!connected) {
            state.SkipWithError("no session");
        } else {
            COleServerItem* item = w.doc.GetEmbeddedItem();
            int expected = changed;
            for (auto _ : state) {
                item->NotifyChanged();
                if (!waitFor(++expected)) {
                    state.SkipWithError("no CHANGED");
                    break;
                }
            }
        }
        stop = true;
        reader.join();
        peer.Close();
    }
    close(fds[1]);
}

} // namespace

BENCHMARK(BM_KeystrokeInALongFormula)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangedForOneEdit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PasteTextIntoALongFormula)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoATextPaste)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemplateInALongFormula)->Unit(benchmark::kMillisecond);
