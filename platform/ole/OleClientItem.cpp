/*
 * Runs embedded objects through separate server programs and caches what they report, so that an
 * item can be drawn and stored without one. A public call starts a server if it must, sends a
 * request over the channel and reads until the matching answer comes, taking in whatever the
 * server reports meanwhile. Accepted states pass through ApplyState, which replaces extent, native
 * data and picture together and queues notifications for Deliver to send at the end of the call.
 * Every request may cost the server, so m_server must be tested again after one. The container
 * keeps a list of plain pointers, while the items point back to it.
 */
#include "platform/ole/OleClientItem.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>

#include "platform/afx/Archive.h"
#include "platform/afx/File.h"
#include "platform/gdi/GdiApi.h"
#include "platform/ole/OleChannel.h"
#include "platform/ole/OleProcess.h"
#include "platform/ole/OleText.h"

#include <poll.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace ole;

IMPLEMENT_DYNAMIC(COleClientItem, CObject)

namespace {

// Stored low byte first, the bytes are 0x51 0x4D 0x4F 0x49, the letters in reading order.
constexpr DWORD kStoredMagic = 0x494F4D51; // "QMOI"
constexpr WORD kStoredVersion = 1;

// The steady clock keeps a change of the system time from stretching or cutting short a reply
// limit.
int Elapsed(std::chrono::steady_clock::time_point since) {
    return (int)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                      since)
        .count();
}

CString Text(const std::string& s) {
    return CString(s);
}

std::vector<BYTE> U32Payload(std::initializer_list<uint32_t> values) {
    std::vector<BYTE> p;
    for (uint32_t v : values) PutU32(p, v);
    return p;
}

// Reads what WriteBlock wrote: a 32-bit length, then that many bytes. A length above kMaxPayload
// throws before anything is allocated; a length of 0 leaves the vector empty.
void ReadBlock(CArchive& ar, std::vector<BYTE>& out) {
    DWORD n;
    ar >> n;
    if (n > kMaxPayload) AfxThrowArchiveException(CArchiveException::genericException);
    out.clear();
    while (out.size() < n) { // a damaged length runs into the end of the file, not into memory
        // Steps of at most 65536 bytes: a block of 150000 is read as 65536, 65536 and 18928.
        const size_t at = out.size(), step = std::min<size_t>(n - at, 1 << 16);
        out.resize(at + step);
        ar.Read(out.data() + at, (UINT)step);
    }
}

// An empty block still writes its length of 0, because ReadBlock expects a length in that place.
void WriteBlock(CArchive& ar, const std::vector<BYTE>& data) {
    ar << (DWORD)data.size();
    if (!data.empty()) ar.Write(data.data(), (UINT)data.size());
}

} // namespace

// Exists only while a server runs: a non-null m_server is what IsRunning tests. Members are
// destroyed last to first, so the channel goes before the process at its other end.
struct COleClientItem::Server {
    ServerProcess process;
    Channel channel;
    std::unique_ptr<QSocketNotifier> notifier;
    COleClassInfo info;
};

// The container.

COleItemContainer::~COleItemContainer() {
    // Items may outlive the container. Without this their destructors would call RemoveItem on an
    // object that is gone.
    for (POSITION pos = m_items.GetHeadPosition(); pos;) m_items.GetNext(pos)->m_pDocument = nullptr;
}

void COleItemContainer::AddItem(COleClientItem* pItem) {
    if (!pItem) return;
    // An item made without a document (a loaded one) joins this one; it belongs to one only.
    if (pItem->m_pDocument && pItem->m_pDocument != this) pItem->m_pDocument->RemoveItem(pItem);
    // Set after the old container's RemoveItem, which clears this pointer. The search below keeps
    // an item that is added twice from being listed twice.
    pItem->m_pDocument = this;
    if (!m_items.Find(pItem)) m_items.AddTail(pItem);
}

// Harmless for an item that is not in the list. The back pointer is cleared only when it points
// here, so an item that has moved to another container keeps its new document.
void COleItemContainer::RemoveItem(COleClientItem* pItem) {
    if (POSITION pos = m_items.Find(pItem)) m_items.RemoveAt(pos);
    if (pItem && pItem->m_pDocument == this) pItem->m_pDocument = nullptr;
}

COleClientItem* COleItemContainer::GetInPlaceActiveItem(CObject*) const {
    for (POSITION pos = m_items.GetHeadPosition(); pos;) {
        COleClientItem* item = m_items.GetNext(pos);
        if (item->IsInPlaceActive()) return item;
    }
    return nullptr;
}

// A server that fails makes the result FALSE, but the remaining items are still saved. Items
// without a server are left out, since their cached data is all there is.
BOOL COleItemContainer::CommitItems() {
    BOOL ok = TRUE;
    // The list is copied first because SaveEmbedded delivers notifications, and a handler may
    // remove or delete items. Each pointer is looked up in m_items again before it is used.
    std::vector<COleClientItem*> running;
    for (POSITION pos = m_items.GetHeadPosition(); pos;)
        if (COleClientItem* item = m_items.GetNext(pos); item->IsRunning()) running.push_back(item);
    for (COleClientItem* item : running)
        if (m_items.Find(item) && !item->SaveEmbedded()) ok = FALSE;
    return ok;
}

