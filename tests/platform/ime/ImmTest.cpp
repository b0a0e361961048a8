// The input contexts of windows: Qt's input-method events become the composition messages, the
// open state is told and switches Qt's input method, and Qt's questions get the composition
// window's place and font.
#include <gtest/gtest.h>

#include <QFont>
#include <QInputMethodEvent>
#include <QRect>

#include "platform/ime/Imm.h"
#include "platform/win/CodePage.h"

#include <string>
#include <vector>

namespace {

const UINT kStart = 0x010D, kEnd = 0x010E, kComposition = 0x010F, kNotify = 0x0282;

struct Seen {
    UINT message;
    LPARAM flags;
    std::u16string text; // what the window reads while the message is handled
    bool operator==(const Seen& o) const {
        return message == o.message && flags == o.flags && text == o.text;
    }
};

std::vector<Seen> g_seen;
std::vector<bool> g_enabled;

std::u16string Read(HWND h, DWORD index) {
    HIMC imc = ImmGetContext(h);
    const LONG bytes = ImmGetCompositionStringW(imc, index, nullptr, 0);
    std::u16string s((size_t)bytes / 2, u'\0');
    if (bytes > 0) ImmGetCompositionStringW(imc, index, s.data(), (DWORD)bytes);
    ImmReleaseContext(h, imc);
    return s;
}

LRESULT Sink(HWND h, UINT m, WPARAM, LPARAM l) {
    std::u16string text;
    if (m == kComposition) text = Read(h, (l & GCS_RESULTSTR) ? GCS_RESULTSTR : GCS_COMPSTR);
    g_seen.push_back({m, m == kComposition || m == kNotify ? l : 0, text});
    return 0;
}

class ImmTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_seen.clear();
        g_enabled.clear();
        ImmSetMessageSink(Sink, [](HWND, bool on) { g_enabled.push_back(on); });
    }
    void TearDown() override {
        ImmForgetWindow(hwnd);
        ImmSetMessageSink(nullptr, nullptr);
    }
    // A composition of the preedit text with the cursor at a place, or a commit when cursor < 0.
    void Send(const QString& text, int cursor = -1) {
        if (cursor >= 0) {
            QInputMethodEvent e(text, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, cursor, 1)});
            ImmHandleInputMethodEvent(hwnd, &e);
        } else {
            QInputMethodEvent e;
            e.setCommitString(text);
            ImmHandleInputMethodEvent(hwnd, &e);
        }
    }
    int window = 0;
    HWND hwnd = reinterpret_cast<HWND>(&window);
};

} // namespace

TEST_F(ImmTest, ACompositionStartsChangesEndsWithItsResult) {
    struct Step {
        QString text;
        int cursor;
        std::vector<Seen> want;
    };
    const LPARAM comp = GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS,
                 result = GCS_RESULTSTR | GCS_RESULTREADSTR;
    const Step steps[] = {
        {u"か"_qs, 1, {{kStart, 0, u""}, {kComposition, comp, u"か"}}},
        {u"かん"_qs, 1, {{kComposition, comp, u"かん"}}},
        {u"漢"_qs, -1, {{kComposition, result, u"漢"}, {kEnd, 0, u""}}},
        // A plain commit with no composition before it still comes framed by start and end.
        {u"字a"_qs, -1, {{kStart, 0, u""}, {kComposition, result, u"字a"}, {kEnd, 0, u""}}},
    };
    for (const Step& s : steps) {
        g_seen.clear();
        Send(s.text, s.cursor);
        EXPECT_EQ(g_seen, s.want) << s.text.toStdString();
    }
}

TEST_F(ImmTest, TheCompositionTextIsReadInEitherFormWithItsSize) {
    Send(u"かんじ"_qs, 2);
    HIMC imc = ImmGetContext(hwnd);
    EXPECT_EQ(ImmGetCompositionStringW(imc, GCS_COMPSTR, nullptr, 0), 6);
    EXPECT_EQ(ImmGetCompositionStringA(imc, GCS_COMPSTR, nullptr, 0), 6); // cp932: two bytes each
    EXPECT_EQ(ImmGetCompositionStringW(imc, GCS_CURSORPOS, nullptr, 0), 2);
    char a[4] = {};
    EXPECT_EQ(ImmGetCompositionStringA(imc, GCS_COMPSTR, a, 3), 3); // cut at the buffer
    EXPECT_EQ(std::string(a, 2), "\x82\xa9");
    Send(u"漢字x"_qs);
    EXPECT_EQ(ImmGetCompositionStringA(imc, GCS_RESULTSTR, nullptr, 0), 5);
    EXPECT_EQ(ImmGetCompositionStringW(imc, GCS_COMPSTR, nullptr, 0), 0);
    EXPECT_EQ(ImmGetCompositionStringW(nullptr, GCS_RESULTSTR, nullptr, 0), -1);
}

