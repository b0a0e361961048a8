// The output conversion on its own: the kinds and their namers, the save dialog, the in-use loop
// with its dialog, the sheet editor's run through a recording stand-in, several files, and the
// HTML tool on broken converter libraries.
#include "tests/question_search/SearchTestUtil.h"

#include "platform/afxwin/FileDialog.h"
#include "platform/win/DebugOutput.h"
#include "platform/win/FileHandle.h"
#include "question_search/conversion/ConvDestPathCreator.h"
#include "question_search/conversion/QmpConvDlgFileOpened.h"
#include "question_search/conversion/QmpConvertManager.h"
#include "question_search/conversion/QmpConverter.h"
#include "question_search/conversion/QmpConverterImpl.h"
#include "question_search/output/QmpConvertAssist.h"

#include <QTest>
#include <QWidget>

#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace searchtest;

namespace {

namespace fs = std::filesystem;
using Request = CScriptedUiServices::CRequest;

// What a save dialog was opened with.
struct CSaveDialogSeen {
    // The fields are copies, so they stay readable after the dialog object is gone.
    CString defExt, file;
    std::vector<std::pair<CString, CString>> filters;
    DWORD flags = 0;
    bool bOpen = false;
};

// The scripted services, also keeping what each file dialog was opened with.
class CSaveDialogUi : public CScriptedUiServices {
public:
    INT_PTR RunFileDialog(CFileDialog& dialog) override {
        // Recorded before the base class answers, so the entry shows what the caller put into the
        // dialog and not the path the script chose.
        m_seen.push_back({dialog.m_ofn.lpstrDefExt, dialog.m_ofn.lpstrFile, dialog.GetFilters(), dialog.m_ofn.Flags,
                          dialog.m_bOpenFileDialog != 0});
        return CScriptedUiServices::RunFileDialog(dialog);
    }
    std::vector<CSaveDialogSeen> m_seen;
};

// The editor and converter where the test says.
class CTestAssist : public QmpConvertAssistForProduct {
public:
    // Gives the manager its tool folders directly, so these tests need neither the registry nor
    // the path manager. The manager is handed a pointer to this object, which therefore has to
    // outlive it.
    CTestAssist(std::string editorFolder, std::string converterFolder)
        : m_editor(std::move(editorFolder)), m_converter(std::move(converterFolder)) {}
    void GetEditorFolder(CString& s) override { s = m_editor.c_str(); }
    void GetEditorFileName(CString& s) override { s = QM_EDITOR_FILE_NAME; }
    void GetConverterFolder(CString& s) override { s = m_converter.c_str(); }

private:
    std::string m_editor, m_converter;
};

// A process of its own that holds a write lock on the file until it is ended.
class CForeignLock {
public:
    // POSIX record locks belong to a process and do not conflict with requests of that same
    // process. The lock must therefore be held by a child. The constructor waits for the child's
    // one-byte answer, so the lock is in place, or known to have failed, when it returns.
    explicit CForeignLock(const std::string& path) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            const int fd = ::open(path.c_str(), O_RDWR);
            // Start and length stay zero, and for fcntl a length of zero means up to the end of
            // the file, so the whole file is locked.
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            const char ok = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
            (void)!::write(fds[1], &ok, 1);
            // The child must not leave this block, or a second copy of the test program would go
            // on running. It sleeps until Release kills it.
            for (;;) ::pause();
        }
        ::close(fds[1]);
        char c = 0;
        // If the fork failed, the only write end is closed by now. The read then returns 0 instead
        // of waiting, and the lock counts as not held.
        m_bHeld = ::read(fds[0], &c, 1) == 1 && c == 'y';
        ::close(fds[0]);
    }
    ~CForeignLock() { Release(); }
    void Release() {
        // The guard matters: kill with -1 would signal every process this user may signal, and
        // with 0 the test's own process group.
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        // Waiting for the child makes the release certain. Its files are closed and the lock is
        // dropped by the time waitpid returns, so the caller can try the file at once.
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        // Makes a second call harmless, as when the destructor runs after an explicit Release.
        m_pid = -1;
    }
    bool IsHeld() const { return m_bHeld; }

private:
    pid_t m_pid = -1;
    bool m_bHeld = false;
};

