// A headless print document for the tests: what it asks the user is answered from a script and
// kept, its view updates are kept, its temporary folder is the test's own, and a small view
// stands in for the sheet view.
#pragma once

#include "model/draw/Caret.h"
#include "model/sheet/EditPrint.h"
#include "sheet_editor/document/TolvaDoc.h"
#include "tests/storage/support/TestFiles.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace doctest {

// The view's side of the document and of the undo replay.
class CFakeView : public ITolvaDocView, public CUndoViewState {
public:
    explicit CFakeView(CTolvaDoc* pDoc) : m_pDoc(pDoc) {}
    int GetEditMode() override { return m_nMode; }
    void EndNameFieldEdit() override {
        ++m_nEnded;
        m_nMode = 0;
    }
    CEditNode* GetCaretNode() override { return m_pCaret; }
    void RelayoutSheet() override {
        if (m_Relayout) m_Relayout(m_pDoc->GetEditPrint());
    }
    void SetEditMode(int nMode) override { m_nMode = nMode; }
    void SetEditedNameField(CEditNode* pField) override { m_pEdited = pField; }
    void SetCaretNode(CEditNode* pNode) override { m_pCaret = pNode; }
    void SaveCaret() override { ++m_nSaves; }
    CEditNode* GetSheetRoot() override { return m_pDoc->GetEditPrint(); }

    CTolvaDoc* m_pDoc;
    int m_nMode = 0;
    int m_nEnded = 0;
    int m_nSaves = 0;
    CEditNode* m_pCaret = nullptr;
    CEditNode* m_pEdited = nullptr;
    // What laying the sheet out does to it (the page count); nothing by default.
    std::function<void(CEditPrint*)> m_Relayout;
};

// One question the document asked.
struct CAsked {
    std::string text;
    std::string caption;
    UINT type;
};

class CTestDoc : public CTolvaDoc {
public:
    explicit CTestDoc(const std::string& folder) : m_folder(folder), m_view(this) {
        std::filesystem::create_directories(folder + "tmp");
        GetStorageContext().m_pMessages = &m_sink;
        m_UpdateHook = [this](CView*, LPARAM hint, CObject*) { m_hints.push_back((int)hint); };
        m_pFirstView = &m_view;
    }
    CString GetTempFolder() const override { return CString((m_folder + "tmp/").c_str()); }
    const std::vector<std::string>& Messages() const { return m_sink.m_messages; }
    std::string LastMessage() const { return Messages().empty() ? std::string() : Messages().back(); }

    int AskUser(const WCHAR* text, const WCHAR* caption, UINT nType) override {
        m_asked.push_back({sheetdump::Utf8(CStringW(text)), sheetdump::Utf8(CStringW(caption)), nType});
        return Next(m_answers, IDOK);
    }
    int AskToSaveChanges(const CString& name) override {
        m_askedToSave.push_back(name.str());
        return Next(m_answers, IDCANCEL);
    }
    INT_PTR RunSaveDialog(CSaveDialogRequest& r) override {
        m_saveDialogs.push_back(r);
        if (m_savePaths.empty()) return IDCANCEL;
        r.m_strPath = m_savePaths.front().first.c_str();
        r.m_nFilterIndex = m_savePaths.front().second;
        m_savePaths.pop_front();
        return IDOK;
    }
    INT_PTR RunPageSetupSheet(int nFirstPage, CWnd*, CPageSetupValues& v) override {
        m_firstPages.push_back(nFirstPage);
        m_shownSetup = v;
        return m_PageSetup ? m_PageSetup(v) : IDCANCEL;
    }
    INT_PTR RunCharSpacingDlg(int& spacing) override { return Spacing(spacing); }
    INT_PTR RunLineSpacingDlg(int& spacing) override { return Spacing(spacing); }
    INT_PTR RunAnswerDisplayDlg(CWnd*, std::vector<AnswerDisplayRow>& rows) override {
        m_shownRows = rows;
        return m_AnswerDisplay ? m_AnswerDisplay(rows) : IDCANCEL;
    }
    INT_PTR RunNameFieldDlg(CWnd*, std::vector<int>& placements) override {
        m_shownPlacements = placements;
        return m_NameField ? m_NameField(placements) : IDCANCEL;
    }
    void PostCommandToMainWindow(UINT nID) override { m_posted.push_back(nID); }

    std::string m_folder;
    storagetest::CRecordingSink m_sink;
    std::vector<int> m_hints;
    CFakeView m_view;

    // The script: answers to message boxes and prompts in turn, the save dialog's choices
    // (path, filter index), and what each dialog does to its values (its result).
    std::deque<int> m_answers;
    std::deque<std::pair<std::string, int>> m_savePaths;
    std::function<INT_PTR(CPageSetupValues&)> m_PageSetup;
    std::function<INT_PTR(int&)> m_SpacingDlg;
    std::function<INT_PTR(std::vector<AnswerDisplayRow>&)> m_AnswerDisplay;
    std::function<INT_PTR(std::vector<int>&)> m_NameField;

    // What was asked and shown.
    std::vector<CAsked> m_asked;
    std::vector<std::string> m_askedToSave;
    std::vector<CSaveDialogRequest> m_saveDialogs;
    std::vector<int> m_firstPages;
    CPageSetupValues m_shownSetup;
    std::vector<int> m_shownSpacings;
    std::vector<AnswerDisplayRow> m_shownRows;
    std::vector<int> m_shownPlacements;
    std::vector<UINT> m_posted;

private:
    static int Next(std::deque<int>& q, int fallback) {
        if (q.empty()) return fallback;
        int a = q.front();
        q.pop_front();
        return a;
    }
    INT_PTR Spacing(int& spacing) {
        m_shownSpacings.push_back(spacing);
        return m_SpacingDlg ? m_SpacingDlg(spacing) : IDCANCEL;
    }
};

// The bytes of a file; empty when there is none.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The names of the files in a folder, sorted.
inline std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace doctest

namespace doctest {

// A document holding the sample sheet of the given pages (with its pictures), opened from a
// plain print file that is gone again.
class CSampleDocTest : public ::testing::Test {
protected:
    explicit CSampleDocTest(int pages = 1) : m_pages(pages) {}
    void SetUp() override {
        const std::string in = folder + "in/";
        std::filesystem::create_directories(in);
        const std::string path = storagetest::WriteSample(in, printsample::SampleSheet(m_pages));
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << doc.LastMessage();
        std::filesystem::remove_all(in);
        sheet = doc.GetEditPrint();
        doc.m_hints.clear();
    }

    int m_pages;
    std::string folder = storagetest::FreshFolder();
    CTestDoc doc{folder};
    CEditPrint* sheet = nullptr;
};

// A document holding a new sheet.
class CNewDocTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.OnNewDocument());
        sheet = doc.GetEditPrint();
        doc.m_hints.clear();
    }
    std::string folder = storagetest::FreshFolder();
    CTestDoc doc{folder};
    CEditPrint* sheet = nullptr;
};

} // namespace doctest