// One poll covers the sockets of all running servers, so the timeout is shared and not spent once
// per item. Each ready item then reads with a timeout of 0, as the waiting is already done.
BOOL COleItemContainer::ProcessServerMessages(DWORD dwTimeout) {
    std::vector<COleClientItem*> running;
    std::vector<pollfd> fds;
    for (POSITION pos = m_items.GetHeadPosition(); pos;) {
        COleClientItem* item = m_items.GetNext(pos);
        if (item->GetServerSocket() >= 0) {
            running.push_back(item);
            fds.push_back(pollfd{item->GetServerSocket(), POLLIN, 0});
        }
    }
    // With no descriptors poll would simply sleep for the whole timeout.
    if (fds.empty()) return FALSE;
    if (::poll(fds.data(), fds.size(), (int)dwTimeout) <= 0) return FALSE;
    // Any event bit counts below, not just POLLIN, so a server that hung up is also read and found
    // to be lost.
    BOOL any = FALSE;
    for (size_t i = 0; i < running.size(); ++i)
        if (fds[i].revents && m_items.Find(running[i])) // a handler may have removed it
            any |= running[i]->ProcessServerMessages(0);
    return any;
}

// Called by the item's base OnChange; a container that has no modified flag can leave it as it is.
void COleItemContainer::OnItemDataChanged(COleClientItem*) {}

// The item.

namespace {
// Copied into each item at construction, so a change affects only items made afterwards.
COleClientItem::Timeouts g_defaultTimeouts;
} // namespace

void COleClientItem::SetDefaultServerTimeouts(const Timeouts& t) {
    g_defaultTimeouts = t;
}

COleClientItem::Timeouts COleClientItem::GetDefaultServerTimeouts() {
    return g_defaultTimeouts;
}

COleClientItem::COleClientItem(COleItemContainer* pContainerDoc)
    : m_pDocument(pContainerDoc), m_timeouts(g_defaultTimeouts), m_alive(std::make_shared<bool>(true)) {
    // m_pDocument is already this container here, so AddItem skips the step that takes the item
    // from another one and just lists it.
    if (m_pDocument) m_pDocument->AddItem(this);
}

// The alive flag is cleared first: Deliver and the notifier's slot hold copies of the shared
// pointer and learn from it that the item is gone.
COleClientItem::~COleClientItem() {
    *m_alive = false;
    // Not graceful, so no request is sent and nothing is queued while the item is being destroyed.
    StopServer(false, OLECLOSE_NOSAVE);
    if (m_pDocument) m_pDocument->RemoveItem(this);
    if (m_hPresentation) DeleteEnhMetaFile(m_hPresentation);
}

// Returns FALSE so that callers can write "return Fail(...)". Successful calls do not clear the
// text, and only creation, loading from a file with the server kept, and cloning set the status
// back to S_OK; read both only after a call has failed.
BOOL COleClientItem::Fail(SCODE sc, const CString& text) {
    m_scLast = sc;
    m_strLastError = text;
    return FALSE;
}

BOOL COleClientItem::IsRunning() const {
    return m_server != nullptr;
}

int COleClientItem::GetServerSocket() const {
    return m_server ? m_server->channel.fd() : -1;
}

void COleClientItem::GetClassID(CLSID* pClassID) const {
    if (pClassID) *pClassID = m_clsid;
}

DWORD COleClientItem::GetMiscStatus(DVASPECT) const {
    COleClassInfo info;
    return !IsBlank() && COleClassRegistry::Lookup(m_clsid, &info) ? info.dwMiscStatus : 0;
}

CString COleClientItem::GetUserTypeName() const {
    COleClassInfo info;
    return !IsBlank() && COleClassRegistry::Lookup(m_clsid, &info) ? info.strUserType : CString();
}

// Says nothing when the state stays the same. Creation, cloning, clearing and loading write
// m_nItemState directly instead, because they are meant to be silent.
void COleClientItem::SetState(UINT state) {
    if (m_nItemState == state) return;
    m_nItemState = state;
    Notify(OLE_CHANGED_STATE, state);
}

// Only queues, so it may be called in the middle of a request. The entry goes out in Deliver, or
// is dropped where m_pending is cleared.
void COleClientItem::Notify(OLE_NOTIFICATION code, DWORD param) {
    m_pending.emplace_back(code, param);
}

// Notifications go out once the item is consistent again, never from inside a request; a
// handler may call the item again, or delete it.
void COleClientItem::Deliver() {
    // A handler that calls the item again ends up here a second time. It returns at once, and the
    // outer loop sends what was queued, in order and without nesting.
    if (m_bDelivering) return;
    m_bDelivering = true;
    // A copy on the stack, because m_alive itself disappears with the item.
    const std::shared_ptr<bool> alive = m_alive;
    while (!m_pending.empty()) {
        // Copied and removed before the call, as the handler may add to the queue or clear it.
        const auto n = m_pending.front();
        m_pending.pop_front();
        // An exception that got out would leave m_bDelivering set, and no later notification would
        // be sent. A handler that throws loses only its own notification.
        try {
            OnChange(n.first, n.second);
        } catch (...) {
        }
        // The item was deleted by the handler; no member may be touched from here on, not even
        // m_bDelivering.
        if (!*alive) return;
    }
    m_bDelivering = false;
}

