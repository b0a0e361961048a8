/*
 * Turns figure looks into selected GDI objects and recorded drawing into text, so that a test can
 * compare strings. A look goes through CSelectedLook into the device context of a RecordingDevice,
 * a renderer draws there, and Lines passes the records through Describe. The helpers ending in 5
 * build the expected text from object units with the same small formatters, so both sides agree on
 * punctuation and differ only in what was drawn. CImageSheet is separate: it draws on a real
 * bitmap whose pixels can be tested or saved.
 */
#include "tests/figure_editor/objects/renderers/RendererTestUtil.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <cstdio>

namespace renderer_test {

FigureLook Outline() {
    return FigureLook();
}

FigureLook Filled(COLORREF fill) {
    FigureLook look;
    look.bBrush = TRUE;
    look.brush = LOGBRUSH{BS_SOLID, fill, 0};
    return look;
}

FigureLook Hatched(int hatch, COLORREF colour) {
    FigureLook look;
    look.bBrush = TRUE;
    look.brush = LOGBRUSH{BS_HATCHED, colour, (ULONG)hatch};
    // A pattern of 0 or more is what makes CSelectedLook call CreateHatchBrush; the BS_HATCHED
    // style in the LOGBRUSH decides the background mode there.
    look.pattern = hatch;
    return look;
}

FigureLook Dotted() {
    FigureLook look;
    look.pen = LOGPEN{PS_DOT, {1, 0}, RGB(0, 0, 0)};
    return look;
}

FigureLook Coloured(COLORREF line, int width) {
    FigureLook look;
    look.pen = LOGPEN{PS_SOLID, {width, 0}, line};
    return look;
}

FigureLook NoLine(COLORREF line) {
    FigureLook look = Filled();
    look.bPen = FALSE;
    // The colour is kept although the line is off, because CSelectedLook still builds a pen from
    // it, which a renderer can be handed for inner edges.
    look.pen.lopnColor = line;
    return look;
}

// Both objects are built whatever the switches say; the switches only choose between them and the
// stock null objects when selecting. The look is read here and not kept, so a temporary will do,
// but the device context must outlive this object.
CSelectedLook::CSelectedLook(CDC& dc, const FigureLook& look)
    : bPen(look.bPen), bBrush(look.bBrush), m_dc(dc) {
    if (look.pattern < 0)
        brush.CreateBrushIndirect(&look.brush);
    else
        brush.CreateHatchBrush(look.pattern, look.brush.lbColor);
    LOGPEN lp = look.pen;
    // Dash and dot styles get width 0, since GDI draws broken lines only with thin pens. Styles
    // above 4 lie past PS_DASHDOTDOT and become thin solid lines.
    if (lp.lopnStyle != PS_SOLID) {
        lp.lopnWidth = POINT{0, 0};
        if (lp.lopnStyle > 4) lp.lopnStyle = PS_SOLID;
    } else {
        // A stored width of 3 becomes 2 here and 10 after scaling, while 0 and 1 both become 0,
        // the thinnest pen.
        const LONG w = lp.lopnWidth.x >= 2 ? lp.lopnWidth.x - 1 : 0;
        lp.lopnWidth = POINT{w, lp.lopnWidth.x >= 2 ? lp.lopnWidth.y - 1 : 0};
    }
    ScaleIntBy5(lp.lopnWidth.x);
    ScaleIntBy5(lp.lopnWidth.y);
    pen.CreatePenIndirect(&lp);
    m_pOldBrush =
        bBrush ? dc.SelectObject(static_cast<CGdiObject*>(&brush)) : dc.SelectStockObject(NULL_BRUSH);
    m_pOldPen = bPen ? dc.SelectObject(static_cast<CGdiObject*>(&pen)) : dc.SelectStockObject(NULL_PEN);
    // The old mode is stored in both branches, so the destructor can restore it without asking
    // whether it was changed.
    m_nOldBkMode = look.brush.lbStyle == BS_HATCHED ? dc.SetBkMode(TRANSPARENT) : dc.GetBkMode();
}

// The previous pen and brush go back before the pen and brush members are destroyed, which happens
// after this body; otherwise they would be deleted while still selected.
CSelectedLook::~CSelectedLook() {
    m_dc.SetBkMode(m_nOldBkMode);
    m_dc.SelectObject(m_pOldPen);
    m_dc.SelectObject(m_pOldBrush);
}

RecordingDevice::RecordingDevice() : hdc(CreateFixedMetricsDC(96)) {
    dc.Attach(hdc);
    dc.SetMapMode(MM_TEXT);
}

RecordingDevice::~RecordingDevice() {
    // Detached first, so that dc no longer holds the handle when it is deleted.
    dc.Detach();
    DeleteDC(hdc);
}

std::vector<std::string> RecordingDevice::Lines() const {
    std::vector<std::string> out;
    for (const GdiRecord& r : Records()) out.push_back(Describe(r));
    return out;
}

namespace {

std::string Pt(POINT p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

std::string Rect(const RECT& r) {
    return Pt(POINT{r.left, r.top}) + " " + Pt(POINT{r.right, r.bottom});
}

std::string Colour(COLORREF c) {
    char s[16];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", (unsigned)GetRValue(c), (unsigned)GetGValue(c),
                  (unsigned)GetBValue(c));
    return s;
}

// The first match wins, so a red dotted pen gives only " [dot]". Widths do not show in the text; a
// test that cares about them must look at the record itself.
std::string PenTag(const LOGPEN& p) {
    if (p.lopnStyle == PS_NULL) return " [null]";
    if (p.lopnStyle == PS_DOT) return " [dot]";
    if (p.lopnColor != RGB(0, 0, 0)) return " [" + Colour(p.lopnColor) + "]";
    return "";
}

std::string Tagged(std::string s, const char* tag) {
    if (tag && *tag) s += std::string(" [") + tag + "]";
    return s;
}

} // namespace

std::string Describe(const GdiRecord& r) {
    std::string s;
    switch (r.kind) {
    case GdiRecordKind::Line:
        s = "line " + Pt(r.points[0]) + " " + Pt(r.points[1]);
        break;
    case GdiRecordKind::Polyline:
    case GdiRecordKind::Polygon:
        s = r.kind == GdiRecordKind::Polyline ? "polyline" : "polygon";
        for (const POINT& p : r.points) s += " " + Pt(p);
        break;
    case GdiRecordKind::Rectangle:
        s = "rect " + Rect(r.rect);
        break;
    case GdiRecordKind::RoundRect:
        s = "roundrect " + Rect(r.rect) + " corner " + Pt(r.points[0]);
        break;
    case GdiRecordKind::Ellipse:
        s = "ellipse " + Rect(r.rect);
        break;
    case GdiRecordKind::Arc:
    case GdiRecordKind::Pie:
        s = std::string(r.kind == GdiRecordKind::Arc ? "arc " : "pie ") + Rect(r.rect) + " from " +
            Pt(r.points[0]) + " to " + Pt(r.points[1]);
        break;
    // Returns at once, since a filled rectangle shows its brush colour and has no pen to tag.
    case GdiRecordKind::FillRect:
        return "fillrect " + Rect(r.rect) + " " + Colour(r.brush.lbColor);
    case GdiRecordKind::Text: {
        std::string text;
        // Characters outside ASCII become '?', one for each UTF-16 unit.
        for (char16_t c : r.text) text += c < 128 ? (char)c : '?';
        return "text \"" + text + "\" at " + Pt(r.points[0]);
    }
    default:
        return "other";
    }
    return s + PenTag(r.pen);
}

std::string Pt5(CPoint p) {
    return Pt(ScalePointBy5(p));
}

std::string Line5(CPoint a, CPoint b, const char* tag) {
    return Tagged("line " + Pt5(a) + " " + Pt5(b), tag);
}

// Three points give two lines; an empty list or a single point gives none, as the loop starts at
// 1.
std::vector<std::string> Chain5(std::initializer_list<CPoint> pts, const char* tag) {
    std::vector<std::string> out;
    const CPoint* p = pts.begin();
    for (size_t i = 1; i < pts.size(); ++i) out.push_back(Line5(p[i - 1], p[i], tag));
    return out;
}

std::string Poly5(const char* kind, const std::vector<CPoint>& pts, const char* tag) {
    std::string s = kind;
    for (const CPoint& p : pts) s += " " + Pt5(p);
    return Tagged(s, tag);
}

std::string Poly5(const char* kind, std::initializer_list<CPoint> pts, const char* tag) {
    return Poly5(kind, std::vector<CPoint>(pts), tag);
}

std::string Ellipse5(CRect r, const char* tag) {
    return Tagged("ellipse " + Rect(ScaleRectBy5(r)), tag);
}

std::string Arc5(CRect r, CPoint from, CPoint to, const char* tag) {
    return Tagged("arc " + Rect(ScaleRectBy5(r)) + " from " + Pt5(from) + " to " + Pt5(to), tag);
}

std::vector<std::string> Outline5(const std::vector<CPoint>& closed, bool filled, const char* tag) {
    std::vector<std::string> out;
    // The list must not be empty and should end with its first point again: seven points give a
    // polygon of six corners, which GDI closes itself, and a polyline of all seven.
    if (filled) out.push_back(Poly5("polygon", std::vector<CPoint>(closed.begin(), closed.end() - 1), tag));
    out.push_back(Poly5("polyline", closed, tag));
    return out;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

std::string Text(const std::vector<std::string>& lines) {
    std::string s;
    // Every line gets a newline, so an empty list gives "" and a test can expect that for "nothing
    // drawn".
    for (const std::string& line : lines) s += line + "\n";
    return s;
}

std::string SheetPath(const char* file) {
    return std::string(QM_RENDERER_SHEETS) + "/" + file;
}

CImageSheet::CImageSheet(int w, int h) : width(w), height(h) {
    m_hdc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    // Selected before PatBlt, because a memory device context paints on the bitmap it holds. The
    // previous bitmap is kept for the destructor, as a bitmap cannot be deleted while selected.
    m_old = SelectObject(m_hdc, m_bitmap);
    PatBlt(m_hdc, 0, 0, width, height, WHITENESS);
    dc.Attach(m_hdc);
}

CImageSheet::~CImageSheet() {
    dc.Detach();
    SelectObject(m_hdc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_hdc);
}

// The right and bottom edges are exclusive, and an empty or fully clipped rectangle gives false.
// The mask drops the alpha byte, so only colour counts.
bool CImageSheet::HasInk(int left, int top, int right, int bottom) const {
    const QImage& img = *GetDCImage(m_hdc);
    for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, width); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
    return false;
}

bool CImageSheet::Save(const std::string& path) const {
    // Sections 0 to -2 are all but the last: "a/b/c.png" makes the folder "a/b".
    QDir().mkpath(QString::fromStdString(path).section('/', 0, -2));
    return GetDCImage(m_hdc)->save(QString::fromStdString(path));
}

} // namespace renderer_test
