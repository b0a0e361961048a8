// Fonts realised from LOGFONT records, text metrics, extents and text output. A negative lfHeight
// is the em height, a positive one the cell height; lfWidth scales the glyphs horizontally against
// the face's average width; escapement turns the baseline (tenths of a degree, counter-clockwise).
// In a "@" face full-width characters stand upright in their vertical forms (the font's own "vert"
// substitutions, through HarfBuzz) and the others lie a quarter turn clockwise.
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <hb-ot.h>
#include <hb.h>

#include "platform/gdi/BilevelFill.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/Text.h"
#include "platform/win/CodePage.h"
#include "platform/win/MulDiv.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace gdi {

void EnsureGuiApp() {
    if (QCoreApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char arg0[] = "qm";
    static char* argv[] = {arg0, nullptr};
    new QGuiApplication(argc, argv); // lives to the end of the process
}

Font::~Font() = default;

RealFont::~RealFont() {
    if (hb) hb_font_destroy(hb);
}

static int Be16(const QByteArray& t, int off) {
    if (off + 2 > t.size()) return 0;
    return (int)(((uint8_t)t[off] << 8) | (uint8_t)t[off + 1]);
}
static int BeS16(const QByteArray& t, int off) {
    return (int16_t)Be16(t, off);
}

namespace {
struct FaceData {
    int upem = 2048, winAscent = 0, winDescent = 0, xAvg = 0;
};

FaceData ReadFace(const QRawFont& raw) {
    FaceData d;
    QByteArray head = raw.fontTable("head"), os2 = raw.fontTable("OS/2"), hhea = raw.fontTable("hhea");
    if (Be16(head, 18) > 0) d.upem = Be16(head, 18);
    if (os2.size() >= 78) {
        d.xAvg = BeS16(os2, 2);
        d.winAscent = Be16(os2, 74);
        d.winDescent = Be16(os2, 76);
    }
    if (d.winAscent + d.winDescent <= 0 && hhea.size() >= 8) {
        d.winAscent = BeS16(hhea, 4);
        d.winDescent = -BeS16(hhea, 6);
    }
    if (d.winAscent + d.winDescent <= 0) d.winAscent = d.upem * 4 / 5, d.winDescent = d.upem / 5;
    return d;
}

hb_blob_t* TableFunc(hb_face_t*, hb_tag_t tag, void* user) {
    auto* raw = static_cast<QRawFont*>(user);
    char name[5] = {(char)(tag >> 24), (char)(tag >> 16), (char)(tag >> 8), (char)tag, 0};
    QByteArray* data = new QByteArray(raw->fontTable(name));
    if (data->isEmpty()) {
        delete data;
        return nullptr;
    }
    return hb_blob_create(data->constData(), (unsigned)data->size(), HB_MEMORY_MODE_READONLY, data,
                          [](void* p) { delete static_cast<QByteArray*>(p); });
}

QString FallbackFamily(const LOGFONTW& lf) {
    const bool roman = (lf.lfPitchAndFamily & 0xF0) == FF_ROMAN;
    if (lf.lfCharSet == SHIFTJIS_CHARSET || lf.lfCharSet == DEFAULT_CHARSET)
        return roman ? "IPAPMincho" : "IPAPGothic";
    return roman ? "Liberation Serif" : "Liberation Sans";
}
} // namespace

RealFont* Realize(DC* dc, Font* f) {
    const LOGFONTW& lf = f->lf;
    // Sizes beyond what any page needs are held to a bound that keeps glyph rendering sane.
    const int kMaxPixels = 16384;
    const int hpx = lf.lfHeight ? std::clamp(ScaleY(dc, std::abs(lf.lfHeight)), 1, kMaxPixels) : 16;
    const int wpx = lf.lfWidth ? std::clamp(ScaleX(dc, std::abs(lf.lfWidth)), 1, kMaxPixels) : 0;
    const bool cell = lf.lfHeight > 0;
    for (const std::shared_ptr<RealFont>& r : f->cache)
        if (r->fixed == dc->fixedMetrics && r->width == wpx && r->key == (cell ? -hpx : hpx)) return r.get();

    // Drawings make a new font object for every run of text they draw; the realisations (with
    // their glyph caches and advances) are shared by every font of the same look, so that a screen
    // does not shape and measure its glyphs anew at every repaint. Never destroyed: at the
    // process's end Qt's font engines may be gone before it could be.
    static auto& shared = *new std::unordered_map<std::string, std::shared_ptr<RealFont>>;
    size_t faceUnits = 0;
    while (faceUnits < LF_FACESIZE && lf.lfFaceName[faceUnits]) ++faceUnits;
    std::string look(reinterpret_cast<const char*>(lf.lfFaceName), faceUnits * sizeof lf.lfFaceName[0]);
    const int looks[] = {lf.lfCharSet, lf.lfPitchAndFamily,     lf.lfItalic, (int)lf.lfWeight, hpx, wpx,
                         cell,         dc->fixedMetrics ? 1 : 0};
    look.append(reinterpret_cast<const char*>(looks), sizeof looks);
    auto known = shared.find(look);
    if (known != shared.end()) {
        f->cache.push_back(known->second);
        return known->second.get();
    }
    if (shared.size() >= 1024) shared.clear(); // fonts keep what they hold

    auto holder = std::make_shared<RealFont>();
    RealFont* rf = holder.get();
    rf->fixed = dc->fixedMetrics;
    rf->width = wpx;
    rf->em = cell ? -hpx : hpx;
    rf->key = rf->em; // em is replaced below for cell heights
    f->cache.push_back(holder);
    shared.emplace(look, holder);

    QString face = QString::fromUtf16(lf.lfFaceName);
    rf->vertical = face.startsWith('@');
    if (rf->vertical) face = face.mid(1);

    if (rf->fixed) {
        rf->em = hpx;
        rf->ascent = MulDiv(hpx, 4, 5);
        rf->descent = hpx - rf->ascent;
        int a = wpx ? 2 * wpx : hpx;
        rf->aveWidth = a / 2, rf->maxWidth = a, rf->naturalAve = hpx / 2;
        rf->sx = wpx ? (double)(2 * wpx) / hpx : 1.0;
    }
    EnsureGuiApp();
    RegisterProjectFonts();
    QString family = MapFaceName(face);
    if (!HasFontFamily(family)) family = FallbackFamily(lf);
    QFont qf(family);
    qf.setPixelSize(100);
    qf.setItalic(lf.lfItalic != 0);
    // A bold run in a face without a bold style is drawn twice, a little apart, from the regular
    // outlines, as the desktop does; Qt's own emboldening is lost on transformed glyph runs.
    const bool synthBold = lf.lfWeight >= FW_SEMIBOLD && !HasBoldStyle(family);
    qf.setWeight(synthBold ? QFont::Normal
                           : QFont::Weight(std::clamp(lf.lfWeight ? (int)lf.lfWeight : 400, 100, 900)));
    qf.setKerning(false);
    qf.setHintingPreference(QFont::PreferNoHinting);
    qf.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoSubpixelAntialias));
    QRawFont raw = QRawFont::fromFont(qf);
    const FaceData d = ReadFace(raw);
    if (!rf->fixed) {
        int em = hpx;
        if (cell) em = std::max(1, (int)std::lround((double)hpx * d.upem / (d.winAscent + d.winDescent)));
        rf->em = em;
        rf->ascent = (int)std::lround((double)d.winAscent * em / d.upem);
        rf->descent = (int)std::lround((double)d.winDescent * em / d.upem);
        rf->internalLeading = std::max(0, rf->ascent + rf->descent - em);
        rf->naturalAve =
            std::max(1, (int)std::lround((double)(d.xAvg > 0 ? d.xAvg : d.upem / 2) * em / d.upem));
        rf->sx = wpx ? (double)wpx / rf->naturalAve : 1.0;
        rf->aveWidth = wpx ? wpx : rf->naturalAve;
    }
    qf.setPixelSize(std::max(1, rf->em));
    raw.setPixelSize(std::max(1, rf->em));
    rf->qfont = qf;
    rf->raw = raw;
    if (!rf->fixed) rf->maxWidth = (int)std::lround(raw.maxCharWidth() * rf->sx);
    rf->synthItalic = lf.lfItalic && raw.isValid() && raw.style() == QFont::StyleNormal;
    rf->synthBold = synthBold && raw.isValid();
    if (rf->vertical && raw.isValid()) {
        hb_face_t* face = hb_face_create_for_tables(TableFunc, new QRawFont(raw),
                                                    [](void* p) { delete static_cast<QRawFont*>(p); });
        hb_face_set_upem(face, (unsigned)d.upem);
        rf->hb = hb_font_create(face);
        hb_face_destroy(face);
    }
    return rf;
}

