// The grid of the name-field dialog: one row per page, a check box saying whether a name field
// stands on the page and a picture of the page.
#pragma once

#include "gui/controls/CheckGrid.h"

class CNameFieldPreview : public CCheckGrid {
    DECLARE_DYNAMIC(CNameFieldPreview)
public:
    enum { MAX_PAGES = 1024 };
    CNameFieldPreview();

    int m_nPageCount = 0;
    int m_nFlags[MAX_PAGES]; // 1: a name field stands on the page

    // Copies the check boxes into the flags.
    void StoreFlags();

protected:
    void OnSetup() override;
    void OnLClicked(int col, int row) override;
    void OnTH_DClicked(int col) override;
    void OnSH_DClicked(int row) override;

private:
    void ShowPicture(int page);
    CFont m_Font;
    CBitmap m_WithField;    // 336
    CBitmap m_WithoutField; // 337
};

// The grids' font: "ＭＳ Ｐゴシック" at 12 pixels.
void MakeGridFont(CFont* font);
