#!/usr/bin/env python3
"""Draws the figure editor's start-up picture (bitmap 179) and its program icon (icon 128) as XPM.

    make_pictures.py [OUTPUT_FOLDER]     (default: the folder of this script)

Writes pictures/splash.xpm and pictures/app.xpm with the sheet editor's canvas, glyph outlines
and XPM writer (resources/sabrel/make_pictures.py).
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


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    pictures = os.path.join(out, "pictures")
    os.makedirs(pictures, exist_ok=True)
    write_xpm(os.path.join(pictures, "splash.xpm"), "splash", splash(Face(GOTHIC)))
    canvas, mask = icon()
    write_xpm(os.path.join(pictures, "app.xpm"), "app", canvas, mask)


if __name__ == "__main__":
    main()
