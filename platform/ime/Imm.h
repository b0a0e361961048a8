// The input-method functions of a window, over Qt's input methods. A window (HWND: its widget)
// has one input context: its open state, the composition window's place and font, the text
// being composed and the last result. Qt's input-method events of the window become the
// WM_IME_ messages; an open state change is told with WM_IME_NOTIFY (IMN_SETOPENSTATUS).
// Closing the input method of a window turns Qt's input method off for its widget.
#pragma once
#include "platform/gdi/GdiTypes.h"

#include <QVariant>

class QInputMethodEvent;

typedef struct HIMC__* HIMC;
typedef struct HKL__* HKL;

#define GCS_COMPREADSTR 0x0001
#define GCS_COMPSTR 0x0008
#define GCS_COMPATTR 0x0010
#define GCS_CURSORPOS 0x0080
#define GCS_RESULTREADSTR 0x0200
#define GCS_RESULTSTR 0x0800
#define CFS_DEFAULT 0x0000
#define CFS_RECT 0x0001
#define CFS_POINT 0x0002
#define CFS_FORCE_POSITION 0x0020
#define CFS_CANDIDATEPOS 0x0040
#define CFS_EXCLUDE 0x0080
#define IMN_CLOSESTATUSWINDOW 0x0001
#define IMN_OPENSTATUSWINDOW 0x0002
#define IMN_SETCONVERSIONMODE 0x0006
#define IMN_SETOPENSTATUS 0x0008
#define IMN_SETCOMPOSITIONFONT 0x000A
#define IMN_SETCOMPOSITIONWINDOW 0x000B
#define IGP_PROPERTY 0x00000004
#define IGP_UI 0x00000010
#define IME_PROP_AT_CARET 0x00010000
#define IME_PROP_SPECIAL_UI 0x00020000
#define IME_PROP_UNICODE 0x00080000
#define UI_CAP_2700 0x00000001
#define UI_CAP_ROT90 0x00000002
#define UI_CAP_ROTANY 0x00000004

struct COMPOSITIONFORM {
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
};
typedef COMPOSITIONFORM* LPCOMPOSITIONFORM;

HIMC ImmGetContext(HWND hWnd);
BOOL ImmReleaseContext(HWND hWnd, HIMC hIMC);
// Null takes the input method away from the window; the old context comes back.
HIMC ImmAssociateContext(HWND hWnd, HIMC hIMC);
BOOL ImmGetOpenStatus(HIMC hIMC);
BOOL ImmSetOpenStatus(HIMC hIMC, BOOL fOpen);
BOOL ImmSetCompositionWindow(HIMC hIMC, const COMPOSITIONFORM* lpCompForm);
BOOL ImmGetCompositionWindow(HIMC hIMC, LPCOMPOSITIONFORM lpCompForm);
BOOL ImmSetCompositionFontA(HIMC hIMC, const LOGFONTA* lplf);
BOOL ImmGetCompositionFontA(HIMC hIMC, LOGFONTA* lplf);
// The composition or result text in bytes: UTF-16 (W) or cp932 (A); a null buffer or a
// length of 0 asks for the size.
LONG ImmGetCompositionStringW(HIMC hIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen);
LONG ImmGetCompositionStringA(HIMC hIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen);
HKL GetKeyboardLayout(DWORD idThread);
// IGP_PROPERTY: the input method works at the caret and gives UTF-16 text. IGP_UI: a composition
// font turned by 270 degrees (vertical writing) is honoured, see ImmQuery.
DWORD ImmGetProperty(HKL hKL, DWORD fdwIndex);

// The window layer delivers the messages of the input contexts and turns Qt's input method on
// and off for a window's widget.
typedef LRESULT (*QM_IME_SEND)(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
typedef void (*QM_IME_ENABLE)(HWND hWnd, bool enabled);
void ImmSetMessageSink(QM_IME_SEND send, QM_IME_ENABLE enable);
// A Qt input-method event of a window's widget: the composition messages.
void ImmHandleInputMethodEvent(HWND hWnd, QInputMethodEvent* e);
// What Qt asks of the window: where the composition window goes and with which font. With a
// font turned by 270 degrees the text runs down from the point, so the cursor rectangle lies
// across the column, to the left of the point, as the caret of vertical writing does.
QVariant ImmQuery(HWND hWnd, int query);
// The window is gone.
void ImmForgetWindow(HWND hWnd);
