/*
 * Ties a document class to its frame and view classes and opens documents through them.
 * OpenDocumentFile drives the rest: it reuses or creates the document, makes a frame when none is
 * at hand, fills the document from a file or as new, then lets the frame do its initial update.
 * Template and document point at each other, so AddDocument and RemoveDocument must keep both ends
 * in step. Code that walks the documents goes through GetFirstDocPosition and GetNextDoc, which in
 * the single-document template yield at most one.
 */
#include "platform/afxwin/DocTemplate.h"

#include <QFileInfo>

#include "platform/afxwin/AfxRes.h"
#include "platform/afxwin/Document.h"
#include "platform/afxwin/FrameWnd.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/View.h"
#include "platform/afxwin/WinApp.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {
    m_strDocStrings = AfxLoadString(nIDResource);
}

// Skips one newline for each part before the wanted one. With "App\nDoc\nNew" and docName (1), the
// newline at 3 sets start to 4, the next is at 7, and Mid(4, 3) gives "Doc". A part that is
// present but empty still returns TRUE, while FALSE means the string has too few parts, so callers
// test for both.
BOOL CDocTemplate::GetDocString(CString& rString, enum DocStringIndex index) const {
    rString.Empty();
    int start = 0;
    for (int i = 0; i < (int)index; ++i) {
        int nl = m_strDocStrings.Find('\n', start);
        if (nl < 0) return FALSE;
        start = nl + 1;
    }
    int end = m_strDocStrings.Find('\n', start);
    rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return TRUE;
}

// An open document matches on its exact path, case included. Otherwise an extension from the
// template's list gives yesAttemptNative, and any other path still gets yesAttemptForeign rather
// than a refusal.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) {
    rpDocMatch = nullptr;
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* d = GetNextDoc(pos);
        if (!d->GetPathName().IsEmpty() && d->GetPathName() == lpszPathName) {
            rpDocMatch = d;
            return yesAlreadyOpen;
        }
    }
    CString exts;
    if (GetDocString(exts, filterExt) && !exts.IsEmpty()) {
        CString path(lpszPathName);
        int dot = path.ReverseFind('.'), slash = path.ReverseFind('/');
        // A dot counts only after the last slash: "/a.b/file" has its dot at 2 and slash at 4, so
        // the extension is empty. The entries are compared with their leading dot, as in
        // ".abc;.def".
        CString ext = dot > slash ? path.Mid(dot) : CString();
        for (int start = 0; start <= exts.GetLength();) {
            int semi = exts.Find(';', start);
            CString one = semi < 0 ? exts.Mid(start) : exts.Mid(start, semi - start);
            // Empty entries are skipped, since one would otherwise match a path that has no
            // extension.
            if (!one.IsEmpty() && ext.CompareNoCase(one) == 0) return yesAttemptNative;
            if (semi < 0) break;
            start = semi + 1;
        }
    }
    return yesAttemptForeign;
}

// The new document is registered through the virtual AddDocument, so a derived template records it
// as well. Null means there is no class, or it did not make a CDocument.
CDocument* CDocTemplate::CreateNewDocument() {
    if (!m_pDocClass) return nullptr;
    CObject* o = m_pDocClass->CreateObject();
    if (!o || !o->IsKindOf(RUNTIME_CLASS(CDocument))) {
        delete o;
        return nullptr;
    }
    auto* doc = static_cast<CDocument*>(o);
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (!m_pFrameClass) return nullptr;
    CObject* o = m_pFrameClass->CreateObject();
    if (!o || !o->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        delete o;
        return nullptr;
    }
    auto* frame = static_cast<CFrameWnd*>(o);
    // A frame that fails to load has deleted itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
    pDoc->m_pDocTemplate = this;
}

// A document that meanwhile belongs to another template keeps that link.
void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    if (pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
}

BOOL CDocTemplate::SaveAllModified() {
    for (POSITION pos = GetFirstDocPosition(); pos;)
        if (!GetNextDoc(pos)->SaveModified()) return FALSE;
    return TRUE;
}

// Starts again from the first position after each close, because OnCloseDocument may delete the
// document, whose destructor calls RemoveDocument. Nothing is asked or saved here; SaveAllModified
// does that.
void CDocTemplate::CloseAllDocuments(BOOL) {
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* d = GetNextDoc(pos);
        d->OnCloseDocument();
        pos = GetFirstDocPosition(); // the list changed
    }
}

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    // The document may outlive the template, and its destructor would otherwise call
    // RemoveDocument on a dead object.
    if (m_pOnlyDoc) m_pOnlyDoc->m_pDocTemplate = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const {
    // The value 1 is just a non-null marker for "there is a document" and must not be
    // dereferenced.
    return m_pOnlyDoc ? reinterpret_cast<POSITION>((uintptr_t)1) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
    CDocument* d = rPos ? m_pOnlyDoc : nullptr;
    // Clearing the position ends the caller's loop after the one document.
    rPos = nullptr;
    return d;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString title;
    if (!GetDocString(title, docName) || title.IsEmpty()) title = AfxLoadString(AFX_IDS_UNTITLED);
    pDocument->SetTitle(title);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* doc = nullptr;
    CFrameWnd* frame = nullptr;
    BOOL created = FALSE;
    if (m_pOnlyDoc) {
        doc = m_pOnlyDoc;
        // The reused document is about to lose its content, so a cancelled or failed save stops
        // the opening with everything still in place.
        if (!doc->SaveModified()) return nullptr;
        POSITION pos = doc->GetFirstViewPosition();
        CView* v = pos ? doc->GetNextView(pos) : nullptr;
        frame = v ? v->GetParentFrame() : nullptr;
    } else {
        doc = CreateNewDocument();
        created = TRUE;
    }
    if (!doc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    if (!frame) {
        // If the frame fails after its view was attached, removing that view empties the view
        // list, and OnChangedViewList would then delete the document. Holding the flag off keeps
        // doc valid for the restore below and for the single delete on failure.
        const BOOL autoDelete = doc->m_bAutoDelete;
        doc->m_bAutoDelete = FALSE;
        frame = CreateNewFrame(doc, nullptr);
        doc->m_bAutoDelete = autoDelete;
        if (!frame) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            if (created) delete doc;
            return nullptr;
        }
    }
    if (!lpszPathName) {
        SetDefaultTitle(doc);
        if (!bMakeVisible) doc->m_bEmbedded = TRUE;
        if (!doc->OnNewDocument()) {
            if (created) frame->DestroyWindow();
            return nullptr;
        }
    } else {
        // The flag doubles as a signal from OnOpenDocument. The base version leaves it FALSE when
        // the file cannot be opened, so the old content is intact and gets its former state back;
        // it sets it TRUE once the old content has been deleted, which leads to the empty document
        // instead.
        const BOOL wasModified = doc->IsModified();
        doc->SetModifiedFlag(FALSE);
        if (!doc->OnOpenDocument(lpszPathName)) {
            if (created) {
                frame->DestroyWindow(); // takes the document with it
            } else if (!doc->IsModified()) {
                doc->SetModifiedFlag(wasModified);
            } else {
                // The old content is gone: start over with an empty document.
                SetDefaultTitle(doc);
                doc->OnNewDocument();
            }
            return nullptr;
        }
        doc->SetPathName(lpszPathName);
    }
    CWinApp* app = AfxGetApp();
    // The first frame becomes the main window before its initial update, so code run by that
    // update can already find it. An existing main window is not replaced.
    if (created && app && !app->m_pMainWnd) app->m_pMainWnd = frame;
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
