// Libraries opened at their first call: a call by its own name and type, and a clear answer when
// the library is missing.
#include <gtest/gtest.h>

#include "platform/win/OpenedLibrary.h"

#include <cerrno>
#include <cstring>
#include <zlib.h>

namespace {

TEST(OpenedLibrary, CallsGoThroughTheOpenedLibraryAndAMissingOneSaysSo) {
    ASSERT_TRUE(OpenedLibraryLoaded("libz.so.1"));
    EXPECT_STREQ(QM_OPENED_CALL("libz.so.1", zlibVersion)(), ZLIB_VERSION);
    EXPECT_EQ(OpenedLibraryCall("libz.so.1", "no_such_function_here"), nullptr);

    errno = 0;
    EXPECT_FALSE(OpenedLibraryLoaded("libqm-no-such-library.so.9"));
    EXPECT_EQ(errno, ELIBACC);
    EXPECT_EQ(OpenedLibraryCall("libqm-no-such-library.so.9", "zlibVersion"), nullptr);
}

} // namespace
