// The sheet editor's document: the question sheet being edited, how it is opened, created and
// saved (plain print XML or a cabinet with its linked files), its undo history, and the
// document-level commands (page setup, spacing, answer display, name field, other formats).
#pragma once
#include "platform/afxwin/Document.h"
#include "platform/ole/OleClientItem.h"
#include "sheet_editor/document/DocumentDialogs.h"
#include "storage/PrintStorage.h"
#include "storage/history/UndoHistory.h"
#include "storage/history/UndoReplay.h"

#include <functional>

class CEditNode;
class CEditPrint;
class CEditUndoList;
class CQMXMLNode;
class CWnd;

// Update hints the document, the container item and the view send to the views.
enum {
    HINT_RELAYOUT = 0,    // relayout, scroll range and repaint
    HINT_OBJECT_RECT = 1, // one embedded object's rectangle changed (hint object: its node)
    HINT_EMPTIED = 2,     // the document was emptied: view state reset only
    HINT_PAGE_SETUP = 3,  // as 0
    HINT_ZOOM = 4,        // as 0
    HINT_NODE_RECT = 5,   // one node's rectangle changed
};

// What the document asks of its first view; the sheet view implements it.
class ITolvaDocView {
public:
    virtual ~ITolvaDocView() = default;
    // 0 text, 2 picture resize, 3 field size, 4 name-field editing.
    virtual int GetEditMode() = 0;
    // Leaves name-field editing, recording it (the view's EndNameFieldEdit).
    virtual void EndNameFieldEdit() = 0;
    virtual CEditNode* GetCaretNode() = 0;
    // Lays the sheet out as the view shows it; the sheet's page count follows.
    virtual void RelayoutSheet() = 0;
};

// The document's own command ids (the class library's file commands come with it).
enum {
    ID_FILE_SAVE_HTML = 32996,
    ID_FILE_SAVE_WORD = 33004,
    ID_FILE_SAVE_ICHITARO = 461,
    ID_FORMAT_COLUMNS = 32968,
    ID_FORMAT_SEPARATE_ANSWERS = 32967,
    ID_FORMAT_CHAR_SPACING = 32911,
    ID_FORMAT_LINE_SPACING = 32912,
    ID_VIEW_ANSWER_DISPLAY = 32891,
    ID_INSERT_NAME_FIELD = 32892,
};

// Removes the search run's private folder ("ulmarc-" and six letters or digits) that held a
// handed-over file, once it is empty; any other folder stays.
void RemoveEmptySearchRunFolder(const char* lpszHandedOverPath);

