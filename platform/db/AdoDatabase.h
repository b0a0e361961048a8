// Inside the data objects: the connection string's parts, the pooled open database files and
// the rows a statement gave.
#pragma once
#include "platform/db/Ado.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

struct sqlite3;

struct CConnectionParts {
    std::string dataSource;
    std::string key;
};
// The data source and key of a connection string; the data source may come out empty.
CConnectionParts ParseConnectionString(const char* connectionString);

// The rows of one statement, read at once, with the recordset's position in them.
struct CAdoRows {
    std::vector<CString> names;
    std::vector<std::vector<_variant_t>> rows;
    long position = 0; // -1 before the first row, rows.size() after the last
    bool open = true;
    // The column of a name (without case); -1 when there is none.
    int Find(const char* name) const;
};

// One database file opened under its key.
class CAdoDatabase {
public:
    // The pooled database of the file under the key, opened now when the pool lacks it or the
    // file changed since. Throws _com_error.
    static std::shared_ptr<CAdoDatabase> Take(const std::string& path, const std::string& key);
    // The pool lives while connection objects do.
    static void AddUser();
    static void RemoveUser();

    ~CAdoDatabase();
    CAdoDatabase(const CAdoDatabase&) = delete;
    CAdoDatabase& operator=(const CAdoDatabase&) = delete;

    // Runs one statement and reads all its rows. Throws _com_error.
    std::shared_ptr<CAdoRows> Query(const char* statement);

private:
    CAdoDatabase() = default;
    bool SameFile(const std::string& path, const std::string& key) const;

    sqlite3* m_db = nullptr;
    std::string m_path; // the file's full path, symbolic links resolved
    std::string m_key;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    off_t m_size = 0;
    long long m_mtime = 0;
};

// Opens a file for writing under a key (the compaction's target, tests' fixtures): null with
// *pError set when it fails. The caller closes it with SqlCipher()->close.
sqlite3* AdoOpenForWriting(const std::string& path, const std::string& key, std::u16string* pError);

// A _com_error with the description; the library's message for its own failures.
[[noreturn]] void AdoThrow(HRESULT hr, const char16_t* description);
[[noreturn]] void AdoThrowLibrary(sqlite3* db);
void AdoTrace(CAdoTraceEvent::Kind kind, const std::string& dataSource, const char* statement);
std::u16string AdoWide(const char* utf8, int bytes = -1);
