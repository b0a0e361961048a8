// The application's start-up in process: which starts serve, what every start sets up before
// that, the document type in the registry, the help file and the about box.
#include "figure_editor/app/AboutDlg.h"
#include "figure_editor/app/GorvanApp.h"
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanGlobals.h"
#include "figure_editor/app/tools/GraphEditor.h"
#include "model/core/StringW.h"
#include "model/core/Switches.h"
#include "model/draw/DefaultFonts.h"
#include "platform/afxwin/Resources.h"
#include "platform/registry/Registry.h"
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QWidget>

#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

// The tests share this one application object, so each has to undo its start through ExitInstance.
CGorvanApp theApp;

namespace {

// Reads the default value of a key under HKEY_CLASSES_ROOT. A missing key gives an empty string,
// and so does a value too long for the 256 bytes, since the query then does not succeed.
CString ClassValue(const char* key) {
    char value[256] = {};
    LONG size = sizeof value;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, key, value, &size) != ERROR_SUCCESS) return CString();
    return CString(value);
}

class GorvanStart : public AfxTest {
protected:
    void TearDown() override {
        // Some tests have already called ExitInstance themselves, so it has to bear a second call.
        // It runs before the base class takes down its own set-up.
        theApp.ExitInstance();
        AfxTest::TearDown();
    }
    // Plays a command line to the application and returns what InitInstance returns: true when a
    // container is being served, false when the program should end.
    BOOL Start(std::vector<std::string> args) {
        m_strings = std::move(args);
        // The program's name takes the place of argv[0]. It is inserted before any pointer is
        // taken, because the insertion moves the strings and would leave earlier pointers
        // dangling.
        m_strings.insert(m_strings.begin(), "gorvan");
        m_args.clear();
        for (std::string& s : m_strings) m_args.push_back(s.data());
        theApp.m_argc = (int)m_args.size();
        theApp.m_argv = m_args.data();
        return theApp.InitInstance();
    }
    // Owns the characters that m_args and the application's m_argv point to, so both vectors are
    // members and outlive Start.
    std::vector<std::string> m_strings;
    std::vector<char*> m_args;
    QString m_caption;
};

} // namespace

TEST_F(GorvanStart, OnlyAnEmbeddingStartWithAContainerServes) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{}, 0},
        {{"/home/user/figure.qmz"}, 0},
        {{"-Automation"}, 0},
        {{"-Embedding"}, 1},
        {{"-Embedding", "-OleSocket", "0"}, 1}, // standard input is no socket
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "no switch" : c.args[0]);
        // Harmless and failed starts both return false here; the exit code is what separates them.
        EXPECT_FALSE(Start(c.args));
        EXPECT_EQ(theApp.GetSession(), nullptr);
        EXPECT_EQ(theApp.GetDocument(), nullptr);
        EXPECT_EQ(theApp.ExitInstance(), c.exitCode);
    }
    // The counts cover all the cases above: even a failed embedding start must not put up a box,
    // as nobody may be there to answer it.
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0);
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::Modal), 0);
}

TEST_F(GorvanStart, EveryStartPreparesTheProcessAndRegistersTheDocumentType) {
    // Both globals get values other than the expected ones, so the checks below pass only if the
    // start really sets them.
    UseWideTextOut = 1;
    DefaultTextSize = 0;
    EXPECT_FALSE(Start({}));
    EXPECT_EQ(UseWideTextOut, 0);
    EXPECT_EQ(DefaultTextSize, 100);
    LOGFONTA lf;
    GetMathFont(&lf);
    EXPECT_EQ(std::string(lf.lfFaceName), "Times New Roman");
    // A negative height asks GDI for a character height rather than a cell height, and a width of
    // 0 leaves the width to the font.
    EXPECT_EQ(lf.lfHeight, -353);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(CString(theApp.m_pszAppName), CString("Gorvan"));
    EXPECT_EQ(CString(theApp.m_pszRegistryKey), CString("Orvane Pellomark"));
    // The lookup goes the way a shell would: the extension names the document type, and the type's
    // key holds the name shown to the user.
    EXPECT_EQ(ClassValue(".qmz"), CString("Gorvan.Document"));
    EXPECT_EQ(CStringW(ClassValue("Gorvan.Document").GetString()), CStringW(u"Orvane　図形エディタ"));
    // The parts of a document template string are separated by line feeds. The last three, .qmz,
    // Gorvan.Document and the display name, are the values found in the registry above.
    EXPECT_EQ(
        CStringW(AfxLoadString(128).GetString()),
        CStringW(u"Orvane　図形エディタ\n\nOrvane　図形エディタ\n図形ﾌｧｲﾙ (*.qmz)\n.qmz\nGorvan.Document\n"
                 u"Orvane　図形エディタ"));
    EXPECT_EQ(CStringW(AfxLoadString(101).GetString()),
              CStringW(u"OLE の初期化に失敗しました。 OLE ﾗｲﾌﾞﾗﾘのﾊﾞｰｼﾞｮﾝが正しいことを確認してください。"));
    // A graph figure's double click reaches the graph editor (dialog 135) the start installed.
    GraphEditRecords records;
    // The answer is queued before the call, since the dialog is modal; cancelling it makes
    // RunGraphEditor return false.
    ui.AnswerModal(IDCANCEL);
    EXPECT_FALSE(RunGraphEditor(nullptr, records));
    ASSERT_NE(ui.Last(CScriptedUiServices::CRequest::Modal), nullptr);
    EXPECT_EQ(ui.Last(CScriptedUiServices::CRequest::Modal)->nTemplateId, 135u);
}

