// The preview's dialog classes (template 2002): the owner of the one-question selection that a
// preview print file is generated from, and the resizable detail view of a print file.
#pragma once
#include "platform/afxwin/Dialog.h"
#include "question_search/QmpViewer.h"

class CWDSSelectQuestion;

enum { IDD_PREVIEW_DETAIL = 2002, IDI_PREVIEW_DETAIL = 201, IDC_PREVIEW_VIEWER = 252 };

class CMDlgPreviewBase : public CDialog {
public:
    CMDlgPreviewBase(UINT nIDTemplate, CWnd* pParent);
    ~CMDlgPreviewBase() override;

    // Stores a new selection made by NewPreviewSelection (the old one is deleted).
    void CreatePreviewSelection();
    CWDSSelectQuestion* GetPreviewSelection() const { return m_pSelection; }
    void SetFilePath(const CString& strPath) { m_strFilePath = strPath; }
    QmpViewer& GetViewer() { return m_Viewer; }

protected:
    virtual CWDSSelectQuestion* NewPreviewSelection() = 0;

    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Places the button and the viewer in the client area.
    void LayoutChildren(int cx, int cy);

    CWDSSelectQuestion* m_pSelection = nullptr;
    CString m_strFilePath;
    QmpViewer m_Viewer;
    WINDOWPLACEMENT m_Placement{};
    bool m_bPlaced = false;
};

class CMDlgPreview : public CMDlgPreviewBase {
public:
    explicit CMDlgPreview(CWnd* pParent) : CMDlgPreviewBase(IDD_PREVIEW_DETAIL, pParent) {}

protected:
    CWDSSelectQuestion* NewPreviewSelection() override;
};
