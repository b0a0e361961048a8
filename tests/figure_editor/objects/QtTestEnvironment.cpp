#include <QApplication>
#include <gtest/gtest.h>

namespace {

// The window layer (the save dialog's services, the wait cursor) needs a QApplication, and the
// drawing layer would otherwise make a plain GUI application first.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char arg0[] = "test_figure_objects";
        static char* argv[] = {arg0, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
    }
};

[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
