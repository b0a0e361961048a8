// Keeping the pointer in a rectangle: remembered for GetClipCursor, and the pointer moved into it
// as far as the window system allows.
#include "platform/afxwin/Wnd.h"

#include <QCursor>

namespace {
bool s_bClipped = false;
RECT s_clip{};
AFX_CURSOR_CLIP_SPY s_spy;
} // namespace

BOOL ClipCursor(const RECT* lpRect) {
    if (s_spy) s_spy(lpRect);
    if (!lpRect) {
        s_bClipped = false;
        return TRUE;
    }
    s_clip = *lpRect;
    s_bClipped = true;
    // The pointer goes to the nearest point inside (right and bottom edges excluded, as on the
    // system whose call this is).
    const QPoint p = QCursor::pos();
    const int right = s_clip.right > s_clip.left ? s_clip.right - 1 : s_clip.left;
    const int bottom = s_clip.bottom > s_clip.top ? s_clip.bottom - 1 : s_clip.top;
    const int x = p.x() < s_clip.left ? s_clip.left : p.x() > right ? right : p.x();
    const int y = p.y() < s_clip.top ? s_clip.top : p.y() > bottom ? bottom : p.y();
    if (x != p.x() || y != p.y()) QCursor::setPos(x, y);
    return TRUE;
}

BOOL GetClipCursor(LPRECT lpRect) {
    if (!lpRect) return FALSE;
    if (s_bClipped) {
        *lpRect = s_clip;
    } else {
        // Unclipped: the whole virtual screen, as far as the program can tell.
        *lpRect = RECT{-32768, -32768, 32767, 32767};
    }
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    QCursor::setPos(x, y);
    return TRUE;
}

void AfxSetCursorClipSpy(AFX_CURSOR_CLIP_SPY spy) {
    s_spy = std::move(spy);
}
