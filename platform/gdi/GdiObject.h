// The class library's wrappers of GDI objects. A wrapper owns its handle: its destructor deletes
// the object unless it was detached. FromHandle gives a wrapper that never deletes.
#pragma once
#include "platform/gdi/GdiApi.h"

// Wraps the handle-based drawing functions in classes, one per kind of object. A creation method
// calls the global function of the same name and passes the new handle to Attach, whose result
// becomes its own. The handle then sits in m_hObject, and the typed conversion operators pass it
// back to the global functions, so a wrapper can stand wherever a raw handle is expected. Queries
// go the same way and keep no copy of the object's data. An object must therefore be created or
// attached before its other methods have anything to work on.
class CDC;

// Copying is deleted because two owners of one handle would both delete it. Pass wrappers by
// pointer or reference, or move a handle across with Detach and Attach.
class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    HGDIOBJ GetSafeHandle() const { return this ? m_hObject : nullptr; }
    operator HGDIOBJ() const { return GetSafeHandle(); }
    BOOL Attach(HGDIOBJ h);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    BOOL CreateStockObject(int index);
    int GetObject(int size, LPVOID out) const { return ::GetObjectA(m_hObject, size, out); }
    UINT GetObjectType() const { return (UINT)::GetObjectType(m_hObject); }
    // Changes nothing: it only answers whether a handle is held.
    BOOL UnrealizeObject() { return m_hObject != nullptr; }

    static CGdiObject* FromHandle(HGDIOBJ h);

protected:
    bool m_temporary = false;
    template <class T> static T* Temporary(HGDIOBJ h);
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // A constructor has no result, so a failed creation shows only as a null handle. Use the
    // default constructor and CreatePen where the outcome must be tested.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    BOOL CreatePenIndirect(const LOGPEN* lp) { return Attach(::CreatePenIndirect(lp)); }
    int GetLogPen(LOGPEN* lp) const { return GetObject(sizeof(LOGPEN), lp); }
    // The cast from the untyped handle checks nothing at run time, so a brush handle attached to a
    // CPen would still come out as an HPEN.
    operator HPEN() const { return static_cast<HPEN>(GetSafeHandle()); }
    static CPen* FromHandle(HPEN h);
};

class CBitmap;

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // explicit keeps a plain number from silently turning into a brush, as COLORREF is an integer
    // type.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    explicit CBrush(CBitmap* bitmap);
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    BOOL CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }
    BOOL CreatePatternBrush(CBitmap* bitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* lb) { return Attach(::CreateBrushIndirect(lb)); }
    int GetLogBrush(LOGBRUSH* lb) const { return GetObject(sizeof(LOGBRUSH), lb); }
    operator HBRUSH() const { return static_cast<HBRUSH>(GetSafeHandle()); }
    static CBrush* FromHandle(HBRUSH h);
};

class CFont : public CGdiObject {
public:
    // The record's type picks the A or W function, so the face name is read in the right encoding.
    // No flag is needed.
    BOOL CreateFontIndirect(const LOGFONTA* lf) { return Attach(::CreateFontIndirectA(lf)); }
    BOOL CreateFontIndirect(const LOGFONTW* lf) { return Attach(::CreateFontIndirectW(lf)); }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCSTR face) {
        return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline,
                                    strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily,
                                    face));
    }
    // Height in tenths of a point, converted with the context's vertical resolution (the screen's without).
    BOOL CreatePointFont(int pointSize, LPCSTR face, CDC* dc = nullptr);
    // Here lfHeight holds tenths of a point instead of logical units. 90 is 9 points, which at 96
    // dots per inch makes 90 * 96 / 720 = 12 pixels.
    BOOL CreatePointFontIndirect(const LOGFONTA* lf, CDC* dc = nullptr);
    // GetLogFont is overloaded like creation; the wide form goes straight to GetObjectW, because
    // the inherited GetObject always asks for the A record.
    int GetLogFont(LOGFONTA* lf) const { return GetObject(sizeof(LOGFONTA), lf); }
    int GetLogFont(LOGFONTW* lf) const { return ::GetObjectW(m_hObject, sizeof(LOGFONTW), lf); }
    operator HFONT() const { return static_cast<HFONT>(GetSafeHandle()); }
    static CFont* FromHandle(HFONT h);
};

