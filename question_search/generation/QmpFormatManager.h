// The page layout of the sheet a search generates: page settings, which parts of each chosen
// question are shown, and the split of a big question's width between question text and answer
// field. Filled from the committed selection when the output page is reached, changed in the
// layout dialogs, applied to the print file right after it was written. In a re-search with the
// caller's saved sheet, that sheet's layout is read first, so the new sheet keeps it.
//
// One manager per search run; it owns the run's adapter.
#pragma once
#include "platform/afx/String.h"
#include "question_search/generation/QmpFormatDialogs.h"
#include "question_search/generation/QmpLayout.h"

class WdsToFormatAdapter;

class QmpFormatManager {
public:
    static QmpFormatManager* GetInstance();
    static void ReleaseInstance();
    // The dialogs the program shows (not owned; null for none). Kept across runs.
    static void SetDialogs(QmpFormatDialogs* pDialogs);

    // Once per run: keeps the research flag and the adapter, reads the base sheet's layout. A
    // second call in the same run destroys the adapter it is given and changes nothing else.
    virtual void Setup(BOOL bResearch, WdsToFormatAdapter* pAdapter, const char* pszBasePath);
    virtual void SetAdapter(WdsToFormatAdapter* pAdapter);
    // The question layouts and big question records anew from the committed selection.
    virtual void PrepareLayout();
    virtual void RunPageSetupDialog(CWnd* pOwner);
    // Output format 0 (the editor's) adds the placement page.
    virtual void RunLayoutDialog(CWnd* pOwner, int nOutputFormat);
    // Applies the layout to the print file; 1 when every step succeeded, else 0.
    virtual int Format(const char* pszPath);
    virtual void LoadLayoutFromFile(const char* pszPath);
    virtual void CopySearchInfoKeys();
    virtual void BuildPartRecords(std::vector<QmpPartRecord>* pRecords);
    virtual void ComputeSplitWidths(int nSplit, int* pQuestionWidth, int* pAnswerWidth);
    // The width the base sheet gave that part of that question; -1 when it is not known.
    virtual int LookupPreviousWidth(int nQuestionId, int nSubId, int nKind);
    virtual ~QmpFormatManager();

    // What the manager holds, for the dialogs and the tests.
    const QmpPageSettings& GetPageSettings() const { return m_Current; }
    const QmpPageSettings& GetDialogSettings() const { return m_Dialog; }
    void SetPageSettings(const QmpPageSettings& s) { m_Current = s; }
    void SetDialogSettings(const QmpPageSettings& s) { m_Dialog = s; }
    const std::vector<QmpPartRecord>& GetLoadedRecords() const { return m_Loaded; }
    std::vector<QmpQuestionLayout>& QuestionLayouts() { return m_Layouts; }
    std::vector<QmpBigQuestionRecord>& BigQuestions() { return m_BigQuestions; }
    BOOL IsResearch() const { return m_bResearch; }
    bool HasBasePath() const { return m_bHasBasePath; }
    WdsToFormatAdapter* GetAdapter() const { return m_pAdapter; }

protected:
    QmpFormatManager();

private:
    struct Key {
        int nQuestionId, nSubId;
    };

    CString m_strBasePath;
    bool m_bHasBasePath = false;
    BOOL m_bResearch = FALSE;
    QmpPageSettings m_Current;
    std::vector<QmpPartRecord> m_Loaded;
    // The base sheet's question elements in document order: the i-th goes with the i-th
    // search-information key.
    std::vector<QmpQuestionPosition> m_LoadedQuestions;
    std::vector<Key> m_SearchInfoKeys;
    QmpPageSettings m_Dialog;
    std::vector<QmpQuestionLayout> m_Layouts;
    std::vector<QmpBigQuestionRecord> m_BigQuestions;
    std::vector<Key> m_QuestionKeys;
    WdsToFormatAdapter* m_pAdapter = nullptr;
    // Setup ran in this run (a new run has a new manager).
    bool m_bSetup = false;

    static QmpFormatManager* s_pInstance;
    static QmpFormatDialogs* s_pDialogs;
};
