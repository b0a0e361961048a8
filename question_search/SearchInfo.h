// The search information a caller hands the search run (what an earlier sheet held and where its
// re-search information lies) and the result block the run writes the new sheet into. One record
// class per entry-point version reads the caller's blocks; the wrapper is the run's one way to
// them. Everything here lives for one run: the next run loads afresh.
#pragma once
#include "platform/afx/String.h"
#include "question_search/ReSearchApi.h"

#include <vector>

// nIds: the six keys, the question id, the sub id and the caller's record value.
typedef research::MONDAI_ID_NODE2 SearchInfoRecord;
typedef research::MONDAI_ID_NODE SearchInfoNode;
typedef research::SEARCH_RESULT SearchResultBlock;

enum { kIndexKeyCountOfRecord = 6, kRecordQuestionId = 6, kRecordSubId = 7, kRecordValue = 8 };
// The first key of a question whose index path the caller did not give (version 1).
enum { kUnknownPathKey = 998 };
// Question-list kinds of the re-search information: the short and the long line.
enum { kQuestionListShort = 1, kQuestionListLong = 2 };

class SearchInfoStrage {
public:
    SearchInfoStrage() = default;
    SearchInfoStrage(const SearchInfoStrage&) = delete;
    SearchInfoStrage& operator=(const SearchInfoStrage&) = delete;

    virtual void Load(const void* /*pInfo*/, SearchResultBlock* /*pResult*/) {}
    virtual CString GetProgIdText() const { return CString(); }
    virtual CString GetSearchInfoText() const { return CString(); }
    virtual CString GetDocumentPath() const { return CString(); }
    virtual int GetRecordCount() const { return 0; }
    virtual const SearchInfoRecord* GetRecord(int /*nIndex*/) const { return nullptr; }
    virtual int GetQuestionId(int /*nIndex*/) const { return 0; }
    virtual int GetSubId(int /*nIndex*/) const { return 0; }
    virtual int GetRecordValue(int /*nIndex*/) const { return 0; }
    virtual CString FormatSearchInfo(const int* /*pKeys*/, int /*nQuestionId*/, int /*nSubId*/,
                                     int /*nKind*/) const {
        return CString();
    }
    virtual void ClearResults() {}
    virtual void AddResult(const SearchInfoRecord* /*pRecord*/) {}
    virtual void WriteResults() {}
    virtual void SetResultPath(const char* /*pszPath*/) {}
    virtual ~SearchInfoStrage() = default;
};

// Version 1: a list of SearchInfoNode, whose question numbers become records with no index path.
class SearchInfoStrage10 : public SearchInfoStrage {
public:
    void Load(const void* pInfo, SearchResultBlock* pResult) override;
    CString GetProgIdText() const override { return m_strProgId; }
    CString GetSearchInfoText() const override { return m_strSearchInfo; }
    int GetRecordCount() const override { return (int)m_Input.size(); }
    const SearchInfoRecord* GetRecord(int nIndex) const override { return &m_Input[nIndex]; }
    int GetQuestionId(int nIndex) const override { return m_Input[nIndex].nIds[kRecordQuestionId]; }
    int GetSubId(int nIndex) const override { return m_Input[nIndex].nIds[kRecordSubId]; }
    int GetRecordValue(int nIndex) const override { return m_Input[nIndex].nIds[kRecordValue]; }
    CString FormatSearchInfo(const int* pKeys, int nQuestionId, int nSubId, int nKind) const override;
    void ClearResults() override { m_Results.clear(); }
    void AddResult(const SearchInfoRecord* pRecord) override;
    void WriteResults() override;
    void SetResultPath(const char* pszPath) override;
    // The value of the first input record of the question; 0 when there is none.
    virtual int FindRecordValue(int nQuestionId, int nSubId) const;
    virtual BOOL HasRecord(int nQuestionId, int nSubId) const {
        return FindRecordValue(nQuestionId, nSubId) != 0;
    }

protected:
    // Keeps the blocks and copies the two texts every version starts with.
    void KeepBlocks(const void* pInfo, SearchResultBlock* pResult);

    const void* m_pInfo = nullptr;
    SearchResultBlock* m_pResult = nullptr;
    std::vector<SearchInfoRecord> m_Input;
    std::vector<SearchInfoRecord> m_Results;
    CString m_strProgId;
    CString m_strSearchInfo;
    bool m_bLoaded = false;
};

// Version 2: a list of SearchInfoRecord.
class SearchInfoStrage11 : public SearchInfoStrage10 {
public:
    void Load(const void* pInfo, SearchResultBlock* pResult) override;
    void WriteResults() override;
    virtual void ReadRecordList(const SearchInfoRecord* pFirst);
    // Copies of the result records, linked in order; null for none.
    virtual SearchInfoRecord* BuildResultList() const;
};

// Version 3: version 2 with the caller's saved sheet.
class SearchInfoStrage20 : public SearchInfoStrage11 {
public:
    void Load(const void* pInfo, SearchResultBlock* pResult) override;
    CString GetDocumentPath() const override { return m_strDocumentPath; }

private:
    CString m_strDocumentPath;
};

class SearchInfoWrapper {
public:
    static SearchInfoWrapper* GetInstance();
    static void ReleaseInstance();

    // Once per run: the record class of the version reads the blocks; two null blocks make a
    // plain search (version 0).
    virtual void Load(const void* pInfo, SearchResultBlock* pResult, int nVersion);
    virtual void SetResultPath(const char* pszPath) { Record()->SetResultPath(pszPath); }
    virtual CString GetProgIdText() const { return Record()->GetProgIdText(); }
    virtual CString GetSearchInfoText() const { return Record()->GetSearchInfoText(); }
    virtual CString GetDocumentPath() const { return Record()->GetDocumentPath(); }
    virtual int GetRecordCount() const { return Record()->GetRecordCount(); }
    virtual const SearchInfoRecord* GetRecord(int nIndex) const { return Record()->GetRecord(nIndex); }
    virtual int GetQuestionId(int nIndex) const { return Record()->GetQuestionId(nIndex); }
    virtual int GetSubId(int nIndex) const { return Record()->GetSubId(nIndex); }
    virtual int GetRecordValue(int nIndex) const { return Record()->GetRecordValue(nIndex); }
    virtual int GetVersion() const { return m_nVersion; }
    virtual BOOL IsResearch() const { return m_nVersion > 0; }
    virtual CString FormatSearchInfo(const int* pKeys, int nQuestionId, int nSubId, int nKind) const {
        return Record()->FormatSearchInfo(pKeys, nQuestionId, nSubId, nKind);
    }
    virtual void ClearResults() { Record()->ClearResults(); }
    virtual void AddResult(SearchInfoRecord record) { Record()->AddResult(&record); }
    virtual void WriteResults() { Record()->WriteResults(); }
    virtual ~SearchInfoWrapper() { delete m_pRecord; }

private:
    SearchInfoWrapper() = default;
    // Before Load, the neutral record: no texts, no records, nothing written.
    SearchInfoStrage* Record() const { return m_pRecord ? m_pRecord : &s_Neutral; }

    SearchInfoStrage* m_pRecord = nullptr;
    int m_nVersion = -1;

    static SearchInfoWrapper* s_pInstance;
    static SearchInfoStrage s_Neutral;
};