// The flag is cleared before the document is told, so a change that queues both OLE_CHANGED and
// OLE_SAVED is reported once, and a save without a change not at all. An override must call this
// base version, or the document hears nothing.
void COleClientItem::OnChange(OLE_NOTIFICATION nCode, DWORD) {
    if ((nCode == OLE_CHANGED || nCode == OLE_SAVED) && m_bDataChanged) {
        m_bDataChanged = false;
        if (m_pDocument) m_pDocument->OnItemDataChanged(this);
    }
}

BOOL COleClientItem::OnChangeItemPosition(const CRect&) {
    return TRUE;
}

void COleClientItem::OnGetItemPosition(CRect& rPosition) {
    rPosition.SetRectEmpty();
}

void COleClientItem::OnActivate() {}

void COleClientItem::OnDeactivateUI(BOOL) {}

BOOL COleClientItem::SetItemRects(LPCRECT, LPCRECT) {
    return TRUE;
}

// Starting and stopping the server.

BOOL COleClientItem::StartServer() {
    // Starts the program registered for m_clsid and checks its greeting. The server holds no
    // object yet: the caller must follow with kNew or kLoad.
    COleClassInfo info;
    CString err;
    if (!COleClassRegistry::Lookup(m_clsid, &info, &err)) return Fail(REGDB_E_CLASSNOTREG, err);
    // Kept in a local until the greeting has been accepted, so that each early return below drops
    // the half-started server and leaves m_server null.
    auto s = std::make_unique<Server>();
    s->info = info;
    const CString name = info.strProgID;
    std::string why;
    const int fd = s->process.Start(info.strServerPath.str(), why);
    if (fd < 0) return Fail(CO_E_SERVER_EXEC_FAILURE, "the server of " + name + ": " + Text(why));
    s->channel.Open(fd, IsAnswer);

    Message hello;
    CString bad;
    switch (s->channel.Receive(hello, (int)m_timeouts.dwStart)) {
    case Channel::Got:
        break;
    case Channel::Timeout:
        bad.Format("the server of %s did not answer within %u ms of its start", name.GetString(),
                   (unsigned)m_timeouts.dwStart);
        return Fail(CO_E_SERVER_EXEC_FAILURE, bad);
    case Channel::Closed:
        // The exit can be described only once the process has ended. The wait is the smaller of
        // dwExit and 1000 ms, so 1000 ms with the default of 5000; Kill then deals with one that
        // lingers.
        s->process.WaitExit((int)std::min<DWORD>(m_timeouts.dwExit, 1000));
        s->process.Kill();
        bad.Format("the server of %s ended at its start (%s)", name.GetString(),
                   s->process.ExitDescription().c_str());
        return Fail(CO_E_SERVER_EXEC_FAILURE, bad);
    case Channel::Broken:
        return Fail(RPC_E_SERVERFAULT,
                    "the server of " + name + " sent a damaged greeting: " + Text(s->channel.Error()));
    }
    CLSID served = CLSID_NULL;
    // The greeting answers no request, hence sequence 0. Its payload is a 4-byte version followed
    // by the class id as text: 32 hex digits, 4 hyphens and 2 braces make 38 characters. The size
    // is checked before either part is read.
    if (hello.kind != kHello || hello.seq != 0 || hello.payload.size() != 4 + 38)
        return Fail(RPC_E_SERVERFAULT, "the server of " + name + " did not greet as a server does");
    if (GetU32(hello.payload.data()) != kProtocolVersion) {
        bad.Format("the server of %s speaks protocol version %u, not %u", name.GetString(),
                   (unsigned)GetU32(hello.payload.data()), (unsigned)kProtocolVersion);
        return Fail(RPC_E_SERVERFAULT, bad);
    }
    // Guards against a registry entry whose path leads to a program for some other class.
    const std::string id(hello.payload.begin() + 4, hello.payload.end());
    if (FAILED(CLSIDFromString(id.c_str(), &served)) || served != m_clsid)
        return Fail(RPC_E_SERVERFAULT, "the program registered for " + name + " serves another class");

    // A socket notifier needs the event loop of its thread. Without an application, or on another
    // thread, none is made, and the owner has to call ProcessServerMessages for the server's
    // reports to arrive.
    if (QCoreApplication* app = QCoreApplication::instance();
        app && app->thread() == QThread::currentThread()) {
        s->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        // The slot holds its own copy of the flag, so it can test for a deleted item before it
        // uses "this".
        const std::shared_ptr<bool> alive = m_alive;
        QObject::connect(s->notifier.get(), &QSocketNotifier::activated, [this, alive] {
            if (*alive) ProcessServerMessages(0);
        });
    }
    // From here on the item counts as running.
    m_server = std::move(s);
    return TRUE;
}

// Graceful: the server is asked to close (saving as the option says) and given its time;
// otherwise it sees the end of its connection, which ends it without saving. Either way it is
// killed when it does not end in time. FALSE when there was none, when it refused (it still
// runs) or when it failed on the way (it is lost, and LoseServer has said so).
bool COleClientItem::StopServer(bool graceful, OLECLOSE option) {
    if (!m_server) return false;
    if (graceful && !Request(kClose, U32Payload({(uint32_t)option}), kClosed, nullptr)) return false;
    // Valid after a graceful close too: when Request succeeds, m_server is still in place.
    Server& s = *m_server;
    // Closed before the wait, since the end of the connection is what tells the server to finish.
    // With the default limits a graceful stop then waits up to 5000 ms, a forced one up to 1000
    // ms.
    s.channel.Close();
    if (!s.process.WaitExit((int)(graceful ? m_timeouts.dwExit : std::min<DWORD>(m_timeouts.dwExit, 1000))))
        s.process.Kill();
    if (s.notifier) {
        // This may run inside the notifier's own signal.
        s.notifier->setEnabled(false);
        QObject::disconnect(s.notifier.get(), nullptr, nullptr, nullptr);
        s.notifier.release()->deleteLater();
    }
    m_server.reset();
    return true;
}

