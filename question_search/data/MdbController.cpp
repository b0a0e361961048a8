// The controller's connections: the key database stays open for the run; the data database is
// pointed anew at the installed or the CD's file at every query on it (its files stay pooled by
// the data objects, so that costs no new key derivation). COM failures of queries are reported
// and give FALSE; those of the readers pass to the caller.
#include "question_search/data/MdbController.h"

#include "platform/afxwin/WinApp.h"
#include "question_search/data/PathManager.h"
#include "question_search/data/SearchMessage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Builds Jet connection strings and hands out ADO connections by a database number and a source
// number. Open makes the strings once, all from the shared m_strBase, so it has to come before
// queries and the Reopen methods. OpenTable and OpenStatic reach the data through GetConnection,
// which reopens one data connection per query; OpenRecordset and Execute go through
// GetOpenConnection, which has a connection for each source and opens it on first use. The Reopen
// methods, Reconnect and Disconnect first drop the connections through CloseConnections. The Read
// methods take values from the current row of a recordset the caller holds.
const char kConnectionClass[] = "ADODB.Connection";
const char kRecordsetClass[] = "ADODB.Recordset";
const char kEngineClass[] = "JRO.JetEngine";
const char kCompactTarget[] = "Jet OLEDB:Engine Type=5;";
// "M<t>SKEY" and "M<t>MK1" to "M<t>MK5" of the tables 20, 30, 40 and 50: a question list reads
// six a row.
const char* const kLevelColumns[4][6] = {
    {"M20SKEY", "M20MK1", "M20MK2", "M20MK3", "M20MK4", "M20MK5"},
    {"M30SKEY", "M30MK1", "M30MK2", "M30MK3", "M30MK4", "M30MK5"},
    {"M40SKEY", "M40MK1", "M40MK2", "M40MK3", "M40MK4", "M40MK5"},
    {"M50SKEY", "M50MK1", "M50MK2", "M50MK3", "M50MK4", "M50MK5"},
};
// The column words of a question's four parts.
const char* const kPartWords[] = {"DAI", "RAN", "KAI", "SETSU"};

void Create(_ConnectionPtr& p) {
    const HRESULT hr = p.CreateInstance(kConnectionClass);
    if (FAILED(hr)) throw _com_error(hr);
}

// The description of a failure in the search's code page.
CString DescriptionOf(const _com_error& e) {
    return CString((const char*)_bstr_t(e.Description().c_str()));
}

// lstat looks at a link itself, so a link whose target is gone still counts as a file and
// DeleteWorkFile unlinks the link, not what it points to. An empty path and a folder both give
// false.
bool IsFile(const CString& path) {
    struct stat st;
    return !path.IsEmpty() && ::lstat(path, &st) == 0 && !S_ISDIR(st.st_mode);
}

} // namespace

CMdbControllerBase::CMdbControllerBase() = default;

// Inside a destructor a virtual call runs this class's version, so an override of CloseConnections
// in a derived class would not be reached here.
CMdbControllerBase::~CMdbControllerBase() {
    CloseConnections();
    m_pUnusedConnection.Release();
}

// The condition brings its own keyword, as only a space is put before it. Table 5 without a
// condition gives "SELECT * FROM M05"; table 20 with "WHERE M20SKEY=3" gives "SELECT * FROM M20
// WHERE M20SKEY=3".
void CMdbControllerBase::BuildSelect(CString& strStatement, int nTable, const CString& strCondition) {
    strStatement.Format("SELECT * FROM M%02d", nTable);
    if (!strCondition.IsEmpty()) strStatement += " " + strCondition;
}

// m_bOpened is set only after Connect returns. When Connect throws, the flag stays FALSE and the
// next call builds the strings and tries again.
BOOL CMdbControllerBase::Open() {
    if (m_bOpened) return TRUE;
    BuildConnectionStrings();
    Connect();
    m_bOpened = TRUE;
    return TRUE;
}

// The databases must be closed while they are compacted, so the connections go first. On FALSE
// they stay released and a query needs Reconnect before it; a key database already compacted stays
// so when the data database then fails. Connect itself throws on failure instead of giving FALSE.
BOOL CMdbControllerBase::ReopenCompacted() {
    CloseConnections();
    if (!CompactDatabase(1) || !CompactDatabase(2)) return FALSE;
    return Connect();
}

