#!/usr/bin/env python3
"""Builds the gaiji face "Orvane Gaiji" from freely licensed glyphs of Debian's font packages.

    make_gaiji_font.py OUTPUT.ttf

Besides the face it writes OUTPUT.codes: each code point the face maps, with "own" for the face's
own glyphs, "export" for the positions of the export character mapping and "entry" for the
mapping's own characters that draw the same glyphs.

Glyph sources (see LICENSE-fonts.txt beside this script):
  IPAMincho and IPAPMincho (fonts-ipafont-mincho, IPA Font License) - kanji, kana, return marks,
      arrows, brackets, and the letters of the unit squares and circled letters
  DejaVu Sans (fonts-dejavu-core, Bitstream Vera/DejaVu) - the integral sign and the long arrows
  Lines, frames, dots and rings (box-drawing pieces, orbital boxes, ellipses) are drawn here.

Each glyph is a code point, a name, an advance, the parts it is drawn from and its vertical form.
The rare kanji come from gaiji_kanji.txt beside this script: private code point -> IPAMincho
character. Add characters there or to special_glyphs().

The export character mapping comes from export_char_map.inc beside this script: each entry's
cp932 position decodes to a character, and the face draws that character with the glyph of the
entry's character (the face's own glyph when it has one, else one drawn here), in both faces;
so does the entry's character itself.
"""
import os
import re
import subprocess
import sys
import unicodedata

from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.recordingPen import DecomposingRecordingPen, RecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

FAMILY = "Orvane Gaiji"
UPEM = 2048
ASCENT, DESCENT = 1802, 246  # the em box of the Japanese faces: top 1802, bottom -246
AXIS = (ASCENT - DESCENT) // 2  # the middle of the em box
MID = UPEM // 2
LINE = 80  # stroke of the drawn lines

SOURCES = {
    "mincho": ("IPAMincho", ["/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"]),
    "pmincho": ("IPAPMincho", ["/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf"]),
    "sans": ("DejaVu Sans", ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]),
}
HERE = os.path.dirname(os.path.abspath(__file__))

# Parts of a glyph:
#   ("glyph", source, char, placement[, turn])  an outline of a source face
#       placement "copy": as it stands; ("fit", x0, y0, x1, y1, keep_aspect): scaled into the box,
#       centred; ("em", x0, y0, size): the source's em square scaled onto a square;
#       ("mirror",): flipped left to right. turn: quarter turns clockwise about the em centre.
#   ("row", chars, x0, x1): letters of IPAPMincho side by side on the baseline, narrowed to fit
#   ("box", arms, thickness)  a box-drawing piece: arms among "lrud" from the em centre to its edges
#   ("frame", x0, y0, x1, y1, thickness)  a rectangle outline
#   ("bar", x0, y0, x1, y1)  a filled rectangle
#   ("slash", x0, y0, x1, y1, thickness)  a straight stroke
#   ("dot", cx, cy, r) and ("ring", cx, cy, r, thickness)
# Vertical forms (the "vert" feature of "@Orvane Gaiji"): None, "turn" (a quarter turn
# clockwise) or "source" (the source face's own vertical form of the character).


