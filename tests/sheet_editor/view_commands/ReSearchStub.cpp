// A stub of the re-search library: it records what it is given and answers as the test says.
// Built once per set of entry points (STUB_V20, STUB_V2, STUB_V1).
#include "tests/sheet_editor/view_commands/ReSearchStub.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Plays the search library behind C entry points: each search function restarts the shared record
// g_call, copies its request into it and fills the caller's result from g_answer. A test sets
// g_answer through StubSetAnswer before the search and reads g_call through StubLastCall after it.
// Both are plain globals without a lock, so searches must not overlap.
STUB_ANSWER g_answer;
STUB_CALL g_call;

std::string Text(const char* p) {
    return p ? std::string(p) : std::string();
}

// A path that cannot be opened, the empty one included, gives an empty string.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole record so that no ids or keys of an earlier call remain, and carries over
// only the count. It must run before an entry point records anything else. The file is read now,
// so its bytes stay in the record even if the caller deletes it after the call.
[[maybe_unused]] void Begin(const char* entry, const char* program, const char* info) {
    const int calls = g_call.nCalls + 1;
    g_call = STUB_CALL();
    g_call.nCalls = calls;
    g_call.entry = entry;
    g_call.program = Text(program);
    g_call.infoPath = Text(info);
    g_call.info = FileBytes(g_call.infoPath);
}

[[maybe_unused]] void RecordIds(const research::MONDAI_ID_NODE2* n) {
    for (; n; n = n->pNext) g_call.ids.push_back(std::vector<int>(n->nIds, n->nIds + 9));
}

// The library's own allocations, which the caller frees.
[[maybe_unused]] int Answer(research::SEARCH_RESULT* result, bool list2) {
    if (!g_answer.path.empty()) {
        result->pszPath = static_cast<char*>(std::malloc(g_answer.path.size() + 1));
        std::memcpy(result->pszPath, g_answer.path.c_str(), g_answer.path.size() + 1);
    }
    // Each node goes in front of the list, so counting down leaves it ascending: with 2 nodes, 1
    // is linked first and 0 before it. calloc zeroes the other fields.
    for (int i = g_answer.nListNodes - 1; i >= 0; --i) {
        if (list2) {
            auto* n =
                static_cast<research::MONDAI_ID_NODE2*>(std::calloc(1, sizeof(research::MONDAI_ID_NODE2)));
            n->nIds[6] = i;
            n->pNext = result->list.pFirst2;
            result->list.pFirst2 = n;
        } else {
            auto* n =
                static_cast<research::MONDAI_ID_NODE*>(std::calloc(1, sizeof(research::MONDAI_ID_NODE)));
            n->dKey = i;
            n->pNext = result->list.pFirst;
            result->list.pFirst = n;
        }
    }
    return g_answer.nResult;
}

} // namespace

namespace research {
extern "C" {

__attribute__((visibility("default"))) void StubSetAnswer(const STUB_ANSWER* pAnswer) {
    g_answer = *pAnswer;
}

__attribute__((visibility("default"))) const STUB_CALL* StubLastCall() {
    // This points at the live record, which the next search overwrites in place.
    return &g_call;
}

#ifdef STUB_V1
__attribute__((visibility("default"))) int SearchProc(SEARCH_REQUEST* pRequest, SEARCH_RESULT* pResult) {
    Begin(RESEARCH_ENTRY_V1, pRequest->pszProgram, pRequest->pszInfoPath);
    for (const MONDAI_ID_NODE* n = pRequest->pFirst; n; n = n->pNext) {
        g_call.keys.push_back(n->dKey);
        g_call.extras.push_back(n->nExtra);
    }
    return Answer(pResult, false);
}
#endif

#ifdef STUB_V2
__attribute__((visibility("default"))) int SearchProc2(SEARCH_REQUEST2* pRequest, SEARCH_RESULT* pResult) {
    Begin(RESEARCH_ENTRY_V2, pRequest->pszProgram, pRequest->pszInfoPath);
    RecordIds(pRequest->pFirst);
    return Answer(pResult, true);
}
#endif

#ifdef STUB_V20
__attribute__((visibility("default"))) int SearchProc20(SEARCH_REQUEST20* pRequest, SEARCH_RESULT* pResult) {
    Begin(RESEARCH_ENTRY_V20, pRequest->pszProgram, pRequest->pszInfoPath);
    g_call.sheetPath = Text(pRequest->pszSheetPath);
    g_call.sheet = FileBytes(g_call.sheetPath);
    RecordIds(pRequest->pFirst);
    return Answer(pResult, true);
}
#endif

} // extern "C"
} // namespace research
