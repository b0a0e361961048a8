// Whether Word and Ichitaro output are offered: the class keys in the registry store and the
// version of the sheet editor in the editor folder, made for each case with objcopy; and the
// library's version text.
#include "tests/question_search/SearchTestUtil.h"

#include "question_search/output/ConvertEnableChecker.h"
#include "question_search/output/QmpConvertAssist.h"
#include "tests/storage/support/ObjectFiles.h"

#include <filesystem>

namespace {

// Fixture that builds the two things the checker looks at: a class key in the registry store and
// an editor file with a chosen version. Neither is there after SetUp, so each test adds what it
// needs.
class AvailabilityTest : public searchtest::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        Install(false);
        // The paths are read only after Install has laid out this test's folders; read earlier,
        // they could not reflect them.
        CPathManager::GetInstance()->ReadInstPath();
        CPathManager::GetInstance()->ReadEditPath();
    }
    // A sheet editor in the editor folder whose version block says the FileVersion given, or
    // what a version script says.
    void PlaceEditor(const std::string& fileVersion) {
        objectfiles::CopyWithFileVersion(objectfiles::BuildTools(), QM_VERSION_PROBE, EditorFile(),
                                         fileVersion);
    }
    void PlaceEditorFromScript(const std::string& script) {
        objectfiles::CopyWithVersionScript(objectfiles::BuildTools(), QM_VERSION_PROBE, EditorFile(), script);
    }
    std::string EditorFile() { return Tmp("editor") + "/" + QM_EDITOR_FILE_NAME; }
    void RegisterWord() {
        HKEY h = nullptr;
        // The key is created without any value, since its mere presence counts as Word being
        // registered.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Word.Application", 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &h, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(h);
    }
};

} // namespace

TEST_F(AvailabilityTest, EditorVersionDecidesWhenWordIsRegistered) {
    RegisterWord();
    struct Case {
        // This is not a plain comparison of numbers: 0.92 is accepted and 0.91 is not, yet the
        // higher 1.50 is refused, and from 2.0 on each version here passes. Points and commas both
        // separate the parts.
        const char* version;
        BOOL word;
    } cases[] = {{"0.91.0000", FALSE}, {"0.92.0000", TRUE},   {"1.50.0000", FALSE}, {"2.0", TRUE},
                 {"3.1.0000", TRUE},   {"2, 10, 0, 0", TRUE}, {"2.10.0000", TRUE}};
    for (const Case& c : cases) {
        PlaceEditor(c.version);
        // A checker reads the version once and keeps it, so every case needs a new one to see the
        // editor just placed.
        ConvertEnableCheckerConcrete checker(new QmpConvertAssistUlmarc);
        EXPECT_EQ(checker.IsOutputAvailable(kOutputWord), c.word) << c.version;
        EXPECT_FALSE(checker.IsOutputAvailable(kOutputIchitaro)) << c.version; // never registered here
        EXPECT_FALSE(checker.IsOutputAvailable(2));
    }
}

TEST_F(AvailabilityTest, SabrelsOwnVersionResourceIsConvertible) {
    RegisterWord();
    PlaceEditorFromScript(QM_SABREL_SCRIPT);
    ConvertEnableCheckerConcrete checker(new QmpConvertAssistUlmarc);
    CString path;
    QmpConvertAssistUlmarc().GetEditorExePath(path);
    EXPECT_EQ(std::string(path), Tmp("editor") + "/sabrel");
    EXPECT_EQ(checker.GetEditorMajorVersion(path), 2);
    EXPECT_EQ(checker.GetEditorMinorVersion(path), 10);
    EXPECT_TRUE(checker.IsOutputAvailable(kOutputWord));
}

TEST_F(AvailabilityTest, MissingKeyOrEditorDisablesAndTheVersionIsReadOnce) {
    PlaceEditor("2.10.0000");
    {
        ConvertEnableCheckerConcrete checker(new QmpConvertAssistUlmarc);
        EXPECT_FALSE(checker.IsOutputAvailable(kOutputWord)); // no class key
        // The class key is checked first; without it the editor's version is not read at all.
        EXPECT_EQ(checker.GetVersionReads(), 0);              // nothing else looked at
    }
    RegisterWord();
    {
        ConvertEnableCheckerConcrete checker(new QmpConvertAssistUlmarc);
        EXPECT_TRUE(checker.IsOutputAvailable(kOutputWord));
        EXPECT_FALSE(checker.IsOutputAvailable(kOutputIchitaro));
        EXPECT_TRUE(checker.IsOutputAvailable(kOutputWord));
        // Three questions, two of them about Word, cost a single read of the editor file.
        EXPECT_EQ(checker.GetVersionReads(), 1);
    }
    std::filesystem::remove(Tmp("editor") + "/sabrel");
    // The file is gone now, and only a new checker notices, because the earlier one would answer
    // from the version it had read.
    ConvertEnableCheckerConcrete checker(new QmpConvertAssistUlmarc);
    EXPECT_FALSE(checker.IsOutputAvailable(kOutputWord));
    EXPECT_FALSE(checker.IsOutputAvailable(kOutputIchitaro));
    EXPECT_FALSE(CheckTaroReg().IsRegistered(nullptr));
    EXPECT_FALSE(CheckTaroReg().IsInstalled());
}

TEST_F(AvailabilityTest, VersionTextOfTheLibrary) {
    // The probe carries the library's own version block: "2, 10, 0, 0".
    std::filesystem::copy_file(QM_VERSION_PROBE, Tmp("inst/libulmarc.so"));
    CPathManager::GetInstance()->ReadVersionInfo();
    VersionManager version;
    // The text is the major number, a point and six digits that begin with the minor number: "2,
    // 10, 0, 0" becomes "2.100000".
    EXPECT_EQ(version.GetVersionText(), CString("2.100000"));
    EXPECT_EQ(version.GetStringValue("FileVersion"), CString("2, 10, 0, 0"));
    // A name that the version block lacks gives an empty string.
    EXPECT_EQ(version.GetStringValue("NoSuchValue"), CString());

    objectfiles::SetVersionSection(objectfiles::BuildTools(), Tmp("inst/libulmarc.so"), QM_VERSION_VARIANT);
    // The version section was replaced in the file, so it has to be read again before a new
    // VersionManager can show it.
    CPathManager::GetInstance()->ReadVersionInfo();
    EXPECT_EQ(VersionManager().GetVersionText(), CString("2.110003"));
}
