// The tagged value of the Windows interfaces: what database fields hold and what automation
// calls pass and return. Strings are length-prefixed UTF-16 BSTRs of their own allocator; a
// VARIANT owns what it holds (its string, its reference to an object) unless VT_BYREF says it
// only points at the caller's value.
#pragma once
#include "platform/win/ComError.h"

typedef unsigned short VARTYPE;
typedef WCHAR* BSTR;
typedef float FLOAT;
typedef double DOUBLE;
typedef LONG DISPID;
typedef DWORD LCID;
typedef LONG SCODE;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003L)
#define DISP_E_PARAMNOTFOUND ((HRESULT)0x80020004L)
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005L)
#define DISP_E_UNKNOWNNAME ((HRESULT)0x80020006L)
#define DISP_E_EXCEPTION ((HRESULT)0x80020009L)
#define DISP_E_BADVARTYPE ((HRESULT)0x80020008L)
#define DISP_E_BADPARAMCOUNT ((HRESULT)0x8002000EL)

// The reference-counted base of every object a VARIANT can hold.
class IUnknown {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};
// Objects called by name (platform/automation); a kind of IUnknown.
class IDispatch;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        SHORT iVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        LONG* plVal;
        SHORT* piVal;
        FLOAT* pfltVal;
        DOUBLE* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        VARIANT* pvarVal;
    };
};
typedef VARIANT VARIANTARG;

// Strings: a null BSTR is the empty string.
BSTR SysAllocString(const WCHAR* psz);
BSTR SysAllocStringLen(const WCHAR* pch, UINT cch);
void SysFreeString(BSTR bstr);
UINT SysStringLen(BSTR bstr);

void VariantInit(VARIANT* pv);
// Frees what the value owns (a string, a reference) and leaves it VT_EMPTY.
HRESULT VariantClear(VARIANT* pv);
// A deep copy: the string is duplicated, an object gains a reference. A by-reference source is
// copied as the reference itself, as on Windows.
HRESULT VariantCopy(VARIANT* pDest, const VARIANT* pSrc);
// As VariantCopy, but a by-reference source gives the value it points at.
HRESULT VariantCopyInd(VARIANT* pDest, const VARIANT* pSrc);
// Converts between the numeric kinds, BOOL and text (C numeric locale); DISP_E_TYPEMISMATCH
// when the kinds do not convert. Source and destination may be the same.
HRESULT VariantChangeType(VARIANT* pDest, const VARIANT* pSrc, WORD wFlags, VARTYPE vt);
