// The document's commands: page setup, spacing, answer display, name field, field sizes and the
// other output formats.
#include "sheet_editor/document/TolvaDoc.h"

#include "sheet_editor/document/DocumentTexts.h"

int CTolvaDoc::DoPageSetup(int, CWnd*) {
    return 2;
}

void CTolvaDoc::EditAnswerDisplay(CWnd*) {}

void CTolvaDoc::EditNameField(CWnd*) {}

void CTolvaDoc::ResetFieldSizes() {}

void CTolvaDoc::OnCharSpacing() {}

void CTolvaDoc::OnLineSpacing() {}

BOOL CTolvaDoc::SaveAsHtml(const char*, const char*) {
    ShowDocMessage(kHtmlNotAvailable);
    return FALSE;
}

BOOL CTolvaDoc::SaveAsText(const char*, const char*) {
    ShowDocMessage(kTextNotAvailable);
    return FALSE;
}

void CTolvaDoc::OnSaveAsHtml() {}

void CTolvaDoc::OnSaveAsWord() {
    ShowDocMessage(kWordNotAvailable);
}

void CTolvaDoc::OnSaveAsIchitaro() {
    ShowDocMessage(kIchitaroNotAvailable);
}
