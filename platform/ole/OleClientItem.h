// The container's side of an embedded object. The item keeps the object's class, native data,
// extent (0.01 mm) and last presentation (a recorded drawing), so that the container draws,
// prints and stores it without the server. A server program runs only while the object is
// created, opened or asked for something new; it serves this one object (PROTOCOL.md).
//
// Editing happens in the server's own window: items are never active in place, so
// OnActivate, OnDeactivateUI, OnGetItemPosition and OnChangeItemPosition are not called by
// this layer; they are there for the container's classes to override as the class library has
// them.
//
// Failures (no server registered, a server that cannot start, crashes, hangs or sends damaged
// messages) end the call with FALSE; GetLastStatus and GetLastErrorText say why. A failing
// server is stopped and the item keeps its last good data.
#pragma once
#include "platform/afx/List.h"
#include "platform/afx/Object.h"
#include "platform/gdi/DC.h"
#include "platform/ole/OleClassRegistry.h"

#include <deque>
#include <memory>
#include <vector>

class COleClientItem;

// What the items need of the container's document: the list of its items and a word when an
// item's data changed (the document is then modified). The window layer's document mixes it in.
class COleItemContainer {
public:
    COleItemContainer() = default;
    virtual ~COleItemContainer(); // the items stay, without a document
    COleItemContainer(const COleItemContainer&) = delete;
    COleItemContainer& operator=(const COleItemContainer&) = delete;

    // Adding an item makes this its document (taking it from another); removing it leaves the
    // item without one.
    void AddItem(COleClientItem* pItem);
    void RemoveItem(COleClientItem* pItem);
    POSITION GetStartPosition() const { return m_items.GetHeadPosition(); }
    COleClientItem* GetNextClientItem(POSITION& pos) const { return m_items.GetNext(pos); }
    // The item active in place (in the given view, when one is named); never one here.
    COleClientItem* GetInPlaceActiveItem(CObject* pWnd = nullptr) const;

    // Asks every running server of the document for its data (before the document is saved).
    BOOL CommitItems();
    // Waits up to dwTimeout ms for any server of the document to report, then handles all
    // that have; TRUE when something came.
    BOOL ProcessServerMessages(DWORD dwTimeout = 0);

    // The object's native data, extent or presentation changed.
    virtual void OnItemDataChanged(COleClientItem* pItem);

private:
    CList<COleClientItem*, COleClientItem*> m_items;
};

class COleClientItem : public CObject {
    DECLARE_DYNAMIC(COleClientItem)
public:
    enum ItemState { emptyState = 0, loadedState = 1, openState = 2, activeState = 3, activeUIState = 4 };

    struct Timeouts {
        DWORD dwStart = 15000; // from starting the program to its greeting
        DWORD dwReply = 15000; // for each answer
        DWORD dwExit = 5000;   // for the program to end once it has closed
    };

    explicit COleClientItem(COleItemContainer* pContainerDoc = nullptr);
    ~COleClientItem() override; // stops a running server without saving
    COleClientItem(const COleClientItem&) = delete;
    COleClientItem& operator=(const COleClientItem&) = delete;

    COleItemContainer* GetDocument() const { return m_pDocument; }

    // Creation: the item must be empty. A new object of the class; its server keeps running, so
    // that DoVerb can open it at once.
    BOOL CreateNewItem(REFCLSID clsid, OLERENDER render = OLERENDER_DRAW, CLIPFORMAT cfFormat = 0,
                       LPFORMATETC lpFormatEtc = nullptr);
    // An object whose native data is the file's content, of the given class or of the class
    // registered for the file's extension.
    BOOL CreateFromFile(LPCTSTR lpszFileName, REFCLSID clsid = CLSID_NULL);
    // For a run of objects made from files (an export of many formulas): as CreateFromFile, but
    // the server keeps running, and the next file of the same class replaces the object in it
    // instead of costing another start. The item may hold an object already; Close ends the server.
    BOOL LoadFromFileKeepingServer(LPCTSTR lpszFileName, REFCLSID clsid = CLSID_NULL);
    // A copy of another item's object: its class, aspect, native data, extent and presentation,
    // loaded and without a server. FALSE when this item is not empty or the other holds nothing.
    BOOL CreateCloneFrom(const COleClientItem* pSrcItem);

