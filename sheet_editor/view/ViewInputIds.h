// Messages and commands of the sheet view's typing, mouse and clipboard handling.
#pragma once
#include "platform/afxwin/WinUser.h"
#include "platform/win/WinTypes.h"

enum {
    // wParam one UTF-16 character, lParam a 60-byte LOGFONTA whose face it takes, or 0 (the
    // character palettes, through the main frame).
    WM_VIEW_INSERT_STRING = WM_USER + 10,

    ID_VIEW_EDIT_CLEAR = 57632,          // "クリア(&A)\tDel"
    ID_VIEW_EDIT_COPY = 57634,           // "コピー(&C)\tCtrl+C"
    ID_VIEW_EDIT_CUT = 57635,            // "切り取り(&T)\tCtrl+X"
    ID_VIEW_EDIT_PASTE = 57637,          // "貼り付け(&P)\tCtrl+V"
    ID_VIEW_COPY_PLAIN_TEXT = 32992,     // "テキスト標準コピー"
    ID_VIEW_COPY_OBJECT_PICTURE = 33001, // "オブジェクト標準コピー"
    ID_VIEW_IMAGE_SIZE = 32971,          // "画像サイズ変更"
    ID_VIEW_KUNTEN_FRAME = 32936,        // "訓点枠表示..."
    ID_VIEW_EDIT_NAME_FIELD = 32933,     // "記名欄編集"
};

// What a paste came to.
enum {
    VIEW_PASTE_DONE = 0,    // something went in, or the clipboard's content fitted nowhere
    VIEW_PASTE_NOTHING = 1, // no caret, or nothing the view takes on the clipboard
    VIEW_PASTE_DAMAGED = 2, // the clipboard's data cannot be read: nothing changed
};

inline constexpr WCHAR kPasteDamaged[] = u"クリップボードのデータが壊れているため、貼り付けできません。";
