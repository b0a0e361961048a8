/*
 * Maps captions to stable indices by a linear search, with null taken as an empty caption.
 */
#include "gui/MenuCaptionTable.h"

int CMenuCaptionTable::FindOrAdd(const char* caption) {
    if (!caption) caption = "";
    for (size_t i = 0; i < m_captions.size(); ++i)
        if (m_captions[i] == caption) return (int)i;
    try {
        m_captions.emplace_back(caption);
    } catch (...) {
        // GetCaption answers this index with an empty string, so a failed addition shows no
        // caption.
        return -1;
    }
    return (int)m_captions.size() - 1;
}

CString CMenuCaptionTable::GetCaption(int index) const {
    if (index < 0 || index >= (int)m_captions.size()) return CString();
    return m_captions[(size_t)index];
}
