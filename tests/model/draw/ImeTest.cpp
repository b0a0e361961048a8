/*
 * Checks the IME helper functions against a provider that can be exchanged at run time. With no
 * provider they answer zero or FALSE; with FakeIme installed, the test reads back what reached it.
 */
#include <gtest/gtest.h>

#include "model/draw/Ime.h"

#include <string>

namespace {

struct FakeIme : CImeContextProvider {
    int context = 7, gets = 0, releases = 0, sets = 0;
    BOOL open = FALSE;
    POINT pt{};
    LONG fontHeight = 0;
    void* GetContext(HWND) override {
        ++gets;
        return &context;
    }
    // Only the pointer handed out by GetContext counts, so equal totals also mean that the right
    // context came back.
    void ReleaseContext(HWND, void* c) override { releases += c == &context; }
    BOOL GetOpenStatus(void*) override { return open; }
    BOOL SetOpenStatus(void*, BOOL o) override {
        ++sets;
        open = o;
        return TRUE;
    }
    BOOL SetCompositionPoint(void*, POINT p) override {
        pt = p;
        return TRUE;
    }
    BOOL SetCompositionFont(void*, const LOGFONTA* lf) override {
        fontHeight = lf->lfHeight;
        return TRUE;
    }
    // Answering a single index shows that the caller's index is passed on.
    DWORD GetProperty(DWORD index) override { return index == 4 ? 0x00080000 : 0; }
};

TEST(Ime, AnswersZeroWithoutAnInputContext) {
    SetImeContextProvider(nullptr);
    // An invented handle is enough, since the fake ignores the window.
    HWND w = reinterpret_cast<HWND>(1);
    EXPECT_FALSE(IsImeOpen(w));
    SetImeOpen(w, TRUE);
    POINT p{1, 2};
    EXPECT_FALSE(SetImeCompositionPos(w, &p));
    LOGFONTA lf{};
    EXPECT_FALSE(SetImeCompositionFont(w, &lf));
    EXPECT_EQ(GetImeProperty(w, 4), 0u);
}

TEST(Ime, TakesAndReleasesTheContextOnEachCall) {
    FakeIme ime;
    SetImeContextProvider(&ime);
    HWND w = reinterpret_cast<HWND>(1);
    EXPECT_FALSE(IsImeOpen(w));
    SetImeOpen(w, TRUE);
    SetImeOpen(w, TRUE); // already open: not set again
    EXPECT_EQ(ime.sets, 1);
    EXPECT_TRUE(IsImeOpen(w));
    POINT p{30, 40};
    EXPECT_TRUE(SetImeCompositionPos(w, &p));
    EXPECT_EQ(ime.pt.y, 40);
    LOGFONTA lf{};
    lf.lfHeight = -16;
    EXPECT_TRUE(SetImeCompositionFont(w, &lf));
    EXPECT_EQ(ime.fontHeight, -16);
    EXPECT_EQ(GetImeProperty(w, 4), 0x00080000u);
    // This includes the second SetImeOpen, which took a context but had nothing to set.
    EXPECT_EQ(ime.gets, ime.releases);
    // The fake is a local object, so it has to be uninstalled before it goes out of scope.
    SetImeContextProvider(nullptr);
}

} // namespace
