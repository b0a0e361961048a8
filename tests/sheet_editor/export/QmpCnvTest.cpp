// libqmpcnv.so as the question search uses it: loaded by its path, its two entry points, a page
// written from a search-made print file whose input then goes; in this test's process, a host
// with windows, whose message boxes it shows; and in a plain C host without any Qt application.
#include "sheet_editor/export/qmpcnv/QmpCnvApi.h"
#include "tests/sheet_editor/export/ExportTestUtil.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <dlfcn.h>

using namespace exporttest;

namespace {

// The library loaded for one test.
struct CLibrary {
    void* handle = dlopen(QM_QMPCNV, RTLD_NOW | RTLD_LOCAL);
    INIT_QMPCNV init = handle ? (INIT_QMPCNV)dlsym(handle, QMPCNV_ENTRY_INIT) : nullptr;
    QMP_TO_HTM convert = handle ? (QMP_TO_HTM)dlsym(handle, QMPCNV_ENTRY_CONVERT) : nullptr;
    ~CLibrary() {
        if (handle) dlclose(handle);
    }
};

// The search's print file of one page with its picture, in a folder of its own.
std::string SearchSample(const std::string& folder) {
    std::filesystem::create_directories(folder);
    return storagetest::WriteSample(folder, printsample::SampleSheet(1, printsample::Style::Search),
                                    "tmp.qmp");
}

} // namespace

TEST(QmpCnv, OnlyItsEntryPointsAreExported) {
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", QM_QMPCNV});
    ASSERT_TRUE(nm.waitForFinished(30000));
    QStringList names;
    for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        names << line.section(' ', -1);
    names.sort();
    EXPECT_EQ(names, (QStringList{"InitQmpCnv", "QmpToHtm"}));
}

TEST(QmpCnv, ASearchMadePrintFileBecomesAPageAndGoes) {
    const std::string folder = storagetest::FreshFolder();
    const std::string in = SearchSample(folder + "search/");
    CLibrary library;
    ASSERT_TRUE(library.init && library.convert) << dlerror();
    library.init();
    const std::string page = folder + "out/問題.htm";
    std::filesystem::create_directories(folder + "out");
    EXPECT_NE(library.convert(in.c_str(), page.c_str(), QMPCNV_DELETE_SOURCES), 0);
    // The input and the picture it linked are gone; the page has its pictures (the hidden
    // answer's formula makes none).
    EXPECT_TRUE(Tree(folder + "search/").empty());
    EXPECT_EQ(Tree(folder + "out/"),
              (std::vector<std::string>{"問題.files/", "問題.files/1-1-01.bmp", "問題.files/問題01m.png",
                                        "問題.files/問題02m.png", "問題.htm"}));
    const std::string xml = CConversion::PageXml(page);
    EXPECT_NE(xml.find("<img src=\"問題.files\\1-1-01.bmp\" style=\"width:40mm; height:30mm; \"/>"),
              std::string::npos);
    EXPECT_NE(xml.find("次の式を計算しなさい。"), std::string::npos);

    // Flag 0 keeps the input.
    const std::string again = SearchSample(folder + "again/");
    EXPECT_NE(library.convert(again.c_str(), (folder + "out/again.htm").c_str(), 0), 0);
    EXPECT_TRUE(storagetest::Exists(again));
    EXPECT_TRUE(storagetest::Exists(folder + "again/1-1-01.bmp"));
    // Bad arguments fail at once.
    EXPECT_EQ(library.convert(nullptr, page.c_str(), 1), 0);
    EXPECT_EQ(library.convert(again.c_str(), "", 1), 0);
}

TEST(QmpCnv, InAHostWithWindowsItsMessagesAreMessageBoxes) {
    const std::string folder = storagetest::FreshFolder();
    storagetest::WriteBytes(folder + "bad.qmp", "<print><unclosed></print>");
    CLibrary library;
    ASSERT_TRUE(library.convert);
    // A person reads each message box and presses OK.
    std::vector<std::string> shown;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown.push_back(box->text().toStdString());
            box->accept();
        }
    });
    person.start(20);
    EXPECT_EQ(library.convert((folder + "bad.qmp").c_str(), (folder + "bad.htm").c_str(), 1), 0);
    person.stop();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("XML Parsing Error: Code=0x", 0), 0u) << shown[0];
    EXPECT_EQ(Tree(folder), std::vector<std::string>{"bad.qmp"});
}

TEST(QmpCnv, APlainCHostGetsAnApplicationOfTheLibrarysOwn) {
    const std::string folder = storagetest::FreshFolder();
    const std::string first = SearchSample(folder + "one/"), second = SearchSample(folder + "two/");
    storagetest::WriteBytes(folder + "bad.qmp", "<print><unclosed></print>");
    QProcess host;
    // Three calls in one process, the library's application serving them all; the host ends
    // cleanly afterwards. No display and no platform named: the library chooses the offscreen one itself.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
    host.setProcessEnvironment(env);
    host.start(QM_PLAIN_HOST,
               {QM_QMPCNV, "1", QString::fromStdString(first), QString::fromStdString(folder + "one.htm"),
                QString::fromStdString(folder + "bad.qmp"), QString::fromStdString(folder + "bad.htm"),
                QString::fromStdString(second), QString::fromStdString(folder + "two.htm")});
    ASSERT_TRUE(host.waitForFinished(120000)) << "the host hangs";
    const QString err = QString::fromUtf8(host.readAllStandardError());
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(host.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(QString::fromUtf8(host.readAllStandardOutput()).toStdString(), "1\n0\n1\n");
    // The damaged file's message went to standard error instead of a box nobody could close.
    EXPECT_TRUE(err.contains("XML Parsing Error: Code=0x")) << err.toStdString();
    for (const char* page : {"one.htm", "two.htm"}) {
        SCOPED_TRACE(page);
        EXPECT_NE(CConversion::PageXml(folder + page).find("次の式を計算しなさい。"), std::string::npos);
    }
    EXPECT_FALSE(storagetest::Exists(first));
    EXPECT_FALSE(storagetest::Exists(second));
    EXPECT_TRUE(storagetest::Exists(folder + "bad.qmp"));
}
