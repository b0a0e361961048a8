/*
 * Keeps the document's path, title and modified flag, and runs a save from DoFileSave through
 * DoSave to the virtual OnSaveDocument. The path changes only after that call has succeeded.
 */
#include "sheet_editor/document/InterimOleDocument.h"

#include <cstring>

void CInterimOleDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
    m_strPathName = lpszPathName;
    const char* path = m_strPathName.GetString();
    const char* slash = std::strrchr(path, '/');
    // "/docs/a.qmd" gives the title "a.qmd"; a path without a slash is used whole.
    SetTitle(slash ? slash + 1 : path);
    if (bAddToMRU) m_strAddedToMRU = m_strPathName;
}

void CInterimOleDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    if (m_UpdateHook) m_UpdateHook(pSender, lHint, pHint);
}

BOOL CInterimOleDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CInterimOleDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
    if (!lpszPathName || !*lpszPathName) return FALSE;
    if (!OnSaveDocument(lpszPathName)) return FALSE;
    if (bReplace) SetPathName(lpszPathName);
    return TRUE;
}

BOOL CInterimOleDocument::DoFileSave() {
    // A document without a path passes null, which DoSave answers with FALSE.
    return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString());
}
