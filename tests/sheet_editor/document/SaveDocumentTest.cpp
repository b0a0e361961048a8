/*
 * Saves documents to a real folder and checks the outcome on disk, in the document's state and in
 * what the user was shown. A sheet goes out as plain XML with its pictures beside it or packed
 * into one cabinet, and the saved bytes are read back directly, with gcab or with cabextract. The
 * interactive tests queue their answers on doc.m_ui before the call and afterwards read the
 * dialogs and messages it recorded, so the queueing must come first. Later tests cover the prompt
 * for unsaved changes and the export to other formats, with and without a converter.
 */
#include "model/sheet/EditKimeiran.h"
#include "platform/afxwin/WinApp.h"
#include "sheet_editor/document/DocumentTexts.h"
#include "tests/platform/cabinet/CabTestUtil.h"
#include "tests/sheet_editor/document/DocumentTestUtil.h"

#include <gtest/gtest.h>
#include <ctime>

using doctest::CTestDoc;
using doctest::FilesIn;
using doctest::ReadBytes;

namespace {

// Brings a message constant to UTF-8, the form in which the document's recorded messages are
// compared.
std::string Text(const WCHAR* s) {
    return doctest::Utf8(s);
}

// A document holding the one-page sample (with its picture), opened from a plain print file.
struct SaveTest : ::testing::Test {
    // The three members are initialized in this order, and both out and doc are built from folder,
    // so folder has to stay first.
    std::string folder = storagetest::FreshFolder();
    std::string out = folder + "out/";
    CTestDoc doc{folder};

    // The input folder is deleted as soon as the sheet is open, so the saves under test cannot
    // lean on the file or picture they came from.
    void SetUp() override {
        std::filesystem::create_directories(out);
        const std::string in = folder + "in/";
        std::filesystem::create_directories(in);
        const std::string path = storagetest::WriteSample(in, printsample::SampleSheet(1));
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << doc.LastMessage();
        std::filesystem::remove_all(in);
        // Set by hand because a freshly opened sheet has no changes; a cleared flag after a save
        // is then the work of that save.
        doc.SetModifiedFlag(TRUE);
    }
    // The document's temporary folder lies below the test's own, so whatever a save leaves behind
    // there shows up in this listing.
    bool TempIsEmpty() { return FilesIn(folder + "tmp").empty(); }
};

// The entry facts of the cabinet's file table, in order.
struct CabEntry {
    std::string name;
    WORD date, time;
};
// Walks the cabinet's raw bytes: the header holds the offset of the file table at 16 and the
// number of files at 28. Each table entry is 16 fixed bytes, with the date at 10 and the time at
// 12, then the name and its terminating zero. A name of 5 characters thus puts the next entry 16 +
// 5 + 1 = 22 bytes on. The offsets are used as read, so the bytes must be a complete cabinet.
std::vector<CabEntry> CabinetEntries(const std::string& bytes) {
    // Cabinet numbers are little-endian: the bytes 34 12 give 0x1234. The cast to BYTE comes first
    // because a plain char such as 0x96 may be negative and would spread its sign over the high
    // byte.
    auto word = [&](size_t at) { return (WORD)((BYTE)bytes[at] | ((BYTE)bytes[at + 1] << 8)); };
    auto dword = [&](size_t at) { return (DWORD)word(at) | ((DWORD)word(at + 2) << 16); };
    std::vector<CabEntry> entries;
    size_t at = dword(16);
    for (int i = 0; i < word(28); ++i) {
        CabEntry e{std::string(bytes.c_str() + at + 16), word(at + 10), word(at + 12)};
        entries.push_back(e);
        at += 16 + e.name.size() + 1;
    }
    return entries;
}

} // namespace

// With the cabinet flag off the picture becomes a file of its own, named after the print file with
// a number added.
TEST_F(SaveTest, APlainSheetIsSavedAsPlainXmlWithItsPictureBeside) {
    ASSERT_FALSE(doc.m_bStoreAsCabinet);
    ASSERT_TRUE(doc.OnSaveDocument((out + "plain.qmp").c_str())) << doc.LastMessage();
    EXPECT_FALSE(doc.IsModified());
    // The length 4 is given because the literal ends in a zero byte that belongs to the
    // comparison: a UTF-16 little-endian byte order mark, then '<' in two bytes.
    EXPECT_EQ(ReadBytes(out + "plain.qmp").substr(0, 4), std::string("\xFF\xFE<\0", 4));
    EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"plain-01.bmp", "plain.qmp"}));
    EXPECT_TRUE(TempIsEmpty());
}