    // Opens the object in its server's window (OLEIVERB_SHOW, OLEIVERB_OPEN, OLEIVERB_PRIMARY, a
    // registered verb), starting the server with the item's native data when it is not running.
    // OLEIVERB_HIDE hides the window and leaves the server running.
    BOOL DoVerb(LONG nVerb, CObject* pView = nullptr);
    // The verb of the last DoVerb (OLEIVERB_PRIMARY before any).
    LONG GetLastVerb() const { return m_pendingVerb; }
    BOOL Activate(LONG nVerb, CObject* pView = nullptr) { return DoVerb(nVerb, pView); }
    // Ends the server; with OLECLOSE_SAVEIFDIRTY (and OLECLOSE_PROMPTSAVE) it saves first.
    void Close(OLECLOSE dwCloseOption = OLECLOSE_SAVEIFDIRTY);
    void Release(OLECLOSE dwCloseOption = OLECLOSE_NOSAVE) { Close(dwCloseOption); }
    // Stops the server, leaves the document and, with bAutoDelete, deletes the item.
    void Delete(BOOL bAutoDelete = TRUE);
    // A fresh presentation from the running server; without one the cached data is current.
    BOOL UpdateLink();
    // Asks the running server to save, so that the item holds its latest native data.
    BOOL SaveEmbedded();

    UINT GetItemState() const { return m_nItemState; }
    BOOL IsRunning() const;
    BOOL IsOpen() const { return m_nItemState == openState; }
    BOOL IsInPlaceActive() const { return m_nItemState == activeState || m_nItemState == activeUIState; }
    BOOL IsBlank() const { return m_nItemState == emptyState; }
    OLE_OBJTYPE GetType() const { return IsBlank() ? OT_UNKNOWN : OT_EMBEDDED; }
    void GetClassID(CLSID* pClassID) const;
    // From the class registry: the miscellaneous status flags (0 when not registered).
    DWORD GetMiscStatus(DVASPECT nAspect = DVASPECT_CONTENT) const;
    CString GetUserTypeName() const;

    // Extent in 0.01 mm. FALSE while the object has reported none.
    BOOL GetCachedExtent(LPSIZE lpSize, DVASPECT nDrawAspect = (DVASPECT)-1) const;
    BOOL GetExtent(LPSIZE lpSize, DVASPECT nDrawAspect = (DVASPECT)-1) const;
    // Tells the server the new size; it draws the object again at that size (a server that is
    // not running is started for this and closed again).
    BOOL SetExtent(const CSize& size, DVASPECT nDrawAspect = DVASPECT_CONTENT);
    DVASPECT GetDrawAspect() const { return m_nDrawAspect; }
    void SetDrawAspect(DVASPECT nDrawAspect) { m_nDrawAspect = nDrawAspect; }

    // Plays the cached presentation into the rectangle (logical units of the context).
    BOOL Draw(CDC* pDC, LPCRECT lpBounds, DVASPECT nDrawAspect = (DVASPECT)-1);
    BOOL SetItemRects(LPCRECT lpPosRect = nullptr, LPCRECT lpClipRect = nullptr);

    const std::vector<BYTE>& GetNativeData() const { return m_native; }
    const std::vector<BYTE>& GetPresentationData() const { return m_presentation; }

    // The stored form (the node archive, the clipboard, the ".bin" files). Loading a damaged
    // form throws CArchiveException* and leaves the item as it was.
    void Serialize(CArchive& ar) override;
    // The ".bin" linked-file form: the stored form in a file of its own, replaced atomically.
    BOOL WriteToFile(LPCTSTR lpszPath);
    BOOL ReadFromFile(LPCTSTR lpszPath);
    // The clipboard holds the object: its stored form as "Embed Source" and its picture as
    // CF_DIB (platform_ole_clipboard, which needs the window layer). FALSE for a blank item or
    // when the clipboard could not be set.
    BOOL CopyToClipboard(BOOL bIncludeLink = FALSE);