TEST_F(ImmTest, TheOpenStateIsToldOnlyWhenItChangesAndSwitchesTheInputMethod) {
    HIMC imc = ImmGetContext(hwnd);
    ASSERT_NE(imc, nullptr);
    EXPECT_FALSE(ImmGetOpenStatus(imc));
    EXPECT_TRUE(ImmSetOpenStatus(imc, TRUE));
    EXPECT_TRUE(ImmSetOpenStatus(imc, TRUE));
    EXPECT_TRUE(ImmGetOpenStatus(imc));
    EXPECT_EQ(g_seen, (std::vector<Seen>{{kNotify, 0, u""}}));
    EXPECT_EQ(g_enabled, (std::vector<bool>{true}));
    EXPECT_EQ(ImmQuery(hwnd, Qt::ImEnabled).toBool(), true);

    // Taking the context away turns the input method off and its events are not composed.
    EXPECT_EQ(ImmAssociateContext(hwnd, nullptr), imc);
    EXPECT_EQ(ImmGetContext(hwnd), nullptr);
    EXPECT_EQ(ImmQuery(hwnd, Qt::ImEnabled).toBool(), false);
    g_seen.clear();
    Send(u"字"_qs);
    EXPECT_TRUE(g_seen.empty());
    EXPECT_EQ(ImmAssociateContext(hwnd, imc), nullptr);
    EXPECT_EQ(g_enabled, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(ImmGetOpenStatus(ImmGetContext(hwnd)));
    EXPECT_FALSE(ImmSetOpenStatus(reinterpret_cast<HIMC>(&window), TRUE)); // not a context
}

TEST_F(ImmTest, QtIsToldTheCompositionWindowsPlaceAndFont) {
    HIMC imc = ImmGetContext(hwnd);
    EXPECT_EQ(ImmQuery(hwnd, Qt::ImCursorRectangle).toRect(), QRect(0, 0, 1, 16));
    EXPECT_FALSE(ImmQuery(hwnd, Qt::ImFont).isValid());
    COMPOSITIONFORM form{CFS_POINT, {30, 40}, {0, 0, 0, 0}};
    ASSERT_TRUE(ImmSetCompositionWindow(imc, &form));
    LOGFONTA lf{};
    lf.lfHeight = -20;
    const std::string face = "@\x82\x6c\x82\x72 \x96\xbe\x92\xa9"; // vertical "ＭＳ 明朝"
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    ASSERT_TRUE(ImmSetCompositionFontA(imc, &lf));
    EXPECT_EQ(ImmQuery(hwnd, Qt::ImCursorRectangle).toRect(), QRect(30, 40, 1, 20));
    const QFont f = ImmQuery(hwnd, Qt::ImFont).value<QFont>();
    EXPECT_EQ(f.pixelSize(), 20);
    EXPECT_FALSE(f.family().startsWith(QLatin1Char('@')));
    COMPOSITIONFORM back{};
    LOGFONTA lfBack{};
    ASSERT_TRUE(ImmGetCompositionWindow(imc, &back));
    ASSERT_TRUE(ImmGetCompositionFontA(imc, &lfBack));
    EXPECT_EQ(back.ptCurrentPos.y, 40);
    EXPECT_EQ(std::string(lfBack.lfFaceName), face);
    EXPECT_EQ(ImmGetProperty(GetKeyboardLayout(0), IGP_PROPERTY) & IME_PROP_UNICODE, (DWORD)IME_PROP_UNICODE);
}

TEST_F(ImmTest, AFontTurnedForVerticalWritingLaysTheCursorAcrossTheColumn) {
    HIMC imc = ImmGetContext(hwnd);
    COMPOSITIONFORM form{CFS_POINT, {100, 40}, {0, 0, 0, 0}};
    ASSERT_TRUE(ImmSetCompositionWindow(imc, &form));
    struct Case {
        LONG escapement;
        QRect want;
    } cases[] = {
        {0, QRect(100, 40, 1, 24)},    // down from the point along the line
        {2700, QRect(76, 40, 24, 1)},  // the column lies to the left of the point
    };
    for (const Case& c : cases) {
        LOGFONTA lf{};
        lf.lfHeight = -24;
        lf.lfEscapement = lf.lfOrientation = c.escapement;
        ASSERT_TRUE(ImmSetCompositionFontA(imc, &lf));
        EXPECT_EQ(ImmQuery(hwnd, Qt::ImCursorRectangle).toRect(), c.want) << c.escapement;
    }
    // The turned composition is honoured, so vertical writing needs no warning.
    EXPECT_EQ(ImmGetProperty(GetKeyboardLayout(0), IGP_UI) & UI_CAP_2700, (DWORD)UI_CAP_2700);
}
