// The window of a search run: it hosts the wizard's pages as modeless children and its two bars,
// moves between the pages, keeps track of how far the teacher may go, and performs the output
// chosen at the end (the print file generated, then handed to the sheet editor, back to a
// re-search caller, or converted). What depends on the product is supplied by CUlmarcSDlg.
#pragma once
#include "platform/afxwin/Dialog.h"
#include "platform/afxwin/Icon.h"
#include "question_search/output/QmpConvertAssist.h"

#include <vector>

class CSelectDlgBase;
class CWizardDlgBase;
class CFile;

class CMainDlgBase : public CDialog {
    DECLARE_DYNAMIC(CMainDlgBase)
public:
    enum { kOutputEditor = 0, kOutputHtml = 1, kOutputWord = 2, kOutputTaro = 3 };
    enum { kHelpButtonId = 9, kHelpContextBase = 0x10000 };

    CMainDlgBase(UINT nIDTemplate, CWnd* pParent);
    ~CMainDlgBase() override;

    // Step 0 to the last shows its page; one past the last performs the output; below 0 nothing.
    virtual void GoToStep(int nStep);
    // Called by the pages when their step becomes complete or incomplete.
    virtual void SetPageComplete(int nPage, int nComplete);
    virtual int GetCurrentStep() const { return m_nCurrentStep; }
    virtual int GetCurrentPageIndex() const { return m_nCurrentPage; }
    virtual int GetReachableStep() const { return m_nReachableStep; }
    virtual void ShowPreview();
    virtual BOOL IsResearchMode() const;
    // The re-search information of the pages' storages into an open print file.
    virtual void WriteResearchInfo(CFile& file) = 0;
    virtual void SetUnusedValue(int nValue) { m_nUnusedValue = nValue; }
    virtual BOOL OutputToEditor();
    virtual BOOL OutputConverted(int nFormat);
    virtual QmpConvertAssistForProduct* CreateConvertAssist() = 0;
    virtual void ShowConvertDone();
    virtual void CloseUnlessKept();
    virtual BOOL GeneratePrintData(CString& strPath, BOOL bPreview, BOOL bConversion) = 0;
    virtual void DeleteTempFiles() = 0;
    virtual void GetEditorExePath(CString& strPath) = 0;
    virtual void GetEditorFolder(CString& strFolder) = 0;
    virtual void GetEditorSwitch(CString& strSwitch) = 0;
    virtual void GetInstallFolder(CString& strFolder) = 0;
    virtual void ResizeToDefault();
    virtual CSize GetDefaultSize() const = 0;
    virtual void CreateChildren();
    virtual void RestoreFromResearch() = 0;
    virtual int GetPageCount() const = 0;
    virtual void CreatePages();
    virtual void CreateBars();
    virtual void RegisterStorages() = 0;
    virtual int GetFirstStep() const { return 0; }
    virtual int GetFirstPageIndex() const { return StepToPage(GetFirstStep()); }
    virtual int StepToPage(int nStep) const { return nStep; }
    virtual int PageToStep(int nPage) const { return nPage; }
    virtual void LeaveCurrentPage();
    virtual int EnterPage(int nPage);
    virtual void ShowPage(int nPage);
    virtual void NotifyStepChanged();
    virtual void NotifyReachChanged();
    virtual void SetReachableStep(int nStep) { m_nReachableStep = nStep; }
    virtual void UpdateReachableStep();
    virtual void FocusCurrentPage();
    virtual int IsKeepSearchWindow() { return 0; }
    virtual int GetOutputFormat() = 0;
    virtual CSelectDlgBase* GetCurrentPage() { return GetPage(m_nCurrentPage); }
    virtual CSelectDlgBase* GetPage(int nIndex) = 0;
    virtual CWizardDlgBase* GetBar(int nIndex) = 0;
    virtual int GetLastStep() const = 0;
    virtual CWnd* CreatePreviewDialog() = 0;
    // The search's fatal stop: the message, then the run ends (the host lives on).
    [[noreturn]] virtual void FatalOutOfMemory();
    virtual void ShowError(const CString& strText);
    virtual void LayoutChildren(UINT nType, int cx, int cy);
    virtual CDialog* CreateAboutDialog() = 0;
    virtual UINT GetIconId() const = 0;
    virtual UINT GetAboutCommandId() const = 0;
    virtual UINT GetAboutMenuTextId() const = 0;
    virtual UINT GetTitleTextId() const = 0;
    virtual UINT GetSubtitleTextId() const = 0;

    // The print file went to the editor, which deletes it and its folder.
    virtual void OnPrintFileHandedOver(const CString& /*strPath*/) {}

    // The help of the dialog: the file's context topic (HELP_CONTEXT) or its first page.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd);
    // The help file of the search: Ulmarc.html in the install folder.
    virtual CString GetHelpFilePath();
    // The handling of a help request for a control (F1 over it).
    void OnHelpRequest(int nControlId);
    // The close box's handling: OK, or cancel in re-search mode.
    afx_msg void OnClose();
    // The about item of the system menu, offered in the background's context menu.
    void OnSysCommand(UINT nID, LPARAM lParam);
    // The about item's context menu at a screen point; the bars offer it too.
    void TrackAboutMenu(CPoint ptScreen);

    const std::vector<CSelectDlgBase*>& GetPages() const { return m_Pages; }
    const std::vector<CWizardDlgBase*>& GetBars() const { return m_Bars; }
    int GetPageCompleteFlag(int nPage) const;
    HICON GetIcon() const { return m_hIcon; }

protected:
    BOOL OnInitDialog() override;
    // Enter and Esc close nothing.
    void OnOK() override {}
    void OnCancel() override {}
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    // The window of the pages and bars is gone: the children went with it.
    void DestroyChildren();
    DECLARE_MESSAGE_MAP()

    std::vector<CSelectDlgBase*> m_Pages;
    std::vector<CWizardDlgBase*> m_Bars;
    std::vector<int> m_PageComplete;
    int m_nCurrentStep = 0;
    int m_nCurrentPage = 0;
    int m_nReachableStep = 0;
    CWnd* m_pPreviewDialog = nullptr;
    HICON m_hIcon = nullptr;
    CWnd* m_pParent = nullptr;
    int m_nUnusedValue = 0;
};
