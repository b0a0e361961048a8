// Scripts and prescripts: small rows attached to a base at its corners.
#pragma once

#include "model/formula/EditMathChar.h"
#include "model/formula/EditMathContainer.h"

class CEditSub : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditSub)
    void AppendEmptyArgs();
};

class CEditSuper : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditSuper)
    void AppendEmptyArgs();
};

class CEditSubsup : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditSubsup)
    void AppendEmptyArgs();
};

class CEditPresub : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditPresub)
    void AppendEmptyArgs();
};

class CEditPresuper : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditPresuper)
    void AppendEmptyArgs();
};

class CEditPresubPresup : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditPresubPresup)
    void AppendEmptyArgs();
};

class CEditPresubSub : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditPresubSub)
    void AppendEmptyArgs();
};

// Combinations and permutations: an upright operator letter with a script on each side.
class CEditOPresubSub : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditOPresubSub)
    void Serialize(CArchive& ar) override;
    // Sets the letter ("C" or "P") in the container's font without italic and adds the rows.
    void SetupLetter(WCHAR letter);

public:
    CEditMathChar m_Letter;
};
