/*
 * Sends the search's message boxes, the out-of-memory one included, through one function that sets
 * their common caption.
 */
#include "question_search/data/SearchMessage.h"

#include "platform/afxwin/Resources.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/Wnd.h"

int SearchMessageBox(CWnd* pOwner, const CString& strText, UINT nType) {
    // An owner without a live window is dropped, so the box opens unowned.
    if (pOwner && !pOwner->GetSafeHwnd()) pOwner = nullptr;
    return AfxGetUiServices()->MessageBox(pOwner, strText, AfxLoadString(IDS_SEARCH_CAPTION), nType);
}

CString SearchMemoryException::GetMessageText() {
    return CString(u"動作に必要なメモリを確保できません。");
}

void SearchMemoryException::ShowMessage(CWnd* pOwner) const {
    SearchMessageBox(pOwner, GetMessageText(), MB_OK | MB_ICONEXCLAMATION);
}
