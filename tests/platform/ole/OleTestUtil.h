// The embedding tests' set-up: a class registry of the test's own naming the box server, an item
// and a container that record what they are told, and a look at the item's drawing.
#pragma once
#include <QDir>
#include <gtest/gtest.h>

#include "platform/ole/OleClientItem.h"
#include "tests/platform/gdi/GdiTestUtil.h"
#include "tests/platform/ole/OleServerSetup.h"
#include "tests/platform/ole/server/BoxDocument.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

class CTestContainer : public COleItemContainer {
public:
    int changes = 0;
    void OnItemDataChanged(COleClientItem*) override { ++changes; }
};

class CTestItem : public COleClientItem {
public:
    using COleClientItem::COleClientItem;
    std::vector<std::pair<OLE_NOTIFICATION, DWORD>> told;
    void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam) override {
        COleClientItem::OnChange(nCode, dwParam);
        told.emplace_back(nCode, dwParam);
    }
    bool WasTold(OLE_NOTIFICATION code) const {
        for (auto& t : told)
            if (t.first == code) return true;
        return false;
    }
    std::string Native() const { return std::string(GetNativeData().begin(), GetNativeData().end()); }
    // Fast limits, for the tests that wait for a server that hangs.
    void Impatient() { SetServerTimeouts(Timeouts{1500, 1000, 1000}); }
};

// The box server as the class "Test.Box" (extension ".box") of the test's class registry.
inline void RegisterBoxServer(const char* server) {
    CString err;
    ASSERT_TRUE(RegisterServerClass(CLSID_TestBox, "Test.Box", "Test box", server, ".box", 32, &err))
        << err.GetString();
}

class OleTest : public testing::Test {
protected:
    QString m_dir;

    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        const std::string dir = TestTempPath(QString("ole/") + info->test_suite_name() + "." + info->name());
        UseOleFolder(dir);
        m_dir = QString::fromStdString(dir);
        unsetenv("QM_TEST_SERVER_MODE");
        RegisterBox(QM_TEST_OLE_SERVER);
    }
    void TearDown() override {
        unsetenv("QM_TEST_SERVER_MODE");
        unsetenv("QM_OLE_CLASSES");
        EXPECT_TRUE(NoServerLeft()); // every server ended has been reaped
    }

    static void RegisterBox(const char* server) { RegisterBoxServer(server); }
    static void SetMode(const char* mode) { setenv("QM_TEST_SERVER_MODE", mode, 1); }
    std::string Path(const char* name) const { return (m_dir + "/" + name).toStdString(); }
};

// The colour in the middle of the item's drawing into a 100 x 100 white image.
inline COLORREF DrawnColour(COleClientItem& item) {
    ImageDC d(100, 100);
    CDC dc;
    dc.Attach(d.dc);
    RECT r{0, 0, 100, 100};
    item.Draw(&dc, &r);
    dc.Detach();
    return d.at(50, 70);
}
