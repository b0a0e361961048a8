/*
 * Carries framed messages over a non-blocking socket and packs object states into their payloads.
 * A frame is a header of three little-endian numbers (kind, sequence number, payload length)
 * followed by the payload. Receive cuts messages out of the input buffer with Parse, refills it
 * with TakeIn and polls until its deadline. Send writes header and payload, and while the socket
 * is full it fills that same buffer, so a later Receive may find messages that are already there.
 */
#include "platform/ole/OleChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace ole {

namespace {

using Clock = std::chrono::steady_clock;

// Input held while a send waits for the peer: two of the largest messages.
constexpr size_t kMaxBuffered = 2 * (kMaxPayload + kHeaderSize);

// Fixes the end time once, so that all polls of one call share the limit: of 500 ms, 200 spent in
// a first wait leave 300 for the next.
struct Deadline {
    explicit Deadline(int ms)
        : unlimited(ms < 0), end(Clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms)) {}
    bool unlimited;
    Clock::time_point end;
    int Left() const {
        // poll takes a negative time as a wait without limit.
        if (unlimited) return -1;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        return left > 0 ? (int)left : 0;
    }
};

int PollFor(int fd, short events, int ms, short& revents) {
    pollfd p{fd, events, 0};
    int n;
    do n = ::poll(&p, 1, ms);
    while (n < 0 && errno == EINTR);
    revents = n > 0 ? p.revents : 0;
    return n;
}

} // namespace

// Writes the lowest byte first whatever the machine's own order: 0x0102 becomes 02 01 00 00.
void PutU32(std::vector<BYTE>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((BYTE)(v >> (8 * i)));
}