bool IsFullWidth(uint32_t ch) {
    if (ch >= 0x10000) return true;
    if (ch < 0x80) return false;
    static std::vector<uint8_t> table(0x10000, 0); // 0 unknown, 1 narrow, 2 wide
    uint8_t& t = table[ch];
    if (!t) {
        char16_t w = (char16_t)ch;
        char buf[4] = {};
        BOOL usedDefault = FALSE;
        int n = WideCharToMultiByte(CP_ACP, 0, &w, 1, buf, sizeof buf, nullptr, &usedDefault);
        bool wide;
        if (n > 0 && !usedDefault)
            wide = n == 2;
        else
            wide = (ch >= 0x1100 && ch <= 0x115F) || (ch >= 0x2E80 && ch <= 0xA4CF) ||
                   (ch >= 0xAC00 && ch <= 0xD7A3) || (ch >= 0xE000 && ch <= 0xFAFF) ||
                   (ch >= 0xFE30 && ch <= 0xFE4F) || (ch >= 0xFF00 && ch <= 0xFF60) ||
                   (ch >= 0xFFE0 && ch <= 0xFFE6);
        t = wide ? 2 : 1;
    }
    return t == 2;
}

int Advance(RealFont* rf, uint32_t ch) {
    if (rf->fixed) return rf->maxWidth;
    auto it = rf->adv.find(ch);
    if (it != rf->adv.end()) return it->second;
    int a;
    if (rf->vertical && IsFullWidth(ch)) {
        a = (int)std::lround(rf->em * rf->sx);
    } else {
        QString s = QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch), 1);
        QList<quint32> g = rf->raw.isValid() ? rf->raw.glyphIndexesForString(s) : QList<quint32>();
        double w;
        if (!g.isEmpty() && g[0] != 0)
            w = rf->raw.advancesForGlyphIndexes(g, QRawFont::UseDesignMetrics)[0].x();
        else
            w = QFontMetricsF(rf->qfont).horizontalAdvance(s);
        a = (int)std::lround(w * rf->sx);
    }
    rf->adv.emplace(ch, a);
    return a;
}

