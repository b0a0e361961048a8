/*
 * Creates, opens and saves the question sheet and governs how long it lives. Loading builds a new
 * sheet apart from the document; only one that loaded goes through AdoptSheet, which empties the
 * document first and then takes the sheet over. The document and its storage each hold a pointer
 * to the current sheet, and the two have to change together. The undo history may refer to the
 * sheet's nodes, so it is cleared before the sheet is deleted. Saving goes from DoSave through
 * OnSaveDocument to SaveFile or SaveCabinet, as m_bStoreAsCabinet says.
 */
#include "sheet_editor/document/TolvaDoc.h"

#include "model/core/Switches.h"
#include "model/draw/DefaultFonts.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "sheet_editor/document/DocumentFiles.h"
#include "sheet_editor/document/DocumentTexts.h"
#include "sheet_editor/document/TolvaCntrItem.h"
#include "platform/afxwin/AfxRes.h"
#include "platform/afxwin/FileDialog.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/View.h"
#include "platform/afxwin/WinApp.h"
#include "storage/FileBounds.h"
#include "storage/cabinet/Cabinet.h"

#include <QFileInfo>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

IMPLEMENT_DYNCREATE(CTolvaDoc, COleDocument)

namespace {

// Deletes the linked files a load read that lie beside the print file under plain names (the
// only ones a print file may name), nothing else.
void DeleteLinkedFilesBeside(const char* path, const std::vector<CString>& files) {
    const std::string p = path ? path : "";
    const size_t slash = p.find_last_of("/\\");
    // A null path or a bare file name has no folder to compare with, so nothing is deleted.
    if (slash == std::string::npos) return;
    const CString folder(p.substr(0, slash + 1).c_str());
    // For a print file /tmp/x/a.qmp the folder is /tmp/x/: a loaded /tmp/x/b.bmp leaves b.bmp for
    // the name test, while /tmp/y/b.bmp already fails the comparison.
    for (const CString& f : files)
        if (f.Left(folder.GetLength()) == folder && IsPlainLinkedFileName(f.Mid(folder.GetLength())))
            std::remove(f);
}

} // namespace

void RemoveEmptySearchRunFolder(const char* lpszHandedOverPath) {
    const std::string p = lpszHandedOverPath ? lpszHandedOverPath : "";
    const size_t slash = p.find_last_of('/');
    if (slash == std::string::npos) return;
    const std::string folder = p.substr(0, slash);
    // When the folder has no further slash, find_last_of gives npos and npos + 1 wraps to 0, so
    // the whole string is taken as the name.
    const std::string name = folder.substr(folder.find_last_of('/') + 1);
    const std::string kPrefix = "ulmarc-";
    // The name must have exactly 7 + 6 = 13 characters: ulmarc-a1B2c3 goes on to the character
    // test, ulmarc-a1B2c is turned away here.
    if (name.size() != kPrefix.size() + 6 || name.compare(0, kPrefix.size(), kPrefix) != 0) return;
    // The cast matters because isalnum is undefined for negative values, which a plain char may
    // hold.
    for (size_t i = kPrefix.size(); i < name.size(); ++i)
        if (!std::isalnum((unsigned char)name[i])) return;
    ::rmdir(folder.c_str()); // only an empty folder goes
}

BEGIN_MESSAGE_MAP(CTolvaDoc, COleDocument)
ON_COMMAND(ID_FILE_SAVE_HTML, OnSaveAsHtml)
ON_COMMAND(ID_FILE_SAVE_WORD, OnSaveAsWord)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_WORD, OnUpdateSaveAsWord)
ON_COMMAND(ID_FILE_SAVE_ICHITARO, OnSaveAsIchitaro)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_ICHITARO, OnUpdateSaveAsIchitaro)
ON_COMMAND(ID_FILE_PAGE_SETUP, OnFilePageSetup)
ON_COMMAND(ID_FORMAT_COLUMNS, OnColumns)
ON_COMMAND(ID_FORMAT_SEPARATE_ANSWERS, OnSeparateAnswers)
ON_COMMAND(ID_FORMAT_CHAR_SPACING, OnCharSpacing)
ON_COMMAND(ID_FORMAT_LINE_SPACING, OnLineSpacing)
ON_COMMAND(ID_VIEW_ANSWER_DISPLAY, OnAnswerDisplay)
ON_COMMAND(ID_INSERT_NAME_FIELD, OnNameField)
END_MESSAGE_MAP()

