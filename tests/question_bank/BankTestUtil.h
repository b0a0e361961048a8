// What the bank's tests share: the demo bank's folders, a reader of the encrypted databases,
// print files assembled from part texts as the print data generator assembles them, and a
// sheet loaded from such a file.
#pragma once

#include "model/core/StringW.h"
#include "model/draw/GdiResourceSet.h"
#include "model/sheet/EditPrint.h"
#include "question_search/bank/BankParts.h"
#include "question_search/bank/BankSource.h"
#include "storage/PrintStorage.h"
#include "storage/TemplateResources.h"
#include "tests/storage/support/TestFiles.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#ifdef QM_BANK_THROUGH_SEARCH
#include "platform/db/Ado.h"
#include "question_search/data/MdbController.h"
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace banktest {

inline std::string DemoBank() {
    return QM_BANK_FOLDER "/";
}
inline std::string DemoSources() {
    return QM_BANK_SOURCES "/";
}

// One value of a row: an integer, or a text (UTF-16), or NULL.
struct Value {
    enum Kind { Null, Integer, Text } kind = Null;
    long long i = 0;
    std::u16string t;
};
typedef std::map<std::string, Value> Row;

// A database file opened read-only with the key, kept open while the file stays the same: the
// key's derivation is costly. Null, with the library's message, when the key does not open it.
inline sqlite3* OpenKeyed(const std::string& file, const std::string& key, std::string* error) {
    struct Open {
        struct stat was;
        sqlite3* db;
    };
    static std::map<std::string, Open> opened;
    struct stat now {};
    if (::stat(file.c_str(), &now) != 0) {
        *error = file + ": cannot be found";
        return nullptr;
    }
    const std::string name = file + '\n' + key;
    auto it = opened.find(name);
    if (it != opened.end()) {
        const struct stat& was = it->second.was;
        if (was.st_dev == now.st_dev && was.st_ino == now.st_ino && was.st_size == now.st_size &&
            was.st_mtim.tv_sec == now.st_mtim.tv_sec && was.st_mtim.tv_nsec == now.st_mtim.tv_nsec)
            return it->second.db;
        sqlite3_close(it->second.db);
        opened.erase(it);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        *error = file + ": cannot be opened";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_key(db, key.data(), (int)key.size());
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    opened[name] = Open{now, db};
    return db;
}

// The rows of a statement on the database file, read with SQLCipher itself; throws
// std::runtime_error with the library's message when the file does not open with the key.
inline std::vector<Row> Query(const std::string& file, const std::string& key, const std::string& sql) {
    std::string error;
    sqlite3* db = OpenKeyed(file, key, &error);
    if (!db) throw std::runtime_error(error);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    std::vector<Row> rows;
    for (int rc; (rc = sqlite3_step(st)) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) {
            const std::string message = sqlite3_errmsg(db);
            sqlite3_finalize(st);
            throw std::runtime_error(message);
        }
        Row row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            Value v;
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                v.kind = Value::Integer;
                v.i = sqlite3_column_int64(st, c);
                break;
            case SQLITE_NULL:
                break;
            default: {
                v.kind = Value::Text;
                // The text first: its size is the size of the text in that form.
                const char16_t* text = (const char16_t*)sqlite3_column_text16(st, c);
                v.t.assign(text, (size_t)sqlite3_column_bytes16(st, c) / sizeof(char16_t));
                break;
            }
            }
            row[sqlite3_column_name(st, c)] = v;
        }
        rows.push_back(row);
    }
    sqlite3_finalize(st);
    return rows;
}

#ifdef QM_BANK_THROUGH_SEARCH
// The rows of a statement as the search reads them: a connection of the database controller's
// form with the key, kept for the test program as the controller keeps its own for a run, and a
// static read-only recordset. Integers come in the columns' own widths. Throws
// std::runtime_error with the objects' description when the file does not open.
inline std::vector<Row> SearchQuery(const std::string& file, const std::string& key, const std::string& sql) {
    static std::map<std::string, _ConnectionPtr> connections;
    std::vector<Row> rows;
    try {
        _ConnectionPtr& c = connections[file + '\n' + key];
        if (!c) {
            CMdbController* controller = CMdbController::GetInstance();
            CString connection;
            connection.Format(controller->GetConnectionTemplate().GetString(), key.c_str());
            connection += controller->FormatDataSource(file.c_str());
            _ConnectionPtr opened;
            opened.CreateInstance("ADODB.Connection");
            opened->Open(connection.GetString(), "", "", adConnectUnspecified);
            c = opened;
        }
        _RecordsetPtr rs;
        rs.CreateInstance("ADODB.Recordset");
        rs->Open(sql.c_str(), c, adOpenStatic, adLockReadOnly, adCmdUnspecified);
        FieldsPtr fields = rs->GetFields();
        for (; !rs->GetadoEOF(); rs->MoveNext()) {
            Row row;
            for (long i = 0; i < fields->GetCount(); ++i) {
                FieldPtr field = fields->GetItem(i);
                const _variant_t v = field->GetValue();
                Value value;
                if (v.vt == VT_I2 || v.vt == VT_I4) {
                    value.kind = Value::Integer;
                    value.i = v.vt == VT_I2 ? v.iVal : v.lVal;
                } else if (v.vt == VT_BSTR) {
                    value.kind = Value::Text;
                    value.t.assign((const char16_t*)v.bstrVal, SysStringLen(v.bstrVal));
                }
                row[field->GetName().GetString()] = value;
            }
            rows.push_back(row);
        }
    } catch (const _com_error& e) {
        throw std::runtime_error(BankUtf16ToUtf8(e.Description()));
    }
    return rows;
}
#else
// Until the search's data objects are built, the library reads for them.
inline std::vector<Row> SearchQuery(const std::string& file, const std::string& key, const std::string& sql) {
    return Query(file, key, sql);
}
#endif

