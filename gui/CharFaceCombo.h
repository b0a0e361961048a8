// The mark boxes of the kunten settings dialog: a drop-down list whose items are drawn as
// characters standing one under the other (vertical writing), each in its own face.
#pragma once
#include "platform/afx/String.h"
#include "platform/afxwin/AfxWin.h"
#include "model/core/StringW.h"

#include <vector>

class CCharFaceCombo : public CComboBox {
public:
    CCharFaceCombo();
    ~CCharFaceCombo() override;

    // Both fonts at the pixel size, turned for vertical lines; the normal one becomes the box's.
    void SetCharFont(int pixels);
    // An empty list entry carrying the text and the face.
    int AddItem(const CStringW& text, const char* face);
    BOOL GetItem(int index, CStringW& text, CString& face) const;
    // The first item of that text; with gaiji wanted only one whose face holds "Orvane Gaiji".
    int FindItem(const CStringW& text, BOOL gaiji) const;

    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

private:
    std::vector<CStringW> m_texts;
    std::vector<CString> m_faces;
    CFont m_normalFont; // "@ＭＳ 明朝"
    CFont m_gaijiFont;  // "@Orvane Gaiji"
    LOGFONTA m_normalLf, m_gaijiLf;
};
