// The parts of a kanbun block: reading-mark parts (brackets, the main character, punctuation,
// return marks), whose characters overlap their predecessors by a fixed ratio, and the kana
// parts written beside the character at half size.
#pragma once

#include "model/edit/EditContainer.h"

class CEditKunten : public CEditContainer {
    DECLARE_SERIAL(CEditKunten)
public:
    CEditKunten();
    ~CEditKunten() override;

    void Serialize(CArchive& ar) override;
    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;

    // Appends a kanbun line break with the default format.
    void AppendLineBreak();

public:
    int m_nCharLimit;    // characters accepted besides the closing line break
    int m_nAdvanceRatio; // percent of its width by which an overlapped character advances
};

class CEditOkurigana : public CEditContainer {
    DECLARE_SERIAL(CEditOkurigana)
public:
    CEditOkurigana();
    ~CEditOkurigana() override;

    void Serialize(CArchive& ar) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;

public:
    int m_nSide; // 1: right of the character, lines at the bottom; 0: left, lines at the top
};

// Hit test shared by the one-row parts (reading marks, furigana): the container's own, else a
// point up to 10 mm before a line or after its last child gives that line's end child.
CEditNode* HitTestLineEnds(CEditContainer* pNode, int x, int y, int* pAfter, BOOL allBoxes);
