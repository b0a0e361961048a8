/*
 * Exchanges data with the re-search library and merges its result into the sheet. Requests go out
 * as a temporary UTF-16 file and as linked nodes stored in a vector; what comes back is released
 * by FreeSearchResult. The two merges work in opposite directions: MergeMarkedParts keeps the new
 * sheet and needs the output of TakeScoreSnapshots, while MergeNewParts keeps the old one. Both
 * match paragraphs by question ID and part kind, and both move nodes between the trees, so each
 * node is detached before it is inserted elsewhere.
 */
#include "sheet_editor/view/ReSearch.h"

#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "model/sheet/SheetTypes.h"
#include "platform/win/CodePage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

CString SystemErrorText(int error) {
    // The system's texts are UTF-8; message boxes take cp932.
    const char* text = std::strerror(error);
    // UTF-8 never needs more UTF-16 units than it has bytes, so this size also leaves room for the
    // zero.
    std::vector<WCHAR> wide(std::strlen(text) + 1, 0);
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), (int)wide.size());
    return CString(wide.data());
}

CEditSentence* AsParagraph(CEditNode* pNode) {
    return NodeTypeOf(pNode) == NodeCode::EditSentence ? static_cast<CEditSentence*>(pNode) : nullptr;
}

// Returns a separate list, so callers can detach and insert paragraphs while they walk it.
std::vector<CEditSentence*> ParagraphsOf(CEditPrint* pSheet) {
    std::vector<CEditSentence*> parts;
    for (int i = 0; i < pSheet->GetChildCount(); ++i)
        if (CEditSentence* s = AsParagraph(pSheet->GetEditChild(i))) parts.push_back(s);
    return parts;
}

CEditHaiten* ScoreMarkOf(CEditNode* pParagraph) {
    return static_cast<CEditHaiten*>(pParagraph->FindDescendant((int)NodeCode::EditHaiten));
}

// Shown as a load shows it: a hidden mark takes no caret.
void SetMarkHidden(CEditHaiten* pMark, int hidden) {
    pMark->m_Layout.nHidden = hidden;
    pMark->m_Layout.bCaretStop = hidden ? 0 : 1;
}

} // namespace

BOOL CreateSearchTempFile(const CString& folder, CString* pPath, CString* pError) {
    // With an empty folder the pattern would be a relative path and the file would land in the
    // working directory.
    if (folder.IsEmpty()) {
        *pError = SystemErrorText(ENOENT);
        return FALSE;
    }
    CString pattern = folder + "QMSXXXXXX";
    // mkstemp writes the final name over the X's, so it needs a writable copy, terminating zero
    // included.
    std::vector<char> name(pattern.GetString(), pattern.GetString() + pattern.GetLength() + 1);
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        *pError = SystemErrorText(errno);
        return FALSE;
    }
    close(fd);
    *pPath = CString(name.data());
    return TRUE;
}

BOOL WriteSearchInfoFile(const CString& folder, const CStringW& info, CString* pPath, CString* pError) {
    if (!CreateSearchTempFile(folder, pPath, pError)) return FALSE;
    FILE* file = std::fopen(pPath->GetString(), "wb");
    if (!file) {
        *pError = SystemErrorText(errno);
        std::remove(pPath->GetString());
        return FALSE;
    }
    // Bytes are split by hand, low one first, whatever the machine's byte order: the text "A"
    // gives FF FE 41 00.
    std::vector<unsigned char> bytes{0xFF, 0xFE};
    bytes.reserve(2 + (size_t)info.GetLength() * 2);
    for (int i = 0; i < info.GetLength(); ++i) {
        const WCHAR c = info.GetAt(i);
        bytes.push_back((unsigned char)(c & 0xFF));
        bytes.push_back((unsigned char)(c >> 8));
    }
    // Cleared so that an old error is not reported. The write's error is saved before fclose can
    // change errno, and EIO stands in when neither call set one. fclose counts too, since buffered
    // bytes may reach the disk only there.
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        *pError = SystemErrorText(writeError ? writeError : (errno ? errno : EIO));
        std::remove(pPath->GetString());
        return FALSE;
    }
    return TRUE;
}

void BuildSearchList(const std::vector<MONDAI_ID_DATA*>& ids, std::vector<research::MONDAI_ID_NODE>* pNodes) {
    // Sized in full before any address is taken, because pNext points into this same vector. An
    // empty ID list leaves no nodes.
    pNodes->assign(ids.size(), research::MONDAI_ID_NODE{});
    for (size_t i = 0; i < ids.size(); ++i) {
        QUESTION_KEY key{};
        ids[i]->GetQuestionKey(&key);
        research::MONDAI_ID_NODE& n = (*pNodes)[i];
        n.dKey = key.key;
        n.nExtra = key.flag;
        n.pNext = i + 1 < ids.size() ? &(*pNodes)[i + 1] : nullptr;
    }
}

void BuildSearchList(const std::vector<MONDAI_ID_DATA*>& ids,
                     std::vector<research::MONDAI_ID_NODE2>* pNodes) {
    pNodes->assign(ids.size(), research::MONDAI_ID_NODE2{});
    for (size_t i = 0; i < ids.size(); ++i) {
        int all[9];
        ids[i]->GetAllIds(all);
        research::MONDAI_ID_NODE2& n = (*pNodes)[i];
        // Copies only as many bytes as nIds holds, which must not exceed the nine integers read.
        std::memcpy(n.nIds, all, sizeof n.nIds);
        n.pNext = i + 1 < ids.size() ? &(*pNodes)[i + 1] : nullptr;
    }
}

