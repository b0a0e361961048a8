// Dialog templates written in code (the layer's own dialogs): one visible child control.
#pragma once
#include "platform/afxwin/Resources.h"

inline CDialogItemTemplate DialogItem(const char* cls, const char* utf8, int id, DWORD style, int x, int y, int cx,
                                      int cy) {
    CDialogItemTemplate t;
    t.cls = cls;
    t.text = QString::fromUtf8(utf8);
    t.id = id;
    t.style = WS_CHILD | WS_VISIBLE | style;
    t.x = x, t.y = y, t.cx = cx, t.cy = cy;
    return t;
}
