/*
 * Reads and changes the input method state of a window through an installed provider. Each call
 * wraps the window's context in a CContext, asks the provider, and releases the context on return.
 */
#include "model/draw/Ime.h"

namespace {

// Borrowed, not owned: it must outlive its use here or be removed with null first.
CImeContextProvider* g_provider = nullptr;

// The window's input context for the length of one call.
class CContext {
public:
    explicit CContext(HWND hwnd) : m_hwnd(hwnd), m_ctx(g_provider ? g_provider->GetContext(hwnd) : nullptr) {}
    // The release goes through the current g_provider, so the provider must not be exchanged while
    // a CContext lives.
    ~CContext() {
        if (m_ctx) g_provider->ReleaseContext(m_hwnd, m_ctx);
    }
    void* get() const { return m_ctx; }

private:
    HWND m_hwnd;
    void* m_ctx;
};

} // namespace

void SetImeContextProvider(CImeContextProvider* provider) {
    g_provider = provider;
}

BOOL IsImeOpen(HWND hwnd) {
    CContext c(hwnd);
    return c.get() ? (g_provider->GetOpenStatus(c.get()) ? TRUE : FALSE) : FALSE;
}

void SetImeOpen(HWND hwnd, BOOL open) {
    CContext c(hwnd);
    if (!c.get()) return;
    const BOOL now = g_provider->GetOpenStatus(c.get()) ? TRUE : FALSE;
    // Both sides are reduced to TRUE or FALSE, so an open value of 5 equals an already open state
    // and nothing is sent.
    if (now != (open ? TRUE : FALSE)) g_provider->SetOpenStatus(c.get(), open ? TRUE : FALSE);
}

BOOL SetImeCompositionPos(HWND hwnd, const POINT* pt) {
    CContext c(hwnd);
    if (!c.get() || !pt) return FALSE;
    return g_provider->SetCompositionPoint(c.get(), *pt) ? TRUE : FALSE;
}

BOOL SetImeCompositionFont(HWND hwnd, const LOGFONTA* lf) {
    CContext c(hwnd);
    if (!c.get() || !lf) return FALSE;
    return g_provider->SetCompositionFont(c.get(), lf) ? TRUE : FALSE;
}

DWORD GetImeProperty(HWND hwnd, DWORD index) {
    CContext c(hwnd);
    // The context serves only as a gate here; the query itself takes just the index.
    return c.get() ? g_provider->GetProperty(index) : 0;
}
