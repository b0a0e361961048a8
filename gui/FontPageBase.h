// A page of the font defaults: three rows (full-width characters, half-width letters, half-width
// digits), each with a face box and an italic box, and one size shared by the three rows. The
// text page and the formula page differ only in their template, their control ids and which
// size they show.
#pragma once

#include "gui/FaceChoice.h"
#include "platform/afxwin/ComboBox.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/PropertySheet.h"
#include "platform/gdi/GdiObject.h"

// The controls of one page.
struct FONT_PAGE_IDS {
    UINT face[3];        // the face boxes, made at creation
    UINT placeholder[3]; // where they go
    UINT italic[3];
    UINT size;     // the size box
    int shownSize; // 0: size 1 shows, 1: size 2
};

class CFontPageBase : public CPropertyPage {
    DECLARE_DYNAMIC(CFontPageBase)
public:
    CFontPageBase(UINT nIDTemplate, const FONT_PAGE_IDS& ids, BOOL italic2);

    // The fonts, sizes (0.01 mm) and italic flags of rows 1 to 3.
    LOGFONTA m_Font1{}, m_Font2{}, m_Font3{};
    int m_nSize1 = 370, m_nSize2 = 370, m_nSize3 = 370;
    BOOL m_bItalic1 = FALSE, m_bItalic2 = FALSE, m_bItalic3 = FALSE;

    CComboBoxEx m_FaceBox[3];
    CComboBox m_SizeBox;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    LOGFONTA* Font(int row);
    void FillFaceBox(int row);

    FONT_PAGE_IDS m_Ids;
    CFaceChoice m_Choice[3];
    CImageList m_Icons;
    CFont m_ListFont;
};
