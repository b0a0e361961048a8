// The SQLCipher library, bound at first use. SQLCipher exports the same names as SQLite, and a
// process may hold the system's SQLite as well (Qt's plugins, a host program): the library is
// loaded for itself, its own calls bound inside it, and reached only through this table, so no
// call of ours can land in the other one.
#pragma once
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "platform/afx/String.h"

struct CSqlCipherApi {
    decltype(&sqlite3_open_v2) open_v2;
    decltype(&sqlite3_close) close;
    decltype(&sqlite3_key) key;
    decltype(&sqlite3_errmsg) errmsg;
    decltype(&sqlite3_prepare_v2) prepare_v2;
    decltype(&sqlite3_step) step;
    decltype(&sqlite3_finalize) finalize;
    decltype(&sqlite3_bind_text) bind_text;
    decltype(&sqlite3_column_count) column_count;
    decltype(&sqlite3_column_name) column_name;
    decltype(&sqlite3_column_type) column_type;
    decltype(&sqlite3_column_int64) column_int64;
    decltype(&sqlite3_column_double) column_double;
    decltype(&sqlite3_column_text) column_text;
    decltype(&sqlite3_column_bytes) column_bytes;
    decltype(&sqlite3_exec) exec;
    decltype(&sqlite3_libversion) libversion;
};

// The table, or null when the library cannot be loaded (then *pError says why).
const CSqlCipherApi* SqlCipher(CString* pError = nullptr);
