// The two ends of the embedding protocol (PROTOCOL.md): framed messages over a stream socket,
// read and written without blocking, within time limits. Private to the layer.
#pragma once
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ole {

constexpr uint32_t kProtocolVersion = 1;
constexpr size_t kHeaderSize = 12;
constexpr uint32_t kMaxPayload = 64u << 20; // native data and presentation together
constexpr uint32_t kMaxErrorText = 1024;
constexpr LONG kMaxExtent = 1000000; // 10 m in 0.01 mm

enum Kind : uint32_t {
    // container to server
    kNew = 0x0101,
    kLoad = 0x0102,
    kSave = 0x0103,
    kExtent = 0x0104,
    kPresentation = 0x0105,
    kShow = 0x0106,
    kClose = 0x0107,
    // server to container
    kHello = 0x0201,
    kChanged = 0x0202,
    kSaved = 0x0203,
    kClosed = 0x0204,
    kDone = 0x0205,
    kError = 0x0206,
};

inline bool IsRequest(uint32_t k) {
    return k >= kNew && k <= kClose;
}
inline bool IsAnswer(uint32_t k) {
    return k >= kHello && k <= kError;
}

struct Message {
    uint32_t kind = 0;
    uint32_t seq = 0;
    std::vector<BYTE> payload;
};

// What CHANGED and SAVED carry: extent (0 x 0 for none), presentation, native data.
struct ObjectState {
    SIZE extent{0, 0};
    std::vector<BYTE> presentation;
    std::vector<BYTE> native;
};
std::vector<BYTE> EncodeState(const ObjectState& s);
bool DecodeState(const std::vector<BYTE>& payload, ObjectState& s, std::string& why);

void PutU32(std::vector<BYTE>& out, uint32_t v);
uint32_t GetU32(const BYTE* p);

class Channel {
public:
    enum Result { Got, Timeout, Closed, Broken };

    Channel() = default;
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // Takes the socket over and makes it non-blocking; accepts the kinds the other end sends.
    void Open(int fd, bool (*accept)(uint32_t kind));
    int fd() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    void Close();

    // One message within timeoutMs (< 0: no limit). While the peer is not reading, what it sends
    // meanwhile is taken in, so that two ends writing at once cannot block each other.
    Result Send(uint32_t kind, uint32_t seq, const void* data, size_t size, int timeoutMs);
    Result Send(uint32_t kind, uint32_t seq, const std::vector<BYTE>& data, int timeoutMs) {
        return Send(kind, seq, data.data(), data.size(), timeoutMs);
    }
    // The next message: 0 takes only what has arrived, < 0 waits without limit. Timeout leaves
    // a partly received message buffered.
    Result Receive(Message& out, int timeoutMs);

    // Why the last call gave Closed or Broken.
    const std::string& Error() const { return m_error; }
    bool HasPartialMessage() const { return m_in.size() > m_at; }

private:
    bool TakeIn(); // what has arrived, without waiting; false at the end of the stream or on error
    bool Parse(Message& out, Result& r);
    Result Fail(Result r, std::string why);

    int m_fd = -1;
    bool (*m_accept)(uint32_t) = nullptr;
    std::vector<BYTE> m_in;
    size_t m_at = 0; // start of the first unread byte in m_in
    bool m_eof = false;
    std::string m_error;
};

} // namespace ole
