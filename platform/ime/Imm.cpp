/*
 * Keeps one input context per window in a map and carries state both ways between a Windows-style
 * program and Qt. The program's setters store values in the context and tell Qt to ask again, and
 * ImmQuery then answers from that same context. Qt's input-method events run the other way:
 * ImmHandleInputMethodEvent stores the text, then sends messages through the sink set by
 * ImmSetMessageSink, whose handlers fetch it with the composition string calls. A context handle
 * is the address of the map entry, and it stays good until ImmForgetWindow erases the window.
 */
#include "platform/ime/Imm.h"

#include <QFont>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QRect>

#include "platform/gdi/Fonts.h"
#include "platform/win/CodePage.h"

#include <cstring>
#include <memory>
#include <vector>
#include <unordered_map>

namespace {

struct Context {
    HWND hwnd = nullptr;
    // Closed at first, so Qt's input method is reported as disabled until ImmSetOpenStatus opens
    // it.
    bool open = false;
    bool composing = false;
    bool associated = true;
    COMPOSITIONFORM form{CFS_DEFAULT, {0, 0}, {0, 0, 0, 0}};
    LOGFONTA font{};
    bool fontSet = false;
    QString composition;
    int cursor = 0;
    QString result;
};

std::unordered_map<HWND, std::unique_ptr<Context>>& Contexts() {
    static std::unordered_map<HWND, std::unique_ptr<Context>> m;
    return m;
}

QM_IME_SEND g_send = nullptr;
QM_IME_ENABLE g_enable = nullptr;

// Creates the context on first use. The map holds pointers, so the address handed out as a handle
// does not move when other windows are added.
Context* Of(HWND h) {
    auto& c = Contexts()[h];
    if (!c) {
        c.reset(new Context);
        c->hwnd = h;
    }
    return c.get();
}

// Looks the handle up among the live contexts before it is used, so null or the handle of a
// forgotten window gives null instead of being dereferenced.
Context* AsContext(HIMC h) {
    auto* c = reinterpret_cast<Context*>(h);
    for (auto& e : Contexts())
        if (e.second.get() == c) return c;
    return nullptr;
}

LRESULT Send(Context* c, UINT message, WPARAM w, LPARAM l) {
    return g_send ? g_send(c->hwnd, message, w, l) : 0;
}

// The window's widget has the keyboard (its address is the handle).
bool HasFocus(Context* c) {
    return QGuiApplication::focusObject() &&
           QGuiApplication::focusObject() == reinterpret_cast<QObject*>(c->hwnd);
}

// Qt puts its queries to the focus object, so a window without the focus only stores its change;
// the value is there when Qt asks later.
void Update(Context* c, Qt::InputMethodQueries q) {
    if (HasFocus(c) && QGuiApplication::inputMethod()) QGuiApplication::inputMethod()->update(q);
}

// Both flags must hold. The open state outlives a dissociation, so associating the window again
// restores it.
void ApplyEnabled(Context* c) {
    if (g_enable) g_enable(c->hwnd, c->associated && c->open);
    Update(c, Qt::ImEnabled);
}

// Returns the full size when only asked for it, otherwise the bytes copied: 6 bytes of text into a
// 4-byte buffer copy and return 4. No terminator is added, so callers must go by the returned
// length.
LONG CopyOut(const void* data, LONG bytes, LPVOID buf, DWORD len) {
    if (!buf || len == 0) return bytes;
    const LONG n = std::min<LONG>(bytes, (LONG)len);
    std::memcpy(buf, data, (size_t)n);
    return n;
}

const UINT kImeStart = 0x010D, kImeEnd = 0x010E, kImeComposition = 0x010F, kImeNotify = 0x0282;

} // namespace

HIMC ImmGetContext(HWND hWnd) {
    if (!hWnd) return nullptr;
    Context* c = Of(hWnd);
    return c->associated ? reinterpret_cast<HIMC>(c) : nullptr;
}

// Nothing is counted or freed here; the context lives as long as its window's entry.
BOOL ImmReleaseContext(HWND, HIMC) {
    return TRUE;
}

