// Runs of the updater inside the test: the switch, the confirmation, the checks of all five
// entries before anything is written, and every message with its caption and icon. The test
// program's payloads stand in for the built files ("#203" is missing from them).
#include "tests/updater/TelbrinRunTestUtil.h"

using namespace updatertest;

namespace {

// These texts are spelled out here and not loaded from the program's resources, so a changed
// character or line break there fails the comparison.
const CString kConfirm(u"『Lumvik数学』\n\n修正プログラムを実行しますか？\n\n（この操作は元に戻せません。）");
const CString kApplied(u"修正プログラムが適用されました。");
const CString kInterrupted(u"修正プログラムは中断されました。");
const CString kUpToDate(
    u"既に最新のバージョンがインストールされています。\n修正プログラムを適用する必要はありません。");
const CString kNotInstalled(u"製品がインストールされていません。");
const CString kNoVersion(u"製品のバージョンが取得できません。");
const CString kOldVersion(
    u"製品のバージョンが不正です。\nこの修正プログラムは，バージョン 2.00 以上の製品が対象となります。");
const CString kNoResource(u"リソースファイルが見つかりません。");

const UINT kQuestion = MB_OKCANCEL | MB_ICONQUESTION;
const UINT kInformation = MB_OK | MB_ICONINFORMATION;
const UINT kWarning = MB_OK | MB_ICONEXCLAMATION;

// Objects at namespace scope are set up in the order they stand in the file, so the boxes must
// stay below the texts they copy.
const CBox kAsk{kConfirm, CString(u"確認"), kQuestion};
const CBox kDone{kApplied, CString(u"完了"), kInformation};
const CBox kNewest{kUpToDate, CString(u"完了"), kInformation};
const CBox kStopped{kInterrupted, CString(u"エラー"), kWarning};
CBox Error(const CString& text) {
    return CBox{text, CString(u"エラー"), kWarning};
}

} // namespace

