/*
 * Keeps a registry tree with four roots in a text file and serves it through the Reg functions.
 * Calls that read or change keys open a Session, which locks a separate lock file and reloads the
 * tree when the store file differs from what was last seen. The handle is then resolved to a root
 * and a path, the path is walked to its key, and a change rewrites the whole file. RegHoldWrites
 * and RegReleaseWrites bracket several changes into one write under one lock. The tree, the held
 * lock and the open handles are state of the whole process.
 */
#include "platform/registry/Registry.h"

#include "platform/win/CodePage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace {

// Orders names byte by byte with a to z folded to upper case, so "Run" and "RUN" are one key; a
// name that is the beginning of another sorts before it. Since the subkey map uses it, this is
// also the order in which subkeys are enumerated and written.
struct CiLess {
    bool operator()(const std::string& a, const std::string& b) const {
        const size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i) {
            int x = (unsigned char)a[i], y = (unsigned char)b[i];
            if (x >= 'a' && x <= 'z') x -= 32;
            if (y >= 'a' && y <= 'z') y -= 32;
            if (x != y) return x < y;
        }
        return a.size() < b.size();
    }
};
// Equal means that neither sorts before the other, which keeps value names under the same rule as
// key names.
bool CiEqual(const std::string& a, const std::string& b) {
    return !CiLess()(a, b) && !CiLess()(b, a);
}

struct Value {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// A key owns its subkeys, so erasing one frees everything below it. Pointers to keys and values
// hold only until the tree is changed or reloaded.
struct Key {
    std::map<std::string, std::unique_ptr<Key>, CiLess> keys;
    std::vector<std::pair<std::string, Value>> values; // in the order they were made, as Windows enumerates
    Value* find(const std::string& name) {
        for (auto& v : values)
            if (CiEqual(v.first, name)) return &v.second;
        return nullptr;
    }
};

// The position is the root number used throughout: Resolve gets it by subtracting 0x80000000 from
// a predefined handle. The names also begin the section lines of the file, where Parse compares
// them with their case.
const char* const kRootNames[4] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                   "HKEY_USERS"};

// Names a key by its root and path instead of pointing at it, because a reload replaces the Key
// objects while handles stay open.
struct Handle {
    int root;
    std::vector<std::string> path;
};

// The tree in memory together with what is known of its file: exists and st describe the file as
// of the last load or write, and Session compares them to decide whether to read again.
struct Store {
    std::string file;
    Key roots[4];
    bool loaded = false;
    struct stat st {};
    bool exists = false;
    // While writes are held: how deep, the lock held for all of them, and whether a change waits.
    int held = 0;
    int heldLock = -1;
    bool pending = false;
} g;

// The open handles. A value is looked up here before it is dereferenced, so a closed or foreign
// handle gives an error instead of a bad access.
std::set<Handle*> g_handles;

// ASCII without NUL: what the check below covers.
bool IsAscii(const std::string& s) {
    for (char c : s)
        if (c == 0 || (unsigned char)c >= 0x80) return false;
    return true;
}

std::string Utf8FromAnsiConverted(const std::string& a, bool* exact);
bool AnsiFromUtf8Converted(const std::string& u, std::string& out);

// Whether the code page keeps ASCII as it is both ways (checked once, through the conversions
// themselves): most names and strings are ASCII, and then need no conversion.
bool AsciiIsItself() {
    // Calls the Converted functions directly: the shorter ones call AsciiIsItself and would enter
    // the initialization of this static again.
    static const bool same = [] {
        std::string all;
        for (int c = 1; c < 0x80; ++c) all += (char)c;
        bool exact = false;
        std::string back;
        return Utf8FromAnsiConverted(all, &exact) == all && exact && AnsiFromUtf8Converted(all, back) &&
               back == all;
    }();
    return same;
}

// Text conversion for the file: names and strings are cp932 in memory, UTF-8 on disk.
std::string Utf8FromAnsi(const std::string& a, bool* exact = nullptr) {
    if (IsAscii(a) && AsciiIsItself()) {
        if (exact) *exact = true;
        return a;
    }
    return Utf8FromAnsiConverted(a, exact);
}

