// The built program, started as a person or the search starts it.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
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

// Word is the stand-in the program registers: both batch modes write the document, whatever
// the destination's extension, and a document that cannot be saved ends the run with 10.
TEST_F(ProgramTest, BatchWordRunsWriteTheDocumentOrEndWithTen) {
    const std::string path = Sample("in", "sample.qmp");
    struct Case {
        const char* mode;
        std::string out;
        int code;
    } cases[] = {
        {"/w", m_folder + "out.docx", 0},
        {"/wq", m_folder + "out.doc", 0},
        {"/wq", m_folder + "missing/out.docx", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.out);
        Run({c.mode, Q(path), Q(c.out)});
        ASSERT_TRUE(m_process.waitForFinished(60000)) << "a hidden batch run waits for nobody";
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        const std::string err = Err();
        EXPECT_EQ(m_process.exitCode(), c.code) << err;
        if (c.code == 0) {
            // A package: a zip archive.
            QFile out(Q(c.out));
            ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << err;
            EXPECT_EQ(out.read(2), QByteArray("PK"));
        } else {
            EXPECT_NE(err.find("Word conversion failed."), std::string::npos) << err;
            EXPECT_FALSE(storagetest::Exists(c.out));
        }
    }
}

// Nothing here installs Ichitaro: both batch modes say so on standard error and end with 20.
TEST_F(ProgramTest, BatchIchitaroRunsEndWithTwenty) {
    const std::string path = Sample("in", "sample.qmp");
    for (const char* mode : {"/t", "/tq"}) {
        SCOPED_TRACE(mode);
        const std::string out = m_folder + "out.jtd";
        Run({mode, Q(path), Q(out)});
        ASSERT_TRUE(m_process.waitForFinished(60000)) << "a hidden batch run waits for nobody";
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        const std::string err = Err();
        EXPECT_EQ(m_process.exitCode(), 20) << err;
        EXPECT_NE(err.find("一太郎が起動できません。"), std::string::npos) << err;
        EXPECT_NE(err.find("Ichitaro conversion failed."), std::string::npos) << err;
        EXPECT_FALSE(storagetest::Exists(out));
    }
}

// A tool's run in the test's folder: its exit code, its standard output in *pOut.
int RunTool(const QString& program, const QStringList& args, const std::string& folder, std::string* pOut) {
    QProcess tool;
    tool.setWorkingDirectory(QString::fromStdString(folder));
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, args);
    if (!tool.waitForFinished(180000)) {
        tool.kill();
        tool.waitForFinished(5000);
        return -1;
    }
    if (pOut) *pOut = tool.readAll().toStdString();
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// Sample sheets across and down, written by the program through its Word stand-in and turned
// into PDF by LibreOffice with a profile of the test's own: the pages, their paper and the
// texts; the pages are kept as PNG pictures in the test's folder for a person to look at.
TEST_F(ProgramTest, LibreOfficeReadsTheDocumentsOfSampleSheets) {
    for (bool vertical : {false, true}) {
        const std::string name = vertical ? "down" : "across";
        SCOPED_TRACE(name);
        const std::string dir = m_folder + name + "/";
        std::filesystem::create_directories(dir);
        printsample::CSampleSheet sample = printsample::SampleSheet(2);
        sample.builder.m_vertical = vertical;
        const std::string source = storagetest::WriteSample(dir, sample, "sample.qmp", 160, 120);
        const std::string docx = dir + name + ".docx";
        Run({"/wq", Q(source), Q(docx)});
        ASSERT_TRUE(m_process.waitForFinished(120000));
        ASSERT_EQ(m_process.exitCode(), 0) << Err();

        std::string out;
        ASSERT_EQ(RunTool("soffice",
                          {"-env:UserInstallation=file://" + Q(dir + "lo-profile"), "--headless",
                           "--convert-to", "pdf", "--outdir", Q(dir), Q(docx)},
                          dir, &out),
                  0)
            << out;
        const std::string pdf = dir + name + ".pdf";
        ASSERT_TRUE(storagetest::Exists(pdf)) << out;

        std::string info;
        ASSERT_EQ(RunTool("pdfinfo", {Q(pdf)}, dir, &info), 0);
        const QRegularExpressionMatch pages =
            QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromStdString(info));
        EXPECT_EQ(pages.captured(1).toInt(), 2) << info;
        // A4, upright across; a vertical sheet's paper is turned.
        const QRegularExpressionMatch size =
            QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(QString::fromStdString(info));
        const double width = size.captured(1).toDouble(), height = size.captured(2).toDouble();
        EXPECT_NEAR(width, vertical ? 841.89 : 595.28, 1.0) << info;
        EXPECT_NEAR(height, vertical ? 595.28 : 841.89, 1.0) << info;

        // The texts in reading order, compatibility forms folded and white space left out.
        std::string text;
        ASSERT_EQ(RunTool("pdftotext", {"-raw", Q(pdf), "-"}, dir, &text), 0);
        QString flat = QString::fromStdString(text).normalized(QString::NormalizationForm_KC);
        flat.remove(QRegularExpression("\\s"));
        std::vector<const char*> wanted = {
            "年組番氏名",                       // the name field
            "の値を求め、けいさん計算の過程も", // a ruby base after its reading
            "下の表を使って考えてもよい。Usethetableifyoulike.",
            "注意:計算機は使わないこと。",
            "答え1を書きなさい。(5点)",
            "答え2を書きなさい。(5点)", // in-text answers and scores
            "とする。(10点)"};
        // Question numbers, and the cells of both pages' tables in their order.
        for (const char* t : vertical
                                 ? std::vector<const char*>{"一次の式", "二次の式", "1(1)次の", "2(2)次の",
                                                            "10x11y12合計", "20x21y22合計"}
                                 : std::vector<const char*>{"[1]次の式", "[2]次の式", "(1)(1)次の",
                                                            "(2)(2)次の", "xy合計101112", "xy合計202122"})
            wanted.push_back(t);
        for (const char* t : wanted) EXPECT_TRUE(flat.contains(QString::fromUtf8(t))) << t << "\n" << text;

        // Each page's picture, and its two formulas as their pictures.
        std::string images;
        ASSERT_EQ(RunTool("pdfimages", {"-list", Q(pdf)}, dir, &images), 0);
        const int pictures = (int)QString::fromStdString(images).count(QRegularExpression(" 160 +120 "));
        const int all =
            (int)QString::fromStdString(images).count(QRegularExpression("\\n +\\d+ +\\d+ +image "));
        EXPECT_EQ(pictures, 2) << images;
        EXPECT_EQ(all - pictures, 4) << images;

        ASSERT_EQ(RunTool("pdftoppm", {"-png", "-r", "60", Q(pdf), Q(dir + "page")}, dir, &out), 0) << out;
        EXPECT_TRUE(storagetest::Exists(dir + "page-1.png"));
        EXPECT_TRUE(storagetest::Exists(dir + "page-2.png"));
    }
}

TEST_F(ProgramTest, TheHandedOverSheetAndItsPictureAreGone) {
    const std::string path = Sample("search", "tmp.qmp");
    Run({"/k1", Q(path)});
    EXPECT_FALSE(m_process.waitForFinished(4000)) << Err();
    EXPECT_FALSE(storagetest::Exists(path));
    EXPECT_FALSE(storagetest::Exists(m_folder + "search/1-1-01.bmp"));
}

} // namespace
