/*
 * Implements length-prefixed strings, the tagged VARIANT value and the wrapper classes over both.
 * Conversions first take an owned, dereferenced copy of the source, then go through a double for
 * numeric targets or through UTF-16 text for strings, and only replace the destination once the
 * result is complete. A failed copy or conversion therefore leaves the destination as it was. The
 * C-style functions report an HRESULT, which the wrappers turn into a _com_error exception. A
 * VARIANT owns its string or object reference unless VT_BYREF is set, in which case it only points
 * at someone else's.
 */
#include "platform/win/Variant.h"

#include "platform/win/CodePage.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

// The length prefix of a BSTR, in bytes before its first character.
constexpr size_t kBstrPrefix = sizeof(uint32_t);

std::u16string WideFromAnsi(const char* text) {
    if (!text || !*text) return std::u16string();
    // The first call only measures. Length -1 makes the count include the terminator, which is why
    // trailing NULs are stripped afterwards.
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::u16string w(n > 0 ? n : 0, u'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, w.data(), n);
    while (!w.empty() && w.back() == u'\0') w.pop_back();
    return w;
}

bool IsObjectKind(VARTYPE vt) {
    return vt == VT_DISPATCH || vt == VT_UNKNOWN;
}

// The kinds a value can be held as; others are bad variant types.
bool IsKnownKind(VARTYPE vt) {
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
        return true;
    default:
        return false;
    }
}

// A decimal number with an optional sign and fraction, blanks around it allowed.
bool ParseDecimal(const std::u16string& text, double* value) {
    size_t i = 0, n = text.size();
    auto blank = [&](size_t k) { return text[k] == u' ' || text[k] == u'\t'; };
    while (i < n && blank(i)) ++i;
    while (n > i && blank(n - 1)) --n;
    if (i == n) return false;
    bool negative = false;
    if (text[i] == u'+' || text[i] == u'-') negative = text[i++] == u'-';
    double v = 0;
    int digits = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits) v = v * 10 + (text[i] - u'0');
    if (i < n && text[i] == u'.') {
        double scale = 0.1;
        for (++i; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits, scale /= 10)
            v += (text[i] - u'0') * scale;
    }
    // The whole text must be consumed and hold at least one digit: "5." and ".5" pass, while "-",
    // "." and "1e5" do not.
    if (i != n || digits == 0 || !std::isfinite(v)) return false;
    *value = negative ? -v : v;
    return true;
}

// The variant as a double, for the conversions to numbers.
HRESULT NumberOf(const VARIANT& v, double* out) {
    switch (v.vt) {
    case VT_EMPTY:
        *out = 0;
        return S_OK;
    case VT_I2:
        *out = v.iVal;
        return S_OK;
    case VT_I4:
        *out = v.lVal;
        return S_OK;
    case VT_R4:
        *out = v.fltVal;
        return std::isfinite(v.fltVal) ? S_OK : DISP_E_OVERFLOW;
    case VT_R8:
        *out = v.dblVal;
        return std::isfinite(v.dblVal) ? S_OK : DISP_E_OVERFLOW;
    // True is -1 as a number, matching the text form without VARIANT_ALPHABOOL.
    case VT_BOOL:
        *out = v.boolVal ? -1 : 0;
        return S_OK;
    case VT_BSTR: {
        const std::u16string text =
            v.bstrVal ? std::u16string(v.bstrVal, SysStringLen(v.bstrVal)) : std::u16string();
        return ParseDecimal(text, out) ? S_OK : DISP_E_TYPEMISMATCH;
    }
    default:
        // Null, error and object values are valid kinds without a number, so they are a mismatch;
        // kinds outside the list are reported as bad.
        return IsKnownKind(v.vt) ? DISP_E_TYPEMISMATCH : DISP_E_BADVARTYPE;
    }
}

// Rounds before checking the range, so for a SHORT 32767.4 becomes 32767 but 32767.5 becomes 32768
// and overflows. Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The output is written
// only on success.
HRESULT IntegerOf(const VARIANT& v, double low, double high, double* out) {
    double d = 0;
    HRESULT hr = NumberOf(v, &d);
    if (FAILED(hr)) return hr;
    d = std::nearbyint(d); // the default rounding mode: half to even
    if (d < low || d > high) return DISP_E_OVERFLOW;
    *out = d;
    return S_OK;
}