static quint32 VerticalGlyph(RealFont* rf, uint32_t ch, quint32 plain) {
    if (!rf->hb) return plain;
    auto it = rf->vert.find(ch);
    if (it != rf->vert.end()) return it->second;
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf32(buf, &ch, 1, 0, 1);
    hb_buffer_guess_segment_properties(buf);
    hb_buffer_set_direction(buf, HB_DIRECTION_TTB);
    hb_feature_t feats[2];
    hb_feature_from_string("vert", -1, &feats[0]);
    hb_feature_from_string("vrt2", -1, &feats[1]);
    hb_shape(rf->hb, buf, feats, 2);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    quint32 g = n > 0 && info[0].codepoint ? info[0].codepoint : plain;
    hb_buffer_destroy(buf);
    rf->vert.emplace(ch, g);
    return g;
}

// The font's glyph for a code point, 0 where it has none; looked up once per font.
static quint32 GlyphOf(RealFont* rf, uint32_t ch) {
    auto it = rf->glyphs.find(ch);
    if (it != rf->glyphs.end()) return it->second;
    quint32 glyph = 0;
    if (rf->raw.isValid()) {
        const QList<quint32> g =
            rf->raw.glyphIndexesForString(QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch), 1));
        if (!g.isEmpty()) glyph = g[0];
    }
    rf->glyphs.emplace(ch, glyph);
    return glyph;
}

void FaceMetrics(const QString& family, NEWTEXTMETRICA& tm) {
    EnsureGuiApp();
    QFont qf(family);
    qf.setPixelSize(100);
    QRawFont raw = QRawFont::fromFont(qf);
    FaceData d = ReadFace(raw);
    const int em = 16; // the enumeration's reference em
    tm.tmAscent = (LONG)std::lround((double)d.winAscent * em / d.upem);
    tm.tmDescent = (LONG)std::lround((double)d.winDescent * em / d.upem);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - em);
    tm.tmAveCharWidth = (LONG)std::lround((double)(d.xAvg > 0 ? d.xAvg : d.upem / 2) * em / d.upem);
    tm.tmMaxCharWidth = raw.isValid() ? (LONG)std::lround(raw.maxCharWidth() * em / 100.0) : em;
    tm.tmWeight = FW_NORMAL;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20, tm.tmLastChar = 0xFF, tm.tmDefaultChar = 0x1F, tm.tmBreakChar = 0x20;
    tm.ntmFlags = NTM_REGULAR;
    tm.ntmSizeEM = (UINT)d.upem;
    tm.ntmCellHeight = (UINT)(d.winAscent + d.winDescent);
    tm.ntmAvgWidth = (UINT)(d.xAvg > 0 ? d.xAvg : d.upem / 2);
}

static Font* SelectedFont(DC* dc) {
    return dc->s.font ? dc->s.font : DefaultFont();
}

static void CodePoints(const char16_t* s, int n, std::vector<uint32_t>& cps, std::vector<int>* units) {
    cps.clear();
    if (units) units->clear();
    for (int i = 0; i < n; ++i) {
        uint32_t c = s[i];
        int u = 1;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i, u = 2;
        }
        cps.push_back(c);
        if (units) units->push_back(u);
    }
}

// Device advances of each code point; the fixed device advances per UTF-16 unit.
static void Advances(DC* dc, RealFont* rf, const std::vector<uint32_t>& cps, const std::vector<int>& units,
                     std::vector<int>& adv) {
    adv.resize(cps.size());
    const int extra = dc->s.charExtra ? ScaleX(dc, dc->s.charExtra) * (dc->s.charExtra < 0 ? -1 : 1) : 0;
    for (size_t i = 0; i < cps.size(); ++i)
        adv[i] = (rf->fixed ? rf->maxWidth * units[i] : Advance(rf, cps[i])) + extra;
}

