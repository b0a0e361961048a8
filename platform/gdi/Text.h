// The text engine of the layer: fonts realised for a device, metrics, measuring and drawing.
#pragma once
#include "platform/gdi/GdiInternal.h"

#include <QFont>
#include <QRawFont>

#include <unordered_map>

struct hb_font_t;

namespace gdi {

// A font realised at one device size.
struct RealFont {
    ~RealFont();
    int em = 16;           // em height, device pixels
    int key = 16;          // the em asked for: negative for a cell height
    int width = 0;         // requested average width, device pixels (0 natural)
    bool fixed = false;    // fixed-metrics device
    bool vertical = false; // "@" face
    QFont qfont;
    QRawFont raw;
    hb_font_t* hb = nullptr;
    int ascent = 0, descent = 0, internalLeading = 0, aveWidth = 0, maxWidth = 0, naturalAve = 0;
    double sx = 1.0; // horizontal scale of lfWidth
    bool synthItalic = false, synthBold = false;
    std::unordered_map<uint32_t, int> adv;        // scaled advances, device pixels
    std::unordered_map<uint32_t, quint32> vert;   // vertical-form glyphs
    std::unordered_map<uint32_t, quint32> glyphs; // glyph of each code point drawn, 0 for none
};

RealFont* Realize(DC* dc, Font* f);
int Advance(RealFont* rf, uint32_t ch);
bool IsFullWidth(uint32_t ch);

// Metrics of a family at the enumeration's reference size.
void FaceMetrics(const QString& family, NEWTEXTMETRICA& tm);

} // namespace gdi
