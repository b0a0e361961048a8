// The class library's dispatch driver: one object pointer, calls by identifier with typed
// argument lists, and the two exceptions through which failed calls surface.
#pragma once
#include "platform/afx/Exception.h"
#include "platform/afx/String.h"
#include "platform/automation/Dispatch.h"

#include <cstdarg>

// Argument kinds of InvokeHelper and SetProperty, one byte each, in declaration order.
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04" // float (passed as double)
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"  // const char*, cp932
#define VTS_WBSTR "\x0E" // const WCHAR*
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"  // const VARIANT*, passed by value
#define VTS_PVARIANT "\x4C" // VARIANT*, passed by reference
#define VTS_NONE ""

// A failed call whose object did not report an error of its own: the status code.
class COleException : public CException {
    DECLARE_DYNAMIC(COleException)
public:
    explicit COleException(SCODE sc = S_OK) : m_sc(sc) {}
    BOOL GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
    static SCODE Process(const CException* pAnyException);

    SCODE m_sc;
};

// The object raised an error: its code, source and description.
class COleDispatchException : public CException {
    DECLARE_DYNAMIC(COleDispatchException)
public:
    COleDispatchException(const CString& description, UINT nHelpID, WORD wCode);
    BOOL GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    WORD m_wCode;
    SCODE m_scError;
    CString m_strSource;
    CString m_strDescription;
    CString m_strHelpFile;
    DWORD m_dwHelpContext;
};

[[noreturn]] void AfxThrowOleException(SCODE sc);
[[noreturn]] void AfxThrowOleDispatchException(WORD wCode, const CString& description, UINT nHelpID = 0);

class COleDispatchDriver {
public:
    COleDispatchDriver() = default;
    explicit COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE)
        : m_lpDispatch(lpDispatch), m_bAutoRelease(bAutoRelease) {}
    // A copy holds a reference of its own.
    COleDispatchDriver(const COleDispatchDriver& other);
    COleDispatchDriver& operator=(const COleDispatchDriver& other);
    ~COleDispatchDriver() { ReleaseDispatch(); }

    // Binds a new object of the class registered under the ProgID (ProgIdRegistry.h); FALSE
    // when there is none or it could not be made (pError, when given, holds the status).
    BOOL CreateDispatch(LPCTSTR lpszProgID, COleException* pError = nullptr);
    void AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
    // The pointer without releasing it; the caller owns the reference.
    LPDISPATCH DetachDispatch();
    void ReleaseDispatch();

    // Invokes the member with the arguments described by pbParamInfo (VTS_ kinds) that follow
    // it. The result goes to pvRet by vtRet: VT_EMPTY none, VT_I2 SHORT, VT_I4 LONG, VT_R4
    // float, VT_R8 double, VT_BOOL BOOL, VT_BSTR CString, VT_DISPATCH LPDISPATCH (owned by the
    // caller), VT_VARIANT VARIANT (cleared first, cleared by the caller). A failed call throws
    // COleDispatchException* when the object raised an error, else COleException*.
    void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...);
    void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                       va_list argList);
    void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;
    // The value follows as one argument of the kind vtProp (as a VTS_ kind).
    void SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);

    LPDISPATCH m_lpDispatch = nullptr;
    BOOL m_bAutoRelease = TRUE;
};