class CBitmap : public CGdiObject {
public:
    BOOL CreateBitmap(int w, int h, UINT planes, UINT bitsPerPixel, const void* bits) {
        return Attach(::CreateBitmap(w, h, planes, bitsPerPixel, bits));
    }
    // A null record gives FALSE without reaching CreateBitmap. The record's bmWidthBytes isn't
    // passed on, so the rows at bmBits must have the padding CreateBitmap expects.
    BOOL CreateBitmapIndirect(const BITMAP* bm) {
        return bm && CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
    }
    BOOL CreateCompatibleBitmap(CDC* dc, int w, int h);
    // MAKEINTRESOURCEA keeps only the low 16 bits of id, so ids must stay within 0 to 65535.
    BOOL LoadBitmap(UINT id) { return Attach(::LoadBitmapA(nullptr, MAKEINTRESOURCEA(id))); }
    int GetBitmap(BITMAP* bm) const { return GetObject(sizeof(BITMAP), bm); }
    DWORD GetBitmapBits(DWORD bytes, LPVOID bits) const {
        return (DWORD)::GetBitmapBits(*this, (LONG)bytes, bits);
    }
    DWORD SetBitmapBits(DWORD bytes, const void* bits) { return (DWORD)::SetBitmapBits(*this, bytes, bits); }
    operator HBITMAP() const { return static_cast<HBITMAP>(GetSafeHandle()); }
    static CBitmap* FromHandle(HBITMAP h);
};

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(LPCRECT r) { return Attach(::CreateRectRgnIndirect(r)); }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
    // A null rectangle gives FALSE, whereas CreateRectRgnIndirect hands the pointer on unchecked.
    BOOL CreateEllipticRgnIndirect(LPCRECT r) {
        return r && CreateEllipticRgn(r->left, r->top, r->right, r->bottom);
    }
    BOOL CreatePolygonRgn(const POINT* pts, int count, int mode) {
        return Attach(::CreatePolygonRgn(pts, count, mode));
    }
    // This object must already hold a region, for instance an empty one from CreateRectRgn(0, 0,
    // 0, 0), because no handle is attached here. A null a or b is passed on as a null handle,
    // which suits only modes that ignore that operand.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
        return ::CombineRgn(*this, a ? (HRGN)*a : nullptr, b ? (HRGN)*b : nullptr, mode);
    }
    int CopyRgn(const CRgn* src) {
        return ::CombineRgn(*this, src ? (HRGN)*src : nullptr, nullptr, RGN_COPY);
    }
    void SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn(*this, l, t, r, b); }
    // r is dereferenced directly and must not be null. The global function's result is dropped, so
    // a failure isn't reported.
    void SetRectRgn(LPCRECT r) { ::SetRectRgn(*this, r->left, r->top, r->right, r->bottom); }
    int OffsetRgn(int x, int y) { return ::OffsetRgn(*this, x, y); }
    int OffsetRgn(POINT p) { return ::OffsetRgn(*this, p.x, p.y); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
    BOOL PtInRegion(POINT p) const { return ::PtInRegion(*this, p.x, p.y); }
    BOOL RectInRegion(LPCRECT r) const { return ::RectInRegion(*this, r); }
    int GetRgnBox(LPRECT r) const { return ::GetRgnBox(*this, r); }
    // A null argument compares as unequal.
    BOOL EqualRgn(const CRgn* o) const { return o && ::EqualRgn(*this, *o); }
    operator HRGN() const { return static_cast<HRGN>(GetSafeHandle()); }
    static CRgn* FromHandle(HRGN h);
};

class CPalette : public CGdiObject {
public:
    BOOL CreatePalette(const LOGPALETTE* lp) { return Attach(::CreatePalette(lp)); }
    operator HPALETTE() const { return static_cast<HPALETTE>(GetSafeHandle()); }
    static CPalette* FromHandle(HPALETTE h);
};
