#include "platform/win/Variant.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// The length in bytes stands before the characters, as the system's allocator keeps it.
struct BstrHeader {
    uint32_t bytes;
};

BstrHeader* HeaderOf(BSTR b) {
    return reinterpret_cast<BstrHeader*>(reinterpret_cast<char*>(b) - sizeof(BstrHeader));
}

bool IsObjectKind(VARTYPE vt) {
    return vt == VT_DISPATCH || vt == VT_UNKNOWN;
}

// Text of a number in the C form, whatever the locale.
std::u16string NumberText(double v, bool integral) {
    char buf[64];
    if (integral)
        std::snprintf(buf, sizeof buf, "%lld", (long long)v);
    else
        std::snprintf(buf, sizeof buf, "%.15g", v);
    // %g follows the locale's decimal point; the text is always the C form.
    for (char* p = buf; *p; ++p)
        if (*p == ',') *p = '.';
    return std::u16string(buf, buf + std::strlen(buf));
}

bool ParseNumber(const WCHAR* s, UINT len, double* out) {
    std::string ascii;
    for (UINT i = 0; i < len; ++i) {
        if (s[i] > 0x7F) return false;
        ascii += (char)s[i];
    }
    const size_t first = ascii.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    ascii = ascii.substr(first);
    // strtod reads the locale's decimal point; turn the C point into it.
    const char point = *std::localeconv()->decimal_point;
    for (char& c : ascii)
        if (c == '.') c = point;
    char* end = nullptr;
    const double v = std::strtod(ascii.c_str(), &end);
    if (end == ascii.c_str()) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end) return false;
    *out = v;
    return true;
}

// The value as a double for the numeric conversions; false for kinds that have none.
bool AsDouble(const VARIANT& v, double* out) {
    switch (v.vt) {
    case VT_EMPTY:
        *out = 0;
        return true;
    case VT_I2:
        *out = v.iVal;
        return true;
    case VT_I4:
        *out = v.lVal;
        return true;
    case VT_R4:
        *out = v.fltVal;
        return true;
    case VT_R8:
        *out = v.dblVal;
        return true;
    case VT_BOOL:
        *out = v.boolVal ? -1 : 0;
        return true;
    case VT_BSTR:
        return ParseNumber(v.bstrVal ? v.bstrVal : u"", SysStringLen(v.bstrVal), out);
    default:
        return false;
    }
}

// Rounds half to even, as the system's conversions to integers do.
double RoundToEven(double d) {
    const double f = (double)(long long)d;
    const double rest = d - f;
    if (rest > 0.5 || (rest == 0.5 && ((long long)f & 1))) return f + 1;
    if (rest < -0.5 || (rest == -0.5 && ((long long)f & 1))) return f - 1;
    return f;
}

} // namespace

BSTR SysAllocStringLen(const WCHAR* pch, UINT cch) {
    void* block = std::malloc(sizeof(BstrHeader) + (size_t(cch) + 1) * sizeof(WCHAR));
    if (!block) return nullptr;
    auto* header = static_cast<BstrHeader*>(block);
    header->bytes = cch * (uint32_t)sizeof(WCHAR);
    BSTR b = reinterpret_cast<BSTR>(header + 1);
    if (pch)
        std::memcpy(b, pch, cch * sizeof(WCHAR));
    else
        std::memset(b, 0, cch * sizeof(WCHAR));
    b[cch] = 0;
    return b;
}

BSTR SysAllocString(const WCHAR* psz) {
    if (!psz) return nullptr;
    UINT n = 0;
    while (psz[n]) ++n;
    return SysAllocStringLen(psz, n);
}

void SysFreeString(BSTR bstr) {
    if (bstr) std::free(HeaderOf(bstr));
}

UINT SysStringLen(BSTR bstr) {
    return bstr ? HeaderOf(bstr)->bytes / (UINT)sizeof(WCHAR) : 0;
}

