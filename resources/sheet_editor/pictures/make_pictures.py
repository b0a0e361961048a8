#!/usr/bin/env python3
"""Draws the pictures of the sheet editor's dialogs as XPM files.

Run with a Python that has fontTools (Debian's python3-fonttools):
    /usr/bin/python3 make_pictures.py <resources folder>
It writes resources/sheet_editor/pictures/*.xpm and resources/gui/pictures/*.xpm; the labels are
drawn from the IPA Gothic face.
"""
import os
import sys

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"

COLORS = {
    " ": "None",
    ".": "#FFFFFF",
    "k": "#000000",
    "g": "#808080",
    "l": "#C0C0C0",
    "q": "#3060C0",  # questions
    "f": "#E08020",  # answer fields
    "a": "#C03030",  # answers
    "e": "#309040",  # explanations
    "s": "#E8E8F0",  # page shade
    "y": "#F0D060",
}


class Canvas:
    def __init__(self, w, h, fill="."):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x, y, w, h, c):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.set(i, j, c)

    def frame(self, x, y, w, h, c, dash=0):
        for i in range(w):
            if not dash or (i // dash) % 2 == 0:
                self.set(x + i, y, c)
                self.set(x + i, y + h - 1, c)
        for j in range(h):
            if not dash or (j // dash) % 2 == 0:
                self.set(x, y + j, c)
                self.set(x + w - 1, y + j, c)

    def hline(self, x0, x1, y, c):
        for i in range(min(x0, x1), max(x0, x1) + 1):
            self.set(i, y, c)

    def vline(self, x, y0, y1, c):
        for j in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, j, c)

    def page(self, x, y, w, h, shade="."):
        """A sheet of paper with a shadow."""
        self.rect(x + 2, y + 2, w, h, "g")
        self.rect(x, y, w, h, shade)
        self.frame(x, y, w, h, "k")

    def text_lines(self, x, y, w, h, c, step=3):
        """Lines of text across a block."""
        for j in range(y, y + h, step):
            self.hline(x, x + w - 1, j, c)

    def text_columns(self, x, y, w, h, c, step=3):
        """Lines of text down a block, the first on the right."""
        for i in range(x + w - 1, x - 1, -step):
            self.vline(i, y, y + h - 1, c)

    def write(self, name):
        used = sorted({c for row in self.px for c in row})
        with open(name, "w", encoding="ascii") as f:
            base = os.path.splitext(os.path.basename(name))[0]
            f.write("/* XPM */\n")
            f.write(f"static const char *{base}[] = {{\n")
            f.write(f'"{self.w} {self.h} {len(used)} 1",\n')
            for c in used:
                f.write(f'"{c} c {COLORS[c]}",\n')
            for j, row in enumerate(self.px):
                f.write('"' + "".join(row) + '"' + (",\n" if j + 1 < self.h else "\n"))
            f.write("};\n")


class PolygonPen(BasePen):
    """Flattens a glyph outline into closed polygons."""

    def __init__(self, glyphSet):
        super().__init__(glyphSet)
        self.polys = []
        self.cur = []

    def _moveTo(self, p):
        self.cur = [p]

    def _lineTo(self, p):
        self.cur.append(p)

    def _qCurveToOne(self, p1, p2):
        p0 = self.cur[-1]
        for k in range(1, 9):
            t = k / 8
            x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0]
            y = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]
            self.cur.append((x, y))

    def _curveToOne(self, p1, p2, p3):
        p0 = self.cur[-1]
        for k in range(1, 9):
            t = k / 8
            m = 1 - t
            x = m ** 3 * p0[0] + 3 * m * m * t * p1[0] + 3 * m * t * t * p2[0] + t ** 3 * p3[0]
            y = m ** 3 * p0[1] + 3 * m * m * t * p1[1] + 3 * m * t * t * p2[1] + t ** 3 * p3[1]
            self.cur.append((x, y))

    def _closePath(self):
        if self.cur:
            self.polys.append(self.cur)
        self.cur = []

    _endPath = _closePath


class Face:
    def __init__(self, path):
        self.font = TTFont(path)
        self.glyphs = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.upem = self.font["head"].unitsPerEm
        self.ascent = self.font["hhea"].ascent

    def draw(self, canvas, x, y, text, size, color):
        """Text of an em of size pixels, its top at y; 4 x 4 samples per pixel."""
        scale = size / self.upem
        pen_x = x
        for ch in text:
            name = self.cmap.get(ord(ch))
            if name is None:
                continue
            pen = PolygonPen(self.glyphs)
            self.glyphs[name].draw(pen)
            polys = [[(pen_x + px * scale, y + (self.upem * 0.88 - py) * scale) for px, py in p] for p in pen.polys]
            for j in range(int(y), int(y + size) + 1):
                for i in range(int(pen_x), int(pen_x + self.glyphs[name].width * scale) + 1):
                    hits = 0
                    for sj in range(4):
                        for si in range(4):
                            if winding(polys, i + (si + 0.5) / 4, j + (sj + 0.5) / 4):
                                hits += 1
                    if hits >= 6:
                        canvas.set(i, j, color)
            pen_x += self.glyphs[name].width * scale


def winding(polys, x, y):
    w = 0
    for poly in polys:
        n = len(poly)
        for k in range(n):
            x0, y0 = poly[k]
            x1, y1 = poly[(k + 1) % n]
            if y0 <= y < y1 or y1 <= y < y0:
                cx = x0 + (y - y0) * (x1 - x0) / (y1 - y0)
                if cx > x:
                    w += 1 if y1 > y0 else -1
    return w != 0


