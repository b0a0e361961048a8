// Re-search: the sheet's search goes back to the re-search library, which lets the teacher
// change it and names a new print file; the sheet is then rebuilt from that file in the way the
// library's entry point asks for.
#include "model/core/Switches.h"
#include "model/sheet/EditPrint.h"
#include "platform/afxwin/CmdTarget.h"
#include "platform/afxwin/UiServices.h"
#include "sheet_editor/document/DocumentTexts.h"
#include "sheet_editor/view/ReSearch.h"
#include "sheet_editor/view/ReSearchLibrary.h"
#include "sheet_editor/view/TolvaView.h"
#include "sheet_editor/view/ViewCommandIds.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

enum ReSearchKind { RESEARCH_V1, RESEARCH_V2, RESEARCH_V20 };

void ShowReSearchMessage(CWnd* pOwner, const CString& text) {
    AfxGetUiServices()->MessageBox(pOwner, text, CString(kAppCaption), MB_OK);
}

// What a save for the library changes on the sheet and the document, put back afterwards.
class CSavedSheetState {
public:
    CSavedSheetState(CTolvaDoc* pDoc, CEditPrint* pSheet)
        : m_pDoc(pDoc), m_pSheet(pSheet), m_strSheetPath(pSheet->m_strPath),
          m_LoadedFiles(pSheet->m_LoadedFiles), m_strStoragePath(pDoc->GetStorageContext().m_strPath),
          m_bModified(pDoc->IsModified()) {}
    void Restore() {
        m_pSheet->SetFilePath(m_strSheetPath);
        m_pSheet->m_LoadedFiles = m_LoadedFiles;
        m_pDoc->GetStorageContext().SetPath(m_strStoragePath);
        m_pDoc->SetModifiedFlag(m_bModified);
    }

private:
    CTolvaDoc* m_pDoc;
    CEditPrint* m_pSheet;
    CString m_strSheetPath;
    std::vector<CString> m_LoadedFiles;
    CString m_strStoragePath;
    BOOL m_bModified;
};

BOOL IsSameFile(const CString& a, const CString& b) {
    std::error_code error;
    return !a.IsEmpty() && !b.IsEmpty() &&
           std::filesystem::equivalent(std::filesystem::path(a.GetString()),
                                       std::filesystem::path(b.GetString()), error);
}

} // namespace

void CTolvaView::OnUpdateQuestionResearch(CCmdUI* pCmdUI) {
    CTolvaDoc* doc = GetDocument();
    CReSearchLibrary* library = GetReSearchLibrary();
    pCmdUI->Enable(doc && doc->GetStorageContext().m_bReSearch && library && library->HasEntry());
}

void CTolvaView::OnQuestionResearch() {
    CReSearchLibrary* library = GetReSearchLibrary();
    if (!library) return;
    if (library->m_pfnSearch20)
        ResearchV20();
    else if (library->m_pfnSearch2)
        ResearchV2();
    else if (library->m_pfnSearch)
        Research();
}

BOOL CTolvaView::ResearchV20() {
    return RunReSearch(RESEARCH_V20);
}

BOOL CTolvaView::ResearchV2() {
    return RunReSearch(RESEARCH_V2);
}

BOOL CTolvaView::Research() {
    return RunReSearch(RESEARCH_V1);
}

