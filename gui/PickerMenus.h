// The dropdown pickers of the format bar and the math toolbar: small owner-drawn popups that
// show their choices as pictures (colour swatches, hatch patterns, line samples, formula-template
// icons). Each choice is an item whose command id is the choice; the view handles the command.
#pragma once
#include "gui/PickerTables.h"
#include "platform/afxwin/AfxWin.h"

#include <vector>

// The width Windows gives an owner-drawn menu item beyond what it measures (room for a check
// mark), kept so that the pictures sit where their sizes put them.
int PickerItemWidth(int measured);

class CColorPickerMenu : public CMenu {
public:
    // kind: kColorPickerText or kColorPickerBackground
    BOOL Build(int kind);
    static COLORREF GetColor(UINT id);
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
};

class CShadingPickerMenu : public CMenu {
public:
    BOOL Build();
    static int GetKind(UINT id);
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
};

class CLinePickerMenu : public CMenu {
public:
    CLinePickerMenu();
    // kind: kLinePickerUnderline, kLinePickerStrike or kLinePickerFrame
    BOOL Build(int kind);
    static int GetStyle(UINT id);
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

private:
    CPen m_pen; // the thick sample: solid black, MulDiv(96, 3, 144) = 2 pixels
};

class CTemplatePickerMenu : public CMenu {
public:
    ~CTemplatePickerMenu() override;
    // One item per template of the group, each with the template's picture.
    BOOL BuildPickerMenu(int group);
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

private:
    std::vector<HICON> m_icons; // by item position
};

// Draws one sample of a line style across the rectangle (the line picker's item, Algorithms of
// the underline combo use the same styles): 1 thin, 2 double, 3 thick, 4 dashed, 5 dotted,
// 6 dash-dot, 7 dash-dot-dot, 8 wave, anything else the text "なし".
void DrawLineStyleSample(CDC* pDC, const RECT& r, int style, CPen* pThick);