// The variant as text: numbers in the C library's shortest decimal forms, with a point
// whatever the locale.
HRESULT TextOf(const VARIANT& v, USHORT wFlags, std::u16string* out) {
    char buf[64];
    switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL:
        out->clear();
        return S_OK;
    case VT_I2:
        std::snprintf(buf, sizeof buf, "%d", (int)v.iVal);
        break;
    case VT_I4:
        std::snprintf(buf, sizeof buf, "%d", (int)v.lVal);
        break;
    case VT_R4:
        std::snprintf(buf, sizeof buf, "%.7g", (double)v.fltVal);
        break;
    case VT_R8:
        std::snprintf(buf, sizeof buf, "%.15g", v.dblVal);
        break;
    case VT_BOOL:
        if (wFlags & VARIANT_ALPHABOOL)
            std::snprintf(buf, sizeof buf, "%s", v.boolVal ? "True" : "False");
        else
            std::snprintf(buf, sizeof buf, "%d", v.boolVal ? -1 : 0);
        break;
    case VT_BSTR:
        *out = v.bstrVal ? std::u16string(v.bstrVal, SysStringLen(v.bstrVal)) : std::u16string();
        return S_OK;
    default:
        return IsKnownKind(v.vt) ? DISP_E_TYPEMISMATCH : DISP_E_BADVARTYPE;
    }
    // snprintf uses the locale's decimal sign, which may be a comma.
    for (char* p = buf; *p; ++p)
        if (*p == ',') *p = '.';
    out->assign(buf, buf + std::strlen(buf));
    return S_OK;
}

// Turns a failure code into an exception for constructors and operators, which have no return
// value to report it.
void Check(HRESULT hr) {
    if (FAILED(hr)) throw _com_error(hr);
}

} // namespace

BSTR SysAllocString(const WCHAR* psz) {
    return psz ? SysAllocStringLen(psz, (UINT)WideLength(psz)) : nullptr;
}

BSTR SysAllocStringLen(const WCHAR* pch, UINT cch) {
    // Keeps the prefix, the characters and the terminator together within 32 bits, so neither the
    // allocation size nor the stored byte count can wrap.
    if (cch > (std::numeric_limits<uint32_t>::max() - kBstrPrefix - sizeof(WCHAR)) / sizeof(WCHAR))
        return nullptr;
    // The block holds the byte count, the characters and a terminator; the returned pointer skips
    // the count. Three characters take 4 + 4 * 2 = 12 bytes, and the count says 6, without the
    // terminator. Such a pointer must be released with SysFreeString, never with free.
    char* block = static_cast<char*>(std::malloc(kBstrPrefix + (cch + 1) * sizeof(WCHAR)));
    if (!block) return nullptr;
    const uint32_t bytes = cch * (uint32_t)sizeof(WCHAR);
    std::memcpy(block, &bytes, sizeof bytes);
    BSTR s = reinterpret_cast<BSTR>(block + kBstrPrefix);
    if (pch)
        std::memcpy(s, pch, cch * sizeof(WCHAR));
    else
        std::memset(s, 0, cch * sizeof(WCHAR));
    s[cch] = 0;
    return s;
}

void SysFreeString(BSTR bstr) {
    if (bstr) std::free(reinterpret_cast<char*>(bstr) - kBstrPrefix);
}

UINT SysStringLen(BSTR bstr) {
    if (!bstr) return 0;
    uint32_t bytes;
    // The length comes from the prefix and not from a search for the terminator, so NULs inside
    // the string count.
    std::memcpy(&bytes, reinterpret_cast<char*>(bstr) - kBstrPrefix, sizeof bytes);
    return bytes / sizeof(WCHAR);
}

// Overwrites without releasing anything. Use it on fresh storage or after the contents have been
// handed over; VariantClear is for values that still own something.
void VariantInit(VARIANT* pvarg) {
    if (!pvarg) return;
    std::memset(pvarg, 0, sizeof *pvarg);
    pvarg->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* pvarg) {
    if (!pvarg) return E_INVALIDARG;
    // A by-reference value does not own its target, so only the reference is dropped.
    if (!(pvarg->vt & VT_BYREF)) {
        if (pvarg->vt == VT_BSTR)
            SysFreeString(pvarg->bstrVal);
        else if (IsObjectKind(pvarg->vt) && pvarg->punkVal)
            pvarg->punkVal->Release(); // an IDispatch is an IUnknown at the same address
    }
    VariantInit(pvarg);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc) {
    if (!pvargDest || !pvargSrc) return E_INVALIDARG;
    if (pvargDest == pvargSrc) return S_OK;
    // The bitwise copy is enough for plain numbers and references. Strings get their own
    // allocation and objects one more reference, both before the destination is cleared, since
    // clearing it could release the last reference to that same object.
    VARIANT copy = *pvargSrc;
    if (!(pvargSrc->vt & VT_BYREF)) {
        if (pvargSrc->vt == VT_BSTR && pvargSrc->bstrVal) {
            copy.bstrVal = SysAllocStringLen(pvargSrc->bstrVal, SysStringLen(pvargSrc->bstrVal));
            if (!copy.bstrVal) return E_OUTOFMEMORY;
        } else if (IsObjectKind(pvargSrc->vt) && pvargSrc->punkVal) {
            pvargSrc->punkVal->AddRef();
        }
    }
    VariantClear(pvargDest);
    *pvargDest = copy;
    return S_OK;
}

