// Icons, cursors and image lists. An icon is a picture with transparency; drawing it into a
// device context goes through a mask, as on Windows, so recording devices see the blits.
#pragma once
#include <QImage>

#include <vector>

#include "platform/afxwin/CmdTarget.h"
#include "platform/gdi/GdiObject.h"

class QCursor;

// Icons.
HICON QmCreateIcon(const QImage& image);
// The icon's picture (null for a null handle).
QImage QmIconImage(HICON hIcon);
HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName); // MAKEINTRESOURCE ids: resources or IDI_ icons
inline HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName) {
    return LoadIconA(hInstance, lpIconName);
}
HICON CopyIcon(HICON hIcon);
BOOL DestroyIcon(HICON hIcon);
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);
BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                HBRUSH hbrFlickerFreeDraw, UINT diFlags);

// Cursors.
HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName); // resources or IDC_ cursors
inline HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName) {
    return LoadCursorA(hInstance, lpCursorName);
}
HCURSOR QmCreateCursor(const QImage& image, int hotX, int hotY);
// Sets the cursor of the window under the mouse (or the capture); gives the previous one.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
// Moves the pointer to a screen point, and confines it to a screen rectangle (null frees it).
// Best effort: X11 moves the pointer, Wayland and offscreen do not, and nothing confines it.
// Each request is recorded for tests.
BOOL SetCursorPos(int x, int y);
BOOL ClipCursor(const RECT* lpRect);
struct QmPointerRequest {
    enum Kind { Move, Clip, Free } kind;
    RECT rect; // the point as a 1 x 1 rectangle for a move
};
std::vector<QmPointerRequest>& QmPointerRequests();
BOOL DestroyCursor(HCURSOR hCursor);
const QCursor* QmCursorOf(HCURSOR hCursor);

// Image lists: equal-sized pictures by index.
#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020
#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
#define ILD_MASK 0x0010
#define ILD_SELECTED 0x0004
#define ILD_FOCUS ILD_SELECTED
#define CLR_NONE 0xFFFFFFFF
#define CLR_DEFAULT 0xFF000000

class CImageList : public CObject {
public:
    CImageList() = default;
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // The bitmap resource cut into pictures cx wide; crMask is the transparent colour.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL DeleteImageList();
    HIMAGELIST GetSafeHandle() const { return this ? m_hImageList : nullptr; }
    operator HIMAGELIST() const { return GetSafeHandle(); }
    static CImageList* FromHandle(HIMAGELIST h);

    int GetImageCount() const;
    BOOL GetIconSize(int* cx, int* cy) const;
    int Add(HICON hIcon);
    // The bitmap cut into pictures of the list's width; pixels of crMask become transparent.
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    BOOL Replace(int nImage, HICON hIcon);
    BOOL Remove(int nImage);
    HICON ExtractIcon(int nImage);
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
    COLORREF SetBkColor(COLORREF cr);
    // The picture (ARGB) of an index; null when out of range.
    QImage GetImage(int nImage) const;

    HIMAGELIST m_hImageList = nullptr;
};
