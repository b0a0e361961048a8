// The class library's device-context wrapper. Output goes to m_hDC; measuring and the state
// queries use m_hAttribDC (both the same handle unless set apart). The wrapper owns its context:
// its destructor deletes it unless it was detached.
#pragma once
#include "platform/gdi/GdiObject.h"
#include "platform/win/Rect.h"

// A declaration is enough here, as StartDoc takes a pointer.
struct DOCINFOA;

// The inline methods call the global function of the same name through a leading ::, without which
// the name would resolve to the member itself.
class CDC {
public:
    // Starts empty; a handle comes from Attach or one of the creating methods.
    CDC() = default;
    virtual ~CDC();
    // A copy would leave two wrappers deleting the same context.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // The handle that carries ownership: the destructor and DeleteDC delete this one.
    HDC m_hDC = nullptr;
    // Set together with m_hDC by Attach and FromHandle, and never deleted through this field.
    HDC m_hAttribDC = nullptr;
    // Attach and Detach leave this flag as it is.
    BOOL m_bPrinting = FALSE;

    HDC GetSafeHdc() const { return this ? m_hDC : nullptr; }
    operator HDC() const { return GetSafeHdc(); }
    BOOL Attach(HDC hdc);
    // Clears both handles and returns the output one, which the caller then has to delete.
    HDC Detach();
    // Changes where queries go without touching ownership.
    virtual void SetAttribDC(HDC hdc) { m_hAttribDC = hdc; }
    // Replaces the handle without deleting the old one. Unless the wrapper is temporary, its
    // destructor will delete the new one.
    virtual void SetOutputDC(HDC hdc) { m_hDC = hdc; }
    // Afterwards the measuring methods pass a null handle until SetAttribDC or Attach supplies
    // one; GetDeviceCaps falls back to m_hDC.
    void ReleaseAttribDC() { m_hAttribDC = nullptr; }
    // Gives up ownership: the destructor finds nothing to delete, so the handle must be kept
    // elsewhere.
    void ReleaseOutputDC() { m_hDC = nullptr; }
    // The wrapper belongs to a cache and is shared by all callers asking for the same handle, so
    // it must not be deleted.
    static CDC* FromHandle(HDC hdc);

    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    BOOL IsPrinting() const { return m_bPrinting; }
    int SaveDC() { return ::SaveDC(m_hDC); }
    // Takes the level returned by SaveDC, or a negative number counted back from the latest save,
    // -1 being that one. Later levels are discarded.
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    // The fallback keeps this usable after ReleaseAttribDC.
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC ? m_hAttribDC : m_hDC, index); }

    // Objects.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // Unlike its siblings this returns the kind of the resulting clip region, not the previous
    // object. A null region removes the clip.
    int SelectObject(CRgn* rgn);
    CGdiObject* SelectObject(CGdiObject* obj);
    // Works on bare handles and so creates no wrapper.
    HGDIOBJ SelectObject(HGDIOBJ obj) { return ::SelectObject(m_hDC, obj); }
    // Handy for putting a stock object in place of one's own before deleting that.
    CGdiObject* SelectStockObject(int index);
    // A null palette returns null without changing the context.
    CPalette* SelectPalette(CPalette* pal, BOOL forceBackground);
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }
    // The four getters return cached temporary wrappers, under the same rule as FromHandle.
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // Mapping.
    int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
    // Asks m_hDC, where SetMapMode writes, and not the attribute context as the origin and extent
    // getters do.
    int GetMapMode() const { return ::GetMapMode(m_hDC); }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint OffsetWindowOrg(int x, int y);
    // Extents take effect in MM_ISOTROPIC and MM_ANISOTROPIC; the fixed modes ignore them.
    CSize SetWindowExt(int x, int y);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint OffsetViewportOrg(int x, int y);
    // In MM_ISOTROPIC set the window extent first, because the viewport extent is fitted to it and
    // may come out smaller than asked.
    CSize SetViewportExt(int x, int y);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    CPoint GetWindowOrg() const;
    CSize GetWindowExt() const;
    CPoint GetViewportOrg() const;
    CSize GetViewportExt() const;
    void LPtoDP(LPPOINT pts, int count = 1) const { ::LPtoDP(m_hAttribDC, pts, count); }
    // A RECT is laid out as two points, left-top and right-bottom, so both are converted in place.
    // The result is not put in order: in MM_LOMETRIC at 96 dpi with zero origins, {0, 0, 254, 254}
    // becomes {0, 0, 96, -96}.
    void LPtoDP(LPRECT r) const { ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(r), 2); }
    void LPtoDP(LPSIZE s) const;
    void DPtoLP(LPPOINT pts, int count = 1) const { ::DPtoLP(m_hAttribDC, pts, count); }
    // As with LPtoDP, top may end up greater than bottom when the y axis is flipped.
    void DPtoLP(LPRECT r) const { ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(r), 2); }
    void DPtoLP(LPSIZE s) const;

    // Plain state.
    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
    // FillSolidRect and Draw3dRect change this colour too, so set it again after them if text
    // relies on it.
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
    UINT GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
    int SetROP2(int rop2) { return ::SetROP2(m_hDC, rop2); }
    int GetROP2() const { return ::GetROP2(m_hAttribDC); }
    int SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
    int GetPolyFillMode() const { return ::GetPolyFillMode(m_hAttribDC); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    int GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
    int SetTextCharacterExtra(int extra) { return ::SetTextCharacterExtra(m_hDC, extra); }
    int GetTextCharacterExtra() const { return ::GetTextCharacterExtra(m_hAttribDC); }
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT p) { return SetBrushOrg(p.x, p.y); }
    CPoint GetCurrentPosition() const;

    // Clipping.
    int GetClipBox(LPRECT r) const { return ::GetClipBox(m_hDC, r); }
    int SelectClipRgn(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? (HRGN)*rgn : nullptr); }
    // A null region is accepted with RGN_COPY alone, where it removes the clip; other modes return
    // ERROR.
    int SelectClipRgn(CRgn* rgn, int mode) {
        return ::ExtSelectClipRgn(m_hDC, rgn ? (HRGN)*rgn : nullptr, mode);
    }
    // Takes logical coordinates, whereas the region given to SelectClipRgn is in device pixels.
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    // The point is logical and is converted before the test against the clip.
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL PtVisible(POINT p) const { return PtVisible(p.x, p.y); }
    BOOL RectVisible(LPCRECT r) const { return ::RectVisible(m_hDC, r); }

    // Lines and shapes.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Polyline(const POINT* pts, int count) { return ::Polyline(m_hDC, pts, count); }
    BOOL PolylineTo(const POINT* pts, int count) { return ::PolylineTo(m_hDC, pts, (DWORD)count); }
    BOOL PolyBezier(const POINT* pts, int count) { return ::PolyBezier(m_hDC, pts, (DWORD)count); }
    BOOL PolyBezierTo(const POINT* pts, int count) { return ::PolyBezierTo(m_hDC, pts, (DWORD)count); }
    BOOL Polygon(const POINT* pts, int count) { return ::Polygon(m_hDC, pts, count); }
    // The points of the n polygons lie back to back in pts, and counts holds the number of points
    // of each.
    BOOL PolyPolygon(const POINT* pts, const INT* counts, int n) {
        return ::PolyPolygon(m_hDC, pts, counts, n);
    }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    // p carries the width and height of the corner ellipse, not a position.
    BOOL RoundRect(LPCRECT r, POINT p) { return RoundRect(r->left, r->top, r->right, r->bottom, p.x, p.y); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    BOOL Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
        return ::Arc(m_hDC, l, t, r, b, x1, y1, x2, y2);
    }
    // a and b give the directions of the start and the end as seen from the centre; they need not
    // lie on the curve.
    BOOL Arc(LPCRECT r, POINT a, POINT b) {
        return Arc(r->left, r->top, r->right, r->bottom, a.x, a.y, b.x, b.y);
    }
    BOOL Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
        return ::Pie(m_hDC, l, t, r, b, x1, y1, x2, y2);
    }
    BOOL Pie(LPCRECT r, POINT a, POINT b) {
        return Pie(r->left, r->top, r->right, r->bottom, a.x, a.y, b.x, b.y);
    }
    BOOL Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
        return ::Chord(m_hDC, l, t, r, b, x1, y1, x2, y2);
    }
    BOOL Chord(LPCRECT r, POINT a, POINT b) {
        return Chord(r->left, r->top, r->right, r->bottom, a.x, a.y, b.x, b.y);
    }
    // A null brush is passed on as a null handle, not dereferenced.
    void FillRect(LPCRECT r, CBrush* brush) { ::FillRect(m_hDC, r, brush ? (HBRUSH)*brush : nullptr); }
    void FrameRect(LPCRECT r, CBrush* brush) { ::FrameRect(m_hDC, r, brush ? (HBRUSH)*brush : nullptr); }
    void InvertRect(LPCRECT r) { ::InvertRect(m_hDC, r); }
    void DrawFocusRect(LPCRECT r) { ::DrawFocusRect(m_hDC, r); }
    // As the class library does it: the background colour becomes the fill colour and stays.
    void FillSolidRect(LPCRECT r, COLORREF c);
    // Takes a width and a height, unlike the shape methods above, which take right and bottom.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
    void Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    COLORREF SetPixel(POINT p, COLORREF c) { return SetPixel(p.x, p.y, c); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    // The region methods dereference their arguments, so neither the region nor the brush may be
    // null.
    BOOL FillRgn(CRgn* rgn, CBrush* brush) { return ::FillRgn(m_hDC, *rgn, *brush); }
    BOOL FrameRgn(CRgn* rgn, CBrush* brush, int w, int h) { return ::FrameRgn(m_hDC, *rgn, *brush, w, h); }
    BOOL InvertRgn(CRgn* rgn) { return ::InvertRgn(m_hDC, *rgn); }

    // Bit blocks.
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
    // Pixels are read from the output handle of src. A null src suits raster operations that need
    // no source, such as PATCOPY.
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
        return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
    }
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
        return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
    }

    // Text (the ANSI forms take cp932; the wide forms UTF-16).
    BOOL TextOut(int x, int y, LPCSTR text, int count) { return ::TextOutA(m_hDC, x, y, text, count); }
    // The count is in UTF-16 units here and in bytes in the ANSI form, where a Japanese character
    // can take two.
    BOOL TextOut(int x, int y, LPCWSTR text, int count) { return ::TextOutW(m_hDC, x, y, text, count); }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT r, LPCSTR text, UINT count, const INT* dx) {
        return ::ExtTextOutA(m_hDC, x, y, options, r, text, count, dx);
    }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT r, LPCWSTR text, UINT count, const INT* dx) {
        return ::ExtTextOutW(m_hDC, x, y, options, r, text, count, dx);
    }
    CSize GetTextExtent(LPCSTR text, int count) const;
    CSize GetTextExtent(LPCWSTR text, int count) const;
    // Measures with the font of the output context, which can differ from GetTextExtent when the
    // attribute context is set apart.
    CSize GetOutputTextExtent(LPCSTR text, int count) const;
    BOOL GetTextMetrics(TEXTMETRICA* tm) const { return ::GetTextMetricsA(m_hAttribDC, tm); }
    BOOL GetTextMetrics(TEXTMETRICW* tm) const { return ::GetTextMetricsW(m_hAttribDC, tm); }
    BOOL GetOutputTextMetrics(TEXTMETRICA* tm) const { return ::GetTextMetricsA(m_hDC, tm); }
    // The array must have room for last - first + 1 entries.
    BOOL GetCharABCWidths(UINT first, UINT last, ABC* abc) const {
        return ::GetCharABCWidthsA(m_hAttribDC, first, last, abc);
    }
    // size is the capacity of the buffer, including the terminating null.
    int GetTextFace(int size, LPSTR face) const { return ::GetTextFaceA(m_hAttribDC, size, face); }

    // Metafiles.
    BOOL PlayMetaFile(HMETAFILE mf) { return ::PlayMetaFile(m_hDC, mf); }
    // An enhanced metafile is scaled into r, whereas the older kind above plays through the
    // context's current mapping.
    BOOL PlayMetaFile(HENHMETAFILE mf, LPCRECT r) { return ::PlayEnhMetaFile(m_hDC, mf, r); }

    // Printing, with the printer devices (platform/gdi/print, target platform_gdi_print).
    // initData is a DEVMODEA or null.
    BOOL CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
    // The order is StartDoc, then StartPage and EndPage around the output of each page, then
    // EndDoc; AbortDoc ends the job early.
    int StartDoc(LPCSTR docName);
    int StartDoc(const DOCINFOA* di);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();

protected:
    // Set by FromHandle; it stops the destructor from deleting a context that belongs to someone
    // else.
    bool m_temporary = false;
};

// A metafile context: Create records, Close hands the metafile over.
class CMetaFileDC : public CDC {
public:
    // Without a file name the metafile is kept in memory.
    BOOL Create(LPCSTR file = nullptr);
    BOOL CreateEnhanced(CDC* ref, LPCSTR file, LPCRECT frame, LPCSTR description);
    // Ends a recording begun with Create; one begun with CreateEnhanced needs CloseEnhanced. The
    // wrapper is empty afterwards and the caller owns the returned handle.
    HMETAFILE Close();
    HENHMETAFILE CloseEnhanced();
};
