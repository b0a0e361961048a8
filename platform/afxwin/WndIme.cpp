// The default processing of the input-method messages: a result becomes WM_IME_CHAR for each
// character, and WM_IME_CHAR becomes WM_CHAR with its cp932 bytes, as in an ANSI window.
#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/WndState.h"
#include "platform/ime/Imm.h"

#include <vector>

// Supplies the default answers for input-method messages, sending what a handler may catch at
// either stage. TRUE means the message was dealt with and the result set; FALSE leaves other
// messages to the caller.
BOOL AfxImeDefWindowProc(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_IME_COMPOSITION: {
        *pResult = 0;
        if (!(lParam & GCS_RESULTSTR)) return TRUE;
        HIMC imc = ImmGetContext(pWnd->m_hWnd);
        // Asked without a buffer, the function returns a length in bytes: 6 bytes make 3
        // characters. A negative error code ends as an empty text.
        const LONG bytes = ImmGetCompositionStringW(imc, GCS_RESULTSTR, nullptr, 0);
        std::vector<WCHAR> text((size_t)std::max<LONG>(bytes / 2, 0));
        if (!text.empty()) ImmGetCompositionStringW(imc, GCS_RESULTSTR, text.data(), (DWORD)bytes);
        ImmReleaseContext(pWnd->m_hWnd, imc);
        const HWND h = pWnd->m_hWnd;
        for (WCHAR c : text) {
            // A handler may destroy the window midway, so its handle is checked before each
            // character.
            if (CWnd::FromHandlePermanent(h) != pWnd) break;
            pWnd->SendMessage(WM_IME_CHAR, (WPARAM)c, 1);
        }
        return TRUE;
    }
    case WM_IME_CHAR: {
        *pResult = 0;
        const QChar c((char16_t)wParam);
        const CString bytes = AnsiFromQString(QString(c));
        const HWND h = pWnd->m_hWnd;
        // A double-byte character goes out as two messages, lead byte first.
        for (int i = 0; i < bytes.GetLength() && CWnd::FromHandlePermanent(h) == pWnd; ++i)
            pWnd->SendMessage(WM_CHAR, (BYTE)bytes[i], 1);
        return TRUE;
    }
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_NOTIFY:
    case WM_IME_SETCONTEXT:
        *pResult = 0;
        return TRUE;
    default:
        return FALSE;
    }
}
