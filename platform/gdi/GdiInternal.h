// The objects behind the handles. Private to the layer (its tests may look inside).
#pragma once
#include <QImage>
#include <QRegion>

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/GdiRecord.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace gdi {

struct Object {
    explicit Object(DWORD t) : type(t) {}
    virtual ~Object() = default;
    DWORD type;
    bool stock = false;
    int refs = 1; // the handle itself, plus one per device-context state that holds it
};

struct Pen : Object {
    Pen() : Object(OBJ_PEN) {}
    LOGPEN lp{};
};

struct Bitmap : Object {
    Bitmap() : Object(OBJ_BITMAP) {}
    QImage image; // always RGB32; a monochrome bitmap holds only black and white
    int bitsPixel = 32;
    struct DC* selectedIn = nullptr;
};

struct Brush : Object {
    Brush() : Object(OBJ_BRUSH) {}
    LOGBRUSH lb{};
    QImage pattern; // BS_PATTERN: a copy of the bitmap's pixels
    bool monoPattern = false;
};

struct RealFont;
struct Font : Object {
    Font() : Object(OBJ_FONT) {}
    ~Font() override;
    LOGFONTW lf{};                                // face as UTF-16
    std::string faceA;                            // the cp932 face as given (or converted), for GetObjectA
    std::vector<std::shared_ptr<RealFont>> cache; // realisations per device size (shared, see Realize)
};

struct Region : Object {
    Region() : Object(OBJ_REGION) {}
    QRegion rgn;
};

struct Palette : Object {
    Palette() : Object(OBJ_PAL) {}
    std::vector<PALETTEENTRY> entries;
};

enum MetaOp {
    M_SetMapMode = 1,
    M_SetWindowOrg,
    M_SetWindowExt,
    M_SetViewportOrg,
    M_SetViewportExt,
    M_OffsetWindowOrg,
    M_OffsetViewportOrg,
    M_SaveDC,
    M_RestoreDC,
    M_SetTextColor,
    M_SetBkColor,
    M_SetBkMode,
    M_SetTextAlign,
    M_SetROP2,
    M_SetPolyFillMode,
    M_SetStretchMode,
    M_SetCharExtra,
    M_SetBrushOrg,
    M_SelectPen,
    M_SelectBrush,
    M_SelectFont,
    M_IntersectClip,
    M_ExcludeClip,
    M_MoveTo,
    M_LineTo,
    M_Polyline,
    M_PolyBezier,
    M_Polygon,
    M_PolyPolygon,
    M_Rectangle,
    M_RoundRect,
    M_Ellipse,
    M_Arc,
    M_Pie,
    M_Chord,
    M_FillRect,
    M_FrameRect,
    M_InvertRect,
    M_PatBlt,
    M_SetPixel,
    M_TextOut,
    M_Image
};

// One recorded call of a metafile context, in logical units; objects travel as their records.
struct MetaCall {
    int op = 0;
    std::vector<int> a;
    std::vector<POINT> pts;
    std::u16string text;
    LOGPEN pen{};
    LOGBRUSH brush{};
    LOGFONTW font{};
    std::string faceA;
    QImage image; // pattern brushes and bit blocks
    int bitsPixel = 32;
};
struct MetaFile : Object {
    explicit MetaFile(bool enhanced) : Object(enhanced ? OBJ_ENHMETAFILE : OBJ_METAFILE) {}
    std::vector<MetaCall> calls;
    RECT frame{}; // enhanced: the picture frame in 0.01 mm, or the bounds in device units
    RECT bounds{};
    bool hasBounds = false;
};

struct DCState {
    int mapMode = MM_TEXT;
    POINT winOrg{0, 0}, vpOrg{0, 0};
    SIZE winExt{1, 1}, vpExt{1, 1};
    COLORREF textColor = 0x000000, bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int rop2 = R2_COPYPEN;
    int fillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int charExtra = 0;
    POINT cur{0, 0};
    POINT brushOrg{0, 0};
    Pen* pen = nullptr;
    Brush* brush = nullptr;
    Font* font = nullptr;
    Bitmap* bitmap = nullptr;
    Palette* palette = nullptr;
    bool hasClip = false;
    QRegion clip; // device units
};

// What a device keeps besides its state: a printer's job.
struct DeviceJob {
    virtual ~DeviceJob() = default;
};

struct DC : Object {
    explicit DC(DWORD t) : Object(t) {}
    ~DC() override;
    DCState s;
    std::vector<DCState> saved;
    int dpiX = 96, dpiY = 96;
    int horzRes = 1920, vertRes = 1080;
    int bitsPixel = 32;
    int technology = DT_RASDISPLAY;
    bool fixedMetrics = false;
    bool screen = false;
    std::unique_ptr<QImage> ownImage;                // the fixed-metrics device's own surface
    std::unique_ptr<std::vector<GdiRecord>> records; // the fixed-metrics device's recording
    MetaFile* meta = nullptr;                        // a metafile context's calls
    bool playing = false;
    std::unique_ptr<DeviceJob> job; // printers
    SIZE paper{0, 0};               // printers: the whole sheet, and where the printable area
    POINT paperOffset{0, 0};        // (HORZRES x VERTRES) starts on it, in device pixels

    QImage* target() {
        if (s.bitmap) return &s.bitmap->image;
        return ownImage.get();
    }
    bool mono() const { return s.bitmap && s.bitmap->bitsPixel == 1; }
};

// Handle table: a handle is valid from its creation to its deletion.
void Register(Object* o);
Object* Lookup(HGDIOBJ h);
template <class T> T* As(HGDIOBJ h, DWORD t) {
    Object* o = Lookup(h);
    return o && o->type == t ? static_cast<T*>(o) : nullptr;
}
DC* AsDC(HDC h);
// Text keeps one painter open on the surface it drew on last, from run to run; looking up a
// context or a bitmap (to draw, copy, read, select or free) closes it first. Only calls that
// change or read a context's plain state look it up without closing.
extern QImage* g_textSurface;
void CloseTextPainter();
Object* LookupState(HGDIOBJ h);
DC* AsStateDC(HDC h);
void AddRef(Object* o);
void Release(Object* o);

// State helpers shared by the drawing files.
void SetStateObject(DCState& s, Object* o);
POINT ToDevice(const DC* dc, POINT p);
POINT ToLogical(const DC* dc, POINT p);
QRect DeviceRect(const DC* dc, const RECT& r); // normalised, right and bottom excluded
int ScaleX(const DC* dc, int logical);         // a length, rounded, without sign change
int ScaleY(const DC* dc, int logical);
int UnscaleX(const DC* dc, int device);
int UnscaleY(const DC* dc, int device);
inline QRgb ToRgb(COLORREF c) {
    return qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}
inline COLORREF ToColorref(QRgb c) {
    return (COLORREF)qRed(c) | ((COLORREF)qGreen(c) << 8) | ((COLORREF)qBlue(c) << 16);
}
Bitmap* MakeBitmap(int w, int h, int bitsPixel);
Font* DefaultFont();
Brush* CurrentBrush(DC* dc);
Pen* CurrentPen(DC* dc);

// Metafile contexts: true when the call was recorded (and so is not to be drawn).
bool Meta(DC* dc, int op, std::initializer_list<int> args, const POINT* pts = nullptr, int n = 0);
MetaCall* MetaLast(DC* dc);
void MetaSelect(DC* dc, Object* o);

// Recording of the fixed-metrics device.
void Record(DC* dc, GdiRecord r);
GdiRecord StartRecord(DC* dc, GdiRecordKind kind);

// The text engine (Text.cpp).
struct TextLayout;
void EnsureGuiApp();

} // namespace gdi