bool AnsiFromUtf8(const std::string& u, std::string& out) {
    if (IsAscii(u) && AsciiIsItself()) {
        out = u;
        return true;
    }
    return AnsiFromUtf8Converted(u, out);
}

// Goes through UTF-16 to UTF-8. With exact given, the text is also converted back and compared
// with the input, so the caller learns whether the bytes would survive a trip through the file.
std::string Utf8FromAnsiConverted(const std::string& a, bool* exact) {
    if (exact) *exact = true;
    if (a.empty()) return a;
    std::vector<WCHAR> w(a.size() + 1);
    int n = MultiByteToWideChar(CP_ACP, 0, a.data(), (int)a.size(), w.data(), (int)w.size());
    // Three bytes are enough for each UTF-16 unit: a character outside the basic plane takes four
    // bytes but also two units.
    std::string out(n * 3, '\0');
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, w.data(), n, &out[0], (int)out.size(), nullptr, nullptr);
    out.resize(bytes > 0 ? bytes : 0);
    if (exact) {
        std::vector<char> back(a.size() * 2 + 4);
        int m = WideCharToMultiByte(CP_ACP, 0, w.data(), n, back.data(), (int)back.size(), nullptr, nullptr);
        *exact = m == (int)a.size() && std::memcmp(back.data(), a.data(), a.size()) == 0;
    }
    return out;
}

// Decodes the UTF-8 by hand so that a wrong lead byte or a missing continuation byte is reported
// as false; Parse then refuses the file.
bool AnsiFromUtf8Converted(const std::string& u, std::string& out) {
    std::vector<WCHAR> w;
    for (size_t i = 0; i < u.size();) {
        unsigned char c = (unsigned char)u[i];
        uint32_t cp;
        int extra;
        if (c < 0x80)
            cp = c, extra = 0;
        else if ((c & 0xE0) == 0xC0)
            cp = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0)
            cp = c & 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0)
            cp = c & 0x07, extra = 3;
        else
            return false;
        // Each continuation byte adds six bits: E3 81 82 starts with 3, becomes 3 * 64 + 1 = 193
        // and then 193 * 64 + 2 = 0x3042.
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= u.size() || ((unsigned char)u[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | ((unsigned char)u[i + k] & 0x3F);
        }
        i += (size_t)extra + 1;
        // Characters beyond 0xFFFF need a surrogate pair: 0x1F600 leaves 0xF600, which gives
        // 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            w.push_back((WCHAR)(0xD800 + (cp >> 10)));
            w.push_back((WCHAR)(0xDC00 + (cp & 0x3FF)));
        } else {
            w.push_back((WCHAR)cp);
        }
    }
    out.clear();
    if (w.empty()) return true;
    std::vector<char> a(w.size() * 2 + 1);
    int n =
        WideCharToMultiByte(CP_ACP, 0, w.data(), (int)w.size(), a.data(), (int)a.size(), nullptr, nullptr);
    out.assign(a.data(), (size_t)std::max(n, 0));
    return true;
}

// Puts a backslash before quotes and backslashes, the two characters with a meaning of their own
// to Unquote: a\b is written as "a\\b".
std::string Quote(const std::string& utf8) {
    std::string r = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\') r += '\\';
        r += c;
    }
    return r + "\"";
}

// Two lower-case digits for each byte with commas between, so 0x1F and 0xA0 give 1f,a0; no data
// gives an empty text, which ParseHex accepts.
std::string Hex(const std::vector<BYTE>& d) {
    static const char digits[] = "0123456789abcdef";
    std::string r;
    r.reserve(d.size() * 3);
    for (size_t i = 0; i < d.size(); ++i) {
        if (i) r += ',';
        r += digits[d[i] >> 4];
        r += digits[d[i] & 15];
    }
    return r;
}

