// The re-search file comes out of a print file, which is outside data: the reader bounds the
// file and every token, and any failure leaves the run with RPIException instead of a crash.
#include "question_search/ResearchInfo.h"

#include "platform/afxwin/WinUser.h"
#include "platform/win/CodePage.h"
#include "question_search/RestoreWDSExecutor.h"
#include "question_search/data/SearchMessage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Carries search settings between the storages and a UTF-16 text file. For reading, the analyzer
// cuts the file into tokens and groups them under bracketed section names, and the interpreter
// passes each section's values to the restorer chosen by its name, then finishes the restorers in
// a fixed order and deletes the file. For writing, the same kinds of restorer put out tagged
// lines. The processor collects the storages from the pages and starts either run. Failures inside
// a run reach the caller as RPIException, after the restorers are deleted.
const UINT kCopyBlock = 512;
const int kBomBytes = 2;
// A sheet of thousands of questions stays far below this; a larger file is no re-search file.
const ULONGLONG kMaxFileBytes = 16u << 20;
// Section names and values are a few characters; a key line at most sixteen digits.
const int kMaxTokenBytes = 1024;

const WCHAR kCarriageReturn = u'\r';

} // namespace

// RPIException -------------------------------------------------------------------------------

CString RPIException::MessageOf(int nCode) {
    switch (nCode) {
    case kReadFailed:
        return CString(u"再検索情報の読込みに失敗しました。");
    case kWriteFailed:
        return CString(u"再検索情報の出力に失敗しました。");
    default:
        return CString(u"再検索情報エラーが発生しました。");
    }
}

void RPIException::ShowMessage() const {
    SearchMessageBox(nullptr, MessageOf(m_nCode), MB_OK | MB_ICONSTOP);
}

// CUnicodeFileGenerator ----------------------------------------------------------------------

void CUnicodeFileGenerator::WriteBom(CFile& file) {
    // FF FE marks little-endian UTF-16, the byte order that WriteWide produces.
    static const BYTE kBom[kBomBytes] = {0xff, 0xfe};
    file.Write(kBom, kBomBytes);
}

void CUnicodeFileGenerator::WriteNewLine(CFile& file) {
    WriteString(file, "\r\n");
}

void CUnicodeFileGenerator::WriteWide(CFile& file, const WCHAR* pszText) {
    // Little endian whatever the host: the file's form is fixed.
    std::string bytes;
    // The low byte goes first: U+3042 is written as 42 30. A zero unit ends the text.
    for (const WCHAR* p = pszText; *p; ++p) {
        bytes += (char)(*p & 0xff);
        bytes += (char)(*p >> 8);
    }
    if (!bytes.empty()) file.Write(bytes.data(), (UINT)bytes.size());
}

void CUnicodeFileGenerator::WriteString(CFile& file, const CString& strText) {
    // MultiByteToWideChar treats a length of 0 as an error, so empty text stops here.
    if (strText.IsEmpty()) return;
    // The first call only measures. The length is passed explicitly, so no terminator is counted,
    // and a failed conversion gives 0 units and writes nothing.
    const int nUnits = MultiByteToWideChar(CP_ACP, 0, strText, strText.GetLength(), nullptr, 0);
    std::u16string wide((size_t)nUnits, u'\0');
    MultiByteToWideChar(CP_ACP, 0, strText, strText.GetLength(), wide.data(), nUnits);
    WriteWide(file, wide.c_str());
}

void CUnicodeFileGenerator::AppendFileContent(CFile& source, CFile& destination) {
    source.SeekToBegin();
    BYTE skipped[kBomBytes];
    // The source's byte order mark is dropped, or it would land in the middle of the destination.
    // The two bytes are skipped without a look at their value.
    source.Read(skipped, kBomBytes);
    BYTE block[kCopyBlock];
    for (;;) {
        const UINT n = source.Read(block, kCopyBlock);
        if (n) destination.Write(block, n);
        // A short block is the end. A content of exactly 512 bytes takes one more read, which
        // returns 0.
        if (n < kCopyBlock) break;
    }
}

// CResearchParameterAnalizer -----------------------------------------------------------------

