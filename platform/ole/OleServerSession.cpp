/*
 * Serves one embedded object over a socket inherited from the container. Connect finds the socket
 * on the command line and sends a greeting; after that ProcessMessages receives requests, driven
 * either by Run or by a notifier in Qt's event loop, and Handle turns each into calls on the
 * document and its item. Answers that carry the object go through SendState, which draws and
 * serializes it afresh. The item's notifications take the same path with sequence number 0, which
 * marks a message that answers no request. A failed send or receive, or a close from either side,
 * leads to End, after which IsConnected is false and the loops stop.
 */
#include "platform/ole/OleServerSession.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/afx/Archive.h"
#include "platform/afx/MemFile.h"
#include "platform/gdi/GdiApi.h"
#include "platform/ole/OleChannel.h"
#include "platform/ole/OleText.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace ole;

IMPLEMENT_DYNAMIC(COleServerItem, CObject)
IMPLEMENT_DYNAMIC(COleDataException, CException)

namespace {

// The container is waiting for each answer; it gives up after its own limit.
constexpr int kSendTimeoutMs = 30000;

} // namespace

// The text is cut to fit with its terminator: with nMaxError 5, a text of 7 bytes gives 4 bytes
// and a zero.
BOOL COleDataException::GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0) return FALSE;
    const UINT n = std::min<UINT>((UINT)m_strText.GetLength(), nMaxError - 1);
    std::memcpy(lpszError, m_strText.GetString(), n);
    lpszError[n] = 0;
    return TRUE;
}

// The item.

COleServerItem::~COleServerItem() = default;

BOOL COleServerItem::OnSetExtent(DVASPECT, const CSize&) {
    return FALSE;
}

void COleServerItem::OnUpdate(CObject*, LPARAM, CObject*, DVASPECT nDrawAspect) {
    NotifyChanged(nDrawAspect);
}

// The session pointer is set by COleServerSession::Item, so until a session has first fetched this
// item the notification returns FALSE and sends nothing.
BOOL COleServerItem::NotifyChanged(DVASPECT) {
    return m_pSession && m_pSession->NotifyChanged();
}

BOOL COleServerItem::NotifySaved() {
    return m_pSession && m_pSession->NotifySaved();
}

// The session.

struct COleServerSession::Impl {
    // Members are destroyed in reverse order, so the notifier goes before the channel whose
    // descriptor it watches.
    Channel channel;
    std::unique_ptr<QSocketNotifier> notifier;
};

COleServerSession::COleServerSession() : m_impl(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
COleServerSession::~COleServerSession() = default;

BOOL COleServerSession::IsEmbeddingStart(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] && (!std::strcmp(argv[i], "-Embedding") || !std::strcmp(argv[i], "/Embedding")))
            return TRUE;
    return FALSE;
}

namespace {

// The descriptor "-OleSocket N" names when it is an open socket, else -1.
int ContainerSocket(int argc, char** argv) {
    int fd = -1;
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] && !std::strcmp(argv[i], "-OleSocket")) {
            char* end = nullptr;
            const long v = std::strtol(argv[i + 1], &end, 10);
            // The whole argument must be a number: "3" is taken, "3x" is not. With several valid
            // pairs the last one wins.
            if (end && !*end && v >= 0 && v < 65536) fd = (int)v;
        }
    struct stat st {};
    // An open descriptor is not enough: the number could name a plain file or a device in a
    // program started by hand.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return -1;
    return fd;
}

} // namespace

BOOL COleServerSession::HasContainerSocket(int argc, char** argv) {
    return ContainerSocket(argc, argv) >= 0;
}