    // Handles what the server has sent (it reports the user's edits whenever they happen),
    // waiting up to dwTimeout ms for the first message. Called by the event loop when there
    // is one, and by COleItemContainer::ProcessServerMessages.
    BOOL ProcessServerMessages(DWORD dwTimeout = 0);
    int GetServerSocket() const; // -1 when no server runs

    SCODE GetLastStatus() const { return m_scLast; }
    const CString& GetLastErrorText() const { return m_strLastError; }

    void SetServerTimeouts(const Timeouts& t) { m_timeouts = t; }
    const Timeouts& GetServerTimeouts() const { return m_timeouts; }
    // The limits new items start with (a program's setting, a test's shorter ones).
    static void SetDefaultServerTimeouts(const Timeouts& t);
    static Timeouts GetDefaultServerTimeouts();

    // Overridables of the class library. OnChange gets OLE_CHANGED (parameter: the aspect),
    // OLE_SAVED, OLE_CLOSED and OLE_CHANGED_STATE (parameter: the new item state); the base
    // step tells the document when the object's data changed.
    virtual void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam);
    virtual BOOL OnChangeItemPosition(const CRect& rectPos);
    virtual void OnGetItemPosition(CRect& rPosition);
    virtual void OnActivate();
    virtual void OnDeactivateUI(BOOL bUndoable);

private:
    struct Server;
    friend class COleItemContainer;

    BOOL Fail(SCODE sc, const CString& text);
    BOOL StartServer();
    bool StopServer(bool graceful, OLECLOSE option);
    void LoseServer(SCODE sc, const CString& text);
    BOOL Request(uint32_t kind, const std::vector<BYTE>& payload, uint32_t answer, std::vector<BYTE>* pReply);
    bool HandleUnsolicited(uint32_t kind, const std::vector<BYTE>& payload);
    bool ApplyState(const std::vector<BYTE>& payload, OLE_NOTIFICATION code, CString& why);
    BOOL RequestState(uint32_t kind, const std::vector<BYTE>& payload, uint32_t answer,
                      OLE_NOTIFICATION code);
    BOOL CreateWith(REFCLSID clsid, uint32_t kind, const std::vector<BYTE>& data, bool keepRunning);
    BOOL ReadObjectFile(const CString& path, CLSID* pClsid, std::vector<BYTE>* pData);
    void SetState(UINT state);
    void Notify(OLE_NOTIFICATION code, DWORD param);
    void Deliver();
    BOOL RunServerFor(BOOL (COleClientItem::*call)(), bool keepRunning);
    BOOL SendExtent();
    BOOL SendShow();
    void ClearObject();
    void SetPresentation(std::vector<BYTE> bits, HENHMETAFILE hmf);

    COleItemContainer* m_pDocument;
    UINT m_nItemState = emptyState;
    DVASPECT m_nDrawAspect = DVASPECT_CONTENT;
    CLSID m_clsid = CLSID_NULL;
    SIZE m_extent{0, 0};
    std::vector<BYTE> m_native;
    std::vector<BYTE> m_presentation;
    HENHMETAFILE m_hPresentation = nullptr;
    bool m_bDataChanged = false;

    std::unique_ptr<Server> m_server;
    uint32_t m_nextSeq = 1;
    Timeouts m_timeouts;
    SIZE m_pendingExtent{0, 0};
    LONG m_pendingVerb = 0;
    SCODE m_scLast = S_OK;
    CString m_strLastError;

    std::deque<std::pair<OLE_NOTIFICATION, DWORD>> m_pending;
    std::shared_ptr<bool> m_alive;
    bool m_bDelivering = false;
    bool m_bReading = false;
};