void VariantInit(VARIANT* pv) {
    if (!pv) return;
    std::memset(pv, 0, sizeof *pv);
    pv->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* pv) {
    if (!pv) return E_INVALIDARG;
    if (!(pv->vt & VT_BYREF)) {
        if (pv->vt == VT_BSTR)
            SysFreeString(pv->bstrVal);
        else if (IsObjectKind(pv->vt) && pv->punkVal)
            pv->punkVal->Release(); // an IDispatch is an IUnknown at the same address
    }
    VariantInit(pv);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* pDest, const VARIANT* pSrc) {
    if (!pDest || !pSrc) return E_INVALIDARG;
    if (pDest == pSrc) return S_OK;
    VARIANT copy = *pSrc;
    if (!(pSrc->vt & VT_BYREF)) {
        if (pSrc->vt == VT_BSTR && pSrc->bstrVal) {
            copy.bstrVal = SysAllocStringLen(pSrc->bstrVal, SysStringLen(pSrc->bstrVal));
            if (!copy.bstrVal) return E_OUTOFMEMORY;
        } else if (IsObjectKind(pSrc->vt) && pSrc->punkVal) {
            pSrc->punkVal->AddRef();
        }
    }
    VariantClear(pDest);
    *pDest = copy;
    return S_OK;
}

HRESULT VariantCopyInd(VARIANT* pDest, const VARIANT* pSrc) {
    if (!pDest || !pSrc) return E_INVALIDARG;
    if (!(pSrc->vt & VT_BYREF)) return VariantCopy(pDest, pSrc);
    const VARTYPE kind = pSrc->vt & VT_TYPEMASK;
    VARIANT value;
    VariantInit(&value);
    value.vt = kind;
    switch (kind) {
    case VT_I2:
        value.iVal = *pSrc->piVal;
        break;
    case VT_I4:
        value.lVal = *pSrc->plVal;
        break;
    case VT_R4:
        value.fltVal = *pSrc->pfltVal;
        break;
    case VT_R8:
        value.dblVal = *pSrc->pdblVal;
        break;
    case VT_BOOL:
        value.boolVal = *pSrc->pboolVal;
        break;
    case VT_ERROR:
        value.scode = *pSrc->pscode;
        break;
    case VT_BSTR:
        value.bstrVal = *pSrc->pbstrVal;
        break;
    case VT_DISPATCH:
        value.pdispVal = *pSrc->ppdispVal;
        break;
    case VT_UNKNOWN:
        value.punkVal = *pSrc->ppunkVal;
        break;
    case VT_VARIANT:
        return VariantCopyInd(pDest, pSrc->pvarVal);
    default:
        return DISP_E_BADVARTYPE;
    }
    // value borrows the pointed-at string or object; VariantCopy takes its own.
    VARIANT result;
    VariantInit(&result);
    const HRESULT hr = VariantCopy(&result, &value);
    if (FAILED(hr)) return hr;
    VariantClear(pDest);
    *pDest = result;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* pDest, const VARIANT* pSrc, WORD, VARTYPE vt) {
    if (!pDest || !pSrc) return E_INVALIDARG;
    VARIANT src;
    VariantInit(&src);
    HRESULT hr = VariantCopyInd(&src, pSrc);
    if (FAILED(hr)) return hr;
    VARIANT out;
    VariantInit(&out);
    out.vt = vt;
    double d = 0;
    hr = S_OK;
    if (src.vt == vt) {
        hr = VariantCopy(&out, &src);
    } else if (vt == VT_BSTR) {
        std::u16string text;
        if (src.vt == VT_BOOL)
            text = src.boolVal ? u"True" : u"False";
        else if (AsDouble(src, &d))
            text = NumberText(d, src.vt != VT_R4 && src.vt != VT_R8);
        else
            hr = DISP_E_TYPEMISMATCH;
        if (SUCCEEDED(hr)) {
            out.bstrVal = SysAllocStringLen(text.data(), (UINT)text.size());
            if (!out.bstrVal) hr = E_OUTOFMEMORY;
        }
    } else if (!AsDouble(src, &d)) {
        hr = DISP_E_TYPEMISMATCH;
    } else {
        switch (vt) {
        case VT_I2:
            d = RoundToEven(d);
            if (d < -32768 || d > 32767) hr = DISP_E_TYPEMISMATCH;
            out.iVal = (SHORT)d;
            break;
        case VT_I4:
            d = RoundToEven(d);
            if (d < -2147483648.0 || d > 2147483647.0) hr = DISP_E_TYPEMISMATCH;
            out.lVal = (LONG)d;
            break;
        case VT_R4:
            out.fltVal = (FLOAT)d;
            break;
        case VT_R8:
            out.dblVal = d;
            break;
        case VT_BOOL:
            out.boolVal = d != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        default:
            hr = DISP_E_TYPEMISMATCH;
        }
    }
    VariantClear(&src);
    if (FAILED(hr)) {
        if (out.vt == VT_BSTR) out.vt = VT_EMPTY;
        return hr;
    }
    VariantClear(pDest);
    *pDest = out;
    return S_OK;
}
