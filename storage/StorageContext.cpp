/*
 * Splits a print file's path into path and folder, hands messages and object-item requests to
 * whatever the program plugged in, and keeps the list of loaded linked files for later deletion.
 */
#include "storage/StorageContext.h"

#include "platform/win/CodePage.h"

#include <cstdio>
#include <cstring>

void CStorageContext::SetPath(const char* path) {
    m_strPath = path ? path : "";
    // Either separator counts: for /a/b.xml the last one is at index 2, so Left(3) gives the
    // folder /a/.
    const size_t slash = m_strPath.str().find_last_of("/\\");
    m_strFolder = slash == std::string::npos ? CString() : m_strPath.Left((int)slash + 1);
}

void CStorageContext::ShowMessage(const CStringW& text) {
    if (m_pMessages) m_pMessages->ShowMessage(text);
}

CEditObjectItem* CStorageContext::CreateObjectItem() {
    return m_CreateItem ? m_CreateItem() : nullptr;
}

void CStorageContext::RecordLoadedFile(const char* path) {
    if (path && *path) m_LoadedFiles.push_back(CString(path));
}

void CStorageContext::DeleteLoadedFiles() {
    for (const CString& f : m_LoadedFiles) std::remove(f);
    m_LoadedFiles.clear();
}

BOOL IsPlainLinkedFileName(const char* name) {
    if (!name || !*name) return FALSE;
    // Looked at as characters: in cp932 the second byte of a character may be a backslash.
    const CStringW wide(name);
    if (wide.FindOneOf(u"/\\:") >= 0) return FALSE;
    return wide != u"." && wide != u"..";
}

