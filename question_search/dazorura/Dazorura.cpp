// The re-search library the sheet editor loads: it forwards each re-search entry point to the
// search library's entry point of the same version. It lies beside the sheet editor and reaches
// libulmarc.so through its run path.
#include "question_search/ReSearchApi.h"

namespace research {
extern "C" {

int SearchProc20(SEARCH_REQUEST20* pRequest, SEARCH_RESULT* pResult) {
    return SearchProcA20(pRequest, pResult);
}

int SearchProc2(SEARCH_REQUEST2* pRequest, SEARCH_RESULT* pResult) {
    return SearchProcA2(pRequest, pResult);
}

int SearchProc(SEARCH_REQUEST* pRequest, SEARCH_RESULT* pResult) {
    return SearchProcA(pRequest, pResult);
}

} // extern "C"
} // namespace research