void CResearchParameterAnalizer::Open() {
    CFileException* pError = new CFileException;
    // On failure the exception object passes to whoever catches it. On success it is deleted on
    // the next line.
    if (!m_File.Open(m_strPath, CFile::modeRead | CFile::typeBinary, pError)) throw pError;
    pError->Delete();
    // Checked before any token is read, so the work on one file is bounded.
    if (m_File.GetLength() > kMaxFileBytes) throw RPIException(RPIException::kReadFailed);
    BYTE mark[kBomBytes];
    m_File.Read(mark, kBomBytes);
}

WCHAR CResearchParameterAnalizer::ReadChar() {
    BYTE pair[2];
    // The end of the file, a single odd byte and a zero character in the text all give 0, and
    // ReadToken stops at each of them.
    if (m_File.Read(pair, 2) < 2) return 0;
    return (WCHAR)(pair[0] | (pair[1] << 8));
}

CString CResearchParameterAnalizer::CharToString(WCHAR ch) {
    char bytes[4];
    BOOL bDefault = FALSE;
    const int n =
        WideCharToMultiByte(CP_932, WC_NO_BEST_FIT_CHARS, &ch, 1, bytes, sizeof bytes, nullptr, &bDefault);
    // A character that cp932 lacks is left out of the token. Best fit is switched off above, so it
    // is not replaced by a similar one.
    if (n <= 0 || bDefault) return CString();
    return CString(bytes, n);
}

BOOL CResearchParameterAnalizer::ReadToken(CString& strToken) {
    strToken.Empty();
    // The previous call ended at a bracket it had already consumed, which now starts this token.
    // For example, "abc[1]" gives "abc" and then "[1]".
    if (m_bHeldBracket) {
        strToken = "[";
        m_bHeldBracket = false;
    }
    for (;;) {
        // Tested before each further character, so a token without a separator cannot grow with
        // the file.
        if (strToken.GetLength() > kMaxTokenBytes) throw RPIException(RPIException::kReadFailed);
        const WCHAR ch = ReadChar();
        switch (ch) {
        case 0:
            // FALSE means the end of the input, but strToken may still hold a last token that the
            // caller has to use.
            return FALSE;
        case kCarriageReturn:
            ReadChar(); // the line feed after it, whatever it is
            if (!strToken.IsEmpty()) return TRUE;
            break;
        case u' ':
        case u',':
            if (!strToken.IsEmpty()) return TRUE;
            break;
        case u'[':
            if (!strToken.IsEmpty()) {
                m_bHeldBracket = true;
                return TRUE;
            }
            strToken += '[';
            break;
        case u']':
            // The closing bracket belongs to the token and ends it, so a value may follow without
            // a separator.
            strToken += ']';
            return TRUE;
        default:
            strToken += CharToString(ch);
            break;
        }
    }
}

BOOL CResearchParameterAnalizer::Analyze(CResearchSections& sections) {
    sections.clear();
    m_bHeldBracket = false;
    Open();
    CString strToken;
    for (;;) {
        const BOOL bMore = ReadToken(strToken);
        // Looked at before bMore, because the last token can arrive together with FALSE.
        if (!strToken.IsEmpty()) {
            // A bracket opens a new section with its name as element 0, so no section is empty.
            // Values before the first section are dropped.
            if (strToken[0] == '[')
                sections.push_back({strToken});
            else if (!sections.empty())
                sections.back().push_back(strToken);
        }
        if (!bMore) break;
    }
    m_bHeldBracket = false;
    m_File.Close();
    return TRUE;
}

void CRPAnalizerAdaptor::AnalyzeFile(const CString& strPath) {
    CResearchParameterAnalizer analizer(strPath);
    CResearchSections sections;
    analizer.Analyze(sections);
    // Replaced only after the whole file was analyzed, so a throw leaves the previous sections.
    m_Sections = std::move(sections);
}

// CResearchParameterInterpreterBase ----------------------------------------------------------

CResearchParameterInterpreterBase::~CResearchParameterInterpreterBase() {
    DeleteRestorers();
}

void CResearchParameterInterpreterBase::DeleteRestorers() {
    for (CRestoreWDSExecutorBase* p : m_Restorers) delete p;
    m_Restorers.clear();
}