def columns(vertical, two):
    c = Canvas(72, 80, " ")
    c.page(4, 2, 62, 74)
    if not two:
        if vertical:
            c.text_columns(10, 8, 50, 62, "g")
        else:
            c.text_lines(10, 8, 50, 62, "g")
    else:
        if vertical:
            c.text_columns(10, 8, 50, 28, "g")
            c.text_columns(10, 42, 50, 28, "g")
        else:
            c.text_lines(10, 8, 23, 62, "g")
            c.text_lines(37, 8, 23, 62, "g")
    return c


def orientation(landscape):
    c = Canvas(32, 32, " ")
    if landscape:
        c.page(2, 7, 26, 19)
        c.text_lines(6, 11, 18, 12, "g")
    else:
        c.page(7, 2, 19, 26)
        c.text_lines(11, 6, 11, 18, "g")
    return c


def margins():
    c = Canvas(108, 150, " ")
    c.page(4, 4, 98, 140)
    c.frame(20, 20, 66, 108, "q", dash=3)
    c.text_lines(24, 24, 58, 100, "l")
    # Arrows from the paper's edges to the text area.
    for (x0, y0, x1, y1) in ((53, 5, 53, 19), (53, 129, 53, 143), (5, 74, 19, 74), (87, 74, 101, 74)):
        if x0 == x1:
            c.vline(x0, y0, y1, "a")
            for d in range(3):
                c.hline(x0 - d, x0 + d, y0 + d, "a")
                c.hline(x0 - d, x0 + d, y1 - d, "a")
        else:
            c.hline(x0, x1, y0, "a")
            for d in range(3):
                c.vline(x0 + d, y0 - d, y0 + d, "a")
                c.vline(x1 - d, y0 - d, y0 + d, "a")
    return c


# What the pages of each separate-answer-sheet pattern carry: a list of pages, each a list of
# blocks (kind, share of the page).
PATTERNS = [
    [["q", "f", "a", "e"], ["q", "f", "a", "e"]],
    [["q", "q"], ["f", "f"], ["a", "a"], ["e", "e"]],
    [["q", "q"], ["f", "f"], ["a", "e", "a", "e"]],
    [["q", "q"], ["f", "a", "e"], ["f", "a", "e"]],
]


def pattern(index, vertical, face):
    c = Canvas(240, 156, ".")
    pages = PATTERNS[index]
    pw, ph = 44, 62
    gap = (236 - pw * len(pages)) // (len(pages) + 1)
    for n, blocks in enumerate(pages):
        x = gap + n * (pw + gap)
        y = 8
        c.page(x, y, pw, ph)
        inner = ph - 8 if not vertical else pw - 8
        share = inner // len(blocks)
        for k, kind in enumerate(blocks):
            if vertical:
                bx = x + pw - 4 - (k + 1) * share
                c.text_columns(bx + 1, y + 4, share - 2, ph - 8, kind, step=2)
            else:
                by = y + 4 + k * share
                c.text_lines(x + 4, by + 1, pw - 8, share - 2, kind, step=2)
    # The legend.
    for k, (kind, label) in enumerate((("q", "問題"), ("f", "解答欄"), ("a", "解答"), ("e", "解説"))):
        lx = 12 + k * 56
        c.rect(lx, 92, 10, 10, kind)
        c.frame(lx, 92, 10, 10, "k")
        face.draw(c, lx + 13, 90, label, 12, "k")
    if index == 0:
        note = "問題・解答欄・解答・解説が同じページ"
    elif index == 1:
        note = "問題、解答欄、解答、解説を別々のページ"
    elif index == 2:
        note = "問題、解答欄、解答と解説のページ"
    else:
        note = "問題ごとに解答欄・解答・解説のページ"
    face.draw(c, 8, 118, note, 12, "k")
    return c


def name_field(with_box, face):
    c = Canvas(99, 113, " ")
    c.page(2, 2, 93, 107)
    if with_box:
        c.frame(46, 7, 44, 18, "k", dash=2)
        face.draw(c, 50, 10, "記名欄", 12, "k")
        c.text_lines(8, 30, 82, 74, "l")
    else:
        c.text_lines(8, 10, 82, 94, "l")
    return c


def font_icon(kind, face):
    c = Canvas(16, 16, " ")
    if kind == "open":
        c.rect(1, 1, 14, 14, "q")
        face.draw(c, 2, 2, "O", 13, ".")
    else:
        c.rect(1, 1, 14, 14, "l")
        c.frame(1, 1, 14, 14, "g")
        face.draw(c, 3, 2, "T", 13, "k")
    return c


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    face = Face(FONT)
    sheet = os.path.join(root, "sheet_editor", "pictures")
    gui = os.path.join(root, "gui", "pictures")
    os.makedirs(sheet, exist_ok=True)
    os.makedirs(gui, exist_ok=True)
    columns(False, False).write(os.path.join(sheet, "columns1.xpm"))
    columns(False, True).write(os.path.join(sheet, "columns2.xpm"))
    columns(True, False).write(os.path.join(sheet, "columns1_vertical.xpm"))
    columns(True, True).write(os.path.join(sheet, "columns2_vertical.xpm"))
    orientation(False).write(os.path.join(sheet, "portrait.xpm"))
    orientation(True).write(os.path.join(sheet, "landscape.xpm"))
    margins().write(os.path.join(sheet, "margins.xpm"))
    for i in range(4):
        pattern(i, False, face).write(os.path.join(sheet, f"pattern{i}.xpm"))
        pattern(i, True, face).write(os.path.join(sheet, f"pattern{i}_vertical.xpm"))
    name_field(True, face).write(os.path.join(sheet, "namefield_page.xpm"))
    name_field(False, face).write(os.path.join(sheet, "blank_page.xpm"))
    font_icon("open", face).write(os.path.join(gui, "font_opentype.xpm"))
    font_icon("plain", face).write(os.path.join(gui, "font_other.xpm"))


if __name__ == "__main__":
    main()
