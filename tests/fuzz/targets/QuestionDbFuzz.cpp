// A question database of outside bytes, read as the search reads one: the books (M10), the index
// entries of a book (M20), the questions of an entry in their order (M30), the parts of the first
// question from M40 and M50 and its volume's title (M05), through the database controller on the
// same data objects, the file taken without a key. Whatever the file holds, a failure must be a
// database error on its failure path; the file is never written and nothing appears beside it.
#include "question_search/data/MdbController.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <system_error>

namespace {

class CFuzzController : public CMdbControllerBase {
public:
    explicit CFuzzController(const std::string& path) : m_strPath(path.c_str()) {}
    CString GetDatabasePassword() override { return CString(); }
    CString GetKeyDbPath() override { return m_strPath; }
    CString GetCdKeyDbPath() override { return CString(); }
    CString GetDataDbPath() override { return m_strPath; }
    CString GetCdDataDbPath() override { return CString(); }
    CString GetWorkDbPath() override { return CString(); }
    // Counted, not shown.
    void ReportComError(HRESULT, const CString&) override { ++m_nReports; }

    int m_nReports = 0;

private:
    CString m_strPath;
};

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "question_db: %s\n", what);
    std::abort();
}

std::string Bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A reader passes a database error to its caller, which gives up on that row.
void Guarded(const std::function<void()>& read) {
    try {
        read();
    } catch (const _com_error&) {
    }
}

SHORT Short(const _RecordsetPtr& rs, const char* column) {
    return (SHORT)(LONG)rs->GetCollect(column);
}

CString Text(const _RecordsetPtr& rs, const char* column) {
    return CString((const char*)_bstr_t(rs->GetCollect(column)));
}

void ReadAll(CFuzzController& db) {
    _RecordsetPtr rs;
    if (db.OpenTable(rs, "", 10, 0, 1))
        Guarded([&] {
            for (; !rs->GetadoEOF(); rs->MoveNext()) {
                Short(rs, "M10SKEY");
                Text(rs, "M10SYSKNM");
            }
        });
    if (db.OpenTable(rs, "WHERE M20SKEY=12 AND M20MK1<>0 AND M20MK2=0", 20, 0, 1))
        Guarded([&] {
            for (; !rs->GetadoEOF(); rs->MoveNext()) {
                for (int level = 0; level <= 5; ++level) db.ReadLevelKey(rs, level, 20);
                Text(rs, "M20DATA");
            }
        });
    LONG question = 0;
    SHORT sub = 0, path = 0;
    if (db.OpenTable(rs,
                     "WHERE M30SKEY=12 AND M30MK1<>0 ORDER BY M30SKEY,M30MK1,M30MK2,M30MK3,M30MK4,M30MK5,"
                     "M30TARGET,M30MKEY,M30MSEQ",
                     30, 0, 1))
        Guarded([&] {
            for (bool first = true; !rs->GetadoEOF(); rs->MoveNext(), first = false) {
                for (int level = 0; level <= 5; ++level) db.ReadLevelKey(rs, level, 30);
                const LONG id = (LONG)rs->GetCollect("M30MKEY");
                const SHORT seq = Short(rs, "M30MSEQ"), volume = Short(rs, "M30PATH");
                Short(rs, "M30MSFLG");
                Short(rs, "M30MSYU");
                Text(rs, "M30TEXT");
                if (first) question = id, sub = seq, path = volume;
            }
        });
    for (int table : {40, 50}) {
        CString condition;
        condition.Format("WHERE M%dMKEY=%d AND M%dMSEQ=%d", table, (int)question, table, (int)sub);
        if (!db.OpenTable(rs, condition, table, 0, 1)) continue;
        for (int part = 0; part < 4; ++part)
            Guarded([&] {
                _variant_t value;
                db.ReadMainPart(&value, rs, part, table);
                CString text((const char*)_bstr_t(static_cast<const VARIANT&>(value)));
                db.ReadSubPart(&value, rs, part, table);
            });
    }
    CString volume;
    volume.Format("WHERE M05PATH=%d", (int)path);
    if (db.OpenTable(rs, volume, 5, 0, 1))
        Guarded([&] {
            if (!rs->GetadoEOF()) Text(rs, "M05TITLE");
        });
}

} // namespace

QM_FUZZ_TARGET(question_db) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(qmfuzz::ScratchDir()) / "question_db";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    const std::string path = (folder / "UlmarcKEY.mdb").string();
    {
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(data), (std::streamsize)size);
        if (!f) return 0;
    }
    const std::set<std::string> before = qmfuzz::Listing(folder.string());
    {
        CFuzzController db(path);
        bool opened = false;
        try {
            opened = db.Open();
        } catch (const _com_error&) {
            if (db.m_nReports != 1) Broken("a failed open was not reported once");
        }
        if (opened) ReadAll(db);
    }
    const std::string input = size ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    if (Bytes(path) != input) Broken("the file was written");
    if (qmfuzz::Listing(folder.string()) != before) Broken("a file appeared beside the database");
    return 0;
}
