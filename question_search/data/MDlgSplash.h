// The start-up picture of the question search (dialog 804): a borderless window that is just its
// picture, shown while the services start.
#pragma once
#include "platform/afxwin/Dialog.h"
#include "platform/afxwin/Static.h"
#include "platform/gdi/GdiObject.h"

class CMDlgSplashBase : public CDialog {
    DECLARE_DYNAMIC(CMDlgSplashBase)
public:
    enum { IDD = 804, IDC_PICTURE = 854 };
    CMDlgSplashBase();

    // Makes the window, puts the picture in and shows it; the creation's result.
    virtual BOOL Show(CWnd* pParent);

    CWnd* m_pParentWnd = nullptr;
    CBitmap m_Bitmap;

protected:
    // The picture's bitmap resource.
    virtual UINT GetBitmapId() const = 0;
    // The window takes the picture's size, its centre staying where it was.
    void PlaceOnPicture();
    // The object outlives its window: the run deletes it.
    void PostNcDestroy() override {}
};

class CMDlgSplash : public CMDlgSplashBase {
public:
    enum { IDB_SPLASH = 1042 };

protected:
    UINT GetBitmapId() const override { return IDB_SPLASH; }
};
