// fontconfig's configuration loaded on a thread beside the start is the one Qt's fonts come from.
#include "platform/gdi/FontConfigLoad.h"
#include "platform/gdi/GdiInternal.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

TEST(FontConfigLoad, QtTakesTheConfigurationLoadedBeside) {
    gdi::EnsureGuiApp(); // as a program starts: the application first
    AwaitFontConfigLoad(); // nothing started: at once
    StartFontConfigLoad();
    StartFontConfigLoad(); // once only
    AwaitFontConfigLoad();
    FcConfig* loaded = FcConfigGetCurrent();
    ASSERT_NE(loaded, nullptr);
    FcFontSet* fonts = FcConfigGetFonts(loaded, FcSetSystem);
    ASSERT_NE(fonts, nullptr);
    EXPECT_GT(fonts->nfont, 0);
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    EXPECT_EQ(FcConfigGetCurrent(), loaded);
    AwaitFontConfigLoad(); // again: at once
}
