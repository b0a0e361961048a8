/*
 * Keeps a layout box's lines as an array of plain records, and stores them as a count followed by
 * the raw bytes of each record, so a change to EDIT_LINE_INFO changes the stored format too.
 */
#include "model/edit/EditBox.h"

IMPLEMENT_SERIAL(CEditBox, CObject, 1)

CEditBox::CEditBox() {
    ResetLayoutInfo(&m_Layout);
}

CEditBox::~CEditBox() {}

EDIT_LINE_INFO* CEditBox::GetLine(EDIT_LINE_INFO* pOut, int i) const {
    *pOut = m_Lines[(size_t)i];
    return pOut;
}

void CEditBox::SetLine(int i, const EDIT_LINE_INFO* pLine) {
    m_Lines[(size_t)i] = *pLine;
}

void CEditBox::SetLineAtGrow(int i, const EDIT_LINE_INFO* pLine) {
    if (i < 0) return;
    if ((size_t)i >= m_Lines.size()) {
        EDIT_LINE_INFO fresh;
        InitLineInfo(&fresh);
        m_Lines.resize((size_t)i + 1, fresh);
    }
    m_Lines[(size_t)i] = *pLine;
}

void CEditBox::Serialize(CArchive& ar) {
    // The box's own layout block is not stored: only the lines, byte for byte.
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)m_Lines.size());
        for (const EDIT_LINE_INFO& line : m_Lines) ar.Write(&line, sizeof(EDIT_LINE_INFO));
    } else {
        DWORD n = ar.ReadCount();
        m_Lines.clear();
        EDIT_LINE_INFO fresh;
        InitLineInfo(&fresh);
        // The array grows record by record, so a damaged count ends at the first short read and
        // never reserves memory for itself.
        for (DWORD i = 0; i < n; i++) {
            EDIT_LINE_INFO line = fresh;
            if (ar.Read(&line, sizeof(EDIT_LINE_INFO)) != sizeof(EDIT_LINE_INFO))
                AfxThrowArchiveException(CArchiveException::endOfFile);
            m_Lines.push_back(line);
        }
    }
}
