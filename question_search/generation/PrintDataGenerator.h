// The print data generator: the chosen questions as one print file in UTF-16 — the re-search
// information, the question bodies read from the databases and the embedded stylesheet with a
// template per part — and each question's linked files copied beside it. Outside preview mode an
// earlier sheet's work is reflected into the new file and the page layout is applied.
//
// The file is put together from four part files in the run's temporary folder, so the whole
// document is never held in memory. The output is written under a temporary name and renamed, so
// a failed generation never leaves a half-written file in place of an earlier one.
#pragma once
#include "platform/afx/File.h"
#include "platform/afx/String.h"
#include "platform/db/Ado.h"
#include "question_search/data/query/SQLStatementGenerator.h"

#include <functional>
#include <string>

class CPrintDataGeneratorBase {
public:
    enum { kPaperB5 = 0, kPaperA4 = 1, kPaperB4 = 2 };

    CPrintDataGeneratorBase() = default;
    CPrintDataGeneratorBase(const CPrintDataGeneratorBase&) = delete;
    CPrintDataGeneratorBase& operator=(const CPrintDataGeneratorBase&) = delete;

    // Writes the print file and stores its path; FALSE with the reason in GetError.
    virtual BOOL GeneratePrintData(CString* pOutputPath);
    // The file from the databases with its linked files, before any reflection or layout.
    virtual BOOL WritePrintFile(CString* pOutputPath);
    virtual int SetPaperSize(int nPaper);
    virtual void SetPreviewMode(BOOL bPreview) { m_nPreview = bPreview; }
    virtual void SetForConversion(BOOL bConversion) { m_nConversion = bConversion; }
    virtual CString* CreateTempPath(CString* pPath) = 0;
    virtual CString* GetPrintFilePath(CString* pPath) = 0;
    virtual CString* GetCdRoot(CString* pRoot) = 0;
    virtual CSqlQuestionArray& GetSelectedQuestions() = 0;
    virtual void RegisterTempFile(const CString& strPath) = 0;
    virtual CString* GetTempFolder(CString* pFolder) = 0;
    virtual CString* GetQuestionImageFolder(CString* pFolder, BOOL bOnCd) = 0;
    virtual int GetPaperSize() const { return m_nPaper; }
    virtual int GetPageMargin() const { return m_nPreview ? 2 : 10; }
    virtual void OpenPartFiles(CFile& body, CFile& templates, CFile& flow);
    virtual void WritePartHeads(CFile& body, CFile& templates, CFile& flow);
    virtual BOOL WriteQuestion(int nBig, int nSmall, const SSG_SELECT_QUESTION_SQL& record, CFile& body,
                               CFile& templates, CFile& flow);
    virtual void WriteQuestionPart(CFile& file, int nKind, const WCHAR* pszText, BOOL bOwnPart);
    virtual void WritePartTemplate(CFile& file, int nKind, const WCHAR* pszText, const CString& strMatch,
                                   BOOL bOwnPart, BOOL bRegistered);
    virtual void WritePartText(CFile& file, int nKind, const WCHAR* pszText, BOOL bFlag);
    virtual void WriteTemplateText(CFile& file, int nKind, const WCHAR* pszText, BOOL bFlag);
    virtual void WriteEmptyPart(CFile& file);
    virtual void WriteHiddenTextBlock(CFile& file);
    virtual void WriteNumberedEmptyPart(CFile& file, BOOL bOwnPart);
    virtual void WriteDefaultTemplate(CFile& file, BOOL bOwnPart, BOOL bRegistered);
    virtual void OnQuestionWritten(int /*nQuestionId*/, int /*nSubId*/) {}
    virtual BOOL CopyLinkedFiles(int nQuestionId, int nSubId, BOOL bOnCd);
    virtual void ReadPartText(VARIANT* pValue, const _RecordsetPtr& rs, int nKind, int nTable) = 0;
    virtual void ReadPartTemplate(VARIANT* pValue, const _RecordsetPtr& rs, int nKind, int nTable) = 0;
    virtual void OpenBigQuestion(CFile& file);
    virtual void CloseBigQuestion(CFile& file);
    virtual void CloseFlow(CFile& body, CFile& templates, CFile& flow);
    virtual void ClosePartFiles(CFile& body, CFile& templates, CFile& flow);
    virtual void WriteResearchPart();
    virtual void WriteResearchInfo(CFile& file) = 0;
    virtual void AssembleFile(CString* pOutputPath);
    virtual void CopyPartFile(CFile& source, CFile& destination);
    virtual void WriteByteOrderMark(CFile& file);
    virtual void WriteText(CFile& file, const WCHAR* pszText);
    virtual void WriteString(CFile& file, const CString& strText);
    virtual BOOL IsPreviewMode() const { return m_nPreview != 0; }
    virtual BOOL IsForConversion() const { return m_nConversion != 0; }
    virtual BOOL EnsureDataCd(int nPathNumber);
    virtual BOOL OpenQuestionRecordset(_RecordsetPtr* pRecordset, const CString& strCondition, BOOL bSpecial,
                                       BOOL bHighPath) = 0;
    virtual BOOL OpenBookRecordset(_RecordsetPtr* pRecordset, int nPathNumber) = 0;
    virtual BOOL LocateDataCd(int nPathNumber, const CString& strTitle) = 0;
    virtual ~CPrintDataGeneratorBase() = default;

