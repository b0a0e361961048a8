// The preview window and its failures.
#include "question_search/QmpViewer.h"

#include "platform/afxwin/UiServices.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "question_search/data/SearchMessage.h"

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>

namespace xmldom {
// Shows the picture of a print file in a scrollable child window. Create takes one counted use of
// the shared library. ShowFile then has the library's entry make a packed DIB, copies it into a
// bitmap and lets UpdateImage reset the ranges and the position. Scroll bars, keys and the wheel
// end in ScrollTo, which clamps the position and redraws, and Draw copies the visible part. Create
// has to come before ShowFile, because a path without a loaded library ends in kImageNotMade.
// Destroying the window gives back the bitmap and the library use.
void InstallCountingAllocator(); // platform/xml/XmlState.h, which needs libxml2's headers
}

void* QmpViewer::s_hLibrary = nullptr;
MAKE_PREVIEW_BITMAP QmpViewer::s_pEntry = nullptr;
int QmpViewer::s_nUseCount = 0;
CRect QmpViewer::s_rcPreviousClient{0, 0, 0, 0};

namespace {

// No page of paper at 100 % comes near this many pixels a side.
const LONG kMaxPictureSide = 16000;

// The packed DIB the library hands over as a bitmap of this layer; null when its header is not
// the one the library writes.
HBITMAP BitmapFromPackedDib(const void* pDib) {
    const auto* header = static_cast<const BITMAPINFOHEADER*>(pDib);
    // The header comes from the library, so it is checked before its sizes are used. A negative
    // height is a top-down picture and is accepted, hence the test of its magnitude. At the
    // largest sides the pixels take 16000 * 16000 * 4 = 1,024,000,000 bytes, which still fits a
    // signed 32-bit size.
    if (header->biSize != sizeof(BITMAPINFOHEADER) || header->biBitCount != 32 || header->biPlanes != 1 ||
        header->biCompression != BI_RGB || header->biWidth <= 0 || header->biWidth > kMaxPictureSide ||
        header->biHeight == 0 || std::abs(header->biHeight) > kMaxPictureSide)
        return nullptr;
    CDC screen;
    if (!screen.CreateCompatibleDC(nullptr)) return nullptr;
    // A 32-bit BI_RGB picture has no colour table here, so the pixels start right after the
    // header.
    return CreateDIBitmap(screen.GetSafeHdc(), header, CBM_INIT, header + 1,
                          reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS);
}

} // namespace

CString QmpViewerException::MessageOf(int nCode) {
    switch (nCode) {
    case kLibraryNotLoaded:
        return CString(u"TolvaPV.dll の読込に失敗しました。");
    case kImageNotMade:
        return CString(u"プレビューイメージの作成に失敗しました。");
    default:
        return CString(u"プレビュー作成中にエラーが発生しました。");
    }
}

void QmpViewerException::ShowMessage() {
    SearchMessageBox(nullptr, MessageOf(m_nCode), MB_OK);
}