CTolvaDoc::CTolvaDoc()
    : m_bStoreAsCabinet(TRUE), m_bPreviewRestart(0), m_nPreviewPage(0), m_nPreviewPages(0),
      m_pSheet(nullptr) {
    // The document is the storage's message sink, so messages raised while loading or saving
    // arrive in ShowMessage and end in the same box as the document's own.
    m_Storage.m_pMessages = this;
    // Loaded objects get their items without a document: loading empties the document first.
    m_Storage.m_CreateItem = [] { return static_cast<CEditObjectItem*>(new CTolvaCntrItem); };
    // Neither factory captures the document; AdoptSheet hands the document and the sheet to
    // RegisterSheetItems once the sheet is in place.
    SetEditObjectItemFactory([] { return static_cast<CEditObjectItem*>(new CTolvaCntrItem); });
}

// The sheet is deleted in the body, while m_History is still alive: members are destroyed only
// afterwards, and clearing the history needs both.
CTolvaDoc::~CTolvaDoc() {
    DeleteSheet();
}

void CTolvaDoc::Serialize(CArchive&) {
    // The sheet never goes through the object archive: print files are loaded and saved.
}

// --- undo history ---

int CTolvaDoc::AddUndo(CEditUndoList* pAction) {
    return m_History.AddUndo(pAction);
}

CEditUndoList* CTolvaDoc::GetUndo() {
    return m_History.GetUndo();
}

CEditUndoList* CTolvaDoc::GetRedo() {
    return m_History.GetRedo();
}

// The sheet is passed so that nodes it still holds can be told from those the history has to free,
// so it must still be alive at this call.
void CTolvaDoc::ClearUndo() {
    m_History.ClearUndo(m_pSheet);
}

void CTolvaDoc::PurgeRemovedNodes() {
    m_History.PurgeRemovedNodes(m_pSheet);
}

void CTolvaDoc::AddRemovedNode(CQMXMLNode* pNode) {
    m_History.AddRemovedNode(pNode);
}

// The flag is set after each successful replay and no saved position is kept, so undoing back to
// the state last saved still leaves the document modified.
BOOL CTolvaDoc::ReplayUndo(CUndoViewState* pView) {
    CEditUndoList* action = GetUndo();
    if (!action || !ReplayUndoAction(action, TRUE, pView, &m_History)) return FALSE;
    SetModifiedFlag();
    return TRUE;
}

BOOL CTolvaDoc::ReplayRedo(CUndoViewState* pView) {
    CEditUndoList* action = GetRedo();
    if (!action || !ReplayUndoAction(action, FALSE, pView, &m_History)) return FALSE;
    SetModifiedFlag();
    return TRUE;
}

void CTolvaDoc::OnSheetReordered() {
    // Nodes the reorder dropped stay until the next clearing: the caret may stand in one.
    m_History.DropActions();
}

// --- the sheet ---

CEditPrint* CTolvaDoc::NewSheet() {
    // The sink is set before anything is loaded, so nodes retired during the load reach the
    // history as well. The sheet keeps the address of m_History and must therefore not outlive the
    // document, even when LoadSheetAside has given it to a caller.
    CEditPrint* sheet = new CEditPrint;
    sheet->SetRetiredNodeSink(&CUndoHistory::RetiredNodeSink, &m_History);
    return sheet;
}

void CTolvaDoc::DeleteSheet() {
    // The history may hold nodes that only the sheet frees, and nodes the sheet no longer holds.
    ClearUndo();
    delete m_pSheet;
    m_pSheet = nullptr;
    // The storage's pointer would dangle after the delete.
    if (m_Storage.m_pSheet) m_Storage.m_pSheet = nullptr;
}

// The views are told last, when GetEditPrint already returns null, so a view handling HINT_EMPTIED
// must not count on a sheet. The cabinet format becomes the default again here, which
// OnOpenDocument has to allow for.
void CTolvaDoc::DeleteContents() {
    DeleteSheet();
    m_bStoreAsCabinet = TRUE;
    COleDocument::DeleteContents();
    UpdateAllViews(nullptr, HINT_EMPTIED);
}

