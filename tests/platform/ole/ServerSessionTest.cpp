// The server's side of the protocol, in this process: the test plays the container on the other
// end of a socket pair, byte by byte.
#include <sys/socket.h>
#include <unistd.h>

#include "platform/ole/OleChannel.h"
#include "platform/ole/OleServerSession.h"
#include "tests/platform/ole/OleTestUtil.h"

namespace {

using namespace ole;

// Both ends of the connection live in one thread, so neither may wait for the other: what one side
// sends rests in the socket until the other side's turn to read.
struct Wire {
    int container = -1;
    int server = -1;
    // The last entry of argv points into this string, so it must stay unchanged while argv is in
    // use, and a Wire must not be copied.
    std::string fdText;
    std::vector<char*> argv;
    CBoxDocument doc;
    COleServerSession session;
    Channel peer;

    Wire() {
        int sv[2];
        socketpair(AF_UNIX, SOCK_STREAM, 0, sv);
        container = sv[0], server = sv[1];
        fdText = std::to_string(server);
        static char prog[] = "box", emb[] = "-Embedding", sock[] = "-OleSocket";
        argv = {prog, emb, sock, fdText.data()};
        peer.Open(container, IsAnswer);
    }
    // A successful Connect leaves the greeting waiting at the container's end. Read it before the
    // first Ask, which would otherwise take it for its answer.
    bool Connect() { return session.Connect((int)argv.size(), argv.data(), CLSID_TestBox, &doc); }
    // Sends raw bytes as the container, lets the session handle them, and takes its answer.
    Channel::Result Ask(uint32_t kind, uint32_t seq, const std::vector<BYTE>& payload, Message& answer) {
        // Send's result is not looked at, as a lost request shows up as a missing answer. Only one
        // message is taken; a close that saves sends two, and the caller reads the second.
        peer.Send(kind, seq, payload, 1000);
        session.ProcessMessages(1000);
        return peer.Receive(answer, 1000);
    }
};

std::vector<BYTE> U32s(std::initializer_list<uint32_t> v) {
    std::vector<BYTE> out;
    for (uint32_t x : v) PutU32(out, x);
    return out;
}

std::string ErrorText(const Message& m) {
    return std::string(m.payload.begin(), m.payload.end());
}

TEST(ServerSession, GreetsServesAndCloses) {
    Wire w;
    ASSERT_TRUE(w.Connect());
    Message m;
    ASSERT_EQ(w.peer.Receive(m, 1000), Channel::Got);
    EXPECT_EQ(m.kind, (uint32_t)kHello);
    // Four bytes of version and the class as 38 characters: 32 hex digits, 4 hyphens and 2 braces.
    ASSERT_EQ(m.payload.size(), 42u);
    EXPECT_EQ(GetU32(m.payload.data()), kProtocolVersion);
    EXPECT_EQ(std::string(m.payload.begin() + 4, m.payload.end()), "{5A1B3C4D-0000-4E5F-8A9B-112233445566}");

    ASSERT_EQ(w.Ask(kNew, 1, {}, m), Channel::Got);
    EXPECT_EQ(m.kind, (uint32_t)kChanged);
    EXPECT_EQ(m.seq, 1u);
    ObjectState s;
    std::string why;
    ASSERT_TRUE(DecodeState(m.payload, s, why)) << why;
    EXPECT_EQ(s.extent.cx, 4000);
    EXPECT_EQ(s.extent.cy, 3000);
    EXPECT_NE(SetEnhMetaFileBits((UINT)s.presentation.size(), s.presentation.data()), nullptr);

    ASSERT_EQ(w.Ask(kExtent, 2, U32s({5000, 500}), m), Channel::Got);
    ASSERT_TRUE(DecodeState(m.payload, s, why));
    EXPECT_EQ(s.extent.cx, 5000);
    // The text starts after the first byte of the data. The new extent is in the object's own data
    // too, not just in the state sent with it.
    EXPECT_EQ(std::string(s.native.begin() + 1, s.native.end()), "box 5000 500 new");

    ASSERT_EQ(w.Ask(kClose, 3, U32s({OLECLOSE_SAVEIFDIRTY}), m), Channel::Got);
    EXPECT_EQ(m.kind, (uint32_t)kSaved); // the data first, unasked
    EXPECT_EQ(m.seq, 0u);
    ASSERT_EQ(w.peer.Receive(m, 1000), Channel::Got);
    EXPECT_EQ(m.kind, (uint32_t)kClosed);
    EXPECT_EQ(m.seq, 3u);
    EXPECT_FALSE(w.session.IsConnected());
    // After an orderly close Run returns at once with 0; the sessions that fail in the tests below
    // give 1.
    EXPECT_EQ(w.session.Run(), 0);
}

// Requests that make no sense are refused one by one; the session goes on.
TEST(ServerSession, RefusesBadRequestsAndGoesOn) {
    Wire w;
    ASSERT_TRUE(w.Connect());
    Message m;
    w.peer.Receive(m, 1000);
    // The range rows carry two full numbers, 8 bytes, to get past the size check; -1 travels as
    // 4294967295.
    const struct {
        uint32_t kind;
        std::vector<BYTE> payload;
        const char* says;
    } cases[] = {
        {kExtent, {1, 2, 3}, "wrong size"},
        {kExtent, U32s({(uint32_t)-1, 5}), "out of range"},
        {kExtent, U32s({20000000, 5}), "out of range"},
        {kShow, {}, "wrong size"},
        {kClose, {1}, "wrong size"},
        {kLoad, {'n', 'o', 'n', 's', 'e', 'n', 's', 'e'}, "could not be read"},
    };
    // Each request has its own number, 10 to 15 for the six rows, so an answer left over from an
    // earlier one would be noticed. The last request gets 16.
    uint32_t seq = 10;
    for (const auto& c : cases) {
        ASSERT_EQ(w.Ask(c.kind, seq, c.payload, m), Channel::Got);
        EXPECT_EQ(m.kind, (uint32_t)kError) << c.says;
        EXPECT_EQ(m.seq, seq);
        EXPECT_NE(ErrorText(m).find(c.says), std::string::npos) << ErrorText(m);
        ++seq;
    }
    EXPECT_TRUE(w.session.IsConnected());
    ASSERT_EQ(w.Ask(kPresentation, seq, {}, m), Channel::Got);
    EXPECT_EQ(m.kind, (uint32_t)kChanged);
}

// Damaged framing cannot be read past: the session ends, saying why.
TEST(ServerSession, EndsOnDamagedFramingOrALostContainer) {
    // Each row is a bare header of kind, sequence number and payload length, with no payload after
    // it. The oversized length must therefore be refused from the header alone, not waited for.
    const struct {
        std::vector<BYTE> bytes;
        const char* says;
    } cases[] = {
        {U32s({0x7777, 1, 0}), "unknown kind 0x7777"},
        {U32s({kLoad, 1, 0xFFFFFFFF}), "a message of 4294967295 bytes"},
        {U32s({kChanged, 1, 0}), "unknown kind 0x202"}, // an answer is no request
    };
    for (const auto& c : cases) {
        // A new connection for each row, since the damage ends the session.
        Wire w;
        ASSERT_TRUE(w.Connect());
        // Written straight to the socket, because Send takes a payload and not a length, and so
        // could not claim bytes that never follow.
        ASSERT_EQ((size_t)::send(w.container, c.bytes.data(), c.bytes.size(), 0), c.bytes.size());
        EXPECT_FALSE(w.session.ProcessMessages(1000));
        EXPECT_NE(std::string(w.session.GetLastErrorText()).find(c.says), std::string::npos)
            << w.session.GetLastErrorText().GetString();
        EXPECT_EQ(w.session.Run(), 1);
    }
    Wire gone;
    ASSERT_TRUE(gone.Connect());
    gone.peer.Close();
    EXPECT_EQ(gone.session.Run(), 1);
    EXPECT_NE(std::string(gone.session.GetLastErrorText()).find("went away"), std::string::npos);
}

// Being started for embedding and being able to connect are separate questions: the second block
// passes the first and fails the other. The switch is spelled with a slash here and with a hyphen
// in Wire, and both must work.
TEST(ServerSession, StartsOnlyWhenEmbedding) {
    CBoxDocument doc;
    static char prog[] = "box", emb[] = "/Embedding", sock[] = "-OleSocket", zero[] = "0",
                file[] = "file.box";
    {
        char* argv[] = {prog, file};
        COleServerSession s;
        EXPECT_FALSE(COleServerSession::IsEmbeddingStart(2, argv));
        EXPECT_FALSE(s.Connect(2, argv, CLSID_TestBox, &doc));
    }
    {
        char* argv[] = {prog, emb};
        COleServerSession s;
        EXPECT_TRUE(COleServerSession::IsEmbeddingStart(2, argv));
        EXPECT_FALSE(s.Connect(2, argv, CLSID_TestBox, &doc)); // no connection named
    }
    {
        char* argv[] = {prog, emb, sock, zero}; // standard input is no socket
        COleServerSession s;
        EXPECT_FALSE(s.Connect(4, argv, CLSID_TestBox, &doc));
        EXPECT_FALSE(s.GetLastErrorText().IsEmpty());
    }
}

} // namespace
