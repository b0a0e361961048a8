// The face box of the format bars: an extended combo box listing the installed faces, each with
// one of two pictures (icons 151 and 150: the second marks the faces whose metric flags carry
// bit 0x40000), in the GUI font at 10 points.
#pragma once
#include "platform/afxwin/ComboBox.h"
#include "platform/afxwin/Icon.h"
#include "platform/gdi/GdiObject.h"

class CFontNameComboEx : public CComboBoxEx {
public:
    // The box with its pictures, font and faces, in the installed-font list's order; no entry
    // is selected. FALSE when a window or the image list cannot be made.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The entry whose text is the face becomes the selection (unless it is already); -1 and the
    // face as the box's text when there is none.
    int SelectFontName(const char* face);
    // The selected entry's index into the installed-font list, with that font; -1 when none.
    int GetSelectedFont(LOGFONTA* out);

private:
    CImageList m_images;
    CFont m_font;
};
