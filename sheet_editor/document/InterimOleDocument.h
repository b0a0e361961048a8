// Stands in for the window layer's container document until that layer lands: the same members
// with the same signatures, so that the print document and its callers need no change when the
// base becomes COleDocument. Views are not known here; UpdateAllViews goes to a hook.
#pragma once
#include "platform/afx/Object.h"
#include "platform/afx/String.h"

#include <functional>

class CView;
class CWnd;

// Dialog results and message-box types, as the window layer defines them.
#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON2 0x00000100L
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_PATHMUSTEXIST 0x00000800

class CInterimOleDocument : public CObject {
public:
    CInterimOleDocument() = default;
    ~CInterimOleDocument() override = default;
    CInterimOleDocument(const CInterimOleDocument&) = delete;
    CInterimOleDocument& operator=(const CInterimOleDocument&) = delete;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
    const CString& GetPathName() const { return m_strPathName; }
    // The title becomes the path's file name.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    void ClearPathName() { m_strPathName.Empty(); }
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = nullptr);

    virtual void DeleteContents() {}
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCTSTR) { return TRUE; }
    virtual BOOL OnSaveDocument(LPCTSTR) { return TRUE; }
    virtual BOOL SaveModified() { return TRUE; }
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    virtual BOOL DoFileSave();

    // Receives every UpdateAllViews while no view can.
    std::function<void(CView*, LPARAM, CObject*)> m_UpdateHook;
    CString m_strAddedToMRU; // the last path that would have entered the recent-file list

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
};
