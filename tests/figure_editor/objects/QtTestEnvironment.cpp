// The window layer's Qt application exists before any test runs: cursors, edit windows, the save
// dialog's services and the wait cursor need it, and a plain painting application made first by
// a drawing test would not do.
#include <QApplication>

#include <gtest/gtest.h>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char arg0[] = "test_figure_objects";
        static char* argv[] = {arg0, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
};

[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