// The document holds the container items of the sheet's embedded objects (the item list of the
// embedding layer: the window layer's own item list stays empty).
class CTolvaDoc : public COleDocument,
                  public COleItemContainer,
                  public CPrintStorage,
                  private IStorageMessageSink {
    DECLARE_DYNCREATE(CTolvaDoc)
public:
    CTolvaDoc();
    ~CTolvaDoc() override;

    // The sheet; null only between emptying and the next load.
    CEditPrint* GetEditPrint() const { return m_pSheet; }

    // --- undo history ---
    // Takes the action and pushes it; 0.
    int AddUndo(CEditUndoList* pAction);
    CEditUndoList* GetUndo();
    CEditUndoList* GetRedo();
    // Deletes every action and frees the removed nodes that are not in the sheet.
    void ClearUndo();
    void PurgeRemovedNodes();
    void AddRemovedNode(CQMXMLNode* pNode);
    CUndoHistory& GetHistory() { return m_History; }
    // The view's undo and redo: one action replayed, the document marked modified. FALSE when
    // there was nothing to replay or a record ended the replay; the view then skips its refresh.
    BOOL ReplayUndo(CUndoViewState* pView);
    BOOL ReplayRedo(CUndoViewState* pView);
    // The sheet's children were reordered without undo records (question moves, layout-mode
    // rearrangement): records that name positions would now land wrong, so the actions go. The
    // removed nodes stay until the next ClearUndo.
    void OnSheetReordered();

    // --- files ---
    // A new sheet loaded from the print file (or, for a cabinet, from the print file inside it).
    BOOL LoadFile(const char* path, BOOL bCabinet);
    // Writes the sheet as plain print XML with its linked files beside it.
    BOOL SaveFile(const char* path);
    BOOL SaveAsHtml(const char* title, const char* path);
    // The print file loaded into a new sheet that stays outside the document (the caller owns
    // it); null when it does not load, the load's flags and path then as they were.
    CEditPrint* LoadSheetAside(const char* path, BOOL bCabinet);
    // The sheet becomes the document's without emptying the document (re-search merges two
    // sheets); the caller owns the one it held. The history stays as it is.
    CEditPrint* ExchangeEditPrint(CEditPrint* pSheet);
    BOOL SaveAsText(const char* title, const char* path);

    // --- the document base's steps ---
    void Serialize(CArchive& ar) override;
    void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE) override;
    BOOL IsModified() override { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) override { m_bModified = bModified; }
    void DeleteContents() override;
    // An embedded object's data changed: the document is modified.
    void OnItemDataChanged(COleClientItem* pItem) override;
    // The views, and the hook of a view that is not in the document's list.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = nullptr);
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    BOOL SaveModified() override;
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;

    // --- commands ---
    // 1 on OK, 2 on cancel.
    int DoPageSetup(int nFirstPage, CWnd* pParent);
    void EditAnswerDisplay(CWnd* pParent);
    void EditNameField(CWnd* pParent);
    void ResetFieldSizes();
    void OnSaveAsHtml();
    void OnSaveAsWord();
    void OnSaveAsIchitaro();
    // The sheet as a Word or Ichitaro document at the path; 1 on success, 0 on failure.
    virtual int ExportWord(CWnd* pParent, const char* path);
    virtual int ExportIchitaro(CWnd* pParent, const char* path);
    void OnCharSpacing();
    void OnLineSpacing();
    void OnFilePageSetup();
    void OnColumns();
    void OnSeparateAnswers();
    void OnAnswerDisplay();
    void OnNameField();
    void OnUpdateSaveAsWord(CCmdUI* pCmdUI);
    void OnUpdateSaveAsIchitaro(CCmdUI* pCmdUI);

    // --- surroundings ---
    // The process-wide run mode of the command line (1: sheet handed over by the search).
    virtual int GetRunMode() const { return m_nRunMode; }
    // The folder for temporary files, ending in "/"; empty when there is none.
    virtual CString GetTempFolder() const;
    // The first view, or null.
    virtual ITolvaDocView* GetFirstDocView() const;
    // Word and Ichitaro are installed (their commands are enabled only then).
    virtual BOOL IsWordPresent() const { return m_bWordPresent; }
    virtual BOOL IsIchitaroPresent() const { return FALSE; }
    // A new sheet is written vertically (the settings' writing-mode default).
    virtual BOOL IsNewSheetVertical() const { return m_bNewSheetVertical; }
    // The document's own messages (failures of opening and saving): the program's message box.
    virtual void ShowDocMessage(const WCHAR* text);
    // Posts a command to the main window (print and preview after a page setup).
    virtual void PostCommandToMainWindow(UINT nID);

    // --- what the document asks the user, one call each ---
    // A message box with its buttons and icon; the button's ID value.
    virtual int AskUser(const WCHAR* text, const WCHAR* caption, UINT nType);
    // The class library's ask-to-save prompt with the document's name: IDYES, IDNO or IDCANCEL.
    virtual int AskToSaveChanges(const CString& name);
    virtual INT_PTR RunSaveDialog(CSaveDialogRequest& request);

    // --- the converters of the other formats ---
    enum ConverterKind { CONVERT_HTML, CONVERT_TEXT, CONVERT_WORD, CONVERT_ICHITARO };
    virtual BOOL IsConverterAvailable(ConverterKind kind) const;
    // Turns the saved print file into the output; FALSE when the converter failed.
    virtual BOOL RunConverter(ConverterKind kind, const char* printPath, const char* outputPath);

public:
    // Saving packs the print file and its linked files into a cabinet.
    BOOL m_bStoreAsCabinet;
    // Set only while the print preview reopens after a page setup started from it.
    BYTE m_bPreviewRestart;
    int m_nPreviewPage;
    int m_nPreviewPages;

    int m_nRunMode = 0;               // until the application provides it
    BOOL m_bWordPresent = FALSE;      // until the application finds Word
    // The process's exit code, which a batch export that failed sets.
    std::function<void(int)> m_ExitCodeHook;
    BOOL m_bNewSheetVertical = FALSE; // until the settings provide it
    // A view that shows the document without being in its view list (not owned), and how it
    // hears of updates.
    ITolvaDocView* m_pFirstView = nullptr;
    std::function<void(CView*, LPARAM, CObject*)> m_UpdateHook;

protected:
    CEditPrint* m_pSheet;
    CUndoHistory m_History;

private:
    // The storage's messages: the program's own message boxes.
    void ShowMessage(const CStringW& text) override;
    // A new, empty sheet whose retired nodes go to the history.
    CEditPrint* NewSheet();
    void DeleteSheet();
    // Empties the document and makes the sheet its own.
    void AdoptSheet(CEditPrint* pSheet);
    BOOL SaveCabinet(const char* path);
    // After a command changed the sheet: relayout, modified, the views told with the hint.
    void MarkSheetChanged(LPARAM lHint);
    // The sheet saved as a temporary print file and converted to the output; the temporary
    // files go whatever the converter did.
    BOOL SaveConverted(ConverterKind kind, const char* title, const char* path);
    // The Word and Ichitaro commands: the notice, the save dialog and the export.
    void ExportToWordProcessor(BOOL bWord);
    // The save dialog of an other format; FALSE on cancel.
    BOOL AskOutputPath(const WCHAR* title, const char* extension, const WCHAR* filterName, CString* pTitle,
                       CString* pPath);

    DECLARE_MESSAGE_MAP()
};
