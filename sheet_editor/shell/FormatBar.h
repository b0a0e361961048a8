// The format bar (bar 130): the face and size boxes, character styles, lines, colours and
// alignment. Enter in a box is sent to the frame as notification 0x401 from that box; at every
// idle update while neither box is being edited the bar sends 0x402 from the size box, so that
// the view shows the caret's face and size.
#pragma once
#include "gui/FontNameComboEx.h"
#include "gui/FontSizeCombo.h"
#include "platform/afxwin/AfxWin.h"
#include "platform/afxwin/AfxWin.h"
#include "platform/afxwin/Icon.h"

#define IDC_FONT_NAME 32777
#define IDC_FONT_SIZE 32778
#define NM_FORMAT_ENTER 0x401
#define NM_FORMAT_SYNC 0x402

class CFormatBar : public CToolBar {
public:
    CFormatBar();
    ~CFormatBar() override;

    BOOL Create(CFrameWnd* pParent);
    // The entry whose text is the face becomes the selection; -1 and the face as the box's text
    // when there is none.
    int SelectFontName(const char* face);
    // The size box's value in 0.01 mm; FALSE (and *size unchanged) for a text that is no size.
    BOOL GetFontSize(int* size);
    // Shows the size as "10" or "10.5": the list entry when there is one (its index), else the
    // text in the edit field (-1).
    int SetFontSize(int size);
    // The selected face's installed font with the size box's height; the index or -1.
    int GetSelectedFont(LOGFONTA* out);
    // Swaps the pictures and the alignment buttons for vertical writing (377/378 become 379/380).
    void SetVerticalWriting(BOOL vertical);

    CFontNameComboEx& GetFontNameBox() { return m_fontNameBox; }
    CFontSizeCombo& GetFontSizeBox() { return m_fontSizeBox; }
    int GetFocusBox() const { return m_nFocusBox; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnBoxSetFocus(UINT nID);
    afx_msg void OnBoxKillFocus(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    BOOL PlaceBoxes();
    void SendNotify(UINT id, UINT code);

    CFontNameComboEx m_fontNameBox;
    CFontSizeCombo m_fontSizeBox;
    int m_nFocusBox = 0;
    BOOL m_bVertical = FALSE;
};
