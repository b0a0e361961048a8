// Connections, recordsets and fields over the pooled database files.
#include "platform/db/AdoDatabase.h"

namespace {

[[noreturn]] void Closed() {
    AdoThrow(ADO_E_OBJECTCLOSED, u"The operation is not allowed when the object is closed.");
}

[[noreturn]] void NoCurrentRecord() {
    AdoThrow(ADO_E_NOCURRENTRECORD, u"Either BOF or EOF is true: there is no current record.");
}

[[noreturn]] void NoSuchItem() {
    AdoThrow(ADO_E_ITEMNOTFOUND, u"No item of the collection has the requested name or ordinal.");
}

} // namespace

// The user count spans the object's whole life, whether it is open or closed; the destructor gives
// it back.
Connection::Connection() {
    CAdoDatabase::AddUser();
}

Connection::~Connection() {
    // The database is let go before the count drops, so this connection holds none by the time its
    // user is removed.
    m_db.reset();
    CAdoDatabase::RemoveUser();
}

HRESULT Connection::Open(const char* connectionString, const char*, const char*, long) {
    if (m_db) AdoThrow(ADO_E_OBJECTOPEN, u"The operation is not allowed when the object is open.");
    // Only the string matters: the user, password and options arguments are unnamed and ignored.
    CConnectionParts parts = ParseConnectionString(connectionString);
    m_db = CAdoDatabase::Take(parts.dataSource, parts.key);
    return S_OK;
}

HRESULT Connection::Close() {
    if (!m_db) Closed();
    m_db.reset();
    return S_OK;
}

long Connection::GetState() const {
    return m_db ? adStateOpen : adStateClosed;
}

_RecordsetPtr Connection::Execute(const char* commandText, VARIANT* recordsAffected, long options) {
    if (!m_db) Closed();
    // The statement runs before the options are looked at, so it can fail even when its rows are
    // not wanted.
    std::shared_ptr<CAdoRows> rows = m_db->Query(commandText);
    if (recordsAffected) {
        // Whatever the caller's variant held is released before it is overwritten; the count
        // reported is 0 for every statement.
        VariantClear(recordsAffected);
        recordsAffected->vt = VT_I4;
        recordsAffected->lVal = 0;
    }
    // adCmdUnspecified is -1, which has all bits set and would otherwise read as
    // adExecuteNoRecords.
    if (options != adCmdUnspecified && (options & adExecuteNoRecords)) return _RecordsetPtr();
    _RecordsetPtr rs;
    rs.CreateInstance(Recordset::kProgId);
    rs->Take(rows);
    return rs;
}

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

// The rows must not be null, as they are written to at once. Position 0 is the first record or,
// with a count of 0, a place that is BOF and EOF together.
void Recordset::Take(std::shared_ptr<CAdoRows> rows) {
    m_rows = std::move(rows);
    m_rows->position = 0;
    m_rows->open = true;
}

// Reading and moving go through this check, so a recordset not yet opened and one already closed
// both throw instead of reaching a null pointer.
const std::shared_ptr<CAdoRows>& Recordset::Rows() const {
    if (!m_rows || !m_rows->open) Closed();
    return m_rows;
}

HRESULT Recordset::Open(const char* source, const _ConnectionPtr& activeConnection, CursorTypeEnum,
                        LockTypeEnum, long) {
    if (m_rows && m_rows->open)
        AdoThrow(ADO_E_OBJECTOPEN, u"The operation is not allowed when the object is open.");
    Connection* connection = activeConnection.GetInterfacePtr();
    if (!connection || !connection->m_db)
        AdoThrow(ADO_E_INVALIDCONNECTION, u"The connection is closed or cannot be used for this operation.");
    // Every cursor is read whole at once, and the files are read-only whatever lock is asked for.
    Take(connection->m_db->Query(source));
    return S_OK;
}

HRESULT Recordset::Close() {
    Rows();
    // Fields handed out keep the rows; they see a closed recordset.
    m_rows->open = false;
    m_rows.reset();
    return S_OK;
}

long Recordset::GetState() const {
    return m_rows && m_rows->open ? adStateOpen : adStateClosed;
}

long Recordset::GetRecordCount() const {
    return Rows()->count;
}

VARIANT_BOOL Recordset::GetadoEOF() const {
    const CAdoRows& r = *Rows();
    return r.count == 0 || r.position >= r.count ? VARIANT_TRUE : VARIANT_FALSE;
}

VARIANT_BOOL Recordset::GetBOF() const {
    const CAdoRows& r = *Rows();
    return r.count == 0 || r.position < 0 ? VARIANT_TRUE : VARIANT_FALSE;
}

HRESULT Recordset::MoveFirst() {
    Rows()->position = 0;
    return S_OK;
}

HRESULT Recordset::MoveLast() {
    CAdoRows& r = *Rows();
    r.position = r.count == 0 ? 0 : r.count - 1;
    return S_OK;
}

HRESULT Recordset::MoveNext() {
    CAdoRows& r = *Rows();
    // One step past the end is allowed: with 3 records, position 2 moves to 3, which is EOF, and
    // the next call throws. An empty set throws at once, as 0 >= 0.
    if (r.position >= r.count) NoCurrentRecord();
    ++r.position;
    return S_OK;
}

HRESULT Recordset::MovePrevious() {
    CAdoRows& r = *Rows();
    // From record 0 the step to -1, which is BOF, is allowed and the next one throws; from EOF it
    // lands on the last record. The count is tested too because an empty set can rest at 0.
    if (r.position < 0 || r.count == 0) NoCurrentRecord();
    --r.position;
    return S_OK;
}

// The collection shares the rows and their position, so fields fetched once follow later moves.
FieldsPtr Recordset::GetFields() const {
    return FieldsPtr(std::make_shared<Fields>(Rows()));
}

_variant_t Recordset::GetCollect(const char* name) const {
    // As GetFields()->GetItem(name)->GetValue(), without the two objects.
    const CAdoRows& r = *Rows();
    const int column = r.Find(name);
    if (column < 0) NoSuchItem();
    if (r.position < 0 || r.position >= r.count) NoCurrentRecord();
    return r.Value(r.position, column);
}

long Fields::GetCount() const {
    return m_rows ? (long)m_rows->names.size() : 0;
}

FieldPtr Fields::GetItem(const char* name) const {
    const int column = m_rows ? m_rows->Find(name) : -1;
    if (column < 0) NoSuchItem();
    return FieldPtr(std::make_shared<Field>(m_rows, column));
}

FieldPtr Fields::GetItem(long index) const {
    if (!m_rows || index < 0 || index >= (long)m_rows->names.size()) NoSuchItem();
    return FieldPtr(std::make_shared<Field>(m_rows, (int)index));
}

CString Field::GetName() const {
    return m_rows && m_column >= 0 ? m_rows->names[(size_t)m_column] : CString();
}

_variant_t Field::GetValue() const {
    // The value is that of the record current now, not when the field was fetched. GetName has no
    // such check, so a name can still be read after closing.
    if (!m_rows || !m_rows->open) Closed();
    const CAdoRows& r = *m_rows;
    if (r.position < 0 || r.position >= r.count) NoCurrentRecord();
    return r.Value(r.position, m_column);
}
