// A headless print document for the tests: what it asks goes to the scripted UI services, which
// answer as the test says and keep what was asked, its dialogs really open and a script works
// their controls; a small view stands in for the sheet view and keeps the updates it was sent;
// the temporary folder is the test's own.
#pragma once

#include "model/draw/Caret.h"
#include "model/sheet/EditPrint.h"
#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/Button.h"
#include "platform/afxwin/ComboBox.h"
#include "platform/afxwin/FileDialog.h"
#include "platform/afxwin/ScriptedUiServices.h"
#include "platform/afxwin/View.h"
#include "platform/afxwin/WinApp.h"
#include "sheet_editor/document/TolvaDoc.h"
#include "sheet_editor/shell/NameFieldDlg.h"
#include "tests/storage/support/TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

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

// --- a person at a dialog's controls ---

// Lets the window be shown and painted as the event loop would before a person acts.
inline void Settle(CWnd& window) {
    if (QWidget* w = window.GetWidget()) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    QApplication::processEvents();
    AfxPumpMessages();
}
inline QWidget* Item(CWnd& dialog, int id) {
    CWnd* w = dialog.GetDlgItem(id);
    return w ? w->GetWidget() : nullptr;
}
// Types ASCII into an edit over what it holds.
inline void Type(CWnd& dialog, int id, const char* ascii) {
    auto* edit = qobject_cast<QLineEdit*>(Item(dialog, id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, ascii);
}
inline void Click(CWnd& dialog, int id) {
    QWidget* w = Item(dialog, id);
    ASSERT_NE(w, nullptr) << id;
    QTest::mouseClick(w, Qt::LeftButton);
}
// Picks an item of a drop-down list through the list's own signal.
inline void Pick(CWnd& dialog, int id, int index) {
    auto* box = qobject_cast<QComboBox*>(Item(dialog, id));
    ASSERT_NE(box, nullptr) << id;
    box->setFocus();
    box->setCurrentIndex(index);
    emit box->activated(index);
}
inline std::string TextOf(CWnd& dialog, int id) {
    CString s;
    dialog.GetDlgItemText(id, s);
    return Utf8(s);
}
inline bool IsChecked(CWnd& dialog, int id) {
    auto* button = static_cast<CButton*>(dialog.GetDlgItem(id));
    return button && button->GetCheck() == BST_CHECKED;
}
inline int Selection(CWnd& dialog, int id) {
    auto* box = static_cast<CComboBox*>(dialog.GetDlgItem(id));
    return box ? box->GetCurSel() : -2;
}
// A picture of the window under screens/ in the test's working folder (its build folder).
inline std::string Screenshot(CWnd& window, const char* name) {
    std::filesystem::create_directories("screens");
    const std::string path = std::string("screens/") + name + ".png";
    EXPECT_TRUE(AfxSaveWindowImage(&window, path.c_str())) << path;
    return path;
}

// Answers the next modal window, which must be a D: the script sees it as the document set it up
// and works it as a person would; then the answer's button is pressed unless the script ended it
// (IDOK validates what was typed; a window that refuses ends with IDCANCEL).
template <class D> void AnswerDialog(CDocumentUi& ui, INT_PTR result, std::function<void(D&)> act = nullptr) {
    ui.AnswerModal(result, [act](CWnd& window) {
        D* dialog = dynamic_cast<D*>(&window);
        ASSERT_NE(dialog, nullptr) << "not the dialog the test expected";
        Settle(window);
        if (act) act(*dialog);
    });
}

// A person's clicks on the grids of the name-field and answer-display dialogs.
inline QPoint CellCentre(CCheckGrid& grid, int col, int row) {
    const CRect r = grid.GetCellRect(col, row);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}
inline void ClickCell(CCheckGrid& grid, int col, int row) {
    QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, col, row));
}
// Column -1 is the row headings, row -1 the column headings.
inline void DoubleClickHeading(CCheckGrid& grid, int col, int row) {
    QWidget* w = grid.GetWidget();
    const QPoint p = CellCentre(grid, col, row);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w, &dbl);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, p);
}
// The check boxes of a grid's column, top to bottom, as 1 (checked) and 0.
inline std::vector<int> CheckColumn(const CCheckGrid& grid, int col) {
    std::vector<int> checks;
    for (int r = 0; r < grid.GetNumberRows(); ++r) checks.push_back(grid.m_Checks.Get(r, col) ? 1 : 0);
    return checks;
}
// Turns the wheel until the whole row is in view.
inline void ScrollToRow(CCheckGrid& grid, int row) {
    auto inView = [&] {
        CRect client, cell = grid.GetCellRect(0, row);
        grid.GetClientRect(&client);
        return !cell.IsRectEmpty() && cell.top >= client.top && cell.bottom <= client.bottom;
    };
    for (int i = 0; i <= grid.GetNumberRows() && !inView(); ++i) {
        const QPoint delta(0, grid.GetTopRow() > row ? 120 : -120);
        QWheelEvent wheel(QPointF(20, 60), QPointF(20, 60), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.GetWidget(), &wheel);
    }
}
// Clicks the check boxes of a column that differ from the wanted ones.
inline void SetCheckColumn(CCheckGrid& grid, int col, const std::vector<int>& wanted) {
    ASSERT_EQ((int)wanted.size(), grid.GetNumberRows());
    for (int r = 0; r < grid.GetNumberRows(); ++r) {
        if (grid.m_Checks.Get(r, col) == (wanted[(size_t)r] != 0)) continue;
        ScrollToRow(grid, r);
        ClickCell(grid, col, r);
        ASSERT_EQ(grid.m_Checks.Get(r, col), wanted[(size_t)r] != 0) << "row " << r;
    }
}

// Answers the next name-field dialog: the pages' check boxes clicked to the flags, what it
// showed first kept.
inline void AnswerNameFields(CDocumentUi& ui, std::vector<int> flags, std::vector<int>* shown = nullptr,
                             INT_PTR answer = IDOK) {
    AnswerDialog<CNameFieldDlg>(ui, answer, [=](CNameFieldDlg& d) {
        if (shown) *shown = CheckColumn(d.m_Preview, 0);
        SetCheckColumn(d.m_Preview, 0, flags);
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
