#include "sheet_editor/view/TolvaPvView.h"

#include "platform/afxwin/WinApp.h"
#include "sheet_editor/view/TolvaView.h"

#ifndef WM_SETREDRAW
#define WM_SETREDRAW 0x000B
#endif

IMPLEMENT_DYNCREATE(CTolvaPvView, CPreviewView)

BEGIN_MESSAGE_MAP(CTolvaPvView, CPreviewView)
ON_COMMAND(ID_FILE_PAGE_SETUP, OnPreviewPageSetup)
END_MESSAGE_MAP()

void CTolvaPvView::OnPreviewPageSetup() {
    auto* view = dynamic_cast<CTolvaView*>(GetPrintView());
    CTolvaDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc) return;
    if (doc->DoPageSetup(0, this) != 1) return; // on its first page
    doc->m_bPreviewRestart = 1;
    doc->m_nPreviewPage = (int)m_nCurrentPage;
    doc->m_nPreviewPages = (int)m_nPages;
    // The preview opens again through the program's own command; without a main window the
    // printing view takes it.
    CWnd* main = AfxGetMainWnd();
    CWnd* target = main && main->GetSafeHwnd() ? main : view;
    target->SendMessage(WM_SETREDRAW, FALSE, 0);
    OnPreviewClose();
    target->SendMessage(WM_SETREDRAW, TRUE, 0);
    target->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    doc->m_bPreviewRestart = 0;
}