BEGIN_MESSAGE_MAP(QmpViewer, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_DESTROY()
END_MESSAGE_MAP()

QmpViewer::~QmpViewer() {
    // Destroying the window runs OnDestroy, which already frees the bitmap and the library use.
    // The steps below serve a viewer without a window and do nothing the second time.
    if (GetSafeHwnd()) DestroyWindow();
    FreeBitmap();
    if (m_bHoldsLibrary) {
        m_bHoldsLibrary = false;
        UnloadPreviewLibrary();
    }
}

BOOL QmpViewer::Create(UINT nID, const RECT& rect, CWnd* pParent) {
    LoadPreviewLibrary();
    // Set only after the load has returned. A load that throws has taken its own count back, and
    // the destructor must not do so again.
    m_bHoldsLibrary = true;
    if (!CreateEx(WS_EX_CLIENTEDGE, nullptr, "QmpViewer", WS_CHILD | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL,
                  rect, pParent, nID)) {
        m_bHoldsLibrary = false;
        UnloadPreviewLibrary();
        return FALSE;
    }
    ShowWindow(SW_SHOW);
    // A picture set before the window existed only had its size recorded, so it gets its scroll
    // ranges here.
    UpdateImage();
    return TRUE;
}

void QmpViewer::ShowFile(const char* lpszPath) {
    // Freed first, so that a throw from the next call leaves a null handle and not a deleted one.
    FreeBitmap();
    m_hBitmap = MakeBitmap(lpszPath);
    UpdateImage();
}

void QmpViewer::ShowUnregisteredNotice() {
    FreeBitmap();
    m_hBitmap = LoadNoticeBitmap();
    UpdateImage();
}

void QmpViewer::LoadPreviewLibrary() {
    // Counted before the early return, so that a second viewer also holds a use. Two viewers bring
    // the count to 2, and the library is closed when the second unload brings it to 0.
    ++s_nUseCount;
    if (s_hLibrary) return;
    // Only the library in the install folder: a bare name would be looked for along the
    // loader's search path.
    const CString path = m_strLibraryFolder + "/" + TOLVAPV_FILE_NAME;
    // The library carries its own copy of the XML layer, which gives the process-wide XML
    // libraries its allocation functions and entity loader: it stays mapped after its last
    // dlclose, so that those never point into unmapped code.
    void* h = path.GetLength() > 0 && path[0] == '/' ? dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)
                                                     : nullptr;
    if (!h) {
        const char* why = dlerror();
        // When the path is not absolute, dlopen is not called and dlerror may have no text. The
        // box then names the path itself.
        AfxGetUiServices()->MessageBox(nullptr, CString(why ? why : "No such file: ") + (why ? "" : path),
                                       "Error", MB_OK | MB_ICONINFORMATION);
        --s_nUseCount;
        throw QmpViewerException(QmpViewerException::kLibraryNotLoaded);
    }
    auto entry = reinterpret_cast<MAKE_PREVIEW_BITMAP>(dlsym(h, TOLVAPV_ENTRY_NAME));
    if (!entry) {
        // A library without the entry is closed again and its use taken back, so the statics stay
        // null and a later call tries afresh.
        dlclose(h);
        --s_nUseCount;
        throw QmpViewerException(QmpViewerException::kLibraryNotLoaded);
    }
    s_hLibrary = h;
    s_pEntry = entry;
}

void QmpViewer::UnloadPreviewLibrary() {
    if (s_nUseCount > 0) --s_nUseCount;
    if (s_nUseCount == 0 && s_hLibrary) {
        dlclose(s_hLibrary);
        s_hLibrary = nullptr;
        s_pEntry = nullptr;
    }
}

HBITMAP QmpViewer::MakeBitmap(const char* lpszPath) {
    // No path is not an error: the null handle makes the viewer show an empty background.
    if (!lpszPath || !*lpszPath) return nullptr;
    void* dib = s_pEntry ? s_pEntry(lpszPath) : nullptr;
    // Our own counting allocation functions again, in place of the library's copy of them, so
    // that the limits of this program's XML loads hold.
    xmldom::InstallCountingAllocator();
    HBITMAP h = dib ? BitmapFromPackedDib(dib) : nullptr;
    // CreateDIBitmap has copied the pixels, so the buffer can go before the failure test, which
    // would otherwise leak it. A null pointer is accepted by free.
    std::free(dib);
    if (!h) throw QmpViewerException(QmpViewerException::kImageNotMade);
    return h;
}

HBITMAP QmpViewer::LoadNoticeBitmap() {
    m_NoticeBitmap.DeleteObject();
    if (!m_NoticeBitmap.LoadBitmap(m_bVertical ? IDB_NOTICE_DOWN : IDB_NOTICE_ACROSS))
        throw QmpViewerException(QmpViewerException::kImageNotMade);
    // The handle still belongs to m_NoticeBitmap, which is why FreeBitmap tells it apart from a
    // library picture.
    return m_NoticeBitmap;
}

void QmpViewer::FreeBitmap() {
    // The notice is shown through its own object, which deletes it.
    if (m_hBitmap && m_hBitmap != (HBITMAP)m_NoticeBitmap) DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    // Has to follow the comparison above. Emptied earlier, the object would no longer match
    // m_hBitmap, and the notice would be deleted a second time.
    m_NoticeBitmap.DeleteObject();
}

