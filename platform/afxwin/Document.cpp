/*
 * Holds a document's life from loading to closing, together with its list of views and, for
 * COleDocument, its items. Commands for saving and closing pass through SaveModified and DoSave,
 * which settle the name and leave the file work to OnSaveDocument. Loading and saving both run
 * Serialize over an archive and turn exceptions into a message and FALSE. With m_bAutoDelete set,
 * a document closes and deletes itself when its last view goes, so callers must not touch it after
 * RemoveView or OnCloseDocument.
 */
#include "platform/afxwin/Document.h"

#include <QFileInfo>

#include "platform/afx/Exception.h"
#include "platform/afxwin/AfxRes.h"
#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/DocTemplate.h"
#include "platform/afxwin/FileDialog.h"
#include "platform/afxwin/FrameWnd.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/View.h"
#include "platform/afxwin/WinApp.h"

#include <cstdio>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CDocItem, CCmdTarget)
IMPLEMENT_DYNAMIC(COleDocument, CDocument)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument() {
    // Views left over lose their document.
    for (POSITION pos = GetFirstViewPosition(); pos;) GetNextView(pos)->m_pDocument = nullptr;
    // Clearing the list directly, not through RemoveView, keeps OnChangedViewList from starting a
    // close on an object already being destroyed.
    m_viewList.RemoveAll();
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
    m_strTitle = lpszTitle;
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* v = GetNextView(pos);
        if (CFrameWnd* f = v->GetParentFrame()) f->OnUpdateFrameTitle(TRUE);
    }
}

// The title becomes the bare file name, so "/home/u/a.dat" shows as "a.dat". A null path is stored
// as empty and stays out of the recent files.
void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
    m_strPathName = lpszPathName ? lpszPathName : "";
    const QString file = QFileInfo(QString::fromLocal8Bit(m_strPathName.GetString())).fileName();
    SetTitle(AnsiFromQString(file));
    if (bAddToMRU && !m_strPathName.IsEmpty())
        if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(m_strPathName);
}

// A null view or one already listed is ignored, so each view is in the list at most once.
void CDocument::AddView(CView* pView) {
    if (!pView || m_viewList.Find(pView)) return;
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
    POSITION pos = m_viewList.Find(pView);
    if (!pos) return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    // May delete this document when that was the last view, so no member may be used after it.
    OnChangedViewList();
}

