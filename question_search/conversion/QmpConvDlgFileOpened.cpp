/*
 * Lets the user settle a destination that is in use: each button ends the modal dialog with its
 * own code, which DoModal hands to the caller to act on.
 */
#include "question_search/conversion/QmpConvDlgFileOpened.h"

#include "platform/afxwin/Icon.h"
#include "platform/afxwin/Static.h"
#include "platform/afxwin/WinApp.h"

IMPLEMENT_DYNAMIC(QmpConvDlgFileOpened, CDialog)

BEGIN_MESSAGE_MAP(QmpConvDlgFileOpened, CDialog)
ON_BN_CLICKED(QmpConvDlgFileOpened::IDC_RETRY, OnRetry)
ON_BN_CLICKED(QmpConvDlgFileOpened::IDC_RENAME, OnRename)
ON_BN_CLICKED(QmpConvDlgFileOpened::IDC_CANCEL_BUTTON, OnCancelButton)
END_MESSAGE_MAP()

BOOL QmpConvDlgFileOpened::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* pIcon = static_cast<CStatic*>(GetDlgItem(IDC_ICON))) pIcon->SetIcon(::LoadIcon(nullptr, IDI_ASTERISK));
    return TRUE;
}
