#!/usr/bin/env python3
"""Draws the sheet editor's start-up picture (bitmap 143) and its program icon (icon 128) as XPM.

    make_pictures.py [OUTPUT_FOLDER]     (default: the folder of this script)

Writes pictures/splash.png and pictures/app.xpm. Text is drawn from the outlines of IPAPGothic
(fonts-ipafont-gothic), read with fontTools (python3-fonttools); everything else is drawn here.
Colours are kept to 6 bits a channel, which keeps the file small and the gradient smooth.
"""
import os
import sys
import struct
import zlib

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"
SUB = 4  # sub-scanlines per pixel


class FlattenPen(BasePen):
    """Collects a glyph's outline as closed polygons of straight edges."""

    def __init__(self, glyph_set, transform):
        super().__init__(glyph_set)
        self.transform = transform
        self.polygons = []
        self.current = None

    def _point(self, p):
        return self.transform(p)

    def _moveTo(self, p):
        self.current = [self._point(p)]
        self.polygons.append(self.current)
        self.last = p

    def _lineTo(self, p):
        self.current.append(self._point(p))
        self.last = p

    def _qCurveToOne(self, p1, p2):
        p0 = self.last
        for i in range(1, 9):
            t = i / 8
            a, b, c = (1 - t) ** 2, 2 * (1 - t) * t, t * t
            self.current.append(self._point((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1])))
        self.last = p2

    def _curveToOne(self, p1, p2, p3):
        p0 = self.last
        for i in range(1, 13):
            t = i / 12
            a, b, c, d = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
            self.current.append(self._point((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                                             a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1])))
        self.last = p3

    def _closePath(self):
        self.current = None


class Canvas:
    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.pixels = [[background(x, y) for x in range(width)] for y in range(height)]

    def fill(self, polygons, colour, alpha=1.0):
        """Fills polygons (nonzero winding) with anti-aliased edges."""
        edges = []
        for poly in polygons:
            for i in range(len(poly)):
                (x0, y0), (x1, y1) = poly[i], poly[(i + 1) % len(poly)]
                if y0 != y1:
                    edges.append((x0, y0, x1, y1, 1 if y1 > y0 else -1))
        if not edges:
            return
        top = max(0, int(min(min(e[1], e[3]) for e in edges)))
        bottom = min(self.height, int(max(max(e[1], e[3]) for e in edges)) + 1)
        for py in range(top, bottom):
            cover = [0.0] * (self.width + 1)
            for s in range(SUB):
                y = py + (s + 0.5) / SUB
                crossings = []
                for x0, y0, x1, y1, w in edges:
                    if (y0 <= y < y1) or (y1 <= y < y0):
                        crossings.append((x0 + (y - y0) * (x1 - x0) / (y1 - y0), w))
                crossings.sort()
                winding = 0
                for i, (x, w) in enumerate(crossings):
                    before = winding
                    winding += w
                    if before == 0 and winding != 0:
                        start = x
                    elif before != 0 and winding == 0:
                        self._span(cover, start, x)
            row = self.pixels[py]
            for px in range(self.width):
                c = min(1.0, cover[px] / SUB) * alpha
                if c > 0:
                    r, g, b = row[px]
                    row[px] = (r + (colour[0] - r) * c, g + (colour[1] - g) * c, b + (colour[2] - b) * c)

    def _span(self, cover, x0, x1):
        x0, x1 = max(0.0, x0), min(float(self.width), x1)
        if x1 <= x0:
            return
        i0, i1 = int(x0), int(x1)
        if i0 == i1:
            cover[i0] += x1 - x0
            return
        cover[i0] += i0 + 1 - x0
        for i in range(i0 + 1, i1):
            cover[i] += 1.0
        if i1 < self.width:
            cover[i1] += x1 - i1

    def rect(self, x0, y0, x1, y1, colour, alpha=1.0):
        self.fill([[(x0, y0), (x1, y0), (x1, y1), (x0, y1)]], colour, alpha)

    def polyline(self, points, width, colour, alpha=1.0):
        """A stroked open line: one quadrilateral a segment."""
        quads = []
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            dx, dy = xb - xa, yb - ya
            length = (dx * dx + dy * dy) ** 0.5 or 1.0
            nx, ny = -dy / length * width / 2, dx / length * width / 2
            quads.append([(xa + nx, ya + ny), (xb + nx, yb + ny), (xb - nx, yb - ny), (xa - nx, ya - ny)])
        for q in quads:  # each on its own, so that overlapping joins do not cancel
            self.fill([q], colour, alpha)


class Face:
    def __init__(self, path):
        self.font = TTFont(path)
        self.cmap = self.font.getBestCmap()
        self.glyphs = self.font.getGlyphSet()
        self.upem = self.font["head"].unitsPerEm
        self.hmtx = self.font["hmtx"]

    def measure(self, text, size):
        return sum(self.hmtx[self.cmap[ord(ch)]][0] for ch in text) * size / self.upem

    def outline(self, text, size, x, baseline):
        polygons = []
        scale = size / self.upem
        for ch in text:
            name = self.cmap[ord(ch)]
            pen = FlattenPen(self.glyphs, lambda p, ox=x: (ox + p[0] * scale, baseline - p[1] * scale))
            self.glyphs[name].draw(pen)
            polygons.extend(p for p in pen.polygons if len(p) > 2)
            x += self.hmtx[name][0] * scale
        return polygons


