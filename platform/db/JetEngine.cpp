// Compaction: the library's export copies the source's tables into a fresh file under the
// target's key, which leaves the free pages behind. The file names and keys reach the library
// as bound values, never inside the statement's text.
#include "platform/db/AdoDatabase.h"
#include "platform/db/SqlCipher.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct CHandle {
    sqlite3* db = nullptr;
    ~CHandle() {
        if (db) SqlCipher()->close(db);
    }
};

void Run(sqlite3* db, const char* statement, const std::string* first = nullptr,
         const std::string* second = nullptr) {
    const CSqlCipherApi& api = *SqlCipher();
    sqlite3_stmt* st = nullptr;
    int rc = api.prepare_v2(db, statement, -1, &st, nullptr);
    if (rc == SQLITE_OK && first)
        rc = api.bind_text(st, 1, first->data(), (int)first->size(), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK && second)
        rc = api.bind_text(st, 2, second->data(), (int)second->size(), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK) {
        do rc = api.step(st);
        while (rc == SQLITE_ROW);
    }
    api.finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) AdoThrowLibrary(db);
}

} // namespace

HRESULT JetEngine::CompactDatabase(const char* sourceConnection, const char* destConnection) {
    const CConnectionParts source = ParseConnectionString(sourceConnection);
    const CConnectionParts target = ParseConnectionString(destConnection);
    if (source.dataSource.empty() || target.dataSource.empty())
        AdoThrow(E_FAIL, u"The connection names no database file.");
    struct stat st;
    if (::stat(source.dataSource.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        AdoThrow(E_FAIL, u"The database file cannot be found.");
    if (::lstat(target.dataSource.c_str(), &st) == 0)
        AdoThrow(E_FAIL, u"The target database file already exists.");

    // The source is the main database (the export reads from it); the target, attached, is
    // created by that attachment.
    std::u16string why;
    CHandle handle;
    handle.db = AdoOpenForWriting(source.dataSource, source.key, &why);
    if (!handle.db) AdoThrow(E_FAIL, why.c_str());
    bool attached = false;
    try {
        Run(handle.db, "SELECT count(*) FROM sqlite_master");
        Run(handle.db, "ATTACH DATABASE ?1 AS work KEY ?2", &target.dataSource, &target.key);
        attached = true;
        Run(handle.db, "SELECT sqlcipher_export('work')");
        Run(handle.db, "DETACH DATABASE work");
    } catch (const _com_error&) {
        if (attached) {
            try {
                Run(handle.db, "DETACH DATABASE work");
            } catch (const _com_error&) {
            }
            ::unlink(target.dataSource.c_str());
        }
        throw;
    }
    return S_OK;
}
