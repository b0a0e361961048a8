#include "model/core/Switches.h"
#include "sheet_editor/document/DocumentTexts.h"
#include "platform/afxwin/WinApp.h"
#include "platform/xml/XmlLoadBounds.h"
#include "storage/cabinet/Cabinet.h"
#include "tests/platform/cabinet/CabTestUtil.h"
#include "tests/sheet_editor/document/DocumentTestUtil.h"

#include <gtest/gtest.h>

using doctest::CTestDoc;
using doctest::FilesIn;
using doctest::ReadBytes;

namespace {

const std::string kReadMessage = sheetdump::Utf8(CStringW(kReadFailed));

// A one-page sample print file with its picture in the folder; returns the print file's path.
std::string WritePlainSample(const std::string& folder, const char* name = "sample.qmp") {
    return storagetest::WriteSample(folder, printsample::SampleSheet(1), name);
}

// The sample packed as a linked print file: the print file first, then its picture.
std::string WriteCabinetSample(const std::string& folder, const char* name = "sample.qmd") {
    const std::string src = folder + "src/";
    std::filesystem::create_directories(src);
    WritePlainSample(src, "sample.qmp");
    std::vector<CString> entries = {CString((src + "sample.qmp").c_str()),
                                    CString((src + "1-1-01.bmp").c_str())};
    EXPECT_TRUE(MakeCabinet((int)entries.size(), entries.data(), folder.c_str(), name));
    std::filesystem::remove_all(src);
    return folder + name;
}

int CountPictures(CEditNode* node) {
    int n = (DWORD)node->GetType() == NodeCode::EditGraphic ? 1 : 0;
    for (CQMXMLNode* c : node->GetChildren()) n += CountPictures(static_cast<CEditNode*>(c));
    return n;
}

// A document showing a sheet of its own, to see that a failed open keeps it.
struct OpenTest : ::testing::Test {
    std::string folder = storagetest::FreshFolder();
    CTestDoc doc{folder};
    CEditPrint* before = nullptr;

    void SetUp() override {
        ASSERT_TRUE(doc.OnNewDocument());
        before = doc.GetEditPrint();
        doc.SetModifiedFlag(TRUE);
        doc.ClearHints();
    }
};

} // namespace

TEST_F(OpenTest, APlainPrintFileOpensAsPlainXml) {
    const std::string path = WritePlainSample(folder);
    const std::vector<std::string> disk = FilesIn(folder);
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << doc.LastMessage();
    CEditPrint* sheet = doc.GetEditPrint();
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(sheet, before);
    EXPECT_EQ(sheet->CountBigQuestions(), 1);
    EXPECT_EQ(CountPictures(sheet), 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.m_bStoreAsCabinet); // a plain save writes plain XML again
    EXPECT_EQ(doc.Hints(), std::vector<int>{HINT_EMPTIED});
    EXPECT_EQ(FilesIn(folder), disk); // the file and its picture stay
    EXPECT_TRUE(doc.Messages().empty());
}

TEST_F(OpenTest, AFileBeginningWithTheCabinetSignatureOpensAsACabinet) {
    const std::string path = WriteCabinetSample(folder);
    ASSERT_EQ(ReadBytes(path).substr(0, 4), "MSCF");
    // A file of the same name as the picture in the shared temporary folder is not the load's.
    storagetest::WriteBmp(folder + "tmp/1-1-01.bmp", 2, 2);
    const std::vector<std::string> disk = FilesIn(folder);
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << doc.LastMessage();
    CEditPrint* sheet = doc.GetEditPrint();
    EXPECT_EQ(sheet->CountBigQuestions(), 1);
    EXPECT_EQ(CountPictures(sheet), 1);
    EXPECT_TRUE(doc.m_bStoreAsCabinet);
    EXPECT_FALSE(doc.IsModified());
    // Unpacked into a folder of the load's own, which went with what was taken out.
    EXPECT_EQ(FilesIn(folder), disk);
}

TEST_F(OpenTest, ShortAndDamagedFilesAreRefusedAndTheSheetStays) {
    const std::string good = WriteCabinetSample(folder, "good.qmd");
    const std::string goodBytes = ReadBytes(good);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"three bytes", "MSC"},
        {"exactly the signature", "MSCF"},
        {"four bytes of XML", "<?xm"},
        {"a damaged cabinet", "MSCF" + std::string(60, '\x01')},
        {"a cabinet cut short", goodBytes.substr(0, goodBytes.size() / 2)},
        {"damaged XML", std::string("\xFF\xFE<\0p\0r\0", 8)},
        {"text that is no print file", "hello, this is not a sheet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_ui.m_requests.clear();
        const std::string path = folder + "bad.qmd";
        storagetest::WriteBytes(path, c.bytes);
        const std::vector<std::string> disk = FilesIn(folder);
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
        EXPECT_EQ(doc.LastMessage(), kReadMessage);
        EXPECT_EQ(doc.GetEditPrint(), before);
        EXPECT_TRUE(doc.IsModified()); // untouched, as the sheet is
        EXPECT_TRUE(doc.Hints().empty());
        EXPECT_EQ(FilesIn(folder), disk);
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
}

