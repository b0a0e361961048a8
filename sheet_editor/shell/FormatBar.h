// The format bar (bar 130): the face and size boxes (with their notifications, CFontBoxBar),
// character styles, lines, colours and alignment.
#pragma once
#include "gui/FontBoxBar.h"
#include "platform/afxwin/AfxWin.h"
#include "platform/afxwin/Icon.h"

#define IDC_FONT_NAME 32777
#define IDC_FONT_SIZE 32778

class CFormatBar : public CFontBoxBar {
public:
    CFormatBar();
    ~CFormatBar() override;

    BOOL Create(CFrameWnd* pParent);
    // Swaps the pictures and the alignment buttons for vertical writing (377/378 become 379/380).
    void SetVerticalWriting(BOOL vertical);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    BOOL PlaceBoxes();

    BOOL m_bVertical = FALSE;
};
