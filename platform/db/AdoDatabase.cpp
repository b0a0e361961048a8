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

_variant_t ColumnValue(sqlite3_stmt* st, int i, bool bLong, size_t* bytes) {
    const CSqlCipherApi& api = Api();
    switch (api.column_type(st, i)) {
    case SQLITE_NULL: {
        _variant_t v;
        v.vt = VT_NULL;
        return v;
    }
    case SQLITE_INTEGER: {
        // A wider value keeps its low bits, as the column's own type would hold them.
        const uint64_t n = (uint64_t)api.column_int64(st, i);
        if (bLong) return _variant_t((LONG)(uint32_t)n);
        return _variant_t((SHORT)(uint16_t)n);
    }
    case SQLITE_FLOAT:
        return _variant_t(api.column_double(st, i));
    default: {
        const unsigned char* p = api.column_text(st, i);
        const int n = api.column_bytes(st, i);
        *bytes += (size_t)n * 2;
        if (*bytes > kMaxResultBytes) AdoThrow(E_OUTOFMEMORY, u"The result of the statement is too large.");
        const std::u16string w = AdoWide(reinterpret_cast<const char*>(p ? p : (const unsigned char*)""), n);
        _variant_t v;
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocStringLen(w.data(), (UINT)w.size());
        if (!v.bstrVal) AdoThrow(E_OUTOFMEMORY, u"Out of memory.");
        return v;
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

int CAdoRows::Find(const char* name) const {
    for (size_t i = 0; i < names.size(); ++i)
        if (name && names[i].CompareNoCase(name) == 0) return (int)i;
    return -1;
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
        std::vector<_variant_t> row;
        row.reserve((size_t)columns);
        for (int i = 0; i < columns; ++i) row.push_back(ColumnValue(st, i, isLong[(size_t)i], &bytes));
        bytes += sizeof(_variant_t) * (size_t)columns;
        if (bytes > kMaxResultBytes) AdoThrow(E_OUTOFMEMORY, u"The result of the statement is too large.");
        rows->rows.push_back(std::move(row));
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
