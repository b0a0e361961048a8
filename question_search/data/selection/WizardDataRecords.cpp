// The records' key texts and numbers. Key texts come back from re-search files, which are outside
// data: what does not read is left as it was, never read past the text's end.
#include "question_search/data/selection/WizardDataRecords.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const int kKeyDigits = 4;
const double kSubIdBase = 100000.0;

// A double truncated toward zero into an int, clamped to its range (0 for not a number).
int TruncateToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= (double)INT_MAX) return INT_MAX;
    if (d <= (double)INT_MIN) return INT_MIN;
    return (int)d;
}

} // namespace

int WDS_DATA_SELECTINDEX_BASE::GetLevel() const {
    int n = 0;
    while (n < kIndexKeyCount && nKeys[n] != 0) ++n;
    return n - 1;
}

void WDS_DATA_SELECTINDEX_BASE::SetKeysFromText(const CString& strText) {
    const int length = strText.GetLength();
    for (int i = 0; i < kIndexKeyCount; ++i) {
        if (length < kKeyDigits * (i + 1)) {
            nKeys[i] = 0;
            continue;
        }
        char group[kKeyDigits + 1] = {};
        std::memcpy(group, strText.GetString() + kKeyDigits * i, kKeyDigits);
        unsigned int value = 0;
        if (std::sscanf(group, "%04x", &value) == 1) nKeys[i] = (int)value;
    }
}

CString WDS_DATA_SELECTINDEX_BASE::GetKeyText(int nLevel) const {
    CString text;
    if (nLevel >= kIndexKeyCount) nLevel = kIndexKeyCount - 1;
    for (int i = 0; i <= nLevel; ++i) {
        char group[16];
        std::snprintf(group, sizeof group, "%04x", (unsigned)nKeys[i]);
        text += group;
    }
    return text;
}

CString WDS_DATA_SELECTQUESTION_KEY::GetKeyText() const {
    CString text;
    text.Format("%08d%05d", nQuestionId, nSubId);
    return text;
}

void WDS_DATA_SELECTQUESTION_KEY::SetFromNumber(double dValue) {
    nQuestionId = TruncateToInt(dValue * 0.00001);
    nSubId = TruncateToInt(dValue - nQuestionId * kSubIdBase);
}
