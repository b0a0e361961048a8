// The database controller: the only way the search reaches the question databases. It builds
// the connection strings of the key database (books, chapters, questions) and the data database
// (the question texts), opens them, runs the queries of the pages, the question tree and the
// print data generator, and reads typed values out of their rows.
//
// Every statement is "SELECT * FROM M%02d" and a condition the callers format from integers.
// The database password is a setting ("Password" under the product's "Database" key); it goes
// into the connection strings only, never into a message.
#pragma once
#include "platform/afx/String.h"
#include "platform/db/Ado.h"

enum { kKeyDatabase = 0, kDataDatabase = 1 };
enum { kInstalledSource = 0, kCdSource = 1, kThirdSource = 2 };

class CMdbControllerBase {
public:
    CMdbControllerBase();
    CMdbControllerBase(const CMdbControllerBase&) = delete;
    CMdbControllerBase& operator=(const CMdbControllerBase&) = delete;

    virtual void BuildSelect(CString& strStatement, int nTable, const CString& strCondition);
    // The strings and connections of the run, made once per controller; throws the COM failure
    // of the key database after reporting it.
    virtual BOOL Open();
    virtual BOOL ReopenCompacted();
    virtual BOOL ReopenWithCd();
    virtual BOOL ReopenThird();
    virtual BOOL Reconnect();
    virtual BOOL Disconnect();
    virtual BOOL OpenConnection(_ConnectionPtr& pConnection, const CString& strConnection, long nOptions);
    virtual BOOL OpenRecordset(_RecordsetPtr& rs, const CString& strStatement, int nDatabase, int nSource,
                               CursorTypeEnum nCursor, LockTypeEnum nLock, long nOptions);
    virtual BOOL OpenStatic(_RecordsetPtr& rs, const CString& strStatement, int nDatabase, int nSource,
                            int nLock);
    virtual BOOL OpenTable(_RecordsetPtr& rs, const CString& strCondition, int nTable, int nSource,
                           int nLock);
    virtual BOOL Execute(const CString& strStatement, int nDatabase, int nSource);
    virtual void ReadMainPart(VARIANT* pValue, const _RecordsetPtr& rs, int nPart, int nTable);
    virtual void ReadSubPart(VARIANT* pValue, const _RecordsetPtr& rs, int nPart, int nTable);
    virtual SHORT ReadLevelKey(const _RecordsetPtr& rs, int nLevel, int nTable);
    virtual void SetCdDataSource(const CString& strPath);
    virtual void BuildConnectionStrings();
    virtual void BuildCdConnectionStrings();
    virtual CString GetConnectionTemplate() const;
    virtual CString GetDatabasePassword() = 0;
    virtual CString GetKeyDbPath() = 0;
    virtual CString GetCdKeyDbPath() = 0;
    virtual CString GetDataDbPath() = 0;
    virtual CString GetCdDataDbPath() = 0;
    virtual CString GetWorkDbPath() = 0;
    virtual CString GetThirdKeyDbPath() { return CString(); }
    virtual CString GetThirdDataDbPath() { return CString(); }
    virtual CString FormatDataSource(const CString& strPath) const;
    virtual BOOL Connect();
    virtual BOOL OpenCdSet();
    virtual BOOL OpenThirdSet();
    virtual BOOL CompactDatabase(int nWhich);
    virtual BOOL DeleteWorkFile(const CString& strPath);
    virtual void CloseConnections();
    virtual void GetConnection(_ConnectionPtr& pConnection, int nDatabase, int nSource);
    virtual void GetOpenConnection(_ConnectionPtr& pConnection, int nDatabase, int nSource);
    virtual int GetDatabaseOfTable(int nTable) const;
    virtual LockTypeEnum GetLockType(int nValue) const;
    virtual CString GetModulePath() const;
    virtual void ReadPartField(VARIANT* pValue, const _RecordsetPtr& rs, int nPart, int nTable,
                               const char* pszMarker);
    virtual void Reserved() {}
    virtual void ReportComError(HRESULT hr, const CString& strDescription);
    virtual ~CMdbControllerBase();

protected:
    // A COM failure reported: its code and description.
    void Report(const _com_error& e);
    // Opens one connection of a set, reporting a failure; FALSE then.
    BOOL OpenSet(_ConnectionPtr& pKey, const CString& strKey, _ConnectionPtr& pData, const CString& strData);

    _ConnectionPtr m_pKeyConnection;
    _ConnectionPtr m_pDataConnection;
    _ConnectionPtr m_pUnusedConnection;
    _ConnectionPtr m_pCdKeyConnection;
    _ConnectionPtr m_pCdDataConnection;
    _ConnectionPtr m_pThirdKeyConnection;
    _ConnectionPtr m_pThirdDataConnection;
    CString m_strBase;
    CString m_strKey;
    CString m_strCdKey;
    CString m_strThirdKey;
    CString m_strData;
    CString m_strCdData;
    CString m_strThirdData;
    CString m_strWork;
    // Open has made the strings and connections of this run.
    BOOL m_bOpened = FALSE;
};

class CMdbController : public CMdbControllerBase {
public:
    static CMdbController* GetInstance();
    static void ReleaseInstance();

    // The "Password" setting under Software\Orvane Pellomark\Ulmarc\Database, by the two-hive rule.
    CString GetDatabasePassword() override;
    CString GetKeyDbPath() override;
    CString GetCdKeyDbPath() override { return CString(); }
    CString GetDataDbPath() override;
    CString GetCdDataDbPath() override;
    CString GetWorkDbPath() override { return CString(); }

private:
    static CMdbController* s_pInstance;
};
