// Device contexts: creation, the state, mapping modes, clipping and device capabilities.
#include <QGuiApplication>
#include <QScreen>

#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace gdi {

DC::~DC() {
    // The back link goes first, while the bitmap is certain to exist: the releases below may free
    // it, and a surviving bitmap must not point to a dead context.
    if (s.bitmap && s.bitmap->selectedIn == this) s.bitmap->selectedIn = nullptr;
    auto drop = [](DCState& st) {
        Release(st.pen), Release(st.brush), Release(st.font), Release(st.bitmap), Release(st.palette);
    };
    drop(s);
    // Saved levels that were never restored hold references of their own.
    for (auto& st : saved) drop(st);
    if (meta) Release(meta);
}

// a * b / c rounded to the nearest, halves away from zero, in 64 bits.
static LONG MulDivRound(LONGLONG a, LONGLONG b, LONGLONG c) {
    // A zero divisor yields 0 instead of a division fault.
    if (c == 0) return 0;
    LONGLONG n = a * b;
    bool neg = (n < 0) != (c < 0);
    LONGLONG an = std::llabs(n), ac = std::llabs(c);
    // Works on magnitudes so that both signs round alike: 5 * 96 / 254 is (480 + 127) / 254 = 2,
    // and -5 gives -2.
    LONGLONG q = (an + ac / 2) / ac;
    return (LONG)(neg ? -q : q);
}

// Takes off the window origin, scales by viewport over window extent and adds the viewport origin.
// With a window origin of 100, extents 254 and 96 and a viewport origin of 20, x = 354 becomes 254
// * 96 / 254 + 20 = 116.
POINT ToDevice(const DC* dc, POINT p) {
    const DCState& s = dc->s;
    return POINT{MulDivRound(p.x - s.winOrg.x, s.vpExt.cx, s.winExt.cx) + s.vpOrg.x,
                 MulDivRound(p.y - s.winOrg.y, s.vpExt.cy, s.winExt.cy) + s.vpOrg.y};
}

// The inverse of ToDevice with the extents swapped. Rounding can lose detail on a round trip: at
// 96 to 254, logical 1 maps to pixel 0, which maps back to 0.
POINT ToLogical(const DC* dc, POINT p) {
    const DCState& s = dc->s;
    return POINT{MulDivRound(p.x - s.vpOrg.x, s.winExt.cx, s.vpExt.cx) + s.winOrg.x,
                 MulDivRound(p.y - s.vpOrg.y, s.winExt.cy, s.vpExt.cy) + s.winOrg.y};
}

QRect DeviceRect(const DC* dc, const RECT& r) {
    POINT a = ToDevice(dc, POINT{r.left, r.top}), b = ToDevice(dc, POINT{r.right, r.bottom});
    // A negative extent mirrors an axis, so the converted corners can arrive in reverse order.
    if (a.x > b.x) std::swap(a.x, b.x);
    if (a.y > b.y) std::swap(a.y, b.y);
    // By its corners, so that a rectangle across the whole coordinate range cannot overflow.
    auto last = [](LONG v) { return v == std::numeric_limits<LONG>::min() ? v : v - 1; };
    // The right and bottom edges are exclusive in a RECT but inclusive in these QRect corners,
    // hence the step back by one: 10 to 20 becomes 10 to 19, still 10 wide. Equal edges give an
    // empty rectangle.
    return QRect(QPoint(a.x, a.y), QPoint(last(b.x), last(b.y)));
}

// Converts a length, so the origins play no part and the result has no sign, even on a mirrored
// axis. A caller that needs a direction must add it.
int ScaleX(const DC* dc, int v) {
    return std::abs(MulDivRound(v, dc->s.vpExt.cx, dc->s.winExt.cx));
}
int ScaleY(const DC* dc, int v) {
    return std::abs(MulDivRound(v, dc->s.vpExt.cy, dc->s.winExt.cy));
}
// The reverse of ScaleX: a device length in logical units.
int UnscaleX(const DC* dc, int v) {
    return std::abs(MulDivRound(v, dc->s.winExt.cx, dc->s.vpExt.cx));
}
int UnscaleY(const DC* dc, int v) {
    return std::abs(MulDivRound(v, dc->s.winExt.cy, dc->s.vpExt.cy));
}