// Of the handle only null or not null matters, since the window keeps its own context. Passing the
// returned handle back later restores the earlier association.
HIMC ImmAssociateContext(HWND hWnd, HIMC hIMC) {
    if (!hWnd) return nullptr;
    Context* c = Of(hWnd);
    HIMC old = c->associated ? reinterpret_cast<HIMC>(c) : nullptr;
    c->associated = hIMC != nullptr;
    ApplyEnabled(c);
    return old;
}

BOOL ImmGetOpenStatus(HIMC hIMC) {
    Context* c = AsContext(hIMC);
    return c && c->open;
}

BOOL ImmSetOpenStatus(HIMC hIMC, BOOL fOpen) {
    Context* c = AsContext(hIMC);
    if (!c) return FALSE;
    // Setting the state it already has sends no notification, so a handler that repeats the state
    // cannot set off an endless exchange.
    if (c->open == (fOpen != 0)) return TRUE;
    c->open = fOpen != 0;
    ApplyEnabled(c);
    Send(c, kImeNotify, IMN_SETOPENSTATUS, 0);
    return TRUE;
}

BOOL ImmSetCompositionWindow(HIMC hIMC, const COMPOSITIONFORM* f) {
    Context* c = AsContext(hIMC);
    if (!c || !f) return FALSE;
    c->form = *f;
    Update(c, Qt::ImCursorRectangle);
    return TRUE;
}

BOOL ImmGetCompositionWindow(HIMC hIMC, LPCOMPOSITIONFORM f) {
    Context* c = AsContext(hIMC);
    if (!c || !f) return FALSE;
    *f = c->form;
    return TRUE;
}

// fontSet records that a font was given; until then ImmGetCompositionFontA fails and ImmQuery
// offers no font.
BOOL ImmSetCompositionFontA(HIMC hIMC, const LOGFONTA* lf) {
    Context* c = AsContext(hIMC);
    if (!c || !lf) return FALSE;
    c->font = *lf;
    c->fontSet = true;
    Update(c, Qt::ImFont | Qt::ImCursorRectangle);
    return TRUE;
}

BOOL ImmGetCompositionFontA(HIMC hIMC, LOGFONTA* lf) {
    Context* c = AsContext(hIMC);
    if (!c || !lf || !c->fontSet) return FALSE;
    *lf = c->font;
    return TRUE;
}

static const QString* TextOf(Context* c, DWORD index) {
    if (index == GCS_RESULTSTR) return &c->result;
    if (index == GCS_COMPSTR) return &c->composition;
    return nullptr;
}

// Gives -1 for an unknown context and 0 for an index without text. Sizes are in bytes, so three
// UTF-16 units give 6, while the cursor position is returned directly and counts units.
LONG ImmGetCompositionStringW(HIMC hIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen) {
    Context* c = AsContext(hIMC);
    if (!c) return -1;
    if (dwIndex == GCS_CURSORPOS) return c->cursor;
    const QString* t = TextOf(c, dwIndex);
    if (!t) return 0;
    return CopyOut(t->utf16(), (LONG)t->size() * 2, lpBuf, dwBufLen);
}

LONG ImmGetCompositionStringA(HIMC hIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen) {
    Context* c = AsContext(hIMC);
    if (!c) return -1;
    const QString* t = TextOf(c, dwIndex);
    if (!t) return dwIndex == GCS_CURSORPOS ? c->cursor : 0;
    // Two bytes for each UTF-16 unit are enough for cp932; the extra one keeps the buffer
    // non-empty for an empty text.
    std::vector<char> a((size_t)t->size() * 2 + 1);
    const int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(t->utf16()), (int)t->size(),
                                      a.data(), (int)a.size(), nullptr, nullptr);
    return CopyOut(a.data(), n, lpBuf, dwBufLen);
}

HKL GetKeyboardLayout(DWORD) {
    return reinterpret_cast<HKL>((uintptr_t)0x04110411); // Japanese
}

