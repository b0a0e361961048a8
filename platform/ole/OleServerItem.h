// The server's side of an embedded object: what a server program implements. The program's
// document answers COleEmbeddedDocument (new object, before loading, show, close) and hands out
// its COleServerItem, which stores the native data, reports the extent in 0.01 mm and draws
// the object for the container. COleServerSession speaks the protocol for them (PROTOCOL.md).
#pragma once
#include "platform/afx/Exception.h"
#include "platform/afx/Object.h"
#include "platform/afx/String.h"
#include "platform/gdi/DC.h"
#include "platform/ole/OleTypes.h"

class COleServerSession;

// Thrown by an item's Serialize when the native data cannot be taken or made: the container is
// answered with the text (cp932) and keeps the data it had.
class COleDataException : public CException {
    DECLARE_DYNAMIC(COleDataException)
public:
    explicit COleDataException(const CString& text) : m_strText(text) {}
    BOOL GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
    CString m_strText;
};

class COleServerItem : public CObject {
    DECLARE_DYNAMIC(COleServerItem)
public:
    COleServerItem() = default;
    ~COleServerItem() override;

    // The native data: stored when the container asks for it, loaded into a document just
    // cleared (COleEmbeddedDocument::DeleteContents). A loading failure throws.
    void Serialize(CArchive& ar) override = 0;
    // The presentation: drawn into a metafile context whose frame is the extent (0.01 mm) and
    // whose logical units are 0.01 mm until the drawing sets its own mapping. rSize is the extent.
    virtual BOOL OnDraw(CDC* pDC, CSize& rSize) = 0;
    // FALSE when the object has no extent to report.
    virtual BOOL OnGetExtent(DVASPECT nDrawAspect, CSize& rSize) = 0;
    // The container's new size for the object; FALSE keeps the object's own.
    virtual BOOL OnSetExtent(DVASPECT nDrawAspect, const CSize& size);
    // The document changed (its UpdateAllItems): the base tells the container.
    virtual void OnUpdate(CObject* pSender, LPARAM lHint, CObject* pHint, DVASPECT nDrawAspect);

    // Sends the container the extent, presentation and native data as they are now.
    BOOL NotifyChanged(DVASPECT nDrawAspect = DVASPECT_CONTENT);
    // The same, as the object saved (the user's update command, or the window closing).
    BOOL NotifySaved();
    COleServerSession* GetSession() const { return m_pSession; }

private:
    friend class COleServerSession;
    COleServerSession* m_pSession = nullptr;
};

// The requests of the container that concern the whole document.
class COleEmbeddedDocument {
public:
    virtual ~COleEmbeddedDocument() = default;
    // A new object.
    virtual BOOL OnNewDocument() = 0;
    // Before the container's native data is loaded into the document.
    virtual void DeleteContents() {}
    // The item that stores, sizes and draws the object; owned by the document.
    virtual COleServerItem* GetEmbeddedItem() = 0;
    // Show the document's window for editing, or hide it.
    virtual void OnShowDocument(BOOL bShow) { (void)bShow; }
    // The verb the container runs (OLEIVERB_PRIMARY, OLEIVERB_OPEN, a registered verb …): the
    // window is shown, or hidden for OLEIVERB_HIDE.
    virtual void OnDoVerb(LONG iVerb) { OnShowDocument(iVerb != OLEIVERB_HIDE); }
    // The container closed the object; the session has ended when this returns.
    virtual void OnCloseDocument() {}
    // Whether closing with "save if dirty" sends the data back first.
    virtual BOOL IsModified() { return TRUE; }
};
