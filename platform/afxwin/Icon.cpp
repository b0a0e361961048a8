/*
 * Implements the icons, cursors and image lists of the Windows API over QImage and QCursor. Each
 * handle is the address of a small heap object; icons and image lists are also entered in a set of
 * live objects, which is checked before a handle is used, so one that is not in the set is
 * refused. Icons reach a device context through DrawIconEx, and image lists draw the same way by
 * means of a temporary icon. Loaded icons and cursors are cached by resource id and shared.
 * SetCursorPos and ClipCursor also record their requests in one shared list.
 */
#include "platform/afxwin/Icon.h"

#include <QApplication>
#include <QCursor>
#include <QStyle>

#include "platform/afxwin/Resources.h"
#include "platform/afxwin/WinApp.h"
#include "platform/afxwin/WndState.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/GdiApi.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

struct IconData {
    QImage image;
};
// Cursor handles are not kept in a set of live ones, so QmCursorOf may only be given null or a
// handle made here.
struct CursorData {
    QCursor cursor;
};
struct ImageListData {
    int cx = 16, cy = 16;
    std::vector<QImage> images;
    COLORREF bk = CLR_NONE;
};

std::unordered_set<IconData*>& Icons() {
    static std::unordered_set<IconData*> s;
    return s;
}
std::unordered_set<ImageListData*>& Lists() {
    static std::unordered_set<ImageListData*> s;
    return s;
}

IconData* AsIcon(HICON h) {
    auto* d = reinterpret_cast<IconData*>(h);
    // The pointer is only compared with the set and never followed unless it is found there.
    return d && Icons().count(d) ? d : nullptr;
}
ImageListData* AsList(HIMAGELIST h) {
    auto* d = reinterpret_cast<ImageListData*>(h);
    return d && Lists().count(d) ? d : nullptr;
}

QImage StandardIconImage(uintptr_t id) {
    AfxEnsureQtApplication();
    QStyle::StandardPixmap sp;
    switch (id) {
    case 32513:
        sp = QStyle::SP_MessageBoxCritical;
        break;
    case 32514:
        sp = QStyle::SP_MessageBoxQuestion;
        break;
    case 32515:
        sp = QStyle::SP_MessageBoxWarning;
        break;
    case 32516:
        sp = QStyle::SP_MessageBoxInformation;
        break;
    default:
        sp = QStyle::SP_DesktopIcon;
        break;
    }
    return QApplication::style()->standardIcon(sp).pixmap(32, 32).toImage().convertToFormat(
        QImage::Format_ARGB32);
}

HCURSOR g_current = nullptr;

} // namespace

HICON QmCreateIcon(const QImage& image) {
    if (image.isNull()) return nullptr;
    // One format for all icons lets DrawIconEx rely on an alpha channel. The handle lives until
    // DestroyIcon.
    auto* d = new IconData{image.convertToFormat(QImage::Format_ARGB32)};
    Icons().insert(d);
    return reinterpret_cast<HICON>(d);
}

QImage QmIconImage(HICON hIcon) {
    IconData* d = AsIcon(hIcon);
    return d ? d->image : QImage();
}

HICON LoadIconA(HINSTANCE, LPCSTR lpIconName) {
    const uintptr_t id = (uintptr_t)lpIconName;
    // Values above 0xFFFF are pointers to names, not integer ids; names are not looked up.
    if (id > 0xFFFF) return nullptr;
    if (id >= 32512 && id <= 32517) {
        static std::unordered_map<uintptr_t, HICON> standard;
        // The reference is the cache slot itself: a failed load leaves it null and is tried again
        // next time. The handle is shared by later loads of this id, so use CopyIcon for one that
        // will be destroyed.
        HICON& h = standard[id];
        if (!h) h = QmCreateIcon(StandardIconImage(id));
        return h;
    }
    static std::unordered_map<uintptr_t, HICON> loaded;
    HICON& h = loaded[id];
    if (!h) h = QmCreateIcon(AfxLoadIconImage((UINT)id));
    return h;
}

HICON CopyIcon(HICON hIcon) {
    IconData* d = AsIcon(hIcon);
    return d ? QmCreateIcon(d->image) : nullptr;
}

