// A layout box: one rectangle of a container in one column of one page, with its lines.
#pragma once

#include "model/edit/EditLayout.h"
#include "platform/afx/Afx.h"

#include <vector>

class CEditBox : public CObject {
    DECLARE_SERIAL(CEditBox)
public:
    CEditBox();
    ~CEditBox() override;

    void Serialize(CArchive& ar) override;

    int GetLineCount() const { return (int)m_Lines.size(); }
    // Copies line i into the record; 0 <= i < count.
    EDIT_LINE_INFO* GetLine(EDIT_LINE_INFO* pOut, int i) const;
    void SetLine(int i, const EDIT_LINE_INFO* pLine);
    // Stores line i, growing the array with initialised and reset records; i >= 0.
    void SetLineAtGrow(int i, const EDIT_LINE_INFO* pLine);
    // Direct access for the layout code; 0 <= i < count.
    EDIT_LINE_INFO& Line(int i) { return m_Lines[(size_t)i]; }
    void RemoveAllLines() { m_Lines.clear(); }

public:
    EDIT_LAYOUT_INFO m_Layout;

private:
    std::vector<EDIT_LINE_INFO> m_Lines;
};