// Is a library of that file loaded in this process?
bool IsLoaded(const std::string& path) {
    // Only the file name is compared, not the folder, so a library of the same name loaded from
    // elsewhere would count too.
    struct Search {
        std::string name;
        bool found = false;
    } search{fs::path(path).filename().string()};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && fs::path(info->dlpi_name).filename() == s->name) s->found = true;
            // Zero tells dl_iterate_phdr to continue with the next library.
            return 0;
        },
        &search);
    return search.found;
}

// Runs the conversion classes without the search window. Dialogs go to rui, which also remembers
// how each save dialog was opened, and the debug output is gathered in m_trace so that a test can
// look at the traced command line.
class ConversionTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        // Replaces the services the base class installed. From here on, answers must be queued on
        // rui, since the ones queued on ui are no longer asked for.
        AfxSetUiServices(&rui);
        m_editor = Tmp("editor with blanks");
        fs::create_directories(m_editor);
        fs::create_directories(Tmp("out"));
        // The stand-in writes its arguments one a line, waits as long as "sleep" says and exits
        // with the status in "status".
        std::ofstream(m_editor + "/sabrel") << "#!/bin/sh\n"
                                               "d=$(dirname \"$0\")\n"
                                               ": > \"$d/args.txt\"\n"
                                               "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$d/args.txt\"; done\n"
                                               "[ -f \"$d/sleep\" ] && sleep \"$(cat \"$d/sleep\")\"\n"
                                               "exit \"$(cat \"$d/status\" 2>/dev/null || echo 0)\"\n";
        fs::permissions(m_editor + "/sabrel", fs::perms::owner_all);
        // The quotes in the source name, like the blanks in the editor folder, test that paths are
        // passed on whole.
        m_source = Tmp("print \"one\".qmp");
        std::ofstream(m_source) << "<print/>\n";
        SetDebugOutputSink([this](const char* text) { m_trace += text; });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture and rui is one of its members, so both must be
        // taken out of global use before the fixture is destroyed.
        SetDebugOutputSink(nullptr);
        AfxSetUiServices(&ui);
        SearchTest::TearDown();
    }

    void SetExit(int status) { std::ofstream(m_editor + "/status") << status << "\n"; }
    // Gives the arguments of the latest run and leaves the file in place. A test that wants to
    // show that nothing ran has to call ForgetRun first, or EditorRan would still report the
    // earlier run.
    std::vector<std::string> Arguments() const {
        std::vector<std::string> lines;
        std::ifstream in(m_editor + "/args.txt");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    bool EditorRan() const { return fs::exists(m_editor + "/args.txt"); }
    void ForgetRun() { fs::remove(m_editor + "/args.txt"); }

    CSaveDialogUi rui;
    std::string m_editor, m_source, m_trace;
};

