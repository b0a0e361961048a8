// The view and the input method: the checks at the initial update, the IME opened for text, and
// the composition window kept at the caret in the caret's font (never the gaiji face).
#include "model/draw/DefaultFonts.h"
#include "model/draw/Ime.h"
#include "sheet_editor/view/ViewTexts.h"
#include "tests/sheet_editor/view/ViewWindowTest.h"

#include <cstring>

namespace {

using viewtest::ViewWindowTest;

struct CRecordingIme : CImeContextProvider {
    int context = 1;
    BOOL open = FALSE;
    POINT pt{-1, -1};
    LOGFONTA font{};
    DWORD property = IME_PROP_UNICODE, ui = UI_CAP_2700;
    void* GetContext(HWND) override { return &context; }
    void ReleaseContext(HWND, void*) override {}
    BOOL GetOpenStatus(void*) override { return open; }
    BOOL SetOpenStatus(void*, BOOL o) override {
        open = o;
        return TRUE;
    }
    BOOL SetCompositionPoint(void*, POINT p) override {
        pt = p;
        return TRUE;
    }
    BOOL SetCompositionFont(void*, const LOGFONTA* lf) override {
        font = *lf;
        return TRUE;
    }
    DWORD GetProperty(DWORD index) override {
        return index == IGP_PROPERTY ? property : index == IGP_UI ? ui : 0;
    }
};

class ViewImeTest : public ViewWindowTest {
protected:
    void SetUp() override {
        ViewWindowTest::SetUp();
        SetImeContextProvider(&ime);
    }
    void TearDown() override {
        SetImeContextProvider(nullptr);
        ViewWindowTest::TearDown();
    }
    CRecordingIme ime;
};

TEST_F(ViewImeTest, InitialUpdateWarnsOfWhatTheInputMethodLacks) {
    struct Case {
        DWORD property, ui;
        bool vertical;
        std::vector<const WCHAR*> messages;
    } cases[] = {
        {IME_PROP_UNICODE, UI_CAP_2700, true, {}},
        {IME_PROP_UNICODE, UI_CAP_ROTANY, true, {}},
        {IME_PROP_UNICODE, 0, false, {}}, // horizontal writing needs no rotation
        {IME_PROP_UNICODE, 0, true, {kNoVerticalIme}},
        {0x10, UI_CAP_ROT90, false, {kNoUnicodeIme}},
        {0x10, 0, true, {kNoUnicodeIme, kNoVerticalIme}},
        {0, 0, true, {}}, // no input method at all: nothing it could do better
    };
    OpenWindow();
    for (const Case& c : cases) {
        ime.property = c.property;
        ime.ui = c.ui;
        ime.open = FALSE;
        ui.m_requests.clear();
        Open(1, c.vertical);
        ASSERT_EQ(c.messages.size(), ui.m_requests.size()) << c.property << " " << c.ui << " " << c.vertical;
        for (size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(ViewText(c.messages[i]), ui.m_requests[i].text);
            EXPECT_EQ((UINT)MB_ICONINFORMATION, ui.m_requests[i].nType & MB_ICONMASK);
        }
        EXPECT_TRUE(ime.open); // opened for text
    }
}

TEST_F(ViewImeTest, CompositionWindowFollowsTheCaret) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        OpenWindow();
        Open(1, vertical);
        view->SetFocus();
        AfxPumpMessages();
        CEditCaret& caret = view->GetCaret();
        caret.m_InputFont.lfHeight = -741; // 21 pt
        std::strcpy(caret.m_InputFont.lfFaceName, "Orvane Gaiji");
        caret.m_InputFont.lfWeight = 700;
        view->SyncCaret(FALSE);
        POINT at = view->GetCompositionPoint();
        view->DocToClientPoint(&at);
        EXPECT_EQ(at.x, ime.pt.x);
        EXPECT_EQ(at.y, ime.pt.y);
        // The gaiji face cannot show the composition: the default face with the caret's size.
        LOGFONTA plain;
        GetDefaultFont(&plain, vertical);
        EXPECT_STREQ(plain.lfFaceName, ime.font.lfFaceName);
        EXPECT_EQ(700, ime.font.lfWeight);
        EXPECT_NEAR(741 * 96 / 2540, std::abs(ime.font.lfHeight), 1); // device pixels
        EXPECT_EQ(vertical ? 2700 : 0, ime.font.lfEscapement);
        CloseWindow();
    }
}

} // namespace
