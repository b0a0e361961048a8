// A server program's connection to its container, for the one object it serves. The container
// starts the program as "<program> -Embedding -OleSocket 3"; Connect takes that command line.
//
//     COleServerSession session;
//     if (!session.Connect(argc, argv, CLSID_Figure, &doc)) return 0; // not an embedding start
//     return session.Run();
//
// A program with an event loop calls AttachToEventLoop instead of Run and ends when the session
// has (COleEmbeddedDocument::OnCloseDocument, or IsConnected turning FALSE). The session lives
// as long as the document's item may notify through it.
#pragma once
#include "platform/ole/OleServerItem.h"

#include <memory>
#include <vector>

class COleServerSession {
public:
    COleServerSession();
    ~COleServerSession();
    COleServerSession(const COleServerSession&) = delete;
    COleServerSession& operator=(const COleServerSession&) = delete;

    // Whether the command line asks for an embedding start ("-Embedding" or "/Embedding").
    static BOOL IsEmbeddingStart(int argc, char** argv);
    // Whether "-OleSocket N" names an open socket: the container is there to be served.
    static BOOL HasContainerSocket(int argc, char** argv);
    // A server started without a desktop (a batch export) still draws: Qt's offscreen platform.
    // Called before the application object opens a display.
    static void PrepareDisplay();
    // TRUE when the program was started to serve an object and has greeted its container.
    BOOL Connect(int argc, char** argv, REFCLSID clsid, COleEmbeddedDocument* pDoc);
    BOOL IsConnected() const;

    // Serves requests until the container closes the object (0) or the connection is lost (1).
    int Run();
    // Handles the requests that arrive within timeoutMs (< 0: waits for the first without
    // limit); FALSE once the session has ended.
    BOOL ProcessMessages(int timeoutMs = 0);
    // Lets the application's event loop call ProcessMessages (needs a QCoreApplication).
    BOOL AttachToEventLoop();
    // Runs the application's event loop until the session has ended (0 at once without one).
    int RunEventLoop();
    int GetSocket() const;

    // What the item's notifications send. NotifyClosed tells the container that the user closed
    // the object's window and ends the session.
    BOOL NotifyChanged();
    BOOL NotifySaved();
    BOOL NotifyClosed();

    // Why the session ended, when it did not end by the container's close.
    const CString& GetLastErrorText() const { return m_strError; }

private:
    struct Impl;
    bool Handle(uint32_t kind, uint32_t seq, const std::vector<BYTE>& payload);
    bool SendState(uint32_t kind, uint32_t seq);
    bool Reply(uint32_t kind, uint32_t seq, const std::vector<BYTE>& payload = {});
    bool ReplyError(uint32_t seq, const CString& text);
    COleServerItem* Item();
    void End(const CString& why);

    std::unique_ptr<Impl> m_impl;
    COleEmbeddedDocument* m_pDoc = nullptr;
    CLSID m_clsid = CLSID_NULL;
    SIZE m_lastExtent{0, 0};
    bool m_closed = false; // by the container
    CString m_strError;
};