static bool Extent(HDC hdc, const std::u16string& text, LPSIZE size) {
    DC* dc = AsDC(hdc);
    if (!dc || !size) return false;
    RealFont* rf = Realize(dc, SelectedFont(dc));
    std::vector<int> units, adv;
    std::vector<uint32_t> cps;
    CodePoints(text.data(), (int)text.size(), cps, &units);
    Advances(dc, rf, cps, units, adv);
    int w = 0;
    for (int a : adv) w += a;
    size->cx = UnscaleX(dc, w);
    size->cy = UnscaleY(dc, rf->ascent + rf->descent);
    return true;
}

static std::u16string Widen(LPCSTR text, int count) {
    if (!text || count <= 0) return std::u16string();
    int n = MultiByteToWideChar(CP_ACP, 0, text, count, nullptr, 0);
    std::u16string w((size_t)std::max(n, 0), u'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text, count, &w[0], n);
    return w;
}

template <class TM> static void FillMetrics(DC* dc, RealFont* rf, const LOGFONTW& lf, TM* tm) {
    std::memset(tm, 0, sizeof(TM));
    tm->tmHeight = UnscaleY(dc, rf->ascent + rf->descent);
    tm->tmAscent = UnscaleY(dc, rf->ascent);
    tm->tmDescent = tm->tmHeight - tm->tmAscent;
    tm->tmInternalLeading = UnscaleY(dc, rf->internalLeading);
    tm->tmExternalLeading = 0;
    tm->tmAveCharWidth = UnscaleX(dc, rf->aveWidth);
    tm->tmMaxCharWidth = UnscaleX(dc, rf->maxWidth);
    tm->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm->tmOverhang = 0;
    tm->tmDigitizedAspectX = dc->dpiX, tm->tmDigitizedAspectY = dc->dpiY;
    tm->tmFirstChar = 0x20, tm->tmLastChar = sizeof(tm->tmLastChar) == 1 ? 0xFC : 0xFFFC;
    tm->tmDefaultChar = 0x1F, tm->tmBreakChar = 0x20;
    tm->tmItalic = lf.lfItalic ? 0xFF : 0;
    tm->tmUnderlined = lf.lfUnderline ? 0xFF : 0;
    tm->tmStruckOut = lf.lfStrikeOut ? 0xFF : 0;
    tm->tmPitchAndFamily =
        (BYTE)((lf.lfPitchAndFamily & 0xF0) | 0x06 | ((lf.lfPitchAndFamily & 3) == FIXED_PITCH ? 0 : 1));
    tm->tmCharSet = lf.lfCharSet;
}

QImage* g_textSurface = nullptr;

namespace {

struct OpenText {
    QPainter painter;
    QRegion clip;
    bool clipSet = false;
    QRgb pen = 0; // the painter's pen colour, when penSet
    bool penSet = false;
    // The context's clip the painter's was made from, and whether a run's rectangle narrowed it.
    QRegion fromClip;
    bool fromHasClip = false, fromClipRect = false;
    // A run's upright, unscaled glyphs, at their device positions, drawn in one call with the
    // painter's clip and pen: a call per glyph costs more than its pixels.
    QGlyphRun pending;
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;
};

// Never destroyed: a painter ended at exit could reach a surface already gone.
OpenText& TextPainter() {
    static OpenText* open = new OpenText;
    return *open;
}

} // namespace

// Draws the glyphs held back, in the order they came; the painter is left untransformed.
static void FlushGlyphs(OpenText& open) {
    if (open.glyphs.empty()) return;
    open.painter.setWorldTransform(QTransform());
    open.pending.setRawData(open.glyphs.data(), open.positions.data(), (int)open.glyphs.size());
    open.painter.drawGlyphRun(QPointF(0, 0), open.pending);
    open.glyphs.clear();
    open.positions.clear();
}

void CloseTextPainter() {
    if (!g_textSurface) return;
    g_textSurface = nullptr;
    OpenText& open = TextPainter();
    FlushGlyphs(open);
    open.painter.end();
}

// Draws a run in device space: ref is the device reference point, adv the device advances; the
// run is clipped to clipRect when one is given, with or without an opaque background.
static void DrawRun(DC* dc, RealFont* rf, const LOGFONTW& lf, QPointF ref, const std::vector<uint32_t>& cps,
                    const std::vector<int>& adv, int total, const QRect* opaque, const QRect* clipRect) {
    QImage* img = dc->target();
    if (!img) return;
    const UINT align = dc->s.textAlign;
    double x0 = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        x0 = -total / 2.0;
    else if (align & TA_RIGHT)
        x0 = -total;
    double base = rf->ascent; // TA_TOP
    if ((align & TA_BASELINE) == TA_BASELINE)
        base = 0;
    else if (align & TA_BOTTOM)
        base = -rf->descent;
    const double angle = -lf.lfEscapement / 10.0;

    // One-bit and palette targets take no grey: their glyphs are filled whole, pixel by pixel.
    const bool bilevel = dc->s.bitmap && dc->s.bitmap->bitsPixel <= 8;
    std::vector<QPainterPath> outlines;

    QRegion clip;
    // A grey surface keeps its painter open for the next run; the others get one per run, as
    // their pixels are worked on directly after it.
    std::optional<QPainter> own;
    QPainter* painter = nullptr;
    OpenText* open = nullptr;
    if (bilevel) {
        clip = DrawClip(dc);
        if (clipRect) clip = clip.intersected(*clipRect);
        own.emplace();
        own->begin(img);
        own->setRenderHint(QPainter::Antialiasing, !dc->mono());
        own->setRenderHint(QPainter::TextAntialiasing, !dc->mono());
        own->setClipRegion(clip);
        painter = &*own;
    } else {
        open = &TextPainter();
        if (g_textSurface != img) {
            CloseTextPainter();
            if (!open->painter.begin(img)) return;
            g_textSurface = img;
            open->painter.setRenderHint(QPainter::Antialiasing, true);
            open->painter.setRenderHint(QPainter::TextAntialiasing, true);
            open->clipSet = false;
            open->penSet = false;
        }
        painter = &open->painter;
        // The painter's clip stands while the context's clip it came from does (on this surface).
        const bool sameClip = open->clipSet && !clipRect && !open->fromClipRect &&
                              open->fromHasClip == dc->s.hasClip && (!dc->s.hasClip || open->fromClip == dc->s.clip);
        if (!sameClip) {
            clip = DrawClip(dc);
            if (clipRect) clip = clip.intersected(*clipRect);
            if (!open->clipSet || open->clip != clip) {
                FlushGlyphs(*open);
                // A clip is taken in the painter's coordinates of the moment.
                painter->setWorldTransform(QTransform());
                painter->setClipRegion(clip);
                open->clip = clip;
                open->clipSet = true;
            }
            open->fromHasClip = dc->s.hasClip;
            open->fromClip = dc->s.hasClip ? dc->s.clip : QRegion();
            open->fromClipRect = clipRect != nullptr;
        }
    }
    QPainter& p = *painter;
    // The painter keeps the transform of its last glyph: every drawing below sets its own, the
    // run's built as translate and rotate would build it on the painter.
    QTransform runMatrix;
    runMatrix.translate(ref.x(), ref.y());
    runMatrix.rotate(angle);
    const bool batch = open && rf->raw.isValid() && lf.lfEscapement == 0 && !rf->fixed && rf->sx == 1.0 &&
                       !rf->synthItalic && !(dc->mono());
    if (open && (!batch || (!open->glyphs.empty() && open->pending.rawFont() != rf->raw))) FlushGlyphs(*open);
    if (batch && open->glyphs.empty()) open->pending.setRawFont(rf->raw);
    if (open && (opaque || dc->s.bkMode == OPAQUE)) FlushGlyphs(*open);
    if (opaque) {
        p.setWorldTransform(QTransform());
        p.fillRect(*opaque, QColor(DeviceColor(dc, dc->s.bkColor)));
    }
    if (dc->s.bkMode == OPAQUE && total > 0) {
        p.setWorldTransform(runMatrix);
        p.fillRect(QRectF(x0, base - rf->ascent, total, rf->ascent + rf->descent),
                   QColor(DeviceColor(dc, dc->s.bkColor)));
    }
    const QColor ink(DeviceColor(dc, dc->s.textColor));
    if (!open || !open->penSet || open->pen != ink.rgba()) {
        if (open) FlushGlyphs(*open);
        p.setPen(ink);
        if (open) open->pen = ink.rgba(), open->penSet = true;
    }
    bool fontSet = false; // only text without a glyph is drawn through the painter's font
    const double boldShift = std::max(1.0, rf->em / 24.0);
    // Each glyph's matrix is built from the run's as the painter would build it, and set whole:
    // cheaper than saving and restoring the painter's state around every glyph.
    std::optional<QGlyphRun> glyphRun; // made for the first glyph drawn on its own
    const QPointF origin(0, 0);
    double x = x0;
    for (size_t i = 0; i < cps.size(); ++i) {
        const uint32_t ch = cps[i];
        const double cellW = adv[i];
        if (ch != ' ' && ch != 0x3000) {
            const quint32 glyph = GlyphOf(rf, ch);
            const bool haveGlyph = glyph != 0;
            const bool upright = rf->vertical && IsFullWidth(ch);
            if (batch && haveGlyph && !upright) { // at the place the glyph's own matrix gives it
                for (int pass = 0; pass < (rf->synthBold ? 2 : 1); ++pass) {
                    open->glyphs.push_back(glyph);
                    open->positions.emplace_back(ref.x() + x + pass * boldShift, ref.y() + base);
                }
                x += cellW;
                continue;
            }
            if (open) FlushGlyphs(*open);
            QTransform m = runMatrix;
            if (upright) { // stand up in the cell, turned back a quarter
                m.translate(x + cellW / 2.0, base + (rf->descent - rf->ascent) / 2.0);
                m.rotate(-90);
                m.scale(1.0, rf->sx); // the cell's length along the baseline is the glyph's height
                m.translate(-rf->em / 2.0, (rf->ascent - rf->descent) / 2.0);
            } else {
                m.translate(x, base);
                m.scale(rf->sx, 1.0);
                if (rf->fixed) { // centre the real glyph in the fixed cell
                    double natural = haveGlyph ? rf->raw
                                                     .advancesForGlyphIndexes(QList<quint32>{glyph},
                                                                              QRawFont::UseDesignMetrics)[0]
                                                     .x()
                                               : 0;
                    double room = cellW / rf->sx;
                    if (natural > 0 && natural < room) m.translate((room - natural) / 2.0, 0);
                }
            }
            if (rf->synthItalic) m.shear(-0.2, 0);
            p.setWorldTransform(m);
            const quint32 shown = haveGlyph && upright ? VerticalGlyph(rf, ch, glyph) : glyph;
            for (int pass = 0; pass < (rf->synthBold ? 2 : 1); ++pass) {
                QPointF at(pass * boldShift, 0);
                if (bilevel) {
                    QPainterPath outline;
                    if (haveGlyph)
                        outline = rf->raw.pathForGlyph(shown);
                    else
                        outline.addText(QPointF(), rf->qfont,
                                        QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch), 1));
                    outlines.push_back(p.combinedTransform().map(outline.translated(at)));
                } else if (haveGlyph) {
                    if (!glyphRun) glyphRun.emplace(), glyphRun->setRawFont(rf->raw);
                    glyphRun->setRawData(&shown, &origin, 1);
                    p.drawGlyphRun(at, *glyphRun);
                } else {
                    if (!fontSet) p.setFont(rf->qfont), fontSet = true;
                    p.drawText(at, QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch), 1));
                }
            }
        }
        x += cellW;
    }
    if ((lf.lfUnderline || lf.lfStrikeOut) && total > 0) {
        if (open) FlushGlyphs(*open);
        p.setWorldTransform(runMatrix);
        const double t = std::max(1.0, std::round(rf->em / 20.0));
        if (lf.lfUnderline)
            p.fillRect(QRectF(x0, base + std::max(1.0, rf->descent / 2.0) - t / 2, total, t), ink);
        if (lf.lfStrikeOut) p.fillRect(QRectF(x0, base - rf->ascent * 0.35 - t / 2, total, t), ink);
    }
    // Drawn before the run returns: a caller may read the surface through a picture it took before.
    if (open) FlushGlyphs(*open);
    const QTransform& toDevice = runMatrix;
    if (own) own->end();
    for (const QPainterPath& outline : outlines) FillPathBilevel(*img, clip, outline, ink.rgb());
    if (dc->mono()) { // keep a monochrome bitmap two-coloured, within the run's box
        const double m = rf->em;
        QRect box = toDevice
                        .mapRect(QRectF(x0 - m, base - rf->ascent - m, total + 2 * m,
                                        rf->ascent + rf->descent + 2 * m))
                        .toAlignedRect();
        if (opaque) box = box.united(*opaque);
        box = box.intersected(clip.boundingRect()).intersected(img->rect());
        for (int y = box.top(); y <= box.bottom(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(img->scanLine(y));
            for (int xx = box.left(); xx <= box.right(); ++xx) row[xx] = MonoOf(row[xx]);
        }
    }
}