void CResearchParameterInterpreterBase::Read(const CResearchStorages& storages, const CString& strPath) {
    try {
        CRPAnalizerAdaptor adaptor;
        adaptor.AnalyzeFile(strPath);
        Interpret(storages, adaptor.m_Sections);
        // The file is removed only after it was interpreted. A failed removal counts as a failed
        // read, although the storages have been filled by then.
        if (std::remove(strPath) != 0)
            AfxThrowFileException(CFileException::genericException, errno, strPath);
    } catch (CException* e) {
        // MFC exceptions are thrown as pointers, and the catcher has to delete them. RPIException
        // is thrown by value and goes to the general handler below.
        e->Delete();
        DeleteRestorers();
        throw RPIException(RPIException::kReadFailed);
    } catch (...) {
        DeleteRestorers();
        throw RPIException(RPIException::kReadFailed);
    }
}

void CResearchParameterInterpreterBase::WriteLine(CFile& file, const CString& strLine) {
    CUnicodeFileGenerator generator;
    generator.WriteString(file, strLine);
    generator.WriteNewLine(file);
}

void CResearchParameterInterpreterBase::WriteProgId(CFile& file) {
    WriteLine(file, "<SearchProgID>" + GetProgId() + "</SearchProgID>");
}

void CResearchParameterInterpreterBase::WriteSearchInfoOpen(CFile& file) {
    WriteLine(file, "<SearchInfo>");
}

void CResearchParameterInterpreterBase::WriteSearchInfoClose(CFile& file) {
    WriteLine(file, "</SearchInfo>");
}

void CResearchParameterInterpreterBase::WriteQuestionListOpen(CFile& file, int nKind) {
    WriteLine(file, nKind == kQuestionListShort ? "<MondaiID>" : "<MondaiID2>");
}

void CResearchParameterInterpreterBase::WriteQuestionListClose(CFile& file, int nKind) {
    WriteLine(file, nKind == kQuestionListShort ? "</MondaiID>" : "</MondaiID2>");
}

void CResearchParameterInterpreterBase::SetVersion(const CString& strText) {
    // Text that is not a number gives 0.
    const double dVersion = std::strtod(strText, nullptr);
    // Reaches only the restorers that exist now, so CreateRestorers has to run first. Lines of
    // earlier sections have already been restored without this version.
    for (CRestoreWDSExecutorBase* p : m_Restorers) p->SetVersion(dVersion);
}

// CResearchParameterInterpreter --------------------------------------------------------------

namespace {
// These numbers index both the storages and m_Restorers. The three index entries take 1 to 3.
enum {
    kBookStorage = 0,
    kFirstIndexStorage = 1,
    kQuestionStorage = 4,
    kOutputStorage = 5,
    kNullRestorer = 6
};
}

void CResearchParameterInterpreter::CreateRestorers(const CResearchStorages& storages) {
    DeleteRestorers();
    // Tested before the fixed positions below are used.
    if (storages.size() < kResearchStorageCount) throw RPIException();
    // The order of these additions must match the enum, since the restorers are later fetched by
    // position and cast to their type.
    m_Restorers.push_back(new CRestoreWDSExecutorBook(storages[kBookStorage]));
    for (int i = 0; i < 3; ++i)
        m_Restorers.push_back(new CRestoreWDSExecutorIndex(storages[kFirstIndexStorage + i]));
    auto* pQuestion = new CRestoreWDSExecutorQuestion(storages[kQuestionStorage]);
    m_Restorers.push_back(pQuestion);
    // The cast relies on the caller's order of storages, with the book at position 0.
    pQuestion->SetBookStorage(static_cast<CWDSSelectBook*>(storages[kBookStorage]));
    m_Restorers.push_back(new CRestoreWDSExecutorOutput(storages[kOutputStorage]));
}

