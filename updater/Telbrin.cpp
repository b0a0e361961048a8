// The updater Telbrin. Without a desktop it still runs with "/s"; otherwise its messages go to
// standard error and the confirmation is not given.
#include "platform/afxwin/UiServices.h"
#include "updater/TelbrinApp.h"

#include <strings.h>

#include <cstdlib>
#include <ctime>

namespace {

// Nobody is there to confirm: every box is printed, and a question counts as Cancel.
class CNoDesktopUiServices : public CConsoleUiServices {
public:
    int MessageBox(CWnd* pOwner, const CString& text, const CString& caption, UINT nType) override {
        const int answer = CConsoleUiServices::MessageBox(pOwner, text, caption, nType);
        return (nType & MB_TYPEMASK) == MB_OKCANCEL ? IDCANCEL : answer;
    }
};

} // namespace

CTelbrinApp theApp;

int main(int argc, char** argv) {
    // Every program of the suite keeps Japan's time, which the patch date is given in.
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    CNoDesktopUiServices console;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!(argc > 1 && strcasecmp(argv[1], "/s") == 0)) AfxSetUiServices(&console);
    }
    AfxWinMain(argc, argv);
    AfxSetUiServices(nullptr);
    return 0;
}