static BOOL TextOutImpl(HDC hdc, int x, int y, UINT options, const RECT* rect, const std::u16string& text,
                        const INT* dx) {
    DC* dc = AsStateDC(hdc);
    if (!dc) return FALSE;
    if (dc->meta) {
        std::vector<int> args{x, y, (int)options};
        if (rect)
            args.insert(args.end(), {1, rect->left, rect->top, rect->right, rect->bottom});
        else
            args.push_back(0);
        if (dx) args.insert(args.end(), dx, dx + text.size());
        Meta(dc, M_TextOut, {});
        if (MetaCall* c = MetaLast(dc)) c->a = args, c->text = text;
        return TRUE;
    }
    if (text.empty() && rect && (options & ETO_OPAQUE)) { // a plain fill in the background colour
        Brush bk;
        bk.lb = LOGBRUSH{BS_SOLID, dc->s.bkColor, 0};
        RECT dr{ToDevice(dc, POINT{rect->left, rect->top}).x, ToDevice(dc, POINT{rect->left, rect->top}).y,
                ToDevice(dc, POINT{rect->right, rect->bottom}).x,
                ToDevice(dc, POINT{rect->right, rect->bottom}).y};
        if (dc->records) {
            GdiRecord r = StartRecord(dc, GdiRecordKind::FillRect);
            r.rect = dr;
            r.brush = bk.lb;
            Record(dc, std::move(r));
        }
        CloseTextPainter();
        FillDeviceRect(dc, DeviceRect(dc, *rect), &bk, R2_COPYPEN);
        return TRUE;
    }
    Font* f = SelectedFont(dc);
    RealFont* rf = Realize(dc, f);
    // Kept from call to call: a sheet makes a call for every character it draws.
    static std::vector<int> units, adv;
    static std::vector<uint32_t> cps;
    CodePoints(text.data(), (int)text.size(), cps, &units);
    Advances(dc, rf, cps, units, adv);
    if (dx) { // logical distances between origins, one per UTF-16 unit
        size_t u = 0;
        for (size_t i = 0; i < cps.size(); ++i) {
            int d = 0;
            for (int k = 0; k < units[i]; ++k) d += dx[u++];
            adv[i] = ScaleX(dc, d);
        }
    }
    int total = 0;
    for (int a : adv) total += a;
    POINT refLogical = (dc->s.textAlign & TA_UPDATECP) ? dc->s.cur : POINT{x, y};
    POINT ref = ToDevice(dc, refLogical);
    QRect opaque;
    bool hasOpaque = rect && (options & ETO_OPAQUE);
    if (rect) opaque = DeviceRect(dc, *rect);
    if (dc->records) {
        GdiRecord r = StartRecord(dc, GdiRecordKind::Text);
        r.points = {ref};
        double a = -(f->lf.lfEscapement / 10.0) * M_PI / 180.0;
        (void)a;
        r.rect = RECT{ref.x, ref.y, ref.x + total, ref.y + rf->ascent + rf->descent};
        r.text = text;
        r.fontHeight = rf->em;
        Record(dc, std::move(r));
    }
    DrawRun(dc, rf, f->lf, QPointF(ref.x, ref.y), cps, adv, total, hasOpaque ? &opaque : nullptr,
            rect && (options & ETO_CLIPPED) ? &opaque : nullptr);
    if (dc->s.textAlign & TA_UPDATECP) {
        const double a = f->lf.lfEscapement / 10.0 * M_PI / 180.0;
        int sign = (dc->s.textAlign & TA_CENTER) == TA_RIGHT    ? -1
                   : (dc->s.textAlign & TA_CENTER) == TA_CENTER ? 0
                                                                : 1;
        POINT end{ref.x + (LONG)std::lround(sign * total * std::cos(a)),
                  ref.y - (LONG)std::lround(sign * total * std::sin(a))};
        dc->s.cur = ToLogical(dc, end);
    }
    return TRUE;
}

} // namespace gdi

