// The dispatch driver: argument lists to parameter blocks and back, and the exceptions.
#include "platform/automation/DispatchDriver.h"

#include "platform/automation/ProgIdRegistry.h"
#include "platform/win/CodePage.h"

#include <cstdio>
#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

namespace {

BOOL CopyMessage(const CString& text, char* lpszError, UINT nMaxError) {
    if (!lpszError || nMaxError == 0) return FALSE;
    // A longer text is cut and still terminated: a buffer of 4 gets "abc" from "abcdef".
    std::snprintf(lpszError, nMaxError, "%s", text.GetString());
    return TRUE;
}

CString FromBstr(BSTR b) {
    // A null BSTR stands for an empty string, as in exception record fields the object did not
    // fill.
    return b ? CString(std::u16string(b, SysStringLen(b)).c_str()) : CString();
}

// A cp932 text as a new string.
BSTR ToBstr(const char* text) {
    // An empty text gives an allocated string of length zero, not null, because Take reads null as
    // out of memory.
    if (!text || !*text) return SysAllocStringLen(u"", 0);
    // The length -1 makes the count include the terminator: "AB" gives 3. If the conversion fails,
    // the one-element buffer below yields an empty string.
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::vector<WCHAR> wide(n > 0 ? n : 1, 0);
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    return SysAllocString(wide.data());
}

// The arguments of one call, owned until the call returns.
class CArgumentBlock {
public:
    ~CArgumentBlock() {
        // Frees the strings and releases the objects taken so far, also when a later argument or
        // the call itself throws.
        for (VARIANT& v : m_args) VariantClear(&v);
    }
    // Reads one argument of the kind from the list; false for an unknown kind.
    bool Take(BYTE kind, va_list& args) {
        VARIANT v;
        VariantInit(&v);
        switch (kind) {
        case VT_I2:
            // Variable arguments are promoted, so a short arrives as int and a float as double;
            // they must be read as such and narrowed here.
            v.vt = VT_I2, v.iVal = (SHORT)va_arg(args, int);
            break;
        case VT_I4:
            v.vt = VT_I4, v.lVal = (LONG)va_arg(args, int); // LONG is 32 bits
            break;
        case VT_R4:
            v.vt = VT_R4, v.fltVal = (FLOAT)va_arg(args, double);
            break;
        case VT_R8:
            v.vt = VT_R8, v.dblVal = va_arg(args, double);
            break;
        case VT_BSTR:
            v.vt = VT_BSTR, v.bstrVal = ToBstr(va_arg(args, const char*));
            if (!v.bstrVal) AfxThrowOleException(E_OUTOFMEMORY);
            break;
        case 0x0E: { // wide string
            const WCHAR* s = va_arg(args, const WCHAR*);
            v.vt = VT_BSTR, v.bstrVal = SysAllocStringLen(s ? s : u"", s ? (UINT)WideLength(s) : 0);
            if (!v.bstrVal) AfxThrowOleException(E_OUTOFMEMORY);
            break;
        }
        case VT_DISPATCH:
            v.vt = VT_DISPATCH, v.pdispVal = va_arg(args, LPDISPATCH);
            // The block holds a reference of its own, which balances the release by VariantClear
            // in the destructor.
            if (v.pdispVal) v.pdispVal->AddRef();
            break;
        case VT_ERROR:
            v.vt = VT_ERROR, v.scode = (SCODE)va_arg(args, int);
            break;
        case VT_BOOL:
            // Any nonzero value becomes VARIANT_TRUE, which is -1, not 1.
            v.vt = VT_BOOL, v.boolVal = va_arg(args, int) ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case VT_VARIANT: {
            const VARIANT* p = va_arg(args, const VARIANT*);
            // A null pointer passes an empty variant, since v was only initialised.
            if (p && FAILED(VariantCopy(&v, p))) AfxThrowOleException(E_OUTOFMEMORY);
            break;
        }
        case 0x4C: // VT_VARIANT | VT_BYREF in one byte
            // VT_BYREF is 0x4000 and does not fit in a byte, so the real type is put together
            // here. The argument points to the caller's variable; the block does not own what it
            // points to.
            v.vt = VT_VARIANT | VT_BYREF, v.pvarVal = va_arg(args, VARIANT*);
            break;
        default:
            return false;
        }
        m_args.push_back(v);
        return true;
    }
    // The block in the interface's order: the last argument first.
    DISPPARAMS Params(WORD wFlags) {
        // Arguments 1, 2, 3 become 3, 2, 1. The returned block points into m_reversed and m_putId,
        // so it must not be used after this object is gone or Params is called again.
        m_reversed.assign(m_args.rbegin(), m_args.rend());
        DISPPARAMS p{};
        p.rgvarg = m_reversed.empty() ? nullptr : m_reversed.data();
        p.cArgs = (UINT)m_reversed.size();
        if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            // The one named argument belongs to rgvarg[0], which is the last one taken; a property
            // put must therefore pass its new value last.
            p.rgdispidNamedArgs = &m_putId;
            p.cNamedArgs = 1;
        }
        return p;
    }

private:
    std::vector<VARIANT> m_args;
    std::vector<VARIANT> m_reversed; // shallow copies: m_args owns
    DISPID m_putId = DISPID_PROPERTYPUT;
};

