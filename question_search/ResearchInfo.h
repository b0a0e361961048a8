// The re-search information a print file carries: what each wizard page had chosen and which
// questions the sheet holds, as UTF-16 text of bracketed sections. The writer puts it into the
// print file being written; the reader takes the file a re-search caller extracted, hands each
// section to its page's restorer and deletes the file.
#pragma once
#include "platform/afx/File.h"
#include "platform/afx/String.h"

#include <vector>

class CWizardDataStorageBase;
class CRestoreWDSExecutorBase;

// The pages' storages in page order: book, index levels 1 to 3, questions, output.
enum { kResearchStorageCount = 6 };
typedef std::vector<CWizardDataStorageBase*> CResearchStorages;
// Each section: its name ("[0]" …) first, then its values.
typedef std::vector<std::vector<CString>> CResearchSections;

class RPIException {
public:
    enum { kReadFailed = 1, kWriteFailed = 2 };

    explicit RPIException(int nCode = 0) : m_nCode(nCode) {}
    virtual ~RPIException() = default;
    virtual void SetCode(int nCode) { m_nCode = nCode; }
    virtual int GetCode() const { return m_nCode; }
    // The text of the code in a message box with a stop icon.
    virtual void ShowMessage() const;
    static CString MessageOf(int nCode);

private:
    int m_nCode;
};

// UTF-16LE text into a file that is already open; the caller opens and closes it.
class CUnicodeFileGenerator {
public:
    virtual void WriteBom(CFile& file);
    virtual void WriteNewLine(CFile& file);
    virtual void WriteText(CFile& file, const CString& strText) { WriteString(file, strText); }
    virtual void WriteWide(CFile& file, const WCHAR* pszText);
    // The cp932 text as UTF-16.
    virtual void WriteString(CFile& file, const CString& strText);
    // The source's content after its two-byte mark.
    virtual void AppendFileContent(CFile& source, CFile& destination);
    virtual ~CUnicodeFileGenerator() = default;
};

// The tokenizer of the read form.
class CResearchParameterAnalizer {
public:
    explicit CResearchParameterAnalizer(const CString& strPath) : m_strPath(strPath) {}
    virtual ~CResearchParameterAnalizer() = default;

    // Throws CFileException* when the file cannot be opened, RPIException when it is no
    // re-search information (too long a file or token).
    virtual BOOL Analyze(CResearchSections& sections);
    virtual void Open();
    // FALSE at the end of the text.
    virtual BOOL ReadToken(CString& strToken);
    // 0 at the end: the end of the file, a last byte without its partner.
    virtual WCHAR ReadChar();
    // The cp932 form of the character; empty when it has none.
    virtual CString CharToString(WCHAR ch);

private:
    CString m_strPath;
    CFile m_File;
    bool m_bHeldBracket = false;
};

class CRPAnalizerAdaptor {
public:
    virtual ~CRPAnalizerAdaptor() = default;
    void AnalyzeFile(const CString& strPath);
    CResearchSections m_Sections;
};

class CResearchParameterInterpreterBase {
public:
    virtual ~CResearchParameterInterpreterBase();
    // Restores the storages from the file and deletes it; RPIException code 1 on any failure,
    // and the file stays.
    virtual void Read(const CResearchStorages& storages, const CString& strPath);
    // RPIException code 2 on any failure.
    virtual void WriteAll(const CResearchStorages& storages, CFile& file) = 0;
    virtual void Interpret(const CResearchStorages& storages, const CResearchSections& sections) = 0;
    virtual void WriteProgId(CFile& file);
    virtual void WriteSearchInfoOpen(CFile& file);
    virtual void WriteSearchInfoClose(CFile& file);
    virtual void WriteQuestionListOpen(CFile& file, int nKind);
    virtual void WriteQuestionListClose(CFile& file, int nKind);
    virtual CString GetProgId() const { return "Ulmarc"; }
    virtual void SetVersion(const CString& strText);

protected:
    void WriteLine(CFile& file, const CString& strLine);
    void DeleteRestorers();

    std::vector<CRestoreWDSExecutorBase*> m_Restorers;
};

class CResearchParameterInterpreter : public CResearchParameterInterpreterBase {
public:
    void WriteAll(const CResearchStorages& storages, CFile& file) override;
    void Interpret(const CResearchStorages& storages, const CResearchSections& sections) override;

private:
    // One restorer per page storage, in page order.
    void CreateRestorers(const CResearchStorages& storages);
};

class CResearchProcessorBase {
public:
    virtual ~CResearchProcessorBase() = default;
    virtual void ReadFile(CResearchParameterInterpreterBase& interpreter, const CResearchStorages& pages,
                          const CString& strPath);
    virtual BOOL Restore(const CResearchStorages& pages, const CString& strPath);
    virtual void WriteFile(CResearchParameterInterpreterBase& interpreter, const CResearchStorages& pages,
                           CFile& file);
    virtual BOOL Save(const CResearchStorages& pages, CFile& file);
    virtual void CollectStorages(const CResearchStorages& pages) { m_Storages = pages; }
    virtual CResearchParameterInterpreterBase* CreateInterpreter() { return nullptr; }

protected:
    CResearchStorages m_Storages;
};

class CResearchProcessor : public CResearchProcessorBase {
public:
    CResearchParameterInterpreterBase* CreateInterpreter() override;
};