BOOL DestroyIcon(HICON hIcon) {
    IconData* d = AsIcon(hIcon);
    if (!d) return FALSE;
    Icons().erase(d);
    delete d;
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON hIcon, int cx, int cy, UINT, HBRUSH, UINT diFlags) {
    IconData* d = AsIcon(hIcon);
    if (!d || !hdc) return FALSE;
    QImage img = d->image;
    // Zero or less means the picture's own size, which is what DrawIcon asks for.
    if (cx <= 0) cx = img.width();
    if (cy <= 0) cy = img.height();
    if (cx != img.width() || cy != img.height())
        img = img.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A mask white where the icon is transparent, and the picture black there: AND, then XOR.
    QImage mask(cx, cy, QImage::Format_RGB32), color(cx, cy, QImage::Format_RGB32);
    for (int j = 0; j < cy; ++j)
        for (int i = 0; i < cx; ++i) {
            QRgb p = img.pixel(i, j);
            // Raster operations have no partial transparency, so alpha is cut at the middle: 127
            // is left out, 128 is drawn in full.
            const bool opaque = qAlpha(p) >= 128;
            mask.setPixel(i, j, opaque ? 0xFF000000u : 0xFFFFFFFFu);
            color.setPixel(i, j, opaque ? (p | 0xFF000000u) : 0xFF000000u);
        }
    HDC mem = CreateCompatibleDC(hdc);
    auto blit = [&](const QImage& src, DWORD rop) {
        HBITMAP bm = CreateBitmapFromImage(src);
        HGDIOBJ old = SelectObject(mem, bm);
        BitBlt(hdc, x, y, cx, cy, mem, 0, 0, rop);
        SelectObject(mem, old);
        DeleteObject(bm);
    };
    // An opaque pixel clears the target and then sets it: 0x336699 AND 0 is 0, and XOR 0xFF8000
    // gives 0xFF8000. A transparent one leaves 0x336699. Without the mask the colour is copied
    // plainly, with black where the icon is transparent.
    if (diFlags & DI_MASK) blit(mask, SRCAND);
    if (diFlags & DI_IMAGE) blit(color, (diFlags & DI_MASK) ? SRCINVERT : SRCCOPY);
    DeleteDC(mem);
    return TRUE;
}

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon) {
    return DrawIconEx(hDC, x, y, hIcon, 0, 0, 0, nullptr, DI_NORMAL);
}

void QmSetWindowIcon(CWnd* pWnd, HICON hIcon) {
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    IconData* d = AsIcon(hIcon);
    if (w && d) w->setWindowIcon(QIcon(QPixmap::fromImage(d->image)));
}

// Cursors.

HCURSOR QmCreateCursor(const QImage& image, int hotX, int hotY) {
    if (image.isNull()) return nullptr;
    return reinterpret_cast<HCURSOR>(new CursorData{QCursor(QPixmap::fromImage(image), hotX, hotY)});
}

const QCursor* QmCursorOf(HCURSOR hCursor) {
    return hCursor ? &reinterpret_cast<CursorData*>(hCursor)->cursor : nullptr;
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR lpCursorName) {
    AfxEnsureQtApplication();
    const uintptr_t id = (uintptr_t)lpCursorName;
    static std::unordered_map<uintptr_t, HCURSOR> cache;
    HCURSOR& h = cache[id];
    if (h) return h;
    static const std::unordered_map<uintptr_t, Qt::CursorShape> shapes = {
        {32512, Qt::ArrowCursor},     {32513, Qt::IBeamCursor},     {32514, Qt::WaitCursor},
        {32515, Qt::CrossCursor},     {32516, Qt::UpArrowCursor},   {32642, Qt::SizeFDiagCursor},
        {32643, Qt::SizeBDiagCursor}, {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},
        {32646, Qt::SizeAllCursor},   {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor},
        {32650, Qt::BusyCursor}};
    auto it = shapes.find(id);
    if (it != shapes.end()) {
        h = reinterpret_cast<HCURSOR>(new CursorData{QCursor(it->second)});
    } else if (id <= 0xFFFF) {
        QImage img = AfxLoadCursorImage((UINT)id);
        // The hot spot is set at the centre, 16,16 for a 32 by 32 picture. An empty picture gives
        // null, which leaves the cache slot unfilled, so the next call loads again.
        h = QmCreateCursor(img, img.width() / 2, img.height() / 2);
    }
    return h;
}

