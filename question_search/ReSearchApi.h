/* The C interface of the re-search library: its three entry points, the request and result
 * records they take and the question-ID lists those carry. The sheet editor calls the library
 * and the library is built against the same header.
 *
 * The records were first laid out for 32-bit pointers. On 64-bit Linux both sides use the
 * natural layout below (8-byte pointers, each field at its own alignment), checked at compile
 * time. Texts are zero-terminated cp932 strings; paths are the file system's bytes.
 *
 * Ownership: the caller owns the request, its texts and its list for the duration of the call.
 * What the library hands back (the result path and every node of the result list) it allocates
 * with malloc; the caller frees each of them with free. */
#pragma once

#include <stddef.h>
#include <stdint.h>

/* The library's file as the sheet editor looks for it (beside the program), and its entry points
 * in the order the sheet editor prefers them: only the first one the library exports is used. */
#define RESEARCH_LIBRARY_FILE "libdazorura.so"
#define RESEARCH_ENTRY_V20 "SearchProc20"
#define RESEARCH_ENTRY_V2 "SearchProc2"
#define RESEARCH_ENTRY_V1 "SearchProc"

/* The search library itself and its entry points; the re-search library forwards to them. Each
 * takes the same blocks as the re-search entry point of its version; (null, null) starts a plain
 * search. */
#define SEARCH_LIBRARY_FILE "libulmarc.so"
#define SEARCH_ENTRY_V20 "SearchProcA20"
#define SEARCH_ENTRY_V2 "SearchProcA2"
#define SEARCH_ENTRY_V1 "SearchProcA"

/* Results of an entry point: a new print file is named in the result; the search failed (the
 * caller says so); any other value ends the re-search without a word. */
#define RESEARCH_NEW_SHEET 1
#define RESEARCH_FAILED 0

#ifdef __cplusplus
/* The sheet model has a MONDAI_ID_NODE of its own (the in-sheet record); these are the lists
 * that cross the library boundary. */
namespace research {
extern "C" {
#endif

/* A question of the "SearchProc" lists. */
typedef struct MONDAI_ID_NODE {
    double dKey;                  /* question id * 100000 + sub id */
    int32_t nExtra;               /* the caller's number (the edited flag), carried through */
    struct MONDAI_ID_NODE* pNext; /* null at the end */
} MONDAI_ID_NODE;

/* A question of the "SearchProc2" and "SearchProc20" lists. */
typedef struct MONDAI_ID_NODE2 {
    int32_t nIds[9];               /* the six keys, question id, sub id, the caller's number */
    struct MONDAI_ID_NODE2* pNext; /* null at the end */
} MONDAI_ID_NODE2;

/* "SearchProc" */
typedef struct SEARCH_REQUEST {
    const char* pszProgram;  /* the search program the sheet names */
    const char* pszInfoPath; /* the search-information file (UTF-16, FF FE first) */
    MONDAI_ID_NODE* pFirst;  /* the sheet's questions in order */
} SEARCH_REQUEST;

/* "SearchProc2" */
typedef struct SEARCH_REQUEST2 {
    const char* pszProgram;
    const char* pszInfoPath;
    MONDAI_ID_NODE2* pFirst;
} SEARCH_REQUEST2;

/* "SearchProc20": the current sheet is also saved as a print file for the library. */
typedef struct SEARCH_REQUEST20 {
    const char* pszProgram;
    const char* pszInfoPath;
    const char* pszSheetPath;
    MONDAI_ID_NODE2* pFirst;
} SEARCH_REQUEST20;

/* Filled by the library, freed by the caller. */
typedef struct SEARCH_RESULT {
    char* pszPath; /* the new print file */
    union {
        MONDAI_ID_NODE* pFirst;   /* "SearchProc" */
        MONDAI_ID_NODE2* pFirst2; /* "SearchProc2", "SearchProc20" */
    } list;
} SEARCH_RESULT;

typedef int (*SEARCH_PROC)(SEARCH_REQUEST* pRequest, SEARCH_RESULT* pResult);
typedef int (*SEARCH_PROC2)(SEARCH_REQUEST2* pRequest, SEARCH_RESULT* pResult);
typedef int (*SEARCH_PROC20)(SEARCH_REQUEST20* pRequest, SEARCH_RESULT* pResult);

/* The library exports one or more of these, undecorated. */
int SearchProc(SEARCH_REQUEST* pRequest, SEARCH_RESULT* pResult);
int SearchProc2(SEARCH_REQUEST2* pRequest, SEARCH_RESULT* pResult);
int SearchProc20(SEARCH_REQUEST20* pRequest, SEARCH_RESULT* pResult);

/* The search library's own: 1 a new print file (re-search) or a closed plain search, 2 a
 * re-search closed without output, 0 a failed run. */
int SearchProcA(SEARCH_REQUEST* pRequest, SEARCH_RESULT* pResult);
int SearchProcA2(SEARCH_REQUEST2* pRequest, SEARCH_RESULT* pResult);
int SearchProcA20(SEARCH_REQUEST20* pRequest, SEARCH_RESULT* pResult);

#ifdef __cplusplus
} /* extern "C" */

static_assert(sizeof(void*) != 8 || (sizeof(MONDAI_ID_NODE) == 24 && offsetof(MONDAI_ID_NODE, nExtra) == 8 &&
                                     offsetof(MONDAI_ID_NODE, pNext) == 16),
              "MONDAI_ID_NODE on 64-bit Linux");
static_assert(sizeof(void*) != 8 || (sizeof(MONDAI_ID_NODE2) == 48 && offsetof(MONDAI_ID_NODE2, pNext) == 40),
              "MONDAI_ID_NODE2 on 64-bit Linux");
static_assert(sizeof(void*) != 8 ||
                  (sizeof(SEARCH_REQUEST) == 24 && sizeof(SEARCH_REQUEST2) == 24 &&
                   sizeof(SEARCH_REQUEST20) == 32 && offsetof(SEARCH_REQUEST20, pFirst) == 24),
              "requests on 64-bit Linux");
static_assert(sizeof(void*) != 8 || (sizeof(SEARCH_RESULT) == 16 && offsetof(SEARCH_RESULT, list) == 8),
              "result on 64-bit Linux");
} /* namespace research */
#endif