// Versions stand in table order and boxes in order of appearance. In the missing-file case entry 0
// is old at 2.00 and yet stays untouched because entry 1 is absent: an error in one entry keeps
// the others from being written. The last case leaves entry 3 current, since its payload 203 is
// the one the test program lacks.
TEST_F(CTelbrinRunTest, TheEdgeCasesOfARunGiveTheirMessagesAndTouchOnlyWhatTheyReplace) {
    const struct {
        const char* name;
        std::array<const char*, kPatchEntryCount> versions;
        const char* editValue; // null: the tree's folder
        std::vector<CBox> boxes;
        std::vector<int> replaced; // table entries
    } cases[] = {
        {"all up to date", kCurrent, nullptr, {kAsk, kNewest}, {}},
        {"only the figure editor at 1.20",
         {"2.10.0000", "1.30.0000", "1.20.0000", "2, 10, 0, 0", "2, 10, 0, 0"},
         nullptr,
         {kAsk, kDone},
         {2}},
        {"a figure editor at 1.10, below its minimum",
         {"2.00.0000", "1.00.0000", "1.10.0000", "2, 0, 0, 0", "2, 0, 0, 0"},
         nullptr,
         {kAsk, Error(kOldVersion), kStopped},
         {}},
        {"a missing file",
         {"2.00.0000", nullptr, "1.20.0000", "2, 0, 0, 0", "2, 0, 0, 0"},
         nullptr,
         {kAsk, Error(kNoVersion), kStopped},
         {}},
        {"a folder value ending with a slash",
         {"2.00.0000", "1.30.0000", "1.20.0000", "2, 10, 0, 0", "2, 10, 0, 0"},
         "/",
         {kAsk, kDone},
         {0, 2}},
        {"a folder value missing", kOld, "", {kAsk, Error(kNotInstalled), kStopped}, {}},
        {"a payload that the program lacks",
         {"2.10.0000", "1.30.0000", "1.30.0000", "2, 0, 0, 0", "2, 10, 0, 0"},
         nullptr,
         {kAsk, Error(kNoResource), kStopped},
         {}},
        {"everything old but the launcher",
         {"2.00.0000", "1.00.0000", "1.20.0000", "2, 10, 0, 0", "2, 0, 0, 0"},
         nullptr,
         {kAsk, kDone},
         {0, 1, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScratchTree tree(FreshFolder(c.name));
        tree.Install(c.versions);
        // Null keeps the value that the tree's constructor stored, "/" stores the same folder with
        // a slash added, and "" passes null on and so deletes the value.
        if (c.editValue)
            SetFolderValue("EDITPATH", *c.editValue == '/' ? (tree.Edit() + "/").c_str() : nullptr);
        // Taken once the install is finished, because ExpectReplaced starts from this state and
        // changes only the listed entries: for {0, 2} it puts in payloads 201 and 204 and expects
        // the rest to match.
        const auto before = tree.Files();
        CScriptedUiServices ui;
        // No answer is scripted; the cases count on the confirmation then being accepted.
        RunTelbrin({}, ui);
        EXPECT_EQ(Boxes(ui), c.boxes);
        ExpectReplaced(tree, before, c.replaced);
    }
}

TEST_F(CTelbrinRunTest, TheSilentSwitchIsTheFirstArgumentInAnyCase) {
    const struct {
        std::vector<std::string> args;
        bool silent;
    } cases[] = {
        {{"/s"}, true},       {{"/S"}, true},       {{"/s", "more"}, true},
        {{"x", "/s"}, false}, {{"/silent"}, false}, {{"-s"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        // The last argument becomes part of the folder's name, its slash turned into an
        // underscore, so "/s" alone and "/s" after "x" share one folder; FreshFolder empties it
        // before each use.
        CScratchTree tree(FreshFolder(c.args.back().c_str()));
        // Only entry 2 is behind, at 1.20 against 1.30, so each case, silent or not, must replace
        // just that file.
        tree.Install({"2.10.0000", "1.30.0000", "1.20.0000", "2, 10, 0, 0", "2, 10, 0, 0"});
        const auto before = tree.Files();
        CScriptedUiServices ui;
        RunTelbrin(c.args, ui);
        if (c.silent) {
            EXPECT_TRUE(ui.m_requests.empty());
        } else {
            EXPECT_EQ(Boxes(ui), (std::vector<CBox>{kAsk, kDone}));
        }
        ExpectReplaced(tree, before, {2});
    }
    // Silent runs say nothing of their errors or their end either.
    CScratchTree tree(FreshFolder("errors"));
    // Entry 2 at 1.10 is below its minimum and stops the run; the old files of the other entries
    // must stay as they are.
    tree.Install({"2.00.0000", "1.00.0000", "1.10.0000", "2, 0, 0, 0", "2, 0, 0, 0"});
    const auto before = tree.Files();
    CScriptedUiServices ui;
    RunTelbrin({"/S"}, ui);
    EXPECT_TRUE(ui.m_requests.empty());
    EXPECT_EQ(tree.Files(), before);
}

TEST_F(CTelbrinRunTest, CancelAtTheConfirmationEndsTheRunUntouched) {
    CScratchTree tree(FreshFolder());
    tree.Install(kOld);
    const auto before = tree.Files();
    CScriptedUiServices ui;
    ui.AnswerMessageBox(IDCANCEL);
    EXPECT_FALSE(RunTelbrin({}, ui));
    EXPECT_EQ(Boxes(ui), (std::vector<CBox>{kAsk}));
    EXPECT_EQ(tree.Files(), before);
}

TEST_F(CTelbrinRunTest, EachErrorCodeHasItsTextFormattedWithTheSuitesVersion) {
    // The position in the array is the error code, so the order must follow the codes. A text left
    // out at the end would be an empty string and fail its comparison.
    const CString texts[kPatchErrorCount] = {
        kNotInstalled,
        kNoVersion,
        kOldVersion,
        kNoResource,
        CString(u"リソースの読み込みに失敗しました。"),
        CString(u"ファイルの作成に失敗しました。\nWindows 2000/XP "
                u"をお使いの場合は，\n管理者権限を持つユーザーで実行"
                u"してください。"),
        CString(u"ファイルの書き込みに失敗しました。\n"),
        CString(u"Windows 2000/XP をお使いの場合は，\n管理者権限を持つユーザーで実行してください。"),
    };
    CScriptedUiServices ui;
    AfxSetUiServices(&ui);
    for (int code = 0; code < kPatchErrorCount; ++code) theApp().ShowPatchError(code);
    // Detached before the assertion that can leave the test early, since ui is a local object and
    // must not stay registered after it is gone.
    AfxSetUiServices(nullptr);
    ASSERT_EQ(ui.m_requests.size(), (size_t)kPatchErrorCount);
    for (int code = 0; code < kPatchErrorCount; ++code)
        EXPECT_EQ(Boxes(ui)[code], Error(texts[code])) << code;
    // The patch date, in Japan's time.
    EXPECT_EQ(PatchFileTime(), (time_t)1140361200);
}