// The CD strings are made anew from m_strBase, which BuildConnectionStrings must have filled. The
// set then opens the installed databases as well as the CD's, because CloseConnections has dropped
// them all.
BOOL CMdbControllerBase::ReopenWithCd() {
    CloseConnections();
    BuildCdConnectionStrings();
    return OpenCdSet();
}

BOOL CMdbControllerBase::ReopenThird() {
    CloseConnections();
    return OpenThirdSet();
}

BOOL CMdbControllerBase::Reconnect() {
    CloseConnections();
    return Connect();
}

// m_bOpened stays set, so a later Open returns TRUE without connecting; Reconnect is the way back.
BOOL CMdbControllerBase::Disconnect() {
    CloseConnections();
    return TRUE;
}

BOOL CMdbControllerBase::OpenConnection(_ConnectionPtr& pConnection, const CString& strConnection,
                                        long nOptions) {
    try {
        // The old connection is let go before a new object is made, so this works on a null
        // pointer, as CloseConnections leaves it, and on one in use. If the opening fails, the
        // pointer may hold a new object that is closed.
        pConnection.Release();
        Create(pConnection);
        pConnection->Open(strConnection, "", "", nOptions);
        return TRUE;
    } catch (const _com_error& e) {
        Report(e);
        return FALSE;
    }
}

BOOL CMdbControllerBase::OpenRecordset(_RecordsetPtr& rs, const CString& strStatement, int nDatabase,
                                       int nSource, CursorTypeEnum nCursor, LockTypeEnum nLock,
                                       long nOptions) {
    try {
        const HRESULT hr = rs.CreateInstance(kRecordsetClass);
        if (FAILED(hr)) throw _com_error(hr);
        _ConnectionPtr connection;
        // This route reuses a connection that is already open, where OpenStatic has the data
        // connection closed and opened again.
        GetOpenConnection(connection, nDatabase, nSource);
        rs->Open(strStatement, connection, nCursor, nLock, nOptions);
        return TRUE;
    } catch (const _com_error& e) {
        Report(e);
        return FALSE;
    }
}

BOOL CMdbControllerBase::OpenStatic(_RecordsetPtr& rs, const CString& strStatement, int nDatabase,
                                    int nSource, int nLock) {
    try {
        const HRESULT hr = rs.CreateInstance(kRecordsetClass);
        if (FAILED(hr)) throw _com_error(hr);
        _ConnectionPtr connection;
        // Getting the data connection closes it first, and in ADO that closes the recordsets still
        // open on it. Rows of an earlier data query must therefore be read before the next one
        // starts here.
        GetConnection(connection, nDatabase, nSource);
        // A static cursor knows its number of rows, which ReadPartField tests for zero; a
        // forward-only one would report -1.
        rs->Open(strStatement, connection, adOpenStatic, GetLockType(nLock), adCmdUnspecified);
        return TRUE;
    } catch (const _com_error& e) {
        Report(e);
        return FALSE;
    }
}

BOOL CMdbControllerBase::OpenTable(_RecordsetPtr& rs, const CString& strCondition, int nTable, int nSource,
                                   int nLock) {
    CString statement;
    BuildSelect(statement, nTable, strCondition);
    return OpenStatic(rs, statement, GetDatabaseOfTable(nTable), nSource, nLock);
}

BOOL CMdbControllerBase::Execute(const CString& strStatement, int nDatabase, int nSource) {
    try {
        _ConnectionPtr connection;
        GetOpenConnection(connection, nDatabase, nSource);
        // The statement is run for its effect: no count of changed rows is asked for, and
        // adExecuteNoRecords keeps ADO from building a recordset.
        connection->Execute(strStatement, nullptr, adExecuteNoRecords);
        return TRUE;
    } catch (const _com_error& e) {
        Report(e);
        return FALSE;
    }
}

void CMdbControllerBase::ReadMainPart(VARIANT* pValue, const _RecordsetPtr& rs, int nPart, int nTable) {
    ReadPartField(pValue, rs, nPart, nTable, "M");
}