// Expects a character already checked to be a hex digit, as ParseHex does. Setting bit 0x20 turns
// upper case into lower case, so 'C' and 'c' both give 12.
int HexDigit(char c) {
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// Writes one key as a section, then its values, then its subkeys by recursion. A key without
// values still gets its section line, because that line is what creates it again on reading.
void Serialize(std::ostream& os, const Key& k, const std::string& path) {
    os << "\n[" << Utf8FromAnsi(path) << "]\n";
    for (const auto& v : k.values) {
        // The default value has an empty name and is written as a bare @, which Parse turns back
        // into the empty name.
        os << (v.first.empty() ? std::string("@") : Quote(Utf8FromAnsi(v.first))) << '=';
        const Value& val = v.second;
        bool exact = false;
        std::string text;
        // A string is written as readable text only when its single NUL is the last byte and its
        // conversion is exact. Others keep their bytes as hex: a REG_SZ (type 1) of "ab" with two
        // NULs becomes hex(1):61,62,00,00.
        if (val.type == REG_SZ && !val.data.empty() && val.data.back() == 0 &&
            std::find(val.data.begin(), val.data.end() - 1, 0) == val.data.end() - 1) {
            text = Utf8FromAnsi(std::string(val.data.begin(), val.data.end() - 1), &exact);
        }
        if (exact) {
            os << Quote(text);
        } else if (val.type == REG_DWORD && val.data.size() == 4) {
            DWORD d;
            std::memcpy(&d, val.data.data(), 4);
            char b[16];
            std::snprintf(b, sizeof b, "%08x", d);
            os << "dword:" << b;
        } else if (val.type == REG_BINARY) {
            os << "hex:" << Hex(val.data);
        } else {
            // Other types, and a REG_DWORD that is not four bytes long, carry their type number in
            // hex, which Parse reads with base 16; type 10 is written as hex(a).
            os << "hex(" << std::hex << val.type << std::dec << "):" << Hex(val.data);
        }
        os << '\n';
    }
    for (const auto& s : k.keys) Serialize(os, *s.second, path + "\\" + s.first);
}

// Reads a quoted text starting at i and leaves i just behind the closing quote, where the caller
// checks what follows. A backslash makes the next character literal; a missing closing quote gives
// false.
bool Unquote(const std::string& s, size_t& i, std::string& out) {
    if (i >= s.size() || s[i] != '"') return false;
    out.clear();
    for (++i; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            out += s[++i];
        } else if (s[i] == '"') {
            ++i;
            return true;
        } else {
            out += s[i];
        }
    }
    return false;
}

// Commas and spaces may stand anywhere between bytes, but a byte needs both of its digits: "1f,a0"
// gives two bytes and "1f,a" fails.
bool ParseHex(const std::string& s, std::vector<BYTE>& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ',' || s[i] == ' ') {
            ++i;
            continue;
        }
        if (i + 1 >= s.size() || !std::isxdigit((unsigned char)s[i]) ||
            !std::isxdigit((unsigned char)s[i + 1]))
            return false;
        out.push_back((BYTE)(HexDigit(s[i]) * 16 + HexDigit(s[i + 1])));
        i += 2;
    }
    return true;
}

Key* Walk(Key& root, const std::vector<std::string>& path, bool create);