def special_glyphs():
    g = []

    def add(code, name, parts, vertical=None, advance=UPEM):
        g.append((code, name, advance, parts, vertical))

    add(0xFF66, "integral.large", [("glyph", "sans", 0x222B, ("fit", 112, -DESCENT + 20, 912, ASCENT - 20, False))],
        advance=1024)
    long_arrow = ("fit", 60, AXIS - 300, 1988, AXIS + 300, False)
    add(0xF576, "arrow.long.left", [("glyph", "sans", 0x27F5, long_arrow)], "turn")
    add(0xF577, "arrow.long.right", [("glyph", "sans", 0x27F6, long_arrow)], "turn")
    add(0xF578, "arrow.long.leftright", [("glyph", "sans", 0x27F7, long_arrow)], "turn")

    # Return marks: レ, the single kanji marks, and the combined marks kept at the code points of
    # □ ■ △ (一レ, 上レ, 甲レ): the kanji over レ, each in half the em.
    add(0x30EC, "kaeriten.re", [("glyph", "mincho", 0x30EC, "copy")])
    for ch in "一二三四上中下甲乙丙丁天地人":
        add(ord(ch), f"kaeriten.uni{ord(ch):04X}", [("glyph", "mincho", ord(ch), "copy")])
    half = UPEM // 2
    for code, top in ((0x25A1, "一"), (0x25A0, "上"), (0x25B3, "甲")):
        add(code, f"kaeriten.{code:04X}", [("glyph", "mincho", ord(top), ("em", half // 2, AXIS, half)),
                                           ("glyph", "mincho", 0x30EC, ("em", half // 2, -DESCENT, half))])
    # Brackets and the middle dot of the kunten marks.
    add(0x300C, "bracket.open", [("glyph", "mincho", 0x300C, "copy")], "source")
    add(0x300D, "bracket.close", [("glyph", "mincho", 0x300D, "copy")], "source")
    add(0x30FB, "middledot", [("glyph", "mincho", 0x30FB, "copy")])

    # Arrows that turn with a vertical line, unlike those of the text faces.
    for code in (0x2190, 0x2191, 0x2192, 0x2193):
        add(code, f"arrow.uni{code:04X}", [("glyph", "mincho", code, "copy")], "turn")
    add(0x21D0, "arrow.double.left", [("glyph", "mincho", 0x21D2, ("mirror",))])

    # Box-drawing pieces reach the edges of the em so that neighbours join.
    for code, arms in ((0x2500, "lr"), (0x2502, "ud"), (0x250C, "rd"), (0x2510, "ld"), (0x2514, "ru"),
                       (0x2518, "lu"), (0x251C, "rud"), (0x2524, "lud"), (0x252C, "lrd"), (0x2534, "lru")):
        add(code, f"box.uni{code:04X}", [("box", arms, LINE)], "turn")

    # Operators, ellipses and the set sign the text faces lack.
    add(0x2218, "ring.operator", [("ring", MID, AXIS, 230, 70)])
    add(0x220C, "notcontains", [("glyph", "mincho", 0x220B, "copy"), ("slash", 1250, -60, 800, 1620, 70)])
    dots = {0x22EF: [(-600, 0), (0, 0), (600, 0)], 0x22EE: [(0, 600), (0, 0), (0, -600)],
            0x22F0: [(-600, -600), (0, 0), (600, 600)], 0x22F1: [(-600, 600), (0, 0), (600, -600)]}
    for code, at in dots.items():
        add(code, f"dots.uni{code:04X}", [("dot", MID + dx, AXIS + dy, 95) for dx, dy in at], "turn")

    # Electron configurations: orbital boxes with their spins.
    box = ("frame", MID - 800, AXIS - 800, MID + 800, AXIS + 800, 60)
    spin = 1536  # the arrows at three quarters of the em

    def arrow(code, dx=0):
        return ("glyph", "mincho", code, ("em", MID - spin // 2 + dx, AXIS - spin // 2, spin))

    add(0xF580, "orbital.empty", [box])
    add(0xF581, "orbital.up", [box, arrow(0x2191)])
    add(0xF582, "orbital.down", [box, arrow(0x2193)])
    add(0xF583, "orbital.pair", [box, arrow(0x2191, -320), arrow(0x2193, 320)])
    add(0xF584, "spin.up", [("glyph", "mincho", 0x2191, "copy")])
    add(0xF585, "spin.down", [("glyph", "mincho", 0x2193, "copy")])
    add(0x21C5, "spin.pair", [("glyph", "mincho", 0x2191, ("em", -330, -DESCENT, UPEM)),
                              ("glyph", "mincho", 0x2193, ("em", 330, -DESCENT, UPEM))])

    # Unit squares and ℉: their letters side by side, narrowed to the em.
    for code in [0x2109] + [ord(c) for c in "㎛㎚㎟㎠㎢㏊㎣㎤㎥㎗㎘㎍㎐㎑㎒㎓㎧㎨㎩㍱㏈㎈㎉㎃㎂㎸㎷㎾㎿㏀㏁㏖"]:
        letters = "".join(chr(int(x, 16)) for x in unicodedata.decomposition(chr(code)).split()[1:])
        add(code, f"unit.uni{code:04X}", [("row", letters.replace("\u2215", "/"), 90, UPEM - 90)])
    # Circled capitals on the ring of the circled small letters; parenthesised kanji numerals.
    ring = ("glyph", "mincho", 0x25CB, ("fit", 98, -147, 1949, 1704, True))
    for i in range(26):
        add(0x24B6 + i, f"circled.{chr(65 + i)}",
            [ring, ("glyph", "pmincho", 65 + i, ("fit", MID - 420, AXIS - 480, MID + 420, AXIS + 480, True))])
    for i, ch in enumerate("一二三四五六七八九十"):
        add(0x3220 + i, f"paren.uni{0x3220 + i:04X}",
            [("glyph", "pmincho", 0x28, ("fit", 90, -160, 430, 1720, False)),
             ("glyph", "pmincho", 0x29, ("fit", UPEM - 430, -160, UPEM - 90, 1720, False)),
             ("glyph", "mincho", ord(ch), ("em", MID - 620, AXIS - 620, 1240))])
    return g


def rare_kanji():
    out = []
    with open(os.path.join(HERE, "gaiji_kanji.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            code, source = line.split()[:2]
            out.append((int(code, 16), f"uni{code}", UPEM, [("glyph", "mincho", int(source[2:], 16), "copy")], None))
    return out


def export_entries():
    out = []
    with open(os.path.join(HERE, "export_char_map.inc"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"\{0x([0-9A-Fa-f]{4}), 0x([0-9A-Fa-f]{4})\}", line)
            if m:
                out.append((int(m.group(2), 16), int(m.group(1), 16)))
    return out


def decoded(position):
    try:
        text = bytes([position >> 8, position & 0xFF]).decode("cp932")
    except UnicodeDecodeError:
        sys.exit(f"make_gaiji_font: the export position {position:04X} is no cp932 character")
    return ord(text)


def export_parts(sources, char):
    """The drawing and vertical form of an export character the face has no glyph for."""
    ring = ("glyph", "mincho", 0x25CB, ("fit", 98, -147, 1949, 1704, True))
    if char == 0x24EA:
        return [ring, ("glyph", "pmincho", 0x30, ("fit", MID - 420, AXIS - 480, MID + 420, AXIS + 480, True))], None
    if char == 0x2126:
        return [("glyph", "mincho", 0x03A9, "copy")], None
    if char in (0x212A, 0x217F):
        return [("row", "K" if char == 0x212A else "m", 90, UPEM - 90)], None
    decomposition = unicodedata.decomposition(chr(char))
    if decomposition.startswith("<square>"):
        letters = "".join(chr(int(x, 16)) for x in decomposition.split()[1:])
        return [("row", letters.replace("\u2215", "/"), 90, UPEM - 90)], None
    turn = "turn" if 0x2190 <= char <= 0x21FF or char in (0x2236, 0x2237) else None
    if char in sources["mincho"].cmap:
        return [("glyph", "mincho", char, "copy")], turn
    if char in sources["sans"].cmap:
        return [("glyph", "sans", char, "centre")], turn
    sys.exit(f"make_gaiji_font: the export character U+{char:04X} is in no source face")


def find_font(key):
    family, paths = SOURCES[key]
    for p in paths:
        if os.path.exists(p):
            return p
    out = subprocess.run(["fc-match", "-f", "%{file}", family], capture_output=True, text=True)
    if out.returncode == 0 and out.stdout:
        return out.stdout
    sys.exit(f"make_gaiji_font: the source face {family} is not installed")


class Source:
    def __init__(self, path):
        self.font = TTFont(path)
        self.cmap = self.font.getBestCmap()
        self.glyphs = self.font.getGlyphSet()
        self.scale = UPEM / self.font["head"].unitsPerEm
        self.vert = {}
        if "GSUB" in self.font:
            gsub = self.font["GSUB"].table
            for fr in gsub.FeatureList.FeatureRecord:
                if fr.FeatureTag == "vert":
                    for i in fr.Feature.LookupListIndex:
                        for st in gsub.LookupList.Lookup[i].SubTable:
                            if hasattr(st, "ExtSubTable"):
                                st = st.ExtSubTable
                            self.vert.update(getattr(st, "mapping", {}))

    def name(self, char):
        n = self.cmap.get(char)
        if n is None:
            sys.exit(f"make_gaiji_font: U+{char:04X} is missing from its source face")
        return n

    def bounds(self, gname):
        bp = BoundsPen(self.glyphs)
        self.glyphs[gname].draw(bp)
        return bp.bounds

    def advance(self, gname):
        return self.font["hmtx"][gname][0] * self.scale


def placement_matrix(src, gname, placement):
    s = src.scale
    if placement == "copy":
        return (s, 0, 0, s, 0, 0)
    if placement == "centre":  # as it stands, moved to the middle of the em
        return (s, 0, 0, s, (UPEM - src.advance(gname)) / 2, 0)
    kind = placement[0]
    if kind == "mirror":
        return (-s, 0, 0, s, src.advance(gname), 0)
    if kind == "em":
        _, x0, y0, size = placement
        k = s * size / UPEM
        return (k, 0, 0, k, x0, y0 + DESCENT * k / s)
    _, bx0, by0, bx1, by1, keep = placement
    x0, y0, x1, y1 = src.bounds(gname)
    sx, sy = (bx1 - bx0) / (x1 - x0), (by1 - by0) / (y1 - y0)
    if keep:
        sx = sy = min(sx, sy)
    return (sx, 0, 0, sy, (bx0 + bx1) / 2 - sx * (x0 + x1) / 2, (by0 + by1) / 2 - sy * (y0 + y1) / 2)


def turn_matrix(m, turns):
    # quarter turns clockwise about the centre of the em: (x, y) -> (MID + (y - AXIS), AXIS - (x - MID))
    for _ in range(turns % 4):
        a, b, c, d, e, f = m
        m = (b, -a, d, -c, MID + f - AXIS, AXIS - e + MID)
    return m


def polygon(pen, pts):
    pen.moveTo(pts[0])
    for p in pts[1:]:
        pen.lineTo(p)
    pen.closePath()


def rect(pen, x0, y0, x1, y1, outer=True):
    pts = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]  # clockwise: an outer contour
    polygon(pen, pts if outer else pts[::-1])


def circle(pen, cx, cy, r, outer=True):
    # eight off-curve points: a close quadratic circle
    k = r * 0.4142
    pts = [(cx + r, cy + k), (cx + k, cy + r), (cx - k, cy + r), (cx - r, cy + k),
           (cx - r, cy - k), (cx - k, cy - r), (cx + k, cy - r), (cx + r, cy - k)]
    if outer:
        pts.reverse()
    pen.qCurveTo(*pts, None)
    pen.closePath()


def draw_box(pen, arms, t):
    h = t // 2
    tl, tr, br, bl = (MID - h, AXIS + h), (MID + h, AXIS + h), (MID + h, AXIS - h), (MID - h, AXIS - h)
    top, bottom = ASCENT, -DESCENT
    pts = [tl]
    if "u" in arms:
        pts += [(MID - h, top), (MID + h, top)]
    pts.append(tr)
    if "r" in arms:
        pts += [(UPEM, AXIS + h), (UPEM, AXIS - h)]
    pts.append(br)
    if "d" in arms:
        pts += [(MID + h, bottom), (MID - h, bottom)]
    pts.append(bl)
    if "l" in arms:
        pts += [(0, AXIS - h), (0, AXIS + h)]
    polygon(pen, pts)


def draw_row(pen, sources, letters, x0, x1):
    src = sources["pmincho"]
    names = [src.name(ord(c)) for c in letters]
    width = sum(src.advance(n) for n in names)
    sx = min(1.0, (x1 - x0) / width)
    x = (x0 + x1) / 2 - width * sx / 2
    for n in names:
        src.glyphs[n].draw(TransformPen(pen, (sx * src.scale, 0, 0, src.scale, x, 0)))
        x += src.advance(n) * sx


def draw(sources, parts, turns=0):
    rec = RecordingPen()
    for part in parts:
        kind = part[0]
        if kind == "glyph":
            src = sources[part[1]]
            gname = src.name(part[2])
            m = turn_matrix(placement_matrix(src, gname, part[3]), part[4] if len(part) > 4 else 0)
            # Composite glyphs of the source come apart into their outlines.
            outline = DecomposingRecordingPen(src.glyphs)
            src.glyphs[gname].draw(outline)
            outline.replay(TransformPen(rec, m))
        elif kind == "row":
            draw_row(rec, sources, *part[1:])
        elif kind == "box":
            draw_box(rec, part[1], part[2])
        elif kind == "frame":
            _, x0, y0, x1, y1, t = part
            rect(rec, x0, y0, x1, y1)
            rect(rec, x0 + t, y0 + t, x1 - t, y1 - t, outer=False)
        elif kind == "bar":
            rect(rec, *part[1:])
        elif kind == "slash":
            _, x0, y0, x1, y1, t = part
            dx, dy = x1 - x0, y1 - y0
            n = (dx * dx + dy * dy) ** 0.5
            ox, oy = -dy / n * t / 2, dx / n * t / 2
            pts = [(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)]
            # clockwise whichever way the stroke runs
            area = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(pts, pts[1:] + pts[:1]))
            polygon(rec, pts if area < 0 else pts[::-1])
        elif kind == "dot":
            circle(rec, *part[1:])
        elif kind == "ring":
            _, cx, cy, r, t = part
            circle(rec, cx, cy, r)
            circle(rec, cx, cy, r - t, outer=False)
    pen = TTGlyphPen(None)
    rec.replay(TransformPen(pen, turn_matrix((1, 0, 0, 1, 0, 0), turns)))
    return pen.glyph()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sources = {k: Source(find_font(k)) for k in SOURCES}
    empty = TTGlyphPen(None).glyph()
    order = [".notdef", "space", "ideographic.space"]
    outlines = {".notdef": empty, "space": empty, "ideographic.space": empty}
    advances = {".notdef": 1024, "space": 512, "ideographic.space": UPEM}
    cmap = {0x20: "space", 0x3000: "ideographic.space"}
    vertical = []
    own = special_glyphs() + rare_kanji()
    # The export characters the face does not draw yet get glyphs of their own; every position
    # then maps to its entry's glyph.
    by_char = {code: gname for code, gname, _, _, _ in special_glyphs()}
    by_char.update({parts[0][2]: gname for _, gname, _, parts, _ in rare_kanji()})
    own_codes = {code for code, _, _, _, _ in own}
    exports = export_entries()
    added = []
    for _, char in exports:
        if char not in by_char:
            parts, vert = export_parts(sources, char)
            gname = f"export.uni{char:04X}"
            by_char[char] = gname
            added.append((None, gname, UPEM, parts, vert))
    for code, gname, adv, parts, vert in own + added:
        if code is not None and code in cmap:
            sys.exit(f"make_gaiji_font: U+{code:04X} is given twice")
        outlines[gname], advances[gname] = draw(sources, parts), adv
        order.append(gname)
        if code is not None:
            cmap[code] = gname
        if vert == "turn":
            outlines[gname + ".vert"] = draw(sources, parts, turns=1)
        elif vert == "source":
            part = parts[0]
            src = sources[part[1]]
            vname = src.vert.get(src.name(part[2]))
            if vname is None:
                sys.exit(f"make_gaiji_font: U+{code:04X} has no vertical form in its source face")
            pen = TTGlyphPen(None)
            src.glyphs[vname].draw(TransformPen(pen, placement_matrix(src, vname, part[3])))
            outlines[gname + ".vert"] = pen.glyph()
        if vert:
            advances[gname + ".vert"] = adv
            order.append(gname + ".vert")
            vertical.append(gname)
    export_codes = set()
    for position, char in exports:
        code = decoded(position)
        if code in own_codes or code in (0x20, 0x3000):
            sys.exit(f"make_gaiji_font: the export position {position:04X} takes U+{code:04X}, which the face uses")
        if code in export_codes and cmap[code] != by_char[char]:
            sys.exit(f"make_gaiji_font: the export position {position:04X} is given twice")
        cmap[code] = by_char[char]
        export_codes.add(code)
    # The entry's own character draws the same glyph, for text that keeps it in the gaiji face.
    entry_codes = set()
    for _, char in exports:
        if char not in cmap:
            cmap[char] = by_char[char]
            entry_codes.add(char)
    metrics = {}
    for gname in order:
        g = outlines[gname]
        g.recalcBounds(None)
        metrics[gname] = (advances[gname], getattr(g, "xMin", 0) or 0)

    fb = FontBuilder(UPEM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(outlines)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    fb.setupNameTable({"familyName": FAMILY, "styleName": "Regular", "uniqueFontIdentifier": FAMILY + " Regular",
                       "fullName": FAMILY, "psName": "OrvaneGaiji-Regular", "version": "Version 1.100",
                       "copyright": "Glyphs from IPAMincho and IPAPMincho (IPA Font License) and DejaVu Sans "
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
    for g in vertical:
        fea += f"    sub {g} by {g}.vert;\n"
    fea += "} vert;\n"
    addOpenTypeFeaturesFromString(font, fea)
    tmp = sys.argv[1] + ".tmp"
    with open(tmp, "w", encoding="ascii") as f:
        for code in sorted(cmap):
            kind = "export" if code in export_codes else "entry" if code in entry_codes else "own"
            f.write(f"{code:04X} {kind}\n")
    os.replace(tmp, sys.argv[1] + ".codes")
    font.save(tmp)
    os.replace(tmp, sys.argv[1])


if __name__ == "__main__":
    main()
