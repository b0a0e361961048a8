// Scripts and prescripts: small rows attached to a base at its corners.
#pragma once

#include "model/formula/EditMathChar.h"
#include "model/formula/EditMathContainer.h"

// The common frame of the script layouts: row sizes and the row-based hit test.
#define QM_SCRIPT_LAYOUT(class_name)                                                                         \
    DECLARE_SERIAL(class_name)                                                                               \
public:                                                                                                      \
    class_name();                                                                                            \
    ~class_name() override;                                                                                  \
    CEditNode* HitTest(int x, int y, int* pAfter) override {                                                 \
        return HitTestRows(x, y, pAfter);                                                                    \
    }                                                                                                        \
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;                         \
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;                                           \
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;                           \
    void ApplyFontSize(CEditUndoList* pUndo) override;

class CEditSub : public CEditMathContainer {
    QM_SCRIPT_LAYOUT(CEditSub)
    void AppendEmptyArgs();
};

class CEditSuper : public CEditMathContainer {
    QM_SCRIPT_LAYOUT(CEditSuper)
    void AppendEmptyArgs();
};

class CEditSubsup : public CEditMathContainer {
    QM_SCRIPT_LAYOUT(CEditSubsup)
    void AppendEmptyArgs();
};

class CEditPresub : public CEditMathContainer {
    QM_SCRIPT_LAYOUT(CEditPresub)
    void AppendEmptyArgs();
};

class CEditPresuper : public CEditMathContainer {
    QM_SCRIPT_LAYOUT(CEditPresuper)
    void AppendEmptyArgs();
};

class CEditPresubPresup : public CEditMathContainer {
    QM_SCRIPT_LAYOUT(CEditPresubPresup)
    void AppendEmptyArgs();
};

class CEditPresubSub : public CEditMathContainer {
    QM_SCRIPT_LAYOUT(CEditPresubSub)
    void AppendEmptyArgs();
};

// Combinations and permutations: an upright operator letter with a script on each side.
class CEditOPresubSub : public CEditMathContainer {
    QM_SCRIPT_LAYOUT(CEditOPresubSub)
    void Serialize(CArchive& ar) override;
    // Sets the letter ("C" or "P") in the container's font without italic and adds the rows.
    void SetupLetter(WCHAR letter);

public:
    CEditMathChar m_Letter;
};
