// Writing the encrypted question databases with SQLCipher's C API.
#include "question_search/bank/BankDatabase.h"

#include <sqlcipher/sqlite3.h>

#include <sys/stat.h>

namespace {

// Column lists, as the search names them: "M" + table number + column word.
std::string PartColumns(int table) {
    // Table 40 gives M40MKEY and M40MSEQ, then M40MDAI to M40MSETSU, then M40SDAI to M40SSETSU.
    // InsertParts names its columns with the same two loops, so the word lists must change
    // together.
    const std::string t = "M" + std::to_string(table);
    std::string cols = t + "MKEY INTEGER NOT NULL, " + t + "MSEQ INTEGER NOT NULL";
    for (const char* set : {"M", "S"})
        for (const char* word : {"DAI", "RAN", "KAI", "SETSU"}) cols += ", " + t + set + word + " TEXT";
    return cols;
}

// M40 is not listed: the constructor creates the parts table from PartColumns, for both kinds of
// database.
const char* const kKeyTables[] = {
    "CREATE TABLE M05 (M05PATH INTEGER NOT NULL, M05TITLE TEXT)",
    "CREATE TABLE M10 (M10SKEY INTEGER NOT NULL, M10SYSKNM TEXT)",
    "CREATE TABLE M20 (M20SKEY INTEGER NOT NULL, M20MK1 INTEGER NOT NULL, M20MK2 INTEGER NOT NULL, "
    "M20MK3 INTEGER NOT NULL, M20MK4 INTEGER NOT NULL, M20MK5 INTEGER NOT NULL, M20DATA TEXT)",
    "CREATE TABLE M30 (M30SKEY INTEGER NOT NULL, M30MK1 INTEGER NOT NULL, M30MK2 INTEGER NOT NULL, "
    "M30MK3 INTEGER NOT NULL, M30MK4 INTEGER NOT NULL, M30MK5 INTEGER NOT NULL, M30TARGET INTEGER, "
    "M30MKEY INTEGER NOT NULL, M30MSEQ INTEGER NOT NULL, M30TEXT TEXT, M30MSYU INTEGER NOT NULL, "
    "M30MSFLG INTEGER NOT NULL, M30PATH INTEGER NOT NULL)",
};

// The search's conditions: books by code, index rows by book and keys, questions by the keys
// and the question list's order, a question by its id and sub id, a volume by its path. The
// question list's index also holds the rest of the row, so that the list is read from the index
// alone, in its order, and not row by row all over the table.
const char* const kKeyIndexes[] = {
    "CREATE UNIQUE INDEX M05_PATH ON M05 (M05PATH)",
    "CREATE UNIQUE INDEX M10_BOOK ON M10 (M10SKEY)",
    "CREATE INDEX M20_KEYS ON M20 (M20SKEY, M20MK1, M20MK2, M20MK3, M20MK4, M20MK5)",
    "CREATE INDEX M30_LIST ON M30 (M30SKEY, M30MK1, M30MK2, M30MK3, M30MK4, M30MK5, M30TARGET, M30MKEY, "
    "M30MSEQ, M30TEXT, M30MSYU, M30MSFLG, M30PATH)",
    "CREATE UNIQUE INDEX M30_QUESTION ON M30 (M30MKEY, M30MSEQ)",
    "CREATE UNIQUE INDEX M40_QUESTION ON M40 (M40MKEY, M40MSEQ)",
};
const char* const kDataIndexes[] = {"CREATE UNIQUE INDEX M50_QUESTION ON M50 (M50MKEY, M50MSEQ)"};

} // namespace

// Leaves an encrypted file with empty tables and an open transaction; the inserts add to that
// transaction, and only Finish commits it.
CBankDatabase::CBankDatabase(const std::string& path, const std::string& password, Kind kind)
    : m_kind(kind), m_partsTable(kind == KeyDatabase ? 40 : 50), m_path(path) {
    struct stat st;
    // Opening would accept an existing file, and the new tables would then meet its old contents.
    if (stat(path.c_str(), &st) == 0) throw CBankDatabaseError(path + ": exists already");
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        Fail("cannot be created");
    // The key has to be set before the first statement that reads or writes the file.
    if (sqlite3_key(m_db, password.data(), (int)password.size()) != SQLITE_OK) Fail("cannot be keyed");
    // The calls must reach SQLCipher, not a plain SQLite that the process may also hold.
    sqlite3_stmt* version = Statement("PRAGMA cipher_version");
    const bool cipher = sqlite3_step(version) == SQLITE_ROW && sqlite3_column_text(version, 0) &&
                        *sqlite3_column_text(version, 0);
    if (!cipher) Fail("SQLCipher is not the SQLite in use: the file would not be encrypted");
    // The bank is written into a folder of its own and renamed into place when complete, so
    // a journal buys nothing.
    Execute("PRAGMA journal_mode = OFF");
    // Has to precede BEGIN, because SQLite does not change this setting inside a transaction.
    Execute("PRAGMA synchronous = OFF");
    // One transaction for the whole load spares a commit for each row.
    Execute("BEGIN");
    if (kind == KeyDatabase)
        for (const char* sql : kKeyTables) Execute(sql);
    Execute("CREATE TABLE M" + std::to_string(m_partsTable) + " (" + PartColumns(m_partsTable) + ")");
}

CBankDatabase::~CBankDatabase() {
    // Statements go before the connection, as sqlite3_close refuses while any is still open. After
    // Finish the map is empty and m_db is null, so nothing is left to do.
    for (auto& s : m_statements) sqlite3_finalize(s.second);
    if (m_db) sqlite3_close(m_db);
}