void QmpViewer::Draw(CDC* pDC) {
    const CRect client = m_rcClient;
    CBrush back(GetSysColor(COLOR_WINDOW));
    pDC->FillRect(&client, &back);
    if (!m_hBitmap) return;
    CDC memory;
    if (!memory.CreateCompatibleDC(pDC)) return;
    // The previous object is kept and selected back at the end, because GDI does not delete a
    // bitmap that is still selected into a DC.
    HGDIOBJ old = ::SelectObject(memory.GetSafeHdc(), m_hBitmap);
    // A vertical picture narrower than the client stands at the right edge: client 800 and picture
    // 600 give x = 200.
    const int x = m_bVertical && client.Width() > m_rcImage.Width() ? client.Width() - m_rcImage.Width() : 0;
    // Only the picture's own pixels: beyond them the background stays.
    const int w = std::min(client.Width(), m_rcImage.Width() - m_ptScroll.x);
    const int h = std::min(client.Height(), m_rcImage.Height() - m_ptScroll.y);
    if (w > 0 && h > 0) pDC->BitBlt(x, 0, w, h, &memory, m_ptScroll.x, m_ptScroll.y, SRCCOPY);
    ::SelectObject(memory.GetSafeHdc(), old);
}

void QmpViewer::UpdateImage() {
    BITMAP bm{};
    if (m_hBitmap && GetObject(m_hBitmap, sizeof bm, &bm))
        m_rcImage = CRect(0, 0, bm.bmWidth, bm.bmHeight);
    else
        m_rcImage = CRect(0, 0, 0, 0);
    if (!GetSafeHwnd()) return;
    // The range covers the whole picture, and Limit takes off the client's extent when a position
    // is clamped.
    SetScrollRange(SB_HORZ, 0, m_rcImage.Width(), FALSE);
    SetScrollRange(SB_VERT, 0, m_rcImage.Height(), FALSE);
    // Must run before ScrollToStart, which works with the m_rcClient that is refreshed here.
    UpdateScrollBars();
    ScrollToStart();
    // The parent also repaints the viewer's area, converted from screen to parent coordinates.
    if (CWnd* parent = GetParent()) {
        CRect r;
        GetWindowRect(&r);
        parent->ScreenToClient(&r);
        parent->InvalidateRect(&r);
    }
    Invalidate();
}

// The largest position of a direction: the range's end less the client's extent, never below 0.
int QmpViewer::Limit(int nBar) const {
    int lo = 0, hi = 0;
    GetScrollRange(nBar, &lo, &hi);
    // A picture 1000 high in a client 400 high can scroll to 600. In a client 1200 high the
    // difference is -200, and the limit is 0.
    const int extent = nBar == SB_HORZ ? m_rcClient.Width() : m_rcClient.Height();
    return std::max(hi - extent, 0);
}

void QmpViewer::UpdateScrollBars() {
    CRect client;
    GetClientRect(&client);
    const int cw = client.Width(), ch = client.Height();
    int x = m_ptScroll.x, y = m_ptScroll.y;
    // Growing past the picture's end pulls the position back: width 500 at x = 400 over a picture
    // 800 wide gives 300. Otherwise a vertical picture shifts by the change in width: from 400 to
    // 450 at x = 200 gives 150, and the right edge stays at 600.
    if (cw + x > m_rcImage.Width())
        x = cw > m_rcImage.Width() ? 0 : m_rcImage.Width() - cw;
    else if (m_bVertical)
        x = std::max(x - (cw - s_rcPreviousClient.Width()), 0); // the right edge stays in place
    if (ch + y > m_rcImage.Height()) y = ch > m_rcImage.Height() ? 0 : m_rcImage.Height() - ch;
    // Stored only now, since the shift above needs the width from before the change.
    s_rcPreviousClient = client;
    m_rcClient = client;
    for (int bar : {SB_HORZ, SB_VERT}) {
        // SIF_PAGE alone changes the thumb's size and leaves the range and the position as they
        // are.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, (UINT)(bar == SB_HORZ ? cw : ch), 0, 0};
        SetScrollInfo(bar, &info, TRUE);
    }
    m_ptScroll = CPoint(x, y);
    SetScrollPos(SB_HORZ, x);
    SetScrollPos(SB_VERT, y);
}

void QmpViewer::ScrollToStart() {
    // Vertical pictures start at their right edge. A picture narrower than the client gives a
    // negative value here, which ScrollTo turns into 0.
    ScrollTo(SB_HORZ, m_bVertical ? m_rcImage.Width() - m_rcClient.Width() : 0);
    ScrollTo(SB_VERT, 0);
}

