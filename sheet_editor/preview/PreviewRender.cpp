// Page 1 of a print file as a picture: the sheet editor's load pipeline reads the file, the
// model lays the sheet out as the sheet view does at 100 %, and the drawing layer paints the page
// into a 32-bit bitmap, whose bits leave as a packed DIB. Every failure on the way gives null.
#include "sheet_editor/preview/PreviewRender.h"

#include <QGuiApplication>

#include "model/draw/GdiResourceSet.h"
#include "model/draw/Mapper.h"
#include "model/sheet/EditPrint.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "sheet_editor/view/SheetPaint.h"
#include "storage/PrintStorage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

const int kScreenDpi = 96;
const int kZoom = 100;
// A page beyond this many pixels a side is no sheet of paper at 100 %.
const int kMaxSide = 8000;

// The load's messages go nowhere: a preview asks nobody.
class CSilentSink : public IStorageMessageSink {
public:
    void ShowMessage(const CStringW&) override {}
};

bool CanDraw() {
    // Text needs the fonts of a GUI application; the host has one.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Lays the loaded sheet out and paints page 1.
void* PaintFirstPage(CEditPrint* pSheet) {
    CEditMapper mapper;
    mapper.SetResolution(kScreenDpi, kScreenDpi, kZoom);
    // As the view does: a sheet in vertical writing is laid out and drawn turned.
    mapper.m_bVertical = pSheet->m_Layout.nVertical ? TRUE : FALSE;
    {
        CDC measure;
        if (!measure.CreateCompatibleDC(nullptr)) return nullptr;
        if (!LayoutSheetOn(&measure, &mapper, pSheet)) return nullptr;
    }
    if (pSheet->m_nPageCount < 1) return nullptr;
    RECT page = SheetPageRect(pSheet, 1);
    mapper.DocToDeviceRect(&page);
    const int width = page.right - page.left, height = page.bottom - page.top;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;

    // The sheet is drawn as the view draws it, from the sheet's origin (the pages' gap
    // included), then page 1 is copied out: not every primitive of the drawing follows a moved
    // window origin. Only a page left of or above the origin (vertical writing) needs one.
    const POINT origin{std::min(page.left, (LONG)0), std::min(page.top, (LONG)0)};
    const int wholeWidth = page.right - origin.x, wholeHeight = page.bottom - origin.y;
    if (wholeWidth > kMaxSide || wholeHeight > kMaxSide) return nullptr;
    CDC sheetDC, dc;
    if (!sheetDC.CreateCompatibleDC(nullptr) || !dc.CreateCompatibleDC(nullptr)) return nullptr;
    HBITMAP whole = CreateBitmap(wholeWidth, wholeHeight, 1, 32, nullptr);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    if (!whole || !bitmap) {
        if (whole) DeleteObject(whole);
        if (bitmap) DeleteObject(bitmap);
        return nullptr;
    }
    HGDIOBJ oldWhole = ::SelectObject(sheetDC.GetSafeHdc(), whole);
    const RECT all{0, 0, wholeWidth, wholeHeight};
    CBrush paper(RGB(0xFF, 0xFF, 0xFF));
    sheetDC.FillRect(&all, &paper);
    sheetDC.SetWindowOrg(origin.x, origin.y);
    sheetDC.IntersectClipRect(&page);
    DrawSheet(&sheetDC, &mapper, pSheet, nullptr);
    sheetDC.SetWindowOrg(0, 0);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
    dc.BitBlt(0, 0, width, height, &sheetDC, page.left - origin.x, page.top - origin.y, SRCCOPY);
    ::SelectObject(sheetDC.GetSafeHdc(), oldWhole);
    DeleteObject(whole);

    const size_t rowBytes = (size_t)width * 4;
    const size_t size = sizeof(BITMAPINFOHEADER) + rowBytes * (size_t)height;
    auto* block = static_cast<unsigned char*>(std::malloc(size));
    if (block) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height; // bottom-up
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        info.bmiHeader.biSizeImage = (DWORD)(rowBytes * (size_t)height);
        ::SelectObject(dc.GetSafeHdc(), old);
        old = nullptr;
        if (GetDIBits(dc.GetSafeHdc(), bitmap, 0, (UINT)height, block + sizeof(BITMAPINFOHEADER), &info,
                      DIB_RGB_COLORS) != height) {
            std::free(block);
            block = nullptr;
        } else {
            std::memcpy(block, &info.bmiHeader, sizeof(BITMAPINFOHEADER));
        }
    }
    if (old) ::SelectObject(dc.GetSafeHdc(), old);
    DeleteObject(bitmap);
    return block;
}

void* Render(const char* path, const std::function<BOOL(CPrintStorage&, CEditPrint&)>& load) {
    if (!path || !*path || !CanDraw()) return nullptr;
    try {
        static const bool resources = (CreateGdiResources(), true);
        (void)resources;
        CSilentSink sink;
        CPrintStorage storage;
        CEditPrint sheet;
        storage.GetStorageContext().m_pMessages = &sink;
        storage.GetStorageContext().m_pSheet = &sheet;
        storage.GetStorageContext().SetPath(path);
        sheet.SetFilePath(path);
        if (!load(storage, sheet)) return nullptr;
        return PaintFirstPage(&sheet);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

void* RenderPreviewDib(const char* printFile) {
    return Render(printFile, [printFile](CPrintStorage& storage, CEditPrint& sheet) {
        return storage.LoadXml(&sheet, printFile);
    });
}

void* RenderPreviewDibFromText(const char16_t* text, size_t length, const char* path) {
    if (!text) return nullptr;
    return Render(path, [&](CPrintStorage& storage, CEditPrint& sheet) {
        return storage.LoadXmlText(&sheet, CStringW(text, (int)length));
    });
}
