/*
 * Runs an automation object's member by name, resolving the name to a DISPID and passing it with
 * the caller's variadic arguments to the dispatch driver. The other functions build VARIANT
 * arguments, and a failed string allocation throws.
 */
#include "sheet_editor/export/automation/AutomationCall.h"

#include "platform/win/CodePage.h"
#include "storage/StorageContext.h"

#include <vector>

DISPID LookUpMember(const COleDispatchDriver& driver, const WCHAR* name) {
    // Preset so that a driver without an object still yields a defined identifier.
    DISPID id = DISPID_UNKNOWN;
    // The status is not looked at: an unknown name fails the invocation that follows.
    if (driver.m_lpDispatch)
        driver.m_lpDispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id);
    return id;
}

void InvokeByName(COleDispatchDriver& driver, const WCHAR* name, WORD wFlags, VARTYPE vtRet, void* pvRet,
                  const BYTE* pbParamInfo, ...) {
    const DISPID id = LookUpMember(driver, name);
    va_list args;
    va_start(args, pbParamInfo);
    // The invocation can throw, so va_end must run on both ways out.
    try {
        driver.InvokeHelperV(id, wFlags, vtRet, pvRet, pbParamInfo, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

VARIANT MissingArgument() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

VARIANT LongArgument(long value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = (LONG)value;
    return v;
}

VARIANT BoolArgument(BOOL value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    // VARIANT_TRUE is -1, so a BOOL of 1 is mapped, not copied.
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

VARIANT StringArgument(const char* cp932) {
    VARIANT v;
    VariantInit(&v);
    // The count includes the terminator: "AB" gives 3. Null or empty text gives 0, and the
    // vector's single zero then makes an empty string.
    const int n = cp932 && *cp932 ? MultiByteToWideChar(CP_ACP, 0, cp932, -1, nullptr, 0) : 0;
    std::vector<WCHAR> wide(n > 0 ? n : 1, 0);
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, cp932, -1, wide.data(), n);
    v.bstrVal = SysAllocString(wide.data());
    if (!v.bstrVal) AfxThrowOleException(E_OUTOFMEMORY);
    v.vt = VT_BSTR;
    return v;
}

VARIANT PathArgument(const char* path) {
    const std::u16string wide = PathToWide(path);
    VARIANT v;
    VariantInit(&v);
    // The explicit length means no terminator is searched for.
    v.bstrVal = SysAllocStringLen(wide.data(), (UINT)wide.size());
    if (!v.bstrVal) AfxThrowOleException(E_OUTOFMEMORY);
    v.vt = VT_BSTR;
    return v;
}
