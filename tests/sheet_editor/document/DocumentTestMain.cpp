#include <QApplication>
#include <gtest/gtest.h>

namespace {

// The dialogs are real windows: the Qt application exists before any test runs.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char arg0[] = "test_sheet_editor_document";
        static char* argv[] = {arg0, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
};

[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
