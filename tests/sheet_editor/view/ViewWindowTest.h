// The sheet view in a real window under offscreen Qt: a top-level window holding the view at a
// given client size, a print document with a sample sheet, scripted UI services and a host
// that records what the view tells the frame.
#pragma once
#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "model/draw/GdiResourceSet.h"
#include "model/sheet/EditPrint.h"
#include "platform/afxwin/CmdTarget.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/Wnd.h"
#include "platform/afxwin/ScriptedUiServices.h"
#include "sheet_editor/view/SheetViewHost.h"
#include "sheet_editor/view/TolvaView.h"
#include "tests/storage/support/TestFiles.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace viewtest {

// The frame and application as a test sees them.
class CRecordingHost : public CSheetViewHost {
public:
    void SetFrameVerticalWriting(BOOL bVertical) override { m_frameVertical.push_back(bVertical); }
    void SetZoomComboPercent(int nPercent) override {
        CSheetViewHost::SetZoomComboPercent(nPercent);
        m_comboShown.push_back(nPercent);
    }
    BOOL IsDefaultVertical() override { return m_bDefaultVertical; }
    INT_PTR RunZoomDialog(int* pZoom) override {
        m_dialogStartedWith.push_back(*pZoom);
        if (m_nDialogAnswer > 0) *pZoom = m_nDialogAnswer;
        return m_nDialogAnswer > 0 ? IDOK : IDCANCEL;
    }
    void SetCombo(int nPercent) { m_nComboPercent = nPercent; }

    std::vector<BOOL> m_frameVertical;
    std::vector<int> m_comboShown;
    std::vector<int> m_dialogStartedWith;
    BOOL m_bDefaultVertical = FALSE;
    int m_nDialogAnswer = 0; // 0: the dialog is cancelled
};

// The print document of a test: it belongs to the test, and its temporary files go to the
// test's own folder.
class CViewTestDoc : public CTolvaDoc {
public:
    explicit CViewTestDoc(const std::string& folder) : m_folder(folder + "tmp/") {
        std::filesystem::create_directories(m_folder);
        m_bAutoDelete = FALSE;
    }
    CString GetTempFolder() const override { return CString(m_folder.c_str()); }
    std::string m_folder;
};

class ViewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = storagetest::FreshFolder();
        setenv("QM_REGISTRY_FILE", (m_folder + "registry").c_str(), 1);
        AfxSetUiServices(&ui);
        SetSheetViewHost(&host);
        CreateGdiResources();
        doc.reset(new CViewTestDoc(m_folder));
    }
    void TearDown() override {
        CloseWindow();
        doc.reset();
        SetSheetViewHost(nullptr);
        AfxSetUiServices(nullptr);
        AfxPumpMessages();
    }

    // The view as a child of a top-level window whose client area is width x height.
    void OpenWindow(int width = 800, int height = 600) {
        ASSERT_TRUE(top.CreateEx(0, "QmViewTestTop", "sheet", WS_OVERLAPPEDWINDOW, 0, 0, width, height,
                                 nullptr, nullptr));
        view = new CTolvaView;
        view->SetTolvaDocument(doc.get());
        ASSERT_TRUE(
            view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &top, 1));
        top.ShowWindow(SW_SHOW);
        AfxPumpMessages();
    }
    void CloseWindow() {
        if (view && view->GetSafeHwnd()) view->DestroyWindow(); // the view deletes itself
        view = nullptr;
        if (top.GetSafeHwnd()) top.DestroyWindow();
    }

    // The sample sheet of that many pages, opened as the program opens a file.
    void Open(int pages = 2, bool vertical = false) {
        printsample::CSampleSheet sample = printsample::SampleSheet(pages);
        sample.builder.m_vertical = vertical;
        const std::string path = storagetest::WriteSample(m_folder, sample);
        ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
        view->OnInitialUpdate();
    }
    CEditPrint* Sheet() { return doc->GetEditPrint(); }

    // Paints what is pending now, so that the update region starts empty.
    void PaintNow() {
        view->UpdateWindow();
        AfxPumpMessages();
    }
    RECT UpdateRect() {
        RECT rc{0, 0, 0, 0};
        view->GetUpdateRect(&rc, FALSE);
        return rc;
    }
    SCROLLINFO Bar(int nBar) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        view->GetScrollInfo(nBar, &si, SIF_ALL);
        return si;
    }
    // What the window shows, as a person would see it.
    QImage Grab() {
        PaintNow();
        return view->GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Saves a picture into the test's build folder.
    static std::string SavePng(const QImage& image, const std::string& name) {
        const std::string path = name + ".png";
        image.save(QString::fromStdString(path));
        return path;
    }

    CScriptedUiServices ui;
    CRecordingHost host;
    std::string m_folder;
    std::unique_ptr<CViewTestDoc> doc;
    CWnd top;
    CTolvaView* view = nullptr;
};

} // namespace viewtest
