/*
 * Implements the wrapper classes for GDI objects and device contexts on top of the plain handle
 * functions. A wrapper either owns its handle, which its destructor deletes, or is a temporary one
 * from FromHandle, whose destructor leaves the handle alone. The creating methods pass a fresh
 * handle to Attach, and Detach empties the wrapper again. Selecting an object returns the previous
 * one as a temporary wrapper, so that a caller can select it back. Origins, extents and the
 * current position are set on the output context and repeated on a separate attribute context,
 * because conversions and measuring read the latter.
 */
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/win/MulDiv.h"

#include <cstring>
#include <unordered_map>

// Wrappers made by FromHandle: one per handle value and class, kept for the run of the program.
template <class T> T* CGdiObject::Temporary(HGDIOBJ h) {
    if (!h) return nullptr;
    // Each T gets its own map. The map is never freed, so no wrapper destructor runs from it at
    // program exit.
    static auto* map = new std::unordered_map<HGDIOBJ, T*>;
    T*& w = (*map)[h];
    if (!w) {
        w = new T;
        w->m_temporary = true;
    }
    // Set again on every lookup, because Detach or DeleteObject may have emptied the cached
    // wrapper since.
    w->m_hObject = h;
    return w;
}

CGdiObject::~CGdiObject() {
    if (!m_temporary) DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ h) {
    if (!h) return FALSE;
    // An owned handle is deleted before it is replaced; a temporary wrapper just forgets its old
    // one. A null h has returned before this, so a failed creation leaves the present object in
    // place.
    if (m_hObject && !m_temporary) ::DeleteObject(m_hObject);
    m_hObject = h;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detach runs first, so the wrapper is empty whatever the call returns and its destructor
    // cannot delete the handle a second time. An explicit call deletes the handle of a temporary
    // wrapper too.
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index) {
    return Attach(::GetStockObject(index));
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) {
    return Temporary<CGdiObject>(h);
}
CPen* CPen::FromHandle(HPEN h) {
    return Temporary<CPen>(h);
}
CBrush* CBrush::FromHandle(HBRUSH h) {
    return Temporary<CBrush>(h);
}
CFont* CFont::FromHandle(HFONT h) {
    return Temporary<CFont>(h);
}
CBitmap* CBitmap::FromHandle(HBITMAP h) {
    return Temporary<CBitmap>(h);
}
CRgn* CRgn::FromHandle(HRGN h) {
    return Temporary<CRgn>(h);
}
CPalette* CPalette::FromHandle(HPALETTE h) {
    return Temporary<CPalette>(h);
}

CBrush::CBrush(CBitmap* bitmap) {
    // A constructor has no result to return, so a failure here shows only in the brush having no
    // handle.
    CreatePatternBrush(bitmap);
}
BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    return bitmap && Attach(::CreatePatternBrush((HBITMAP)*bitmap));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int w, int h) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, w, h));
}

// Takes lfHeight in tenths of a point and turns it into logical units of the given context, or
// into screen pixels without one. At 96 dpi a height of 90 gives 96 * 90 / 720 = 12, stored as
// -12: a negative height asks for the character height rather than the cell height.
BOOL CFont::CreatePointFontIndirect(const LOGFONTA* lf, CDC* dc) {
    if (!lf) return FALSE;
    HDC hdc = dc ? (dc->m_hAttribDC ? dc->m_hAttribDC : dc->m_hDC) : nullptr;
    HDC screen = hdc ? nullptr : ::GetDC(nullptr);
    LOGFONTA l = *lf;
    POINT p{0, MulDiv(::GetDeviceCaps(hdc ? hdc : screen, LOGPIXELSY), lf->lfHeight, 720)};
    POINT o{0, 0};
    // Converting the origin as well and subtracting it removes the window and viewport origins,
    // which would otherwise shift the height.
    if (hdc) ::DPtoLP(hdc, &p, 1), ::DPtoLP(hdc, &o, 1);
    l.lfHeight = -std::abs(p.y - o.y);
    if (screen) ::ReleaseDC(nullptr, screen);
    return CreateFontIndirect(&l);
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR face, CDC* dc) {
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = pointSize;
    // The structure starts zeroed and the last byte is never written, so a long name is cut and
    // still terminated.
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, dc);
}

