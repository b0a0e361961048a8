// The export tests run in a Qt application with windows, as the sheet editor and the question
// search do (libqmpcnv.so takes the host's), with the program's shared drawing resources.
#include "model/draw/GdiResourceSet.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class CExportEnvironment : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char arg0[] = "test_sheet_export";
        static char* argv[] = {arg0, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        CreateGdiResources();
    }
};

testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new CExportEnvironment);

} // namespace