using namespace gdi;

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
    if (count < 0 || (!text && count > 0)) return FALSE;
    return TextOutImpl(hdc, x, y, 0, nullptr, std::u16string(text ? text : u"", (size_t)count), nullptr);
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
    if (count < 0 || (!text && count > 0)) return FALSE;
    return TextOutImpl(hdc, x, y, 0, nullptr, Widen(text, count), nullptr);
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* r, LPCWSTR text, UINT count,
                 const INT* dx) {
    if (!text && count > 0) return FALSE;
    return TextOutImpl(hdc, x, y, options, r, std::u16string(text ? text : u"", count), dx);
}

namespace {

// A character to a string: one code point, surrogate pairs included.
bool OneCodePoint(const POLYTEXTW& t) {
    if (!t.lpstr || t.uiFlags || t.pdx) return false;
    if (t.n == 1) return !(t.lpstr[0] >= 0xD800 && t.lpstr[0] < 0xE000);
    return t.n == 2 && t.lpstr[0] >= 0xD800 && t.lpstr[0] < 0xDC00 && t.lpstr[1] >= 0xDC00 && t.lpstr[1] < 0xE000;
}

// Whether the strings, one character each along one baseline, come out the same drawn as one run
// with their distances: where the logical distance is the device one, and the run draws each
// glyph at its own origin (left aligned, no background, underline, turn, stretch or slant, and a
// grey surface that is not recorded).
bool DrawnAlikeAsOneRun(HDC hdc, const POLYTEXTW* items, int count) {
    DC* dc = AsStateDC(hdc);
    if (!dc || dc->meta || dc->records || dc->mono() || (dc->s.bitmap && dc->s.bitmap->bitsPixel <= 8))
        return false;
    const DCState& s = dc->s;
    if ((s.textAlign & (TA_UPDATECP | TA_CENTER)) != TA_LEFT || s.bkMode != TRANSPARENT) return false;
    if (s.vpExt.cx != s.winExt.cx || s.vpExt.cx == 0) return false;
    Font* f = SelectedFont(dc);
    if (f->lf.lfEscapement || f->lf.lfUnderline || f->lf.lfStrikeOut) return false;
    RealFont* rf = Realize(dc, f);
    if (!rf->raw.isValid() || rf->fixed || rf->vertical || rf->sx != 1.0 || rf->synthItalic) return false;
    for (int i = 0; i < count; ++i) {
        if (!OneCodePoint(items[i]) || items[i].y != items[0].y) return false;
        if (i > 0 && items[i].x < items[i - 1].x) return false;
    }
    return true;
}

} // namespace

