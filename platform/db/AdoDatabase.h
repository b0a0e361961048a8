// Inside the data objects: the connection string's parts, the pooled open database files and
// the rows a statement gave.
#pragma once
#include "platform/db/Ado.h"

#include <sys/types.h>

#include <cstdint>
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

// A value as a statement gave it; text stays in its UTF-8 form until it is read.
struct CAdoCell {
    VARTYPE vt; // VT_EMPTY, VT_NULL, VT_I2, VT_I4, VT_R8, or VT_BSTR for text in the rows' arena
    union {
        SHORT iVal;
        LONG lVal;
        double dblVal;
        struct {
            uint32_t offset, bytes;
        } text;
    };
};

// The rows of one statement, read at once, with the recordset's position in them. The values lie
// row after row in blocks of kBlockRows rows, which never move, and the texts one after another
// in one arena: a question list of many thousand rows is read without an allocation a value.
struct CAdoRows {
    static constexpr long kBlockRows = 256;

    std::vector<CString> names;
    std::vector<std::unique_ptr<CAdoCell[]>> blocks;
    std::string texts;
    long count = 0;    // rows
    long position = 0; // -1 before the first row, count after the last
    bool open = true;
    // The columns found lately, by the address of the name asked for: readers ask for a row's
    // columns by the same names every row.
    mutable std::pair<const char*, int> found[16] = {};

    // The column of a name (without case); -1 when there is none.
    int Find(const char* name) const;
    const CAdoCell& At(long row, int column) const {
        return blocks[(size_t)(row / kBlockRows)][(size_t)(row % kBlockRows) * names.size() + (size_t)column];
    }
    // The value as a variant; throws _com_error when its text cannot be allocated.
    _variant_t Value(long row, int column) const;
    // The cells of a new row, all empty.
    CAdoCell* AddRow();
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
