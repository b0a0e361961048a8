// The HTML converter library: QmpToHtm loads a print file and writes it as an HTML page with
// the HTML export. A guest in its host: it draws and shows its messages in the host's Qt
// application; a host without one (a plain C program, a command-line converter) gets one of
// the library's own on Qt's offscreen platform, and its messages go to standard error, since
// nobody could answer a message box there.
#include "sheet_editor/export/qmpcnv/QmpCnvApi.h"

#include "platform/afxwin/UiServices.h"
#include "sheet_editor/export/HtmlConverter.h"
#include "storage/StorageContext.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>

#define QMPCNV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The application the conversion draws in: the host's, or one of the library's own. The own one
// is made at the first call and lives until the process ends (the library stays loaded): the
// drawing layer keeps its realised fonts between calls, and those belong to the application
// that made them.
class CGuestApplication {
public:
    CGuestApplication() {
        if (QCoreApplication* host = QCoreApplication::instance()) {
            // Drawing needs at least a GUI application; a console one cannot be replaced.
            m_bReady = qobject_cast<QGuiApplication*>(host) != nullptr;
            m_bWindows = qobject_cast<QApplication*>(host) != nullptr;
            if (!m_bReady) std::fprintf(stderr, "qmpcnv: the host's Qt application cannot draw\n");
            return;
        }
        // Never destroyed: at the process's end Qt's own globals are gone before it could be.
        static COwnApplication* own = new COwnApplication;
        m_bReady = own != nullptr;
    }
    CGuestApplication(const CGuestApplication&) = delete;
    CGuestApplication& operator=(const CGuestApplication&) = delete;

    bool IsReady() const { return m_bReady; }
    // Message boxes can be shown: the host has windows.
    bool HasWindows() const { return m_bWindows; }

private:
    struct COwnApplication {
        int m_argc = 3;
        char m_name[8] = "qmpcnv";
        char m_switch[10] = "-platform";
        char m_platform[10] = "offscreen";
        char* m_argv[4] = {m_name, m_switch, m_platform, nullptr};
        QGuiApplication m_app{m_argc, m_argv};
    };
    bool m_bReady = false;
    bool m_bWindows = false;
};

// The converter's messages: the class library's message box in a host with windows.
class CGuestMessages : public IStorageMessageSink {
public:
    void ShowMessage(const CStringW& text) override { AfxMessageBox(CString(text.GetAnsi()), MB_OK); }
};

// For the length of a call without windows, the console answers every message box.
class CConsoleForCall {
public:
    explicit CConsoleForCall(bool install) : m_bInstalled(install) {
        if (m_bInstalled) {
            m_pPrevious = AfxGetUiServices();
            AfxSetUiServices(&m_console);
        }
    }
    ~CConsoleForCall() {
        if (m_bInstalled) AfxSetUiServices(m_pPrevious);
    }
    CConsoleForCall(const CConsoleForCall&) = delete;
    CConsoleForCall& operator=(const CConsoleForCall&) = delete;

private:
    bool m_bInstalled;
    CUiServices* m_pPrevious = nullptr;
    CConsoleUiServices m_console;
};

} // namespace

QMPCNV_EXPORT int InitQmpCnv(void) {
    return 1;
}

QMPCNV_EXPORT int QmpToHtm(const char* printFile, const char* htmlFile, int flag) {
    try {
        if (!printFile || !*printFile || !htmlFile || !*htmlFile) return 0;
        CGuestApplication app;
        if (!app.IsReady()) return 0;
        CConsoleForCall console(!app.HasWindows());
        CGuestMessages messages;
        BOOL ok = FALSE;
        {
            CHtmlConverter converter;
            // Without windows the converter writes its messages to standard error itself.
            if (app.HasWindows()) converter.SetMessageSink(&messages);
            ok = converter.Load(printFile) && converter.WriteFile(htmlFile, flag != 0);
        }
        return ok ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