// Bounds on what a file may make: a print file or a cabinet entry past the size limit is refused
// unread with the message that names the limit, a load past the memory limit fails as a load
// does; each time the sheet shown and every file on disk stay as they were.
TEST_F(OpenTest, FilesPastTheirBoundsAreRefusedAndNothingChanges) {
    const XmlLoadLimits saved = GetXmlLoadLimits();
    const std::string plain = WritePlainSample(folder, "big.qmp");
    // The print file is one byte past the size limit.
    XmlLoadLimits small = saved;
    small.fileBytes = ReadBytes(plain).size() - 1;
    // A cabinet bomb: a small cabinet whose first entry expands to 64 times the limit.
    const std::string bomb = folder + "bomb.qmd";
    ASSERT_TRUE(cabtest::WriteWithGcab(bomb, {{"bomb.qmp", std::string(small.fileBytes * 64, ' ')}}));
    ASSERT_LT(ReadBytes(bomb).size(), small.fileBytes);
    const std::string fits = WriteCabinetSample(folder, "fits.qmd");
    const char kSizeMessage[] = "ファイルが大きすぎるため開けません（上限 ";
    const char kMemoryMessage[] = "読み込みに必要なメモリが上限（64 KB）を超えるため開けません。";
    struct Case {
        const char* what;
        std::string path;
        size_t fileBytes, memoryBytes;
        const char* message; // the message before the load's own, as far as it goes
    } cases[] = {
        {"a print file past the size limit", plain, small.fileBytes, saved.memoryBytes, kSizeMessage},
        {"a cabinet entry past the size limit", bomb, small.fileBytes, saved.memoryBytes, kSizeMessage},
        {"a print file past the memory limit", plain, saved.fileBytes, 64 << 10, kMemoryMessage},
        {"a cabinet's print file past the memory limit", fits, saved.fileBytes, 64 << 10, kMemoryMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_ui.m_requests.clear();
        small.fileBytes = c.fileBytes;
        small.memoryBytes = c.memoryBytes;
        SetXmlLoadLimits(small);
        const std::vector<std::string> disk = FilesIn(folder);
        const std::string bytes = ReadBytes(c.path);
        EXPECT_FALSE(doc.OnOpenDocument(c.path.c_str()));
        SetXmlLoadLimits(saved);
        ASSERT_GE(doc.Messages().size(), 2u) << doc.LastMessage();
        EXPECT_EQ(doc.Messages()[doc.Messages().size() - 2].rfind(c.message, 0), 0u)
            << doc.Messages()[doc.Messages().size() - 2];
        EXPECT_EQ(doc.LastMessage(), kReadMessage);
        EXPECT_EQ(doc.GetEditPrint(), before);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(doc.Hints().empty());
        EXPECT_EQ(FilesIn(folder), disk);
        EXPECT_EQ(ReadBytes(c.path), bytes);
    }
    // Within the bounds the same files open.
    EXPECT_TRUE(doc.OnOpenDocument(plain.c_str())) << doc.LastMessage();
    EXPECT_TRUE(doc.OnOpenDocument(fits.c_str())) << doc.LastMessage();
}

TEST_F(OpenTest, CabinetsThatAreNoLinkedPrintFileAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
    } cases[] = {
        {"an entry that leaves the folder", {{"sheet.qmp", "<print/>"}, {"../escaped", "x"}}},
        {"an entry with a Windows folder", {{"..\\escaped", "x"}, {"sheet.qmp", "<print/>"}}},
        {"an absolute entry", {{"/tmp/qm-doc-escaped", "x"}}},
        {"a first entry that is no print file", {{"picture.bmp", "BM...."}, {"sheet.qmp", "<print/>"}}},
        {"an empty cabinet", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_ui.m_requests.clear();
        const std::string path = folder + "evil.qmd";
        ASSERT_TRUE(cabtest::WriteWithGcab(path, c.entries));
        const std::vector<std::string> disk = FilesIn(folder);
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
        EXPECT_EQ(doc.LastMessage(), kReadMessage);
        EXPECT_EQ(doc.GetEditPrint(), before);
        EXPECT_EQ(FilesIn(folder), disk);
        EXPECT_FALSE(storagetest::Exists(folder + "escaped"));
        EXPECT_FALSE(storagetest::Exists("/tmp/qm-doc-escaped"));
    }
}

TEST_F(OpenTest, AFileThatCannotBeOpenedIsReportedAsSuch) {
    for (const std::string& path : {folder + "missing.qmd", folder + "tmp"}) {
        SCOPED_TRACE(path);
        doc.m_ui.m_requests.clear();
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
        // The class library's report of the file error, naming the file.
        ASSERT_EQ(doc.Messages().size(), 1u);
        EXPECT_NE(doc.LastMessage().find(path + ":"), std::string::npos) << doc.LastMessage();
        EXPECT_EQ(doc.GetEditPrint(), before);
        EXPECT_TRUE(doc.IsModified()); // untouched
    }
}

TEST_F(OpenTest, AFailedLoadKeepsTheProgramWideFlagsOfTheSheetShown) {
    doc.m_bNewSheetVertical = TRUE;
    ASSERT_TRUE(doc.OnNewDocument());
    before = doc.GetEditPrint();
    ASSERT_EQ(SheetIsVertical, 1);
    // A horizontal file whose FO part is broken: the load got as far as the orientation.
    printsample::CSampleSheet sample = printsample::SampleSheet(1);
    std::u16string text = sample.builder.Build();
    text.replace(text.find(u"</xsl:stylesheet>"), 17, u"</xsl:stylesheet");
    storagetest::WriteUtf16File(folder + "broken.qmp", text);
    EXPECT_FALSE(doc.OnOpenDocument((folder + "broken.qmp").c_str()));
    EXPECT_EQ(doc.GetEditPrint(), before);
    EXPECT_EQ(SheetIsVertical, 1);
    EXPECT_EQ(doc.GetStorageContext().m_bSheetIsVertical, 1);
}

// The search hands the file over to be consumed: it goes, and so do the linked files the load
// read beside it (whether the load succeeded or not); nothing else goes.
TEST_F(OpenTest, RunModeOneConsumesTheHandedOverFileAndTheFilesItRead) {
    doc.m_nRunMode = 1;
    enum Spoil { NONE, DAMAGED, FAILS_AFTER_THE_PICTURE };
    struct Case {
        const char* what;
        bool cabinet;
        Spoil spoil;
        bool loads;
        bool fileStays;
        bool pictureStays;
    } cases[] = {
        {"plain print file", false, NONE, true, false, false},
        {"damaged plain print file", false, DAMAGED, false, false, true},
        {"plain print file whose load fails after its picture", false, FAILS_AFTER_THE_PICTURE, false, false,
         false},
        {"linked print file", true, NONE, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = folder + "handed/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::string path = c.cabinet ? WriteCabinetSample(dir, "tmp.qmd") : WritePlainSample(dir, "tmp.qmp");
        if (c.spoil == DAMAGED) storagetest::WriteBytes(path, std::string("\xFF\xFE<\0p\0r\0", 8));
        if (c.spoil == FAILS_AFTER_THE_PICTURE) {
            // An entry of the flow that names no part: the sheet is read, then refused.
            printsample::CSampleSheet sample = printsample::SampleSheet(1);
            std::u16string text = sample.builder.Build();
            const size_t flow = text.find(u"<xsl:apply-templates select=\"/print/dmon");
            ASSERT_NE(flow, std::u16string::npos);
            text.insert(flow, u"<fo:block/>");
            storagetest::WriteUtf16File(path, text);
        }
        // Beside it: a file the sheet names, and one it does not.
        storagetest::WriteBmp(dir + "1-1-01.bmp", 8, 6);
        storagetest::WriteBytes(dir + "other.txt", "mine");
        EXPECT_EQ(doc.OnOpenDocument(path.c_str()), c.loads ? TRUE : FALSE);
        if (c.loads) {
            EXPECT_EQ(CountPictures(doc.GetEditPrint()), 1);
        }
        EXPECT_EQ(storagetest::Exists(path), c.fileStays);
        EXPECT_EQ(storagetest::Exists(dir + "1-1-01.bmp"), c.pictureStays);
        EXPECT_TRUE(storagetest::Exists(dir + "other.txt"));
        EXPECT_TRUE(FilesIn(folder + "tmp").empty());
    }
}

namespace {} // namespace

// The search run's private folder goes with the last file handed over in it; a folder of
// another name, or one that still holds a file, stays.
TEST_F(OpenTest, RunModeOneRemovesTheEmptiedRunFolderOnly) {
    doc.m_nRunMode = 1;
    const struct {
        const char* folder;
        bool extraFile, folderStays;
    } cases[] = {{"ulmarc-Ab12Cd", false, false},
                 {"ulmarc-Ab12Cd", true, true},
                 {"ulmarc-Ab12", false, true},
                 {"ulmarc-Ab12C.", false, true},
                 {"handed", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string dir = folder + c.folder + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string path = WritePlainSample(dir, "tmp.qmp");
        storagetest::WriteBmp(dir + "1-1-01.bmp", 8, 6);
        if (c.extraFile) storagetest::WriteBytes(dir + "other.txt", "mine");
        EXPECT_TRUE(doc.OnOpenDocument(path.c_str()));
        EXPECT_FALSE(storagetest::Exists(path));
        EXPECT_EQ(storagetest::Exists(dir), c.folderStays);
    }
}

TEST_F(OpenTest, APathSetInRunModeOneStaysOutOfTheRecentFiles) {
    doctest::CRecentApp app;
    doc.SetPathName("/x/a.qmd");
    doc.m_nRunMode = 1;
    doc.SetPathName("/x/tmp.qmp");
    EXPECT_EQ(doc.GetPathName().str(), "/x/tmp.qmp");
    EXPECT_EQ(app.m_recent, std::vector<std::string>{"/x/a.qmd"});
}
