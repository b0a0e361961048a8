// The search's main dialog as the run sees it: a singleton that runs modally and ends with OK or
// cancel. Until the wizard is built, a scripted stand-in takes its place: it restores a
// re-search's selection into its page storages as the wizard does, then closes as its script
// says (OK, cancel, or OK after handing a new sheet back).
#pragma once
#include "platform/afx/String.h"
#include "question_search/ResearchInfo.h"
#include "question_search/data/selection/WizardDataStorage.h"

#include <functional>

class CWnd;

class CUlmarcSDlg {
public:
    // What the stand-in does once the selection is restored.
    enum Action { kCloseOk, kCloseCancel, kHandBackSheet };
    typedef std::function<Action(CUlmarcSDlg& dialog)> Script;

    static CUlmarcSDlg* GetInstance(CWnd* pParent = nullptr);
    static void ReleaseInstance();
    // The script of the next runs (null: the environment's QM_ULMARC_DIALOG, "ok", "cancel" or
    // "sheet"; OK when it is unset).
    static void SetScript(Script script);

    virtual INT_PTR DoModal();
    virtual ~CUlmarcSDlg() = default;

    // The pages' storages in page order.
    CResearchStorages GetStorages();
    // Writes a print file holding the sheet's re-search information, which also reports the
    // sheet's questions to a re-search caller; its path.
    virtual CString WriteSheet();

    CWDSSelectBook m_Book;
    CWDSSelectIndex m_Chapters, m_Sections, m_Items;
    CWDSSelectQuestion m_Questions;
    CWDSSelectOutput m_Output;

private:
    CUlmarcSDlg() = default;
    static Action ActionFromEnvironment();

    static CUlmarcSDlg* s_pInstance;
};