DWORD ImmGetProperty(HKL, DWORD fdwIndex) {
    if (fdwIndex == IGP_PROPERTY) return IME_PROP_AT_CARET | IME_PROP_UNICODE;
    if (fdwIndex == IGP_UI) return UI_CAP_2700;
    return 0;
}

void ImmSetMessageSink(QM_IME_SEND send, QM_IME_ENABLE enable) {
    g_send = send;
    g_enable = enable;
}

// Keeps the message order start, composition, end. A preedit text sends start and composition; a
// later commit with an empty preedit sends composition with the result flags, then end.
void ImmHandleInputMethodEvent(HWND hWnd, QInputMethodEvent* e) {
    Context* c = Of(hWnd);
    if (!c->associated) return;
    const QString pre = e->preeditString();
    if (!pre.isEmpty() && !c->composing) {
        c->composing = true;
        Send(c, kImeStart, 0, 0);
    }
    if (!e->commitString().isEmpty()) {
        c->result = e->commitString();
        c->composition.clear();
        // Text committed without a preedit before it still gets a start, so that the end sent
        // below has its counterpart.
        if (!c->composing) Send(c, kImeStart, 0, 0);
        c->composing = true;
        Send(c, kImeComposition, (WPARAM)c->result.at(0).unicode(), GCS_RESULTSTR | GCS_RESULTREADSTR);
    }
    // When one event commits text and begins the next preedit, the composition goes on here
    // without an end and a new start between them.
    if (c->composing && !pre.isEmpty()) {
        c->composition = pre;
        // The cursor stands at the end of the text unless the event carries a cursor attribute.
        c->cursor = (int)pre.size();
        for (const auto& a : e->attributes())
            if (a.type == QInputMethodEvent::Cursor) c->cursor = a.start;
        Send(c, kImeComposition, (WPARAM)pre.back().unicode(), GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS);
    }
    // Also reached when the preedit is emptied without a commit, as on a cancel: only the end is
    // sent.
    if (c->composing && pre.isEmpty()) {
        c->composing = false;
        c->composition.clear();
        Send(c, kImeEnd, 0, 0);
    }
}

QVariant ImmQuery(HWND hWnd, int query) {
    Context* c = Of(hWnd);
    // A negative lfHeight counts like a positive one; without a font or with height 0, 16 pixels
    // are assumed.
    const int height = c->fontSet && c->font.lfHeight ? std::abs(c->font.lfHeight) : 16;
    switch (query) {
    case Qt::ImEnabled:
        return c->associated && c->open;
    case Qt::ImCursorRectangle: {
        const bool placed = (c->form.dwStyle & (CFS_POINT | CFS_FORCE_POSITION | CFS_RECT)) != 0;
        const int x = placed ? c->form.ptCurrentPos.x : 0, y = placed ? c->form.ptCurrentPos.y : 0;
        // Escapement is in tenths of a degree. With the point at (100, 50) and height 20 the
        // rectangle starts at x 80, is 20 wide and 1 high.
        if (c->fontSet && c->font.lfEscapement == 2700) return QRect(x - height, y, height, 1);
        return QRect(x, y, 1, height);
    }
    case Qt::ImFont: {
        if (!c->fontSet) return QVariant();
        QFont f;
        std::vector<WCHAR> w(LF_FACESIZE + 1);
        const int n = MultiByteToWideChar(CP_ACP, 0, c->font.lfFaceName, -1, w.data(), (int)w.size());
        // The count includes the terminating null, hence n - 1; a failed conversion gives 0 and so
        // an empty name.
        QString face = QString::fromUtf16(w.data(), std::max(0, n - 1));
        // A leading @ marks the vertical variant of a Windows font; the face is mapped by its
        // plain name.
        if (face.startsWith(QLatin1Char('@'))) face = face.mid(1);
        f.setFamily(MapFaceName(face));
        f.setPixelSize(std::max(1, height));
        return f;
    }
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
        return QString();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        return 0;
    default:
        return QVariant();
    }
}

void ImmForgetWindow(HWND hWnd) {
    Contexts().erase(hWnd);
}