// Does not return: callers rely on the throw and have no error path after it. SQLite's own message
// is added only when the connection reports an error.
void CBankDatabase::Fail(const std::string& what) {
    std::string message = m_path + ": " + what;
    if (m_db && sqlite3_errcode(m_db) != SQLITE_OK) message += std::string(" (") + sqlite3_errmsg(m_db) + ")";
    throw CBankDatabaseError(message);
}

void CBankDatabase::Execute(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied and freed before Fail throws.
        const std::string text = error ? error : "";
        sqlite3_free(error);
        Fail(sql + ": " + text);
    }
}

// Prepares each SQL text once and keeps it in the map, which owns it; callers must not finalize
// the result. A reused statement is reset and its values cleared, so nothing from the previous row
// carries over.
sqlite3_stmt* CBankDatabase::Statement(const std::string& sql) {
    auto it = m_statements.find(sql);
    if (it != m_statements.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) Fail(sql);
    m_statements[sql] = s;
    return s;
}

void CBankDatabase::Step(sqlite3_stmt* s) {
    // An INSERT returns no rows, so SQLITE_DONE is its only success.
    if (sqlite3_step(s) != SQLITE_DONE) Fail("a row cannot be written");
}

namespace {

void BindText(sqlite3_stmt* s, int i, const std::u16string& text) {
    // The length is in bytes, two for each char16_t. SQLITE_TRANSIENT makes SQLite copy the text,
    // so the string need not outlive the call; an empty string is stored as empty text, not as
    // NULL.
    sqlite3_bind_text16(s, i, text.data(), (int)(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
}

} // namespace

void CBankDatabase::InsertVolume(const BankVolume& v) {
    sqlite3_stmt* s = Statement("INSERT INTO M05 (M05PATH, M05TITLE) VALUES (?, ?)");
    sqlite3_bind_int(s, 1, v.path);
    BindText(s, 2, v.title);
    Step(s);
}

void CBankDatabase::InsertBook(const BankBook& b) {
    sqlite3_stmt* s = Statement("INSERT INTO M10 (M10SKEY, M10SYSKNM) VALUES (?, ?)");
    sqlite3_bind_int(s, 1, b.code);
    BindText(s, 2, b.name);
    Step(s);
}

void CBankDatabase::InsertIndexEntry(const BankIndexEntry& e) {
    sqlite3_stmt* s = Statement("INSERT INTO M20 (M20SKEY, M20MK1, M20MK2, M20MK3, M20MK4, M20MK5, M20DATA) "
                                "VALUES (?, ?, ?, ?, 0, 0, ?)");
    sqlite3_bind_int(s, 1, e.book);
    for (int k = 0; k < 3; ++k) sqlite3_bind_int(s, 2 + k, e.keys[(size_t)k]);
    // The fourth and fifth keys are literal zeros in the SQL and take no parameter, so the title
    // is number 5.
    BindText(s, 5, e.title);
    Step(s);
}

void CBankDatabase::InsertQuestion(const BankRecord& r) {
    sqlite3_stmt* s =
        Statement("INSERT INTO M30 (M30SKEY, M30MK1, M30MK2, M30MK3, M30MK4, M30MK5, M30TARGET, "
                  "M30MKEY, M30MSEQ, M30TEXT, M30MSYU, M30MSFLG, M30PATH) "
                  "VALUES (?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?)");
    // The item holds the book and then its three keys, which fill parameters 1 to 4.
    for (int k = 0; k < 4; ++k) sqlite3_bind_int(s, 1 + k, r.item[(size_t)k]);
    sqlite3_bind_int(s, 5, r.target);
    sqlite3_bind_int(s, 6, r.id);
    sqlite3_bind_int(s, 7, r.seq);
    BindText(s, 8, r.list);
    sqlite3_bind_int(s, 9, r.source);
    sqlite3_bind_int(s, 10, r.flag);
    sqlite3_bind_int(s, 11, r.path);
    Step(s);
}

void CBankDatabase::InsertParts(int id, int seq, const BankPartTexts& texts) {
    // The table is M40 in the key database and M50 in a data database, with the same columns in
    // both.
    const std::string t = "M" + std::to_string(m_partsTable);
    std::string sql = "INSERT INTO " + t + " (" + t + "MKEY, " + t + "MSEQ";
    for (const char* set : {"M", "S"})
        for (const char* word : {"DAI", "RAN", "KAI", "SETSU"}) sql += ", " + t + set + word;
    sql += ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    sqlite3_stmt* s = Statement(sql);
    sqlite3_bind_int(s, 1, id);
    sqlite3_bind_int(s, 2, seq);
    // Part 0 binds to 3 and 7, part 3 to 6 and 10. The ten placeholders fit only while
    // kBankPartCount equals the four column words.
    for (size_t k = 0; k < (size_t)kBankPartCount; ++k) {
        BindText(s, 3 + (int)k, texts.body[k]);
        BindText(s, 7 + (int)k, texts.templ[k]);
    }
    Step(s);
}

// Indexes are built after the rows, which is cheaper than updating them at each insert. The unique
// ones also check the data: a repeated id and sub id makes CREATE INDEX fail here, before the
// commit.
void CBankDatabase::Finish() {
    if (m_kind == KeyDatabase)
        for (const char* sql : kKeyIndexes) Execute(sql);
    else
        for (const char* sql : kDataIndexes) Execute(sql);
    Execute("COMMIT");
    for (auto& s : m_statements) sqlite3_finalize(s.second);
    // Emptied so that the destructor does not finalize the same statements again.
    m_statements.clear();
    if (sqlite3_close(m_db) != SQLITE_OK) Fail("cannot be closed");
    // Tells the destructor that the connection is already closed.
    m_db = nullptr;
}
