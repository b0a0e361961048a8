// The format bar of the formula editor's window (toolbar 135): the face box 32777 and the size
// box 32779 on their separators, bold, italic, the line drop-downs, the colours, the numbered
// underline and the palette button. Enter in a box goes to the owner as notification 0x401 from
// that box and never reaches the box; at every idle update while neither box has the focus the
// bar sends 0x402 from the size box, so that the view shows the caret's face and size.
#pragma once
#include "gui/FontNameComboEx.h"
#include "gui/FontSizeCombo.h"
#include "platform/afxwin/AfxWin.h"

#define IDW_FONT_NAME_BOX 32777
#define IDW_FONT_SIZE_BOX 32779
#define NM_FORMAT_ENTER 0x401
#define NM_FORMAT_SYNC 0x402

// The size box's width on a screen of that vertical resolution.
int FormatBarSizeBoxWidth(int dpiY);

class CFrameFormatBar : public CToolBar {
public:
    BOOL Create(CFrameWnd* pParent);

    int SelectFontName(const char* face);
    int SetFontSize(int size);
    BOOL GetFontSize(int* size);
    // The selected face's installed font with the size box's height and width 0; -1 when no
    // face is selected.
    int GetSelectedFont(LOGFONTA* out);
    // The same, after checking that both boxes exist.
    int GetSelectedFontChecked(LOGFONTA* out);

    CFontNameComboEx& GetFontNameBox() { return m_fontNameBox; }
    CFontSizeCombo& GetFontSizeBox() { return m_fontSizeBox; }
    int GetFocusBox() const { return m_nFocusBox; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    afx_msg void OnBoxSetFocus(UINT nID);
    afx_msg void OnBoxKillFocus(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    BOOL PlaceBoxes();
    void SendNotify(UINT id, UINT code);

    CFontNameComboEx m_fontNameBox;
    CFontSizeCombo m_fontSizeBox;
    int m_nFocusBox = 0;
};