static void ScreenMetrics(int& dpiX, int& dpiY, int& w, int& h) {
    // The application object has to exist before the primary screen can be asked for.
    EnsureGuiApp();
    // These defaults stand when there is no screen, and one by one where the screen reports no
    // positive value; width and height are replaced only as a pair.
    dpiX = dpiY = 96;
    w = 1920, h = 1080;
    if (QScreen* sc = QGuiApplication::primaryScreen()) {
        int x = qRound(sc->logicalDotsPerInchX()), y = qRound(sc->logicalDotsPerInchY());
        if (x > 0) dpiX = x;
        if (y > 0) dpiY = y;
        QRect g = sc->geometry();
        if (g.width() > 0 && g.height() > 0) w = g.width(), h = g.height();
    }
}

static DC* NewDC(DWORD type) {
    // The contexts created in this file come through here, so they are registered before their
    // address is handed out as a handle.
    auto* dc = new DC(type);
    Register(dc);
    return dc;
}

} // namespace gdi

using namespace gdi;

// The window is ignored. Each call creates a fresh context with default state and the metrics of
// the primary screen, so it must be given back with ReleaseDC and settings do not carry over to
// the next call.
HDC GetDC(HWND) {
    DC* dc = NewDC(OBJ_DC);
    dc->screen = true;
    ScreenMetrics(dc->dpiX, dc->dpiY, dc->horzRes, dc->vertRes);
    return reinterpret_cast<HDC>(dc);
}

int ReleaseDC(HWND, HDC hdc) {
    DC* dc = AsDC(hdc);
    // Memory and other context types are refused and stay alive; those need DeleteDC.
    if (!dc || dc->type != OBJ_DC) return 0;
    DeleteDC(hdc);
    return 1;
}

// Copies the device metrics of the source but not its drawing state. A null source or a metafile
// context gives the metrics of the screen instead.
HDC CreateCompatibleDC(HDC hdc) {
    DC* src = AsDC(hdc);
    DC* dc = NewDC(OBJ_MEMDC);
    if (src && !src->meta) {
        dc->dpiX = src->dpiX, dc->dpiY = src->dpiY, dc->horzRes = src->horzRes, dc->vertRes = src->vertRes;
        // A memory context draws into pixels, so it must not report itself as a metafile.
        dc->bitsPixel = src->bitsPixel,
        dc->technology = src->technology == DT_METAFILE ? DT_RASDISPLAY : src->technology;
        dc->fixedMetrics = src->fixedMetrics;
    } else {
        ScreenMetrics(dc->dpiX, dc->dpiY, dc->horzRes, dc->vertRes);
    }
    // A new memory context holds a 1 x 1 monochrome bitmap until another one is selected.
    Bitmap* b = MakeBitmap(1, 1, 1);
    b->image.fill(0xFFFFFFFFu);
    // Marks the bitmap as in use by this context; the destructor and RestoreDC maintain the same
    // link.
    b->selectedIn = dc;
    dc->s.bitmap = b; // the context's reference is the handle's: nobody else can delete it
    return reinterpret_cast<HDC>(dc);
}

BOOL DeleteDC(HDC hdc) {
    DC* dc = AsDC(hdc);
    if (!dc) return FALSE;
    Release(dc);
    return TRUE;
}

// Makes a context whose metrics come from the arguments and not from the screen, with a list of
// records. A dpi of zero or less means 96. Without a positive width and height it has no image of
// its own and keeps the default resolution.
HDC CreateFixedMetricsDC(int dpi, int width, int height) {
    DC* dc = NewDC(OBJ_DC);
    dc->fixedMetrics = true;
    dc->dpiX = dc->dpiY = dpi > 0 ? dpi : 96;
    if (width > 0 && height > 0) {
        dc->ownImage.reset(new QImage(width, height, QImage::Format_RGB32));
        dc->ownImage->fill(0xFFFFFFFFu);
        dc->horzRes = width, dc->vertRes = height;
    }
    // The presence of this list is what GetDCRecords and ClearDCRecords test for.
    dc->records.reset(new std::vector<GdiRecord>);
    return reinterpret_cast<HDC>(dc);
}

const std::vector<GdiRecord>& GetDCRecords(HDC hdc) {
    // Gives contexts without records, and unknown handles, an empty list to refer to. Otherwise
    // the reference points into the context and ends with it.
    static const std::vector<GdiRecord> none;
    DC* dc = AsDC(hdc);
    return dc && dc->records ? *dc->records : none;
}

