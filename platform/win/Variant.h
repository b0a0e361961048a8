// The tagged value of the Windows interfaces: what database fields hold and what automation
// calls pass and return. Strings are length-prefixed UTF-16 BSTRs of their own allocator; a
// VARIANT owns what it holds (its string, its reference to an object) unless VT_BYREF says it
// only points at the caller's value. `_variant_t` and `_bstr_t` own what they hold, as the
// compiler's COM support classes do.
#pragma once
#include "platform/win/ComError.h"
#include "platform/win/WinTypes.h"

#include <string>

typedef WORD VARTYPE;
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

// VariantChangeType's flag for "True" and "False" as the text of a BOOL (else "-1" and "0").
#define VARIANT_ALPHABOOL 0x02

#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003L)
#define DISP_E_PARAMNOTFOUND ((HRESULT)0x80020004L)
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005L)
#define DISP_E_UNKNOWNNAME ((HRESULT)0x80020006L)
#define DISP_E_BADVARTYPE ((HRESULT)0x80020008L)
#define DISP_E_EXCEPTION ((HRESULT)0x80020009L)
#define DISP_E_OVERFLOW ((HRESULT)0x8002000AL)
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
        SHORT iVal;
        LONG lVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SHORT* piVal;
        LONG* plVal;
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
typedef VARIANT* LPVARIANT;
typedef VARIANT VARIANTARG;

#define V_VT(v) ((v)->vt)
#define V_I2(v) ((v)->iVal)
#define V_I4(v) ((v)->lVal)
#define V_R8(v) ((v)->dblVal)
#define V_BSTR(v) ((v)->bstrVal)

// A BSTR carries its length in bytes in the four bytes before its first character and a NUL
// after its last; null stands for the empty text.
BSTR SysAllocString(const WCHAR* psz);
BSTR SysAllocStringLen(const WCHAR* pch, UINT cch);
void SysFreeString(BSTR bstr);
UINT SysStringLen(BSTR bstr);

void VariantInit(VARIANT* pvarg);
// Frees what the value owns (a string, a reference) and leaves it VT_EMPTY.
HRESULT VariantClear(VARIANT* pvarg);
// A deep copy: the string is duplicated, an object gains a reference. A by-reference source is
// copied as the reference itself, as on Windows.
HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc);
// As VariantCopy, but a by-reference source gives the value it points at.
HRESULT VariantCopyInd(VARIANT* pvargDest, const VARIANT* pvargSrc);
// Between the numeric kinds, BOOL and text; a by-reference source converts the value it points
// at. Text becomes a number when it is a decimal number (blanks around it allowed); doubles
// round half to even; a value outside the target's range gives DISP_E_OVERFLOW. Numbers become
// text in the C form whatever the locale. Null and empty become empty text, while as a number
// null is a type mismatch and empty is 0; objects convert to nothing. pvargDest may be pvarSrc,
// and is left as it was after a failure.
HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT wFlags, VARTYPE vt);

class _variant_t : public VARIANT {
public:
    _variant_t() { VariantInit(this); }
    _variant_t(const VARIANT& v);
    _variant_t(const _variant_t& v) : _variant_t(static_cast<const VARIANT&>(v)) {}
    _variant_t(SHORT s);
    _variant_t(LONG l);
    _variant_t(double d);
    _variant_t(const WCHAR* text);
    // cp932 text.
    _variant_t(const char* text);
    ~_variant_t() { VariantClear(this); }
    _variant_t& operator=(const _variant_t& v);
    _variant_t& operator=(const VARIANT& v);

    // The value in another type; throws _com_error when it does not convert.
    operator SHORT() const;
    operator LONG() const;
    operator double() const;

    void Clear() { VariantClear(this); }
    // Hands the value to a plain VARIANT, which then owns it; this one is left empty.
    VARIANT Detach();
};

// Owned text, UTF-16 with its cp932 form made on demand.
class _bstr_t {
public:
    _bstr_t() = default;
    _bstr_t(const WCHAR* text);
    // cp932 text.
    _bstr_t(const char* text);
    // The variant as text; throws _com_error when it does not convert.
    _bstr_t(const VARIANT& v);
    _bstr_t(const _bstr_t&) = default;
    _bstr_t& operator=(const _bstr_t&) = default;

    operator const WCHAR*() const { return m_wide.c_str(); }
    // The text in cp932 (characters it lacks become "?").
    operator const char*() const;
    UINT length() const { return (UINT)m_wide.size(); }
    const std::u16string& Wide() const { return m_wide; }

private:
    std::u16string m_wide;
    mutable std::string m_ansi;
    mutable bool m_ansiMade = false;
};