// The server failed: it is stopped, the item keeps its data and says why.
void COleClientItem::LoseServer(SCODE sc, const CString& text) {
    // Used for a server that crashed, hung or broke the protocol. The object's data is left alone,
    // and afterwards m_server is null.
    std::string exit;
    if (m_server) {
        // Only a server that closed the connection by itself is given time to end, so that its own
        // exit and not the Kill below is described. One that hangs or sends damaged data is killed
        // without that wait.
        m_server->channel.Close();
        if (sc == RPC_E_DISCONNECTED)
            m_server->process.WaitExit((int)std::min<DWORD>(m_timeouts.dwExit, 1000));
        m_server->process.Kill();
        if (sc == RPC_E_DISCONNECTED) exit = m_server->process.ExitDescription();
        StopServer(false, OLECLOSE_NOSAVE);
    }
    Fail(sc, exit.empty() ? text : text + " (" + Text(exit) + ")");
    // Noted before SetState overwrites it, so OLE_CLOSED goes out only for an object that was
    // open.
    const bool wasOpen = m_nItemState == openState;
    // During creation the item is still blank and must stay so; CreateWith then clears the rest.
    if (!IsBlank()) SetState(loadedState);
    if (wasOpen) Notify(OLE_CLOSED, 0);
}

// Sends one request and blocks until its answer. FALSE can mean two things: after kError the
// server still runs and may be used again, in the other cases there is none any more. Callers tell
// them apart by m_server.
BOOL COleClientItem::Request(uint32_t kind, const std::vector<BYTE>& payload, uint32_t answer,
                             std::vector<BYTE>* pReply) {
    if (!m_server) return Fail(OLE_E_NOTRUNNING, "the object's server is not running");
    // Numbering starts at 1 because 0 marks the messages a server sends on its own.
    const uint32_t seq = m_nextSeq++;
    // Applied once to the sending and once to the waiting, so a call can take up to 30000 ms with
    // the default of 15000.
    const int limit = (int)m_timeouts.dwReply;
    CString text;
    switch (m_server->channel.Send(kind, seq, payload, limit)) {
    case Channel::Got:
        break;
    case Channel::Timeout:
        text.Format("the server did not take a request within %d ms", limit);
        LoseServer(RPC_E_TIMEOUT, text);
        return FALSE;
    case Channel::Closed:
        LoseServer(RPC_E_DISCONNECTED, "the server ended unexpectedly");
        return FALSE;
    case Channel::Broken:
        LoseServer(RPC_E_SERVERFAULT, "the request could not be sent: " + Text(m_server->channel.Error()));
        return FALSE;
    }
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        Message m;
        // Reports that arrive in between do not renew the limit: after 4000 of 15000 ms the next
        // wait is at most 11000. Past the limit the wait is 0, not negative.
        const Channel::Result r = m_server->channel.Receive(m, std::max(0, limit - Elapsed(start)));
        if (r == Channel::Timeout) {
            text.Format("the server did not answer within %d ms", limit);
            LoseServer(RPC_E_TIMEOUT, text);
            return FALSE;
        }
        if (r == Channel::Closed) {
            LoseServer(RPC_E_DISCONNECTED, "the server ended unexpectedly");
            return FALSE;
        }
        if (r == Channel::Broken) {
            LoseServer(RPC_E_SERVERFAULT,
                       "the server sent a damaged message: " + Text(m_server->channel.Error()));
            return FALSE;
        }
        // The server may have reported an edit before it saw the request. Such reports are applied
        // in the order they came, and the wait goes on.
        if (m.seq == 0) {
            if (!HandleUnsolicited(m.kind, m.payload)) return FALSE;
            // The report was a valid kClosed: the user shut the window, so the answer will not
            // come.
            if (!m_server) return Fail(RPC_E_DISCONNECTED, "the server closed the object");
            continue;
        }
        // Requests are strictly one at a time, so another number or kind means that both sides are
        // out of step, and the connection cannot be used further.
        if (m.seq != seq || (m.kind != answer && m.kind != kError)) {
            LoseServer(RPC_E_SERVERFAULT,
                       "the server sent a damaged message: an answer that fits no request");
            return FALSE;
        }
        // A refusal, not a failure: the server and the item's object stay as they are. The text is
        // cut to kMaxErrorText bytes before it is converted.
        if (m.kind == kError) {
            const size_t n = std::min<size_t>(m.payload.size(), kMaxErrorText);
            return Fail(E_FAIL, "the server reported: " +
                                    ToAnsi(QString::fromUtf8(reinterpret_cast<const char*>(m.payload.data()),
                                                             (int)n)));
        }
        if (pReply) *pReply = std::move(m.payload);
        return TRUE;
    }
}

