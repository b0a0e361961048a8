#!/usr/bin/env python3
"""Draws the question search's start-up picture (bitmap 1042, 280 x 190, at most 256 colours) as XPM.

    make_pictures.py [OUTPUT_FOLDER]     (default: the folder of this script)

Writes pictures/splash.xpm. The canvas, the outlines of IPAPGothic and the XPM writer are the
sheet editor's picture script's (resources/sabrel/make_pictures.py); this script only draws.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "sabrel"))
import make_pictures as pictures  # noqa: E402

MAX_COLOURS = 256


def splash(face):
    w, h = 280, 190
    top, low = (0xF6, 0xF8, 0xF2), (0xDC, 0xE8, 0xD4)

    def gradient(x, y):
        t = y / (h - 1)
        return tuple(top[i] + (low[i] - top[i]) * t for i in range(3))

    c = pictures.Canvas(w, h, gradient)
    green, grey, accent, paper = (0x24, 0x4A, 0x32), (0x44, 0x4C, 0x48), (0x3C, 0x8C, 0x5A), (0xFF, 0xFF, 0xFF)
    # Three index cards fanned out on the right, the front one ruled, and a magnifier over them.
    for k, (x, y) in enumerate([(176, 84), (186, 94), (196, 104)]):
        c.rect(x + 2, y + 2, x + 68, y + 58, grey, 0.25)
        c.rect(x, y, x + 66, y + 56, paper)
        c.rect(x, y, x + 66, y + 8, accent, 0.35 + 0.2 * k)
    for y in range(120, 156, 8):
        c.rect(202, y, 256, y + 1, accent, 0.45)
    cx, cy, r = 214, 126, 17
    ring = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in range(0, 361, 10)]
    c.polyline(ring, 4.0, green)
    c.polyline([(cx + 12, cy + 12), (cx + 30, cy + 30)], 6.0, green)
    # Bars top and bottom.
    c.rect(0, 0, w, 6, green)
    c.rect(0, h - 3, w, h, green)
    c.rect(0, 6, w, 8, accent)
    # The title, the product and the version.
    title = "Lumvik\u3000数学"
    c.fill(face.outline(title, 32, 18, 58), green)
    c.rect(20, 70, 20 + face.measure(title, 32), 72, accent)
    c.fill(face.outline("問題検索", 20, 20, 100), grey)
    c.fill(face.outline("Ver.2.10", 11, 20, 178), grey)
    return c


def limit_colours(canvas):
    """Coarser channels until the picture has at most MAX_COLOURS colours (an 8-bit picture)."""
    for levels in (64, 32, 16, 8):
        step = 255 / (levels - 1)
        rows = [[tuple(round(round(v / step) * step) for v in px) for px in row] for row in canvas.pixels]
        if len({px for row in rows for px in row}) <= MAX_COLOURS:
            canvas.pixels = rows
            return
    raise SystemExit("make_pictures.py: too many colours")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else HERE
    folder = os.path.join(out, "pictures")
    os.makedirs(folder, exist_ok=True)
    face = pictures.Face(pictures.GOTHIC)
    canvas = splash(face)
    limit_colours(canvas)
    pictures.write_xpm(os.path.join(folder, "splash.xpm"), "splash", canvas)


if __name__ == "__main__":
    main()