void CMdbControllerBase::ReadSubPart(VARIANT* pValue, const _RecordsetPtr& rs, int nPart, int nTable) {
    ReadPartField(pValue, rs, nPart, nTable, "S");
}

// Level 0 is the SKEY column and 1 to 5 are MK1 to MK5: level 2 of table 30 reads "M30MK2".
// Another level or table gives -1 without touching the recordset.
SHORT CMdbControllerBase::ReadLevelKey(const _RecordsetPtr& rs, int nLevel, int nTable) {
    const int table = nTable == 20 ? 0 : nTable == 30 ? 1 : nTable == 40 ? 2 : nTable == 50 ? 3 : -1;
    // A stored 65537 comes back as 1.
    if (nLevel < 0 || nLevel > 5 || table < 0) return -1;
    // The keys are 16-bit: a wider value keeps its low bits.
    return (SHORT)(LONG)rs->GetCollect(kLevelColumns[table][nLevel]);
}

void CMdbControllerBase::SetCdDataSource(const CString& strPath) {
    m_strCdData = m_strBase + FormatDataSource(strPath);
}

void CMdbControllerBase::BuildConnectionStrings() {
    m_strBase = GetConnectionTemplate();
    // The password goes in before the data sources are added, so a "%s" inside a path is left
    // alone. The strings hold the paths as they are at this moment.
    m_strBase.Replace("%s", GetDatabasePassword());
    m_strKey = m_strBase + FormatDataSource(GetKeyDbPath());
    m_strData = m_strBase + FormatDataSource(GetDataDbPath());
    m_strWork = m_strBase + FormatDataSource(GetWorkDbPath());
    m_strThirdKey = m_strBase + FormatDataSource(GetThirdKeyDbPath());
    m_strThirdData = m_strBase + FormatDataSource(GetThirdDataDbPath());
}

void CMdbControllerBase::BuildCdConnectionStrings() {
    m_strCdKey = m_strBase + FormatDataSource(GetCdKeyDbPath());
    m_strCdData = m_strBase + FormatDataSource(GetCdDataDbPath());
}

CString CMdbControllerBase::GetConnectionTemplate() const {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=%s;";
}

CString CMdbControllerBase::FormatDataSource(const CString& strPath) const {
    return "Data Source=" + strPath + ";";
}

// All six objects are created but only the key database is opened. The others must exist already,
// because GetConnection and GetOpenConnection ask their state before opening them. A failure drops
// every one of them, is reported and then passes on to the caller.
BOOL CMdbControllerBase::Connect() {
    try {
        for (_ConnectionPtr* p : {&m_pKeyConnection, &m_pDataConnection, &m_pCdKeyConnection,
                                  &m_pCdDataConnection, &m_pThirdKeyConnection, &m_pThirdDataConnection})
            Create(*p);
        m_pKeyConnection->Open(m_strKey, "", "", adConnectUnspecified);
        return TRUE;
    } catch (const _com_error& e) {
        CloseConnections();
        Report(e);
        throw;
    }
}

BOOL CMdbControllerBase::OpenSet(_ConnectionPtr& pKey, const CString& strKey, _ConnectionPtr& pData,
                                 const CString& strData) {
    // The installed pair is opened before the set's own pair, and the chain stops at the first
    // failure, so one message is shown. Connections opened before that point stay open.
    return OpenConnection(m_pKeyConnection, m_strKey, adConnectUnspecified) &&
           OpenConnection(m_pDataConnection, m_strData, adConnectUnspecified) &&
           OpenConnection(pKey, strKey, adConnectUnspecified) &&
           OpenConnection(pData, strData, adConnectUnspecified);
}

BOOL CMdbControllerBase::OpenCdSet() {
    return OpenSet(m_pCdKeyConnection, m_strCdKey, m_pCdDataConnection, m_strCdData);
}

BOOL CMdbControllerBase::OpenThirdSet() {
    return OpenSet(m_pThirdKeyConnection, m_strThirdKey, m_pThirdDataConnection, m_strThirdData);
}