// The hook runs after the listed views, and also when its own view sent the update; pSender is
// passed on so that it can tell.
void CTolvaDoc::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    COleDocument::UpdateAllViews(pSender, lHint, pHint);
    if (m_UpdateHook) m_UpdateHook(pSender, lHint, pHint);
}

// A view set in m_pFirstView wins over the list. Of the list only the first view is looked at, so
// the result is also null when that one does not implement ITolvaDocView.
ITolvaDocView* CTolvaDoc::GetFirstDocView() const {
    if (m_pFirstView) return m_pFirstView;
    POSITION pos = GetFirstViewPosition();
    return pos ? dynamic_cast<ITolvaDocView*>(GetNextView(pos)) : nullptr;
}

// Takes ownership of the sheet. DeleteContents has to come first: it deletes whatever m_pSheet
// points to, which after the assignment would be the new sheet. For the same reason the sheet the
// document already holds must not be passed in.
void CTolvaDoc::AdoptSheet(CEditPrint* pSheet) {
    DeleteContents();
    m_pSheet = pSheet;
    m_Storage.m_pSheet = pSheet;
    RegisterSheetItems(this, pSheet);
}

void CTolvaDoc::OnItemDataChanged(COleClientItem*) {
    SetModifiedFlag(TRUE);
}

void CTolvaDoc::ShowDocMessage(const WCHAR* text) {
    AfxGetUiServices()->MessageBox(AfxGetMainWnd(), CString(text), CString(kAppCaption), MB_OK);
}

void CTolvaDoc::ShowMessage(const CStringW& text) {
    ShowDocMessage(text.GetString());
}

BOOL CTolvaDoc::OnNewDocument() {
    if (!COleDocument::OnNewDocument()) return FALSE;
    std::unique_ptr<CEditPrint> sheet(NewSheet());
    m_Storage.SetPath(GetPathName());
    if (!LoadTemplate(sheet.get(), IsNewSheetVertical())) {
        // The new sheet is freed on this return, so the storage is pointed back at the document's
        // own.
        m_Storage.m_pSheet = m_pSheet;
        ShowDocMessage(kNewSheetFailed);
        return FALSE;
    }
    // New text takes the program's default font in the sheet's writing direction.
    LOGFONTA font;
    GetDefaultFont(&font, sheet->m_Layout.nVertical);
    // A negative lfHeight asks for character height instead of cell height. Taking abs first gives
    // the same result for either sign: 14 and -14 both become -14.
    font.lfHeight = -std::abs(GetDefaultFontSize());
    // Top-level children that are not sentences keep their fonts, and the loop itself goes no
    // deeper than a sentence's direct children.
    for (CQMXMLNode* child : sheet->GetChildren()) {
        auto* part = dynamic_cast<CEditSentence*>(child);
        if (!part) continue;
        for (CQMXMLNode* c : part->GetChildren()) static_cast<CEditNode*>(c)->SetLogFont(&font, nullptr);
    }
    AdoptSheet(sheet.release());
    return TRUE;
}

// --- opening ---

BOOL CTolvaDoc::LoadFile(const char* path, BOOL bCabinet) {
    // The new sheet replaces the current one only when it loaded: a damaged file loses nothing.
    CEditPrint* sheet = LoadSheetAside(path, bCabinet);
    if (!sheet) return FALSE;
    AdoptSheet(sheet);
    return TRUE;
}

