// The program's start-up: which starts serve, the failure message, the settings it reads and
// writes, and the program itself started by hand and by a container.
#include "formula_editor/app/NessikApp.h"
#include "tests/platform/afxwin/AfxTestUtil.h"

#include "model/draw/DefaultFonts.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/WndState.h"
#include "platform/registry/Registry.h"

#include <QElapsedTimer>
#include <QProcess>

#include <cstring>
#include <vector>

CNessikApp theApp;

namespace {

const char kRoot[] = "Software\\Orvane Pellomark\\Nessik";

std::vector<BYTE> Raw(const char* section, const char* entry, DWORD* type = nullptr) {
    std::vector<BYTE> bytes;
    HKEY h = nullptr;
    const CString path = CString(kRoot) + "\\" + section;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &h) != ERROR_SUCCESS) return bytes;
    DWORD cb = 0, t = 0;
    if (RegQueryValueExA(h, entry, nullptr, &t, nullptr, &cb) == ERROR_SUCCESS) {
        bytes.resize(cb);
        RegQueryValueExA(h, entry, nullptr, &t, bytes.data(), &cb);
    }
    if (type) *type = t;
    RegCloseKey(h);
    return bytes;
}

class NessikStart : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        AfxEnsureQtApplication();
        g_DefaultFonts = CDefaultFonts();
        theApp.SetRegistryKey("Orvane Pellomark");
    }
    void TearDown() override {
        g_DefaultFonts = CDefaultFonts();
        AfxTest::TearDown();
    }
    BOOL Start(std::vector<const char*> args) {
        m_args.assign(args.begin(), args.end());
        m_args.insert(m_args.begin(), "nessik");
        theApp.m_argc = (int)m_args.size();
        theApp.m_argv = const_cast<char**>(m_args.data());
        return theApp.NessikInitInstance();
    }
    std::vector<const char*> m_args;
};

} // namespace

TEST_F(NessikStart, OnlyAnEmbeddingStartWithAContainerServes) {
    struct Case {
        std::vector<const char*> args;
        int messages;
    } cases[] = {
        {{}, 0},
        {{"/home/user/a.qmi"}, 0},
        {{"-Automation"}, 0},
        {{"-Embedding"}, 1},
        {{"-Embedding", "-OleSocket", "0"}, 1}, // standard input is no socket
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "no switch" : c.args[0]);
        const int before = ui.CountRequests(CScriptedUiServices::CRequest::MessageBox);
        EXPECT_FALSE(Start(c.args));
        EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox) - before, c.messages);
        EXPECT_EQ(theApp.GetSession(), nullptr);
    }
    const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, AfxLoadString(100));
    EXPECT_EQ(CStringW(box->text.GetString()),
              CStringW(u"OLE の初期化に失敗しました。 OLE ﾗｲﾌﾞﾗﾘのﾊﾞｰｼﾞｮﾝが正しいことを確認してください。"));
}

TEST_F(NessikStart, ResourcesNameTheProgramAndItsDocumentType) {
    EXPECT_EQ(AfxLoadString(57344), CString("Nessik"));
    EXPECT_EQ(
        CStringW(AfxLoadString(128).GetString()),
        CStringW(u"Orvane　数式エディタ\n\nOrvane　数式エディタ\n数式ファイル(*.qmi)\n.qmi\nNessik.Document\n"
                 u"Orvane　数式エディタ"));
    EXPECT_TRUE(AfxHasString(254));
    for (UINT menu : {4u, 5u}) EXPECT_NE(AfxFindMenuTemplate(menu), nullptr) << menu;
}

