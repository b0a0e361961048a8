// The document's other output formats: HTML and text through a temporary print file, Word and
// Ichitaro through their exports.
#include "sheet_editor/document/TolvaDoc.h"

#include "model/sheet/EditPrint.h"
#include "platform/afxwin/AfxRes.h"
#include "platform/afxwin/FileDialog.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/Resources.h"
#include "sheet_editor/document/DocumentFiles.h"
#include "sheet_editor/document/DocumentTexts.h"

#include <cstdio>

namespace {

const WCHAR* NotAvailableText(CTolvaDoc::ConverterKind kind) {
    switch (kind) {
    case CTolvaDoc::CONVERT_HTML:
        return kHtmlNotAvailable;
    case CTolvaDoc::CONVERT_TEXT:
        return kTextNotAvailable;
    case CTolvaDoc::CONVERT_WORD:
        return kWordNotAvailable;
    case CTolvaDoc::CONVERT_ICHITARO:
        return kIchitaroNotAvailable;
    }
    // Reached just for a value outside the four cases. The HTML text stands in, so that
    // ShowDocMessage gets a string rather than an undefined result.
    return kHtmlNotAvailable;
}

} // namespace

// The exports build the converters; until they are part of the program none is available.
BOOL CTolvaDoc::IsConverterAvailable(ConverterKind) const {
    return FALSE;
}

BOOL CTolvaDoc::RunConverter(ConverterKind, const char*, const char*) {
    return FALSE;
}

// Writes the sheet to a temporary print file in a private folder, then lets RunConverter turn that
// file into path. The title only names the temporary file; FALSE covers a refused kind, missing
// input, a failed step and an exception alike.
BOOL CTolvaDoc::SaveConverted(ConverterKind kind, const char* title, const char* path) {
    if (!IsConverterAvailable(kind)) {
        ShowDocMessage(NotAvailableText(kind));
        return FALSE;
    }
    if (!m_pSheet || !path || !*path) return FALSE;
    BOOL ok = FALSE;
    BeginWaitCursor();
    try {
        CPrivateFolder folder(GetTempFolder());
        if (folder.IsMade()) {
            // CSplitPath cuts the extension of the title, so "test.htm" gives "test.tmp" inside
            // the new folder.
            const CString temp = folder.GetPath() + CSplitPath(title).m_strTitle + ".tmp";
            // The converter reads what SaveFile wrote, so it runs only after a successful save.
            ok = SaveFile(temp) && RunConverter(kind, temp, path);
            // Both deletions also run after a failed save or conversion. They have to come before
            // the folder object is destroyed at the end of the block, because its rmdir removes an
            // empty directory only.
            m_pSheet->DeleteWrittenFiles();
            std::remove(temp);
        }
    } catch (...) {
        // The exception ends here as a plain failure, so that EndWaitCursor below still balances
        // BeginWaitCursor.
        ok = FALSE;
    }
    EndWaitCursor();
    return ok;
}

BOOL CTolvaDoc::SaveAsHtml(const char* title, const char* path) {
    return SaveConverted(CONVERT_HTML, title, path);
}

BOOL CTolvaDoc::SaveAsText(const char* title, const char* path) {
    return SaveConverted(CONVERT_TEXT, title, path);
}

// Returns TRUE only for OK with a non-empty path; otherwise pTitle and pPath keep their old
// values.
BOOL CTolvaDoc::AskOutputPath(const WCHAR* title, const char* extension, const WCHAR* filterName,
                              CString* pTitle, CString* pPath) {
    CSaveDialogRequest request;
    request.m_strTitle = CString(title);
    // With extension ".htm" the document "/docs/test.qmd" is offered as "/docs/test.htm", and a
    // document without a path as "無題.htm".
    request.m_strFileName = ReplaceExtension(GetPathName(), extension);
    request.m_strDefExt = extension;
    request.m_nFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    request.m_Filters = {{CString(filterName), CString("*") + extension},
                         {AfxLoadString(AFX_IDS_ALLFILTER), "*.*"}};
    if (RunSaveDialog(request) != IDOK || request.m_strPath.IsEmpty()) return FALSE;
    *pPath = request.m_strPath;
    *pTitle = CSplitPath(request.m_strPath).m_strName;
    return TRUE;
}

void CTolvaDoc::OnSaveAsHtml() {
    // Asked before the dialog, so that the user does not choose a file for nothing; SaveConverted
    // checks again for callers that come to it directly.
    if (!IsConverterAvailable(CONVERT_HTML)) {
        ShowDocMessage(kHtmlNotAvailable);
        return;
    }
    CString title, path;
    if (AskOutputPath(u"HTML形式で保存", ".htm", u"HTMLファイル(*.htm)", &title, &path))
        SaveAsHtml(title, path);
}

int CTolvaDoc::ExportIchitaro(CWnd*, const char*) {
    ShowDocMessage(kIchitaroNotAvailable);
    return 0;
}

void CTolvaDoc::ExportToWordProcessor(BOOL bWord) {
    if (!m_pSheet) return;
    BOOL placed = FALSE;
    // Pages count from 1, and the search stops at the first page that carries a name field.
    for (int p = 1; p <= SHEET_PAGE_RECORDS && !placed; ++p) placed = m_pSheet->GetPageNameField(p) != 0;
    // The box has only an OK button and its result is not used: the user is told of the loss, and
    // the export goes on.
    if (m_pSheet->GetColumnCount() > 1 && placed)
        AskUser(kTwoColumnNameField, kAppCaption, MB_OK | MB_ICONINFORMATION);
    CString title, path;
    if (bWord ? !AskOutputPath(u"Word形式で保存", ".docx", u"Wordファイル(*.docx)", &title, &path)
              : !AskOutputPath(u"一太郎形式で保存", ".jtd", u"一太郎ファイル(*.jtd)", &title, &path))
        return;
    // Files are not locked against other programs here: the file-in-use question never arises.
    if (bWord)
        ExportWord(nullptr, path);
    else
        ExportIchitaro(nullptr, path);
}

void CTolvaDoc::OnSaveAsWord() {
    ExportToWordProcessor(TRUE);
}

void CTolvaDoc::OnSaveAsIchitaro() {
    ExportToWordProcessor(FALSE);
}