// bList2 must match the entry point that filled the result, as it selects the node type used to
// follow pNext.
void FreeSearchResult(research::SEARCH_RESULT* pResult, BOOL bList2) {
    std::free(pResult->pszPath);
    pResult->pszPath = nullptr;
    if (bList2) {
        for (research::MONDAI_ID_NODE2* n = pResult->list.pFirst2; n;) {
            research::MONDAI_ID_NODE2* next = n->pNext;
            std::free(n);
            n = next;
        }
    } else {
        for (research::MONDAI_ID_NODE* n = pResult->list.pFirst; n;) {
            research::MONDAI_ID_NODE* next = n->pNext;
            std::free(n);
            n = next;
        }
    }
    pResult->list.pFirst = nullptr;
}

std::vector<SCORE_SNAPSHOT> TakeScoreSnapshots(CEditPrint* pSheet) {
    std::vector<SCORE_SNAPSHOT> snapshots;
    for (CEditSentence* part : ParagraphsOf(pSheet)) {
        CEditHaiten* mark = ScoreMarkOf(part);
        if (!mark) continue;
        SCORE_SNAPSHOT s;
        s.nPartKind = part->m_nPartKind;
        s.nQuestionId = part->m_MondaiId.m_nQuestionId;
        s.nSubId = part->m_MondaiId.m_nSubId;
        s.nIndex = mark->GetIndexInParent();
        s.nHidden = mark->m_Layout.nHidden;
        s.score.Copy(mark->m_Haiten);
        snapshots.push_back(s);
    }
    return snapshots;
}

void MergeMarkedParts(CEditPrint* pOld, CEditPrint* pNew, const std::vector<SCORE_SNAPSHOT>& snapshots) {
    for (CEditSentence* part : ParagraphsOf(pNew)) {
        // The first snapshot with the same kind, question ID and sub ID wins; later duplicates are
        // ignored.
        const SCORE_SNAPSHOT* snap = nullptr;
        for (const SCORE_SNAPSHOT& s : snapshots)
            if (s.nPartKind == part->m_nPartKind && s.nQuestionId == part->m_MondaiId.m_nQuestionId &&
                s.nSubId == part->m_MondaiId.m_nSubId) {
                snap = &s;
                break;
            }
        if (!snap) continue;
        // The part may have a mark of its own from the load: that one moves to the teacher's
        // place and takes the teacher's values, so that the part ends with one mark.
        CEditHaiten* mark = ScoreMarkOf(part);
        CEditNode* home = mark ? mark->GetEditParent() : nullptr;
        const int homeIndex = mark ? mark->GetIndexInParent() : 0;
        // Detached before the range test, so the mark does not count itself: of four children, one
        // being the mark, indexes 0 to 2 pass. Outside the range, the mark returns to where it
        // was, with its loaded values.
        if (mark) mark->Detach();
        if (snap->nIndex < 0 || snap->nIndex >= part->GetChildCount()) {
            if (mark) home->InsertChild(homeIndex, mark);
            continue;
        }
        std::unique_ptr<CEditHaiten> placed(mark ? mark : new CEditHaiten);
        placed->m_Haiten.Copy(snap->score);
        SetMarkHidden(placed.get(), snap->nHidden);
        part->InsertChild(snap->nIndex, placed.release());
        part->m_Haiten.Copy(snap->score);
    }
    for (int i = 0; i < pNew->GetChildCount(); ++i) {
        CEditSentence* part = AsParagraph(pNew->GetEditChild(i));
        if (!part) continue;
        CEditSentence* old = pOld->FindPartById(&part->m_MondaiId, part->m_nPartKind);
        // The old paragraph takes over when it was modified or when the new part's first key is
        // 999. It goes in at the same index, so the loop's count stays right; a score mark
        // restored above on the replaced part is freed with it.
        if (!old || (old->m_MondaiId.m_nModified == 0 && part->m_MondaiId.m_nKey[0] != 999)) continue;
        old->Detach();
        part->Detach();
        delete part;
        pNew->InsertChild(i, old);
    }
}

void MergeNewParts(CEditPrint* pOld, CEditPrint* pNew) {
    // This pass must run first: once the second loop has moved new parts into the old sheet, they
    // are no longer found in pNew, and unmodified ones would be retired here.
    for (CEditSentence* part : ParagraphsOf(pOld)) {
        if (part->m_MondaiId.m_nModified != 0 || pNew->FindPartById(&part->m_MondaiId, part->m_nPartKind))
            continue;
        part->Detach();
        // The caret or a view may still name it until the sheet is shown again.
        pOld->RetireNode(part);
    }
    // Parts ahead of the first match go to the top. With A, B in the old sheet and X, A, Y, Z, B
    // in the result, X goes in at 0, A then sits at 1, and Y and Z follow at 2 and 3.
    int insertAt = 0;
    for (CEditSentence* part : ParagraphsOf(pNew)) {
        if (CEditSentence* match = pOld->FindPartById(&part->m_MondaiId, part->m_nPartKind)) {
            // After the match: the new parts keep the order the result gives them.
            insertAt = pOld->IndexOfChild(match) + 1;
            continue;
        }
        part->Detach();
        pOld->InsertChild(insertAt++, part);
    }
}