// The caller must have made sure that four bytes are there.
uint32_t GetU32(const BYTE* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// Order: width, height, presentation length and bytes, native length and bytes. The 16 reserved
// bytes are the four numbers. DecodeState must read in this same order.
std::vector<BYTE> EncodeState(const ObjectState& s) {
    std::vector<BYTE> out;
    out.reserve(16 + s.presentation.size() + s.native.size());
    PutU32(out, (uint32_t)s.extent.cx);
    PutU32(out, (uint32_t)s.extent.cy);
    PutU32(out, (uint32_t)s.presentation.size());
    out.insert(out.end(), s.presentation.begin(), s.presentation.end());
    PutU32(out, (uint32_t)s.native.size());
    out.insert(out.end(), s.native.begin(), s.native.end());
    return out;
}

// Every length is checked against the bytes left before the pointer moves. On false, why is set
// and s may be partly filled, so the caller must not use it.
bool DecodeState(const std::vector<BYTE>& payload, ObjectState& s, std::string& why) {
    const BYTE* p = payload.data();
    size_t left = payload.size();
    auto u32 = [&](uint32_t& v) {
        if (left < 4) return false;
        v = GetU32(p), p += 4, left -= 4;
        return true;
    };
    auto block = [&](std::vector<BYTE>& out) {
        uint32_t n;
        if (!u32(n) || n > left) return false;
        out.assign(p, p + n), p += n, left -= n;
        return true;
    };
    uint32_t cx, cy;
    // The reads run from left to right and stop at the first failure; their order here is the
    // order in the message.
    if (!u32(cx) || !u32(cy) || !block(s.presentation) || !block(s.native)) {
        why = "an object state whose lengths do not fit its message";
        return false;
    }
    if (left != 0) {
        why = "an object state with bytes after its end";
        return false;
    }
    s.extent = SIZE{(LONG)cx, (LONG)cy};
    // Only 0 x 0 stands for no extent; 0 x 500 is refused. A number above the LONG range turns
    // negative in the cast and fails the same test.
    const bool none = s.extent.cx == 0 && s.extent.cy == 0;
    if (!none &&
        (s.extent.cx <= 0 || s.extent.cy <= 0 || s.extent.cx > kMaxExtent || s.extent.cy > kMaxExtent)) {
        why = "an extent of " + std::to_string(s.extent.cx) + " x " + std::to_string(s.extent.cy);
        return false;
    }
    return true;
}

// Drops the old connection together with its unread input and error, so nothing of it is parsed as
// part of the new stream.
void Channel::Open(int fd, bool (*accept)(uint32_t)) {
    Close();
    m_fd = fd, m_accept = accept;
    m_in.clear(), m_at = 0, m_eof = false, m_error.clear();
    if (m_fd >= 0) ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
}

Channel::~Channel() {
    Close();
}

void Channel::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

Channel::Result Channel::Fail(Result r, std::string why) {
    m_error = std::move(why);
    return r;
}

// The buffer may pass the limit by one read at most. Since the limit exceeds the largest message,
// a buffer that is full holds at least one whole message or a header that Parse refuses.
bool Channel::TakeIn() {
    BYTE buf[65536];
    for (;;) {
        if (m_in.size() - m_at >= kMaxBuffered) return true; // enough held; the peer waits
        const ssize_t n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            // Once everything was read, the buffer starts again at the front instead of growing
            // behind consumed bytes.
            if (m_at > 0 && m_at == m_in.size()) m_in.clear(), m_at = 0;
            m_in.insert(m_in.end(), buf, buf + n);
            continue;
        }
        if (n == 0) {
            m_eof = true;
            return false;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
        m_eof = true;
        m_error = std::strerror(errno);
        return false;
    }
}

// True means decided: a message in out, or a refusal in r. False means more bytes are needed. A
// refused message is not consumed, so later calls refuse it again.
bool Channel::Parse(Message& out, Result& r) {
    const size_t have = m_in.size() - m_at;
    if (have < kHeaderSize) return false;
    const BYTE* h = m_in.data() + m_at;
    const uint32_t kind = GetU32(h), seq = GetU32(h + 4), length = GetU32(h + 8);
    if (!m_accept || !m_accept(kind)) {
        r = Fail(
            Broken, "a message of unknown kind 0x" + [&] {
                char b[16];
                std::snprintf(b, sizeof b, "%X", kind);
                return std::string(b);
            }());
        return true;
    }
    // Checked from the header alone, before waiting for a payload of that length.
    if (length > kMaxPayload) {
        r = Fail(Broken, "a message of " + std::to_string(length) + " bytes");
        return true;
    }
    if (have < kHeaderSize + length) return false;
    out.kind = kind, out.seq = seq;
    out.payload.assign(h + kHeaderSize, h + kHeaderSize + length);
    // Moves on only after the payload is copied, as h points into the buffer. A payload of 5 bytes
    // advances by 17.
    m_at += kHeaderSize + length;
    if (m_at == m_in.size()) m_in.clear(), m_at = 0;
    r = Got;
    return true;
}

Channel::Result Channel::Receive(Message& out, int timeoutMs) {
    if (m_fd < 0) return Fail(Closed, "the connection is closed");
    const Deadline d(timeoutMs);
    for (;;) {
        Result r;
        // The buffer comes first, so messages taken in during a Send are delivered even after the
        // stream has ended.
        if (Parse(out, r)) return r;
        if (m_eof || !TakeIn()) {
            // The last bytes may have come in together with the end of the stream. Whatever is
            // still incomplete after this can never be completed.
            if (Parse(out, r)) return r;
            if (HasPartialMessage()) return Fail(Broken, "a message cut short");
            return Fail(Closed, m_error.empty() ? "the connection ended" : m_error);
        }
        if (Parse(out, r)) return r;
        short ev;
        const int n = PollFor(m_fd, POLLIN, d.Left(), ev);
        if (n < 0) return Fail(Broken, std::strerror(errno));
        if (n == 0) return Timeout;
    }
}

Channel::Result Channel::Send(uint32_t kind, uint32_t seq, const void* data, size_t size, int timeoutMs) {
    if (m_fd < 0) return Fail(Closed, "the connection is closed");
    // Refused before a byte is written, so the stream stays in step.
    if (size > kMaxPayload) return Fail(Broken, "a message of " + std::to_string(size) + " bytes");
    std::vector<BYTE> head;
    PutU32(head, kind);
    PutU32(head, seq);
    PutU32(head, (uint32_t)size);
    const BYTE* parts[2] = {head.data(), static_cast<const BYTE*>(data)};
    size_t left[2] = {head.size(), size};
    const Deadline d(timeoutMs);
    for (int i = 0; i < 2;) {
        if (left[i] == 0) {
            ++i;
            continue;
        }
        // MSG_NOSIGNAL turns a write to a closed peer into an error code instead of a SIGPIPE that
        // would end the process.
        const ssize_t n = ::send(m_fd, parts[i], left[i], MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            parts[i] += n, left[i] -= (size_t)n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            m_eof = true;
            return Fail(Closed, std::strerror(errno));
        }
        // Input is polled for only while it can be taken in. With a full buffer or after the end
        // of the stream, the socket would stay readable and the loop would spin instead of waiting
        // for room to write.
        const bool room = !m_eof && m_in.size() - m_at < kMaxBuffered;
        short ev;
        const int p = PollFor(m_fd, (short)(POLLOUT | (room ? POLLIN : 0)), d.Left(), ev);
        if (p < 0) return Fail(Broken, std::strerror(errno));
        if (p == 0) return Timeout;
        if (room && (ev & POLLIN)) TakeIn(); // an end of stream shows at the next send
    }
    return Got;
}

} // namespace ole
