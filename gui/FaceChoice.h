// A face box lists every installed face. A face that is not installed shows the first entry as
// a stand-in, which means "keep the face" until the teacher picks an entry; once picked, every
// entry is a choice, the first one included.
#pragma once

#include "platform/win/WinTypes.h"

// The index of the face in the installed-font list, -1 when it is not installed.
int FindInstalledFontIndex(const char* face);

class CFaceChoice {
public:
    // The entry to select for the face: its own, else the stand-in 0 (-1 with no fonts at all).
    int Begin(const char* face);
    // The teacher picked an entry in the box.
    void Picked() { m_bStandIn = false; }
    // The entry to take at OK for the box's selection, -1 to keep the face.
    int Chosen(int nCurSel) const;
    BOOL IsStandIn() const { return m_bStandIn; }

private:
    BOOL m_bStandIn = FALSE;
};

// The font a row takes from an installed entry: 10.5 points (-371), weight 400, no style, and the
// entry's face, charset, precisions, quality and pitch; FALSE outside the list.
BOOL MakeChosenFont(int index, LOGFONTA* lf);
