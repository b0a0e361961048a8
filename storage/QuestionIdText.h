// The question-ID lists of a print file's header. Version 1 ("MondaiID"): per record a key
// (question id and the five-digit sub id run together) and the extra number. Version 2
// ("MondaiID2"): per record six classification numbers, the question id, the sub id and the
// extra number. In both, U+0020 and CR are ignored and "," and LF end a field; a field ended
// before anything of its record was collected (the line break after a record, the one that
// starts the element's text) is no field.
#pragma once

#include "model/sheet/MondaiIdData.h"

#include <vector>

// Appends one record per question to the list (the caller owns them).
void ParseQuestionIdsV1(const CStringW& text, std::vector<MONDAI_ID_NODE*>& list);
void ParseQuestionIdsV2(const CStringW& text, std::vector<MONDAI_ID_NODE*>& list);
