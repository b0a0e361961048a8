// A main frame over a small test view, made the way the document template makes it, with
// scripted UI services and a private registry store.
#pragma once
#include "tests/platform/afxwin/AfxTestUtil.h"

#include "sheet_editor/shell/MainFrm.h"
#include "tests/gui/BuildMenu.h"

#include <memory>
#include <string>
#include <vector>

// Records what the frame hands on to the active view.
class CFrameTestView : public CView {
    DECLARE_DYNCREATE(CFrameTestView)
public:
    struct Insert {
        WCHAR ch;
        std::string face;
    };
    std::vector<Insert> inserts;
    std::vector<UINT> commands;
    std::vector<int> zoomNotifies;

    void OnDraw(CDC* pDC) override;
    afx_msg LRESULT OnInsertString(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTemplate(UINT nID) { commands.push_back(nID); }
    afx_msg void OnSaveFormat() { commands.push_back(461); }
    afx_msg void OnZoomEnter(NMHDR*, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class CFrameTestDoc : public CDocument {
    DECLARE_DYNCREATE(CFrameTestDoc)
};

// The application a frame test runs in: the profile for the bar layout, and the host of the
// frame's state, recording the batch exports asked of it.
class CFrameTestApp : public CWinApp, public CMainFrameHost {
public:
    CFrameTestApp() : CWinApp("Sabrel") { SetRegistryKey("Orvane Pellomark"); }
    CMainFrameState& GetMainFrameState() override { return state; }
    void RunBatchExport(CDocument*, BOOL word) override { exports.push_back(word ? "word" : "ichitaro"); }

    CMainFrameState state;
    std::vector<std::string> exports;
};

class FrameTest : public AfxTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new frame (the previous one closed first).
    CMainFrame* MakeFrame();
    void CloseFrame();
    CFrameTestView* View() { return static_cast<CFrameTestView*>(m_pFrame->GetActiveView()); }
    std::string Picture(const char* name) const { return std::string(name); }

    std::unique_ptr<CFrameTestApp> m_pApp;
    CMainFrame* m_pFrame = nullptr;
    CFrameTestDoc* m_pDoc = nullptr; // the frame's view takes it and the framework deletes it
};

// The menu as text: "id text" per item, "—" per separator, "[text]" per popup, nested by two
// spaces.
std::string RenderMenu(CMenu* pMenu, int depth = 0);
// The command ids of a toolbar's buttons in order (0 for separators without an id).
std::vector<UINT> ButtonIds(CToolBar& bar);