inline std::string Utf8(const std::u16string& s) {
    return BankUtf16ToUtf8(s);
}

// The texts of one M40 or M50 row.
inline BankPartTexts PartsOf(const Row& row, int table) {
    BankPartTexts texts;
    const std::string t = "M" + std::to_string(table);
    for (int k = 0; k < kBankPartCount; ++k) {
        std::string word = kBankPartWords[k];
        for (char& c : word) c = (char)std::toupper((unsigned char)c);
        texts.body[(size_t)k] = row.at(t + "M" + word).t;
        texts.templ[(size_t)k] = row.at(t + "S" + word).t;
    }
    return texts;
}

// A big question of a print file: its own record first, then its small questions.
typedef std::vector<BankPartTexts> BigQuestion;

// A print file as the print data generator writes one: the save skeleton with one dmon per big
// question, each part's body in its element and its template in the stylesheet.
inline std::u16string AssemblePrintFile(const std::vector<BigQuestion>& bigs) {
    CStringW skeleton;
    if (!LoadXmlResource(IDR_XML_SAVE_SKELETON, &skeleton)) return std::u16string();
    std::u16string text(skeleton.GetString());
    std::u16string data, flow, templates;
    for (size_t n = 0; n < bigs.size(); ++n) {
        data += u"<dmon>";
        for (size_t m = 0; m < bigs[n].size(); ++m) {
            const std::u16string record = m == 0 ? u"mon" : u"smon";
            data += u"<" + record + u">";
            for (int k = 0; k < kBankPartCount; ++k) {
                const std::u16string word = BankUtf8ToUtf16(kBankPartWords[k], BankPlace());
                std::u16string path =
                    u"/print/dmon[" + BankUtf8ToUtf16(std::to_string(n + 1), BankPlace()) + u"]/";
                path += m == 0 ? u"mon/" : u"smon[" + BankUtf8ToUtf16(std::to_string(m), BankPlace()) + u"]/";
                path += word;
                data += u"<" + word + u">" + bigs[n][m].body[(size_t)k] + u"</" + word + u">";
                flow += u"<xsl:apply-templates select=\"" + path + u"\"/>";
                templates += u"<xsl:template match=\"" + path + u"\">" + bigs[n][m].templ[(size_t)k] +
                             u"</xsl:template>";
            }
            data += u"</" + record + u">";
        }
        data += u"</dmon>";
    }
    auto replace = [&](const std::u16string& what, const std::u16string& with) {
        const size_t at = text.find(what);
        if (at != std::u16string::npos) text.replace(at, what.size(), with);
    };
    replace(u"<fo:flow flow-name=\"xsl-region-body\"/>",
            u"<fo:flow flow-name=\"xsl-region-body\">" + flow + u"</fo:flow>");
    replace(u"</xsl:stylesheet>", templates + u"</xsl:stylesheet>");
    replace(u"<xsl:stylesheet", data + u"<xsl:stylesheet");
    return text;
}

// A sheet loaded from print XML whose linked files lie in the folder; the fonts are known as the
// program knows them from its start.
struct LoadedSheet {
    LoadedSheet() {
        static const bool fonts = (CreateGdiResources(), true);
        (void)fonts;
    }
    CPrintStorage storage;
    CEditPrint sheet;
    storagetest::CRecordingSink sink;
    bool Load(const std::u16string& text, const std::string& folder, const std::string& name = "bank.qmp") {
        storage.GetStorageContext().m_pMessages = &sink;
        storage.GetStorageContext().m_pSheet = &sheet;
        storage.GetStorageContext().SetPath((folder + name).c_str());
        sheet.SetFilePath((folder + name).c_str());
        return storage.LoadXmlText(&sheet, CStringW(text.data(), (int)text.size())) != FALSE;
    }
};

} // namespace banktest
