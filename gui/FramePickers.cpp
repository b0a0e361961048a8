/*
 * Opens a picker menu under a toolbar button and lets the frame receive the choice.
 * TrackFramePicker turns the command id into a menu class and its variant and builds the menu,
 * then TrackUnder places it with PickerPosition; the button is looked up by that same command id.
 * The other two functions stand apart: one starts an external character table, the other passes a
 * message to the active view.
 */
#include "gui/FramePickers.h"

#include "gui/PickerMenus.h"
#include "platform/afxwin/View.h"

#include <QProcess>

CPoint PickerPosition(CToolBar& bar, UINT buttonId) {
    const int index = bar.CommandToIndex(buttonId);
    CRect r;
    if (index < 0) return CPoint(-1, -1);
    bar.GetItemRect(index, &r);
    bar.ClientToScreen(&r);
    return CPoint(r.left, r.bottom);
}

namespace {

void TrackUnder(CFrameWnd* pFrame, CMenu& menu, CToolBar& bar, UINT buttonId) {
    const CPoint at = PickerPosition(bar, buttonId);
    // Both coordinates must be -1 to mean "no button": a bar on a screen left of or above the main
    // one has negative positions that are real.
    if (at.x == -1 && at.y == -1) return;
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, pFrame);
}

} // namespace

void TrackFramePicker(CFrameWnd* pFrame, UINT nID, CToolBar& formatBar, CToolBar& mathBar) {
    // Whatever building or tracking throws ends here; the menus are locals, so unwinding destroys
    // them.
    try {
        switch (nID) {
        case 32790:
        case 32862: {
            CColorPickerMenu menu;
            if (menu.Build(nID == 32790 ? kColorPickerText : kColorPickerBackground))
                TrackUnder(pFrame, menu, formatBar, nID);
            return;
        }
        case 32859: {
            CShadingPickerMenu menu;
            if (menu.Build()) TrackUnder(pFrame, menu, formatBar, nID);
            return;
        }
        case 32789:
        case 32855:
        case 32858: {
            CLinePickerMenu menu;
            const int kind = nID == 32789   ? kLinePickerUnderline
                             : nID == 32855 ? kLinePickerStrike
                                            : kLinePickerFrame;
            if (menu.Build(kind)) TrackUnder(pFrame, menu, formatBar, nID);
            return;
        }
        default: {
            const int group = TemplateGroupOfCommand(nID);
            if (group < 0) return;
            CTemplatePickerMenu menu;
            if (menu.BuildPickerMenu(group)) TrackUnder(pFrame, menu, mathBar, nID);
            return;
        }
        }
    } catch (...) {
    }
}

void StartCharacterMap() {
    static QProcess* s_running = nullptr;
    if (s_running && s_running->state() != QProcess::NotRunning) return;
    for (const char* program : {"gucharmap", "kcharselect", "gnome-characters"}) {
        auto* p = new QProcess();
        p->start(QString::fromLatin1(program), QStringList());
        // Blocks the caller for up to 2 seconds for each program tried.
        if (p->waitForStarted(2000)) {
            // The earlier process has ended by now, as the check at the top requires, so deleting
            // its object kills nothing.
            delete s_running;
            s_running = p;
            return;
        }
        delete p;
    }
}

LRESULT ForwardToActiveView(CFrameWnd* pFrame, UINT message, WPARAM wParam, LPARAM lParam) {
    CView* pView = pFrame ? pFrame->GetActiveView() : nullptr;
    return pView ? pView->SendMessage(message, wParam, lParam) : 0;
}