// True means the message was in order, not that a server is left: after kClosed the result is true
// and m_server is null. False means LoseServer has run.
bool COleClientItem::HandleUnsolicited(uint32_t kind, const std::vector<BYTE>& payload) {
    CString why;
    if (kind == kChanged || kind == kSaved) {
        if (ApplyState(payload, kind == kChanged ? OLE_CHANGED : OLE_SAVED, why)) return true;
        LoseServer(RPC_E_SERVERFAULT, "the server sent a damaged message: " + why);
        return false;
    }
    if (kind == kClosed && payload.empty()) { // the user closed the server's window
        const bool wasOpen = m_nItemState == openState;
        // The server has closed already, so it is not sent kClose. The item keeps the state it
        // reported last.
        StopServer(false, OLECLOSE_NOSAVE);
        SetState(loadedState);
        if (wasOpen) Notify(OLE_CLOSED, 0);
        return true;
    }
    LoseServer(RPC_E_SERVERFAULT, "the server sent a damaged message: an answer nobody asked for");
    return false;
}

// Takes over the handle and frees the previous one. The bytes serve storing and comparing, the
// handle serves drawing; they must describe the same picture, so they are changed together here.
void COleClientItem::SetPresentation(std::vector<BYTE> bits, HENHMETAFILE hmf) {
    if (m_hPresentation) DeleteEnhMetaFile(m_hPresentation);
    m_presentation = std::move(bits);
    m_hPresentation = hmf;
}

// Decodes and checks everything before it touches the item, so a damaged state leaves the last
// good one whole.
bool COleClientItem::ApplyState(const std::vector<BYTE>& payload, OLE_NOTIFICATION code, CString& why) {
    ObjectState s;
    std::string bad;
    if (!DecodeState(payload, s, bad)) {
        why = Text(bad);
        return false;
    }
    // A state without a picture gives a null handle and is refused like one whose picture cannot
    // be read.
    HENHMETAFILE hmf = s.presentation.empty()
                           ? nullptr
                           : SetEnhMetaFileBits((UINT)s.presentation.size(), s.presentation.data());
    if (!hmf) {
        why = "a damaged presentation";
        return false;
    }
    // Compared before the moves below empty s.
    const bool changed = s.extent.cx != m_extent.cx || s.extent.cy != m_extent.cy || s.native != m_native ||
                         s.presentation != m_presentation;
    m_extent = s.extent;
    m_native = std::move(s.native);
    SetPresentation(std::move(s.presentation), hmf);
    // Only ever set here; the base OnChange or a silent creation or load clears it. An unchanged
    // state after an earlier change must not hide that change.
    if (changed) m_bDataChanged = true;
    // A save is announced even if nothing differs, because the caller asked for it; an OLE_CHANGED
    // with identical content is dropped.
    if (changed || code == OLE_SAVED) Notify(code, code == OLE_CHANGED ? DVASPECT_CONTENT : 0);
    return true;
}

// Makes the item blank without telling anyone: the state is written directly and queued
// notifications are discarded. The last status and error text stay, so a failed creation can still
// be explained.
void COleClientItem::ClearObject() {
    StopServer(false, OLECLOSE_NOSAVE);
    m_clsid = CLSID_NULL;
    m_extent = SIZE{0, 0};
    m_native.clear();
    SetPresentation({}, nullptr);
    m_nItemState = emptyState;
    m_bDataChanged = false;
    m_pending.clear();
}

// A request answered by the object's state; a damaged state costs the server.
BOOL COleClientItem::RequestState(uint32_t kind, const std::vector<BYTE>& payload, uint32_t answer,
                                  OLE_NOTIFICATION code) {
    std::vector<BYTE> reply;
    CString why;
    if (!Request(kind, payload, answer, &reply)) return FALSE;
    if (ApplyState(reply, code, why)) return TRUE;
    LoseServer(RPC_E_SERVERFAULT, "the server sent a damaged message: " + why);
    return FALSE;
}

// Creation: a server of the class makes a new object (kNew) or reads one (kLoad).
BOOL COleClientItem::CreateWith(REFCLSID clsid, uint32_t kind, const std::vector<BYTE>& data,
                                bool keepRunning) {
    if (!IsBlank()) return Fail(E_UNEXPECTED, "the item already holds an object");
    // Set before StartServer, which looks up this class and compares the greeting with it.
    // ClearObject takes it back on failure.
    m_clsid = clsid;
    if (!StartServer() || !RequestState(kind, data, kChanged, OLE_CHANGED)) {
        ClearObject();
        return FALSE;
    }
    m_nItemState = loadedState; // a new object: nothing to tell anyone yet
    // The object is already in the cache, so a server that refuses to close, or fails while
    // closing, does not spoil the creation; S_OK is set below in either case.
    if (!keepRunning && !StopServer(true, OLECLOSE_NOSAVE)) StopServer(false, OLECLOSE_NOSAVE);
    // Drops what the first state queued, so that creating an object does not by itself report a
    // change.
    m_bDataChanged = false;
    m_pending.clear();
    m_scLast = S_OK;
    return TRUE;
}

BOOL COleClientItem::CreateNewItem(REFCLSID clsid, OLERENDER, CLIPFORMAT, LPFORMATETC) {
    return CreateWith(clsid, kNew, {}, true);
}