void CResearchParameterInterpreter::Interpret(const CResearchStorages& storages,
                                              const CResearchSections& sections) {
    CreateRestorers(storages);
    // Lands at position 6, after the six real ones, and takes the lines of sections that have no
    // restorer of their own.
    m_Restorers.push_back(new CRestoreWDSExecutorNull);
    for (const std::vector<CString>& section : sections) {
        const CString& strName = section.front();
        if (strName == "[V]") {
            // A version section without a value sets nothing.
            if (section.size() > 1) SetVersion(section[1]);
            continue;
        }
        // "[4]" has length 3 and gives '4' - '0' = 4. "[7]" and "[10]" fail the test and stay at
        // 6.
        int nRestorer = kNullRestorer;
        if (strName.GetLength() == 3 && strName[1] >= '0' && strName[1] <= '5' && strName[2] == ']')
            nRestorer = strName[1] - '0';
        // Element 0 is the section's name, so the values start at 1.
        for (size_t i = 1; i < section.size(); ++i) m_Restorers[nRestorer]->RestoreLine(section[i]);
    }
    auto* pQuestion = static_cast<CRestoreWDSExecutorQuestion*>(m_Restorers[kQuestionStorage]);
    // The book finishes before the question restorer, which was given the book storage. Prepare
    // has to come before the question restorer's own Finish.
    m_Restorers[kBookStorage]->Finish();
    pQuestion->Prepare();
    pQuestion->Finish();
    for (int i = 0; i < 3; ++i) m_Restorers[kFirstIndexStorage + i]->Finish();
    m_Restorers[kOutputStorage]->Finish();
    DeleteRestorers();
}

void CResearchParameterInterpreter::WriteAll(const CResearchStorages& storages, CFile& file) {
    try {
        // Writing uses fixed positions only, so no null restorer is added.
        CreateRestorers(storages);
        WriteProgId(file);
        WriteSearchInfoOpen(file);
        m_Restorers[kBookStorage]->Write(file);
        // The index restorers at positions 1 to 3 write levels 1 to 3.
        for (int i = 0; i < 3; ++i)
            static_cast<CRestoreWDSExecutorIndex*>(m_Restorers[kFirstIndexStorage + i])
                ->WriteLevel(file, i + 1);
        auto* pQuestion = static_cast<CRestoreWDSExecutorQuestion*>(m_Restorers[kQuestionStorage]);
        pQuestion->WriteFilter(file);
        m_Restorers[kOutputStorage]->Write(file);
        WriteSearchInfoClose(file);
        // The question list is written twice, in the short and the long form, each in its own pair
        // of tags and outside the search information.
        for (int nKind : {kQuestionListShort, kQuestionListLong}) {
            WriteQuestionListOpen(file, nKind);
            pQuestion->WriteQuestionList(file, nKind);
            WriteQuestionListClose(file, nKind);
        }
        // Comes after the last write, so a failed write reports no results, and before the
        // restorer is deleted.
        pQuestion->ReportResults();
        DeleteRestorers();
    } catch (CException* e) {
        e->Delete();
        DeleteRestorers();
        // Lines written before the failure stay in the file, which the caller has to discard or
        // replace.
        throw RPIException(RPIException::kWriteFailed);
    } catch (...) {
        DeleteRestorers();
        throw RPIException(RPIException::kWriteFailed);
    }
}

// CResearchProcessor -------------------------------------------------------------------------

void CResearchProcessorBase::ReadFile(CResearchParameterInterpreterBase& interpreter,
                                      const CResearchStorages& pages, const CString& strPath) {
    // Must run first, since the interpreter works on the m_Storages that this call prepares from
    // the pages.
    CollectStorages(pages);
    interpreter.Read(m_Storages, strPath);
}

void CResearchProcessorBase::WriteFile(CResearchParameterInterpreterBase& interpreter,
                                       const CResearchStorages& pages, CFile& file) {
    CollectStorages(pages);
    interpreter.WriteAll(m_Storages, file);
}

BOOL CResearchProcessorBase::Restore(const CResearchStorages& pages, const CString& strPath) {
    std::unique_ptr<CResearchParameterInterpreterBase> interpreter(CreateInterpreter());
    // FALSE means only that there was no interpreter and nothing was read. A failed read arrives
    // as an exception, and the pointer's owner frees the interpreter on that way too.
    if (!interpreter) return FALSE;
    ReadFile(*interpreter, pages, strPath);
    return TRUE;
}

BOOL CResearchProcessorBase::Save(const CResearchStorages& pages, CFile& file) {
    std::unique_ptr<CResearchParameterInterpreterBase> interpreter(CreateInterpreter());
    if (!interpreter) return FALSE;
    WriteFile(*interpreter, pages, file);
    return TRUE;
}

CResearchParameterInterpreterBase* CResearchProcessor::CreateInterpreter() {
    // Ownership passes to the caller, and Restore and Save hold the object in a unique_ptr.
    return new CResearchParameterInterpreter;
}
