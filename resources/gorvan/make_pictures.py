#!/usr/bin/env python3
"""Draws the figure editor's start-up picture (bitmap 179) and its program icon (icon 128) as XPM.

    make_pictures.py [OUTPUT_FOLDER]     (default: the folder of this script)

Writes pictures/splash.xpm and pictures/app.xpm with the sheet editor's canvas, glyph outlines
and XPM writer (resources/sabrel/make_pictures.py), and the toolbar bitmaps of frames.rc
(pictures/toolbarNNN.xpm, one picture per button, left to right) with the check icon 140.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sabrel"))
from make_pictures import GOTHIC, Canvas, Face, write_xpm  # noqa: E402

NAVY, GREY, ACCENT, GREEN = (0x1E, 0x35, 0x5E), (0x44, 0x4C, 0x58), (0x3A, 0x78, 0xC0), (0x2E, 0x8B, 0x57)


def circle(cx, cy, r, n=48):
    import math
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n + 1)]


def splash(face):
    w, h = 400, 280
    top, low = (0xF6, 0xFA, 0xF4), (0xDA, 0xEA, 0xDC)

    def gradient(x, y):
        t = y / (h - 1)
        return tuple(top[i] + (low[i] - top[i]) * t for i in range(3))

    c = Canvas(w, h, gradient)
    # A sheet of paper with its grid, a triangle with its circumscribed circle and a line.
    px0, py0, px1, py1 = 214, 118, 388, 268
    c.rect(px0, py0, px1, py1, (0xFF, 0xFF, 0xFF))
    for x in range(px0 + 10, px1, 10):
        c.rect(x, py0, x + 1, py1, (0xD0, 0xD0, 0xD0))
    for y in range(py0 + 10, py1, 10):
        c.rect(px0, y, px1, y + 1, (0xD0, 0xD0, 0xD0))
    tri = [(236, 246), (366, 246), (322, 150), (236, 246)]
    c.fill([tri[:3]], ACCENT, 0.18)
    c.polyline(tri, 2.0, NAVY)
    c.polyline(circle(298.5, 213.3, 70.6), 1.4, GREEN, 0.8)
    c.polyline([(220, 262), (382, 132)], 1.2, ACCENT, 0.6)
    c.rect(0, 0, w, 8, NAVY)
    c.rect(0, h - 4, w, h, NAVY)
    c.rect(0, 8, w, 10, GREEN)
    title = "Orvane\u3000図形"
    c.fill(face.outline(title, 40, 28, 80), NAVY)
    c.rect(30, 96, 30 + face.measure(title, 40), 98, GREEN)
    c.fill(face.outline("図形エディタ", 24, 30, 134), GREY)
    c.fill(face.outline("Gorvan", 14, 30, 262), GREY)
    return c


def icon():
    s = 32
    c = Canvas(s, s, lambda x, y: (0xFF, 0xFF, 0xFF))
    r = 5
    mask = [[False] * s for _ in range(s)]
    for y in range(s):
        for x in range(s):
            cx = min(max(x + 0.5, r), s - r)
            cy = min(max(y + 0.5, r), s - r)
            mask[y][x] = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 > r * r
    c.rect(0, 0, s, s, NAVY)
    c.fill([[(6, 25), (26, 25), (19, 7)]], (0xFF, 0xFF, 0xFF))
    c.polyline(circle(16, 16, 11, 32), 1.6, (0x7C, 0xC8, 0x9A))
    return c, mask


# --- the toolbar bitmaps of frames.rc ---
import math  # noqa: E402
import re  # noqa: E402

INK, FILL, RED = (0x20, 0x30, 0x50), (0x9C, 0xC4, 0xEC), (0xC0, 0x30, 0x30)
GROUP_OF_BUTTON = {32796: 1, 32797: 2, 32800: 3, 32798: 4, 32801: 5, 32799: 6, 32802: 7, 32803: 8,
                   32804: 9, 32805: 10, 32806: 11}
# A glyph for each command that is not a shape.
GLYPHS = {57600: "新", 57601: "開", 57603: "保", 32790: "画", 57607: "印", 57609: "プ", 57643: "戻",
          57644: "進", 57635: "切", 57634: "写", 57637: "貼", 32770: "削", 32811: "全", 32814: "回",
          32786: "文", 32778: "編", 32777: "F", 32779: "O", 32776: "P", 32807: "#", 32795: "↖",
          32791: "前", 32792: "背", 32793: "↑", 32794: "↓", 32780: "左", 32781: "中", 32782: "右",
          32783: "上", 32784: "中", 32785: "下", 57666: "?", 32883: "F"}
FAMILY_GLYPHS = ["( )", "{", "a/b", "√", ")‾", "x²", "nCr", "ā", "Σ", "∫", "lim", "sin", "[ ]", "→"]


def shape_of(cid):
    """(group, kind) of a shape command of either range, else None."""
    if 32816 <= cid <= 32881:
        return SHAPE_BY_MENU.get(cid)
    if 40101 <= cid <= 41102:
        return (cid - 40000) // 100, cid % 100
    return None


def read_shapes():
    src = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "figure_editor",
                            "objects", "ShapeCodes.cpp"), encoding="utf-8").read()
    return {int(m[3]): (int(m[0]), int(m[1])) for m in
            re.findall(r'\{\d+, (\d+), (\d+), u"([^"]+)", (\d+),', src)}


SHAPE_BY_MENU = {}


def draw_shape(c, group, kind, s):
    m = s * 0.15
    x0, y0, x1, y1 = m, m, s - m, s - m
    cx, cy, r = s / 2, s / 2, s * 0.36
    if group == 1:
        if kind == 7:
            c.polyline([(x0 + i * (x1 - x0) / 12, cy + (3 if i % 2 else -3)) for i in range(13)], 1.0, INK)
        elif kind == 6:
            c.polyline([(x0, y1), (cx - 2, y0), (cx + 2, y1), (x1, y0)], 1.2, INK)
        else:
            c.polyline([(x0, y1), (x1, y0)], 1.2, INK)
            if kind in (2, 3, 4, 5):
                c.polyline([(x0, cy + 2), (cx, y1)] if kind != 2 else [(x0 + 4, y1), (x1, y0 + 4)], 1.0, RED)
    elif group in (2, 5):
        ry = r * (0.6 if kind in (2, 5, 6) and group == 2 else 1)
        pts = circle(cx, cy, r, 32)
        pts = [(cx + (x - cx), cy + (y - cy) * ry / r) for x, y in pts]
        if group == 2 and kind in (3, 4, 5, 6):
            pts = pts[:22]
            if kind in (3, 5):
                pts = [(cx, cy)] + pts + [(cx, cy)]
        c.fill([pts], FILL)
        c.polyline(pts, 1.0, INK)
        if group == 5:
            c.polyline([(x0, y0), (x1, y0)], 1.0, RED)
    elif group == 3:
        filled = kind >= 5
        if kind == 4:
            c.polyline([(x0, y0), (x1, y1)], 1.4, INK)
            c.polyline([(x0, y1), (x1, y0)], 1.4, INK)
        else:
            sides = {1: 0, 5: 0, 2: 3, 6: 3, 3: 4, 7: 4}[kind]
            pts = circle(cx, cy, r * 0.7, 24) if sides == 0 else circle(cx, cy, r * 0.8, sides)
            if filled:
                c.fill([pts], INK)
            c.polyline(pts, 1.2, INK)
    elif group == 4:
        sides = {1: 4, 2: 4, 3: 4, 4: 4, 5: 4, 6: 3, 7: 5, 8: 6}[kind]
        pts = circle(cx, cy, r, sides)
        if kind == 2:
            pts = [(x0, y0 + 2), (x1, y0 + 2), (x1, y1 - 2), (x0, y1 - 2), (x0, y0 + 2)]
        if kind == 3:
            pts = [(x0 + 3, y0 + 2), (x1, y0 + 2), (x1 - 3, y1 - 2), (x0, y1 - 2), (x0 + 3, y0 + 2)]
        c.fill([pts], FILL)
        c.polyline(pts, 1.0, INK)
    elif group == 6:
        c.polyline([(x0, y0 + 3), (x1 - 3, y0 + 3), (x1 - 3, y1), (x0, y1), (x0, y0 + 3), (x0 + 3, y0),
                    (x1, y0), (x1 - 3, y0 + 3)], 1.0, INK)
        c.polyline([(x1, y0), (x1, y1 - 3), (x1 - 3, y1)], 1.0, INK)
    elif group == 7:
        c.fill([[(x0, y0 + 2), (x1, y0 + 2), (x1, y1 - 2), (x0, y1 - 2)]], FILL)
        c.polyline([(x0, y0 + 2), (x1, y0 + 2), (x1, y1 - 2), (x0, y1 - 2), (x0, y0 + 2)], 1.0, INK)
    elif group == 8:
        for i in range(4):
            t = x0 + i * (x1 - x0) / 3
            c.polyline([(t, y0), (t, y1)], 0.8, INK)
            c.polyline([(x0, t), (x1, t)], 0.8, INK)
    elif group == 9:
        c.polyline(circle(cx, cy, r, 6), 1.1, INK)
        c.polyline(circle(cx, cy, r * 0.5, 16), 0.9, RED)
    elif group == 10:
        c.polyline([(x0, cy), (x1, cy)], 0.8, INK)
        c.polyline([(cx, y0), (cx, y1)], 0.8, INK)
        c.polyline([(x0 + i * (x1 - x0) / 10, cy - (i - 5) ** 3 * 0.05) for i in range(11)], 1.1, RED)


def glyph(c, face, text, s):
    size = s * (0.8 if len(text) == 1 else 0.5)
    width = face.measure(text, size)
    c.fill(face.outline(text, size, (s - width) / 2, s * 0.5 + size * 0.36), INK)


def button_picture(face, cid, cx, cy, family=0, ordinal=0):
    c = Canvas(cx, cy, lambda x, y: (0xC0, 0xC0, 0xC0))
    mask = [[True] * cx for _ in range(cy)]
    s = min(cx, cy)
    shape = shape_of(cid)
    if cid in GROUP_OF_BUTTON:
        shape = (GROUP_OF_BUTTON[cid], 1)
    if shape:
        group, kind = shape
        if group == 11:
            glyph(c, face, "A" if kind == 1 else "√", s)
        else:
            draw_shape(c, group, kind, s)
    elif 45201 <= cid <= 45214:
        glyph(c, face, FAMILY_GLYPHS[cid - 45201], s)
    elif 45001 <= cid <= 45101:
        # The family's sign with the template's place in its popup.
        glyph(c, face, FAMILY_GLYPHS[family - 1] if family else "?", s * 0.8)
        number = str(ordinal)
        c.fill(face.outline(number, 8, cx - 1 - face.measure(number, 8), cy - 1), RED)
    else:
        glyph(c, face, GLYPHS.get(cid, "・"), s)
    # Background pixels are transparent: the bar's face colour shows through.
    for y in range(cy):
        for x in range(cx):
            mask[y][x] = c.pixels[y][x] == (0xC0, 0xC0, 0xC0)
    return c, mask


def toolbars(face, rc_path, pictures):
    text = open(rc_path, encoding="utf-8").read()
    for tid, cx, cy, body in re.findall(r"^(\d+) TOOLBAR (\d+), (\d+)\nBEGIN\n(.*?)^END", text, re.M | re.S):
        ids = [int(b) for b in re.findall(r"BUTTON\s+(\d+)", body)]
        cx, cy = int(cx), int(cy)
        strip = Canvas(cx * max(1, len(ids)), cy, lambda x, y: (0xC0, 0xC0, 0xC0))
        mask = [[False] * strip.width for _ in range(cy)]
        family = int(tid) - 246 if 247 <= int(tid) <= 260 else 0
        for n, cid in enumerate(ids):
            pic, m = button_picture(face, cid, cx, cy, family, n + 1)
            for y in range(cy):
                for x in range(cx):
                    strip.pixels[y][n * cx + x] = pic.pixels[y][x]
                    mask[y][n * cx + x] = m[y][x]
        write_xpm(os.path.join(pictures, "toolbar%s.xpm" % tid), "toolbar%s" % tid, strip, mask)


def check_icon():
    c = Canvas(16, 15, lambda x, y: (0xC0, 0xC0, 0xC0))
    c.polyline([(3.5, 7.5), (6.5, 10.5), (12.5, 3.5)], 2.0, INK)
    mask = [[c.pixels[y][x] == (0xC0, 0xC0, 0xC0) for x in range(16)] for y in range(15)]
    return c, mask


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    pictures = os.path.join(out, "pictures")
    os.makedirs(pictures, exist_ok=True)
    write_xpm(os.path.join(pictures, "splash.xpm"), "splash", splash(Face(GOTHIC)))
    canvas, mask = icon()
    write_xpm(os.path.join(pictures, "app.xpm"), "app", canvas, mask)
    SHAPE_BY_MENU.update(read_shapes())
    here = os.path.dirname(os.path.abspath(__file__))
    toolbars(Face(GOTHIC), os.path.join(here, "frames.rc"), pictures)
    canvas, mask = check_icon()
    write_xpm(os.path.join(pictures, "check.xpm"), "check", canvas, mask)


if __name__ == "__main__":
    main()
