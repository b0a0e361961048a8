/*
 * Runs the formula through its own layout, arrange and draw steps against an off-screen context.
 * Layout comes first because the bitmap takes its size from what layout measured. The caller owns
 * the returned bitmap and must delete it; null means that the context or the bitmap could not be
 * made, or that a step threw.
 */
#include "model/formula/EditMath.h"

#include "model/draw/Mapper.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SystemMetrics.h"

// A screen drawing of the formula at 100 % on a white one-bit bitmap exactly as large as the
// formula.
HBITMAP CEditEditMath::RenderToBitmap() {
    HBITMAP result = nullptr;
    HDC hMem = nullptr;
    CDC dc;
    try {
        HDC hScreen = ::GetDC(nullptr);
        hMem = ::CreateCompatibleDC(hScreen);
        ::ReleaseDC(nullptr, hScreen);
        if (!hMem) return nullptr;
        dc.Attach(hMem);

        CEditMapper mapper;
        mapper.SetFromDC(&dc, 100);
        // The formula may use up to a whole screen of room, converted from pixels to document
        // units for the layout.
        RECT area = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        mapper.DeviceToDocRect(&area);
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        ctx.x = area.left;
        ctx.y = area.top;
        ctx.nAvailWidth = ctx.nFullWidth = area.right - area.left;
        ctx.nAvailHeight = area.bottom - area.top;
        Layout(&dc, &mapper, &ctx);
        Arrange(&ctx, 0);

        SIZE size = {m_Layout.nWidth, m_Layout.nHeight};
        mapper.DocToDeviceSize(&size);
        // A fresh memory context holds a monochrome bitmap, so this one is monochrome too.
        CBitmap bitmap;
        if (bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy)) {
            CBitmap* pOld = dc.SelectObject(&bitmap);
            dc.PatBlt(0, 0, size.cx, size.cy, WHITENESS);
            Draw(&dc, &mapper, &ctx);
            // The bitmap must be out of the context before its handle is given away.
            dc.SelectObject(pOld);
            result = (HBITMAP)bitmap.Detach();
        }
    } catch (CException* ex) {
        ex->Delete();
        if (result) ::DeleteObject(result);
        result = nullptr;
    } catch (...) {
        if (result) ::DeleteObject(result);
        result = nullptr;
    }
    if (hMem) {
        // Detaching first keeps the CDC destructor from deleting the same context again.
        dc.Detach();
        ::DeleteDC(hMem);
    }
    return result;
}