BOOL PolyTextOutW(HDC hdc, const POLYTEXTW* items, int count) {
    if (count < 0 || (!items && count > 0)) return FALSE;
    if (count > 1 && DrawnAlikeAsOneRun(hdc, items, count)) {
        static std::u16string text;
        static std::vector<INT> dx;
        text.clear();
        dx.clear();
        for (int i = 0; i < count; ++i) {
            text.append(items[i].lpstr, items[i].n);
            dx.push_back(i + 1 < count ? items[i + 1].x - items[i].x : 0);
            if (items[i].n == 2) dx.push_back(0);
        }
        return TextOutImpl(hdc, items[0].x, items[0].y, 0, nullptr, text, dx.data());
    }
    BOOL ok = TRUE;
    for (int i = 0; i < count; ++i) {
        const POLYTEXTW& t = items[i];
        if (!ExtTextOutW(hdc, t.x, t.y, t.uiFlags, t.uiFlags ? &t.rcl : nullptr, t.lpstr, t.n, t.pdx)) ok = FALSE;
    }
    return ok;
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* r, LPCSTR text, UINT count, const INT* dx) {
    if (!text && count > 0) return FALSE;
    std::u16string w = Widen(text, (int)count);
    std::vector<INT> wdx;
    if (dx) { // one distance per byte: a double-byte character takes the sum of its two
        for (UINT i = 0; i < count; ++i) {
            if (IsDBCSLeadByte((BYTE)text[i]) && i + 1 < count)
                wdx.push_back(dx[i] + dx[i + 1]), ++i;
            else
                wdx.push_back(dx[i]);
        }
        wdx.resize(w.size(), 0);
    }
    return TextOutImpl(hdc, x, y, options, r, w, dx ? wdx.data() : nullptr);
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
    if (count < 0 || (!text && count > 0)) return FALSE;
    return Extent(hdc, std::u16string(text ? text : u"", (size_t)count), size);
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    if (count < 0 || (!text && count > 0)) return FALSE;
    return Extent(hdc, Widen(text, count), size);
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* tm) {
    DC* dc = AsDC(hdc);
    if (!dc || !tm) return FALSE;
    Font* f = SelectedFont(dc);
    FillMetrics(dc, Realize(dc, f), f->lf, tm);
    return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* tm) {
    DC* dc = AsDC(hdc);
    if (!dc || !tm) return FALSE;
    Font* f = SelectedFont(dc);
    FillMetrics(dc, Realize(dc, f), f->lf, tm);
    return TRUE;
}