// The linked picture travels inside the cabinet here, so the output folder must hold the cabinet
// alone and the temporary folder must be empty again.
TEST_F(SaveTest, ACabinetHoldsThePrintFileFirstThenItsLinkedFiles) {
    doc.m_bStoreAsCabinet = TRUE;
    const std::string path = out + "問題1.qmd";
    // Taken before the save, so that the stamps in the cabinet can be compared with a time close
    // to the writing.
    const time_t before = std::time(nullptr);
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str())) << doc.LastMessage();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(FilesIn(out), std::vector<std::string>{"問題1.qmd"});
    EXPECT_TRUE(TempIsEmpty());

    std::vector<cabtest::Entry> entries;
    ASSERT_TRUE(cabtest::ReadWithGcab(path, &entries));
    ASSERT_EQ(entries.size(), 2u);
    // The digit is spelled \x31 because a plain 1 straight after \xe8 would be read as a further
    // digit of that hex escape.
    EXPECT_EQ(entries[0].name, "\x96\xe2\x91\xe8\x31.qmp"); // the cabinet's name with .qmp, in cp932
    EXPECT_EQ(entries[0].data.substr(0, 4), std::string("\xFF\xFE<\0", 4));
    EXPECT_EQ(entries[1].name, "\x96\xe2\x91\xe8\x31-01.bmp");
    EXPECT_EQ(entries[1].data.substr(0, 2), "BM");
    for (const cabtest::Entry& e : entries) EXPECT_EQ(e.compression, GCAB_COMPRESSION_MSZIP) << e.name;
    // Stamped with the files' local write time, which was just now.
    struct tm local;
    localtime_r(&before, &local);
    const WORD today = cabtest::DosDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    for (const CabEntry& e : CabinetEntries(ReadBytes(path))) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.date, today);
        // A DOS time packs hours from bit 11, minutes from bit 5 and two-second units in the low
        // five bits. 10:30:20 is stored as 0x53CA, which unpacks to 10 * 3600 + 30 * 60 + 10 * 2 =
        // 37820 seconds.
        const int seconds = (e.time >> 11) * 3600 + ((e.time >> 5) & 63) * 60 + (e.time & 31) * 2;
        const int now = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
        // The stamp counts in steps of two seconds and the save itself takes time, so two minutes
        // of difference are allowed.
        EXPECT_LE(std::abs(seconds - now), 120);
    }
}

// Checks the cabinet with a second, independent reader, run as a command. Its error output is
// merged into the text it returns, so a failing check prints what the tool said. Where the tool
// cannot be run the test is skipped, not failed.
TEST_F(SaveTest, CabextractReadsTheSavedCabinet) {
    int status = 0;
    cabtest::RunCommand("cabextract --version >/dev/null 2>&1", &status);
    if (status != 0) GTEST_SKIP() << "cabextract is not installed (scripts/install-deps)";
    doc.m_bStoreAsCabinet = TRUE;
    ASSERT_TRUE(doc.OnSaveDocument((out + "sheet.qmd").c_str()));
    std::string list = cabtest::RunCommand("cabextract -l '" + out + "sheet.qmd' 2>&1", &status);
    EXPECT_EQ(status, 0) << list;
    // The listing follows the order in the cabinet, so the position of each name in the text tells
    // which file was stored first.
    const size_t a = list.find("sheet.qmp"), b = list.find("sheet-01.bmp");
    ASSERT_NE(a, std::string::npos) << list;
    ASSERT_NE(b, std::string::npos) << list;
    EXPECT_LT(a, b) << list;
    const std::string dest = folder + "x/";
    std::string log =
        cabtest::RunCommand("cabextract -q -d '" + dest + "' '" + out + "sheet.qmd' 2>&1", &status);
    EXPECT_EQ(status, 0) << log;
    EXPECT_EQ(FilesIn(dest), (std::vector<std::string>{"sheet-01.bmp", "sheet.qmp"}));

    // What cabextract took out is the sheet: it opens as a plain print file.
    CTestDoc other(folder + "other/");
    ASSERT_TRUE(other.OnOpenDocument((dest + "sheet.qmp").c_str())) << other.LastMessage();
    EXPECT_EQ(other.GetEditPrint()->CountBigQuestions(), 1);
}