// Like VariantCopy, but replaces a reference by the value it points to, so the result depends on
// no outside storage.
HRESULT VariantCopyInd(VARIANT* pvargDest, const VARIANT* pvargSrc) {
    if (!pvargDest || !pvargSrc) return E_INVALIDARG;
    if (!(pvargSrc->vt & VT_BYREF)) return VariantCopy(pvargDest, pvargSrc);
    const VARTYPE kind = pvargSrc->vt & VT_TYPEMASK;
    VARIANT value;
    VariantInit(&value);
    value.vt = kind;
    switch (kind) {
    case VT_I2:
        value.iVal = *pvargSrc->piVal;
        break;
    case VT_I4:
        value.lVal = *pvargSrc->plVal;
        break;
    case VT_R4:
        value.fltVal = *pvargSrc->pfltVal;
        break;
    case VT_R8:
        value.dblVal = *pvargSrc->pdblVal;
        break;
    case VT_BOOL:
        value.boolVal = *pvargSrc->pboolVal;
        break;
    case VT_ERROR:
        value.scode = *pvargSrc->pscode;
        break;
    case VT_BSTR:
        value.bstrVal = *pvargSrc->pbstrVal;
        break;
    case VT_DISPATCH:
        value.pdispVal = *pvargSrc->ppdispVal;
        break;
    case VT_UNKNOWN:
        value.punkVal = *pvargSrc->ppunkVal;
        break;
    case VT_VARIANT:
        // A reference to another variant is followed recursively, as that one may be a reference
        // too.
        return VariantCopyInd(pvargDest, pvargSrc->pvarVal);
    default:
        return DISP_E_BADVARTYPE;
    }
    // value borrows the pointed-at string or object; VariantCopy takes its own.
    VARIANT result;
    // Uses a separate result because the source may point into what the destination owns; clearing
    // the destination first would destroy the value being read.
    VariantInit(&result);
    const HRESULT hr = VariantCopy(&result, &value);
    if (FAILED(hr)) return hr;
    VariantClear(pvargDest);
    *pvargDest = result;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT wFlags, VARTYPE vt) {
    if (!pvargDest || !pvarSrc) return E_INVALIDARG;
    VARIANT src;
    VariantInit(&src);
    // From here on src is an owned copy without references, so pvargDest and pvarSrc may be the
    // same variant.
    HRESULT hr = VariantCopyInd(&src, pvarSrc);
    if (FAILED(hr)) return hr;
    VARIANT result;
    VariantInit(&result);
    double d = 0;
    if (src.vt == vt && IsKnownKind(vt)) {
        result = src;
        // Ownership has moved to result; emptying src keeps the VariantClear below from freeing
        // the string or object that result now holds.
        VariantInit(&src);
    } else {
        switch (vt) {
        case VT_I2:
            hr = IntegerOf(src, std::numeric_limits<SHORT>::min(), std::numeric_limits<SHORT>::max(), &d);
            // After a failure d is still 0, so this cast stays in range; the failure code in hr
            // decides the outcome below.
            result.iVal = (SHORT)d;
            break;
        case VT_I4:
            hr = IntegerOf(src, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(), &d);
            result.lVal = (LONG)d;
            break;
        case VT_R4:
            hr = NumberOf(src, &d);
            // A finite double can still be too large for a float.
            if (SUCCEEDED(hr) && std::fabs(d) > FLT_MAX) hr = DISP_E_OVERFLOW;
            result.fltVal = (FLOAT)d;
            break;
        case VT_R8:
            hr = NumberOf(src, &d);
            result.dblVal = d;
            break;
        case VT_BOOL:
            hr = NumberOf(src, &d);
            result.boolVal = d != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case VT_BSTR: {
            std::u16string text;
            hr = TextOf(src, wFlags, &text);
            if (SUCCEEDED(hr)) {
                // Passes the length explicitly, so NULs inside the text survive.
                result.bstrVal = SysAllocStringLen(text.data(), (UINT)text.size());
                if (!result.bstrVal) hr = E_OUTOFMEMORY;
            }
            break;
        }
        default:
            // Reached when a valid kind such as VT_NULL or VT_DISPATCH is asked for from a value
            // of another kind.
            hr = IsKnownKind(vt) ? DISP_E_TYPEMISMATCH : DISP_E_BADVARTYPE;
            break;
        }
        result.vt = vt;
    }
    VariantClear(&src);
    if (FAILED(hr)) {
        if (result.vt == VT_BSTR) result.vt = VT_EMPTY; // no string was made
        return hr;
    }
    VariantClear(pvargDest);
    *pvargDest = result;
    return S_OK;
}