// The device-context wrapper.
CDC::~CDC() {
    // The attribute context is not deleted here; ownership follows m_hDC alone.
    if (!m_temporary && m_hDC) ::DeleteDC(Detach());
}

// Does not delete a handle already held, so empty the wrapper with DeleteDC or Detach before
// attaching another.
BOOL CDC::Attach(HDC hdc) {
    if (!hdc) return FALSE;
    m_hDC = m_hAttribDC = hdc;
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

CDC* CDC::FromHandle(HDC hdc) {
    if (!hdc) return nullptr;
    static auto* map = new std::unordered_map<HDC, CDC*>;
    CDC*& w = (*map)[hdc];
    if (!w) {
        w = new CDC;
        w->m_temporary = true;
    }
    // Both handles are reset on every lookup, so an attribute context set apart on a temporary
    // wrapper lasts only until the next FromHandle for that handle.
    w->m_hDC = w->m_hAttribDC = hdc;
    return w;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    return ::DeleteDC(Detach());
}

// The result wraps the object that was selected before. It belongs to the FromHandle cache, so
// callers must not delete the wrapper. A null pen selects nothing.
CPen* CDC::SelectObject(CPen* pen) {
    return pen ? CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen->m_hObject))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush) {
    return brush ? CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush->m_hObject))) : nullptr;
}
CFont* CDC::SelectObject(CFont* font) {
    return font ? CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font->m_hObject))) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return bitmap ? CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->m_hObject)))
                  : nullptr;
}
int CDC::SelectObject(CRgn* rgn) {
    return ::SelectClipRgn(m_hDC, rgn ? (HRGN)*rgn : nullptr);
}
CGdiObject* CDC::SelectObject(CGdiObject* obj) {
    // The previous object comes back as a plain CGdiObject wrapper, whatever its kind, so it must
    // not be cast to CPen or the like.
    return obj ? CGdiObject::FromHandle(::SelectObject(m_hDC, obj->m_hObject)) : nullptr;
}
CGdiObject* CDC::SelectStockObject(int index) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}
CPalette* CDC::SelectPalette(CPalette* pal, BOOL forceBackground) {
    return pal ? CPalette::FromHandle(::SelectPalette(m_hDC, *pal, forceBackground)) : nullptr;
}
CPen* CDC::GetCurrentPen() const {
    return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
}
CBrush* CDC::GetCurrentBrush() const {
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const {
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBitmap* CDC::GetCurrentBitmap() const {
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CPoint CDC::SetWindowOrg(int x, int y) {
    CPoint old;
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    // Keeps a separate attribute context in step, since LPtoDP, DPtoLP and GetWindowOrg read that
    // one. The comparison matters most for the offset methods, which would otherwise move a shared
    // context twice.
    if (m_hAttribDC && m_hAttribDC != m_hDC) ::SetWindowOrgEx(m_hAttribDC, x, y, nullptr);
    return old;
}
CPoint CDC::OffsetWindowOrg(int x, int y) {
    CPoint old;
    ::OffsetWindowOrgEx(m_hDC, x, y, &old);
    if (m_hAttribDC && m_hAttribDC != m_hDC) ::OffsetWindowOrgEx(m_hAttribDC, x, y, nullptr);
    return old;
}
CSize CDC::SetWindowExt(int x, int y) {
    CSize old;
    ::SetWindowExtEx(m_hDC, x, y, &old);
    if (m_hAttribDC && m_hAttribDC != m_hDC) ::SetWindowExtEx(m_hAttribDC, x, y, nullptr);
    return old;
}
CPoint CDC::SetViewportOrg(int x, int y) {
    CPoint old;
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    if (m_hAttribDC && m_hAttribDC != m_hDC) ::SetViewportOrgEx(m_hAttribDC, x, y, nullptr);
    return old;
}
CPoint CDC::OffsetViewportOrg(int x, int y) {
    CPoint old;
    ::OffsetViewportOrgEx(m_hDC, x, y, &old);
    if (m_hAttribDC && m_hAttribDC != m_hDC) ::OffsetViewportOrgEx(m_hAttribDC, x, y, nullptr);
    return old;
}
CSize CDC::SetViewportExt(int x, int y) {
    CSize old;
    ::SetViewportExtEx(m_hDC, x, y, &old);
    if (m_hAttribDC && m_hAttribDC != m_hDC) ::SetViewportExtEx(m_hAttribDC, x, y, nullptr);
    return old;
}
CPoint CDC::GetWindowOrg() const {
    CPoint p;
    ::GetWindowOrgEx(m_hAttribDC, &p);
    return p;
}
CSize CDC::GetWindowExt() const {
    CSize s;
    ::GetWindowExtEx(m_hAttribDC, &s);
    return s;
}
CPoint CDC::GetViewportOrg() const {
    CPoint p;
    ::GetViewportOrgEx(m_hAttribDC, &p);
    return p;
}
CSize CDC::GetViewportExt() const {
    CSize s;
    ::GetViewportExtEx(m_hAttribDC, &s);
    return s;
}

// Sizes convert as the difference of two points.
void CDC::LPtoDP(LPSIZE s) const {
    // Taking the difference cancels the origins but keeps the sign: with a viewport whose y axis
    // points up, a positive height converts to a negative one.
    POINT p[2] = {{0, 0}, {s->cx, s->cy}};
    ::LPtoDP(m_hAttribDC, p, 2);
    s->cx = p[1].x - p[0].x, s->cy = p[1].y - p[0].y;
}
void CDC::DPtoLP(LPSIZE s) const {
    POINT p[2] = {{0, 0}, {s->cx, s->cy}};
    ::DPtoLP(m_hAttribDC, p, 2);
    s->cx = p[1].x - p[0].x, s->cy = p[1].y - p[0].y;
}

CPoint CDC::SetBrushOrg(int x, int y) {
    CPoint old;
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::GetCurrentPosition() const {
    CPoint p;
    ::GetCurrentPositionEx(m_hAttribDC, &p);
    return p;
}

CPoint CDC::MoveTo(int x, int y) {
    CPoint old;
    ::MoveToEx(m_hDC, x, y, &old);
    // GetCurrentPosition reads the attribute context, so the move is repeated there.
    if (m_hAttribDC && m_hAttribDC != m_hDC) ::MoveToEx(m_hAttribDC, x, y, nullptr);
    return old;
}

void CDC::FillSolidRect(LPCRECT r, COLORREF c) {
    ::SetBkColor(m_hDC, c);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, c);
}
void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight) {
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}
// The top and left edges stop one unit short, leaving the top right and bottom left corners to the
// second colour. The background colour ends up as bottomRight.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // A width of -1 runs back from the far edge: with x = 10 and cx = 5 it spans 15 to 14, the
    // last column inside the rectangle.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const {
    CSize s;
    ::GetTextExtentPoint32A(m_hAttribDC, text, count, &s);
    return s;
}
CSize CDC::GetTextExtent(LPCWSTR text, int count) const {
    CSize s;
    ::GetTextExtentPoint32W(m_hAttribDC, text, count, &s);
    return s;
}
CSize CDC::GetOutputTextExtent(LPCSTR text, int count) const {
    CSize s;
    ::GetTextExtentPoint32A(m_hDC, text, count, &s);
    return s;
}

BOOL CMetaFileDC::Create(LPCSTR file) {
    return Attach(::CreateMetaFileA(file));
}
BOOL CMetaFileDC::CreateEnhanced(CDC* ref, LPCSTR file, LPCRECT frame, LPCSTR description) {
    return Attach(::CreateEnhMetaFileA(ref ? ref->m_hDC : nullptr, file, frame, description));
}
HMETAFILE CMetaFileDC::Close() {
    // Detach empties the wrapper before the handle is closed, so the destructor has no context
    // left to delete.
    return ::CloseMetaFile(Detach());
}
HENHMETAFILE CMetaFileDC::CloseEnhanced() {
    return ::CloseEnhMetaFile(Detach());
}