HCURSOR SetCursor(HCURSOR hCursor) {
    HCURSOR old = g_current;
    g_current = hCursor;
    // The cursor belongs to the window that has the mouse: the capture, else the one whose
    // WM_SETCURSOR runs, else the one under the pointer.
    QWidget* w = CWnd::GetCapture() ? CWnd::GetCapture()->GetWidget() : AfxGetCursorWidget();
    if (!w) w = QApplication::widgetAt(QCursor::pos());
    if (w) {
        // A null handle hides the pointer over that widget.
        if (const QCursor* c = QmCursorOf(hCursor))
            w->setCursor(*c);
        else
            w->setCursor(Qt::BlankCursor);
    }
    return old;
}

HCURSOR GetCursor() {
    return g_current;
}

BOOL DestroyCursor(HCURSOR) {
    return TRUE; // cursors live as long as the program
}

// Image lists.

CImageList::~CImageList() {
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
    DeleteImageList();
    auto* d = new ImageListData;
    d->cx = cx, d->cy = cy;
    Lists().insert(d);
    m_hImageList = reinterpret_cast<HIMAGELIST>(d);
    return TRUE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int, COLORREF crMask) {
    QImage img = AfxLoadBitmapImage(nBitmapID);
    // Tested before the old list is dropped, so a failed load leaves it in place. Add steps along
    // the strip by cx, which therefore has to be positive.
    if (img.isNull() || cx <= 0) return FALSE;
    Create(cx, img.height(), ILC_COLOR32 | ILC_MASK, 0, 0);
    HBITMAP bm = CreateBitmapFromImage(img);
    CBitmap b;
    b.Attach(bm);
    Add(&b, crMask);
    return TRUE;
}

BOOL CImageList::DeleteImageList() {
    ImageListData* d = AsList(m_hImageList);
    if (!d) return FALSE;
    Lists().erase(d);
    delete d;
    m_hImageList = nullptr;
    return TRUE;
}

CImageList* CImageList::FromHandle(HIMAGELIST h) {
    static std::unordered_map<HIMAGELIST, CImageList*> wrappers;
    if (!AsList(h)) return nullptr;
    // One wrapper per handle stays in the map for good. Callers must not delete it, because its
    // destructor would delete the list as well.
    CImageList*& w = wrappers[h];
    if (!w) w = new CImageList;
    w->m_hImageList = h;
    return w;
}

