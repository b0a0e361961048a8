// The tracker of a field's width (edit mode 3): an aspect tracker whose width (axis 0,
// horizontal writing) or height (vertical writing) stays between the minimum and the maximum
// size, the dragged edge moved to the limit it passed.
#pragma once
#include "sheet_editor/view/AspectTracker.h"

class CFieldSizeTracker : public CAspectTracker {
public:
    CFieldSizeTracker();
    void AdjustRect(int nHandle, LPRECT lpRect) override;

    CSize m_sizeMax;
    int m_nAxis; // 0: the width is limited, otherwise the height
};
