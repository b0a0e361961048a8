// The sheet editor's application started in the test's process with a command line, scripted UI
// services, a private profile and a re-search stub; print files written by the storage helpers.
#pragma once
// The storage's helpers before the window layer, whose macros would shadow their names.
#include "tests/storage/support/TestFiles.h"
#include "tests/platform/afxwin/AfxTestUtil.h"

#include "sheet_editor/document/TolvaDoc.h"
#include "sheet_editor/shell/MainFrm.h"
#include "sheet_editor/shell/TolvaApp.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

class AppTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        m_folder = m_tmp + "/";
        setenv("QM_OLE_CLASSES", (m_folder + "ole-classes").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_folder + "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_folder + "config").c_str(), 1);
        setenv("QM_RESEARCH_LIBRARY", QM_STUB_V20, 1);
        m_pApp.reset(new CTolvaApp);
    }
    void TearDown() override {
        if (m_pApp) Finish();
        AfxSetMessageSpy(nullptr);
        AfxTest::TearDown();
    }

    // Runs start-up with the arguments after the program name, then (with bPump) what it
    // posted; what InitInstance answered.
    BOOL Start(const std::vector<std::string>& args, bool bPump = true) {
        m_args = {"sabrel"};
        m_args.insert(m_args.end(), args.begin(), args.end());
        m_argv.clear();
        for (std::string& a : m_args) m_argv.push_back(a.data());
        m_argv.push_back(nullptr);
        m_pApp->m_argc = (int)m_args.size();
        m_pApp->m_argv = m_argv.data();
        const BOOL ok = m_pApp->InitInstance();
        if (!ok && m_pApp->m_pMainWnd && m_pApp->m_pMainWnd->GetSafeHwnd()) m_pApp->m_pMainWnd->DestroyWindow();
        if (bPump) AfxPumpMessages();
        return ok;
    }
    // Closes what is still open (declining to save) and runs the exit; the exit code.
    int Finish() {
        if (CWnd* w = m_pApp->m_pMainWnd) {
            if (w->GetSafeHwnd()) {
                ui.AnswerMessageBox(IDNO);
                w->SendMessage(WM_CLOSE);
            }
            AfxPumpMessages();
        }
        const int code = m_pApp->ExitInstance();
        m_pApp.reset();
        AfxPumpMessages();
        return code;
    }

    CTolvaDoc* Doc() const {
        CMainFrame* f = m_pApp->GetMainFrame();
        CView* v = f ? f->GetActiveView() : nullptr;
        return v ? dynamic_cast<CTolvaDoc*>(v->GetDocument()) : nullptr;
    }
    // The sample print file (one page, one picture beside it) in a folder of the test's own.
    std::string WriteSample(const std::string& sub, bool vertical = false, const char* name = "sample.qmp") {
        const std::string dir = m_folder + sub + "/";
        std::filesystem::create_directories(dir);
        printsample::CSampleSheet sample = printsample::SampleSheet(1);
        sample.builder.m_vertical = vertical;
        return storagetest::WriteSample(dir, sample, name);
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& r : ui.m_requests)
            if (r.kind == CScriptedUiServices::CRequest::MessageBox) out.push_back(Utf8(r.text));
        return out;
    }

    std::unique_ptr<CTolvaApp> m_pApp;
    std::string m_folder;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
};

} // namespace apptest
