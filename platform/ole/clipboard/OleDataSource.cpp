/*
 * Gathers memory blocks by format and hands byte copies of them to the UI services as one
 * clipboard content. A client item reaches the same call by another path: it serializes itself
 * into memory, adds a picture of its presentation when one can be drawn, and sends both. The data
 * source owns its blocks until they are replaced or emptied, and SetClipboard leaves them in
 * place.
 */
#include "platform/ole/clipboard/OleDataSource.h"

#include "platform/afx/Archive.h"
#include "platform/afx/MemFile.h"
#include "platform/afxwin/UiServices.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/GdiApi.h"
#include "platform/imaging/DibImage.h"
#include "platform/ole/OleClientItem.h"
#include "platform/win/MulDiv.h"

#include <QImage>

#include <cstdlib>
#include <cstring>

const char kEmbedSourceFormat[] = "Embed Source";

namespace {

// An object's picture is drawn at the screen's resolution.
const int kPixelsPerInch = 96;
const int kUnitsPerInch = 2540; // 0.01 mm

// Copies the bytes and leaves the block with its owner; an empty block or one that cannot be
// locked gives an empty vector.
std::vector<BYTE> BytesOf(HGLOBAL block) {
    std::vector<BYTE> bytes(GlobalSize(block));
    if (bytes.empty()) return bytes;
    const void* p = GlobalLock(block);
    if (!p) return std::vector<BYTE>();
    std::memcpy(bytes.data(), p, bytes.size());
    GlobalUnlock(block);
    return bytes;
}

} // namespace

COleDataSource::~COleDataSource() {
    Empty();
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal) {
    if (!hGlobal) return;
    for (Entry& e : m_entries)
        if (e.format == cfFormat) {
            GlobalFree(e.block);
            e.block = hGlobal;
            return;
        }
    m_entries.push_back(Entry{cfFormat, hGlobal});
}

BOOL COleDataSource::SetClipboard() {
    std::vector<CClipboardItem> items;
    for (const Entry& e : m_entries) items.push_back(CClipboardItem{e.format, BytesOf(e.block)});
    return AfxGetUiServices()->SetClipboard(items);
}

void COleDataSource::Empty() {
    for (Entry& e : m_entries) GlobalFree(e.block);
    m_entries.clear();
}

BOOL COleClientItem::CopyToClipboard(BOOL) {
    if (IsBlank()) return FALSE;
    std::vector<BYTE> stored;
    try {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        Serialize(ar);
        // Closed before the length is read, since the archive may still hold buffered bytes.
        ar.Close();
        const ULONGLONG length = file.GetLength();
        // Detach hands the buffer over, so it has to be freed here after the copy.
        BYTE* bytes = file.Detach();
        stored.assign(bytes, bytes + length);
        std::free(bytes);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    std::vector<CClipboardItem> items{{RegisterClipboardFormatA(kEmbedSourceFormat), stored}};
    // The picture: the presentation drawn on white at the object's extent.
    SIZE extent{0, 0};
    // Without a presentation or a positive extent the object goes out in its stored form alone.
    if (m_hPresentation && GetCachedExtent(&extent) && extent.cx > 0 && extent.cy > 0) {
        // An extent of 5080 gives 5080 * 96 / 2540 = 192 pixels; a very small one can round to 0,
        // and then no bitmap is made.
        const int w = MulDiv(extent.cx, kPixelsPerInch, kUnitsPerInch);
        const int h = MulDiv(extent.cy, kPixelsPerInch, kUnitsPerInch);
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = w > 0 && h > 0 ? CreateBitmap(w, h, 1, 32, nullptr) : nullptr;
        if (dc && bitmap) {
            HGDIOBJ old = SelectObject(dc, bitmap);
            PatBlt(dc, 0, 0, w, h, WHITENESS);
            const RECT bounds{0, 0, w, h};
            PlayEnhMetaFile(dc, m_hPresentation, &bounds);
            const QImage* image = GetDCImage(dc);
            if (HGLOBAL dib = image ? ImageToDib(*image, 24) : nullptr) {
                items.push_back(CClipboardItem{CF_DIB, BytesOf(dib)});
                GlobalFree(dib);
            }
            // The bitmap must be out of the DC before it can be deleted.
            SelectObject(dc, old);
        }
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
    }
    return AfxGetUiServices()->SetClipboard(items);
}