void COleServerSession::PrepareDisplay() {
    // The final 0 of setenv keeps a platform the user has already chosen.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// Without a document or an embedding switch it returns FALSE and leaves no error text; a missing
// socket does leave one. The greeting is the protocol version followed by the class id as text,
// without a terminator.
BOOL COleServerSession::Connect(int argc, char** argv, REFCLSID clsid, COleEmbeddedDocument* pDoc) {
    if (!pDoc || !IsEmbeddingStart(argc, argv)) return FALSE;
    const int fd = ContainerSocket(argc, argv);
    if (fd < 0) {
        m_strError = "no connection to a container on the command line";
        return FALSE;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC); // not for the programs this one may start
    m_impl->channel.Open(fd, IsRequest);
    m_pDoc = pDoc;
    m_clsid = clsid;
    std::vector<BYTE> hello;
    PutU32(hello, kProtocolVersion);
    const CString id = StringFromCLSID(clsid);
    hello.insert(hello.end(), id.GetString(), id.GetString() + id.GetLength());
    if (!Reply(kHello, 0, hello)) return FALSE;
    return TRUE;
}

BOOL COleServerSession::IsConnected() const {
    return m_impl->channel.IsOpen();
}

int COleServerSession::GetSocket() const {
    return m_impl->channel.fd();
}

// The first reason recorded is kept. End can run inside the notifier's own activated signal,
// through ProcessMessages, so the notifier is released and deleted later rather than destroyed
// while it is emitting. It is disabled before the channel closes, so Qt no longer watches a closed
// descriptor.
void COleServerSession::End(const CString& why) {
    if (!why.IsEmpty() && m_strError.IsEmpty()) m_strError = why;
    if (m_impl->notifier) {
        m_impl->notifier->setEnabled(false);
        QObject::disconnect(m_impl->notifier.get(), nullptr, nullptr, nullptr);
        m_impl->notifier.release()->deleteLater();
    }
    m_impl->channel.Close();
}

// The session is set on each call, because the document may hand out a different item than last
// time.
COleServerItem* COleServerSession::Item() {
    COleServerItem* item = m_pDoc ? m_pDoc->GetEmbeddedItem() : nullptr;
    if (item) item->m_pSession = this;
    return item;
}

// A failed send ends the session, so callers need not clean up after false.
bool COleServerSession::Reply(uint32_t kind, uint32_t seq, const std::vector<BYTE>& payload) {
    if (!IsConnected()) return false;
    if (m_impl->channel.Send(kind, seq, payload, kSendTimeoutMs) == Channel::Got) return true;
    End(CString("the container does not take messages: ") + CString(m_impl->channel.Error()));
    return false;
}

// A notification that cannot be made is not sent: the container would take an error nobody
// asked for as a broken server.
bool COleServerSession::ReplyError(uint32_t seq, const CString& text) {
    if (seq == 0) {
        m_strError = text;
        return false;
    }
    const QByteArray utf8 = FromAnsi(text).toUtf8().left((int)kMaxErrorText);
    return Reply(kError, seq, std::vector<BYTE>(utf8.begin(), utf8.end()));
}

// Draws before it asks for the extent: a drawing may take a new size into the item, which the
// extent then reports. When the extent is not the frame the drawing was made for, it is drawn
// again for the right frame.
bool COleServerSession::SendState(uint32_t kind, uint32_t seq) {
    COleServerItem* item = Item();
    if (!item) return ReplyError(seq, "the document has no object");
    ObjectState s;
    try {
        // m_lastExtent starts at 0 x 0 and persists between calls. If the item first reports 5000
        // x 3000 (50 x 30 mm), pass 0 is discarded and pass 1 draws in a 5000 x 3000 frame; later
        // calls with that size need one pass. The second pass is final, so a drawing that changes
        // its size each time cannot loop.
        for (int pass = 0; pass < 2; ++pass) {
            const RECT frame{0, 0, m_lastExtent.cx, m_lastExtent.cy};
            CDC dc;
            dc.Attach(CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr));
            // What OnDraw writes into this copy is dropped; only OnGetExtent decides the extent.
            CSize size(m_lastExtent);
            item->OnDraw(&dc, size);
            HENHMETAFILE mf = CloseEnhMetaFile(dc.Detach());
            CSize extent;
            if (!item->OnGetExtent(DVASPECT_CONTENT, extent)) extent = CSize(0, 0);
            // 0 x 0 passes and stands for no extent, but one zero side alone, such as 0 x 3000, is
            // refused.
            if (extent.cx < 0 || extent.cy < 0 || extent.cx > kMaxExtent || extent.cy > kMaxExtent ||
                (extent.cx == 0) != (extent.cy == 0)) {
                DeleteEnhMetaFile(mf);
                return ReplyError(seq, "the object reports an extent out of range");
            }
            const bool sameFrame = extent.cx == m_lastExtent.cx && extent.cy == m_lastExtent.cy;
            m_lastExtent = extent;
            if (sameFrame || pass == 1) {
                s.extent = extent;
                s.presentation.resize(GetEnhMetaFileBits(mf, 0, nullptr));
                GetEnhMetaFileBits(mf, (UINT)s.presentation.size(), s.presentation.data());
                DeleteEnhMetaFile(mf);
                break;
            }
            DeleteEnhMetaFile(mf);
        }
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        item->Serialize(ar);
        // Close flushes the archive's buffer into the file; read earlier, the length could miss
        // the tail of the data.
        ar.Close();
        const UINT n = (UINT)file.GetLength();
        // Detach hands the buffer over, so it is freed here once copied.
        BYTE* bits = file.Detach();
        s.native.assign(bits, bits + n);
        std::free(bits);
    } catch (CException* e) {
        return ReplyError(seq, "the object could not be stored: " + ExceptionText(e));
    } catch (...) {
        return ReplyError(seq, "the object could not be stored");
    }
    // Tested before encoding, so an oversized object gets an error answer and the session goes on.
    if (s.presentation.size() + s.native.size() + 16 > kMaxPayload)
        return ReplyError(seq, "the object is too large to hand over");
    return Reply(kind, seq, EncodeState(s));
}

