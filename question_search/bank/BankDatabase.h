// The question databases as the builder writes them: SQLite files encrypted by SQLCipher under
// the bank's password, with the tables and columns the search reads (M05, M10, M20, M30, M40 in
// the key database, M50 in the data databases) and indexes that follow the search's conditions
// and orderings. Written through SQLCipher's own C API, with SQL that its SQLite 3.15 knows.
#pragma once

#include "question_search/bank/BankParts.h"
#include "question_search/bank/BankSource.h"

#include <map>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class CBankDatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CBankDatabase {
public:
    enum Kind { KeyDatabase, DataDatabase };

    // Creates the file (which must not exist) keyed with the password, and its tables.
    // Throws CBankDatabaseError; the message never holds the password.
    CBankDatabase(const std::string& path, const std::string& password, Kind kind);
    ~CBankDatabase();
    CBankDatabase(const CBankDatabase&) = delete;
    CBankDatabase& operator=(const CBankDatabase&) = delete;

    void InsertVolume(const BankVolume& v);
    void InsertBook(const BankBook& b);
    void InsertIndexEntry(const BankIndexEntry& e);
    void InsertQuestion(const BankRecord& r);
    // A row of M40 (key database) or M50 (data database).
    void InsertParts(int id, int seq, const BankPartTexts& texts);
    // Adds the indexes, commits and closes; the file is complete only after this.
    void Finish();

private:
    void Execute(const std::string& sql);
    sqlite3_stmt* Statement(const std::string& sql);
    void Step(sqlite3_stmt* s);
    [[noreturn]] void Fail(const std::string& what);

    sqlite3* m_db = nullptr;
    Kind m_kind;
    int m_partsTable;
    std::string m_path;
    std::map<std::string, sqlite3_stmt*> m_statements;
};
