// The format bar of the formula editor's window (toolbar 135): the face box 32777 and the size
// box 32779 on their separators, bold, italic, the line drop-downs, the colours, the numbered
// underline and the palette button; the boxes' notifications are CFontBoxBar's.
#pragma once
#include "gui/FontBoxBar.h"
#include "platform/afxwin/AfxWin.h"

#define IDW_FONT_NAME_BOX 32777
#define IDW_FONT_SIZE_BOX 32779

// The size box's width on a screen of that vertical resolution.
int FormatBarSizeBoxWidth(int dpiY);

class CFrameFormatBar : public CFontBoxBar {
public:
    CFrameFormatBar() : CFontBoxBar(IDW_FONT_NAME_BOX, IDW_FONT_SIZE_BOX) {}
    BOOL Create(CFrameWnd* pParent);
    // The selected font, after checking that both boxes exist.
    int GetSelectedFontChecked(LOGFONTA* out);

private:
    BOOL PlaceBoxes();
};