// The second document never has its cabinet flag set by the test: opening a cabinet must turn it
// on, and the next save must follow it.
TEST_F(SaveTest, ASavedCabinetOpensAsACabinetAndSavesAsOneAgain) {
    doc.m_bStoreAsCabinet = TRUE;
    ASSERT_TRUE(doc.OnSaveDocument((out + "a.qmd").c_str()));
    CTestDoc again(folder + "again/");
    ASSERT_TRUE(again.OnOpenDocument((out + "a.qmd").c_str())) << again.LastMessage();
    EXPECT_TRUE(again.m_bStoreAsCabinet);
    EXPECT_EQ(again.GetEditPrint()->CountBigQuestions(), 1);
    ASSERT_TRUE(again.OnSaveDocument((out + "b.qmd").c_str()));
    EXPECT_EQ(ReadBytes(out + "b.qmd").substr(0, 4), "MSCF");
    std::vector<cabtest::Entry> a, b;
    ASSERT_TRUE(cabtest::ReadWithGcab(out + "a.qmd", &a));
    ASSERT_TRUE(cabtest::ReadWithGcab(out + "b.qmd", &b));
    ASSERT_EQ(b.size(), 2u);
    // The print file inside takes the name of the new cabinet, not the one it had in a.qmd.
    EXPECT_EQ(b[0].name, "b.qmp");
    EXPECT_EQ(b[1].data, a[1].data); // the same picture
}