// Reads the file line by line; cur is the key of the last section line and receives the values
// after it. A line that fits no form ends the whole read with false, and the roots may then be
// partly filled, so the caller has to clear them.
bool Parse(const std::string& text, Key (&roots)[4]) {
    std::istringstream in(text);
    std::string line;
    Key* cur = nullptr;
    while (std::getline(in, line)) {
        // Lines ending in CR LF are accepted too.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            if (line.back() != ']') return false;
            std::string path;
            if (!AnsiFromUtf8(line.substr(1, line.size() - 2), path)) return false;
            std::vector<std::string> parts;
            size_t a = 0;
            // Running up to and including the size makes even an empty path give one part, so
            // parts[0] exists below; a trailing backslash gives an empty last part, which is
            // refused.
            while (a <= path.size()) {
                size_t b = path.find('\\', a);
                if (b == std::string::npos) b = path.size();
                parts.push_back(path.substr(a, b - a));
                a = b + 1;
            }
            int root = -1;
            for (int r = 0; r < 4; ++r)
                if (parts[0] == kRootNames[r]) root = r;
            if (root < 0) return false;
            parts.erase(parts.begin());
            for (const auto& p : parts)
                if (p.empty()) return false;
            // Created even when no value follows, so empty keys are kept.
            cur = Walk(roots[root], parts, true);
            continue;
        }
        // A value line before the first section belongs to no key.
        if (!cur) return false;
        size_t i = 0;
        std::string name;
        if (line[0] == '@') {
            i = 1;
        } else {
            std::string u;
            if (!Unquote(line, i, u) || !AnsiFromUtf8(u, name)) return false;
        }
        if (i >= line.size() || line[i] != '=') return false;
        ++i;
        Value v;
        std::string rest = line.substr(i);
        if (!rest.empty() && rest[0] == '"') {
            size_t j = 0;
            std::string u, a;
            // Nothing may follow the closing quote.
            if (!Unquote(rest, j, u) || j != rest.size() || !AnsiFromUtf8(u, a)) return false;
            v.type = REG_SZ;
            v.data.assign(a.begin(), a.end());
            // Puts back the terminating NUL that Serialize left out of the text.
            v.data.push_back(0);
        } else if (rest.rfind("dword:", 0) == 0) {
            // Six characters of "dword:" and exactly eight digits make 14.
            if (rest.size() != 14) return false;
            char* end = nullptr;
            DWORD d = (DWORD)std::strtoul(rest.c_str() + 6, &end, 16);
            if (*end) return false;
            v.type = REG_DWORD;
            v.data.resize(4);
            std::memcpy(v.data.data(), &d, 4);
        } else if (rest.rfind("hex:", 0) == 0) {
            v.type = REG_BINARY;
            if (!ParseHex(rest.substr(4), v.data)) return false;
        } else if (rest.rfind("hex(", 0) == 0) {
            size_t close = rest.find("):");
            if (close == std::string::npos) return false;
            char* end = nullptr;
            v.type = (DWORD)std::strtoul(rest.c_str() + 4, &end, 16);
            // The type number must run right up to the closing bracket, so "hex(1x):" is refused.
            if (end != rest.c_str() + close) return false;
            if (!ParseHex(rest.substr(close + 2), v.data)) return false;
        } else {
            return false;
        }
        // For a name that occurs twice the later value wins but keeps the place of the first.
        if (Value* old = cur->find(name))
            *old = v;
        else
            cur->values.emplace_back(name, v);
    }
    return true;
}

// Follows the path down from the root; an empty path gives the root itself. A missing key ends it
// with null, or is made along the way with create, and an existing key keeps the spelling it was
// created with.
Key* Walk(Key& root, const std::vector<std::string>& path, bool create) {
    Key* k = &root;
    for (const auto& p : path) {
        auto it = k->keys.find(p);
        if (it == k->keys.end()) {
            if (!create) return nullptr;
            it = k->keys.emplace(p, std::make_unique<Key>()).first;
        }
        k = it->second.get();
    }
    return k;
}

// Picks the store's path from the environment, where an empty variable counts as unset. Session
// asks again each time, so a changed variable switches to another store at the next operation.
std::string StoreFile() {
    if (const char* f = std::getenv("QM_REGISTRY_FILE"); f && *f) return f;
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/.config";
    else
        base = ".";
    return base + "/orvane/registry";
}

// Makes the folders above the file from the top down: /a/b/registry tries /a and then /a/b. It
// starts at 1 to pass over a leading slash, and folders that exist already simply fail to be made.
void MakeFolders(const std::string& file) {
    for (size_t i = 1; i < file.size(); ++i)
        if (file[i] == '/') ::mkdir(file.substr(0, i).c_str(), 0700);
}

