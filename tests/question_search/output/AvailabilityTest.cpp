// Whether Word and Ichitaro output are offered: the class keys in the registry store and the
// version of the sheet editor in the editor folder, made for each case with objcopy; and the
// library's version text.
#include "tests/question_search/SearchTestUtil.h"

#include "question_search/output/ConvertEnableChecker.h"
#include "question_search/output/QmpConvertAssist.h"

#include <filesystem>
#include <fstream>

namespace {

class AvailabilityTest : public searchtest::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        Install(false);
        CPathManager::GetInstance()->ReadInstPath();
        CPathManager::GetInstance()->ReadEditPath();
    }
    // A sheet editor in the editor folder whose version block says the FileVersion given.
    void PlaceEditor(const std::string& fileVersion) {
        const std::string script = Tmp("editor.rc");
        std::ofstream(script)
            << "1 VERSIONINFO\n FILEVERSION 1,0,0,0\nBEGIN\n BLOCK \"StringFileInfo\"\n BEGIN\n"
               "  BLOCK \"041104B0\"\n  BEGIN\n   VALUE \"FileVersion\", \""
            << fileVersion
            << "\\0\"\n  END\n END\n BLOCK \"VarFileInfo\"\n BEGIN\n"
               "  VALUE \"Translation\", 0x411, 1200\n END\nEND\n";
        PlaceEditorFromScript(script);
    }
    void PlaceEditorFromScript(const std::string& script) {
        const std::string bin = Tmp("editor.bin");
        ASSERT_EQ(std::system((std::string(QM_PYTHON) + " " + QM_RC_VERSION + " '" + script + "' '" +
                               Tmp("editor.c") + "' '" + bin + "'")
                                  .c_str()),
                  0);
        const std::string editor = Tmp("editor") + "/" + QM_EDITOR_FILE_NAME;
        std::filesystem::copy_file(QM_VERSION_PROBE, editor,
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(std::system((std::string(QM_OBJCOPY) + " --update-section .qm_version='" + bin + "' '" +
                               editor + "'")
                                  .c_str()),
                  0);
    }
    void RegisterWord() {
        HKEY h = nullptr;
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
        const char* version;
        BOOL word;
    } cases[] = {{"0.91.0000", FALSE}, {"0.92.0000", TRUE},   {"1.50.0000", FALSE}, {"2.0", TRUE},
                 {"3.1.0000", TRUE},   {"2, 10, 0, 0", TRUE}, {"2.10.0000", TRUE}};
    for (const Case& c : cases) {
        PlaceEditor(c.version);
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
        EXPECT_EQ(checker.GetVersionReads(), 0);              // nothing else looked at
    }
    RegisterWord();
    {
        ConvertEnableCheckerConcrete checker(new QmpConvertAssistUlmarc);
        EXPECT_TRUE(checker.IsOutputAvailable(kOutputWord));
        EXPECT_FALSE(checker.IsOutputAvailable(kOutputIchitaro));
        EXPECT_TRUE(checker.IsOutputAvailable(kOutputWord));
        EXPECT_EQ(checker.GetVersionReads(), 1);
    }
    std::filesystem::remove(Tmp("editor") + "/sabrel");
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
    EXPECT_EQ(version.GetVersionText(), CString("2.100000"));
    EXPECT_EQ(version.GetStringValue("FileVersion"), CString("2, 10, 0, 0"));
    EXPECT_EQ(version.GetStringValue("NoSuchValue"), CString());

    std::system((std::string(QM_OBJCOPY) + " --update-section .qm_version=" + QM_VERSION_VARIANT + " '" +
                 Tmp("inst/libulmarc.so") + "'")
                    .c_str());
    CPathManager::GetInstance()->ReadVersionInfo();
    EXPECT_EQ(VersionManager().GetVersionText(), CString("2.110003"));
}
