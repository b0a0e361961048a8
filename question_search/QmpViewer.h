// The preview window: shows the picture that the preview library makes of a print file, with
// scroll bars, keys and the wheel, and the notice picture of a question that is not in the
// database. The library is loaded by the first viewer of the process and freed with the last.
#pragma once
#include "platform/afxwin/Wnd.h"
#include "platform/gdi/GdiObject.h"
#include "sheet_editor/preview/TolvaPreview.h"

// The preview's failures, with the message the user is shown.
class QmpViewerException {
public:
    enum { kLibraryNotLoaded = 0, kImageNotMade = 1 };
    explicit QmpViewerException(int nCode = 0) : m_nCode(nCode) {}
    virtual ~QmpViewerException() = default;
    virtual void SetCode(int nCode) { m_nCode = nCode; }
    // The code's message in a box with an OK button.
    virtual void ShowMessage();
    int GetCode() const { return m_nCode; }
    static CString MessageOf(int nCode);

private:
    int m_nCode;
};

enum { IDB_NOTICE_ACROSS = 20106, IDB_NOTICE_DOWN = 20107 };

class QmpViewer : public CWnd {
public:
    enum : int { kLine = 20, kWheelStep = 60, kWheelNotch = 120 };

    QmpViewer() = default;
    ~QmpViewer() override;

    // Loads the library first (throws QmpViewerException 0), then makes the window.
    virtual BOOL Create(UINT nID, const RECT& rect, CWnd* pParent);
    virtual void SetLibraryFolder(const CString& strFolder) { m_strLibraryFolder = strFolder; }
    virtual void SetVertical(BOOL bVertical) { m_bVertical = bVertical; }
    // The picture of a print file; null or empty shows nothing. Throws code 1 when the library
    // makes no picture.
    virtual void ShowFile(const char* lpszPath);
    virtual void ShowUnregisteredNotice();
    virtual void LoadPreviewLibrary();
    virtual void UnloadPreviewLibrary();
    virtual HBITMAP MakeBitmap(const char* lpszPath);
    virtual HBITMAP LoadNoticeBitmap();
    virtual void FreeBitmap();
    virtual void Draw(CDC* pDC);
    virtual void UpdateImage();
    virtual void UpdateScrollBars();
    virtual void ScrollToStart();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // What the tests look at.
    HBITMAP GetShownBitmap() const { return m_hBitmap; }
    CPoint GetScrollPosition() const { return m_ptScroll; }
    CRect GetImageRect() const { return m_rcImage; }
    static int GetLibraryUseCount() { return s_nUseCount; }
    static BOOL IsLibraryLoaded() { return s_hLibrary != nullptr; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // One direction's scroll to a new position, clamped to its range; the window redrawn at once.
    void ScrollTo(int nBar, int nPos);
    int Limit(int nBar) const;

    CString m_strLibraryFolder;
    HBITMAP m_hBitmap = nullptr;
    CRect m_rcImage{0, 0, 0, 0};
    CPoint m_ptScroll{0, 0};
    CRect m_rcClient{0, 0, 0, 0};
    CBitmap m_NoticeBitmap;
    BOOL m_bVertical = FALSE;
    // This viewer holds one use of the library (its creation loaded it).
    bool m_bHoldsLibrary = false;

    static void* s_hLibrary;
    static MAKE_PREVIEW_BITMAP s_pEntry;
    static int s_nUseCount;
    static CRect s_rcPreviousClient;
};
