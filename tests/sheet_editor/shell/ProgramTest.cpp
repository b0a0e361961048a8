// The built program, started as a person or the search starts it.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "tests/storage/support/TestFiles.h"

#include <csignal>
#include <string>

namespace {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = storagetest::FreshFolder();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QM_REGISTRY_FILE", Q(m_folder + "registry"));
        env.insert("QM_OLE_CLASSES", Q(m_folder + "ole-classes"));
        env.insert("XDG_CONFIG_HOME", Q(m_folder + "config"));
        env.insert("XDG_DATA_HOME", Q(m_folder + "data"));
        env.insert("XDG_CACHE_HOME", Q(m_folder + "cache"));
        env.insert("XDG_RUNTIME_DIR", Q(m_folder + "runtime"));
        env.insert("HOME", Q(m_folder + "home"));
        env.insert("QM_RESEARCH_LIBRARY", QM_STUB_V20);
        std::filesystem::create_directories(m_folder + "runtime");
        std::filesystem::permissions(m_folder + "runtime", std::filesystem::perms::owner_all);
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(Q(m_folder));
    }
    void TearDown() override {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    static QString Q(const std::string& s) { return QString::fromStdString(s); }
    void Run(const QStringList& args) {
        m_process.start(QString::fromUtf8(QM_SABREL), args);
        ASSERT_TRUE(m_process.waitForStarted(10000));
    }
    std::string Err() { return m_process.readAllStandardError().toStdString(); }
    std::string Sample(const char* sub, const char* name) {
        const std::string dir = m_folder + sub + "/";
        std::filesystem::create_directories(dir);
        return storagetest::WriteSample(dir, printsample::SampleSheet(1), name);
    }

    std::string m_folder;
    QProcess m_process;
};

TEST_F(ProgramTest, OpensAPrintFileAndEndsWhenItsWindowCloses) {
    const std::string path = Sample("in", "sample.qmp");
    Run({Q(path)});
    // Still running with its window: nothing waits for an answer and nothing failed.
    EXPECT_FALSE(m_process.waitForFinished(4000)) << Err();
    ::kill((pid_t)m_process.processId(), SIGTERM); // the session closes the main window
    ASSERT_TRUE(m_process.waitForFinished(30000));
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process.exitCode(), 0) << Err();
    EXPECT_TRUE(storagetest::Exists(path));
    // The profile was written at exit.
    EXPECT_TRUE(storagetest::Exists(m_folder + "registry"));
}

// The end of the session ends the program whatever stands on screen: a box of the start-up
// closes, the start-up stops, and nothing waits for an answer.
TEST_F(ProgramTest, TheEndOfTheSessionEndsTheProgramWhileABoxIsUp) {
    struct Case {
        const char* what;
        bool missingLibrary;
        bool damagedFile;
    } cases[] = {
        {"the re-search library is missing", true, false},
        {"the file cannot be read", false, true},
    };
    const QProcessEnvironment base = m_process.processEnvironment();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = Sample("in", "sample.qmp");
        if (c.damagedFile) storagetest::WriteBytes(path, std::string("\xFF\xFE<\0p\0r\0", 8));
        QProcessEnvironment env = base;
        if (c.missingLibrary) env.insert("QM_RESEARCH_LIBRARY", Q(m_folder + "missing/libdazorura.so"));
        m_process.setProcessEnvironment(env);
        Run({Q(path)});
        // The box waits for an answer.
        EXPECT_FALSE(m_process.waitForFinished(4000)) << Err();
        ::kill((pid_t)m_process.processId(), SIGTERM);
        ASSERT_TRUE(m_process.waitForFinished(30000)) << "the box held the program";
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_process.exitCode(), 0) << Err();
        EXPECT_TRUE(storagetest::Exists(path));
    }
}

TEST_F(ProgramTest, ABatchRunOfAMissingSourceFailsWithoutWaiting) {
    Run({"/w", Q(m_folder + "missing.qmp"), Q(m_folder + "out.doc")});
    ASSERT_TRUE(m_process.waitForFinished(30000)) << "a hidden batch run waits for nobody";
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(m_process.exitCode(), 0);
    EXPECT_NE(Err().find("missing.qmp"), std::string::npos);
    EXPECT_FALSE(storagetest::Exists(m_folder + "out.doc"));
}

TEST_F(ProgramTest, TheHandedOverSheetAndItsPictureAreGone) {
    const std::string path = Sample("search", "tmp.qmp");
    Run({"/k1", Q(path)});
    EXPECT_FALSE(m_process.waitForFinished(4000)) << Err();
    EXPECT_FALSE(storagetest::Exists(path));
    EXPECT_FALSE(storagetest::Exists(m_folder + "search/1-1-01.bmp"));
}

} // namespace