void CDocument::OnChangedViewList() {
    if (m_viewList.IsEmpty() && m_bAutoDelete) OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* v = GetNextView(pos);
        if (v != pSender) v->OnUpdate(pSender, lHint, pHint);
    }
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The old content is deleted once the file is open, so a path that cannot be opened leaves the
// document as it was. A failure while reading ends with an empty document.
BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    // Stays TRUE if reading fails, which tells CSingleDocTemplate::OpenDocumentFile that the old
    // content is gone.
    SetModifiedFlag(TRUE);
    try {
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        file.Abort();
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Writes a temporary file beside the target, for example "a.dat.tmp4321" for process 4321, and
// renames it to the target at the end. A failed write therefore leaves the earlier file untouched.
BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName) {
    const CString target = lpszPathName ? lpszPathName : "";
    const CString temp = target + ".tmp" + CString(std::to_string(::getpid()));
    CFile file;
    CFileException fe;
    if (!file.Open(temp, CFile::modeCreate | CFile::modeWrite, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store);
        Serialize(ar);
        ar.Close();
        // Closing comes before the rename and inside the try, so an error in the last flush is
        // caught while the target still holds the old data.
        file.Close();
        CFile::Rename(temp, target);
    } catch (CException* e) {
        file.Abort();
        std::remove(temp.GetString());
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL, UINT nIDPDefault) {
    char msg[512] = {};
    // The exception's own text comes first; the caller's default message stands in when there is
    // none.
    if (!e || !e->GetErrorMessage(msg, sizeof msg)) {
        AfxMessageBox(nIDPDefault, MB_ICONEXCLAMATION);
        return;
    }
    (void)lpszPathName;
    AfxMessageBox(msg, MB_ICONEXCLAMATION);
}

// Destroys the frames with their views, empties the document and, if it deletes itself, ends with
// delete this. It does not ask about changes, so callers run SaveModified beforehand.
void CDocument::OnCloseDocument() {
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE; // destroying the frames must not delete this yet
    while (!m_viewList.IsEmpty()) {
        CView* v = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* f = v->GetParentFrame();
        if (f) {
            PreCloseFrame(f);
            f->DestroyWindow();
        } else {
            v->DestroyWindow();
        }
        // A view that did not detach itself while being destroyed is taken off here; otherwise the
        // loop would meet it again at the head and not end.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == v) RemoveView(v);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete) delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd*) {
    return SaveModified();
}

// TRUE means the caller may go on and drop the content: nothing was changed, the user declined to
// save, or the save worked. Cancelling the question, cancelling the file name prompt or failing to
// write all give FALSE.
BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    CString name =
        m_strPathName.IsEmpty()
            ? m_strTitle
            : AnsiFromQString(QFileInfo(QString::fromLocal8Bit(m_strPathName.GetString())).fileName());
    if (name.IsEmpty()) name = AfxLoadString(AFX_IDS_UNTITLED);
    switch (AfxMessageBox(AfxFormatString1(AFX_IDP_ASK_TO_SAVE, name), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::DoFileSave() {
    // A null name makes DoSave prompt, so a document without a path is asked for one on its first
    // save.
    return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString());
}

// An empty name prompts, offering the current path or, without one, the title. With bReplace FALSE
// the file is written but the document keeps its path and title.
BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
    CString newName = lpszPathName ? lpszPathName : "";
    if (newName.IsEmpty()) {
        CDocTemplate* t = GetDocTemplate();
        newName = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
        CString ext;
        // The template's extension is added only to a name without a dot: "Untitled" with ".dat"
        // is offered as "Untitled.dat".
        if (t && t->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty() && newName.Find('.') < 0)
            newName += ext;
        CWinApp* app = AfxGetApp();
        if (!app ||
            !app->DoPromptFileName(newName, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, t))
            return FALSE;
    }
    // The path changes after a successful write, so a failed Save As leaves the document tied to
    // its earlier file.
    if (!OnSaveDocument(newName)) return FALSE;
    if (bReplace) SetPathName(newName);
    return TRUE;
}

// Commands the document does not handle go on to its template.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose() {
    if (!SaveModified()) return;
    // Must stay the last statement, as the document may be deleted by it.
    OnCloseDocument();
}

void CDocument::OnFileSave() {
    DoFileSave();
}

void CDocument::OnFileSaveAs() {
    DoSave(nullptr);
}

CDocItem::~CDocItem() {
    // Taking itself off the list is what lets the document's delete loops end, since they delete
    // the head until the list is empty.
    if (m_pDocument) m_pDocument->RemoveItem(this);
}

COleDocument::COleDocument() = default;

// The items go here because they call RemoveItem on this object, which needs the list still alive;
// the base destructor would be too late.
COleDocument::~COleDocument() {
    while (!m_docItemList.IsEmpty()) delete static_cast<CDocItem*>(m_docItemList.GetHead());
}

// From here on the document owns the item and deletes it in DeleteContents or its destructor.
// RemoveItem gives it back without deleting it.
void COleDocument::AddItem(CDocItem* pItem) {
    if (!pItem || m_docItemList.Find(pItem)) return;
    m_docItemList.AddTail(pItem);
    pItem->m_pDocument = this;
}

void COleDocument::RemoveItem(CDocItem* pItem) {
    POSITION pos = m_docItemList.Find(pItem);
    if (!pos) return;
    m_docItemList.RemoveAt(pos);
    pItem->m_pDocument = nullptr;
}

void COleDocument::DeleteContents() {
    while (!m_docItemList.IsEmpty()) delete static_cast<CDocItem*>(m_docItemList.GetHead());
}