// A file's bytes and the class they are an object of: the one given, or the extension's.
BOOL COleClientItem::ReadObjectFile(const CString& path, CLSID* pClsid, std::vector<BYTE>* pData) {
    QFile f(FromPath(path));
    if (!f.open(QIODevice::ReadOnly)) return Fail(E_FAIL, "the file " + path + " cannot be read");
    // Checked before reading, so that an oversized file is not loaded into memory first.
    if (f.size() > (qint64)kMaxPayload)
        return Fail(E_FAIL, "the file " + path + " is too large for an object");
    const QByteArray data = f.readAll();
    if (*pClsid == CLSID_NULL) {
        // The dot must come after the last slash. In "/tmp.d/a.qmz" they are at 8 and 6, giving
        // ".qmz"; in "/tmp.d/formula" at 4 and 6, so the dot belongs to the folder. With neither,
        // both are -1, which also names no class.
        const int slash = path.ReverseFind('/'), dot = path.ReverseFind('.');
        COleClassInfo info;
        CString err;
        if (dot <= slash || !COleClassRegistry::LookupExtension(path.Mid(dot), &info, &err))
            return Fail(REGDB_E_CLASSNOTREG, dot <= slash ? "the file " + path + " names no class" : err);
        *pClsid = info.clsid;
    }
    pData->assign(data.begin(), data.end());
    return TRUE;
}

BOOL COleClientItem::CreateFromFile(LPCTSTR lpszFileName, REFCLSID clsid) {
    // CreateWith checks this too, but only after the file would have been read.
    if (!IsBlank()) return Fail(E_UNEXPECTED, "the item already holds an object");
    CLSID cls = clsid;
    std::vector<BYTE> data;
    if (!ReadObjectFile(CString(lpszFileName), &cls, &data)) return FALSE;
    return CreateWith(cls, kLoad, data, false); // nothing opens it now
}

BOOL COleClientItem::LoadFromFileKeepingServer(LPCTSTR lpszFileName, REFCLSID clsid) {
    if (IsOpen() || IsInPlaceActive()) return Fail(E_UNEXPECTED, "the item is open for editing");
    CLSID cls = clsid;
    std::vector<BYTE> data;
    if (!ReadObjectFile(CString(lpszFileName), &cls, &data)) return FALSE;
    // A server handles one class, so another class needs another program. The same branch starts a
    // new server after the previous one was lost. ClearObject comes first because CreateWith
    // accepts only a blank item.
    if (!m_server || cls != m_clsid) {
        ClearObject();
        return CreateWith(cls, kLoad, data, true);
    }
    // A refusal keeps the server and the previous object; the caller must not take that one.
    if (!RequestState(kLoad, data, kChanged, OLE_CHANGED)) return FALSE;
    // Silent like a creation: the replaced object is not reported as an edit.
    m_bDataChanged = false;
    m_pending.clear();
    m_scLast = S_OK;
    return TRUE;
}

// Works from the cache and contacts no server. If the source is being edited, the copy has what
// its server last reported; call SaveEmbedded on the source first to include later edits.
BOOL COleClientItem::CreateCloneFrom(const COleClientItem* pSrcItem) {
    if (!IsBlank()) return Fail(E_UNEXPECTED, "the item already holds an object");
    if (!pSrcItem || pSrcItem->IsBlank()) return Fail(E_INVALIDARG, "there is no object to copy");
    // The picture gets a handle of its own, so that either item can drop its copy.
    HENHMETAFILE hmf =
        pSrcItem->m_presentation.empty()
            ? nullptr
            : SetEnhMetaFileBits((UINT)pSrcItem->m_presentation.size(), pSrcItem->m_presentation.data());
    m_clsid = pSrcItem->m_clsid;
    m_nDrawAspect = pSrcItem->m_nDrawAspect;
    m_extent = pSrcItem->m_extent;
    m_native = pSrcItem->m_native;
    // If the picture cannot be read, its bytes are dropped as well, so the item does not hold
    // bytes without a handle.
    SetPresentation(hmf ? pSrcItem->m_presentation : std::vector<BYTE>(), hmf);
    m_nItemState = loadedState;
    m_bDataChanged = false;
    m_scLast = S_OK;
    return TRUE;
}

// Requests on an object that exists.

// The call on a running server; one that is not running is started with the item's native data
// for it, and closed again afterwards unless the call leaves it open.
BOOL COleClientItem::RunServerFor(BOOL (COleClientItem::*call)(), bool keepRunning) {
    // Remembers whether this call started the server; one that was running before is not stopped
    // here. The member function takes no arguments, so its input is passed in m_pendingVerb or
    // m_pendingExtent.
    const bool started = !m_server;
    if (started && !StartServer()) return FALSE;
    // A fresh server knows nothing of the object, so it must load the native data before the real
    // request. Its answer also refreshes the extent and picture.
    if (started && !RequestState(kLoad, m_native, kChanged, OLE_CHANGED)) {
        StopServer(false, OLECLOSE_NOSAVE);
        return FALSE;
    }
    const BOOL ok = (this->*call)();
    // After DoVerb succeeds the server stays; after SetExtent it is closed gracefully, and by
    // force if it refuses. When the call failed, ok is FALSE and it is stopped by force straight
    // away. Nothing needs saving, as the answer has already updated the item.
    if (started && m_server && (!ok || !keepRunning) && !StopServer(ok, OLECLOSE_NOSAVE))
        StopServer(false, OLECLOSE_NOSAVE);
    return ok;
}

BOOL COleClientItem::SendShow() {
    // The verb travels as its 32-bit pattern: -3 is sent as 0xFFFFFFFD.
    if (!Request(kShow, U32Payload({(uint32_t)m_pendingVerb}), kDone, nullptr)) return FALSE;
    // Changed only once the server has confirmed. After a hide the item is merely loaded although
    // its server still runs, so IsOpen and IsRunning can differ.
    SetState(m_pendingVerb == OLEIVERB_HIDE ? loadedState : openState);
    return TRUE;
}