// Goes through the kinds by index and checks which tool and namer each gets and how its save
// dialog looks. An index outside the table must leave the caller's pointers alone.
TEST_F(ConversionTest, EachKindHasItsNamerAndToolAndAnotherIndexCreatesNothing) {
    CTestAssist assist(m_editor, Tmp("inst"));
    QmpConvertManager manager(&assist, nullptr);
    struct Case {
        int index;
        const char* ext;
        const char* type;
        const char* tool;
        const char* untitled;
        const char* filter;
    } cases[] = {
        {0, "htm", "HTML", "/inst/libqmpcnv.so", "無題.htm", "HTMLファイル(*.htm)"},
        {1, "docx", "Word", "/editor with blanks/sabrel", "無題.docx", "Wordファイル(*.docx)"},
        {2, "jtd", "一太郎", "/editor with blanks/sabrel", "無題.jtd", "一太郎ファイル(*.jtd)"},
    };
    for (const Case& c : cases) {
        QmpConverterImpl* tool = nullptr;
        ConvDestPathCreator* namer = nullptr;
        manager.CreateConverter(&tool, &namer, c.index);
        // CreateConverter hands both objects over to the caller. They are taken into owners before
        // the first ASSERT, so that an early return does not leak them.
        std::unique_ptr<QmpConverterImpl> t(tool);
        std::unique_ptr<ConvDestPathCreator> n(namer);
        ASSERT_TRUE(tool && namer) << c.index;
        EXPECT_EQ(n->GetExtension().str(), c.ext);
        EXPECT_EQ(Utf8(n->GetTypeName()), c.type);
        EXPECT_EQ(t->GetToolPath().str(), m_tmp + c.tool);
        // The three casts together show that each index gives its own class and neither of the
        // other two.
        EXPECT_EQ(dynamic_cast<QmpConverterImplHtml*>(tool) != nullptr, c.index == 0);
        EXPECT_EQ(dynamic_cast<QmpConverterImplWord*>(tool) != nullptr, c.index == 1);
        EXPECT_EQ(dynamic_cast<QmpConverterImplTaro*>(tool) != nullptr, c.index == 2);

        // The save dialog: the extension, the untitled name, the filter and the overwrite prompt;
        // the rename's dialog on the current name, several files' without the prompt.
        rui.AnswerFileDialog((Tmp("out") + "/a." + c.ext).c_str());
        EXPECT_EQ(n->AskDestinationPath(nullptr).str(), Tmp("out") + "/a." + c.ext);
        rui.CancelFileDialog();
        // The third argument decides about the overwrite prompt: TRUE here, FALSE in the next
        // call, whose recorded flags lack it. A cancelled dialog gives an empty path.
        EXPECT_TRUE(n->AskAlternativePath(nullptr, "/x/current.bin", TRUE).IsEmpty());
        rui.CancelFileDialog();
        EXPECT_TRUE(n->AskAlternativePath(nullptr, nullptr, FALSE).IsEmpty());
        ASSERT_EQ(rui.m_seen.size(), 3u);
        const CSaveDialogSeen& first = rui.m_seen[0];
        EXPECT_FALSE(first.bOpen);
        EXPECT_EQ(first.defExt.str(), c.ext);
        EXPECT_EQ(first.file.str(), c.untitled);
        ASSERT_EQ(first.filters.size(), 2u);
        EXPECT_EQ(Utf8(first.filters[0].first), c.filter);
        EXPECT_EQ(first.filters[0].second.str(), std::string("*.") + c.ext);
        EXPECT_EQ(Utf8(first.filters[1].first), "すべてのファイル(*.*)");
        EXPECT_EQ(first.filters[1].second.str(), "*.*");
        EXPECT_EQ(first.flags, (DWORD)(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
        EXPECT_EQ(rui.m_seen[1].file.str(), "/x/current.bin");
        EXPECT_EQ(rui.m_seen[2].flags, (DWORD)OFN_HIDEREADONLY);
        // Cleared so that the next kind again finds its three dialogs at the positions 0 to 2.
        rui.m_seen.clear();
    }
    for (int index : {-1, 3, 7}) {
        // The two addresses are only marks that are compared and must not be followed. They show
        // that an unknown index writes nothing, not even null.
        QmpConverterImpl* tool = reinterpret_cast<QmpConverterImpl*>(0x1);
        ConvDestPathCreator* namer = reinterpret_cast<ConvDestPathCreator*>(0x2);
        manager.CreateConverter(&tool, &namer, index);
        EXPECT_EQ(tool, reinterpret_cast<QmpConverterImpl*>(0x1)) << index;
        EXPECT_EQ(namer, reinterpret_cast<ConvDestPathCreator*>(0x2)) << index;
        EXPECT_FALSE(manager.ConvertOne(m_source.c_str(), index));
    }
    // Three kinds with three dialogs each make 9, so the conversions with an unknown index did not
    // even ask for a path.
    EXPECT_EQ(rui.CountRequests(Request::FileDialog), 9);
    EXPECT_FALSE(EditorRan());
}

// ResolveDestination opens the in-use dialog again and again until the path is free or the user
// gives up. The test passes through each way out, then through the different reasons for which a
// file counts as in use.
TEST_F(ConversionTest, AFileInUseAsksToRetryRenameOrCancel) {
    ConvDestPathCreatorWord namer;
    const std::string doc = Tmp("out") + "/sheet.docx";
    const std::string other = Tmp("out") + "/other.docx";

    // A file that is not there yet, and one that nobody holds: no dialog.
    EXPECT_EQ(namer.ResolveDestination(nullptr, doc.c_str()).str(), doc);
    std::ofstream(doc) << "old";
    EXPECT_TRUE(namer.IsWritable(doc.c_str()));
    EXPECT_EQ(namer.GetOpenError(doc.c_str()), 0);
    EXPECT_EQ(rui.CountRequests(Request::Modal), 0);

    // Locked by another process: in use. Retry while it holds it asks again; once it lets go,
    // retry goes on with the same path.
    auto lock = std::make_unique<CForeignLock>(doc);
    // Without a lock that is really held, the dialogs scripted below would not open, so the test
    // stops here if the child failed.
    ASSERT_TRUE(lock->IsHeld());
    EXPECT_EQ(namer.GetOpenError(doc.c_str()), 1);
    std::string shot;
    // Two scripts serve a single call of ResolveDestination. This one presses retry while the lock
    // is still held, which must bring up the dialog a second time.
    rui.RunModal([&](CWnd& dlg) {
        Settle(dlg);
        EXPECT_EQ(dlg.GetRuntimeClass()->m_lpszClassName, std::string("QmpConvDlgFileOpened"));
        CString caption;
        dlg.GetWindowText(caption);
        EXPECT_EQ(Utf8(caption), "処理を選択して下さい");
        CString text;
        dlg.GetDlgItem(881)->GetWindowText(text);
        EXPECT_EQ(Utf8(text), "再試行");
        // The low four bits of a button's style hold its type; the mask removes the other style
        // bits before the comparison.
        EXPECT_EQ(dlg.GetDlgItem(881)->GetStyle() & 0xF, (DWORD)BS_DEFPUSHBUTTON);
        dlg.GetDlgItem(882)->GetWindowText(text);
        EXPECT_EQ(Utf8(text), "ファイル名変更");
        dlg.GetDlgItem(883)->GetWindowText(text);
        EXPECT_EQ(Utf8(text), "ｷｬﾝｾﾙ");
        EXPECT_NE(static_cast<CStatic*>(dlg.GetDlgItem(880))->GetIcon(), nullptr);
        shot = Screenshot(dlg, "conversion_file_in_use");
        Click(dlg, 881);
    });
    rui.RunModal([&](CWnd& dlg) {
        // The lock has to be gone before the click, because retry checks the file at once.
        lock->Release();
        Click(dlg, 881);
    });
    EXPECT_EQ(namer.ResolveDestination(nullptr, doc.c_str()).str(), doc);
    EXPECT_EQ(rui.CountRequests(Request::Modal), 2);
    EXPECT_EQ(rui.m_requests[0].result, QmpConvDlgFileOpened::kRetry);
    EXPECT_EQ(shot, "conversion_file_in_use.png");

    // Rename opens the save dialog on the current name; cancel, Esc and the close box give up.
    lock = std::make_unique<CForeignLock>(doc);
    rui.AnswerModal(882);
    rui.AnswerFileDialog(other.c_str());
    // The new name is free, so it is returned without another in-use dialog. The old file stays
    // locked for the three ways of giving up that follow.
    EXPECT_EQ(namer.ResolveDestination(nullptr, doc.c_str()).str(), other);
    ASSERT_EQ(rui.m_seen.size(), 1u);
    EXPECT_EQ(rui.m_seen[0].file.str(), doc);
    EXPECT_EQ(rui.Last(Request::Modal)->result, QmpConvDlgFileOpened::kRename);
    rui.AnswerModal(883);
    EXPECT_TRUE(namer.ResolveDestination(nullptr, doc.c_str()).IsEmpty());
    rui.RunModal([](CWnd& dlg) {
        QTest::keyClick(dlg.GetWidget(), Qt::Key_Escape);
        AfxPumpMessages();
    });
    EXPECT_TRUE(namer.ResolveDestination(nullptr, doc.c_str()).IsEmpty());
    rui.RunModal([](CWnd& dlg) { dlg.SendMessage(WM_CLOSE); });
    EXPECT_TRUE(namer.ResolveDestination(nullptr, doc.c_str()).IsEmpty());
    // Counts back from the end of the request list: the last three entries are the cancel button,
    // Esc and the close box, each of which opened just one dialog.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(rui.m_requests.end()[-i].result, QmpConvDlgFileOpened::kCancel);
    lock.reset();

    // An office lock file beside it, a file we may not write, and our own open for writing alone.
    std::ofstream(Tmp("out") + "/.~lock.sheet.docx#") << "someone";
    EXPECT_FALSE(namer.IsWritable(doc.c_str()));
    fs::remove(Tmp("out") + "/.~lock.sheet.docx#");
    EXPECT_TRUE(namer.IsWritable(doc.c_str()));
    // A share mode of 0 asks for the file alone. A second open must then fail even within this
    // process, and the namer has to see the file as in use until the handle is closed.
    HANDLE h = CreateFileA(doc.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFileA(doc.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(namer.IsWritable(doc.c_str()));
    CloseHandle(h);
    EXPECT_TRUE(namer.IsWritable(doc.c_str()));
    // Root may write to a file whatever its permissions, so this part has a meaning only for an
    // ordinary user.
    if (::geteuid() != 0) {
        fs::permissions(doc, fs::perms::owner_read);
        EXPECT_FALSE(namer.IsWritable(doc.c_str()));
        // Missing write permission is reported with the same error as a file in use, so the user
        // gets the same choice of retry, rename or cancel.
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    }
    // Nothing of the file was changed by the looks.
    std::ifstream in(doc);
    // The checks open the file for writing, so this makes sure that none of them emptied or
    // changed it.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "old");
    // OPEN_EXISTING must not create the file, and the error has to be a different one from that of
    // a file in use.
    EXPECT_EQ(CreateFileA(Tmp("out/missing").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(fs::exists(Tmp("out/missing")));
}

// The command line in the debug output is only for reading. The editor itself must receive mode,
// source and destination as three separate arguments, and its exit status alone decides the
// result.
TEST_F(ConversionTest, TheEditorGetsThreeArgumentsIntactAndItsExitStatusDecides) {
    CTestAssist assist(m_editor, Tmp("inst"));
    QmpConvertManager manager(&assist, nullptr);
    const std::string dst = Tmp("out") + "/a \"quoted\" doc.docx";
    rui.AnswerFileDialog(dst.c_str());
    EXPECT_TRUE(manager.ConvertOne(m_source.c_str(), QmpConvertManager::kWord));
    EXPECT_EQ(Arguments(), (std::vector<std::string>{"/w", m_source, dst}));
    // The traced line puts quotes around each path but leaves the quotes inside them as they are,
    // so it could not be split back into arguments. The check above therefore looks at what
    // actually arrived.
    const std::string line = "\"" + m_editor + "/sabrel\" /w \"" + m_source + "\" \"" + dst + "\"";
    EXPECT_NE(m_trace.find(line), std::string::npos) << m_trace;

    // Any bytes of a path, not only the file system's UTF-8, arrive as they were chosen.
    const std::string odd = Tmp("out") + "/\xe9t\xff $x;`y`.docx";
    // The name holds bytes that are not valid UTF-8 and characters a shell would act on, such as
    // $x and the backquotes. It arrives unchanged only if no shell and no text conversion lies
    // between.
    rui.AnswerFileDialog(odd.c_str());
    EXPECT_TRUE(manager.ConvertOne(m_source.c_str(), QmpConvertManager::kWord));
    EXPECT_EQ(Arguments(), (std::vector<std::string>{"/w", m_source, odd}));

    // Ichitaro uses t; a path that begins with "/" is still a path.
    rui.AnswerFileDialog((Tmp("out") + "/b.jtd").c_str());
    EXPECT_TRUE(manager.ConvertOne(m_source.c_str(), QmpConvertManager::kTaro));
    EXPECT_EQ(Arguments(), (std::vector<std::string>{"/t", m_source, Tmp("out") + "/b.jtd"}));

    // The editor's failures, a missing editor, and a cancelled save dialog: FALSE, no message.
    for (int status : {10, 20, 1}) {
        SetExit(status);
        rui.AnswerFileDialog((Tmp("out") + "/c.docx").c_str());
        EXPECT_FALSE(manager.ConvertOne(m_source.c_str(), QmpConvertManager::kWord)) << status;
    }
    SetExit(0);
    // The failed runs left args.txt behind; without this the check after the cancelled dialog
    // would find it.
    ForgetRun();
    rui.CancelFileDialog();
    EXPECT_FALSE(manager.ConvertOne(m_source.c_str(), QmpConvertManager::kWord));
    EXPECT_FALSE(EditorRan());
    CTestAssist nowhere(Tmp("no editor"), Tmp("inst"));
    QmpConvertManager lost(&nowhere, nullptr);
    rui.AnswerFileDialog((Tmp("out") + "/d.docx").c_str());
    EXPECT_FALSE(lost.ConvertOne(m_source.c_str(), QmpConvertManager::kWord));
    EXPECT_EQ(rui.CountRequests(Request::MessageBox), 0);
    EXPECT_EQ(rui.m_nUnexpected, 0);
}

// Several files share one save dialog. The chosen name gets a number for each file, existing files
// are looked for before anything is converted, and the editor runs in its quiet mode, with a "q"
// after the letter.
TEST_F(ConversionTest, SeveralFilesAreNumberedAndConvertedQuietlyUnlessOneExists) {
    CTestAssist assist(m_editor, Tmp("inst"));
    QmpConvertManager manager(&assist, nullptr);
    const std::string sources[3] = {Tmp("s1.qmp"), Tmp("s2.qmp"), Tmp("s3.qmp")};
    // These pointers refer to the strings in sources, which must stay unchanged as long as they
    // are used.
    const char* files[3] = {sources[0].c_str(), sources[1].c_str(), sources[2].c_str()};

    // The numbered names, without the in-use check; each file converted with "wq" in order.
    ConvDestPathCreatorHtml html;
    CStringArray paths;
    rui.AnswerFileDialog((Tmp("out") + "/x.htm").c_str());
    ASSERT_TRUE(html.CreateDestinationPaths(nullptr, paths, 3));
    ASSERT_EQ(paths.GetSize(), 3);
    // The number goes before the extension with two digits: x.htm becomes x_01.htm, x_02.htm and
    // x_03.htm.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(paths[i].str(), Tmp("out") + "/x_0" + std::to_string(i + 1) + ".htm");
    EXPECT_EQ(rui.m_seen.back().flags, (DWORD)OFN_HIDEREADONLY);

    rui.AnswerFileDialog((Tmp("out") + "/w.docx").c_str());
    EXPECT_TRUE(manager.ConvertMany(files, 3, QmpConvertManager::kWord));
    EXPECT_EQ(Arguments(), (std::vector<std::string>{"/wq", sources[2], Tmp("out") + "/w_03.docx"}));
    rui.AnswerFileDialog((Tmp("out") + "/t.jtd").c_str());
    EXPECT_TRUE(manager.ConvertMany(files, 2, QmpConvertManager::kTaro));
    EXPECT_EQ(Arguments()[0], "/tq");

    // x_02.htm there: the message names it, and nothing is converted.
    std::ofstream(Tmp("out") + "/x_02.htm") << "there";
    // Only the second name is taken and x_01.docx is still free. If the check were made file by
    // file, the editor would already have run once, which EditorRan would reveal.
    std::ofstream(Tmp("out") + "/x_02.docx") << "there";
    ForgetRun();
    rui.AnswerFileDialog((Tmp("out") + "/x.htm").c_str());
    EXPECT_FALSE(manager.ConvertMany(files, 3, QmpConvertManager::kHtml));
    const Request* box = rui.Last(Request::MessageBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Utf8(box->text), "ファイル[x_02.htm]は既に存在しています。");
    rui.AnswerFileDialog((Tmp("out") + "/x.docx").c_str());
    EXPECT_FALSE(manager.ConvertMany(files, 3, QmpConvertManager::kWord));
    EXPECT_FALSE(EditorRan());
    box = rui.Last(Request::MessageBox);
    EXPECT_EQ(Utf8(box->text), "ファイル[x_02.docx]は既に存在しています。");
    EXPECT_EQ(Utf8(box->caption), "ファイルが存在しています");
    EXPECT_EQ(box->nType, (UINT)(MB_OK | MB_ICONEXCLAMATION));

    // One file goes through the single-file path: asked with the prompt, converted with "w".
    rui.AnswerFileDialog((Tmp("out") + "/one.docx").c_str());
    // A count of 1 does not number the name and brings back the overwrite prompt, because the
    // chosen path is then the one written.
    EXPECT_TRUE(manager.ConvertMany(files, 1, QmpConvertManager::kWord));
    EXPECT_EQ(Arguments()[0], "/w");
    EXPECT_EQ(rui.m_seen.back().flags, (DWORD)(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));

    // A failure stops the files there.
    SetExit(10);
    QmpConverterImplWord tool((m_editor + "/sabrel").c_str());
    QmpConverterMultiple converter(&tool);
    const std::string dsts[3] = {Tmp("out/m1"), Tmp("out/m2"), Tmp("out/m3")};
    const char* dst[3] = {dsts[0].c_str(), dsts[1].c_str(), dsts[2].c_str()};
    EXPECT_FALSE(converter.ConvertFiles(files, dst, 3));
    // Had the converter gone on after the first failure, args.txt would now show the second or
    // third source.
    EXPECT_EQ(Arguments(), (std::vector<std::string>{"/wq", sources[0], dsts[0]}));
}

// The library must be loaded only while it is used and be let go on every path: after a refused
// conversion, on Close, in the destructor and after a failed Open.
TEST_F(ConversionTest, TheHtmlToolNeedsBothEntriesAndOpensOnlyAWrittenPage) {
    const std::string inst = Tmp("inst");
    fs::create_directories(inst);
    // A converter whose QmpToHtm answers 0: the page is not shown.
    fs::copy_file(QM_QMPCNV_REFUSING, inst + "/libqmpcnv.so");
    CTestAssist assist(m_editor, inst);
    QmpConvertManager manager(&assist, nullptr);
    rui.AnswerFileDialog((Tmp("out") + "/p.htm").c_str());
    EXPECT_FALSE(manager.ConvertOne(m_source.c_str(), QmpConvertManager::kHtml));
    EXPECT_EQ(rui.CountRequests(Request::ShellOpen), 0);
    // ConvertOne has to unload the library after a refusal too.
    EXPECT_FALSE(IsLoaded(inst + "/libqmpcnv.so"));

    // The tool itself: loaded from Open to Close, and when it goes.
    {
        QmpConverterImplHtml tool((inst + "/libqmpcnv.so").c_str());
        EXPECT_TRUE(tool.Open());
        EXPECT_TRUE(tool.IsLoaded());
        EXPECT_TRUE(IsLoaded(inst + "/libqmpcnv.so"));
        EXPECT_FALSE(tool.ConvertAndShow(m_source.c_str(), (Tmp("out") + "/p.htm").c_str()));
        EXPECT_TRUE(tool.Close());
        EXPECT_FALSE(tool.IsLoaded());
        // After Close the entry points are no longer valid, so a conversion must answer FALSE
        // instead of calling into the library.
        EXPECT_FALSE(tool.ConvertQuiet(m_source.c_str(), (Tmp("out") + "/p.htm").c_str()));
        // Opened again and deliberately left open, so that the end of the block tests the
        // unloading by the destructor.
        EXPECT_TRUE(tool.Open());
    }
    EXPECT_FALSE(IsLoaded(inst + "/libqmpcnv.so"));

    // Without its conversion entry, missing, or named by a bare name: FALSE at Open, not loaded.
    fs::remove(inst + "/libqmpcnv.so");
    // copy_file fails if the target exists, which is why the refusing library is removed first.
    fs::copy_file(QM_QMPCNV_ENTRYLESS, inst + "/libqmpcnv.so");
    // A name without a slash would make dlopen search the system's library folders, so the tool
    // must turn it down and accept only a full path.
    for (const std::string& path : {inst + "/libqmpcnv.so", inst + "/missing.so", std::string("libqmpcnv.so")}) {
        QmpConverterImplHtml tool(path.c_str());
        EXPECT_FALSE(tool.Open()) << path;
        EXPECT_FALSE(tool.IsLoaded()) << path;
    }
    // The library without the entry can be loaded before the entry is found missing, so a failed
    // Open has to unload it again.
    EXPECT_FALSE(IsLoaded(inst + "/libqmpcnv.so"));
    rui.AnswerFileDialog((Tmp("out") + "/p.htm").c_str());
    EXPECT_FALSE(manager.ConvertOne(m_source.c_str(), QmpConvertManager::kHtml));
    EXPECT_EQ(rui.CountRequests(Request::ShellOpen), 0);
}

} // namespace
