// The preview selection's owner and the detail view.
#include "question_search/MDlgPreview.h"

#include "platform/afxwin/Icon.h"
#include "platform/afxwin/WndState.h"
#include "question_search/data/PathManager.h"
#include "question_search/data/selection/WizardDataStorage.h"

#include <algorithm>

namespace {

// Keeps a dialog with one print file viewer and owns a replaceable selection object. OnInitDialog
// reads the stored file path, so the path has to be set before the dialog opens. Opening creates
// the viewer, shows the file, places the window and lays out the children, and size messages
// repeat that layout. Closing stores the placement in the object, so the same object opens again
// where it was.
const int kButtonFromRight = 120;
const int kButtonFromBottom = 35;
const int kBelowViewer = 50;
const int kInset = 10;
const int kMinTrackWidth = 320;
const int kMinTrackHeight = 240;

} // namespace

BEGIN_MESSAGE_MAP(CMDlgPreviewBase, CDialog)
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CMDlgPreviewBase::CMDlgPreviewBase(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

CMDlgPreviewBase::~CMDlgPreviewBase() {
    delete m_pSelection;
}

void CMDlgPreviewBase::CreatePreviewSelection() {
    // Pointers handed out earlier by GetPreviewSelection are invalid from here on.
    delete m_pSelection;
    m_pSelection = NewPreviewSelection();
}

BOOL CMDlgPreviewBase::OnInitDialog() {
    CDialog::OnInitDialog();
    // The layer has no WM_SETICON; its own call sets a top-level window's big icon.
    QmSetWindowIcon(this, LoadIcon(nullptr, MAKEINTRESOURCEA(IDI_PREVIEW_DETAIL)));
    CPathManager* paths = CPathManager::GetInstance();
    // Must come before Create, which loads the library from this folder.
    m_Viewer.SetLibraryFolder(paths ? paths->GetInstPath() : CString());
    try {
        CRect client;
        GetClientRect(&client);
        m_Viewer.Create(IDC_PREVIEW_VIEWER, client, this);
        m_Viewer.ShowFile(m_strFilePath);
    } catch (QmpViewerException& e) {
        // A failed load or picture is only reported, and the dialog stays open without a picture.
        e.ShowMessage();
    }
    if (m_bPlaced) {
        SetWindowPlacement(&m_Placement);
    } else if (CWnd* parent = GetParent()) {
        CRect r;
        parent->GetWindowRect(&r);
        r.DeflateRect(kInset, kInset);
        MoveWindow(&r);
    }
    CRect client;
    GetClientRect(&client);
    LayoutChildren(client.Width(), client.Height());
    return TRUE;
}

void CMDlgPreviewBase::LayoutChildren(int cx, int cy) {
    if (CWnd* button = GetDlgItem(IDOK)) {
        CRect r;
        button->GetWindowRect(&r);
        button->MoveWindow(cx - kButtonFromRight, cy - kButtonFromBottom, r.Width(), r.Height());
    }
    // A size message can arrive before OnInitDialog has created the viewer.
    if (m_Viewer.GetSafeHwnd()) {
        // A client 40 high would give 40 - 50 = -10, so the height stops at 0.
        m_Viewer.MoveWindow(0, 0, cx, std::max(cy - kBelowViewer, 0));
        m_Viewer.SetFocus();
    }
}

void CMDlgPreviewBase::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    LayoutChildren(cx, cy);
}

void CMDlgPreviewBase::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    lpMMI->ptMinTrackSize = POINT{kMinTrackWidth, kMinTrackHeight};
}

void CMDlgPreviewBase::OnDestroy() {
    m_Placement.length = sizeof m_Placement;
    m_bPlaced = GetWindowPlacement(&m_Placement) != FALSE;
    CDialog::OnDestroy();
}

CWDSSelectQuestion* CMDlgPreview::NewPreviewSelection() {
    return new CWDSSelectQuestion;
}