BOOL COleClientItem::SendExtent() {
    // m_extent is taken from the server's answer and not from the requested size, so the cache
    // holds what was really drawn.
    return RequestState(kExtent, U32Payload({(uint32_t)m_pendingExtent.cx, (uint32_t)m_pendingExtent.cy}),
                        kChanged, OLE_CHANGED);
}

BOOL COleClientItem::DoVerb(LONG nVerb, CObject*) {
    if (IsBlank()) return Fail(OLE_E_BLANK, "the item holds no object");
    m_pendingVerb = nVerb;
    const BOOL ok = RunServerFor(&COleClientItem::SendShow, true);
    // A handler may delete the item in here, so only the local result is used afterwards. The
    // other calls that end in Deliver keep to this as well.
    Deliver();
    return ok;
}

BOOL COleClientItem::SetExtent(const CSize& size, DVASPECT) {
    if (IsBlank()) return Fail(OLE_E_BLANK, "the item holds no object");
    // Refused before a server is started for it. Serialize applies the same limits when loading.
    if (size.cx <= 0 || size.cy <= 0 || size.cx > kMaxExtent || size.cy > kMaxExtent) {
        CString t;
        t.Format("an object cannot be %d x %d", (int)size.cx, (int)size.cy);
        return Fail(E_INVALIDARG, t);
    }
    m_pendingExtent = size;
    const BOOL ok = RunServerFor(&COleClientItem::SendExtent, false);
    Deliver();
    return ok;
}

void COleClientItem::Close(OLECLOSE dwCloseOption) {
    if (!m_server) return;
    // If the server fails during the graceful close, LoseServer has set the state and queued
    // OLE_CLOSED, and the second StopServer returns false because nothing is left. The block below
    // therefore runs only for a server stopped here, and OLE_CLOSED is not sent twice.
    const bool wasOpen = m_nItemState == openState;
    // A server that fails is dealt with (and reported) on the way; one that refuses ends anyway.
    if (StopServer(true, dwCloseOption == OLECLOSE_NOSAVE ? OLECLOSE_NOSAVE : OLECLOSE_SAVEIFDIRTY) ||
        StopServer(false, OLECLOSE_NOSAVE)) {
        SetState(loadedState);
        if (wasOpen) Notify(OLE_CLOSED, 0);
    }
    Deliver();
}

BOOL COleClientItem::UpdateLink() {
    const BOOL ok = !m_server || RequestState(kPresentation, {}, kChanged, OLE_CHANGED);
    Deliver();
    return ok;
}

BOOL COleClientItem::SaveEmbedded() {
    const BOOL ok = !m_server || RequestState(kSave, {}, kSaved, OLE_SAVED);
    Deliver();
    return ok;
}

void COleClientItem::Delete(BOOL bAutoDelete) {
    StopServer(false, OLECLOSE_NOSAVE);
    // Also ends a Deliver loop that this is called from; if the item is deleted, the alive flag
    // ends it.
    m_pending.clear();
    if (m_pDocument) m_pDocument->RemoveItem(this);
    m_pDocument = nullptr;
    // The item must have been made with new when bAutoDelete is set. Otherwise it keeps its object
    // and can be added to a container again.
    if (bAutoDelete) delete this;
}

BOOL COleClientItem::ProcessServerMessages(DWORD dwTimeout) {
    // A nested call returns at once, so that a single loop takes messages off the channel.
    if (!m_server || m_bReading) return FALSE;
    m_bReading = true;
    BOOL any = FALSE;
    int wait = (int)dwTimeout;
    while (m_server) {
        Message m;
        const Channel::Result r = m_server->channel.Receive(m, wait);
        // Only the first message is waited for; after it the loop takes what is already there and
        // stops at the first empty read.
        wait = 0;
        if (r == Channel::Timeout) break;
        // A lost connection counts as news too, so the result is TRUE for it.
        any = TRUE;
        if (r == Channel::Closed) {
            LoseServer(RPC_E_DISCONNECTED, "the server ended unexpectedly");
            break;
        }
        if (r == Channel::Broken) {
            LoseServer(RPC_E_SERVERFAULT,
                       "the server sent a damaged message: " + Text(m_server->channel.Error()));
            break;
        }
        // Request reads its own answer before it returns, so no answer can be outstanding here.
        if (m.seq != 0) {
            LoseServer(RPC_E_SERVERFAULT, "the server sent a damaged message: an answer nobody asked for");
            break;
        }
        if (!HandleUnsolicited(m.kind, m.payload)) break;
    }
    // Cleared before Deliver, because a handler may want to read messages itself and the item may
    // not exist afterwards.
    m_bReading = false;
    Deliver();
    return any;
}

// Extent and drawing.

BOOL COleClientItem::GetCachedExtent(LPSIZE lpSize, DVASPECT) const {
    // On FALSE the caller's size is left untouched. A null lpSize merely asks whether there is an
    // extent.
    if (IsBlank() || m_extent.cx <= 0 || m_extent.cy <= 0) return FALSE;
    if (lpSize) *lpSize = m_extent;
    return TRUE;
}

