/*
 * Checks that the width and height metrics equal the resolution the screen context reports, that
 * the width is positive, and that index 99 gives 0.
 */
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SystemMetrics.h"

#include <gtest/gtest.h>

TEST(SystemMetrics, ScreenSizeIsTheScreenContextsResolution) {
    HDC screen = ::GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), ::GetDeviceCaps(screen, HORZRES));
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), ::GetDeviceCaps(screen, VERTRES));
    ::ReleaseDC(nullptr, screen);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(99), 0);
}
