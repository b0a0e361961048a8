// One application object for the whole test program, made before any test draws text or makes
// a window.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

namespace {

class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance()) return;
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char arg0[] = "test_gui";
        static char* argv[] = {arg0, nullptr};
        new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
};

const ::testing::Environment* const kApp = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace
