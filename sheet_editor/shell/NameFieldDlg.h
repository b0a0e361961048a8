// On which pages a name field is printed. The caller sets the page count and the flags of the
// preview, runs the dialog and reads the flags after OK.
#pragma once

#include "platform/afxwin/Dialog.h"
#include "sheet_editor/shell/NameFieldPreview.h"

class CNameFieldDlg : public CDialog {
    DECLARE_DYNAMIC(CNameFieldDlg)
public:
    enum { IDD = 338 };
    explicit CNameFieldDlg(CWnd* pParent = nullptr);

    CNameFieldPreview m_Preview;

    BOOL OnInitDialog() override;
    void OnOK() override;
};
