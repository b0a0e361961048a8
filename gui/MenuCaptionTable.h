// The captions of owner-drawn menu items: an item keeps the index of its caption as its item
// data. Captions are only ever added; equal captions share one entry.
#pragma once
#include "platform/afx/String.h"

#include <vector>

class CMenuCaptionTable {
public:
    // The index of the first caption equal byte for byte, else of the caption appended.
    int FindOrAdd(const char* caption);
    // Empty outside the table.
    CString GetCaption(int index) const;
    int GetCount() const { return (int)m_captions.size(); }

private:
    std::vector<CString> m_captions;
};
