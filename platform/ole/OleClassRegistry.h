// The class registry: which server program serves which class of embedded object. One file under
// the user's configuration folder ($QM_OLE_CLASSES when set, else
// $XDG_CONFIG_HOME/Orvane Pellomark/ole-classes.json, ~/.config when XDG_CONFIG_HOME is unset),
// written by the sheet editor at every start and read whenever an object is created or opened.
#pragma once
#include "platform/ole/OleTypes.h"

#include <vector>

struct COleClassInfo {
    CLSID clsid = CLSID_NULL;
    CString strProgID;     // "Gorvan.Document"
    CString strUserType;   // full name, for the insert-object dialog
    CString strShortName;  // short name
    CString strServerPath; // absolute path of the server program
    CString strExtension;  // the document files the class opens (".qmz"); may be empty
    DWORD dwMiscStatus = 0;
    BOOL bInsertable = TRUE;
    std::vector<CString> verbs; // by verb number: "&Edit,0,2", "&Open,0,2"
};

class COleClassRegistry {
public:
    static CString GetFilePath();

    // Adds the class, or replaces the entry of the same class id; a ProgID or extension that
    // another entry held moves to this one. The file is replaced atomically; a damaged file is
    // kept beside it as "<file>.damaged" and a new one started.
    static BOOL Register(const COleClassInfo& info, CString* pError = nullptr);

    // FALSE when the class is not registered or the file cannot be read (pError says which).
    static BOOL Lookup(REFCLSID clsid, COleClassInfo* pInfo, CString* pError = nullptr);
    static BOOL LookupProgID(LPCTSTR lpszProgID, COleClassInfo* pInfo, CString* pError = nullptr);
    static BOOL LookupExtension(LPCTSTR lpszExtension, COleClassInfo* pInfo, CString* pError = nullptr);

    // Every registered class in registration order (only the insertable ones when asked), for
    // the insert-object dialog. A missing file lists nothing.
    static BOOL List(std::vector<COleClassInfo>& classes, BOOL bInsertableOnly = TRUE,
                     CString* pError = nullptr);
};

HRESULT CLSIDFromProgID(LPCSTR lpszProgID, CLSID* pClsid);