// Each way of failing must end alike: FALSE, the failure message last, the document still
// modified, and the output folder with the same entries and contents as before.
TEST_F(SaveTest, AFailedSaveLeavesTheLastGoodFileAsItWas) {
    struct Case {
        const char* what;
        bool cabinet;
        // Relative to the output folder. The folder "missing" is never made, and the two "dir"
        // names are folders, so no file can take their place.
        std::string target;
        bool noTemp; // the temporary folder is gone
    } cases[] = {
        {"cabinet into a missing folder", true, "missing/a.qmd", false},
        {"plain into a missing folder", false, "missing/a.qmp", false},
        {"cabinet over a folder", true, "dir.qmd", false},
        {"plain over a folder", false, "dir.qmp", false},
        {"cabinet without a temporary folder", true, "good.qmd", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole setting is laid out anew in each round, so one case cannot hide or cause the
        // failure of the next.
        std::filesystem::create_directories(out + "dir.qmd");
        std::filesystem::create_directories(out + "dir.qmp");
        storagetest::WriteBytes(out + "good.qmd", "the last good file");
        // This is the name that the picture of a sheet called "a" would get, so a picture written
        // into the wrong folder or over an older one is noticed.
        storagetest::WriteBytes(out + "a-01.bmp", "an older picture");
        if (c.noTemp) std::filesystem::remove_all(folder + "tmp");
        // Listed after the setting is complete and before the save, so any entry that is added or
        // lost afterwards counts as a difference.
        const std::vector<std::string> disk = FilesIn(out);
        doc.m_bStoreAsCabinet = c.cabinet;
        doc.SetModifiedFlag(TRUE);
        // Without this the failure message of the previous round could still be the last one and
        // satisfy the check.
        doc.m_ui.m_requests.clear();
        EXPECT_FALSE(doc.OnSaveDocument((out + c.target).c_str()));
        EXPECT_EQ(doc.LastMessage(), Text(kSaveFailed)); // after the writer's own, if any
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(FilesIn(out), disk);
        EXPECT_EQ(ReadBytes(out + "good.qmd"), "the last good file");
        EXPECT_EQ(ReadBytes(out + "a-01.bmp"), "an older picture");
        // The last case removed this folder; it is made again before its contents are listed.
        std::filesystem::create_directories(folder + "tmp");
        EXPECT_TRUE(TempIsEmpty());
    }
}

// The view counts how often name field editing was ended. The first save finds it in progress and
// ends it; the second finds nothing to end, so the count stays at 1.
TEST_F(SaveTest, SavingEndsNameFieldEditingFirst) {
    doc.m_view.m_nMode = 4;
    ASSERT_TRUE(doc.OnSaveDocument((out + "a.qmp").c_str()));
    EXPECT_EQ(doc.m_view.m_nEnded, 1);
    ASSERT_TRUE(doc.OnSaveDocument((out + "a.qmp").c_str()));
    EXPECT_EQ(doc.m_view.m_nEnded, 1);
}

namespace {

using SaveAsTest = doctest::CNewDocTest;

} // namespace

// Follows one new document through three saves: under a first name, under another name, and as a
// copy. The cabinet flag is switched off before the first two, yet both files start with the
// cabinet signature, so Save As packs whatever the flag said.
TEST_F(SaveAsTest, ANewSheetIsOfferedAsUntitledAndWrittenAsACabinet) {
    // Must exist before the save, as it is where the path for the list of recent files arrives.
    doctest::CRecentApp app;
    doc.m_bStoreAsCabinet = FALSE;
    // The number is the chosen filter, counted from 1 in the order of the list checked below: 1 is
    // the print file, 4 is all files.
    doc.m_ui.AnswerFileDialog(folder + "first.qmd", 1);
    ASSERT_TRUE(doc.DoSave(nullptr));
    ASSERT_EQ(doc.m_ui.m_fileDialogs.size(), 1u);
    const doctest::CShownFileDialog& d = doc.m_ui.m_fileDialogs[0];
    EXPECT_EQ(d.fileName, "無題.qmd");
    EXPECT_EQ(d.title, "名前を付けて保存");
    EXPECT_EQ(d.defExt, "qmd");
    EXPECT_EQ(d.flags, (DWORD)(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST));
    EXPECT_EQ(d.filters,
              (std::vector<std::pair<std::string, std::string>>{{"プリントファイル(*.qmd)", "*.qmd"},
                                                                {"HTMLファイル(*.htm)", "*.htm"},
                                                                {"テキストファイル(*.txt)", "*.txt"},
                                                                {"すべてのファイル (*.*)", "*.*"}}));
    EXPECT_EQ(ReadBytes(folder + "first.qmd").substr(0, 4), "MSCF");
    EXPECT_EQ(doc.GetPathName().str(), folder + "first.qmd");
    EXPECT_EQ(doctest::Utf8(doc.GetTitle()), "first.qmd");
    EXPECT_EQ(app.m_recent, std::vector<std::string>{folder + "first.qmd"});
    EXPECT_FALSE(doc.IsModified());

    // The next Save As starts from the document's path; the all-files filter packs as well.
    doc.m_bStoreAsCabinet = FALSE;
    doc.m_ui.AnswerFileDialog(folder + "second.any", 4);
    ASSERT_TRUE(doc.DoSave(nullptr));
    EXPECT_EQ(doc.m_ui.m_fileDialogs[1].fileName, folder + "first.qmd");
    EXPECT_EQ(ReadBytes(folder + "second.any").substr(0, 4), "MSCF");
    // A copy keeps the document's own path.
    doc.m_ui.AnswerFileDialog(folder + "copy.qmd", 1);
    // FALSE asks for a copy: the file is written, but the document does not take over its path.
    ASSERT_TRUE(doc.DoSave(nullptr, FALSE));
    EXPECT_EQ(doc.m_ui.m_fileDialogs[2].title, Text(kSaveCopyTitle));
    EXPECT_EQ(doc.GetPathName().str(), folder + "second.any");
    EXPECT_TRUE(storagetest::Exists(folder + "copy.qmd"));
}

TEST_F(SaveAsTest, TheSaveCommandsOfTheMenuReachTheDocument) {
    doc.m_ui.AnswerFileDialog(folder + "menu.qmd", 1);
    EXPECT_TRUE(doc.OnCmdMsg(ID_FILE_SAVE_AS, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(storagetest::Exists(folder + "menu.qmd"));
    doc.SetModifiedFlag(TRUE);
    // The document got its path from the Save As before, so the count of dialogs below must still
    // be 1.
    EXPECT_TRUE(doc.OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr)); // to its own path, no dialog
    EXPECT_EQ(doc.m_ui.m_fileDialogs.size(), 1u);
    EXPECT_FALSE(doc.IsModified());
}

// No converter is present here, so choosing a page or text filter ends in a message. The path and
// the modified flag must survive it, since the sheet itself was not saved.
TEST_F(SaveAsTest, OtherFormatsLeaveTheDocumentAsItWas) {
    doc.SetPathName((folder + "mine.qmd").c_str());
    doc.SetModifiedFlag(TRUE);
    struct Case {
        int filter;
        const char* name;
        const WCHAR* message;
    } cases[] = {{2, "page.htm", kHtmlNotAvailable}, {3, "page.txt", kTextNotAvailable}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.m_ui.AnswerFileDialog(folder + c.name, c.filter);
        EXPECT_FALSE(doc.DoSave(nullptr));
        EXPECT_EQ(doc.LastMessage(), Text(c.message));
        EXPECT_EQ(doc.GetPathName().str(), folder + "mine.qmd");
        EXPECT_TRUE(doc.IsModified());
        EXPECT_FALSE(storagetest::Exists(folder + c.name));
    }
    // Cancel saves nothing.
    doc.m_ui.CancelFileDialog();
    EXPECT_FALSE(doc.DoSave(nullptr));
    // The temporary folder is the one entry the test's folder starts with, so neither the refused
    // formats nor the cancelled dialog left a file.
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"tmp"});
}