int CImageList::GetImageCount() const {
    ImageListData* d = AsList(m_hImageList);
    return d ? (int)d->images.size() : 0;
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const {
    ImageListData* d = AsList(m_hImageList);
    if (!d) return FALSE;
    if (cx) *cx = d->cx;
    if (cy) *cy = d->cy;
    return TRUE;
}

int CImageList::Add(HICON hIcon) {
    ImageListData* d = AsList(m_hImageList);
    QImage img = QmIconImage(hIcon);
    if (!d || img.isNull()) return -1;
    d->images.push_back(img.scaled(d->cx, d->cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return (int)d->images.size() - 1;
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
    ImageListData* d = AsList(m_hImageList);
    const QImage* src = pbmImage ? GetBitmapImage(*pbmImage) : nullptr;
    if (!d || !src || src->isNull()) return -1;
    const int first = (int)d->images.size();
    // COLORREF keeps red in the low byte and QRgb keeps blue there, so the colour is rebuilt:
    // RGB(255,128,0) is 0x000080FF and becomes 0xFFFF8000.
    const QRgb key = qRgb(GetRValue(crMask), GetGValue(crMask), GetBValue(crMask));
    // Only whole cells are taken: a strip 70 wide with cx 16 gives four images and drops the last
    // 6 columns. The result is the index of the first one added.
    for (int x = 0; x + d->cx <= src->width(); x += d->cx) {
        QImage part =
            src->copy(x, 0, d->cx, std::min(d->cy, src->height())).convertToFormat(QImage::Format_ARGB32);
        // Alpha is left out of the comparison, and matching pixels become fully transparent.
        // CLR_NONE keeps the picture as it is.
        if (crMask != CLR_NONE)
            for (int j = 0; j < part.height(); ++j)
                for (int i = 0; i < part.width(); ++i)
                    if ((part.pixel(i, j) & 0xFFFFFF) == (key & 0xFFFFFF)) part.setPixel(i, j, 0);
        d->images.push_back(part);
    }
    return first;
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
    ImageListData* d = AsList(m_hImageList);
    const QImage* src = pbmImage ? GetBitmapImage(*pbmImage) : nullptr;
    const QImage* mask = pbmMask ? GetBitmapImage(*pbmMask) : nullptr;
    if (!d || !src) return -1;
    const int first = (int)d->images.size();
    for (int x = 0; x + d->cx <= src->width(); x += d->cx) {
        QImage part = src->copy(x, 0, d->cx, d->cy).convertToFormat(QImage::Format_ARGB32);
        // White in the mask means transparent. The mask is read at x + i because it is one strip
        // laid out like the whole picture; pixels beyond its edge stay unchanged.
        if (mask)
            for (int j = 0; j < part.height() && j < mask->height(); ++j)
                for (int i = 0; i < part.width() && x + i < mask->width(); ++i)
                    if ((mask->pixel(x + i, j) & 0xFFFFFF) == 0xFFFFFF) part.setPixel(i, j, 0);
        d->images.push_back(part);
    }
    return first;
}

BOOL CImageList::Replace(int nImage, HICON hIcon) {
    ImageListData* d = AsList(m_hImageList);
    QImage img = QmIconImage(hIcon);
    if (!d || img.isNull() || nImage < 0 || nImage >= (int)d->images.size()) return FALSE;
    d->images[(size_t)nImage] = img.scaled(d->cx, d->cy);
    return TRUE;
}

BOOL CImageList::Remove(int nImage) {
    ImageListData* d = AsList(m_hImageList);
    if (!d) return FALSE;
    if (nImage == -1) {
        d->images.clear();
        return TRUE;
    }
    if (nImage < 0 || nImage >= (int)d->images.size()) return FALSE;
    // Later images move down by one, so indexes held elsewhere change: after removing 1, the
    // former 2 is 1.
    d->images.erase(d->images.begin() + nImage);
    return TRUE;
}

QImage CImageList::GetImage(int nImage) const {
    ImageListData* d = AsList(m_hImageList);
    if (!d || nImage < 0 || nImage >= (int)d->images.size()) return QImage();
    return d->images[(size_t)nImage];
}

HICON CImageList::ExtractIcon(int nImage) {
    QImage img = GetImage(nImage);
    return img.isNull() ? nullptr : QmCreateIcon(img);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT) {
    QImage img = GetImage(nImage);
    if (!pDC || img.isNull()) return FALSE;
    // Going through an icon gives the picture DrawIconEx's handling of transparency. The icon is
    // temporary and must be destroyed here, or each draw would leave one in the live set.
    HICON h = QmCreateIcon(img);
    BOOL ok = DrawIcon(pDC->m_hDC, pt.x, pt.y, h);
    DestroyIcon(h);
    return ok;
}

COLORREF CImageList::SetBkColor(COLORREF cr) {
    ImageListData* d = AsList(m_hImageList);
    if (!d) return CLR_NONE;
    COLORREF old = d->bk;
    d->bk = cr;
    return old;
}

std::vector<QmPointerRequest>& QmPointerRequests() {
    static std::vector<QmPointerRequest> requests;
    return requests;
}

BOOL SetCursorPos(int x, int y) {
    // A move is recorded as a rectangle of one pixel: 10,20 becomes 10,20,11,21.
    QmPointerRequests().push_back({QmPointerRequest::Move, RECT{x, y, x + 1, y + 1}});
    QCursor::setPos(x, y);
    return TRUE;
}

BOOL ClipCursor(const RECT* lpRect) {
    // The clip is only recorded here; a null rectangle is recorded as Free, with an empty one.
    QmPointerRequests().push_back(
        lpRect ? QmPointerRequest{QmPointerRequest::Clip, *lpRect} : QmPointerRequest{QmPointerRequest::Free, RECT{}});
    return TRUE;
}