BOOL CTolvaView::RunReSearch(int kind) {
    CTolvaDoc* doc = GetDocument();
    CEditPrint* sheet = doc ? doc->GetEditPrint() : nullptr;
    CReSearchLibrary* library = GetReSearchLibrary();
    if (!sheet || !library) return FALSE;
    if ((kind == RESEARCH_V20 && !library->m_pfnSearch20) ||
        (kind == RESEARCH_V2 && !library->m_pfnSearch2) || (kind == RESEARCH_V1 && !library->m_pfnSearch))
        return FALSE;
    const CString folder = doc->GetTempFolder();
    research::SEARCH_RESULT result{};
    CString sheetPath;
    try {
        std::vector<SCORE_SNAPSHOT> snapshots;
        if (kind == RESEARCH_V2) snapshots = TakeScoreSnapshots(sheet);

        CString infoPath, error;
        if (!WriteSearchInfoFile(folder, sheet->m_strSearchInfo, &infoPath, &error)) {
            ShowReSearchMessage(this, error);
            return FALSE;
        }
        // The library reads the file during the call only; none stays behind.
        struct CRemoved {
            CString path;
            ~CRemoved() { std::remove(path); }
        } removeInfo{infoPath};
        if (!sheet->BuildQuestionIdList() || sheet->m_IdList.empty()) return FALSE;
        const CString program(sheet->m_strSearchProgId.GetAnsi());

        if (kind == RESEARCH_V20) {
            CSavedSheetState state(doc, sheet);
            BOOL saved = CreateSearchTempFile(folder, &sheetPath, &error) && doc->SaveFile(sheetPath);
            state.Restore();
            if (!saved) {
                if (!sheetPath.IsEmpty()) std::remove(sheetPath);
                sheet->DeleteWrittenFiles();
                ShowReSearchMessage(this, CString(kSearchSaveFailed) + sheetPath);
                return FALSE;
            }
        }

        int answer = RESEARCH_FAILED;
        if (kind == RESEARCH_V1) {
            std::vector<research::MONDAI_ID_NODE> list;
            BuildSearchList(sheet->m_IdList, &list);
            research::SEARCH_REQUEST request{program, infoPath, list.data()};
            answer = library->m_pfnSearch(&request, &result);
        } else {
            std::vector<research::MONDAI_ID_NODE2> list;
            BuildSearchList(sheet->m_IdList, &list);
            if (kind == RESEARCH_V2) {
                research::SEARCH_REQUEST2 request{program, infoPath, list.data()};
                answer = library->m_pfnSearch2(&request, &result);
            } else {
                research::SEARCH_REQUEST20 request{program, infoPath, sheetPath, list.data()};
                answer = library->m_pfnSearch20(&request, &result);
            }
        }
        if (answer == RESEARCH_FAILED) ShowReSearchMessage(this, CString(kSearchFailed));
        const CString newPath(result.pszPath ? result.pszPath : "");
        FreeSearchResult(&result, kind != RESEARCH_V1);
        if (kind == RESEARCH_V20) {
            // The sheet saved for the library, with its linked files, is the library's no more.
            std::remove(sheetPath);
            sheet->DeleteWrittenFiles();
        }
        if (answer != RESEARCH_NEW_SHEET || newPath.IsEmpty()) return FALSE;
        return MergeReSearchResult(kind, newPath, snapshots);
    } catch (...) {
        // The lists of the call are freed on every way out.
        FreeSearchResult(&result, kind != RESEARCH_V1);
        return FALSE;
    }
}

BOOL CTolvaView::MergeReSearchResult(int kind, const CString& newPath,
                                     const std::vector<SCORE_SNAPSHOT>& snapshots) {
    CTolvaDoc* doc = GetDocument();
    CEditPrint* old = doc->GetEditPrint();
    const CString storagePath = doc->GetStorageContext().m_strPath;
    std::unique_ptr<CEditPrint> fresh(doc->LoadSheetAside(newPath, FALSE));
    // A file that does not load leaves the sheet and its history as they were, and stays where
    // it is: it is not known to be the library's.
    if (!fresh) return FALSE;
    doc->ClearUndo();
    // The print file the library made, and what its load read, are consumed; a path that names
    // the teacher's own file is never deleted.
    if (!IsSameFile(newPath, doc->GetPathName()) && !IsSameFile(newPath, old->m_strPath) &&
        !IsSameFile(newPath, storagePath)) {
        std::remove(newPath);
        fresh->DeleteTempFiles();
        RemoveEmptySearchRunFolder(newPath);
    }
    std::unique_ptr<CEditPrint> gone;
    if (kind == RESEARCH_V1) {
        MergeNewParts(old, fresh.get());
        old->InsertQuestions(old->m_nLayoutMode, 1);
        gone = std::move(fresh);
    } else {
        if (kind == RESEARCH_V2) {
            MergeMarkedParts(old, fresh.get(), snapshots);
            fresh->InsertQuestions(old->m_nLayoutMode, 1);
        }
        // The sheet is still the teacher's file, not the library's temporary one.
        fresh->SetFilePath(old->m_strPath);
        gone.reset(doc->ExchangeEditPrint(fresh.release()));
    }
    CEditPrint* sheet = doc->GetEditPrint();
    doc->GetStorageContext().SetPath(storagePath);
    SheetIsVertical = doc->GetStorageContext().m_bSheetIsVertical = sheet->m_Layout.nVertical ? 1 : 0;
    sheet->RenumberBigQuestions();
    OnInitialUpdate();
    // No caret or history names the old nodes now.
    gone.reset();
    doc->PurgeRemovedNodes();
    doc->SetModifiedFlag(TRUE);
    OnUpdate(nullptr, 0, nullptr);
    return TRUE;
}
