// Calling objects by name: the dispatch interface, its parameter block and exception record.
// Arguments in a DISPPARAMS stand in reverse order, the last argument first; a property put
// names its value with DISPID_PROPERTYPUT.
#pragma once
#include "platform/win/Guid.h"
#include "platform/win/Variant.h"

#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPATCH_PROPERTYPUTREF 0x8

#define DISPID_UNKNOWN (-1)
#define DISPID_VALUE 0
#define DISPID_PROPERTYPUT (-3)

#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400

struct DISPPARAMS {
    VARIANTARG* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    void* pfnDeferredFillIn;
    SCODE scode;
};

class IDispatch : public IUnknown {
public:
    // Fills one identifier per name; a name the object does not know gives DISPID_UNKNOWN and
    // DISP_E_UNKNOWNNAME.
    virtual HRESULT GetIDsOfNames(REFIID riid, const WCHAR* const* rgszNames, UINT cNames, LCID lcid,
                                  DISPID* rgDispId) = 0;
    // DISP_E_EXCEPTION with the record filled when the object raised an error of its own.
    virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                           VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;
};
typedef IDispatch* LPDISPATCH;

// Frees the strings of the record and empties it.
void ClearExcepInfo(EXCEPINFO* pInfo);