TEST_F(NessikStart, EmptyProfileGivesTheFormulaFontDefaults) {
    theApp.LoadSettings();
    struct Group {
        void (*get)(LOGFONTA*);
        int (*italic)();
        int (*size)();
        const char16_t* face;
        int wantItalic;
    } groups[] = {
        {GetMathFont, GetMathFontItalic, GetMathFontSize, u"Times New Roman", 1},
        {GetMathNumericFont, GetMathNumericFontItalic, GetMathNumericFontSize, u"Times New Roman", 0},
        {GetMathOperatorFont, GetMathOperatorFontItalic, GetMathOperatorFontSize, u"ＭＳ Ｐ明朝", 0},
    };
    for (const Group& g : groups) {
        LOGFONTA lf;
        g.get(&lf);
        EXPECT_EQ(CStringW(lf.lfFaceName), CStringW(g.face));
        EXPECT_EQ(lf.lfHeight, -371);
        EXPECT_EQ(lf.lfWidth, 0);
        EXPECT_EQ(g.italic(), g.wantItalic);
        EXPECT_EQ(g.size(), 371);
    }
    EXPECT_EQ(theApp.m_Bango.m_type, 1);
    EXPECT_EQ(theApp.m_Bango.m_fixedNumber, 0);
    EXPECT_EQ(theApp.m_Underline.m_underlineKind, 1);
    EXPECT_EQ(theApp.m_Underline.m_underlineWidth, 1);
}

TEST_F(NessikStart, SaveSettingsWritesTheTableByteForByteAndReadsItBack) {
    theApp.LoadSettings();
    SetMathFontSize(500);
    SetMathOperatorFontItalic(1);
    theApp.m_Bango.m_size = 300;
    theApp.m_Bango.m_fixedNumber = 7;
    theApp.m_Bango.m_text = CStringW(u"問");
    theApp.SaveSettings();

    struct Value {
        const char* section;
        const char* entry;
        size_t size;
    } values[] = {{"Settings\\Font", "MathDefault", 60},         {"Settings\\Font", "MathItalic", 4},
                  {"Settings\\Font", "MathHeight", 4},           {"Settings\\Font", "MathNumericDefault", 60},
                  {"Settings\\Font", "MathNumericItalic", 4},    {"Settings\\Font", "MathNumericHeight", 4},
                  {"Settings\\Font", "MathOperatorDefault", 60}, {"Settings\\Font", "MathOperatorItalic", 4},
                  {"Settings\\Font", "MathOperatorHeight", 4},   {"Settings\\Bango", "Font", 60}};
    for (const Value& v : values) EXPECT_EQ(Raw(v.section, v.entry).size(), v.size) << v.entry;
    EXPECT_EQ(Raw("Settings\\Font", "MathHeight"), (std::vector<BYTE>{0xF4, 0x01, 0, 0}));
    const std::vector<BYTE> font = Raw("Settings\\Bango", "Font");
    LOGFONTA lf;
    std::memcpy(&lf, font.data(), sizeof lf);
    EXPECT_EQ(lf.lfHeight, 300);
    EXPECT_EQ(lf.lfWeight, 0);
    EXPECT_EQ(CStringW(lf.lfFaceName), CStringW(u"ＭＳ 明朝"));
    EXPECT_EQ(Raw("Settings\\Bango", "String"), (std::vector<BYTE>{0x96, 0xE2, 0}));

    // A value of the wrong size counts as absent.
    const BYTE odd[3] = {1, 2, 3};
    theApp.WriteProfileBinary("Settings\\Font", "MathHeight", const_cast<BYTE*>(odd), 3);
    g_DefaultFonts = CDefaultFonts();
    theApp.LoadSettings();
    EXPECT_EQ(GetMathFontSize(), 371);
    EXPECT_EQ(GetMathOperatorFontItalic(), 1);
    EXPECT_EQ(theApp.m_Bango.m_fixedNumber, 7);
    EXPECT_EQ(theApp.m_Bango.m_text, CStringW(u"問"));
}

// Started by hand, with a path or for automation, the program ends at once and says nothing.
TEST(NessikProgram, StartsThatServeNothingEndAtOnceAndSilently) {
    for (QStringList args : {QStringList(), QStringList{"a.qmi"}, QStringList{"-Automation"}}) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer t;
        t.start();
        p.start(QM_NESSIK, args);
        ASSERT_TRUE(p.waitForFinished(5000));
        EXPECT_LT(t.elapsed(), 1000) << args.join(' ').toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_TRUE(p.readAll().isEmpty());
    }
}