TEST_F(GorvanStart, AContainersStartServesAnEmbeddedDocumentWithoutASplash) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    // The socket's descriptor number is valid as an argument because the start runs in this very
    // process.
    ASSERT_TRUE(Start({"-Embedding", "-OleSocket", std::to_string(pair[1])}));
    ASSERT_NE(theApp.GetSession(), nullptr);
    EXPECT_TRUE(theApp.GetSession()->IsConnected());
    ASSERT_NE(theApp.GetDocument(), nullptr);
    EXPECT_TRUE(theApp.GetDocument()->IsEmbedded());
    EXPECT_EQ(theApp.GetDocument()->GetDocTemplate(), (CDocTemplate*)theApp.GetDocTemplate());
    // The container was greeted, and no window exists yet.
    BYTE hello[12];
    // Twelve bytes are enough to show that the start wrote to the container; the rest of the
    // greeting is not examined.
    EXPECT_EQ(read(pair[0], hello, sizeof hello), (ssize_t)sizeof hello);
    // Widgets may have been created already, but none of them may be showing.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
    EXPECT_EQ(theApp.ExitInstance(), 0);
    close(pair[0]);
    close(pair[1]);
}

TEST_F(GorvanStart, EveryHelpRequestOpensTheHelpFileBesideTheProgram) {
    // The path is a heap string released with free, so the old one is freed and its replacement
    // comes from strdup.
    std::free((void*)theApp.m_pszHelpFilePath);
    // The name here differs from the expected Gorvan.chm on purpose: the folder is taken from this
    // path, the file name is not.
    theApp.m_pszHelpFilePath = strdup("/opt/orvane/bin/gorvan.hlp");
    // Context, command and entry point vary over the three requests, yet each must open the same
    // file.
    theApp.WinHelp(0, HELP_CONTEXT);
    theApp.WinHelp(4711, HELP_INDEX);
    theApp.OnHelp();
    int opened = 0;
    for (const auto& r : ui.m_requests)
        if (r.kind == CScriptedUiServices::CRequest::ShellOpen) {
            ++opened;
            EXPECT_EQ(r.text, CString("/opt/orvane/bin/Gorvan.chm"));
        }
    EXPECT_EQ(opened, 3);
}

TEST_F(GorvanStart, TheAboutBoxShowsTheProgramAndClosesWithOk) {
    // The callback runs while the box is up. A failed ASSERT inside it leaves just the callback,
    // so the checks after OnAppAbout still run.
    ui.AnswerModal(IDOK, [this](CWnd& dlg) {
        EXPECT_NE(dlg.GetDlgItem(IDOK), nullptr);
        QWidget* w = dlg.GetWidget();
        ASSERT_NE(w, nullptr);
        w->grab().save(QString(QM_FIGURE_TEST_OUT) + "/gorvan-about.png");
        // The title is copied into the fixture because it is compared after the box has closed.
        m_caption = dlg.GetWidget()->windowTitle();
    });
    theApp.OnAppAbout();
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::Modal), 1);
    EXPECT_EQ(ui.Last(CScriptedUiServices::CRequest::Modal)->nTemplateId, (UINT)CAboutDlg::IDD);
    EXPECT_EQ(m_caption, QString::fromUtf8("Orvane　図形エディタのバージョン情報"));
}