// The inode is compared as well because Write puts a new file in place of the old one, which size
// and time alone might not show.
bool SameStat(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// One operation on the store: holds the lock and has the file's current content in memory.
class Session {
public:
    explicit Session(bool write) {
        const std::string file = StoreFile();
        if (file != g.file) {
            g.file = file;
            // The tree in memory belongs to another file and must be read anew.
            g.loaded = false;
        }
        MakeFolders(file);
        // Held writes have the lock already; a second one of this process would wait for it.
        if (g.heldLock < 0) {
            // The lock is on a file of its own because Write replaces the store by renaming; a
            // lock on the store would stay with the replaced file. Readers share the lock, writers
            // have it alone.
            m_lock = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (m_lock >= 0) ::flock(m_lock, write ? LOCK_EX : LOCK_SH);
        }
        // What this process holds is not given up for a file that changed under the lock.
        if (g.heldLock >= 0 && g.loaded) return;
        struct stat st {};
        const bool exists = ::stat(file.c_str(), &st) == 0;
        // Nothing to read when the file is still missing or its stat is unchanged.
        if (g.loaded && exists == g.exists && (!exists || SameStat(st, g.st))) return;
        for (auto& r : g.roots) r = Key();
        g.loaded = true;
        g.exists = exists;
        g.st = st;
        if (!exists) return;
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        if (!in.good() && !in.eof()) return;
        if (!Parse(ss.str(), g.roots)) {
            // Parse may have filled part of the tree before it failed.
            for (auto& r : g.roots) r = Key();
            const std::string aside = file + ".damaged";
            std::fprintf(stderr, "registry: %s cannot be read; it was moved to %s and a new store begins\n",
                         file.c_str(), aside.c_str());
            ::rename(file.c_str(), aside.c_str());
            g.exists = false;
        }
    }
    // Unlocks only what this session still has; after TakeLock that is nothing.
    ~Session() {
        if (m_lock >= 0) {
            ::flock(m_lock, LOCK_UN);
            ::close(m_lock);
        }
    }
    // Writes the store; FALSE when it could not be written (the old file stays as it was).
    // While writes are held the change only waits for their end.
    bool Save() {
        if (g.held > 0) {
            g.pending = true;
            return true;
        }
        return Write();
    }

    // The complete text of the file. The first line starts with a semicolon, so Parse passes over
    // it. RegReleaseWrites also compares two such texts to see whether held writes changed
    // anything.
    static std::string Image() {
        std::ostringstream os;
        os << "; registry store of the question-sheet suite\n";
        for (int r = 0; r < 4; ++r) Serialize(os, g.roots[r], kRootNames[r]);
        return os.str();
    }

    // Writes a temporary file beside the store and renames it over the old one, so the store is
    // replaced as a whole and a failure leaves it alone. The process number in the name keeps the
    // temporary files of several processes apart.
    static bool Write() {
        const std::string data = Image();
        const std::string tmp = g.file + ".tmp" + std::to_string(::getpid());
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        bool ok = ::write(fd, data.data(), data.size()) == (ssize_t)data.size();
        // close stands first so that it runs even after a failed write; its own failure counts as
        // well.
        ok = ::close(fd) == 0 && ok;
        if (!ok || ::rename(tmp.c_str(), g.file.c_str()) != 0) {
            ::unlink(tmp.c_str());
            // The next Session therefore reads the file again and drops the change that could not
            // be written.
            g.loaded = false; // memory no longer matches the file
            return false;
        }
        // Remembers the stat of the file just written, so the next Session does not take it for a
        // foreign change.
        g.exists = ::stat(g.file.c_str(), &g.st) == 0;
        return true;
    }

    // Gives the held lock to the caller, who keeps it until the writes are released.
    int TakeLock() {
        const int lock = m_lock;
        // Keeps the destructor from releasing the lock that the caller now owns.
        m_lock = -1;
        return lock;
    }

private:
    int m_lock = -1;
};

// The store as the file held it when the writes were held, to tell whether they changed it.
std::string g_heldImage;

// Turns a handle into a root number and a path. The four predefined handles are plain numbers and
// stand for the roots themselves; any other value must be in g_handles before it is read as a
// pointer.
bool Resolve(HKEY h, int& root, std::vector<std::string>& path) {
    const uintptr_t v = (uintptr_t)h;
    if (v >= 0x80000000u && v <= 0x80000003u) {
        root = (int)(v - 0x80000000u);
        path.clear();
        return true;
    }
    auto* hd = reinterpret_cast<Handle*>(h);
    if (!g_handles.count(hd)) return false;
    root = hd->root;
    path = hd->path;
    return true;
}

// Adds the parts of a subkey to the path already there and skips empty ones, so "\A\\B" adds A and
// B. That also keeps empty names, which Parse refuses, out of the file. A null or empty subkey
// means the handle's own key.
bool SplitSub(LPCSTR sub, std::vector<std::string>& path) {
    if (!sub) return true;
    std::string s(sub);
    size_t a = 0;
    while (a < s.size()) {
        size_t b = s.find('\\', a);
        if (b == std::string::npos) b = s.size();
        if (b > a) path.push_back(s.substr(a, b - a));
        a = b + 1;
    }
    return true;
}

// The handle lives until RegCloseKey deletes it; the caller has to close it.
HKEY NewHandle(int root, const std::vector<std::string>& path) {
    auto* h = new Handle{root, path};
    g_handles.insert(h);
    return reinterpret_cast<HKEY>(h);
}

// Finds the key of a handle in the current tree, so it needs an open Session and its result must
// not outlive it. An unknown handle and a known one whose key has since been removed give
// different errors.
Key* KeyOf(HKEY h, LONG& err) {
    int root;
    std::vector<std::string> path;
    if (!Resolve(h, root, path)) {
        err = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    Key* k = Walk(g.roots[root], path, false);
    err = k ? ERROR_SUCCESS : ERROR_KEY_DELETED;
    return k;
}

// Hands out data with the usual size protocol: without a buffer it only reports the size, and a
// buffer that is too small gets the needed size and ERROR_MORE_DATA with nothing copied. A buffer
// without a size is refused.
LSTATUS CopyOut(const std::vector<BYTE>& data, BYTE* out, DWORD* cb) {
    if (!cb) return out ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    const DWORD need = (DWORD)data.size();
    if (!out) {
        *cb = need;
        return ERROR_SUCCESS;
    }
    if (*cb < need) {
        *cb = need;
        return ERROR_MORE_DATA;
    }
    if (need) std::memcpy(out, data.data(), need);
    *cb = need;
    return ERROR_SUCCESS;
}

} // namespace

std::string RegGetStoreFile() {
    return StoreFile();
}

// The access rights are not looked at, so a handle opened for reading can also be used to write.
// The result is null unless the key was found.
LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    Session s(false);
    int root;
    std::vector<std::string> path;
    if (!Resolve(hKey, root, path)) return ERROR_INVALID_HANDLE;
    SplitSub(lpSubKey, path);
    if (!Walk(g.roots[root], path, false)) return ERROR_FILE_NOT_FOUND;
    *phkResult = NewHandle(root, path);
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
    return RegOpenKeyExA(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM, void*, PHKEY phkResult,
                        DWORD* lpdwDisposition) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    Session s(true);
    int root;
    std::vector<std::string> path;
    if (!Resolve(hKey, root, path)) return ERROR_INVALID_HANDLE;
    SplitSub(lpSubKey, path);
    // Looked up first, so that opening an existing key causes no write and the disposition can be
    // told.
    const bool existed = Walk(g.roots[root], path, false) != nullptr;
    if (!existed) {
        // Makes missing keys along the way too, not only the last one.
        Walk(g.roots[root], path, true);
        if (!s.Save()) return ERROR_CANTWRITE;
    }
    if (lpdwDisposition) *lpdwDisposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *phkResult = NewHandle(root, path);
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
    return RegCreateKeyExA(hKey, lpSubKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, phkResult, nullptr);
}

