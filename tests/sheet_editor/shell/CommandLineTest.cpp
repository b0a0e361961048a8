#include "tests/sheet_editor/shell/AppTestUtil.h"

namespace {

struct Case {
    std::vector<std::string> args;
    int runMode;
    const char* file;     // the file to open
    const char* word;     // the Word output path
    const char* ichitaro; // the Ichitaro output path
};

// The command line as the program splits it: switches only by their names, everything else a path.
TEST(CommandLineTest, RunModesAndPaths) {
    const Case cases[] = {
        {{"/wq", "a.qmd", "b.doc"}, 10, "a.qmd", "b.doc", ""},
        {{"/tq", "a.qmd", "b.jtd"}, 12, "a.qmd", "", "b.jtd"},
        {{"-w", "a.qmd", "b.doc"}, 2, "a.qmd", "b.doc", ""},
        {{"/t", "a.qmd", "b.jtd", "c.jtd"}, 4, "a.qmd", "", "b.jtd"},
        // The switch resets the count: b.doc is a first plain argument again.
        {{"a.qmd", "/w", "b.doc"}, 2, "a.qmd", "", ""},
        // The last conversion switch wins.
        {{"/w", "/t", "a.qmd", "b.jtd"}, 4, "a.qmd", "", "b.jtd"},
        {{"/t", "a.qmd", "/wq", "x", "b.doc"}, 10, "a.qmd", "b.doc", ""},
        {{"/k1", "/tmp/search/tmp.qmp"}, 1, "/tmp/search/tmp.qmp", "", ""},
        // Upper case is no switch of this program, and a Linux path is a path.
        {{"/W", "a.qmd"}, 0, "/W", "", ""},
        {{"/K1", "a.qmd"}, 0, "/K1", "", ""},
        {{"/home/t/w", "/home/t/b.doc"}, 0, "/home/t/w", "", ""},
        {{}, 0, "", "", ""},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        CTolvaApp app;
        std::vector<std::string> args = {"sabrel"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        app.m_argc = (int)argv.size();
        app.m_argv = argv.data();
        CTolvaRunState state;
        CTolvaCommandLineInfo info(state);
        app.ParseCommandLine(info);
        EXPECT_EQ(state.nRunMode, c.runMode);
        EXPECT_STREQ(info.m_strFileName.GetString(), c.file);
        EXPECT_STREQ(state.strWordPath.GetString(), c.word);
        EXPECT_STREQ(state.strIchitaroPath.GetString(), c.ichitaro);
        EXPECT_EQ(info.m_nShellCommand, *c.file ? CCommandLineInfo::FileOpen : CCommandLineInfo::FileNew);
    }
}

TEST(CommandLineTest, OnlyThePrintFileExtensionIsNative) {
    CTolvaDocTemplate t(128, RUNTIME_CLASS(CTolvaDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CView));
    const std::pair<const char*, CDocTemplate::Confidence> cases[] = {
        {"/a/tmp.qmp", CDocTemplate::yesAttemptNative},
        {"/a/TMP.QMP", CDocTemplate::yesAttemptNative},
        {"/a/b.qmd", CDocTemplate::yesAttemptForeign},
        {"/a.qmp/b", CDocTemplate::yesAttemptForeign},
        {"qmp", CDocTemplate::yesAttemptForeign},
    };
    for (const auto& c : cases) {
        CDocument* match = reinterpret_cast<CDocument*>(1);
        EXPECT_EQ(t.MatchDocType(c.first, match), c.second) << c.first;
        EXPECT_EQ(match, nullptr);
    }
}

} // namespace