// The print file has to be written to the temporary folder before it can be packed. When that
// fails the chosen file must be untouched, and the document, which had no path, must not adopt the
// one that failed.
TEST_F(SaveAsTest, AFailedSaveAsOverAnExistingFileKeepsIt) {
    storagetest::WriteBytes(folder + "old.qmd", "keep me");
    doc.m_ui.m_strTempFolder = CString((folder + "gone/").c_str()); // nowhere to write the print file
    doc.m_ui.AnswerFileDialog(folder + "old.qmd", 1);
    EXPECT_FALSE(doc.DoSave(nullptr));
    EXPECT_EQ(doc.LastMessage(), Text(kSaveFailed));
    EXPECT_EQ(ReadBytes(folder + "old.qmd"), "keep me");
    EXPECT_TRUE(doc.GetPathName().IsEmpty());
}

// Runs through the outcomes of the prompt for unsaved changes. An unmodified document is not asked
// about; "no" goes on without saving; "yes" goes on only if the save succeeds, which for a
// document without a path depends on the file dialog as well.
TEST(SaveModified, TheAnswerDecides) {
    struct Case {
        const char* what;
        bool modified;
        bool hasPath;
        std::vector<int> answers;
        bool chooseFile; // the save dialog's choice, if it is shown
        // TRUE lets the caller go on and close the document, whether or not anything was saved;
        // FALSE keeps it open.
        BOOL result;
        bool asked;
        bool saved;
    } cases[] = {
        {"not modified", false, true, {}, false, TRUE, false, false},
        {"cancel", true, true, {IDCANCEL}, false, FALSE, true, false},
        {"no", true, true, {IDNO}, false, TRUE, true, false},
        {"yes with a path", true, true, {IDYES}, false, TRUE, true, true},
        {"yes without a path, file chosen", true, false, {IDYES}, true, TRUE, true, true},
        {"yes without a path, dialog cancelled", true, false, {IDYES}, false, FALSE, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = storagetest::FreshFolder();
        CTestDoc doc(folder);
        ASSERT_TRUE(doc.OnNewDocument());
        if (c.hasPath) doc.SetPathName((folder + "sheet.qmd").c_str());
        doc.SetModifiedFlag(c.modified);
        for (int a : c.answers) doc.m_ui.AnswerMessageBox(a);
        // When no choice is queued, the dialog counts as cancelled, which the last case relies on.
        if (c.chooseFile) doc.m_ui.AnswerFileDialog(folder + "sheet.qmd", 1);
        EXPECT_EQ(doc.SaveModified(), c.result);
        // The prompt is the first request if there was one at all, so the front entry is looked at
        // and an empty list means that nobody was asked.
        const CScriptedUiServices::CRequest* asked =
            doc.m_ui.m_requests.empty() ? nullptr : &doc.m_ui.m_requests.front();
        EXPECT_EQ(asked != nullptr, c.asked);
        if (asked) {
            EXPECT_EQ(doctest::Utf8(asked->text),
                      std::string(c.hasPath ? "sheet.qmd" : "無題") + " への変更を保存しますか?");
            EXPECT_EQ(doctest::Utf8(asked->caption), Text(kAppCaption));
            EXPECT_EQ(asked->nType, (UINT)(MB_YESNOCANCEL | MB_ICONQUESTION));
        }
        EXPECT_EQ(storagetest::Exists(folder + "sheet.qmd"), c.saved);
    }
}

// Answering "yes" is not enough: the folder of the path does not exist, so the save fails and
// closing would lose the changes.
TEST(SaveModified, AFailingSaveKeepsTheDocumentOpen) {
    const std::string folder = storagetest::FreshFolder();
    CTestDoc doc(folder);
    ASSERT_TRUE(doc.OnNewDocument());
    doc.SetPathName((folder + "missing/sheet.qmd").c_str());
    doc.SetModifiedFlag(TRUE);
    doc.m_ui.AnswerMessageBox(IDYES);
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_EQ(doc.LastMessage(), Text(kSaveFailed));
    EXPECT_TRUE(doc.IsModified());
}

namespace {

// A document with an HTML converter: it records what it was given and answers as told.
class CConvertingDoc : public CTestDoc {
public:
    using CTestDoc::CTestDoc;
    BOOL IsConverterAvailable(ConverterKind kind) const override { return kind == CONVERT_HTML; }
    // The input is examined during the call because it is deleted once the converter returns. The
    // output is written only on success, so a failing run leaves nothing at the output path.
    BOOL RunConverter(ConverterKind, const char* in, const char* outPath) override {
        m_input = in;
        m_inputExisted = storagetest::Exists(in) && ReadBytes(in).substr(0, 2) == "\xFF\xFE";
        m_picturesBeside = FilesIn(std::filesystem::path(in).parent_path().string());
        if (m_succeed) storagetest::WriteBytes(outPath, "<html/>");
        return m_succeed;
    }
    bool m_succeed = true;
    std::string m_input;
    bool m_inputExisted = false;
    std::vector<std::string> m_picturesBeside;
};

} // namespace

// Success and failure differ in the result and the output file alone. Either way the converter
// gets a print file named after the page, with its picture beside it, the temporary folder is
// emptied, and the document stays modified because an export does not save the sheet.
TEST(SaveAsHtml, TheConvertersResultIsReportedAndItsInputCleanedUp) {
    for (bool succeed : {true, false}) {
        SCOPED_TRACE(succeed);
        const std::string folder = storagetest::FreshFolder();
        CConvertingDoc doc(folder);
        const std::string in = folder + "in/";
        std::filesystem::create_directories(in);
        ASSERT_TRUE(doc.OnOpenDocument(storagetest::WriteSample(in, printsample::SampleSheet(1)).c_str()));
        doc.SetModifiedFlag(TRUE);
        doc.m_succeed = succeed;
        EXPECT_EQ(doc.SaveAsHtml("page.htm", (folder + "page.htm").c_str()), succeed ? TRUE : FALSE);
        EXPECT_TRUE(doc.m_inputExisted);
        EXPECT_EQ(std::filesystem::path(doc.m_input).filename().string(), "page.tmp");
        EXPECT_EQ(doc.m_picturesBeside, (std::vector<std::string>{"page-01.bmp", "page.tmp"}));
        EXPECT_TRUE(FilesIn(folder + "tmp").empty());
        EXPECT_EQ(storagetest::Exists(folder + "page.htm"), succeed);
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST(SaveAsHtml, TheCommandOffersTheDocumentsNameAsHtml) {
    const std::string folder = storagetest::FreshFolder();
    CConvertingDoc doc(folder);
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_ui.AnswerFileDialog(folder + "x.htm", 1);
    EXPECT_TRUE(doc.OnCmdMsg(ID_FILE_SAVE_HTML, CN_COMMAND, nullptr, nullptr));
    ASSERT_EQ(doc.m_ui.m_fileDialogs.size(), 1u);
    EXPECT_EQ(doc.m_ui.m_fileDialogs[0].fileName, "無題.htm");
    EXPECT_EQ(doc.m_ui.m_fileDialogs[0].title, "HTML形式で保存");
    EXPECT_EQ(doc.m_ui.m_fileDialogs[0].filters.at(0).first, "HTMLファイル(*.htm)");
    EXPECT_TRUE(storagetest::Exists(folder + "x.htm"));
    // Just the last extension is replaced, so "sheet.v2" keeps its dot. No answer is queued for
    // this dialog; the name it offers is all that is checked.
    doc.SetPathName("/some/where/sheet.v2.qmd");
    doc.OnSaveAsHtml();
    EXPECT_EQ(doc.m_ui.m_fileDialogs[1].fileName, "/some/where/sheet.v2.htm");
}

TEST(OtherFormats, WithoutTheirConvertersTheCommandsSaySo) {
    const std::string folder = storagetest::FreshFolder();
    CTestDoc doc(folder);
    ASSERT_TRUE(doc.OnNewDocument());
    // Without the converter the message comes at once and no file name is asked for.
    doc.OnSaveAsHtml();
    EXPECT_EQ(doc.LastMessage(), Text(kHtmlNotAvailable));
    EXPECT_TRUE(doc.m_ui.m_fileDialogs.empty());

    struct Case {
        UINT command;
        const char* title;
        const char* name;
        const char* filter;
        const WCHAR* message;
    } cases[] = {
        {ID_FILE_SAVE_ICHITARO, "一太郎形式で保存", "無題.jtd", "一太郎ファイル(*.jtd)",
         kIchitaroNotAvailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Without the word processor the command is not offered.
        EXPECT_FALSE(AfxQueryCommandState(&doc, c.command).m_bEnabled);
        // Two columns with a name field: the conversion loses the name field, which is said first.
        doc.GetEditPrint()->m_PageSize.m_columns = 2;
        doc.GetEditPrint()->SetPageNameField(1, 1);
        doc.m_ui.m_requests.clear();
        doc.m_ui.m_fileDialogs.clear();
        doc.m_ui.AnswerFileDialog(folder + "out.doc", 1);
        // TRUE means that the command found its handler, not that a file was written. Sending it
        // directly also reaches the handler although the command is shown as disabled.
        EXPECT_TRUE(doc.OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr));
        // At least one, because the notice is followed by the message that the format is not
        // available, checked as the last message below.
        ASSERT_GE(doc.m_ui.m_requests.size(), 1u);
        const CScriptedUiServices::CRequest& notice = doc.m_ui.m_requests[0];
        EXPECT_EQ(doctest::Utf8(notice.text), Text(kTwoColumnNameField));
        EXPECT_EQ(doctest::Utf8(notice.caption), Text(kAppCaption));
        EXPECT_EQ(notice.nType, (UINT)MB_ICONINFORMATION);
        ASSERT_EQ(doc.m_ui.m_fileDialogs.size(), 1u);
        EXPECT_EQ(doc.m_ui.m_fileDialogs[0].title, c.title);
        EXPECT_EQ(doc.m_ui.m_fileDialogs[0].fileName, c.name);
        EXPECT_EQ(doc.m_ui.m_fileDialogs[0].filters.at(0).first, c.filter);
        EXPECT_EQ(doc.m_ui.m_fileDialogs[0].filters.at(1).second, "*.*");
        EXPECT_EQ(doc.LastMessage(), Text(c.message));
        // One column: no notice; cancel ends the command.
        doc.GetEditPrint()->m_PageSize.m_columns = 1;
        doc.m_ui.m_requests.clear();
        doc.m_ui.CancelFileDialog();
        EXPECT_TRUE(doc.OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr));
        EXPECT_TRUE(doc.Messages().empty());
    }
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"tmp"});
}