// The server reports every change of its extent, so the cache is what it would answer.
BOOL COleClientItem::GetExtent(LPSIZE lpSize, DVASPECT nDrawAspect) const {
    return GetCachedExtent(lpSize, nDrawAspect);
}

BOOL COleClientItem::Draw(CDC* pDC, LPCRECT lpBounds, DVASPECT) {
    // Needs no server, only the cached picture; without one, as after loading a form whose picture
    // was damaged, nothing is drawn.
    if (!pDC || !lpBounds || !m_hPresentation) return FALSE;
    return PlayEnhMetaFile(pDC->m_hDC, m_hPresentation, lpBounds);
}

// The stored form: "QMOI", version, class id, aspect, extent, native data, presentation.

void COleClientItem::Serialize(CArchive& ar) {
    // The fixed part takes 34 bytes: 4 and 2 for mark and version, 16 for the class id, 4 for the
    // aspect, 8 for the extent. The loading half must read the fields in exactly this order. A
    // blank item is stored too, with a null class id.
    if (ar.IsStoring()) {
        ar << kStoredMagic << kStoredVersion;
        ar << (DWORD)m_clsid.Data1 << m_clsid.Data2 << m_clsid.Data3;
        ar.Write(m_clsid.Data4, sizeof m_clsid.Data4);
        ar << (DWORD)m_nDrawAspect << (int)m_extent.cx << (int)m_extent.cy;
        WriteBlock(ar, m_native);
        WriteBlock(ar, m_presentation);
        return;
    }
    DWORD magic, aspect;
    WORD version;
    CLSID clsid;
    int cx, cy;
    // Everything is read into locals, since each read or check up to the extent test may throw,
    // and the item must then be unchanged.
    std::vector<BYTE> native, presentation;
    ar >> magic;
    if (magic != kStoredMagic) AfxThrowArchiveException(CArchiveException::badClass);
    ar >> version;
    if (version != kStoredVersion) AfxThrowArchiveException(CArchiveException::badSchema);
    DWORD d1;
    ar >> d1 >> clsid.Data2 >> clsid.Data3;
    clsid.Data1 = d1;
    ar.Read(clsid.Data4, sizeof clsid.Data4);
    ar >> aspect >> cx >> cy;
    ReadBlock(ar, native);
    ReadBlock(ar, presentation);
    // 0 x 0 is valid and means that no extent was reported; 0 x 500 is damage.
    const bool noExtent = cx == 0 && cy == 0;
    if (!noExtent && (cx <= 0 || cy <= 0 || cx > kMaxExtent || cy > kMaxExtent))
        AfxThrowArchiveException(CArchiveException::genericException);

    // Read whole: now the item changes.
    StopServer(false, OLECLOSE_NOSAVE);
    m_pending.clear();
    m_clsid = clsid;
    // An unknown aspect does not reject the object; it is shown as content.
    m_nDrawAspect = aspect == DVASPECT_ICON || aspect == DVASPECT_THUMBNAIL || aspect == DVASPECT_DOCPRINT
                        ? (DVASPECT)aspect
                        : DVASPECT_CONTENT;
    m_extent = SIZE{cx, cy};
    m_native = std::move(native);
    HENHMETAFILE hmf =
        presentation.empty() ? nullptr : SetEnhMetaFileBits((UINT)presentation.size(), presentation.data());
    // A damaged picture is dropped: the server draws a new one when the object is next opened.
    SetPresentation(hmf ? std::move(presentation) : std::vector<BYTE>(), hmf);
    // Written directly, without a notification: loading is not an edit. A null class id gives back
    // a blank item.
    m_nItemState = clsid == CLSID_NULL ? emptyState : loadedState;
    m_bDataChanged = false;
}

BOOL COleClientItem::WriteToFile(LPCTSTR lpszPath) {
    const CString path(lpszPath);
    // The temporary file lies beside the target, so the rename stays within one file system and
    // replaces the target in one step.
    CString temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.GetBuffer());
    temp.ReleaseBuffer();
    if (fd < 0) return Fail(E_FAIL, "the file " + path + " cannot be written");
    // The mask can be read only by setting it, hence the change and immediate restore. With a mask
    // of 022 the file gets 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask); // as a plain new file, not mkstemp's 0600
    ::close(fd);
    try {
        CFile file(temp, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        Serialize(ar);
        // Closed explicitly inside the try, so that an error while flushing is caught before the
        // rename.
        ar.Close();
        file.Close();
    } catch (CException* e) {
        ::unlink(temp);
        return Fail(E_FAIL, ExceptionText(e));
    }
    // Until this succeeds the old file is intact; on failure just the temporary one is removed.
    if (::rename(temp, path) != 0) {
        ::unlink(temp);
        return Fail(E_FAIL, "the file " + path + " cannot be written");
    }
    return TRUE;
}

BOOL COleClientItem::ReadFromFile(LPCTSTR lpszPath) {
    const CString path(lpszPath);
    CFileException fe;
    CFile file;
    if (!file.Open(path, CFile::modeRead, &fe)) {
        char buf[512] = {};
        fe.GetErrorMessage(buf, sizeof buf);
        return Fail(E_FAIL, CString(buf));
    }
    try {
        CArchive ar(&file, CArchive::load);
        // Throws before it changes anything, so after FALSE the item still holds its previous
        // object.
        Serialize(ar);
    } catch (CException* e) {
        return Fail(E_FAIL, "the object file " + path + " is damaged: " + ExceptionText(e));
    }
    return TRUE;
}
