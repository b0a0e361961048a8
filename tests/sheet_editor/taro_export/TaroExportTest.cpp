// The Ichitaro export from start to end against the fake: Ichitaro started by its ProgID, the
// key-assignment option switched off and back, the document saved, Ichitaro shown or quit by the
// run mode, and each way it can fail with the exit code and the message it shows.
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "platform/automation/ProgIdRegistry.h"
#include "sheet_editor/export/taro/TaroExport.h"
#include "tests/sheet_editor/taro_export/TaroFake.h"
#include "tests/sheet_editor/word_export/FakeExportHost.h"
#include "tests/sheet_editor/word_export/WordFake.h"

#include <gtest/gtest.h>

#include <QDir>

#include <fstream>
#include <functional>
#include <memory>

namespace {

using Lines = std::vector<std::string>;

const char16_t kOption[] = u"JW型ｷｰ割付";
const char kOptionGet[] = "OptionEnvironment.Item(BSTR:\"JW型ｷｰ割付\")";

class TaroExportTest : public testing::Test {
public:
    TaroExportTest() {
        sheet->AppendChild(Paragraph(u"一"));
        sheet->AppendChild(Paragraph(u"二"));
        host.sheet = sheet.get();
        QDir().mkpath(QString::fromStdString(Folder()));
    }
    ~TaroExportTest() override { AfxRegisterAutomationFactory("JXW.Application", nullptr); }

    static std::string Folder() { return std::string(qgetenv("QM_TEST_TMP").constData()) + "/taro_export/"; }

    // One export against the fake, scripted by the test.
    int Export(CTaroFake& taro, const std::function<void(CTaroFake&)>& script = nullptr,
               const std::string& path = "/tmp/out/試験.jtd") {
        taro.Register();
        if (script) script(taro);
        const int result = ExportIchitaroDocument(host, path.c_str());
        EXPECT_EQ(host.waiting, 0);
        EXPECT_EQ(host.progressOpen, 0);
        EXPECT_EQ(taro.server.LiveObjects(), 0);
        return result;
    }
    static Lines Only(const Lines& lines, std::initializer_list<const char*> prefixes) {
        return LinesStartingWith(lines, prefixes);
    }
    // The calls after the save.
    static Lines AfterSave(const Lines& calls) {
        auto save = std::find_if(calls.begin(), calls.end(), [](const std::string& l) {
            return l.rfind("TaroLibrary.SaveDocument", 0) == 0;
        });
        return save == calls.end() ? Lines() : Lines(save + 1, calls.end());
    }

    std::unique_ptr<CEditPrint> sheet{new CEditPrint};
    CFakeHost host;
};

TEST_F(TaroExportTest, IchitaroStaysOpenOnTheDocumentOrQuitsInTheClosingMode) {
    // Interactively (0), in the batch mode "t" (4) and in "tq" (4 and the closing bit).
    for (int mode : {0, 4, 4 | (int)TARO_EXPORT_CLOSE_AFTER}) {
        SCOPED_TRACE(mode);
        host.runMode = mode;
        host.positions.clear();
        CTaroFake taro;
        const std::string path = Folder() + "保存.jtd";
        EXPECT_EQ(Export(taro, nullptr, path), 1);
        EXPECT_TRUE(host.exitCodes.empty());
        EXPECT_TRUE(host.warnings.empty());
        EXPECT_EQ(host.progressMessage, u"一太郎へ変換中です．．．\n\nしばらくお待ち下さい．．．");
        EXPECT_EQ(host.range, std::make_pair(0, 2));
        EXPECT_EQ(host.positions, (std::vector<int>{0, 1}));
        const Lines calls = taro.Calls();
        ASSERT_GE(calls.size(), 8u);
        EXPECT_EQ(Lines(calls.begin(), calls.begin() + 8),
                  (Lines{"create TaroApplication", "TaroApplication.Visible = BOOL:0",
                         "TaroApplication.TaroLibrary", "TaroLibrary.WarningMode(BOOL:0)",
                         "TaroLibrary.NewDocument()", "TaroApplication.Visible = BOOL:0",
                         "TaroLibrary.GetOptionEnvironment()", kOptionGet}));
        EXPECT_EQ(Only(calls, {"TaroLibrary.SaveDocument"}),
                  (Lines{"TaroLibrary.SaveDocument(BSTR:\"" + path + "\")"}));
        if (mode & TARO_EXPORT_CLOSE_AFTER)
            EXPECT_EQ(AfterSave(calls), (Lines{"TaroApplication.Quit(I4:3)"}));
        else
            EXPECT_EQ(AfterSave(calls),
                      (Lines{"TaroLibrary.WarningMode(BOOL:-1)", "TaroApplication.Visible = BOOL:-1",
                             "TaroApplication.WindowState = I4:1"}));
        // The fake saves the calls it had: the whole sheet was typed before the save.
        std::ifstream saved(path);
        std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("TaroLibrary.Insert(BSTR:\"二\")"), std::string::npos) << text;
    }
}