CEditPrint* CTolvaDoc::LoadSheetAside(const char* path, BOOL bCabinet) {
    // A load overwrites the global writing direction and the storage's flags and path, which the
    // current sheet still uses. These copies restore them after a failure; after a success the
    // loaded values stay.
    const int vertical = SheetIsVertical;
    const int storageVertical = m_Storage.m_bSheetIsVertical;
    const int reSearch = m_Storage.m_bReSearch;
    const CString oldPath = m_Storage.m_strPath;
    std::unique_ptr<CEditPrint> sheet;
    BOOL ok = FALSE;
    try {
        sheet.reset(NewSheet());
        // This list is not restored on failure: OnOpenDocument reads it after a failed load too,
        // to delete the linked files of a handed-over sheet.
        m_Storage.ClearLoadedFiles();
        if (!bCabinet) {
            ok = LoadXml(sheet.get(), path);
        } else {
            CPrivateFolder folder(GetTempFolder());
            if (folder.IsMade()) {
                CExtractedFiles extracted;
                ExtractCabinet(path, folder.GetPath(), &extracted);
                if (extracted.m_bTooLarge) ShowMessage(FileTooLargeText(path));
                // The first file unpacked is taken as the print file, and a cabinet that yields
                // none counts as a failed load. The unpacked files are deleted right after
                // LoadXml, so the sheet must not need them on disk later.
                ok = !extracted.m_strFirst.IsEmpty() && LoadXml(sheet.get(), extracted.m_strFirst);
                // What this unpacking created goes again, and only that.
                for (const CString& f : extracted.m_Created) std::remove(f);
            }
        }
    } catch (...) {
        ok = FALSE;
    }
    if (ok) {
        // Even after a success the storage goes back to the current sheet, because the new one is
        // not the document's until AdoptSheet or ExchangeEditPrint takes it.
        m_Storage.m_pSheet = m_pSheet;
        return sheet.release();
    }
    SheetIsVertical = vertical;
    m_Storage.m_bSheetIsVertical = storageVertical;
    m_Storage.m_bReSearch = reSearch;
    m_Storage.SetPath(oldPath);
    m_Storage.m_pSheet = m_pSheet;
    return nullptr;
}

// Unlike AdoptSheet this tells no views and registers no embedded items. Actions in the history
// may still refer to nodes of the sheet handed back, which matters before that one is freed.
CEditPrint* CTolvaDoc::ExchangeEditPrint(CEditPrint* pSheet) {
    CEditPrint* old = m_pSheet;
    m_pSheet = pSheet;
    m_Storage.m_pSheet = pSheet;
    return old;
}

BOOL CTolvaDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    // Every failure leaves the sheet on screen and the modified flag as they were, so that the
    // frame knows the old content is intact.
    const BOOL wasModified = IsModified();
    BeginWaitCursor();
    SetModifiedFlag(TRUE);
    char lead[4] = {};
    UINT got = 0;
    ULONGLONG length = 0;
    {
        // The surrounding braces close the file before LoadFile is given the same path and before
        // a handed-over file is removed.
        CFile file;
        CFileException error;
        if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &error)) {
            SetModifiedFlag(wasModified);
            EndWaitCursor();
            ReportSaveLoadException(lpszPathName, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
            return FALSE;
        }
        try {
            length = file.GetLength();
            got = file.Read(lead, 4);
        } catch (CException* e) {
            // The error is not reported here: got is still 0, so the size test below fails and the
            // user sees the general read failure.
            e->Delete();
        }
    }
    BOOL ok = FALSE;
    // A file of four bytes or fewer cannot hold more than the signature; it is refused without a
    // load, and then it is not consumed in run mode 1 either.
    if (got == 4 && length > 4) {
        const BOOL cabinet = IsCabinetSignature(lead);
        ok = LoadFile(lpszPathName, cabinet);
        // This has to follow LoadFile, since adopting the sheet runs DeleteContents, which sets
        // the member to TRUE. A plain print file is thus saved as a plain one again.
        if (ok) m_bStoreAsCabinet = cabinet;
        // The search handed the file over to be consumed, whatever the load gave: the file and
        // the linked files the load read.
        if (GetRunMode() == 1 && !cabinet) {
            // The folder comes last because rmdir removes it only when both the print file and the
            // linked files are gone.
            std::remove(lpszPathName);
            DeleteLinkedFilesBeside(lpszPathName, m_Storage.GetLoadedFiles());
            RemoveEmptySearchRunFolder(lpszPathName);
        }
    }
    EndWaitCursor();
    if (!ok) {
        SetModifiedFlag(wasModified);
        ShowDocMessage(kReadFailed);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CTolvaDoc::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
    // A sheet handed over by the search is not a file of the user's.
    COleDocument::SetPathName(lpszPathName, GetRunMode() == 1 ? FALSE : bAddToMRU);
}

// --- saving ---

BOOL CTolvaDoc::SaveFile(const char* path) {
    // An open name-field edit is ended before writing, so that the file holds its result. Cabinets
    // get this too, as SaveCabinet writes its print file through here.
    if (ITolvaDocView* view = GetFirstDocView())
        if (view->GetEditMode() == 4) view->EndNameFieldEdit();
    if (!m_pSheet) return FALSE;
    return SaveXml(m_pSheet, path);
}