_variant_t::_variant_t(const VARIANT& v) {
    // Must come first: VariantCopy clears its destination, and uninitialised fields would be taken
    // for a string or object to release.
    VariantInit(this);
    Check(VariantCopy(this, &v));
}

_variant_t::_variant_t(SHORT s) {
    VariantInit(this);
    vt = VT_I2;
    iVal = s;
}

_variant_t::_variant_t(LONG l) {
    VariantInit(this);
    vt = VT_I4;
    lVal = l;
}

_variant_t::_variant_t(double d) {
    VariantInit(this);
    vt = VT_R8;
    dblVal = d;
}

_variant_t::_variant_t(const WCHAR* text) {
    VariantInit(this);
    vt = VT_BSTR;
    // Null text becomes an empty string value, not an empty variant.
    bstrVal = SysAllocString(text ? text : u"");
    if (!bstrVal) throw _com_error(E_OUTOFMEMORY);
}

_variant_t::_variant_t(const char* text) {
    VariantInit(this);
    const std::u16string w = WideFromAnsi(text);
    vt = VT_BSTR;
    bstrVal = SysAllocStringLen(w.data(), (UINT)w.size());
    if (!bstrVal) throw _com_error(E_OUTOFMEMORY);
}

_variant_t& _variant_t::operator=(const _variant_t& v) {
    // The cast selects the VARIANT overload; without it this operator would call itself endlessly.
    return *this = static_cast<const VARIANT&>(v);
}

_variant_t& _variant_t::operator=(const VARIANT& v) {
    Check(VariantCopy(this, &v));
    return *this;
}

_variant_t::operator SHORT() const {
    // A value already of the wanted kind skips the conversion. Others go through VariantChangeType
    // and throw when they do not fit; the temporary then holds a plain number and needs no
    // clearing.
    if (vt == VT_I2) return iVal;
    VARIANT v;
    VariantInit(&v);
    Check(VariantChangeType(&v, this, 0, VT_I2));
    return v.iVal;
}

_variant_t::operator LONG() const {
    if (vt == VT_I4) return lVal;
    if (vt == VT_I2) return iVal;
    VARIANT v;
    VariantInit(&v);
    Check(VariantChangeType(&v, this, 0, VT_I4));
    return v.lVal;
}

_variant_t::operator double() const {
    if (vt == VT_R8) return dblVal;
    VARIANT v;
    VariantInit(&v);
    Check(VariantChangeType(&v, this, 0, VT_R8));
    return v.dblVal;
}

// Hands the contents to the caller, who must now clear them. Emptying this object leaves a single
// owner.
VARIANT _variant_t::Detach() {
    VARIANT v = *this;
    VariantInit(this);
    return v;
}

_bstr_t::_bstr_t(const WCHAR* text) : m_wide(text ? text : u"") {}

_bstr_t::_bstr_t(const char* text) : m_wide(WideFromAnsi(text)) {}

_bstr_t::_bstr_t(const VARIANT& v) {
    VARIANT value;
    VariantInit(&value);
    Check(VariantCopyInd(&value, &v));
    // The result is checked only after value has been cleared, because Check may throw and the
    // copy would then leak.
    const HRESULT hr = TextOf(value, 0, &m_wide);
    VariantClear(&value);
    Check(hr);
}

// Converts at the first call and keeps the text, so later calls return the same buffer. The
// pointer belongs to this object and must not outlive it.
_bstr_t::operator const char*() const {
    if (!m_ansiMade) {
        m_ansi.clear();
        if (!m_wide.empty()) {
            // With an explicit length the count excludes a terminator; c_str() supplies one.
            const int n = WideCharToMultiByte(CP_ACP, 0, m_wide.data(), (int)m_wide.size(), nullptr, 0,
                                              nullptr, nullptr);
            m_ansi.assign(n > 0 ? n : 0, '\0');
            if (n > 0)
                WideCharToMultiByte(CP_ACP, 0, m_wide.data(), (int)m_wide.size(), m_ansi.data(), n, nullptr,
                                    nullptr);
        }
        m_ansiMade = true;
    }
    return m_ansi.c_str();
}
