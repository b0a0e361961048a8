// The data objects the question search reaches its databases with — connections, recordsets and
// their fields, and the compaction engine — on SQLite files encrypted by SQLCipher.
//
// Connection strings keep their Jet form: "Provider=...;Jet OLEDB:Database Password=<key>;Data
// Source=<file>;". The key is what the file is encrypted with (an empty one reads a file without
// encryption); the data source is the rest of the string less its final ";", so a ";" in a folder
// name cannot cut the path. A connection opens its file read-only and never creates one; the key
// is checked at open. Neither the string nor the key ever goes into an error's description.
//
// Opening a file derives its key, which is costly: the opened files stay pooled while any
// connection object lives, so closing and reopening a connection on the same file with the same
// key takes the pooled one (unless the file changed meanwhile).
//
// A recordset reads all its rows at open, whatever cursor it asks for (a static cursor). Fields
// are variants by name (without case): integers VT_I2 cut to 16 bits as Jet's Integer held them
// (the Long Integer column M30MKEY VT_I4, 32 bits), reals VT_R8, text VT_BSTR, NULL VT_NULL,
// which reads as empty text.
// Failures throw _com_error with a description.
#pragma once
#include "platform/afx/String.h"
#include "platform/win/ComError.h"
#include "platform/win/Variant.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum CursorTypeEnum {
    adOpenUnspecified = -1,
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3,
};
enum LockTypeEnum {
    adLockUnspecified = -1,
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4,
};
enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };
enum { adConnectUnspecified = -1, adCmdUnspecified = -1, adExecuteNoRecords = 0x80 };

// The failures of the objects themselves (the library's own ones come as E_FAIL).
#define ADO_E_NOCURRENTRECORD ((HRESULT)0x800A0BCDL)
#define ADO_E_ITEMNOTFOUND ((HRESULT)0x800A0CC1L)
#define ADO_E_OBJECTCLOSED ((HRESULT)0x800A0E78L)
#define ADO_E_OBJECTOPEN ((HRESULT)0x800A0E79L)
#define ADO_E_INVALIDCONNECTION ((HRESULT)0x800A0E7DL)

// A reference-counted pointer to one of the objects below. Calling through an empty one throws
// _com_error(E_POINTER), as the compiler's COM pointers do.
template <class T> class CAdoPtr {
public:
    CAdoPtr() = default;
    CAdoPtr(std::nullptr_t) {}
    explicit CAdoPtr(std::shared_ptr<T> p) : m_p(std::move(p)) {}

    // Makes a new object of the class named by its program id ("ADODB.Connection" ...).
    HRESULT CreateInstance(const char* progId) {
        if (!progId || CString(progId) != T::kProgId) return REGDB_E_CLASSNOTREG;
        m_p = std::make_shared<T>();
        return S_OK;
    }
    T* operator->() const {
        if (!m_p) throw _com_error(E_POINTER);
        return m_p.get();
    }
    T* GetInterfacePtr() const { return m_p.get(); }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(std::nullptr_t) const { return m_p == nullptr; }
    bool operator!=(std::nullptr_t) const { return m_p != nullptr; }
    void Release() { m_p.reset(); }

private:
    std::shared_ptr<T> m_p;
};

class Connection;
class Recordset;
class Fields;
class Field;
class JetEngine;
typedef CAdoPtr<Connection> _ConnectionPtr;
typedef CAdoPtr<Recordset> _RecordsetPtr;
typedef CAdoPtr<Fields> FieldsPtr;
typedef CAdoPtr<Field> FieldPtr;
typedef CAdoPtr<JetEngine> IJetEnginePtr;

class CAdoDatabase;
struct CAdoRows;

class Connection {
public:
    static constexpr const char* kProgId = "ADODB.Connection";
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The user name and password are not used: the key stands in the connection string.
    HRESULT Open(const char* connectionString, const char* userId, const char* password, long options);
    HRESULT Close();
    long GetState() const;
    // Runs a statement; its rows, or an empty pointer with adExecuteNoRecords.
    _RecordsetPtr Execute(const char* commandText, VARIANT* recordsAffected, long options);

private:
    friend class Recordset;
    std::shared_ptr<CAdoDatabase> m_db;
};

class Recordset {
public:
    static constexpr const char* kProgId = "ADODB.Recordset";
    Recordset();
    ~Recordset();

    HRESULT Open(const char* source, const _ConnectionPtr& activeConnection, CursorTypeEnum cursorType,
                 LockTypeEnum lockType, long options);
    HRESULT Close();
    long GetState() const;
    long GetRecordCount() const;
    VARIANT_BOOL GetadoEOF() const;
    VARIANT_BOOL GetBOF() const;
    HRESULT MoveFirst();
    HRESULT MoveLast();
    HRESULT MoveNext();
    HRESULT MovePrevious();
    FieldsPtr GetFields() const;
    // The value of the named field in the current row.
    _variant_t GetCollect(const char* name) const;

private:
    friend class Connection;
    void Take(std::shared_ptr<CAdoRows> rows);
    const std::shared_ptr<CAdoRows>& Rows() const;

    std::shared_ptr<CAdoRows> m_rows;
};

class Fields {
public:
    static constexpr const char* kProgId = "";
    explicit Fields(std::shared_ptr<CAdoRows> rows = nullptr) : m_rows(std::move(rows)) {}
    long GetCount() const;
    FieldPtr GetItem(const char* name) const;
    FieldPtr GetItem(long index) const;

private:
    std::shared_ptr<CAdoRows> m_rows;
};

class Field {
public:
    static constexpr const char* kProgId = "";
    Field(std::shared_ptr<CAdoRows> rows = nullptr, int column = -1)
        : m_rows(std::move(rows)), m_column(column) {}
    CString GetName() const;
    // The value in the recordset's current row.
    _variant_t GetValue() const;

private:
    std::shared_ptr<CAdoRows> m_rows;
    int m_column;
};

// Compaction: the source database copied table by table into a new file under the target's key.
// The target file must not exist yet.
class JetEngine {
public:
    static constexpr const char* kProgId = "JRO.JetEngine";
    HRESULT CompactDatabase(const char* sourceConnection, const char* destConnection);
};

// What the objects do, for tests: a database file opened (its key derived), or a statement run on
// one. The file is named, the key never.
struct CAdoTraceEvent {
    enum Kind { FileOpened, Statement } kind;
    CString dataSource;
    CString statement;
};
void AdoSetTrace(std::function<void(const CAdoTraceEvent&)> trace);