bool COleServerSession::Handle(uint32_t kind, uint32_t seq, const std::vector<BYTE>& payload) {
    switch (kind) {
    case kNew:
        if (!m_pDoc->OnNewDocument()) return ReplyError(seq, "a new object could not be made");
        return SendState(kChanged, seq);
    case kLoad: {
        COleServerItem* item = Item();
        if (!item) return ReplyError(seq, "the document has no object");
        try {
            m_pDoc->DeleteContents();
            CMemFile file(const_cast<BYTE*>(payload.data()), (UINT)payload.size());
            CArchive ar(&file, CArchive::load);
            item->Serialize(ar);
        } catch (CException* e) {
            return ReplyError(seq, "the object's data could not be read: " + ExceptionText(e));
        } catch (...) {
            return ReplyError(seq, "the object's data could not be read");
        }
        // The answer is the object as the item now stores and draws it, not an echo of the
        // payload.
        return SendState(kChanged, seq);
    }
    case kSave:
        return SendState(kSaved, seq);
    case kPresentation:
        return SendState(kChanged, seq);
    case kExtent: {
        COleServerItem* item = Item();
        if (payload.size() != 8) return ReplyError(seq, "an extent request of the wrong size");
        const CSize size((int)GetU32(payload.data()), (int)GetU32(payload.data() + 4));
        // A value above 0x7FFFFFFF turns negative in the cast and is refused here too. Unlike in
        // SendState, 0 x 0 is not accepted.
        if (size.cx <= 0 || size.cy <= 0 || size.cx > kMaxExtent || size.cy > kMaxExtent)
            return ReplyError(seq, "an extent out of range");
        // The result is not needed: an item that refuses the size is answered with the extent it
        // kept.
        if (item) item->OnSetExtent(DVASPECT_CONTENT, size);
        return SendState(kChanged, seq);
    }
    case kShow: {
        if (payload.size() != 4) return ReplyError(seq, "a show request of the wrong size");
        const LONG verb = (LONG)GetU32(payload.data());
        m_pDoc->OnDoVerb(verb);
        // The verb may have ended the session, for instance through NotifyClosed, and then nobody
        // is left to answer.
        return IsConnected() && Reply(kDone, seq);
    }
    case kClose: {
        if (payload.size() != 4) return ReplyError(seq, "a close request of the wrong size");
        // The saved state goes out as a notification with seq 0; the request's own number is kept
        // for the kClosed that follows. The save must come before OnCloseDocument, while the
        // document still holds its data.
        if (GetU32(payload.data()) != OLECLOSE_NOSAVE && m_pDoc->IsModified() && !SendState(kSaved, 0))
            return false;
        m_pDoc->OnCloseDocument();
        const bool ok = Reply(kClosed, seq);
        m_closed = true;
        End(CString());
        return ok;
    }
    }
    return ReplyError(seq, "an unknown request");
}

BOOL COleServerSession::ProcessMessages(int timeoutMs) {
    int wait = timeoutMs;
    while (IsConnected()) {
        Message m;
        const Channel::Result r = m_impl->channel.Receive(m, wait);
        // Only the first receive waits for timeoutMs; the rest just drain what has already
        // arrived.
        wait = 0;
        if (r == Channel::Timeout) break;
        if (r == Channel::Closed) {
            End("the container went away");
            break;
        }
        if (r == Channel::Broken) {
            End("the container sent a damaged message: " + CString(m_impl->channel.Error()));
            break;
        }
        // The result can be ignored, because a failed send has closed the channel and the loop
        // condition sees it.
        Handle(m.kind, m.seq, m.payload);
    }
    return IsConnected();
}

int COleServerSession::Run() {
    // Each call blocks for one request, drains the queue and returns TRUE, so the loop idles
    // without spinning.
    while (ProcessMessages(-1)) {
    }
    return m_closed ? 0 : 1;
}

BOOL COleServerSession::AttachToEventLoop() {
    if (!IsConnected() || !QCoreApplication::instance()) return FALSE;
    m_impl->notifier = std::make_unique<QSocketNotifier>(GetSocket(), QSocketNotifier::Read);
    // A timeout of 0 keeps the event loop from blocking once the queue is empty.
    QObject::connect(m_impl->notifier.get(), &QSocketNotifier::activated, [this] { ProcessMessages(0); });
    return TRUE;
}

// This only watches for the end of the session; reading requests is left to the notifier from
// AttachToEventLoop, which must be set up separately.
int COleServerSession::RunEventLoop() {
    if (!IsConnected() || !QCoreApplication::instance()) return 0;
    // The session ends by the container's close or when the container goes away.
    QTimer watch;
    // End does not signal the event loop, so the connection is polled every 50 ms.
    QObject::connect(&watch, &QTimer::timeout, [this] {
        if (!IsConnected()) QCoreApplication::exit(0);
    });
    watch.start(50);
    return QCoreApplication::exec();
}

BOOL COleServerSession::NotifyChanged() {
    return IsConnected() && SendState(kChanged, 0);
}

BOOL COleServerSession::NotifySaved() {
    return IsConnected() && SendState(kSaved, 0);
}

BOOL COleServerSession::NotifyClosed() {
    if (!IsConnected()) return FALSE;
    const bool ok = Reply(kClosed, 0);
    // Set here as well, so that Run returns 0 when the user closes the window, just as for the
    // container's close.
    m_closed = true;
    End(CString());
    return ok;
}