void QmpViewer::ScrollTo(int nBar, int nPos) {
    // Callers may pass positions outside the range. Limit does not go below 0, so the bounds are
    // in the order that clamp requires.
    nPos = std::clamp(nPos, 0, Limit(nBar));
    if (nBar == SB_HORZ)
        m_ptScroll.x = nPos;
    else
        m_ptScroll.y = nPos;
    if (!GetSafeHwnd()) return;
    SetScrollPos(nBar, nPos);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL QmpViewer::PreTranslateMessage(MSG* pMsg) {
    // The dialog would take these keys for its navigation.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        switch (pMsg->wParam) {
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_SPACE:
        case VK_HOME:
            // Delivered straight to OnKeyDown, and TRUE then ends the message's handling so that
            // the dialog does not act on it too.
            SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void QmpViewer::OnPaint() {
    CPaintDC dc(this);
    Draw(&dc);
}

BOOL QmpViewer::OnEraseBkgnd(CDC*) {
    return TRUE; // Draw paints every pixel
}

void QmpViewer::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A new client size changes the page size and may leave the old position beyond the picture's
    // end.
    UpdateScrollBars();
}

void QmpViewer::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    if (m_rcClient.Height() == 0) return;
    int x = m_ptScroll.x;
    switch (nSBCode) {
    case SB_LINELEFT:
        x -= kLine;
        break;
    case SB_LINERIGHT:
        x += kLine;
        break;
    case SB_PAGELEFT:
        x -= m_rcClient.Width();
        break;
    case SB_PAGERIGHT:
        x += m_rcClient.Width();
        break;
    case SB_LEFT:
        x = 0;
        break;
    case SB_RIGHT:
        x = Limit(SB_HORZ);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        x = (int)nPos;
        break;
    default:
        return; // the end of a scroll keeps the position
    }
    ScrollTo(SB_HORZ, x);
}

void QmpViewer::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    // The steps below may leave the range, since ScrollTo clamps the result.
    int y = m_ptScroll.y;
    switch (nSBCode) {
    case SB_LINEUP:
        y -= kLine;
        break;
    case SB_LINEDOWN:
        y += kLine;
        break;
    case SB_PAGEUP:
        y -= m_rcClient.Height();
        break;
    case SB_PAGEDOWN:
        y += m_rcClient.Height();
        break;
    case SB_TOP:
        y = 0;
        break;
    case SB_BOTTOM:
        y = Limit(SB_VERT);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        y = (int)nPos;
        break;
    default:
        return;
    }
    ScrollTo(SB_VERT, y);
}

BOOL QmpViewer::OnMouseWheel(UINT, short zDelta, CPoint) {
    // Whole notches only: a delta of 240 is 2 notches and moves up 120 pixels, while a delta of 60
    // gives 0 and moves nothing.
    const int notches = zDelta / kWheelNotch;
    if (notches == 0) return TRUE;
    // The position travels in the unsigned 16-bit high word, so a negative one has to become 0
    // first. For a library picture the largest is 16000 + 273 * 60 = 32380, which fits.
    const int y = std::max(m_ptScroll.y - notches * kWheelStep, 0);
    SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, y), 0);
    return TRUE;
}

void QmpViewer::OnLButtonDown(UINT nFlags, CPoint point) {
    // Without the focus the window would get no key messages.
    SetFocus();
    CWnd::OnLButtonDown(nFlags, point);
}

void QmpViewer::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    switch (nChar) {
    case VK_UP:
        OnVScroll(SB_LINEUP, 0, nullptr);
        return;
    case VK_DOWN:
        OnVScroll(SB_LINEDOWN, 0, nullptr);
        return;
    case VK_LEFT:
        OnHScroll(SB_LINELEFT, 0, nullptr);
        return;
    case VK_RIGHT:
        OnHScroll(SB_LINERIGHT, 0, nullptr);
        return;
    case VK_SPACE:
        // A negative key state means that Shift is down, which turns the direction of the space
        // bar.
        OnVScroll(GetKeyState(VK_SHIFT) < 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
        return;
    case VK_HOME:
        ScrollTo(SB_HORZ, 0);
        ScrollTo(SB_VERT, 0);
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void QmpViewer::OnDestroy() {
    FreeBitmap();
    if (m_bHoldsLibrary) {
        // Cleared so that the destructor does not give back the same use again.
        m_bHoldsLibrary = false;
        UnloadPreviewLibrary();
    }
    CWnd::OnDestroy();
}