void ClearDCRecords(HDC hdc) {
    DC* dc = AsDC(hdc);
    if (dc && dc->records) dc->records->clear();
}

const QImage* GetDCImage(HDC hdc) {
    DC* dc = AsDC(hdc);
    // The image is borrowed, so it must not be deleted or used after the context is gone.
    return dc ? dc->target() : nullptr;
}

const QImage* GetBitmapImage(HBITMAP bitmap) {
    Bitmap* b = As<Bitmap>(bitmap, OBJ_BITMAP);
    // Points into the bitmap object and is valid only as long as that lives.
    return b ? &b->image : nullptr;
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
    Bitmap* b = MakeBitmap(image.width(), image.height(), 32);
    // Converted to match the 32 bits declared above. A null image leaves the bitmap as MakeBitmap
    // made it.
    if (!image.isNull()) b->image = image.convertToFormat(QImage::Format_RGB32);
    return reinterpret_cast<HBITMAP>(b);
}

void SetFixedMetricsDevice(HDC hdc, BOOL fixed) {
    if (DC* dc = AsDC(hdc)) dc->fixedMetrics = fixed != 0;
}

void SetDCDevice(HDC hdc, int dpiX, int dpiY, int width, int height, int technology) {
    DC* dc = AsDC(hdc);
    if (!dc) return;
    // Values of zero or less keep the present setting, and the resolution changes only when both
    // sizes are positive. The technology is always replaced.
    if (dpiX > 0) dc->dpiX = dpiX;
    if (dpiY > 0) dc->dpiY = dpiY;
    if (width > 0 && height > 0) dc->horzRes = width, dc->vertRes = height;
    dc->technology = technology;
}

int GetDeviceCaps(HDC hdc, int index) {
    DC* dc = AsStateDC(hdc);
    if (!dc) return 0;
    int w = dc->horzRes, h = dc->vertRes;
    // A memory context reports the size of its selected bitmap as its resolution, so HORZRES,
    // VERTRES and the sizes in millimetres follow the bitmap.
    if (dc->type == OBJ_MEMDC && dc->s.bitmap && !dc->s.bitmap->image.isNull())
        w = dc->s.bitmap->image.width(), h = dc->s.bitmap->image.height();
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return dc->meta ? DT_METAFILE : dc->technology;
    case HORZSIZE:
        // Pixels to millimetres through inches: 1920 pixels at 96 dpi are 20 inches, or 508 mm.
        return (int)std::lround(w * 25.4 / dc->dpiX);
    case VERTSIZE:
        return (int)std::lround(h * 25.4 / dc->dpiY);
    case HORZRES:
        return w;
    case VERTRES:
        return h;
    case BITSPIXEL:
        // The depth likewise comes from the selected bitmap, so it can change with each selection.
        return dc->type == OBJ_MEMDC && dc->s.bitmap ? dc->s.bitmap->bitsPixel : dc->bitsPixel;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // The usual answer for devices with more than 256 colours.
        return -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_STRETCHDIB;
    case LOGPIXELSX:
        return dc->dpiX;
    case LOGPIXELSY:
        return dc->dpiY;
    case SIZEPALETTE:
        return 0;
    case PHYSICALWIDTH:
        // Paper measures exist for printers only. While no paper size is set, the printable width
        // stands in for it.
        return dc->technology != DT_RASPRINTER ? 0 : dc->paper.cx ? dc->paper.cx : w;
    case PHYSICALHEIGHT:
        return dc->technology != DT_RASPRINTER ? 0 : dc->paper.cy ? dc->paper.cy : h;
    case PHYSICALOFFSETX:
        return dc->technology == DT_RASPRINTER ? dc->paperOffset.x : 0;
    case PHYSICALOFFSETY:
        return dc->technology == DT_RASPRINTER ? dc->paperOffset.y : 0;
    }
    // An index not handled above yields 0, the same as an invalid context.
    return 0;
}

int SaveDC(HDC hdc) {
    DC* dc = AsDC(hdc);
    if (!dc) return 0;
    // When Meta returns true, here and in the functions below, the call ends at that point and the
    // context's own state stays unchanged.
    if (Meta(dc, M_SaveDC, {})) return (int)dc->saved.size() + 1;
    DCState copy = dc->s;
    // The saved copy and the current state each need a reference, since each is released
    // separately.
    AddRef(copy.pen), AddRef(copy.brush), AddRef(copy.font), AddRef(copy.bitmap), AddRef(copy.palette);
    dc->saved.push_back(copy);
    return (int)dc->saved.size();
}