// The call's result into the caller's variable of the kind.
void StoreResult(VARIANT& result, VARTYPE vtRet, void* pvRet) {
    if (vtRet == VT_EMPTY || !pvRet) return;
    if (vtRet == VT_VARIANT) {
        auto* out = static_cast<VARIANT*>(pvRet);
        // The caller's variant must be initialised beforehand, because its old content is freed
        // here.
        VariantClear(out);
        *out = result;
        // The content has moved to the caller; emptying the source keeps the later VariantClear
        // from freeing it a second time.
        VariantInit(&result);
        return;
    }
    // A different type is converted in place: a VT_I2 of 7 asked for as VT_I4 is stored as a LONG
    // 7. A failed conversion throws and leaves the clearing of result to InvokeHelperV.
    if (result.vt != vtRet && FAILED(VariantChangeType(&result, &result, 0, vtRet)))
        AfxThrowOleException(DISP_E_TYPEMISMATCH);
    switch (vtRet) {
    case VT_I2:
        *static_cast<SHORT*>(pvRet) = result.iVal;
        break;
    case VT_I4:
        *static_cast<LONG*>(pvRet) = result.lVal;
        break;
    case VT_R4:
        *static_cast<float*>(pvRet) = result.fltVal;
        break;
    case VT_R8:
        *static_cast<double*>(pvRet) = result.dblVal;
        break;
    // The caller's variable is a BOOL, wider than the variant's 16-bit flag, and receives 1 rather
    // than -1.
    case VT_BOOL:
        *static_cast<BOOL*>(pvRet) = result.boolVal != VARIANT_FALSE;
        break;
    // The text is copied into the caller's CString, so the BSTR stays in result and is freed with
    // it.
    case VT_BSTR:
        *static_cast<CString*>(pvRet) = FromBstr(result.bstrVal);
        break;
    case VT_DISPATCH:
        // The reference moves to the caller.
        *static_cast<LPDISPATCH*>(pvRet) = result.pdispVal;
        // Without this, the final VariantClear would release the reference just handed over.
        VariantInit(&result);
        break;
    default:
        AfxThrowOleException(DISP_E_BADVARTYPE);
    }
}

} // namespace

BOOL COleException::GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    CString text;
    text.Format("OLE error 0x%08X", (unsigned)m_sc);
    return CopyMessage(text, lpszError, nMaxError);
}

// Reduces any exception to a status code. A type not tested here, and a null pointer, which fails
// each cast, give E_UNEXPECTED.
SCODE COleException::Process(const CException* pAnyException) {
    if (auto* ole = dynamic_cast<const COleException*>(pAnyException)) return ole->m_sc;
    if (auto* disp = dynamic_cast<const COleDispatchException*>(pAnyException)) return disp->m_scError;
    if (dynamic_cast<const CMemoryException*>(pAnyException)) return E_OUTOFMEMORY;
    return E_UNEXPECTED;
}

// A nonzero wCode is the object's own error number and leaves m_scError at S_OK; with zero the
// status is DISP_E_EXCEPTION. InvokeHelperV overwrites m_scError afterwards from the exception
// record.
COleDispatchException::COleDispatchException(const CString& description, UINT nHelpID, WORD wCode)
    : m_wCode(wCode), m_scError(wCode ? S_OK : DISP_E_EXCEPTION), m_strDescription(description),
      m_dwHelpContext(nHelpID) {}

BOOL COleDispatchException::GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = m_dwHelpContext;
    return CopyMessage(m_strDescription, lpszError, nMaxError);
}

void AfxThrowOleException(SCODE sc) {
    // Exceptions are thrown as pointers to heap objects, so whoever catches one without rethrowing
    // it must call Delete on it.
    throw new COleException(sc);
}

void AfxThrowOleDispatchException(WORD wCode, const CString& description, UINT nHelpID) {
    throw new COleDispatchException(description, nHelpID, wCode);
}

void ClearExcepInfo(EXCEPINFO* pInfo) {
    if (!pInfo) return;
    SysFreeString(pInfo->bstrSource);
    SysFreeString(pInfo->bstrDescription);
    SysFreeString(pInfo->bstrHelpFile);
    // Zeroing the record makes a second call harmless, as SysFreeString ignores null.
    std::memset(pInfo, 0, sizeof *pInfo);
}

// The copy takes its own reference and so releases it in any case, even when the other driver was
// attached without automatic release.
COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& other)
    : m_lpDispatch(other.m_lpDispatch), m_bAutoRelease(TRUE) {
    if (m_lpDispatch) m_lpDispatch->AddRef();
}

COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& other) {
    if (this != &other) {
        // The new reference is taken before the old one is released: if both drivers hold the same
        // object, it cannot be destroyed in between.
        if (other.m_lpDispatch) other.m_lpDispatch->AddRef();
        ReleaseDispatch();
        m_lpDispatch = other.m_lpDispatch;
        m_bAutoRelease = TRUE;
    }
    return *this;
}

BOOL COleDispatchDriver::CreateDispatch(LPCTSTR lpszProgID, COleException* pError) {
    IDispatch* p = nullptr;
    const HRESULT hr = AfxCreateAutomationObject(lpszProgID, &p);
    if (FAILED(hr) || !p) {
        // Success without an object is reported as E_FAIL, so the caller never finds a success
        // code after FALSE. The driver keeps the object it had before.
        if (pError) pError->m_sc = FAILED(hr) ? hr : E_FAIL;
        return FALSE;
    }
    AttachDispatch(p, TRUE);
    return TRUE;
}

// Takes over the caller's reference without an AddRef. With bAutoRelease FALSE the driver only
// borrows the object, and someone else must keep it alive.
void COleDispatchDriver::AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease) {
    ReleaseDispatch();
    m_lpDispatch = lpDispatch;
    m_bAutoRelease = bAutoRelease;
}

LPDISPATCH COleDispatchDriver::DetachDispatch() {
    // No Release here: the driver's reference, if it had one, passes to the caller.
    LPDISPATCH p = m_lpDispatch;
    m_lpDispatch = nullptr;
    return p;
}

void COleDispatchDriver::ReleaseDispatch() {
    if (m_lpDispatch && m_bAutoRelease) m_lpDispatch->Release();
    m_lpDispatch = nullptr;
}

void COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                      const BYTE* pbParamInfo, ...) {
    va_list args;
    va_start(args, pbParamInfo);
    try {
        InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
    } catch (...) {
        // The list must be ended on the throwing path too, hence the catch and rethrow.
        va_end(args);
        throw;
    }
    va_end(args);
}

void COleDispatchDriver::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                       const BYTE* pbParamInfo, va_list argList) {
    if (!m_lpDispatch) AfxThrowOleException(E_POINTER);
    CArgumentBlock block;
    va_list args;
    // Take advances the list by reference. The copy gives it a real va_list to bind to, since a
    // va_list parameter may have decayed to a pointer, and argList stays for the caller to end.
    va_copy(args, argList);
    for (const BYTE* kind = pbParamInfo; kind && *kind; ++kind)
        if (!block.Take(*kind, args)) {
            va_end(args);
            AfxThrowOleException(DISP_E_BADVARTYPE);
        }
    va_end(args);
    DISPPARAMS params = block.Params(wFlags);
    VARIANT result;
    VariantInit(&result);
    // The record starts zeroed, so clearing it is valid even if the object never touches it.
    EXCEPINFO info{};
    UINT argErr = 0;
    const HRESULT hr = m_lpDispatch->Invoke(dwDispID, IID_NULL, LOCALE_SYSTEM_DEFAULT, wFlags, &params,
                                            vtRet == VT_EMPTY ? nullptr : &result, &info, &argErr);
    if (FAILED(hr)) {
        // A failed call may still have left something in result, and both ways out of this branch
        // throw.
        VariantClear(&result);
        if (hr == DISP_E_EXCEPTION) {
            auto* e =
                new COleDispatchException(FromBstr(info.bstrDescription), info.dwHelpContext, info.wCode);
            // m_scError becomes nonzero here even when the object reported only a wCode.
            e->m_scError = info.scode ? info.scode : DISP_E_EXCEPTION;
            e->m_strSource = FromBstr(info.bstrSource);
            e->m_strHelpFile = FromBstr(info.bstrHelpFile);
            ClearExcepInfo(&info);
            throw e;
        }
        ClearExcepInfo(&info);
        AfxThrowOleException(hr);
    }
    ClearExcepInfo(&info);
    try {
        StoreResult(result, vtRet, pvRet);
    } catch (...) {
        VariantClear(&result);
        throw;
    }
    // Frees whatever was not moved out; after a moved variant or object, result is already empty.
    VariantClear(&result);
}

void COleDispatchDriver::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {
    // The cast is needed because InvokeHelper is not const; the call leaves the driver's own
    // pointer unchanged.
    const_cast<COleDispatchDriver*>(this)->InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp,
                                                        (const BYTE*)VTS_NONE);
}

void COleDispatchDriver::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {
    // A parameter list of one kind, ended by zero as InvokeHelperV expects. The value after vtProp
    // must have the type Take reads for that kind, for example a const char* for VT_BSTR.
    const BYTE kind[2] = {(BYTE)vtProp, 0};
    va_list args;
    va_start(args, vtProp);
    try {
        InvokeHelperV(dwDispID, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kind, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}
