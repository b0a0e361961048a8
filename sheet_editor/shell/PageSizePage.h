// The first page of the page setup: paper, orientation, columns, line and character spacing.
#pragma once

#include "platform/afxwin/PropertySheet.h"
#include "platform/gdi/GdiObject.h"

// The papers the sheet offers, short side by long side in millimetres.
struct PAPER_SIZE {
    const char* name;
    int shortSide;
    int longSide;
};
int GetPaperCount();
const PAPER_SIZE* GetPaper(int index); // null outside the table
// The paper and orientation (0 portrait, 1 landscape) of a size; FALSE when no paper matches.
BOOL FindPaper(int width, int height, int* index, int* orientation);

class CPageSizePage : public CPropertyPage {
    DECLARE_DYNAMIC(CPageSizePage)
public:
    enum { IDD = 296 };
    CPageSizePage();

    int m_nVertical = 0;      // 1 for vertical writing: the column pictures of that direction
    int m_nPaperWidth = 210;  // mm, as on paper
    int m_nPaperHeight = 297; // mm
    int m_nPaperIndex = 0;    // 0 A4, 1 B4, 2 B5
    int m_nOrientation = 0;   // 0 portrait, 1 landscape
    int m_nColumns = 0;       // 0 one column, 1 two
    CString m_strLineSpacing; // points
    CString m_strCharSpacing; // points
    int m_nLineSpacing = 0;   // 0.01 mm
    int m_nCharSpacing = 0;   // 0.01 mm

    BOOL OnInitDialog() override;
    // Reads the page into its members: the spacing texts and the paper; FALSE with the
    // message when a spacing is refused. OK and the print buttons run it.
    BOOL Accept();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnLineSpacingSpin(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCharSpacingSpin(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnPrint();
    afx_msg void OnPrintPreview();
    DECLARE_MESSAGE_MAP()

private:
    void EndSheet(int nResult);
    CBitmap m_Columns[2];
};
