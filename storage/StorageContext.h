// What the print-file readers and writers need from the program that owns the sheet: the
// sheet, the print file's path and folder, a maker of embedded-object items, a place to show
// messages, and the program-wide results of the last load. The sheet editor's document fills
// one; the formula editor and the exports fill their own.
#pragma once

#include "model/core/StringW.h"
#include "platform/afx/String.h"
#include "platform/win/WidePath.h"

#include <functional>
#include <string>
#include <vector>

class CEditPrint;
class CEditObjectItem;

// Where the readers and writers show their messages (each one plain message box).
class IStorageMessageSink {
public:
    virtual ~IStorageMessageSink() {}
    virtual void ShowMessage(const CStringW& text) = 0;
};

class CStorageContext {
public:
    CStorageContext() = default;
    CStorageContext(const CStorageContext&) = delete;
    CStorageContext& operator=(const CStorageContext&) = delete;

    // Keeps the print file's path and the folder its linked files lie in (everything up to
    // the last "/" or "\", separator included; empty for a bare name or a new sheet).
    void SetPath(const char* path);
    // To the sink, when there is one.
    void ShowMessage(const CStringW& text);
    // A new item for an embedded object, or null when the program makes none.
    CEditObjectItem* CreateObjectItem();

    // The linked files (pictures, objects) read by the last load, for the document to delete
    // after a cabinet load or a sheet handed over by the search.
    void RecordLoadedFile(const char* path);
    const std::vector<CString>& GetLoadedFiles() const { return m_LoadedFiles; }
    void ClearLoadedFiles() { m_LoadedFiles.clear(); }
    // Deletes every recorded file from disk (errors ignored) and empties the record.
    void DeleteLoadedFiles();

public:
    CEditPrint* m_pSheet = nullptr; // the sheet being loaded or saved; not owned
    CString m_strPath;
    CString m_strFolder;
    std::function<CEditObjectItem*()> m_CreateItem;
    IStorageMessageSink* m_pMessages = nullptr; // not owned

    // Set by every load of a print file or template. The writing direction is also the model's
    // program-wide SheetIsVertical, which the load sets along with it.
    int m_bSheetIsVertical = 0;
    int m_bReSearch = 0; // the file names a search program: re-search is possible

private:
    std::vector<CString> m_LoadedFiles;
};

// A linked file's name as the print file gives it is used only when it is a plain file name:
// not empty, no folder part ("/" or "\"), no drive (":"), not "." or "..".
BOOL IsPlainLinkedFileName(const char* name);
