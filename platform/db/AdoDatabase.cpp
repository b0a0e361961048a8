// The database files behind the connections: opened read-only and without locks or side files
// (the file is taken as it stands and nothing is ever written beside it), the key checked at once,
// pooled while connection objects live, and one statement at a time read whole into memory.
#include "platform/db/AdoDatabase.h"

#include "platform/db/SqlCipher.h"
#include "platform/win/CodePage.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// What one statement may read into memory: far more than any question database holds.
constexpr size_t kMaxResultBytes = 256u << 20;

// The page cache of an open file, in KiB. The question lists read their rows in an index's order,
// spread over the file: a cache that holds the whole file decrypts each page once while the file
// stays pooled, not once a row. Pages are cached as they are read, so a small file takes little.
const char kCacheSize[] = "PRAGMA cache_size=-65536";

const char kPasswordName[] = "Jet OLEDB:Database Password=";
const char kDataSourceName[] = "Data Source=";
const char kEngineTypeName[] = "Jet OLEDB:Engine Type=";

std::function<void(const CAdoTraceEvent&)> g_trace;
int g_users = 0;
std::vector<std::shared_ptr<CAdoDatabase>> g_pool;

// The position of a name in the text, without case; npos when absent.
size_t FindName(const std::string& s, const char* name, size_t from = 0) {
    const size_t n = std::strlen(name);
    for (size_t i = from; i + n <= s.size(); ++i)
        if (strncasecmp(s.c_str() + i, name, n) == 0) return i;
    return std::string::npos;
}

// Zeroes a text that held a key before its memory goes back.
void Wipe(std::string& s) {
    volatile char* p = s.empty() ? nullptr : &s[0];
    for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
    s.clear();
}

const CSqlCipherApi& Api() {
    CString why;
    const CSqlCipherApi* api = SqlCipher(&why);
    if (!api) AdoThrow(E_FAIL, AdoWide(why.GetString()).c_str());
    return *api;
}

// A URI of the file that tells the library it is read-only and does not change while open, so
// that it takes no locks and makes no journal or shared-memory files.
std::string ImmutableUri(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            std::strchr("/._-~", c)) {
            uri += (char)c;
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?mode=ro&immutable=1";
}

// The single text of a statement's first row, or empty.
std::string FirstText(sqlite3* db, const char* statement) {
    const CSqlCipherApi& api = Api();
    sqlite3_stmt* st = nullptr;
    std::string text;
    if (api.prepare_v2(db, statement, -1, &st, nullptr) == SQLITE_OK && api.step(st) == SQLITE_ROW) {
        const unsigned char* p = api.column_text(st, 0);
        if (p) text.assign(reinterpret_cast<const char*>(p), (size_t)api.column_bytes(st, 0));
    }
    api.finalize(st);
    return text;
}

// Checks that the library encrypts and that the key opens the file; throws otherwise.
void CheckKey(sqlite3* db, const std::string& key) {
    const CSqlCipherApi& api = Api();
    if (FirstText(db, "PRAGMA cipher_version").empty())
        AdoThrow(E_FAIL, u"The database library does not encrypt (its cipher version is empty).");
    if (!key.empty() && api.key(db, key.data(), (int)key.size()) != SQLITE_OK) AdoThrowLibrary(db);
    sqlite3_stmt* st = nullptr;
    int rc = api.prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = api.step(st);
    api.finalize(st);
    if (rc != SQLITE_ROW) AdoThrowLibrary(db);
}

// A statement's tail may hold blanks and semicolons, never a second statement.
bool OnlyOneStatement(const char* tail) {
    for (; tail && *tail; ++tail)
        if (!std::strchr(" \t\r\n;", *tail)) return false;
    return true;
}

// The question databases' columns were Jet's Integer (16 bits) but for these Long Integers.
bool IsLongIntegerColumn(const char* name) {
    static const char* const kLong[] = {"M30MKEY"};
    for (const char* l : kLong)
        if (name && ::strcasecmp(name, l) == 0) return true;
    return false;
}