BOOL CTolvaDoc::SaveCabinet(const char* path) {
    const CSplitPath target(path);
    CPrivateFolder folder(GetTempFolder());
    if (!folder.IsMade() || !m_pSheet) return FALSE;
    const CString printFile = folder.GetPath() + target.m_strTitle + ".qmp";
    BOOL ok = SaveFile(printFile);
    if (ok) {
        // The print file must be the first entry, because LoadSheetAside takes the first file
        // unpacked as the sheet.
        std::vector<CString> entries{printFile};
        for (const CString& f : m_pSheet->m_WrittenFiles)
            if (!f.IsEmpty()) entries.push_back(f);
        ok = MakeCabinet((int)entries.size(), entries.data(), target.m_strFolder, target.m_strName);
    }
    // The loose files go whether or not the cabinet was made, but only after MakeCabinet has read
    // them.
    m_pSheet->DeleteWrittenFiles();
    std::remove(printFile);
    return ok;
}

BOOL CTolvaDoc::OnSaveDocument(LPCTSTR lpszPathName) {
    BOOL ok = FALSE;
    BeginWaitCursor();
    try {
        // A null or empty path leaves ok FALSE and ends in the same message as a failed write.
        if (lpszPathName && *lpszPathName)
            ok = m_bStoreAsCabinet ? SaveCabinet(lpszPathName) : SaveFile(lpszPathName);
    } catch (...) {
        ok = FALSE;
    }
    EndWaitCursor();
    if (!ok) {
        ShowDocMessage(kSaveFailed);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CTolvaDoc::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
    CString path = lpszPathName ? lpszPathName : "";
    if (path.IsEmpty()) {
        CSaveDialogRequest request;
        request.m_strTitle = bReplace ? AfxLoadString(AFX_IDS_SAVEFILE) : CString(kSaveCopyTitle);
        request.m_strFileName = GetPathName();
        // Only a real save gets a suggested name for an untitled document; for a copy the field
        // stays empty.
        if (request.m_strFileName.IsEmpty() && bReplace)
            request.m_strFileName = CString(kUntitledFile) + "." + kDefaultExtension;
        request.m_strDefExt = kDefaultExtension;
        request.m_nFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
        const CString pattern = CString("*.") + kDefaultExtension;
        request.m_Filters = {{CString(u"プリントファイル(") + pattern + ")", pattern},
                             {CString(u"HTMLファイル(*.htm)"), "*.htm"},
                             {CString(u"テキストファイル(*.txt)"), "*.txt"},
                             {AfxLoadString(AFX_IDS_ALLFILTER), "*.*"}};
        if (RunSaveDialog(request) != IDOK || request.m_strPath.IsEmpty()) return FALSE;
        path = request.m_strPath;
        // Other formats leave the document's own path and modified state as they are.
        const CString title = CSplitPath(path).m_strName;
        // The filter index counts from 1, so 2 and 3 are the HTML and text entries above, while 1
        // and 4 go on to the document's own format. Reordering m_Filters means changing these
        // numbers.
        if (request.m_nFilterIndex == 2) return SaveAsHtml(title, path);
        if (request.m_nFilterIndex == 3) return SaveAsText(title, path);
        // A path picked in the dialog gets a cabinet even if the sheet was opened from plain print
        // XML; a path passed in keeps the current format.
        m_bStoreAsCabinet = TRUE;
    }
    // The file at the path is replaced only by a complete one: a failure leaves it as it was.
    if (!OnSaveDocument(path)) return FALSE;
    if (bReplace) SetPathName(path);
    return TRUE;
}

// TRUE lets the caller go on to discard the document. A save that fails or is cancelled in its
// dialog returns FALSE just like IDCANCEL, while IDNO falls out of the switch and gives up the
// changes.
BOOL CTolvaDoc::SaveModified() {
    if (!IsModified()) return TRUE;
    CString name = GetTitle();
    // The prompt shows the file name without its folder, then falls back to the title, then to the
    // library's untitled text.
    if (!GetPathName().IsEmpty())
        name = AnsiFromQString(QFileInfo(QString::fromLocal8Bit(GetPathName().GetString())).fileName());
    if (name.IsEmpty()) name = AfxLoadString(AFX_IDS_UNTITLED);
    switch (AskToSaveChanges(name)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    }
    return TRUE;
}

// --- surroundings ---

CString CTolvaDoc::GetTempFolder() const {
    return AfxGetUiServices()->GetTempFolder();
}