// Off, the option is read once and never written; on, it is 0 while the sheet is typed and
// saved, and has its value again afterwards, also when the save failed.
TEST_F(TaroExportTest, TheKeyAssignmentIsOffWhileTheSheetIsWritten) {
    struct Case {
        const char* what;
        LONG value;
        bool saveFails;
    } cases[] = {{"off", 0, false}, {"on", 1, false}, {"on, the save fails", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.exitCodes.clear();
        CTaroFake taro;
        taro.options[kOption] = c.value;
        std::vector<LONG> seen;
        auto note = [&](const std::vector<const VARIANT*>&) { seen.push_back(taro.options[kOption]); };
        taro.server.Watch("TaroLibrary.Insert", note);
        taro.server.Watch("TaroLibrary.SaveDocument", note);
        EXPECT_EQ(Export(taro,
                         [&](CTaroFake& t) {
                             if (c.saveFails) t.server.Raise("TaroLibrary.SaveDocument", "保存できません");
                         }),
                  c.saveFails ? 0 : 1);
        EXPECT_EQ(taro.options[kOption], c.value);
        ASSERT_FALSE(seen.empty());
        for (LONG v : seen) EXPECT_EQ(v, 0);
        const Lines options = Only(taro.Calls(), {"OptionEnvironment.", "TaroLibrary.GetOptionEnvironment",
                                                  "TaroLibrary.OptionEnvironment"});
        if (c.value == 0) {
            EXPECT_EQ(options, (Lines{"TaroLibrary.GetOptionEnvironment()", kOptionGet}));
        } else {
            const std::string put = "OptionEnvironment.Item[BSTR:\"JW型ｷｰ割付\"] = I4:";
            EXPECT_EQ(options, (Lines{"TaroLibrary.GetOptionEnvironment()", kOptionGet, put + "0",
                                      "TaroLibrary.OptionEnvironment(DISPATCH:OptionEnvironment)",
                                      "TaroLibrary.GetOptionEnvironment()", put + std::to_string(c.value),
                                      "TaroLibrary.OptionEnvironment(DISPATCH:OptionEnvironment)"}));
        }
        EXPECT_EQ(host.exitCodes, c.saveFails ? std::vector<int>{TARO_EXPORT_FAILED} : std::vector<int>{});
    }
}

TEST_F(TaroExportTest, EachFailureGivesItsResultAndExitCode) {
    struct Case {
        const char* what;
        std::function<void(CTaroFake&)> script;
        bool noSheet;
        int result;
        std::vector<std::u16string> warnings;
        bool saveTried; // and the sheet's formula tried before it, unless the writer ended early
    } cases[] = {
        // Nothing to write, or nothing saved: the starting process must not see success.
        {"no sheet", nullptr, true, 0, {}, false},
        {"Ichitaro does not start",
         [](CTaroFake& t) { t.server.RefuseCreation(true); },
         false,
         0,
         {u"一太郎が起動できません。"},
         false},
        {"no new document",
         [](CTaroFake& t) { t.server.Raise("TaroLibrary.NewDocument", "full"); },
         false,
         0,
         {},
         false},
        {"a failure before the save",
         [](CTaroFake& t) { t.server.Forget("TaroLibrary.WarningMode"); },
         false,
         0,
         {},
         false},
        // The document is saved with what was written, but it is not the sheet.
        {"the writer ends early",
         [](CTaroFake& t) { t.server.Raise("TaroLibrary.SetDocumentStyle", "busy"); },
         false,
         0,
         {},
         true},
        {"a save Ichitaro refuses",
         [](CTaroFake& t) { t.server.Raise("TaroLibrary.SaveDocument", "ディスクがいっぱいです"); },
         false,
         0,
         {u"ディスクがいっぱいです"},
         true},
        {"a save that fails",
         [](CTaroFake& t) { t.server.FailWith("TaroLibrary.SaveDocument", E_ACCESSDENIED); },
         false,
         0,
         {},
         true},
        // Lost within their own guards: the export goes on and succeeds.
        {"the option cannot be read",
         [](CTaroFake& t) { t.server.Raise("OptionEnvironment.Item", "no"); },
         false,
         1,
         {},
         true},
        {"a formula lost",
         [](CTaroFake& t) { t.server.Raise("TaroLibrary.InsertOLEObject", "Nessik is gone"); },
         false,
         1,
         {},
         true},
    };
    CEditSentence* withFormula = Paragraph(u"");
    CEditMath* formula = new CEditMath;
    formula->AppendChild(new CEditMathChar(u'x'));
    formula->AppendChild(new CEditMathCR);
    withFormula->InsertChild(0, formula);
    sheet->AppendChild(withFormula);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.runMode = 4 | TARO_EXPORT_CLOSE_AFTER;
        host.exitCodes.clear();
        host.warnings.clear();
        host.sheet = c.noSheet ? nullptr : sheet.get();
        CTaroFake taro;
        EXPECT_EQ(Export(taro, c.script), c.result);
        EXPECT_EQ(host.exitCodes, c.result ? std::vector<int>{} : std::vector<int>{TARO_EXPORT_FAILED});
        EXPECT_EQ(host.warnings, c.warnings);
        const Lines calls = taro.Calls();
        EXPECT_EQ(!Only(calls, {"TaroLibrary.SaveDocument"}).empty(), c.saveTried);
        const bool written = c.saveTried && std::string(c.what) != "the writer ends early";
        EXPECT_EQ(Only(calls, {"TaroLibrary.InsertOLEObject"}).size(), written ? 1u : 0u);
        // Ichitaro is closed in the closing mode whenever it was started.
        const bool started = !c.noSheet && !Only(calls, {"TaroApplication.Visible"}).empty();
        EXPECT_EQ(Only(calls, {"TaroApplication.Quit"}).size(), started ? 1u : 0u);
    }
    EXPECT_EQ(formula->GetParent(), withFormula);
}

} // namespace
