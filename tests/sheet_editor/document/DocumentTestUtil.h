// A headless print document for the tests: its messages and view updates are kept, its
// temporary folder is the test's own.
#pragma once

#include "model/sheet/EditPrint.h"
#include "sheet_editor/document/TolvaDoc.h"
#include "tests/storage/support/TestFiles.h"

#include <string>
#include <vector>

namespace doctest {

class CTestDoc : public CTolvaDoc {
public:
    explicit CTestDoc(const std::string& folder) : m_folder(folder) {
        std::filesystem::create_directories(folder + "tmp");
        GetStorageContext().m_pMessages = &m_sink;
        m_UpdateHook = [this](CView*, LPARAM hint, CObject*) { m_hints.push_back((int)hint); };
    }
    CString GetTempFolder() const override { return CString((m_folder + "tmp/").c_str()); }
    const std::vector<std::string>& Messages() const { return m_sink.m_messages; }

    std::string m_folder;
    storagetest::CRecordingSink m_sink;
    std::vector<int> m_hints;
};

} // namespace doctest