    // Why the last generation failed, naming the question where one was at fault; empty after a
    // success.
    const CString& GetError() const { return m_strError; }

protected:
    // The caller's saved sheet (the search information's document path); empty for a new search.
    virtual CString GetSavedSheetPath();
    // The message box of a failure that the user has to see; also kept for GetError.
    virtual void ShowError(const CString& strText, UINT nType);
    // A bank text that is no print XML, or a template that is no XSL-FO, with the reason.
    virtual BOOL CheckPartTexts(const SSG_SELECT_QUESTION_SQL& record, int nKind, const WCHAR* pszBody,
                                const WCHAR* pszTemplate);
    // The part's tags around its text, or around the empty part (with the number copy or not).
    void WritePart(CFile& file, int nKind, const WCHAR* pszText, BOOL bOwnPart, bool bNumberedEmpty);
    BOOL FailQuestion(const SSG_SELECT_QUESTION_SQL& record, const char16_t* pszWhat, int nKind,
                      const std::u16string& strReason);

    CString m_strBodyPart;
    CString m_strTemplatePart;
    CString m_strFlowPart;
    CString m_strResearchPart;
    int m_nPaper = kPaperA4;
    int m_nPreview = 0;
    int m_nConversion = 0;
    CString m_strPrintFileName = "tmp.qmp";
    CString m_strError;
};

class CPrintDataGenerator : public CPrintDataGeneratorBase {
public:
    static CPrintDataGenerator* GetInstance();
    static void ReleaseInstance();

    CString* CreateTempPath(CString* pPath) override;
    CString* GetPrintFilePath(CString* pPath) override;
    CString* GetCdRoot(CString* pRoot) override;
    CSqlQuestionArray& GetSelectedQuestions() override;
    void RegisterTempFile(const CString& strPath) override;
    CString* GetTempFolder(CString* pFolder) override;
    CString* GetQuestionImageFolder(CString* pFolder, BOOL bOnCd) override;
    // An empty part is "<sp></sp>", without a number copy.
    void WriteQuestionPart(CFile& file, int nKind, const WCHAR* pszText, BOOL bOwnPart) override;
    void ReadPartText(VARIANT* pValue, const _RecordsetPtr& rs, int nKind, int nTable) override;
    void ReadPartTemplate(VARIANT* pValue, const _RecordsetPtr& rs, int nKind, int nTable) override;
    // The re-search information: the writer installed by the main dialog, or else that of the
    // pages' storages registered with the SQL processor.
    void WriteResearchInfo(CFile& file) override;
    void SetResearchWriter(std::function<void(CFile& file)> writer) { m_ResearchWriter = std::move(writer); }
    BOOL OpenQuestionRecordset(_RecordsetPtr* pRecordset, const CString& strCondition, BOOL bSpecial,
                               BOOL bHighPath) override;
    BOOL OpenBookRecordset(_RecordsetPtr* pRecordset, int nPathNumber) override;
    BOOL LocateDataCd(int nPathNumber, const CString& strTitle) override;
    virtual void WritePartTemplateHidden(CFile& file, int nKind, const WCHAR* pszText,
                                         const CString& strMatch, BOOL bOwnPart, BOOL bRegistered);

protected:
    CPrintDataGenerator() = default;

private:
    static CPrintDataGenerator* s_pInstance;
    std::function<void(CFile& file)> m_ResearchWriter;
};