// 1 means the key database, another number the data database. The source must not be open, and the
// strings of BuildConnectionStrings are needed.
BOOL CMdbControllerBase::CompactDatabase(int nWhich) {
    const CString work = GetWorkDbPath();
    // The engine will not write to a target that exists, so a work file left by an earlier run has
    // to go first.
    if (!DeleteWorkFile(work)) return FALSE;
    const CString& source = nWhich == 1 ? m_strKey : m_strData;
    try {
        IJetEnginePtr engine;
        const HRESULT hr = engine.CreateInstance(kEngineClass);
        if (FAILED(hr)) throw _com_error(hr);
        // m_strWork already ends in ";", so the target's option can follow directly. It shares
        // m_strBase with the source, so the copy has the same password.
        engine->CompactDatabase(source, m_strWork + kCompactTarget);
    } catch (const _com_error& e) {
        Report(e);
        return FALSE;
    }
    // The compacted copy replaces the database in one step, so that the database is never
    // missing, even when the copy cannot be moved.
    const CString database = nWhich == 1 ? GetKeyDbPath() : GetDataDbPath();
    // rename works only within one file system, so the work file must lie on the same one as the
    // database. When it fails, the copy is removed and the old database stays in use.
    if (std::rename(work, database) != 0) {
        SearchMessageBox(nullptr, CString(u"Rename 処理に失敗しました。\n\n") + work, MB_OK);
        ::unlink(work);
        return FALSE;
    }
    return TRUE;
}

BOOL CMdbControllerBase::DeleteWorkFile(const CString& strPath) {
    // No file at the path counts as success, since the target is then free.
    if (!IsFile(strPath) || ::unlink(strPath) == 0) return TRUE;
    SearchMessageBox(nullptr, CString(u"作業用ファイルが削除できません。\n\n") + strPath, MB_OK);
    return FALSE;
}

void CMdbControllerBase::CloseConnections() {
    for (_ConnectionPtr* p : {&m_pKeyConnection, &m_pDataConnection, &m_pCdKeyConnection,
                              &m_pCdDataConnection, &m_pThirdKeyConnection, &m_pThirdDataConnection}) {
        // Null pointers are passed over, so a second call does no harm. Close is an error in ADO
        // on a connection that is not open, hence the test of the state.
        if (!*p) continue;
        if ((*p)->GetState() == adStateOpen) (*p)->Close();
        p->Release();
    }
}

void CMdbControllerBase::GetConnection(_ConnectionPtr& pConnection, int nDatabase, int nSource) {
    // A number other than kDataDatabase means the key database, and the source then plays no part.
    if (nDatabase != kDataDatabase) {
        if (m_pKeyConnection->GetState() != adStateOpen)
            m_pKeyConnection->Open(m_strKey, "", "", adConnectUnspecified);
        pConnection = m_pKeyConnection;
        return;
    }
    // The one data connection serves each source in turn, so it must be closed before it can be
    // pointed at another file.
    if (m_pDataConnection->GetState() == adStateOpen) m_pDataConnection->Close();
    switch (nSource) {
    case kInstalledSource:
        m_pDataConnection->Open(m_strData, "", "", adConnectUnspecified);
        break;
    case kCdSource:
        // The path is asked for again at each query, so a CD found after the strings were built is
        // used.
        SetCdDataSource(GetCdDataDbPath());
        m_pDataConnection->Open(m_strCdData, "", "", adConnectUnspecified);
        break;
    case kThirdSource:
        m_pDataConnection->Open(m_strThirdData, "", "", adConnectUnspecified);
        break;
    // An unknown source leaves the data connection closed, and it is handed out in that state.
    default:
        break;
    }
    pConnection = m_pDataConnection;
}

