// The search library's three entry points: each runs one whole search on the caller's thread.
// They are all the library exports (ulmarc.map); everything else, its copy of the platform layer
// included, stays inside it.
#include "platform/afxwin/Resources.h"
#include "question_search/ReSearchApi.h"
#include "question_search/UlmarcSMain.h"

namespace {

// The library's resources, never the host's: the host may use the same ids and class names.
int Enter(const void* pInfo, SearchResultBlock* pResult, int nVersion) {
    AfxSetResourceRoot(":/qm/ulmarc", nullptr);
    return UlmarcRunSearch(pInfo, pResult, nVersion);
}

} // namespace

namespace research {
extern "C" {

int SearchProcA(SEARCH_REQUEST* pRequest, SEARCH_RESULT* pResult) {
    return Enter(pRequest, pResult, kSearchInfoV1);
}

int SearchProcA2(SEARCH_REQUEST2* pRequest, SEARCH_RESULT* pResult) {
    return Enter(pRequest, pResult, kSearchInfoV2);
}

int SearchProcA20(SEARCH_REQUEST20* pRequest, SEARCH_RESULT* pResult) {
    return Enter(pRequest, pResult, kSearchInfoV3);
}

} // extern "C"
} // namespace research