// The UTF-16 form of well-formed UTF-8, decoded here: the library's text is UTF-8 and a question
// list converts thousands of texts. False for anything else (overlong forms, surrogates, values
// beyond U+10FFFF, cut sequences), which the code-page conversion then treats.
bool DecodeUtf8(const unsigned char* p, size_t n, std::u16string& out) {
    out.clear();
    for (size_t i = 0; i < n;) {
        const unsigned c = p[i];
        if (c < 0x80) {
            out += (char16_t)c;
            ++i;
            continue;
        }
        const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (len == 0 || c > 0xF4 || i + len > n) return false;
        unsigned cp = c & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        const unsigned lowest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < lowest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp >= 0x10000) {
            out += (char16_t)(0xD800 + ((cp - 0x10000) >> 10));
            out += (char16_t)(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += (char16_t)cp;
        }
        i += len;
    }
    return true;
}

// Sets the cell (empty before) to the column's value; text goes into the arena as it is.
void ReadColumn(const CSqlCipherApi& api, CAdoCell& cell, std::string& arena, sqlite3_stmt* st, int i,
                bool bLong, size_t* bytes) {
    switch (api.column_type(st, i)) {
    case SQLITE_NULL:
        cell.vt = VT_NULL;
        return;
    case SQLITE_INTEGER: {
        // A wider value keeps its low bits, as the column's own type would hold them.
        const uint64_t n = (uint64_t)api.column_int64(st, i);
        if (bLong) {
            cell.vt = VT_I4;
            cell.lVal = (LONG)(uint32_t)n;
        } else {
            cell.vt = VT_I2;
            cell.iVal = (SHORT)(uint16_t)n;
        }
        return;
    }
    case SQLITE_FLOAT:
        cell.vt = VT_R8;
        cell.dblVal = api.column_double(st, i);
        return;
    default: {
        const unsigned char* p = api.column_text(st, i);
        const int n = p ? api.column_bytes(st, i) : 0;
        *bytes += (size_t)n * 2;
        if (*bytes > kMaxResultBytes) AdoThrow(E_OUTOFMEMORY, u"The result of the statement is too large.");
        cell.text.offset = (uint32_t)arena.size();
        cell.text.bytes = (uint32_t)n;
        arena.append(reinterpret_cast<const char*>(p ? p : (const unsigned char*)""), (size_t)n);
        cell.vt = VT_BSTR;
        return;
    }
    }
}

bool StatFile(const std::string& path, struct stat* st) {
    return ::stat(path.c_str(), st) == 0 && S_ISREG(st->st_mode);
}

