// A picture button that shows a fourth picture while the mouse is over it.
#pragma once
#include "gui/controls/HoverTrackButton.h"
#include "platform/afxwin/AfxWin.h"

class CHoverBitmapButton : public CHoverTrackButton {
public:
    CHoverBitmapButton();
    ~CHoverBitmapButton() override;

    // Normal, pressed, hover and disabled pictures; a missing (0) one takes the normal id.
    // TRUE only when all four were made.
    BOOL LoadBitmaps(UINT normal, UINT pressed, UINT hover, UINT disabled);
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    // The picture the button shows now (0 normal, 1 pressed, 2 hover, 3 disabled).
    int GetShownPicture(UINT itemState) const;

protected:
    afx_msg void OnSysColorChange();
    DECLARE_MESSAGE_MAP()

private:
    BOOL Reload();

    UINT m_ids[4] = {0, 0, 0, 0};
    CBitmap m_pictures[4];
    CSize m_size;
};

// The size of the pictures of a hover button: 100 wide for the further-formats button, 38 for
// the add-and-research one, as high as a toolbar button.
CSize HoverBitmapSize(UINT bitmapId);
