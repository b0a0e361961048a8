// The re-search's work besides the view: the search-information file and the question-ID lists
// handed to the re-search library, what the library hands back, and the ways the new sheet is
// merged with the old one.
#pragma once
#include "model/core/FormatAttr.h"
#include "model/core/StringW.h"
#include "platform/afx/String.h"
#include "question_search/ReSearchApi.h"

#include <vector>

class CEditPrint;
class MONDAI_ID_DATA;

// A new empty file "QMS…" in the folder (the folder ends in "/"); FALSE with the system's text
// for the error.
BOOL CreateSearchTempFile(const CString& folder, CString* pPath, CString* pError);

// The search information in a new temporary file: U+FEFF as FF FE, then the text in UTF-16
// little-endian without a terminating zero. On failure no file is left behind.
BOOL WriteSearchInfoFile(const CString& folder, const CStringW& info, CString* pPath, CString* pError);

// The request lists: one node per record of the sheet's question-ID list, in order, linked.
// The vector owns the nodes; it must not grow after the list is built.
void BuildSearchList(const std::vector<MONDAI_ID_DATA*>& ids, std::vector<research::MONDAI_ID_NODE>* pNodes);
void BuildSearchList(const std::vector<MONDAI_ID_DATA*>& ids, std::vector<research::MONDAI_ID_NODE2>* pNodes);

// Frees what the library handed back: the path and every node of the list (of the kind the
// entry point returns). Both fields are cleared.
void FreeSearchResult(research::SEARCH_RESULT* pResult, BOOL bList2);

// The score mark a paragraph of the old sheet carried, to put it back on the same part.
struct SCORE_SNAPSHOT {
    int nPartKind;
    int nQuestionId;
    int nSubId;
    int nIndex;  // the mark's index in its parent
    int nHidden; // the mark's hidden flag
    CHaitenAttr score;
};
std::vector<SCORE_SNAPSHOT> TakeScoreSnapshots(CEditPrint* pSheet);

// "SearchProc2": the new sheet stays; the score marks of the old one come back on their parts,
// and old parts that were edited (or that the search knows only as new) replace their
// counterparts. Parts taken from the old sheet leave it.
void MergeMarkedParts(CEditPrint* pOld, CEditPrint* pNew, const std::vector<SCORE_SNAPSHOT>& snapshots);

// "SearchProc": the old sheet stays; its unedited parts that the result no longer holds go, and
// the result's new parts come in after the parts they follow in the result. What moves leaves
// the new sheet.
void MergeNewParts(CEditPrint* pOld, CEditPrint* pNew);
