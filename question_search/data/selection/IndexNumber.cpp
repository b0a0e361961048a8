// Each level is "-%2d"; a deeper level above 10 is three blanks unless the numbering runs wide.
// The joined pieces lose their leading minus sign and gain a closing blank.
#include "question_search/data/selection/IndexNumber.h"

#include "question_search/data/selection/WizardDataStorage.h"

namespace {

const int kNarrowLimit = 10;
const char kHiddenLevel[] = "   ";

// "-%2d", written by hand for the one- and two-digit numbers of every list line.
void AppendLevel(CString& text, int nLevel) {
    if (nLevel < 0 || nLevel > 99) {
        text.AppendFormat("-%2d", nLevel);
        return;
    }
    const char piece[] = {'-', nLevel < 10 ? ' ' : (char)('0' + nLevel / 10), (char)('0' + nLevel % 10),
                          '\0'};
    text += piece;
}

} // namespace

CString FormatIndexNumber(const CWDSSelectBook* pBook, const int* pLevels, int nCount) {
    const bool wide = pBook && (pBook->IsCode120Or190() || pBook->IsFieldMode());
    CString pieces;
    for (int i = 1; i <= nCount && pLevels; ++i) {
        if (i > 1 && !wide && pLevels[i] > kNarrowLimit)
            pieces += kHiddenLevel;
        else
            AppendLevel(pieces, pLevels[i]);
    }
    return pieces.Mid(1) + " ";
}
