// The standard toolbar (bar 59392): file and edit commands, the further-formats button and the
// zoom box. Enter in the zoom box is sent to the frame as notification 13.
#pragma once
#include "sheet_editor/shell/HoverBitmapButton.h"
#include "platform/afxwin/AfxWin.h"

#define IDC_ZOOM_COMBO 32779
#define ID_SAVE_OTHER_FORMAT 33006
#define NM_ZOOM_ENTER 13

class CStandardToolBar : public CToolBar {
public:
    CStandardToolBar();
    ~CStandardToolBar() override;

    BOOL Create(CFrameWnd* pParent);
    // The further-formats button and the zoom box onto their placeholders, and the zoom list.
    void PlaceControls();
    // The zoom in percent, 50 to 500.
    int GetZoomPercent();
    void SetZoomPercent(int percent);

    CComboBox& GetZoomCombo() { return m_zoomCombo; }
    CHoverBitmapButton& GetSaveButton() { return m_saveButton; }
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnZoomSetFocus();
    afx_msg void OnZoomKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_zoomCombo;
    CFont m_zoomFont;
    CHoverBitmapButton m_saveButton;
    int m_nFocusCombo = 0; // 32779 while the zoom box has the focus
};
