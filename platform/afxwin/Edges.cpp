// Three-dimensional edges and disabled pictures in the system colours, drawn with the context's
// own fills so that they land in its bitmap, clip and mapping like any other drawing.
#include "platform/afxwin/Wnd.h"

#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/GdiApi.h"

#include <QImage>

#include <algorithm>

namespace {

// Right and bottom are exclusive. An empty or inverted rectangle paints nothing, so edges on very
// small rectangles need no checks by the caller.
void FillColour(HDC hdc, int left, int top, int right, int bottom, COLORREF colour) {
    if (right <= left || bottom <= top) return;
    const RECT r = {left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

// One ring of an edge: the top and left sides in one colour, the bottom and right in the other.
void Ring(HDC hdc, const RECT& r, UINT sides, COLORREF topLeft, COLORREF bottomRight) {
    // Top stops one pixel short of the right side and left one short of the bottom, so those two
    // corners take the bottom-right colour. On (0,0,10,10) the top covers x 0 to 8, and the right
    // side fills column 9 from y 0 to 9.
    if (sides & BF_TOP) FillColour(hdc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
    if (sides & BF_LEFT) FillColour(hdc, r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
    if (sides & BF_BOTTOM) FillColour(hdc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    if (sides & BF_RIGHT) FillColour(hdc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
}

// The pixels of a bitmap that are not its white ground, painted in one colour at (x, y).
void PaintInk(HDC hdc, const QImage& image, int x, int y, int cx, int cy, COLORREF colour) {
    // One brush serves all the runs. The image must have 32-bit pixels, since each scan line is
    // read as QRgb; DrawStateA converts it first.
    HBRUSH brush = CreateSolidBrush(colour);
    // The picture is cut to cx by cy, not scaled.
    const int w = std::min(cx, image.width()), h = std::min(cy, image.height());
    for (int row = 0; row < h; ++row) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        int col = 0;
        while (col < w) {
            while (col < w && qGray(line[col]) >= 128) ++col;
            const int start = col;
            while (col < w && qGray(line[col]) < 128) ++col;
            if (col > start) {
                // Each unbroken stretch of dark pixels becomes a single fill one row high, col
                // being the first pixel after it.
                const RECT run = {x + start, y + row, x + col, y + row + 1};
                FillRect(hdc, &run, brush);
            }
        }
    }
    DeleteObject(brush);
}

} // namespace

// Draws up to two rings, the outer before the inner, on a copy of the rectangle. The caller's
// rectangle changes only with BF_ADJUST.
BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags) {
    if (!hdc || !qrc) return FALSE;
    RECT r = *qrc;
    const UINT sides = grfFlags & BF_RECT;
    const COLORREF light = GetSysColor(COLOR_3DLIGHT), highlight = GetSysColor(COLOR_3DHILIGHT);
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        // The raised form wins if both outer bits are set.
        if (edge & BDR_RAISEDOUTER)
            Ring(hdc, r, sides, light, dark);
        else
            Ring(hdc, r, sides, shadow, highlight);
        // Only sides that were drawn move inwards, so the inner ring lies directly inside the
        // outer one. With both rings on all sides, (0,0,20,10) ends as (2,2,18,8).
        if (sides & BF_LEFT) ++r.left;
        if (sides & BF_TOP) ++r.top;
        if (sides & BF_RIGHT) --r.right;
        if (sides & BF_BOTTOM) --r.bottom;
    }
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        if (edge & BDR_RAISEDINNER)
            Ring(hdc, r, sides, highlight, shadow);
        else
            Ring(hdc, r, sides, dark, light);
        if (sides & BF_LEFT) ++r.left;
        if (sides & BF_TOP) ++r.top;
        if (sides & BF_RIGHT) --r.right;
        if (sides & BF_BOTTOM) --r.bottom;
    }
    if (grfFlags & BF_ADJUST) *qrc = r;
    return TRUE;
}

BOOL DrawStateA(HDC hdc, HBRUSH, DRAWSTATEPROC, LPARAM lData, WPARAM, int x, int y, int cx, int cy,
                UINT uFlags) {
    // The low four bits of the flags give the kind of picture, and only bitmaps are drawn.
    if (!hdc || (uFlags & 0x000F) != DST_BITMAP) return FALSE;
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(lData);
    const QImage* image = bitmap ? GetBitmapImage(bitmap) : nullptr;
    if (!image || image->isNull()) return FALSE;
    if (cx <= 0) cx = image->width();
    if (cy <= 0) cy = image->height();
    if (uFlags & DSS_DISABLED) {
        const QImage rgb = image->convertToFormat(QImage::Format_RGB32);
        // The highlight goes one pixel right and down and must come first: the shadow copy is
        // painted over it, leaving a light rim that looks engraved.
        PaintInk(hdc, rgb, x + 1, y + 1, cx, cy, GetSysColor(COLOR_3DHILIGHT));
        PaintInk(hdc, rgb, x, y, cx, cy, GetSysColor(COLOR_3DSHADOW));
        return TRUE;
    }
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    const BOOL done = BitBlt(hdc, x, y, cx, cy, mem, 0, 0, SRCCOPY);
    // The bitmap is deselected before its context is deleted, as it still belongs to the caller.
    SelectObject(mem, old);
    DeleteDC(mem);
    return done;
}