LSTATUS RegCloseKey(HKEY hKey) {
    auto* h = reinterpret_cast<Handle*>(hKey);
    const uintptr_t v = (uintptr_t)hKey;
    // Predefined handles were not allocated, so closing them does nothing.
    if (v >= 0x80000000u && v <= 0x80000003u) return ERROR_SUCCESS;
    // Removed from the set before the delete; a handle that is not in it is refused untouched.
    if (!g_handles.erase(h)) return ERROR_INVALID_HANDLE;
    delete h;
    return ERROR_SUCCESS;
}

// There is nothing to flush: changes are written by the calls that make them, and held ones wait
// for RegReleaseWrites.
LSTATUS RegFlushKey(HKEY) {
    return ERROR_SUCCESS;
}

// Sets or replaces one value; a null name means the default value, and a replaced value keeps its
// place in the enumeration.
LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
    if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
    Session s(true);
    LONG err;
    Key* k = KeyOf(hKey, err);
    if (!k) return err;
    Value v;
    v.type = dwType;
    if (cbData) v.data.assign(lpData, lpData + cbData);
    const std::string name = lpValueName ? lpValueName : "";
    if (Value* old = k->find(name)) {
        // An unchanged value does not rewrite the file.
        if (old->type == v.type && old->data == v.data) return ERROR_SUCCESS;
        *old = v;
    } else {
        k->values.emplace_back(name, v);
    }
    return s.Save() ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD*, DWORD* lpType, BYTE* lpData,
                         DWORD* lpcbData) {
    Session s(false);
    LONG err;
    Key* k = KeyOf(hKey, err);
    if (!k) return err;
    Value* v = k->find(lpValueName ? lpValueName : "");
    // The key exists but has no such value; RegQueryValueA relies on this code to tell the case
    // apart.
    if (!v) return ERROR_FILE_NOT_FOUND;
    if (lpType) *lpType = v->type;
    return CopyOut(v->data, lpData, lpcbData);
}

