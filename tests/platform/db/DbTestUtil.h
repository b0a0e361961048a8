// Database files for tests and fuzz seeds: written with the statements given, encrypted under a
// key (or not, with an empty one), and the question databases' tables in the form the search reads.
#pragma once
#include "platform/db/AdoDatabase.h"
#include "platform/db/SqlCipher.h"

#include <string>

namespace dbtest {

// Writes the statements into the file (made when missing); false with the library's reason.
inline bool WriteDatabase(const std::string& path, const std::string& key, const std::string& statements,
                          std::string* error = nullptr) {
    std::u16string why;
    sqlite3* db = AdoOpenForWriting(path, key, &why);
    if (!db) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    const bool ok = SqlCipher()->exec(db, statements.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok && error) *error = SqlCipher()->errmsg(db);
    SqlCipher()->close(db);
    return ok;
}

// The tables of the key database, with the columns the search names.
inline const char* KeyTables() {
    return "CREATE TABLE M05 (M05PATH INTEGER, M05TITLE TEXT);"
           "CREATE TABLE M10 (M10SKEY INTEGER, M10SYSKNM TEXT);"
           "CREATE TABLE M20 (M20SKEY INTEGER, M20MK1 INTEGER, M20MK2 INTEGER, M20MK3 INTEGER, M20MK4 "
           "INTEGER,"
           " M20MK5 INTEGER, M20DATA TEXT);"
           "CREATE TABLE M25 (M25SKEY INTEGER);"
           "CREATE TABLE M30 (M30SKEY INTEGER, M30MK1 INTEGER, M30MK2 INTEGER, M30MK3 INTEGER, M30MK4 "
           "INTEGER,"
           " M30MK5 INTEGER, M30TARGET INTEGER, M30MKEY INTEGER, M30MSEQ INTEGER, M30TEXT TEXT, M30MSYU "
           "INTEGER,"
           " M30MSFLG INTEGER, M30PATH INTEGER);"
           "CREATE TABLE M40 (M40MKEY INTEGER, M40MSEQ INTEGER, M40MDAI TEXT, M40MRAN TEXT, M40MKAI TEXT,"
           " M40MSETSU TEXT, M40SDAI TEXT, M40SRAN TEXT, M40SKAI TEXT, M40SSETSU TEXT);";
}

// The table of the data database.
inline const char* DataTables() {
    return "CREATE TABLE M50 (M50MKEY INTEGER, M50MSEQ INTEGER, M50MDAI TEXT, M50MRAN TEXT, M50MKAI TEXT,"
           " M50MSETSU TEXT, M50SDAI TEXT, M50SRAN TEXT, M50SKAI TEXT, M50SSETSU TEXT);";
}

} // namespace dbtest