BOOL RestoreDC(HDC hdc, int which) {
    DC* dc = AsDC(hdc);
    if (!dc) return FALSE;
    if (Meta(dc, M_RestoreDC, {which})) return TRUE;
    int n = (int)dc->saved.size();
    // With three saved levels, -1 gives 3 + (-1) + 1 = 3, the latest, and -3 gives 1. Zero and
    // levels out of range fail before anything is changed.
    int target = which < 0 ? n + which + 1 : which; // the level to restore, 1-based
    if (which == 0 || target < 1 || target > n) return FALSE;
    // Levels above the target are dropped for good, together with their references.
    while ((int)dc->saved.size() > target) {
        DCState& st = dc->saved.back();
        Release(st.pen), Release(st.brush), Release(st.font), Release(st.bitmap), Release(st.palette);
        dc->saved.pop_back();
    }
    DCState st = dc->saved.back();
    dc->saved.pop_back();
    // The links must be moved before the releases below, which may free the outgoing bitmap. When
    // both states hold the same bitmap its link is already right.
    if (dc->s.bitmap != st.bitmap) {
        if (dc->s.bitmap) dc->s.bitmap->selectedIn = nullptr;
        if (st.bitmap) st.bitmap->selectedIn = dc;
    }
    Release(dc->s.pen), Release(dc->s.brush), Release(dc->s.font), Release(dc->s.bitmap),
        Release(dc->s.palette);
    dc->s = st; // the saved references move into the current state
    return TRUE;
}

// Mapping modes.
static void FixedExtents(DC* dc, int mode) {
    // Logical units per inch: an inch has 254 tenths of a millimetre, 100 hundredths of an inch or
    // 1440 twips. It stays 0 for modes without a fixed scale.
    int per = 0;
    switch (mode) {
    case MM_LOMETRIC:
    // The isotropic mode starts out with the scale of MM_LOMETRIC, until the caller sets extents.
    case MM_ISOTROPIC:
        per = 254;
        break;
    case MM_HIMETRIC:
        per = 2540;
        break;
    case MM_LOENGLISH:
        per = 100;
        break;
    case MM_HIENGLISH:
        per = 1000;
        break;
    case MM_TWIPS:
        per = 1440;
        break;
    }
    if (per) {
        dc->s.winExt = SIZE{per, per};
        // One inch of logical units maps to one inch of pixels; the minus sign makes y grow
        // upwards. In MM_TWIPS at 96 dpi, 1440 units cover 96 pixels, so 15 units make one pixel.
        dc->s.vpExt = SIZE{dc->dpiX, -dc->dpiY};
    } else if (mode == MM_TEXT) {
        dc->s.winExt = SIZE{1, 1};
        dc->s.vpExt = SIZE{1, 1};
    }
}

// Isotropic: both axes take the smaller of the two scales, keeping the viewport's signs.
static void Isotropic(DC* dc) {
    if (dc->s.mapMode != MM_ISOTROPIC) return;
    SIZE& we = dc->s.winExt;
    SIZE& ve = dc->s.vpExt;
    // Window extents cannot be zero here, because SetWindowExtEx refuses zero and the fixed
    // extents are positive. For a 100 x 100 window and a 300 x 200 viewport the scales are 3 and
    // 2, so the viewport becomes 200 x 200.
    double sx = std::fabs((double)ve.cx / we.cx), sy = std::fabs((double)ve.cy / we.cy);
    if (sx > sy)
        ve.cx = (LONG)std::lround(std::abs(we.cx) * sy) * (ve.cx < 0 ? -1 : 1);
    else if (sy > sx)
        ve.cy = (LONG)std::lround(std::abs(we.cy) * sx) * (ve.cy < 0 ? -1 : 1);
    // Rounding can bring a small extent down to 0, which could not serve as the divisor in
    // ToLogical.
    if (ve.cx == 0) ve.cx = 1;
    if (ve.cy == 0) ve.cy = 1;
}

