// The three small paragraph classes of a sheet: the name field at the top of a page, the text
// box that belongs to no question, and the page break.
#pragma once

#include "model/sheet/EditSentence.h"

class CEditKimeiran : public CEditSentence {
    DECLARE_SERIAL(CEditKimeiran)
public:
    CEditKimeiran();
    ~CEditKimeiran() override;
    void Serialize(CArchive& ar) override;

    // Appends the default table (title, pupil, score) and two line breaks.
    void BuildDefaultContent();
};

class CEditGai : public CEditSentence {
    DECLARE_SERIAL(CEditGai)
public:
    CEditGai();
    ~CEditGai() override;

    // Appends the closing line break of a new text box.
    void InitContent();
};

// The page break's marker line text.
extern const WCHAR kPageBreakMarker[];

class CEditKaiPage : public CEditSentence {
    DECLARE_SERIAL(CEditKaiPage)
public:
    CEditKaiPage();
    ~CEditKaiPage() override;

    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;

    // Appends the grey marker line "----- 改ページ -----".
    void AddMarkerLine();
};
