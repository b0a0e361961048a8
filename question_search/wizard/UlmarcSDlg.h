// The search's main dialog (template 2003): the product's six pages and two bars, its paths,
// texts and output settings on the wizard host. One exists per run.
#pragma once
#include "question_search/ResearchInfo.h"
#include "question_search/data/selection/WizardDataStorage.h"
#include "question_search/wizard/MainDlgBase.h"

// Supplies the host's product-specific answers and owns the preview's storage; the pages' storages
// belong to the pages. The constructor is private, so instances come from GetInstance() and end
// with ReleaseInstance().
class CUlmarcSDlg : public CMainDlgBase {
public:
    // Steps count from 0, so kLastStep is kPageCount - 1 and step 6 requests the output. Adding a
    // page means changing both values and the switch in GetPage().
    enum { IDD = 2003, kPageCount = 6, kLastStep = 5, kDefaultWidth = 750, kDefaultHeight = 550 };
    // Used both as steps and as page indexes, which works while the base's StepToPage() and
    // PageToStep() return their argument unchanged.
    enum { kQuestionStep = 4, kOutputStep = 5 };

    static CUlmarcSDlg* GetInstance(CWnd* pParent = nullptr);
    static void ReleaseInstance();
    ~CUlmarcSDlg() override;

    void GoToStep(int nStep) override;
    void WriteResearchInfo(CFile& file) override;
    // Each call makes a new object and keeps no pointer to it here.
    QmpConvertAssistForProduct* CreateConvertAssist() override { return new QmpConvertAssistUlmarc; }
    BOOL GeneratePrintData(CString& strPath, BOOL bPreview, BOOL bConversion) override;
    void DeleteTempFiles() override;
    void GetEditorExePath(CString& strPath) override;
    void GetEditorFolder(CString& strFolder) override;
    void GetEditorSwitch(CString& strSwitch) override { strSwitch = "/k1"; }
    void GetInstallFolder(CString& strFolder) override;
    CSize GetDefaultSize() const override { return CSize(kDefaultWidth, kDefaultHeight); }
    void RestoreFromResearch() override;
    int GetPageCount() const override { return kPageCount; }
    void RegisterStorages() override;
    int IsKeepSearchWindow() override;
    int GetOutputFormat() override;
    CSelectDlgBase* GetPage(int nIndex) override;
    CWizardDlgBase* GetBar(int nIndex) override;
    int GetLastStep() const override { return kLastStep; }
    // Null means this product provides no preview window through this hook.
    CWnd* CreatePreviewDialog() override { return nullptr; }
    CDialog* CreateAboutDialog() override;
    UINT GetIconId() const override { return 128; }
    UINT GetAboutCommandId() const override { return 16; }
    UINT GetAboutMenuTextId() const override { return 101; }
    UINT GetTitleTextId() const override { return 102; }
    UINT GetSubtitleTextId() const override { return 103; }
    void OnPrintFileHandedOver(const CString& strPath) override;

    // True when an index page or the question page holds a selection; lets a caller check before
    // ClearLaterSelections() discards them.
    virtual BOOL HasLaterSelections();
    virtual void ClearLaterSelections();
    virtual BOOL CreateModeless();

    // The pages' storages in page order (page 4 and 5 are filled through them for now).
    CResearchStorages GetStorages();
    // The preview's question storage (the processor's seventh).
    CWDSSelectQuestion& GetPreviewStorage() { return m_PreviewStorage; }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    explicit CUlmarcSDlg(CWnd* pParent);

    // The query processor receives this member's address in RegisterStorages(), so it must not use
    // that entry after the dialog is deleted.
    CWDSSelectQuestion m_PreviewStorage;
    static CUlmarcSDlg* s_pInstance;
};
