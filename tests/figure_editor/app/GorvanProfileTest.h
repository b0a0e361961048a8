// The figure editor's application object with its profile in the test's own store.
#pragma once
#include "platform/afxwin/WinApp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// The application's profile in the test's own store.
class GorvanProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        m_store = std::string(tmp && *tmp ? tmp : "/tmp") + "/" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".registry";
        std::remove(m_store.c_str());
        setenv("QM_REGISTRY_FILE", m_store.c_str(), 1);
        m_app.reset(new CWinApp("Gorvan"));
        m_app->SetRegistryKey("Orvane Pellomark");
    }
    void TearDown() override {
        m_app.reset();
        std::remove(m_store.c_str());
    }
    int Profile(const char* section, const char* entry) {
        return (int)m_app->GetProfileInt(section, entry, -999);
    }

    std::string m_store;
    std::unique_ptr<CWinApp> m_app;
};