static BOOL AbcImpl(HDC hdc, UINT first, UINT last, ABC* abc, bool ansi) {
    DC* dc = AsDC(hdc);
    if (!dc || !abc || last < first) return FALSE;
    RealFont* rf = Realize(dc, SelectedFont(dc));
    for (UINT c = first; c <= last; ++c) {
        uint32_t ch = c;
        if (ansi) {
            char b[2] = {(char)(c >> 8), (char)c};
            std::u16string w = c > 0xFF ? Widen(b, 2) : Widen(b + 1, 1);
            ch = w.empty() ? 0 : w[0];
        }
        ABC& r = abc[c - first];
        int a = rf->fixed ? rf->maxWidth : Advance(rf, ch);
        r.abcA = 0, r.abcB = (UINT)UnscaleX(dc, a), r.abcC = 0;
        if (!rf->fixed && rf->raw.isValid() && !(rf->vertical && IsFullWidth(ch))) {
            QString s = QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch), 1);
            QList<quint32> g = rf->raw.glyphIndexesForString(s);
            if (!g.isEmpty() && g[0]) {
                QRectF ink = rf->raw.boundingRect(g[0]);
                if (ink.width() > 0) {
                    int left = (int)std::floor(ink.left() * rf->sx),
                        w = (int)std::ceil(ink.right() * rf->sx) - left;
                    r.abcA = left >= 0 ? UnscaleX(dc, left) : -UnscaleX(dc, -left);
                    r.abcB = (UINT)UnscaleX(dc, std::max(w, 1));
                    r.abcC = UnscaleX(dc, a) - r.abcA - (int)r.abcB;
                }
            }
        }
    }
    return TRUE;
}

BOOL GetCharABCWidthsW(HDC hdc, UINT first, UINT last, ABC* abc) {
    return AbcImpl(hdc, first, last, abc, false);
}
BOOL GetCharABCWidthsA(HDC hdc, UINT first, UINT last, ABC* abc) {
    return AbcImpl(hdc, first, last, abc, true);
}

BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, INT* widths) {
    DC* dc = AsDC(hdc);
    if (!dc || !widths || last < first) return FALSE;
    RealFont* rf = Realize(dc, SelectedFont(dc));
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = UnscaleX(dc, rf->fixed ? rf->maxWidth : Advance(rf, c));
    return TRUE;
}

int GetTextFaceA(HDC hdc, int size, LPSTR face) {
    DC* dc = AsDC(hdc);
    if (!dc) return 0;
    Font* f = SelectedFont(dc);
    int n = (int)f->faceA.size();
    if (!face) return n + 1;
    if (size <= 0) return 0;
    int k = std::min(n, size - 1);
    std::memcpy(face, f->faceA.data(), (size_t)k);
    face[k] = 0;
    return k;
}