long long MTime(const struct stat& st) {
    return (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

} // namespace

std::u16string AdoWide(const char* utf8, int bytes) {
    if (!utf8) return std::u16string();
    if (bytes < 0) bytes = (int)std::strlen(utf8);
    if (bytes == 0) return std::u16string();
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, bytes, nullptr, 0);
    std::u16string w(n > 0 ? n : 0, u'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8, bytes, w.data(), n);
    return w;
}

void AdoThrow(HRESULT hr, const char16_t* description) {
    throw _com_error(hr, description ? description : u"");
}

void AdoThrowLibrary(sqlite3* db) {
    const char* message = db ? Api().errmsg(db) : nullptr;
    AdoThrow(E_FAIL, AdoWide(message && *message ? message : "The database cannot be read.").c_str());
}

void AdoTrace(CAdoTraceEvent::Kind kind, const std::string& dataSource, const char* statement) {
    if (g_trace)
        g_trace(CAdoTraceEvent{kind, CString(dataSource.c_str()), CString(statement ? statement : "")});
}

void AdoSetTrace(std::function<void(const CAdoTraceEvent&)> trace) {
    g_trace = std::move(trace);
}

CConnectionParts ParseConnectionString(const char* connectionString) {
    CConnectionParts parts;
    const std::string s = connectionString ? connectionString : "";
    const size_t source = FindName(s, kDataSourceName);
    const size_t password = FindName(s, kPasswordName);
    const size_t head = source == std::string::npos ? s.size() : source;
    if (password != std::string::npos && password < head) {
        // The key runs to the ";" that ends its property, the one before the data source.
        const size_t begin = password + std::strlen(kPasswordName);
        size_t end = head;
        if (end > begin && s[end - 1] == ';') --end;
        parts.key = s.substr(begin, end - begin);
    }
    if (source != std::string::npos) {
        std::string rest = s.substr(source + std::strlen(kDataSourceName));
        // The compaction's target carries the engine type after its data source.
        const size_t engine = FindName(rest, kEngineTypeName);
        if (engine != std::string::npos && engine > 0 && rest[engine - 1] == ';' &&
            rest.find(';', engine) + 1 == rest.size())
            rest.resize(engine);
        if (!rest.empty() && rest.back() == ';') rest.pop_back();
        parts.dataSource = rest;
    }
    return parts;
}

CAdoCell* CAdoRows::AddRow() {
    const long within = count % kBlockRows;
    if (within == 0) blocks.emplace_back(new CAdoCell[(size_t)kBlockRows * names.size()]);
    CAdoCell* row = &blocks.back()[(size_t)within * names.size()];
    for (size_t i = 0; i < names.size(); ++i) row[i].vt = VT_EMPTY;
    ++count;
    return row;
}

_variant_t CAdoRows::Value(long row, int column) const {
    const CAdoCell& cell = At(row, column);
    _variant_t v;
    switch (cell.vt) {
    case VT_I2:
        v.vt = VT_I2;
        v.iVal = cell.iVal;
        break;
    case VT_I4:
        v.vt = VT_I4;
        v.lVal = cell.lVal;
        break;
    case VT_R8:
        v.vt = VT_R8;
        v.dblVal = cell.dblVal;
        break;
    case VT_BSTR: {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(texts.data()) + cell.text.offset;
        std::u16string wide;
        if (!DecodeUtf8(p, cell.text.bytes, wide))
            wide = AdoWide(reinterpret_cast<const char*>(p), (int)cell.text.bytes);
        v.bstrVal = SysAllocStringLen(wide.data(), (UINT)wide.size());
        if (!v.bstrVal) AdoThrow(E_OUTOFMEMORY, u"Out of memory.");
        v.vt = VT_BSTR;
        break;
    }
    default:
        v.vt = cell.vt;
        break;
    }
    return v;
}

int CAdoRows::Find(const char* name) const {
    if (!name) return -1;
    std::pair<const char*, int>& hint = found[((uintptr_t)name >> 4) % (sizeof found / sizeof found[0])];
    if (hint.first == name && names[(size_t)hint.second] == name) return hint.second;
    // Callers mostly spell a name as the table does: the exact match is looked for first.
    int column = -1;
    for (size_t i = 0; i < names.size() && column < 0; ++i)
        if (names[i] == name) column = (int)i;
    for (size_t i = 0; i < names.size() && column < 0; ++i)
        if (names[i].CompareNoCase(name) == 0) column = (int)i;
    if (column >= 0) hint = {name, column};
    return column;
}

void CAdoDatabase::AddUser() {
    ++g_users;
}

void CAdoDatabase::RemoveUser() {
    if (--g_users <= 0) {
        g_users = 0;
        g_pool.clear();
    }
}

bool CAdoDatabase::SameFile(const std::string& path, const std::string& key) const {
    struct stat st;
    return path == m_path && key == m_key && StatFile(path, &st) && st.st_dev == m_dev &&
           st.st_ino == m_ino && st.st_size == m_size && MTime(st) == m_mtime;
}

std::shared_ptr<CAdoDatabase> CAdoDatabase::Take(const std::string& path, const std::string& key) {
    if (path.empty()) AdoThrow(E_FAIL, u"The connection names no database file.");
    struct stat st;
    char* resolved = StatFile(path, &st) ? ::realpath(path.c_str(), nullptr) : nullptr;
    if (!resolved) AdoThrow(E_FAIL, u"The database file cannot be found.");
    const std::string full = resolved;
    std::free(resolved);
    for (const std::shared_ptr<CAdoDatabase>& pooled : g_pool)
        if (pooled->SameFile(full, key)) return pooled;
    // The same file changed, or under another key: its old handle goes.
    g_pool.erase(std::remove_if(g_pool.begin(), g_pool.end(),
                                [&](const std::shared_ptr<CAdoDatabase>& p) { return p->m_path == full; }),
                 g_pool.end());

    const CSqlCipherApi& api = Api();
    std::shared_ptr<CAdoDatabase> db(new CAdoDatabase);
    db->m_path = full;
    db->m_key = key;
    db->m_dev = st.st_dev;
    db->m_ino = st.st_ino;
    db->m_size = st.st_size;
    db->m_mtime = MTime(st);
    AdoTrace(CAdoTraceEvent::FileOpened, full, nullptr);
    if (api.open_v2(ImmutableUri(full).c_str(), &db->m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        const std::u16string why =
            AdoWide(db->m_db ? api.errmsg(db->m_db) : "The database file cannot be opened.");
        AdoThrow(E_FAIL, why.c_str()); // the handle goes with db
    }
    CheckKey(db->m_db, key);
    if (api.exec(db->m_db, kCacheSize, nullptr, nullptr, nullptr) != SQLITE_OK) AdoThrowLibrary(db->m_db);
    g_pool.push_back(db);
    return db;
}

CAdoDatabase::~CAdoDatabase() {
    if (m_db) Api().close(m_db);
    Wipe(m_key);
}

std::shared_ptr<CAdoRows> CAdoDatabase::Query(const char* statement) {
    const CSqlCipherApi& api = Api();
    AdoTrace(CAdoTraceEvent::Statement, m_path, statement);
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    if (api.prepare_v2(m_db, statement ? statement : "", -1, &st, &tail) != SQLITE_OK) {
        api.finalize(st);
        AdoThrowLibrary(m_db);
    }
    struct Finalizer {
        const CSqlCipherApi& api;
        sqlite3_stmt* st;
        ~Finalizer() { api.finalize(st); }
    } finalizer{api, st};
    if (!st || !OnlyOneStatement(tail)) AdoThrow(E_FAIL, u"The command text must be one statement.");

    auto rows = std::make_shared<CAdoRows>();
    const int columns = api.column_count(st);
    std::vector<bool> isLong;
    for (int i = 0; i < columns; ++i) {
        const char* name = api.column_name(st, i);
        rows->names.push_back(CString(name ? name : ""));
        isLong.push_back(IsLongIntegerColumn(name));
    }
    size_t bytes = 0;
    for (;;) {
        const int rc = api.step(st);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) AdoThrowLibrary(m_db);
        bytes += sizeof(_variant_t) * (size_t)columns;
        if (bytes > kMaxResultBytes) AdoThrow(E_OUTOFMEMORY, u"The result of the statement is too large.");
        CAdoCell* row = rows->AddRow();
        for (int i = 0; i < columns; ++i)
            ReadColumn(api, row[i], rows->texts, st, i, isLong[(size_t)i], &bytes);
    }
    return rows;
}

sqlite3* AdoOpenForWriting(const std::string& path, const std::string& key, std::u16string* pError) {
    CString why;
    const CSqlCipherApi* api = SqlCipher(&why);
    if (!api) {
        *pError = AdoWide(why.GetString());
        return nullptr;
    }
    if (path.empty()) {
        *pError = u"The connection names no database file.";
        return nullptr;
    }
    // A relative name never reads as one of the library's special names.
    const std::string name = path[0] == '/' ? path : "./" + path;
    sqlite3* db = nullptr;
    if (api->open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        (key.empty() || api->key(db, key.data(), (int)key.size()) == SQLITE_OK))
        return db;
    *pError = AdoWide(db ? api->errmsg(db) : "The database file cannot be opened.");
    api->close(db);
    return nullptr;
}
