/*
 * Builds the full paths of the sheet editor and the converter library: the base class joins a
 * folder and a file name, and the derived class supplies the folders from the path manager and the
 * editor's name from a macro.
 */
#include "question_search/output/QmpConvertAssist.h"

#include "question_search/data/PathManager.h"

void QmpConvertAssistForProduct::GetEditorExePath(CString& strPath) {
    CString folder, name;
    GetEditorFolder(folder);
    GetEditorFileName(name);
    strPath.Format("%s/%s", folder.GetString(), name.GetString());
}

void QmpConvertAssistForProduct::GetConverterDllPath(CString& strPath) {
    CString folder;
    GetConverterFolder(folder);
    // The converter's file name is fixed here; derived classes are asked for its folder only.
    strPath.Format("%s/%s", folder.GetString(), QM_CONVERTER_FILE_NAME);
}

void QmpConvertAssistUlmarc::GetEditorFolder(CString& strFolder) {
    strFolder = CPathManager::GetInstance()->GetEditorFolder();
}

void QmpConvertAssistUlmarc::GetEditorFileName(CString& strName) {
    strName = QM_EDITOR_FILE_NAME;
}

void QmpConvertAssistUlmarc::GetConverterFolder(CString& strFolder) {
    strFolder = CPathManager::GetInstance()->GetInstPath();
}
