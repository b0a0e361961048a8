#!/usr/bin/env python3
"""Builds the gaiji face "Orvane Gaiji" from freely licensed glyphs of Debian's font packages.

    make_gaiji_font.py OUTPUT.ttf

Glyph sources (see LICENSE-fonts.txt beside this script):
  IPAMincho (fonts-ipafont-mincho, IPA Font License)   - the kanbun return mark
  DejaVu Sans (fonts-dejavu-core, Bitstream Vera/DejaVu) - the integral sign and the long arrows

Each entry of GLYPHS names the code point of the gaiji face, the source face and character, and
how the outline is placed in the 2048-unit em (advance, fit box). Add characters there.
"""
import subprocess
import sys

from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

FAMILY = "Orvane Gaiji"
UPEM = 2048
ASCENT, DESCENT = 1802, 246  # the em box of the Japanese faces: top 1802, bottom -246
AXIS = (ASCENT - DESCENT) // 2  # the middle of the em box

SOURCES = {
    "mincho": ("IPAMincho", ["/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"]),
    "sans": ("DejaVu Sans", ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]),
}

# code point, glyph name, source, source character, advance, placement
#   "copy": the outline as it stands in the source
#   ("fit", x0, y0, x1, y1, keep_aspect): scaled into the box, centred
GLYPHS = [
    (0xFF66, "integral.large", "sans", 0x222B, 1024, ("fit", 112, -DESCENT + 20, 912, ASCENT - 20, False)),
    (0x30EC, "kaeriten.re", "mincho", 0x30EC, 2048, "copy"),
    (0xF576, "arrow.long.left", "sans", 0x27F5, 2048, ("fit", 60, AXIS - 300, 1988, AXIS + 300, False)),
    (0xF577, "arrow.long.right", "sans", 0x27F6, 2048, ("fit", 60, AXIS - 300, 1988, AXIS + 300, False)),
    (0xF578, "arrow.long.leftright", "sans", 0x27F7, 2048, ("fit", 60, AXIS - 300, 1988, AXIS + 300, False)),
]

# Vertical forms: in a column the long arrows turn a quarter clockwise (right points down).
VERTICAL = ["arrow.long.left", "arrow.long.right", "arrow.long.leftright"]


def find_font(key):
    family, paths = SOURCES[key]
    for p in paths:
        try:
            open(p, "rb").close()
            return p
        except OSError:
            pass
    out = subprocess.run(["fc-match", "-f", "%{file}", family], capture_output=True, text=True)
    if out.returncode == 0 and out.stdout:
        return out.stdout
    sys.exit(f"make_gaiji_font: the source face {family} is not installed")


def draw(src, char, advance, placement, rotate=False):
    font = src
    name = font.getBestCmap().get(char)
    if name is None:
        sys.exit(f"make_gaiji_font: U+{char:04X} is missing from its source face")
    glyphs = font.getGlyphSet()
    scale = UPEM / font["head"].unitsPerEm
    bp = BoundsPen(glyphs)
    glyphs[name].draw(bp)
    x0, y0, x1, y1 = bp.bounds
    if placement == "copy":
        m = (scale, 0, 0, scale, 0, 0)
    else:
        _, bx0, by0, bx1, by1, keep = placement
        sx, sy = (bx1 - bx0) / (x1 - x0), (by1 - by0) / (y1 - y0)
        if keep:
            sx = sy = min(sx, sy)
        dx = (bx0 + bx1) / 2 - sx * (x0 + x1) / 2
        dy = (by0 + by1) / 2 - sy * (y0 + y1) / 2
        m = (sx, 0, 0, sy, dx, dy)
    if rotate:  # a quarter turn clockwise about the centre of the em box
        cx, cy = advance / 2, AXIS
        a, b, c, d, e, f = m
        # (x, y) -> (cx + (y - cy), cy - (x - cx)) after m
        m = (b, -a, d, -c, cx + f - cy, cy - e + cx)
    pen = TTGlyphPen(None)
    glyphs[name].draw(TransformPen(pen, m))
    return pen.glyph()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sources = {k: TTFont(find_font(k)) for k in SOURCES}
    order = [".notdef", "space"]
    outlines, metrics, cmap = {}, {}, {0x20: "space", 0x3000: "ideographic.space"}
    order.append("ideographic.space")
    empty = TTGlyphPen(None).glyph()
    outlines[".notdef"], metrics[".notdef"] = empty, (1024, 0)
    outlines["space"], metrics["space"] = empty, (512, 0)
    outlines["ideographic.space"], metrics["ideographic.space"] = empty, (2048, 0)
    for code, gname, src, char, adv, placement in GLYPHS:
        g = draw(sources[src], char, adv, placement)
        outlines[gname] = g
        order.append(gname)
        cmap[code] = gname
        if gname in VERTICAL:
            v = draw(sources[src], char, adv, placement, rotate=True)
            outlines[gname + ".vert"] = v
            order.append(gname + ".vert")
    for gname in order:
        g = outlines[gname]
        adv = next((a for c, n, s, ch, a, p in GLYPHS if n == gname or n + ".vert" == gname), None)
        if adv is None:
            adv = metrics[gname][0]
        g.recalcBounds(None)
        metrics[gname] = (adv, getattr(g, "xMin", 0) or 0)

    fb = FontBuilder(UPEM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(outlines)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    fb.setupNameTable({"familyName": FAMILY, "styleName": "Regular", "uniqueFontIdentifier": FAMILY + " Regular",
                       "fullName": FAMILY, "psName": "OrvaneGaiji-Regular", "version": "Version 1.000",
                       "copyright": "Glyphs from IPAMincho (IPA Font License) and DejaVu Sans "
                                    "(Bitstream Vera / DejaVu license); see LICENSE-fonts.txt"})
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0, usWinAscent=ASCENT,
                usWinDescent=DESCENT, xAvgCharWidth=1024, ulCodePageRange1=(1 << 17), achVendID="QMSH",
                fsType=0)
    fb.setupPost()
    vmetrics = {g: (UPEM, ASCENT - (outlines[g].yMax if hasattr(outlines[g], "yMax") else 0)) for g in order}
    fb.setupVerticalHeader(ascent=UPEM // 2, descent=-(UPEM // 2))
    fb.setupVerticalMetrics(vmetrics)
    font = fb.font
    fea = "languagesystem DFLT dflt;\nlanguagesystem kana dflt;\nlanguagesystem hani dflt;\nfeature vert {\n"
    for g in VERTICAL:
        fea += f"    sub {g} by {g}.vert;\n"
    fea += "} vert;\n"
    addOpenTypeFeaturesFromString(font, fea)
    font.save(sys.argv[1])


if __name__ == "__main__":
    main()
