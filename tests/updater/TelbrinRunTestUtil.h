// Running the updater's application object inside the test, and what its message boxes said.
#pragma once
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/ScriptedUiServices.h"
#include "platform/afxwin/WndState.h"
#include "tests/updater/UpdaterTestUtil.h"
#include "updater/TelbrinApp.h"

#include <algorithm>
#include <vector>

namespace updatertest {

// The one application object of the test program.
CTelbrinApp& theApp();

// One message box: its text, caption and type.
struct CBox {
    CString text, caption;
    UINT nType = 0;
    bool operator==(const CBox& o) const {
        return text == o.text && caption == o.caption && nType == o.nType;
    }
};
inline std::ostream& operator<<(std::ostream& os, const CBox& b) {
    return os << "[" << (LPCTSTR)b.caption << "] " << (LPCTSTR)b.text << " (0x" << std::hex << b.nType
              << std::dec << ")";
}

inline std::vector<CBox> Boxes(const CScriptedUiServices& ui) {
    std::vector<CBox> out;
    for (const auto& r : ui.m_requests)
        if (r.kind == CScriptedUiServices::CRequest::MessageBox) out.push_back({r.text, r.caption, r.nType});
    return out;
}

// Runs the program's start with the arguments after its name; what InitInstance returned.
inline BOOL RunTelbrin(const std::vector<std::string>& args, CUiServices& ui) {
    static std::vector<std::string> held;
    static std::vector<char*> argv;
    held = args;
    held.insert(held.begin(), "telbrin");
    argv.clear();
    for (std::string& a : held) argv.push_back(a.data());
    argv.push_back(nullptr);
    theApp().m_argc = (int)held.size();
    theApp().m_argv = argv.data();
    AfxSetUiServices(&ui);
    const BOOL result = theApp().InitInstance();
    AfxSetUiServices(nullptr);
    return result;
}

// The entries replaced hold their payload with the patch date and their mode; every other file of
// the tree is as it was, and nothing was left beside them.
inline void ExpectReplaced(const CScratchTree& tree, const std::map<std::string, CFileState>& before,
                           const std::vector<int>& replaced) {
    auto expected = before;
    for (int i : replaced) {
        const std::string rel = std::filesystem::path(tree.Target(i))
                                    .lexically_relative(std::filesystem::path(tree.Root()).parent_path())
                                    .string();
        CFileState& s = expected[rel];
        s.bytes = ReadBytes(std::string(QM_PAYLOADS) + "/" + std::to_string(kPatchTable[i].nResourceId));
        s.mtime = 1140361200;
    }
    EXPECT_EQ(tree.Files(), expected);
}

class CTelbrinRunTest : public CUpdaterTest {
protected:
    void SetUp() override {
        CUpdaterTest::SetUp();
        AfxEnsureQtApplication();
    }
};

} // namespace updatertest
