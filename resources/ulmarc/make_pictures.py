#!/usr/bin/env python3
"""Draws the question search's pictures as XPM: the start-up picture (bitmap 1042, 280 x 190, at
most 256 colours), the wizard bars' grounds and buttons (bitmaps 1001 to 1041: each button's
normal, hover, marked and disabled images of one size, on the blue ground RGB(107,105,255)), the
window's icon 128 and the buttons' hand cursor 20201, the check-tree list's three check images
(bitmap 20101, 48 x 16, pure red where transparent), the preview's notices of an unregistered
question (bitmaps 20106, 300 x 50, and 20107, 50 x 300, in vertical writing) and the detail
view's icon (icon 201, 32 x 32), and the layout settings' pictures (bitmaps 21003 to 21006
and 21020 to 21024).

    make_pictures.py [OUTPUT_FOLDER]     (default: the folder of this script)

Writes pictures/splash.xpm, pictures/wizard_<id>.xpm, pictures/icon.xpm, pictures/hand.xpm,
checks.xpm, notice_across.xpm, notice_down.xpm and detail.xpm. The canvas, the outlines of IPAPGothic and the XPM writer are the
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


def checks():
    """Unchecked, checked and partly checked boxes of 13 pixels, each in a cell of 16."""
    red = (0xFF, 0x00, 0x00)
    c = pictures.Canvas(48, 16, lambda x, y: red)
    frame, paper, mark, part = (0x40, 0x48, 0x50), (0xFF, 0xFF, 0xFF), (0x10, 0x30, 0x20), (0x90, 0x98, 0xA0)
    for k in range(3):
        x0, y0 = 16 * k + 1, 1
        c.rect(x0, y0, x0 + 13, y0 + 13, frame)
        c.rect(x0 + 1, y0 + 1, x0 + 12, y0 + 12, paper)
        if k == 1:
            c.polyline([(x0 + 3, y0 + 6.5), (x0 + 5.5, y0 + 9.5), (x0 + 10, y0 + 3.5)], 2.0, mark)
        elif k == 2:
            c.rect(x0 + 3, y0 + 3, x0 + 10, y0 + 10, part)
    # Every pixel that is not fully red belongs to a box: no blend with the transparent colour.
    c.pixels = [[px if px == red else tuple(round(v) for v in px) for px in row] for row in c.pixels]
    return c


NOTICE = ("データベースに登録されていない問題のため，", "問題イメージをプレビューできません。")
NOTICE_PAPER, NOTICE_EDGE, NOTICE_INK = (0xFF, 0xFB, 0xE8), (0xB0, 0xA0, 0x70), (0x40, 0x38, 0x20)


def notice_across(face):
    w, h, size = 300, 50, 12
    c = pictures.Canvas(w, h, lambda x, y: NOTICE_PAPER)
    frame(c, w, h)
    for line, baseline in zip(NOTICE, (22, 39)):
        c.fill(face.outline(line, size, (w - face.measure(line, size)) / 2, baseline), NOTICE_INK)
    return c


def frame(c, w, h):
    c.rect(0, 0, w, 1, NOTICE_EDGE)
    c.rect(0, h - 1, w, h, NOTICE_EDGE)
    c.rect(0, 0, 1, h, NOTICE_EDGE)
    c.rect(w - 1, 0, w, h, NOTICE_EDGE)


def upright(face, ch, size, centre_x, top):
    """One character of a vertical line: the long vowel mark turned a quarter, punctuation moved
    to the upper right of its cell, as vertical writing sets them."""
    x = centre_x - face.measure(ch, size) / 2
    baseline = top + size * 0.88
    polygons = face.outline(ch, size, x, baseline)
    if ch in "ー～":
        cx, cy = centre_x, top + size / 2
        polygons = [[(cx - (py - cy), cy + (px - cx)) for px, py in p] for p in polygons]
    elif ch in "，、。":
        polygons = [[(px + size * 0.55, py - size * 0.6) for px, py in p] for p in polygons]
    return polygons


def notice_down(face):
    w, h, size, step = 50, 300, 12, 13
    c = pictures.Canvas(w, h, lambda x, y: NOTICE_PAPER)
    frame(c, w, h)
    for line, centre in zip(NOTICE, (34, 16)):  # right to left
        top = (h - step * len(line)) / 2
        for i, ch in enumerate(line):
            c.fill(upright(face, ch, size, centre, top + i * step), NOTICE_INK)
    return c


def detail_icon():
    """A sheet with ruled lines under a magnifier; the corners outside the sheet stay transparent."""
    s = 32
    c = pictures.Canvas(s, s, lambda x, y: (0xFF, 0xFF, 0xFF))
    mask = [[not (4 <= x < 24 and 2 <= y < 30) for x in range(s)] for y in range(s)]
    green, accent = (0x24, 0x4A, 0x32), (0x3C, 0x8C, 0x5A)
    c.rect(4, 2, 24, 30, (0x70, 0x78, 0x74))
    c.rect(5, 3, 23, 29, (0xFF, 0xFF, 0xFF))
    for y in range(7, 27, 4):
        c.rect(8, y, 20, y + 1, accent, 0.7)
    cx, cy, r = 19, 17, 6.5
    for y in range(s):
        for x in range(s):
            d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
            if d <= r + 1.5 or (x >= 22 and y >= 20 and abs((x - cx) - (y - cy)) <= 2.5 and x < 31 and y < 31):
                mask[y][x] = False
    ring = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in range(0, 361, 10)]
    c.polyline(ring, 2.5, green)
    c.polyline([(cx + 5, cy + 5), (29.5, 29.5)], 3.5, green)
    return c, mask


def limit_colours(canvas):
    """Coarser channels until the picture has at most MAX_COLOURS colours (an 8-bit picture)."""
    for levels in (64, 32, 16, 8):
        step = 255 / (levels - 1)
        rows = [[tuple(round(round(v / step) * step) for v in px) for px in row] for row in canvas.pixels]
        if len({px for row in rows for px in row}) <= MAX_COLOURS:
            canvas.pixels = rows
            return
    raise SystemExit("make_pictures.py: too many colours")


GROUND = (107, 105, 255)
INK = (0x1C, 0x1A, 0x6E)
# The plates of a button's states: fill, edge and ink.
STATES = {
    "normal": ((0xF4, 0xF4, 0xFF), (0x3A, 0x38, 0xB0), INK),
    "hover": ((0xFF, 0xF0, 0x9C), (0xC8, 0x8A, 0x10), INK),
    "marked": ((0xFF, 0x9A, 0x3C), (0xB0, 0x50, 0x00), (0xFF, 0xFF, 0xFF)),
    "disabled": ((0x9C, 0x9B, 0xF0), (0x7E, 0x7C, 0xE0), (0x62, 0x60, 0xC8)),
}

# Bottom bar: id of the normal image, the states' ids, size and caption.
BOTTOM_BUTTONS = [
    ({"normal": 1001, "hover": 1002}, (110, 30), "<　戻る"),
    ({"disabled": 1003, "normal": 1004, "hover": 1005}, (110, 30), "次へ　>"),
    ({"disabled": 1008, "normal": 1009, "hover": 1010}, (160, 30), "条件選択へ　>>"),
    ({"normal": 1011, "hover": 1012}, (70, 26), "閉じる"),
    ({"normal": 1013, "hover": 1014}, (70, 26), "ヘルプ"),
]
# Navigation bar: disabled, normal, hover and marked ids, size and caption.
NAVI_BUTTONS = [
    (1015, (144, 44), "書籍・分野選択"),
    (1019, (144, 44), "章選択"),
    (1023, (144, 44), "問題選択"),
    (1027, (144, 44), "出力先選択"),
    (1031, (114, 38), "節選択"),
    (1035, (114, 38), "項選択"),
]


def plate(face, size, caption, state, arrow=False):
    w, h = size
    fill, edge, ink = STATES[state]
    c = pictures.Canvas(w, h, lambda x, y: GROUND)
    # A rounded plate: its corners cut by one pixel, a darker edge, a light top line.
    c.rect(1, 0, w - 1, h, edge)
    c.rect(0, 1, w, h - 1, edge)
    c.rect(1, 1, w - 1, h - 1, fill)
    c.rect(2, 2, w - 2, 3, (0xFF, 0xFF, 0xFF), 0.5)
    text_size = min(14, h - 14)
    width = face.measure(caption, text_size)
    x = (w - width) / 2 + (6 if arrow else 0)
    c.fill(face.outline(caption, text_size, x, (h + text_size * 0.8) / 2), ink)
    if arrow:
        cy = h / 2
        c.fill([[(8, cy - 6), (16, cy), (8, cy + 6)]], ink)
    return c


def bottom_ground(face):
    w, h = 570, 80
    c = pictures.Canvas(w, h, lambda x, y: GROUND)
    c.rect(0, 0, w, 2, (0x4A, 0x48, 0xD8))
    c.rect(0, 2, w, 3, (0xC8, 0xC8, 0xFF), 0.6)
    return c


def navi_ground(face):
    w, h = 180, 400
    c = pictures.Canvas(w, h, lambda x, y: GROUND)
    c.rect(w - 2, 0, w, h, (0x4A, 0x48, 0xD8))
    title = "Lumvik"
    c.fill(face.outline(title, 26, 18, 48), (0xFF, 0xFF, 0xFF))
    c.fill(face.outline("数学 問題検索", 14, 20, 76), (0xE8, 0xE8, 0xFF))
    c.rect(18, 88, 162, 90, (0xE8, 0xE8, 0xFF))
    # The line that joins the step buttons.
    c.rect(30, 159, 32, 382, (0xC8, 0xC8, 0xFF))
    for y in (242, 289):
        c.rect(32, y, 48, y + 2, (0xC8, 0xC8, 0xFF))
    return c


def logo(face):
    w, h = 120, 32
    c = pictures.Canvas(w, h, lambda x, y: GROUND)
    c.fill(face.outline("Orvane Pellomark", 11, 2, 20), (0xE8, 0xE8, 0xFF))
    c.rect(2, 25, 118, 26, (0xE8, 0xE8, 0xFF), 0.7)
    return c


def window_icon(face):
    s = 32
    c = pictures.Canvas(s, s, lambda x, y: GROUND)
    c.rect(3, 3, 29, 29, (0xFF, 0xFF, 0xFF))
    c.rect(3, 3, 29, 8, INK)
    c.fill(face.outline("数", 18, 7, 26), INK)
    return c


def hand_cursor():
    """A pointing arrow with a white border; what lies outside it is transparent."""
    s = 32
    c = pictures.Canvas(s, s, lambda x, y: (0, 0, 0))
    arrow = [(1, 1), (1, 21), (6, 16), (10, 25), (14, 23), (10, 15), (17, 15)]
    mask = [[True] * s for _ in range(s)]

    def inside(px, py, poly):
        hit = False
        for i in range(len(poly)):
            (x0, y0), (x1, y1) = poly[i], poly[(i + 1) % len(poly)]
            if (y0 > py) != (y1 > py) and px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit

    for y in range(s):
        for x in range(s):
            near = any(inside(x + 0.5 + dx, y + 0.5 + dy, arrow) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
            if near:
                mask[y][x] = False
                c.pixels[y][x] = (0, 0, 0) if inside(x + 0.5, y + 0.5, arrow) else (0xFF, 0xFF, 0xFF)
    return c, mask


def wizard_pictures(face):
    out = {}
    for ids, size, caption in BOTTOM_BUTTONS:
        for state, nid in ids.items():
            out[nid] = plate(face, size, caption, state)
    for first, size, caption in NAVI_BUTTONS:
        for k, state in enumerate(["disabled", "normal", "hover", "marked"]):
            out[first + k] = plate(face, size, caption, state, arrow=state == "marked")
    out[1039] = bottom_ground(face)
    out[1040] = navi_ground(face)
    out[1041] = logo(face)
    return out


# The layout settings' pictures: the four answer-sheet patterns (bitmaps 21003 to 21006, 200 x 180)
# and the "ページ" and "余白" pages' orientations, column layouts and margins (21020 to 21024).
LAYOUT_FACE, LAYOUT_PAPER, LAYOUT_EDGE = (0xEC, 0xEC, 0xE4), (0xFF, 0xFF, 0xFF), (0x50, 0x58, 0x60)
LAYOUT_TEXT, LAYOUT_FIELD, LAYOUT_ANSWER = (0x70, 0x78, 0x80), (0x2E, 0x6C, 0xB8), (0xC8, 0x40, 0x30)


def layout_sheet(c, x0, y0, w, h, title=None, face=None):
    c.rect(x0 + 2, y0 + 2, x0 + w + 2, y0 + h + 2, (0x90, 0x90, 0x88))
    c.rect(x0, y0, x0 + w, y0 + h, LAYOUT_EDGE)
    c.rect(x0 + 1, y0 + 1, x0 + w - 1, y0 + h - 1, LAYOUT_PAPER)
    if title and face:
        c.fill(face.outline(title, 9, x0 + 4, y0 + 11), LAYOUT_EDGE)


def layout_question(c, x, y, w, field=False, answer=False):
    """A question's text lines, its answer field (blue) and answer (red) beside or below them."""
    c.rect(x, y, x + 5, y + 5, LAYOUT_EDGE)
    c.rect(x + 8, y + 1, x + w - (28 if field else 0), y + 3, LAYOUT_TEXT)
    c.rect(x + 8, y + 7, x + w * 2 // 3 - (28 if field else 0), y + 9, LAYOUT_TEXT)
    if field:
        c.rect(x + w - 24, y - 1, x + w, y + 11, LAYOUT_FIELD)
        c.rect(x + w - 23, y, x + w - 1, y + 10, LAYOUT_PAPER)
    if answer:
        c.rect(x + 8, y + 13, x + w // 2, y + 15, LAYOUT_ANSWER)


def answer_pattern(face, pattern):
    c = pictures.Canvas(200, 180, lambda x, y: LAYOUT_FACE)
    if pattern == 0:
        # Each question with its own parts: one sheet.
        layout_sheet(c, 50, 8, 100, 164, "問題", face)
        for k in range(6):
            layout_question(c, 56, 24 + 24 * k, 86, field=True, answer=True)
        return c
    # A question sheet and a separate answer sheet.
    layout_sheet(c, 6, 8, 90, 164, "問題", face)
    for k in range(6):
        layout_question(c, 12, 24 + 24 * k, 76)
    layout_sheet(c, 104, 8, 90, 164, "解答", face)
    for k in range(6):
        y = 24 + 24 * k
        c.fill(face.outline(str(k + 1), 8, 110, y + 9), LAYOUT_EDGE)
        if pattern == 1:
            # Answer fields only.
            c.rect(120, y, 186, y + 12, LAYOUT_FIELD)
            c.rect(121, y + 1, 185, y + 11, LAYOUT_PAPER)
        elif pattern == 2:
            # Answers.
            c.rect(120, y + 3, 180, y + 5, LAYOUT_ANSWER)
            c.rect(120, y + 9, 160, y + 11, LAYOUT_ANSWER)
        else:
            # Answers with their explanations.
            c.rect(120, y + 1, 170, y + 3, LAYOUT_ANSWER)
            c.rect(120, y + 7, 186, y + 9, LAYOUT_TEXT)
            c.rect(120, y + 13, 176, y + 15, LAYOUT_TEXT)
    return c


def page_shape(landscape=False, columns=1):
    w, h = (56, 40) if landscape else (40, 56)
    c = pictures.Canvas(60, 60, lambda x, y: LAYOUT_FACE)
    x0, y0 = (60 - w) // 2, (60 - h) // 2
    layout_sheet(c, x0, y0, w - 2, h - 2)
    inner = w - 12
    col_w = inner if columns == 1 else (inner - 4) // 2
    for k in range(columns):
        cx = x0 + 5 + k * (col_w + 4)
        for y in range(y0 + 6, y0 + h - 7, 5):
            c.rect(cx, y, cx + col_w - (6 if (y // 5) % 3 == 2 else 0), y + 2, LAYOUT_TEXT)
    return c


def margins_picture(face):
    c = pictures.Canvas(110, 130, lambda x, y: LAYOUT_FACE)
    layout_sheet(c, 15, 8, 80, 112)
    # The printed area inside the four margins, dashed.
    for x in range(27, 83, 6):
        c.rect(x, 20, x + 3, 21, LAYOUT_FIELD)
        c.rect(x, 106, x + 3, 107, LAYOUT_FIELD)
    for y in range(20, 107, 6):
        c.rect(27, y, 28, y + 3, LAYOUT_FIELD)
        c.rect(82, y, 83, y + 3, LAYOUT_FIELD)
    for y in range(28, 100, 8):
        c.rect(32, y, 78 - (14 if (y // 8) % 4 == 3 else 0), y + 2, LAYOUT_TEXT)
    return c


def layout_pictures(face):
    out = {"pattern_%d" % k: answer_pattern(face, k) for k in range(4)}
    out["layout_portrait"] = page_shape()
    out["layout_landscape"] = page_shape(landscape=True)
    out["layout_one_column"] = page_shape(columns=1)
    out["layout_two_columns"] = page_shape(columns=2)
    out["layout_margins"] = margins_picture(face)
    return out


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else HERE
    folder = os.path.join(out, "pictures")
    os.makedirs(folder, exist_ok=True)
    face = pictures.Face(pictures.GOTHIC)
    canvas = splash(face)
    limit_colours(canvas)
    pictures.write_xpm(os.path.join(folder, "splash.xpm"), "splash", canvas)
    for nid, picture in sorted(wizard_pictures(face).items()):
        pictures.write_xpm(os.path.join(folder, "wizard_%d.xpm" % nid), "wizard_%d" % nid, picture)
    pictures.write_xpm(os.path.join(folder, "icon.xpm"), "icon", window_icon(face))
    cursor, mask = hand_cursor()
    pictures.write_xpm(os.path.join(folder, "hand.xpm"), "hand", cursor, mask)
    pictures.write_xpm(os.path.join(folder, "checks.xpm"), "checks", checks())
    pictures.write_xpm(os.path.join(folder, "notice_across.xpm"), "notice_across", notice_across(face))
    pictures.write_xpm(os.path.join(folder, "notice_down.xpm"), "notice_down", notice_down(face))
    icon, mask = detail_icon()
    pictures.write_xpm(os.path.join(folder, "detail.xpm"), "detail", icon, mask)
    # The layout settings.
    for name, picture in sorted(layout_pictures(face).items()):
        pictures.write_xpm(os.path.join(folder, name + ".xpm"), name, picture)


if __name__ == "__main__":
    main()