// Sets the default value of a subkey and creates the subkey if needed. The length passed in is
// ignored; the text is measured up to its NUL.
LSTATUS RegSetValueA(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD) {
    if (dwType != REG_SZ || !lpData) return ERROR_INVALID_PARAMETER;
    HKEY sub = nullptr;
    LSTATUS r = RegCreateKeyA(hKey, lpSubKey, &sub);
    if (r != ERROR_SUCCESS) return r;
    r = RegSetValueExA(sub, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpData),
                       (DWORD)std::strlen(lpData) + 1);
    RegCloseKey(sub);
    return r;
}

// Reads the default value of a subkey. The size counts the terminating NUL both ways, so an empty
// result reports 1.
LSTATUS RegQueryValueA(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, LONG* lpcbData) {
    HKEY sub = nullptr;
    LSTATUS r = RegOpenKeyA(hKey, lpSubKey, &sub);
    if (r != ERROR_SUCCESS) return r;
    DWORD type = 0, cb = lpcbData ? (DWORD)*lpcbData : 0;
    r = RegQueryValueExA(sub, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(lpData),
                         lpcbData ? &cb : nullptr);
    RegCloseKey(sub);
    // The subkey was opened above, so this can only mean that the value is missing.
    if (r == ERROR_FILE_NOT_FOUND) {
        // A key without a default value reads as the empty string.
        if (lpcbData) {
            if (lpData && *lpcbData > 0) *lpData = 0;
            *lpcbData = 1;
        }
        return ERROR_SUCCESS;
    }
    if (lpcbData) *lpcbData = (LONG)cb;
    return r;
}

// Removes a subkey; with bTree its subkeys go too, without it a key that has some stays.
static LSTATUS DeleteKey(HKEY hKey, LPCSTR lpSubKey, bool bTree) {
    Session s(true);
    int root;
    std::vector<std::string> path;
    if (!Resolve(hKey, root, path)) return ERROR_INVALID_HANDLE;
    SplitSub(lpSubKey, path);
    // Only a predefined handle without a subkey leaves the path empty: a root cannot be deleted.
    // An opened handle without a subkey deletes its own key.
    if (path.empty()) return ERROR_ACCESS_DENIED;
    const std::string last = path.back();
    path.pop_back();
    Key* parent = Walk(g.roots[root], path, false);
    if (!parent) return ERROR_FILE_NOT_FOUND;
    auto it = parent->keys.find(last);
    if (it == parent->keys.end()) return ERROR_FILE_NOT_FOUND;
    if (!bTree && !it->second->keys.empty()) return ERROR_ACCESS_DENIED;
    // Frees the key with all below it. Handles still open on these keys stay valid to close, and
    // using them gives ERROR_KEY_DELETED until such a key is made again.
    parent->keys.erase(it);
    return s.Save() ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
    return DeleteKey(hKey, lpSubKey, false);
}

LSTATUS RegDeleteTreeA(HKEY hKey, LPCSTR lpSubKey) {
    return DeleteKey(hKey, lpSubKey, true);
}

LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
    Session s(true);
    LONG err;
    Key* k = KeyOf(hKey, err);
    if (!k) return err;
    const std::string name = lpValueName ? lpValueName : "";
    auto it = std::find_if(k->values.begin(), k->values.end(),
                           [&](const auto& v) { return CiEqual(v.first, name); });
    if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
    // Later values move up by one, so a caller that deletes while enumerating must not advance its
    // index.
    k->values.erase(it);
    return s.Save() ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

// The size counts the NUL on the way in and when the buffer is too small, but not on success:
// "Path" needs 5, and 4 is reported back with the copied name.
static LSTATUS CopyName(const std::string& name, LPSTR out, DWORD* cch) {
    if (!out || !cch) return ERROR_INVALID_PARAMETER;
    if (*cch <= name.size()) {
        *cch = (DWORD)name.size() + 1;
        return ERROR_MORE_DATA;
    }
    std::memcpy(out, name.c_str(), name.size() + 1);
    *cch = (DWORD)name.size();
    return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD* lpcchName, DWORD*, LPSTR lpClass,
                      DWORD* lpcchClass, void*) {
    Session s(false);
    LONG err;
    Key* k = KeyOf(hKey, err);
    if (!k) return err;
    if (dwIndex >= k->keys.size()) return ERROR_NO_MORE_ITEMS;
    auto it = k->keys.begin();
    // Steps through the sorted map from its start, so adding or removing a key between calls can
    // shift the indexes.
    std::advance(it, dwIndex);
    // Keys store no class name, so it is reported as empty.
    if (lpClass && lpcchClass && *lpcchClass) *lpClass = 0;
    if (lpcchClass) *lpcchClass = 0;
    return CopyName(it->first, lpName, lpcchName);
}

// The size is a copy here, so the caller does not learn the length of the name.
LSTATUS RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
    return RegEnumKeyExA(hKey, dwIndex, lpName, &cchName, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, DWORD* lpcchValueName, DWORD*,
                      DWORD* lpType, BYTE* lpData, DWORD* lpcbData) {
    Session s(false);
    LONG err;
    Key* k = KeyOf(hKey, err);
    if (!k) return err;
    if (dwIndex >= k->values.size()) return ERROR_NO_MORE_ITEMS;
    const auto& v = k->values[dwIndex];
    LSTATUS r = CopyName(v.first, lpValueName, lpcchValueName);
    // When the name does not fit, type and data are left alone and the caller can repeat the same
    // index.
    if (r != ERROR_SUCCESS) return r;
    if (lpType) *lpType = v.second.type;
    return CopyOut(v.second.data, lpData, lpcbData);
}

// Starts a group of writes. Calls may be nested; only the outermost takes the exclusive lock and
// loads the file, and each needs its RegReleaseWrites. Until the last one, other processes wait at
// their next operation on the store.
void RegHoldWrites() {
    if (g.held++ > 0) return;
    Session s(true);
    // The lock has to move out of the session before that ends, or its destructor would release
    // it.
    g.heldLock = s.TakeLock();
    g.pending = false;
    g_heldImage = g.loaded ? Session::Image() : std::string();
}

// Ends one level of holding; the outermost release writes the waiting changes, so only its result
// tells whether they reached the file. A release without a hold does nothing.
LSTATUS RegReleaseWrites() {
    if (g.held <= 0) return ERROR_SUCCESS;
    if (--g.held > 0) return ERROR_SUCCESS;
    bool ok = true;
    if (g.pending) {
        // Changes undone within the held writes (a section emptied and written again alike)
        // leave the file as it was.
        const bool same = g.loaded && g.exists && Session::Image() == g_heldImage;
        // Without a loaded tree there is nothing valid to write, which counts as a failure.
        if (!same) ok = g.loaded && Session::Write();
    }
    g.pending = false;
    g_heldImage.clear();
    // Released only after the write, so the next process to get the lock finds the finished file.
    if (g.heldLock >= 0) {
        ::flock(g.heldLock, LOCK_UN);
        ::close(g.heldLock);
        g.heldLock = -1;
    }
    return ok ? ERROR_SUCCESS : ERROR_CANTWRITE;
}
