// The control side of the stub re-search libraries the tests build: what the next call answers
// and what the last call was given. Each stub exports the entry points its build names, and
// these two functions.
#pragma once
#include "question_search/ReSearchApi.h"

#include <string>
#include <vector>

struct STUB_ANSWER {
    int nResult = RESEARCH_NEW_SHEET;
    std::string path;   // the new print file it names (no path when empty)
    int nListNodes = 2; // nodes of the result list it hands back
};

struct STUB_CALL {
    std::string entry; // the entry point that was called, empty before the first call
    int nCalls = 0;
    std::string program, infoPath, sheetPath;
    std::string info;         // the search-information file's bytes during the call
    std::string sheet;        // the current-sheet file's bytes during the call ("SearchProc20")
    std::vector<double> keys; // "SearchProc": key and extra number of each node
    std::vector<int> extras;
    std::vector<std::vector<int>> ids; // "SearchProc2", "SearchProc20": the nine ids of each node
};

extern "C" {
typedef void (*STUB_SET_ANSWER)(const STUB_ANSWER* pAnswer);
typedef const STUB_CALL* (*STUB_LAST_CALL)();
}
