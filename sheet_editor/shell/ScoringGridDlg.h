// The body of the scoring display: seven slots of radios, edits and texts over a list of score
// rows, scrolled a row at a time. The rules live in CScoringGridRows; this window shows them.
#pragma once

#include "platform/afxwin/Dialog.h"
#include "sheet_editor/shell/ScoringGridRows.h"

class CScoringGridCanvas;

class CScoringGridDlg : public CDialog {
    DECLARE_DYNAMIC(CScoringGridDlg)
public:
    enum { IDD = 257, IDD_LARGE_DPI = 401 };
    CScoringGridDlg();
    ~CScoringGridDlg() override;

    // Makes the grid as a child of the dialog from template 257, or 401 on screens above 96
    // dots per inch.
    BOOL CreateGrid(CWnd* pParent);

    CWnd* m_pParentWnd = nullptr;
    BOOL m_bPainted = FALSE;
    BOOL m_bScrolling = FALSE;
    int m_nRefresh = 0; // non-zero while the grid writes into its own controls
    CScoringGridRows m_Rows;

    // Fills the seven slots from the rows, then the sum.
    void Refresh();
    // The height of a slot: a seventh of the window.
    int RowHeight() const;
    // The separators and the question numbers behind the slots; the first paint arms the grid.
    void PaintGrid(CDC& dc);
    // The control ids of slot s (1 to 7).
    static UINT RadioId(int slot, int radio); // radio 1 to 4
    static UINT EditId(int slot, int edit);   // edit 1 to 7
    static UINT StaticId(int slot, int text); // text 1 to 11

    // Sets the scroll bar and places every slot like slot 1, once the grid stands on its
    // rectangle.
    void Layout();

    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    void FillSlot(int slot);
    void ChooseType(int slot);
    void EditChanged(int slot);
    int CheckedRadio(int slot) const;
    void UpdateSum();
    CScoringGridCanvas* m_pCanvas = nullptr; // a plain window under the slots that the grid paints on
};
