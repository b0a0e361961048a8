// The object server of the embedding tests. QM_TEST_SERVER_MODE (modes separated by commas)
// makes it edit, close or misbehave:
//   exit-at-start, silent-at-start, wrong-class, figure-class, count-fds   at its start
//   edit-on-show, verb-in-label, crash-on-show, hang-on-show, edit-later, close-later,
//   garbage-length-on-show, huge-length-on-show, unknown-kind-on-show, bad-state-on-show,
//   bad-picture-on-show, bad-extent-on-show, cut-short-on-show   when the object is shown
//   crash-on-save, hang-on-save                                   storing, once it was shown
//   error-on-load                                                 loading
#include "platform/ole/OleServerSession.h"
#include "tests/platform/ole/server/BoxDocument.h"

#include <dirent.h>
#include <sys/resource.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string g_mode;
COleServerSession* g_session = nullptr;
bool g_armed = false; // shown: the save misbehaviours apply
std::chrono::steady_clock::time_point g_laterAt;
bool g_later = false;

// The commas put round both strings make a mode match whole: "edit" is not found in
// ",edit-later,".
bool Mode(const char* m) {
    const std::string all = "," + g_mode + ",";
    return all.find("," + std::string(m) + ",") != std::string::npos;
}

// pause() returns after a handled signal, hence the loop.
[[noreturn]] void Hang() {
    for (;;) pause();
}

// Writes straight to the socket, past the session's own framing, so malformed messages can be
// sent. MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE.
void Raw(const std::vector<BYTE>& bytes) {
    ::send(g_session->GetSocket(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

// Three 32-bit numbers, low byte first, 12 bytes in all: kind 0x0202 goes out as 02 02 00 00.
std::vector<BYTE> Header(uint32_t kind, uint32_t seq, uint32_t length) {
    std::vector<BYTE> h;
    for (uint32_t v : {kind, seq, length})
        for (int i = 0; i < 4; ++i) h.push_back((BYTE)(v >> (8 * i)));
    return h;
}

void Append(std::vector<BYTE>& out, std::initializer_list<uint32_t> values) {
    for (uint32_t v : values)
        for (int i = 0; i < 4; ++i) out.push_back((BYTE)(v >> (8 * i)));
}

// A CHANGED message (kind 0x0202) with the given state payload.
void SendChanged(const std::vector<BYTE>& state) {
    std::vector<BYTE> m = Header(0x0202, 0, (uint32_t)state.size());
    m.insert(m.end(), state.begin(), state.end());
    Raw(m);
}

// Leaves out the descriptor opendir itself uses, which would otherwise be counted. Gives 0 when
// the folder cannot be opened.
int OpenDescriptorsAbove(int fd) {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.' && std::atoi(e->d_name) > fd && std::atoi(e->d_name) != dirfd(d)) ++n;
        closedir(d);
    }
    return n;
}

// The modes are tried in this order and can be combined, until one aborts, exits or hangs. The
// malformed messages are followed by Hang() so that nothing valid comes after them and the process
// stays alive.
void OnShow(CBoxDocument& doc) {
    if (Mode("crash-on-show")) std::abort();
    if (Mode("hang-on-show")) Hang();
    if (Mode("edit-on-show")) {
        doc.m_strLabel = "edited";
        doc.m_size = CSize(6000, 2000);
        // Sent after both members are set, so the change is announced with the label and size
        // already matching.
        doc.NotifyChanged();
    }
    if (Mode("verb-in-label")) {
        doc.m_strLabel.Format("verb %d", (int)doc.m_nLastVerb);
        doc.NotifyChanged();
    }
    if (Mode("edit-later") || Mode("close-later")) {
        g_later = true;
        g_laterAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    }
    if (Mode("garbage-length-on-show")) Raw(Header(0x0202, 0, 0xFFFFFFF0u)), Hang();
    // 64 << 20 is 67108864, so the announced length is one byte above 64 MiB, and no payload
    // follows.
    if (Mode("huge-length-on-show")) Raw(Header(0x0202, 0, (64u << 20) + 1)), Hang();
    if (Mode("unknown-kind-on-show")) Raw(Header(0x7777, 0, 0)), Hang();
    // Announces 100 bytes, sends 10 and leaves by _Exit, which runs no destructors or exit
    // handlers.
    if (Mode("cut-short-on-show")) Raw(Header(0x0202, 0, 100)), Raw(std::vector<BYTE>(10, 0)), std::_Exit(0);
    if (Mode("bad-state-on-show")) {
        std::vector<BYTE> s;
        // The third number announces 1000 bytes, but just the four bytes of the last number
        // follow.
        Append(s, {100, 100, 1000, 1});
        SendChanged(s), Hang();
    }
    if (Mode("bad-picture-on-show")) {
        std::vector<BYTE> s;
        // Here the 8 agrees with the length of "garbage!", so the lengths hold and the content is
        // what is wrong.
        Append(s, {100, 100, 8});
        for (char c : std::string("garbage!")) s.push_back((BYTE)c);
        Append(s, {0});
        SendChanged(s), Hang();
    }
    if (Mode("bad-extent-on-show")) {
        std::vector<BYTE> s;
        // -5 travels as 0xFFFFFFFB and is negative again when read as a signed number.
        Append(s, {(uint32_t)-5, 10, 0, 0});
        SendChanged(s), Hang();
    }
    g_armed = true;
}

void OnStore(CBoxDocument&) {
    // A store before the first completed show goes through normally.
    if (!g_armed) return;
    if (Mode("crash-on-save")) std::abort();
    if (Mode("hang-on-save")) Hang();
}

} // namespace

int main(int argc, char** argv) {
    const rlimit noCore{0, 0}; // the crashes asked for leave no core files
    setrlimit(RLIMIT_CORE, &noCore);
    if (const char* m = std::getenv("QM_TEST_SERVER_MODE")) g_mode = m;
    if (Mode("exit-at-start")) return 3;
    if (Mode("silent-at-start")) Hang();

    CBoxDocument doc;
    doc.m_pfnOnShow = OnShow;
    doc.m_pfnOnStore = OnStore;
    doc.m_bFailLoad = Mode("error-on-load");
    COleServerSession session;
    // Raw() takes the socket from here inside the show hook, so it is set before any message is
    // processed.
    g_session = &session;
    const CLSID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    // Standing in for the figure editor, for the sheet's figure commands.
    const CLSID figure = {0x88A50C3E, 0xFCBB, 0x4F5D, {0x87, 0x84, 0x27, 0xAC, 0x55, 0xF2, 0x01, 0xED}};
    const CLSID served = Mode("wrong-class") ? other : Mode("figure-class") ? figure : CLSID_TestBox;
    if (!session.Connect(argc, argv, served, &doc)) return 2;
    // Done after Connect, when the socket exists, and before the message loop, so that
    // OnNewDocument picks the label up.
    if (Mode("count-fds"))
        doc.m_strNewLabel.Format("fds above the socket: %d", OpenDescriptorsAbove(session.GetSocket()));

    while (session.ProcessMessages(20)) {
        if (!g_later || std::chrono::steady_clock::now() < g_laterAt) continue;
        // Cleared first, so one show leads to one late action. With both late modes set, closing
        // wins.
        g_later = false;
        if (Mode("close-later")) {
            doc.m_strLabel = "edited before closing";
            // The edited label is handed over before the closing is announced; after that the loop
            // ends and the process exits with 0.
            doc.NotifySaved();
            session.NotifyClosed();
            break;
        }
        doc.m_strLabel = "edited later";
        doc.OnUpdate(nullptr, 0, nullptr, DVASPECT_CONTENT);
    }
    return 0;
}