def quantise(c):
    return tuple(max(0, min(63, int(round(v / 4.05)))) * 255 // 63 for v in c)


def write_xpm(path, name, canvas, transparent=None):
    symbols = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ#$"
    keys = [[None if transparent and transparent[y][x] else quantise(canvas.pixels[y][x])
             for x in range(canvas.width)] for y in range(canvas.height)]
    colours = {}
    for row in keys:
        for key in row:
            colours.setdefault(key, len(colours))
    width = 1
    while len(symbols) ** width < len(colours):
        width += 1

    def code(n):
        return "".join(symbols[(n // len(symbols) ** i) % len(symbols)] for i in reversed(range(width)))

    colours = {key: code(n) for key, n in colours.items()}
    rows = ["".join(colours[key] for key in row) for row in keys]
    lines = ["/* XPM */", "static const char *%s[] = {" % name,
             '"%d %d %d %d",' % (canvas.width, canvas.height, len(colours), width)]
    for key, sym in colours.items():
        lines.append('"%s c %s",' % (sym, "None" if key is None else "#%02X%02X%02X" % key))
    lines += ['"%s",' % r for r in rows]
    lines[-1] = lines[-1].rstrip(",")
    lines.append("};")
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


def splash(face):
    w, h = 400, 280
    top, low = (0xF4, 0xF8, 0xFC), (0xD2, 0xE2, 0xF2)

    def gradient(x, y):
        t = y / (h - 1)
        return tuple(top[i] + (low[i] - top[i]) * t for i in range(3))

    c = Canvas(w, h, gradient)
    navy, grey, accent = (0x1E, 0x35, 0x5E), (0x44, 0x4C, 0x58), (0x3A, 0x78, 0xC0)
    # Graph paper in the lower right, with axes and a parabola.
    gx0, gy0, gx1, gy1 = 220, 150, 392, 272
    for x in range(gx0, gx1 + 1, 12):
        c.rect(x, gy0, x + 1, gy1, accent, 0.12)
    for y in range(gy0, gy1 + 1, 12):
        c.rect(gx0, y, gx1, y + 1, accent, 0.12)
    ox, oy = 304, 248
    c.polyline([(gx0 + 4, oy), (gx1 - 4, oy)], 1.2, accent, 0.55)
    c.polyline([(ox, gy1 - 2), (ox, gy0 + 4)], 1.2, accent, 0.55)
    c.polyline([(ox + (i / 10) * 70, oy - ((i / 10) ** 2) * 90) for i in range(-10, 11)], 2.0, accent, 0.8)
    # Bars top and bottom.
    c.rect(0, 0, w, 8, navy)
    c.rect(0, h - 4, w, h, navy)
    c.rect(0, 8, w, 10, accent)
    # The title, the product line and the version.
    title = "Lumvik\u3000数学"
    c.fill(face.outline(title, 44, 28, 86), navy)
    c.rect(30, 102, 30 + face.measure(title, 44), 104, accent)
    c.fill(face.outline("問題作成エディタ", 26, 30, 142), grey)
    c.fill(face.outline("Ver.2.10", 14, 30, 262), grey)
    return c


def icon(face):
    s = 32
    c = Canvas(s, s, lambda x, y: (0xFF, 0xFF, 0xFF))
    navy = (0x1E, 0x35, 0x5E)
    # A rounded square: the corners outside a radius of 5 stay transparent.
    r = 5
    mask = [[False] * s for _ in range(s)]
    for y in range(s):
        for x in range(s):
            cx = min(max(x + 0.5, r), s - r)
            cy = min(max(y + 0.5, r), s - r)
            mask[y][x] = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 > r * r
    c.rect(0, 0, s, s, navy)
    c.rect(2, 25, 30, 27, (0x3A, 0x78, 0xC0))
    glyph = "数"
    size = 22
    c.fill(face.outline(glyph, size, (s - face.measure(glyph, size)) / 2, 22), (0xFF, 0xFF, 0xFF))
    return c, mask


def write_png(path, canvas):
    # A large picture reads far faster as PNG than as XPM text.
    raw = b"".join(b"\0" + bytes(v for x in range(canvas.width) for v in quantise(canvas.pixels[y][x]))
                   for y in range(canvas.height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    pictures = os.path.join(out, "pictures")
    os.makedirs(pictures, exist_ok=True)
    face = Face(GOTHIC)
    write_png(os.path.join(pictures, "splash.png"), splash(face))
    canvas, mask = icon(face)
    write_xpm(os.path.join(pictures, "app.xpm"), "app", canvas, mask)


if __name__ == "__main__":
    main()