// Installed, CD and third source each have their own pair of connections here, key and data. One
// that is closed is opened with its string; an unknown source gives a null connection.
void CMdbControllerBase::GetOpenConnection(_ConnectionPtr& pConnection, int nDatabase, int nSource) {
    const bool data = nDatabase == kDataDatabase;
    _ConnectionPtr* connection = nullptr;
    const CString* text = nullptr;
    switch (nSource) {
    case kInstalledSource:
        connection = data ? &m_pDataConnection : &m_pKeyConnection;
        text = data ? &m_strData : &m_strKey;
        break;
    case kCdSource:
        connection = data ? &m_pCdDataConnection : &m_pCdKeyConnection;
        text = data ? &m_strCdData : &m_strCdKey;
        break;
    case kThirdSource:
        connection = data ? &m_pThirdDataConnection : &m_pThirdKeyConnection;
        text = data ? &m_strThirdData : &m_strThirdKey;
        break;
    default:
        pConnection = _ConnectionPtr();
        return;
    }
    if ((*connection)->GetState() != adStateOpen) (*connection)->Open(*text, "", "", adConnectUnspecified);
    pConnection = *connection;
}

int CMdbControllerBase::GetDatabaseOfTable(int nTable) const {
    switch (nTable) {
    case 5:
    case 10:
    case 20:
    case 25:
    case 30:
    case 40:
        return kKeyDatabase;
    case 50:
        return kDataDatabase;
    // Another number passes through as it is. GetConnection then takes 1 as the data database and
    // the rest as the key database, so table 60 would be looked for in the key database.
    default:
        return nTable;
    }
}

LockTypeEnum CMdbControllerBase::GetLockType(int nValue) const {
    // The ADO lock types run from 1 to 4: 3 is optimistic locking, while 0 or 5 becomes
    // adLockUnspecified.
    return nValue >= adLockReadOnly && nValue <= adLockBatchOptimistic ? (LockTypeEnum)nValue
                                                                       : adLockUnspecified;
}

CString CMdbControllerBase::GetModulePath() const {
    return AfxGetModuleFolder();
}

void CMdbControllerBase::ReadPartField(VARIANT* pValue, const _RecordsetPtr& rs, int nPart, int nTable,
                                       const char* pszMarker) {
    // A result without rows has no current row to read, so the caller gets an empty text instead
    // of a COM failure.
    if (rs->GetRecordCount() == 0) {
        const _variant_t empty(u"");
        VariantCopy(pValue, &empty);
        return;
    }
    CString column;
    // Table 50, marker "M" and part 2 give "M50MKAI"; marker "S" and part 0 give "M50SDAI". A part
    // outside 0 to 3 adds no word, which leaves "M50M".
    column.Format("M%d%s%s", nTable, pszMarker, nPart >= 0 && nPart < 4 ? kPartWords[nPart] : "");
    const _variant_t value = rs->GetCollect(column);
    // VariantCopy clears the target before it writes, so pValue must point to an initialised
    // VARIANT.
    if (FAILED(VariantCopy(pValue, &value))) throw _com_error(E_OUTOFMEMORY);
}

void CMdbControllerBase::Report(const _com_error& e) {
    ReportComError(e.Error(), DescriptionOf(e));
}

void CMdbControllerBase::ReportComError(HRESULT hr, const CString& strDescription) {
    CString text;
    // The code is shown signed and in hexadecimal: E_FAIL appears as '-2147467259 (80004005)'.
    text.Format("DB Run-time error '%d (%x)'", (int)hr, (unsigned)hr);
    SearchMessageBox(nullptr, text + "\n\n" + strDescription + "\n\n", MB_OK);
}

CMdbController* CMdbController::s_pInstance = nullptr;

CMdbController* CMdbController::GetInstance() {
    if (!s_pInstance) s_pInstance = new CMdbController;
    return s_pInstance;
}

// A GetInstance after this makes a new controller whose m_bOpened is FALSE, so Open must be called
// on it again.
void CMdbController::ReleaseInstance() {
    delete s_pInstance;
    s_pInstance = nullptr;
}

CString CMdbController::GetDatabasePassword() {
    return CPathManager::GetInstance()->ReadProductValue("Database", "Password", "");
}

CString CMdbController::GetKeyDbPath() {
    return CPathManager::GetInstance()->GetKeyDbPath();
}

CString CMdbController::GetDataDbPath() {
    return CPathManager::GetInstance()->GetDataDbPath();
}

CString CMdbController::GetCdDataDbPath() {
    return CPathManager::GetInstance()->GetCdDataDbPath();
}
