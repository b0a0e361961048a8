// The face and size boxes of the main frame's format bar, as the sheet view reads and shows
// them. The frame installs its bar at start (CFormatBarLink forwards to the bar's own
// operations); without one the view's bar operations find nothing and change nothing.
#pragma once
#include "platform/win/WinTypes.h"

class CViewFormatBar {
public:
    virtual ~CViewFormatBar() = default;
    // The installed font of the selected face entry; its index, or -1 when none is selected.
    virtual int GetSelectedFont(LOGFONTA* pOut) = 0;
    // Shows the face: its entry when there is one, else the text in the box.
    virtual void SelectFontName(const char* face) = 0;
    // The size box's value in 0.01 mm; FALSE for a text that is no size (1 to 900 points).
    virtual BOOL GetFontSize(int* pSize) = 0;
    virtual void SetFontSize(int size) = 0;
};

// Forwards to a bar class with these four operations (CFormatBar).
template <class BAR> class CFormatBarLink : public CViewFormatBar {
public:
    explicit CFormatBarLink(BAR& bar) : m_Bar(bar) {}
    int GetSelectedFont(LOGFONTA* pOut) override { return m_Bar.GetSelectedFont(pOut); }
    void SelectFontName(const char* face) override { m_Bar.SelectFontName(face); }
    BOOL GetFontSize(int* pSize) override { return m_Bar.GetFontSize(pSize); }
    void SetFontSize(int size) override { m_Bar.SetFontSize(size); }

private:
    BAR& m_Bar;
};

// The installed bar, or null; the caller keeps ownership.
CViewFormatBar* GetViewFormatBar();
void SetViewFormatBar(CViewFormatBar* pBar);