int SetMapMode(HDC hdc, int mode) {
    DC* dc = AsDC(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    int old = dc->s.mapMode;
    if (Meta(dc, M_SetMapMode, {mode})) return old ? old : MM_TEXT;
    // The anisotropic mode keeps the extents of the mode before it, so a caller can start from a
    // metric scale and adjust that. The origins are kept in every case.
    if (mode != MM_ANISOTROPIC) FixedExtents(dc, mode);
    dc->s.mapMode = mode;
    return old;
}

int GetMapMode(HDC hdc) {
    DC* dc = AsDC(hdc);
    return dc ? dc->s.mapMode : 0;
}

static bool Scalable(const DC* dc) {
    return dc->s.mapMode == MM_ISOTROPIC || dc->s.mapMode == MM_ANISOTROPIC;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    DC* dc = AsDC(hdc);
    if (!dc) return FALSE;
    // The old value is handed out before the Meta test, so callers receive it on either path.
    if (old) *old = dc->s.winOrg;
    if (Meta(dc, M_SetWindowOrg, {x, y})) return TRUE;
    dc->s.winOrg = POINT{x, y};
    return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    DC* dc = AsDC(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.vpOrg;
    if (Meta(dc, M_SetViewportOrg, {x, y})) return TRUE;
    // The viewport origin is in device pixels and is added after scaling; the window origin is in
    // logical units and is subtracted before it.
    dc->s.vpOrg = POINT{x, y};
    return TRUE;
}

BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    DC* dc = AsDC(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.winOrg;
    if (Meta(dc, M_OffsetWindowOrg, {x, y})) return TRUE;
    // Moves the origin by logical units, relative to where it is.
    dc->s.winOrg.x += x, dc->s.winOrg.y += y;
    return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    DC* dc = AsDC(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.vpOrg;
    if (Meta(dc, M_OffsetViewportOrg, {x, y})) return TRUE;
    dc->s.vpOrg.x += x, dc->s.vpOrg.y += y;
    return TRUE;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) {
    DC* dc = AsDC(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.winExt;
    if (Meta(dc, M_SetWindowExt, {x, y})) return TRUE;
    // Still a success, and old has been filled in, so code written for several modes can call this
    // without checking the mode.
    if (!Scalable(dc)) return TRUE; // ignored in the fixed modes
    // The window extent is the divisor in ToDevice, so zero is refused and the previous extent
    // stays.
    if (x == 0 || y == 0) return FALSE;
    dc->s.winExt = SIZE{x, y};
    // This may shrink the present viewport: right after entering MM_ISOTROPIC at 96 dpi the
    // viewport is 96 x -96, and a 100 x 50 window makes it 96 x -48.
    Isotropic(dc);
    return TRUE;
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) {
    DC* dc = AsDC(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.vpExt;
    if (Meta(dc, M_SetViewportExt, {x, y})) return TRUE;
    if (!Scalable(dc)) return TRUE;
    // The viewport extent is the divisor when converting back to logical units.
    if (x == 0 || y == 0) return FALSE;
    dc->s.vpExt = SIZE{x, y};
    // Fits the new viewport to the window extent in force now. Setting the window afterwards would
    // start from this already reduced viewport, so the window extent should come first.
    Isotropic(dc);
    return TRUE;
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT p) {
    DC* dc = AsDC(hdc);
    if (!dc || !p) return FALSE;
    *p = dc->s.winOrg;
    return TRUE;
}
BOOL GetWindowExtEx(HDC hdc, LPSIZE s) {
    DC* dc = AsDC(hdc);
    if (!dc || !s) return FALSE;
    *s = dc->s.winExt;
    return TRUE;
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT p) {
    DC* dc = AsDC(hdc);
    if (!dc || !p) return FALSE;
    *p = dc->s.vpOrg;
    return TRUE;
}
BOOL GetViewportExtEx(HDC hdc, LPSIZE s) {
    DC* dc = AsDC(hdc);
    if (!dc || !s) return FALSE;
    *s = dc->s.vpExt;
    return TRUE;
}

BOOL LPtoDP(HDC hdc, LPPOINT pts, int count) {
    DC* dc = AsDC(hdc);
    // A null array is accepted when there is nothing to convert, and the call then succeeds.
    if (!dc || (!pts && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) pts[i] = ToDevice(dc, pts[i]);
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT pts, int count) {
    DC* dc = AsDC(hdc);
    if (!dc || (!pts && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) pts[i] = ToLogical(dc, pts[i]);
    return TRUE;
}

// Plain state.
#define STATE_SET(fn, getfn, type, field, op)                                                                \
    type fn(HDC hdc, type v) {                                                                               \
        DC* dc = AsStateDC(hdc);                                                                             \
        if (!dc) return (type)0;                                                                             \
        type old = (type)dc->s.field;                                                                        \
        if (Meta(dc, op, {(int)v})) return old;                                                              \
        dc->s.field = v;                                                                                     \
        return old;                                                                                          \
    }                                                                                                        \
    type getfn(HDC hdc) {                                                                                    \
        DC* dc = AsStateDC(hdc);                                                                             \
        return dc ? (type)dc->s.field : (type)0;                                                             \
    }

// Each line defines a setter and its getter. The setter stores the value without a range check and
// returns the old one. A result of 0 can mean a missing context or a real value, such as black for
// a colour.
STATE_SET(SetTextColor, GetTextColor, COLORREF, textColor, M_SetTextColor)
STATE_SET(SetBkColor, GetBkColor, COLORREF, bkColor, M_SetBkColor)
STATE_SET(SetTextAlign, GetTextAlign, UINT, textAlign, M_SetTextAlign)
STATE_SET(SetTextCharacterExtra, GetTextCharacterExtra, int, charExtra, M_SetCharExtra)

int SetBkMode(HDC hdc, int mode) {
    DC* dc = AsStateDC(hdc);
    // Valid modes are not zero, so a result of 0 clearly means failure. The setters below follow
    // the same pattern.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = dc->s.bkMode;
    if (Meta(dc, M_SetBkMode, {mode})) return old;
    dc->s.bkMode = mode;
    return old;
}
int GetBkMode(HDC hdc) {
    DC* dc = AsDC(hdc);
    return dc ? dc->s.bkMode : 0;
}
int SetROP2(HDC hdc, int rop2) {
    DC* dc = AsDC(hdc);
    // The raster operations are numbered consecutively from R2_BLACK to R2_WHITE, so a range check
    // is enough.
    if (!dc || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    int old = dc->s.rop2;
    if (Meta(dc, M_SetROP2, {rop2})) return old;
    dc->s.rop2 = rop2;
    return old;
}
int GetROP2(HDC hdc) {
    DC* dc = AsDC(hdc);
    return dc ? dc->s.rop2 : 0;
}
int SetPolyFillMode(HDC hdc, int mode) {
    DC* dc = AsDC(hdc);
    if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
    int old = dc->s.fillMode;
    if (Meta(dc, M_SetPolyFillMode, {mode})) return old;
    dc->s.fillMode = mode;
    return old;
}
int GetPolyFillMode(HDC hdc) {
    DC* dc = AsDC(hdc);
    return dc ? dc->s.fillMode : 0;
}
int SetStretchBltMode(HDC hdc, int mode) {
    DC* dc = AsDC(hdc);
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    int old = dc->s.stretchMode;
    if (Meta(dc, M_SetStretchMode, {mode})) return old;
    dc->s.stretchMode = mode;
    return old;
}
int GetStretchBltMode(HDC hdc) {
    DC* dc = AsDC(hdc);
    return dc ? dc->s.stretchMode : 0;
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    DC* dc = AsDC(hdc);
    if (!dc) return FALSE;
    // old may be null when the caller has no use for the previous origin.
    if (old) *old = dc->s.brushOrg;
    if (Meta(dc, M_SetBrushOrg, {x, y})) return TRUE;
    dc->s.brushOrg = POINT{x, y};
    return TRUE;
}
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT p) {
    DC* dc = AsDC(hdc);
    if (!dc || !p) return FALSE;
    *p = dc->s.cur;
    return TRUE;
}

// Clipping.
static QRect SurfaceRect(DC* dc) {
    // The image being drawn on sets the limits; without one the device resolution does.
    if (QImage* img = dc->target()) return img->rect();
    return QRect(0, 0, dc->horzRes, dc->vertRes);
}

static QRegion CurrentClip(DC* dc) {
    // The clip is kept in device pixels. hasClip tells no clip, where the whole surface is open,
    // from an empty clip, where nothing is.
    return dc->s.hasClip ? dc->s.clip : QRegion(SurfaceRect(dc));
}

static int ClipKind(DC* dc) {
    // A clip may reach beyond the surface, so only the part on it decides the result.
    QRegion r = CurrentClip(dc).intersected(SurfaceRect(dc));
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
    DC* dc = AsDC(hdc);
    if (!dc) return ERROR;
    Region* g = As<Region>(rgn, OBJ_REGION);
    // Without a region the one valid request is RGN_COPY, which removes the clip.
    if (!g) {
        if (mode != RGN_COPY) return ERROR;
        dc->s.hasClip = false;
        dc->s.clip = QRegion();
        return SIMPLEREGION;
    }
    // Without a clip the modes combine with the whole surface, so RGN_DIFF cuts a hole in it.
    QRegion cur = CurrentClip(dc);
    switch (mode) {
    case RGN_AND:
        dc->s.clip = cur.intersected(g->rgn);
        break;
    case RGN_OR:
        dc->s.clip = cur.united(g->rgn);
        break;
    case RGN_XOR:
        dc->s.clip = cur.xored(g->rgn);
        break;
    case RGN_DIFF:
        dc->s.clip = cur.subtracted(g->rgn);
        break;
    case RGN_COPY:
        // The region is copied by value, so the caller may change or delete its own afterwards.
        dc->s.clip = g->rgn;
        break;
    default:
        // Leaves before hasClip is set, so an unknown mode changes nothing.
        return ERROR;
    }
    dc->s.hasClip = true;
    return ClipKind(dc);
}

int SelectClipRgn(HDC hdc, HRGN rgn) {
    return ExtSelectClipRgn(hdc, rgn, RGN_COPY);
}

int IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
    DC* dc = AsDC(hdc);
    if (!dc) return ERROR;
    if (Meta(dc, M_IntersectClip, {l, t, r, b})) return SIMPLEREGION;
    // The rectangle is logical and is fixed in pixels at this moment; later changes of the mapping
    // do not move the clip.
    dc->s.clip = CurrentClip(dc).intersected(DeviceRect(dc, RECT{l, t, r, b}));
    dc->s.hasClip = true;
    return ClipKind(dc);
}

int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
    DC* dc = AsDC(hdc);
    if (!dc) return ERROR;
    if (Meta(dc, M_ExcludeClip, {l, t, r, b})) return SIMPLEREGION;
    dc->s.clip = CurrentClip(dc).subtracted(DeviceRect(dc, RECT{l, t, r, b}));
    // Needed for a first exclusion, which turns the open surface into a real clip.
    dc->s.hasClip = true;
    return ClipKind(dc);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
    DC* dc = AsDC(hdc);
    if (!dc) return ERROR;
    // Without a clip there is nothing to move, and the surface itself stays where it is.
    if (dc->s.hasClip)
        dc->s.clip.translate(ScaleX(dc, dx) * (dx < 0 ? -1 : 1), ScaleY(dc, dy) * (dy < 0 ? -1 : 1));
    return ClipKind(dc);
}

int GetClipBox(HDC hdc, LPRECT r) {
    DC* dc = AsDC(hdc);
    if (!dc || !r) return ERROR;
    QRect b = CurrentClip(dc).intersected(SurfaceRect(dc)).boundingRect();
    if (b.isEmpty()) {
        *r = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    POINT a = ToLogical(dc, POINT{b.left(), b.top()});
    // Uses left plus width because QRect::right() is the last pixel inside, while a RECT ends one
    // past it. The corners are then put in order, since a mirrored axis swaps them.
    POINT c = ToLogical(dc, POINT{b.left() + b.width(), b.top() + b.height()});
    *r = RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
    return ClipKind(dc);
}

int GetClipRgn(HDC hdc, HRGN rgn) {
    DC* dc = AsDC(hdc);
    Region* g = As<Region>(rgn, OBJ_REGION);
    if (!dc || !g) return -1;
    // Returns 0 for no clip and leaves the caller's region untouched, 1 when the clip was copied,
    // and -1 for a bad handle. The copy is in device pixels.
    if (!dc->s.hasClip) return 0;
    g->rgn = dc->s.clip;
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
    DC* dc = AsDC(hdc);
    if (!dc) return FALSE;
    POINT p = ToDevice(dc, POINT{x, y});
    // A point inside the clip but off the surface counts as not visible.
    return CurrentClip(dc).intersected(SurfaceRect(dc)).contains(QPoint(p.x, p.y));
}

BOOL RectVisible(HDC hdc, const RECT* r) {
    DC* dc = AsDC(hdc);
    if (!dc || !r) return FALSE;
    // Any overlap is enough; the rectangle need not lie wholly inside the clip.
    return CurrentClip(dc).intersected(SurfaceRect(dc)).intersects(DeviceRect(dc, *r));
}
