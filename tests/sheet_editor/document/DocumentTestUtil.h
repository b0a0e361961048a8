// A headless print document for the tests: what it asks goes to the scripted UI services, which
// answer as the test says and keep what was asked; a small view stands in for the sheet view and
// keeps the updates it was sent; the temporary folder is the test's own.
#pragma once

#include "model/draw/Caret.h"
#include "model/sheet/EditPrint.h"
#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/FileDialog.h"
#include "platform/afxwin/ScriptedUiServices.h"
#include "platform/afxwin/View.h"
#include "platform/afxwin/WinApp.h"
#include "sheet_editor/document/DialogStandIn.h"
#include "sheet_editor/document/TolvaDoc.h"
#include "tests/storage/support/TestFiles.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace doctest {

inline std::string Utf8(const CString& cp932) {
    return QStringFromAnsi(cp932).toStdString();
}
inline std::string Utf8(const WCHAR* text) {
    return sheetdump::Utf8(CStringW(text));
}

// The view's side of the document and of the undo replay; the updates it was sent.
class CFakeView : public CView, public ITolvaDocView, public CUndoViewState {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM lHint, CObject*) override { m_hints.push_back((int)lHint); }
    int GetEditMode() override { return m_nMode; }
    void EndNameFieldEdit() override {
        ++m_nEnded;
        m_nMode = 0;
    }
    CEditNode* GetCaretNode() override { return m_pCaret; }
    void RelayoutSheet() override {
        auto* doc = dynamic_cast<CTolvaDoc*>(GetDocument());
        if (m_Relayout && doc) m_Relayout(doc->GetEditPrint());
    }
    void SetEditMode(int nMode) override { m_nMode = nMode; }
    void SetEditedNameField(CEditNode* pField) override { m_pEdited = pField; }
    void SetCaretNode(CEditNode* pNode) override { m_pCaret = pNode; }
    void SaveCaret() override { ++m_nSaves; }
    CEditNode* GetSheetRoot() override {
        auto* doc = dynamic_cast<CTolvaDoc*>(GetDocument());
        return doc ? doc->GetEditPrint() : nullptr;
    }

    std::vector<int> m_hints;
    int m_nMode = 0;
    int m_nEnded = 0;
    int m_nSaves = 0;
    CEditNode* m_pCaret = nullptr;
    CEditNode* m_pEdited = nullptr;
    // What laying the sheet out does to it (the page count); nothing by default.
    std::function<void(CEditPrint*)> m_Relayout;
};

// What a file dialog was opened with.
struct CShownFileDialog {
    std::string title;
    std::string fileName;
    std::string defExt;
    DWORD flags;
    std::vector<std::pair<std::string, std::string>> filters;
};

// The scripted services, with the file dialog's filter chosen as well and its set-up kept.
class CDocumentUi : public CScriptedUiServices {
public:
    void AnswerFileDialog(const std::string& path, int nFilterIndex) {
        m_fileAnswers.push_back({path, nFilterIndex});
    }
    INT_PTR RunFileDialog(CFileDialog& dialog) override {
        CShownFileDialog shown{dialog.m_ofn.lpstrTitle ? Utf8(CString(dialog.m_ofn.lpstrTitle)) : "",
                               dialog.m_ofn.lpstrFile ? dialog.m_ofn.lpstrFile : "",
                               dialog.m_ofn.lpstrDefExt ? dialog.m_ofn.lpstrDefExt : "",
                               dialog.m_ofn.Flags,
                               {}};
        for (const auto& f : dialog.GetFilters()) shown.filters.push_back({Utf8(f.first), f.second.str()});
        m_fileDialogs.push_back(shown);
        if (m_fileAnswers.empty()) return CScriptedUiServices::RunFileDialog(dialog);
        const auto answer = m_fileAnswers.front();
        m_fileAnswers.pop_front();
        dialog.SetResult({CString(answer.first.c_str())}, (DWORD)answer.second);
        m_requests.push_back(
            {CRequest::FileDialog, CString(), CString(), dialog.m_ofn.Flags, 0, CString(), IDOK});
        return IDOK;
    }

    // The texts of the message boxes, in UTF-8.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const CRequest& r : m_requests)
            if (r.kind == CRequest::MessageBox) texts.push_back(Utf8(r.text));
        return texts;
    }
    // The modal windows shown, by class name.
    std::vector<std::string> Modals() const {
        std::vector<std::string> names;
        for (const CRequest& r : m_requests)
            if (r.kind == CRequest::Modal) names.push_back(r.className.str());
        return names;
    }

    std::vector<CShownFileDialog> m_fileDialogs;

private:
    std::deque<std::pair<std::string, int>> m_fileAnswers;
};

// Answers the next stand-in dialog for values of type T: the script sees the values the
// document gave and changes them; the dialog ends with the result.
template <class T>
void AnswerDialog(CDocumentUi& ui, INT_PTR result, std::function<void(T&)> change = nullptr,
                  T* shown = nullptr) {
    ui.RunModal([=](CWnd& window) {
        T* values = StandInValues<T>(window);
        ASSERT_NE(values, nullptr) << "not the dialog the test expected";
        if (shown) *shown = *values;
        if (change) change(*values);
        static_cast<CDialog&>(window).EndDialog((int)result);
    });
}

class CTestDoc : public CTolvaDoc {
public:
    explicit CTestDoc(const std::string& folder) : m_folder(folder) {
        std::filesystem::create_directories(folder + "tmp");
        m_ui.m_strTempFolder = CString((folder + "tmp/").c_str());
        AfxSetUiServices(&m_ui);
        m_bAutoDelete = FALSE; // the test owns the document
        AddView(&m_view);
    }
    ~CTestDoc() override {
        RemoveView(&m_view);
        AfxSetUiServices(nullptr);
    }
    std::vector<std::string> Messages() const { return m_ui.Messages(); }
    std::string LastMessage() const {
        const std::vector<std::string> m = Messages();
        return m.empty() ? std::string() : m.back();
    }
    const std::vector<int>& Hints() const { return m_view.m_hints; }
    void ClearHints() { m_view.m_hints.clear(); }

    std::string m_folder;
    CDocumentUi m_ui;
    CFakeView m_view;
};

// An application that keeps the paths entering its recent-file list.
class CRecentApp : public CWinApp {
public:
    void AddToRecentFileList(LPCTSTR lpszPathName) override { m_recent.push_back(lpszPathName); }
    std::vector<std::string> m_recent;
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
        doc.ClearHints();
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
        doc.ClearHints();
    }
    std::string folder = storagetest::FreshFolder();
    CTestDoc doc{folder};
    CEditPrint* sheet = nullptr;
};

} // namespace doctest
