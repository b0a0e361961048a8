// A format bar with a face box and a size box, as the sheet editor's and the formula editor's
// frames have it. Enter in a box goes to the owner as notification 0x401 from that box and never
// reaches the box; at every idle update while neither box has the focus the bar sends 0x402 from
// the size box, so that the view shows the caret's face and size.
#pragma once
#include "gui/FontNameComboEx.h"
#include "gui/FontSizeCombo.h"
#include "platform/afxwin/AfxWin.h"

#define NM_FORMAT_ENTER 0x401
#define NM_FORMAT_SYNC 0x402
// The boxes' ids lie in this range whatever bar holds them.
#define IDC_FONT_BOX_FIRST 32777
#define IDC_FONT_BOX_LAST 32779

class CFontBoxBar : public CToolBar {
public:
    CFontBoxBar(UINT nNameId, UINT nSizeId) : m_nNameId(nNameId), m_nSizeId(nSizeId) {}

    int SelectFontName(const char* face) { return m_fontNameBox.SelectFontName(face); }
    // The size box's value in 0.01 mm; FALSE (and *size unchanged) for a text that is no size.
    BOOL GetFontSize(int* size) { return m_fontSizeBox.GetSize(size); }
    // Shows the size as "10" or "10.5": the list entry when there is one (its index), else the
    // text in the edit field (-1).
    int SetFontSize(int size) { return m_fontSizeBox.SetSize(size); }
    // The selected face's installed font with the size box's height and width 0; -1 when no face
    // is selected.
    int GetSelectedFont(LOGFONTA* out);

    CFontNameComboEx& GetFontNameBox() { return m_fontNameBox; }
    CFontSizeCombo& GetFontSizeBox() { return m_fontSizeBox; }
    int GetFocusBox() const { return m_nFocusBox; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    afx_msg void OnBoxSetFocus(UINT nID);
    afx_msg void OnBoxKillFocus(UINT nID);
    DECLARE_MESSAGE_MAP()

    void SendNotify(UINT id, UINT code);
    // The size box's width: the given one, widened where this desktop's drop-down arrow would
    // leave too little room to read "10.5". The face box must exist (its font is measured).
    int SizeBoxWidth(int width);

    CFontNameComboEx m_fontNameBox;
    CFontSizeCombo m_fontSizeBox;

private:
    UINT m_nNameId;
    UINT m_nSizeId;
    int m_nFocusBox = 0;
};
