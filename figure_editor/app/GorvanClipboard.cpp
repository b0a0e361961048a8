// Copy and paste of figures through the private clipboard format "Gorvan Object": an object
// archive of a count and the figures, in selection order. Data on the clipboard comes from any
// program, so paste builds only the two plain figure classes and takes all or nothing: a foreign
// class, an embedded object (which the figure XML could not keep), a count the data does not
// hold or a cut-off stream leaves the document as it was.
#include "figure_editor/app/GorvanClipboard.h"

#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/objects/DrawObj.h"
#include "platform/afx/Archive.h"
#include "platform/afx/Exception.h"
#include "platform/afx/MemFile.h"
#include "platform/afx/SharedFile.h"
#include "platform/afxwin/UiServices.h"
#include "platform/ole/clipboard/OleDataSource.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr UINT kArchiveBuffer = 4096;

// Registered before the application object runs, as the other programs find it by name.
const UINT g_cfGorvanObject = RegisterClipboardFormat(kGorvanClipboardFormatName);

// The class library's report of a failed paste; nothing else is said.
void ReportPasteFailure(CException* e) {
    char text[256] = {0};
    if (!e->GetErrorMessage(text, sizeof text) || !*text) std::strcpy(text, "Unexpected file format.");
    AfxGetUiServices()->MessageBox(nullptr, CString(text), CString(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

UINT GorvanClipboardFormat() {
    return g_cfGorvanObject;
}

HGLOBAL WriteFigureArchive(const CObList& figures) {
    CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, kArchiveBuffer);
    {
        CArchive ar(&file, CArchive::store, kArchiveBuffer);
        ar.WriteCount((DWORD)figures.GetCount());
        for (POSITION pos = figures.GetHeadPosition(); pos;) ar.WriteObject(figures.GetNext(pos));
        ar.Close();
    }
    return file.Detach();
}

BOOL ReadFigureArchive(const BYTE* pData, size_t nSize, CGorvanDoc* pDoc, std::vector<CDrawObj*>* pFigures) {
    std::vector<std::unique_ptr<CDrawObj>> read;
    try {
        CMemFile file(const_cast<BYTE*>(pData), (UINT)nSize);
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        ar.m_pDocument = pDoc;
        const DWORD count = ar.ReadCount();
        for (DWORD i = 0; i < count; ++i) {
            CObject* ob = ar.ReadObjectOf({RUNTIME_CLASS(CDrawRect), RUNTIME_CLASS(CDrawPoly)});
            read.emplace_back(static_cast<CDrawObj*>(ob));
        }
        ar.Close();
    } catch (CException* e) {
        ReportPasteFailure(e);
        e->Delete();
        return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    for (auto& p : read) pFigures->push_back(p.release());
    return TRUE;
}

BOOL CGorvanView::CopySelection() {
    HGLOBAL block = nullptr;
    try {
        block = WriteFigureArchive(m_selection);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    if (!block) return FALSE;
    COleDataSource source;
    source.CacheGlobalData((CLIPFORMAT)GorvanClipboardFormat(), block);
    return source.SetClipboard();
}

BOOL CGorvanView::PasteFromData(const BYTE* pData, size_t nSize) {
    CGorvanDoc* doc = GetDocument();
    std::vector<CDrawObj*> figures;
    if (!doc || !ReadFigureArchive(pData, nSize, doc, &figures)) return FALSE;
    for (CDrawObj* p : figures) {
        m_selection.AddTail(p);
        doc->Add(p);
    }
    return TRUE;
}

void CGorvanView::OnEditPaste() {
    CGorvanDoc* doc = GetDocument();
    if (!doc) return;
    OnUpdate(nullptr, kHintList, &m_selection);
    m_selection.RemoveAll();
    std::vector<BYTE> data;
    if (!AfxGetUiServices()->GetClipboard(GorvanClipboardFormat(), data)) return;
    if (!PasteFromData(data.data(), data.size()) || m_selection.IsEmpty()) return;
    doc->SetModifiedFlag(TRUE);
    doc->UpdateAllViews(nullptr, kHintList, &m_selection);
    doc->TakeSnapshot();
}

void CGorvanView::OnUpdateEditPaste(CCmdUI* pCmdUI) {
    pCmdUI->Enable(AfxGetUiServices()->HasClipboardFormat(GorvanClipboardFormat()));
}
