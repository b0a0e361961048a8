#include "platform/win/Variant.h"

#include "platform/win/CodePage.h"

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
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::u16string w(n > 0 ? n : 0, u'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, w.data(), n);
    while (!w.empty() && w.back() == u'\0') w.pop_back();
    return w;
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
    case VT_R8:
        *out = v.dblVal;
        return std::isfinite(v.dblVal) ? S_OK : DISP_E_OVERFLOW;
    case VT_BSTR: {
        const std::u16string text =
            v.bstrVal ? std::u16string(v.bstrVal, SysStringLen(v.bstrVal)) : std::u16string();
        return ParseDecimal(text, out) ? S_OK : DISP_E_TYPEMISMATCH;
    }
    case VT_NULL:
        return DISP_E_TYPEMISMATCH;
    default:
        return DISP_E_BADVARTYPE;
    }
}

HRESULT IntegerOf(const VARIANT& v, double low, double high, double* out) {
    if (v.vt == VT_I2 || v.vt == VT_I4) {
        const double d = v.vt == VT_I2 ? v.iVal : v.lVal;
        if (d < low || d > high) return DISP_E_OVERFLOW;
        *out = d;
        return S_OK;
    }
    double d = 0;
    HRESULT hr = NumberOf(v, &d);
    if (FAILED(hr)) return hr;
    d = std::nearbyint(d); // the default rounding mode: half to even
    if (d < low || d > high) return DISP_E_OVERFLOW;
    *out = d;
    return S_OK;
}

// The variant as text: numbers in the C library's shortest decimal forms.
HRESULT TextOf(const VARIANT& v, std::u16string* out) {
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
    case VT_R8:
        std::snprintf(buf, sizeof buf, "%.15g", v.dblVal);
        break;
    case VT_BSTR:
        *out = v.bstrVal ? std::u16string(v.bstrVal, SysStringLen(v.bstrVal)) : std::u16string();
        return S_OK;
    default:
        return DISP_E_BADVARTYPE;
    }
    out->assign(buf, buf + std::strlen(buf));
    return S_OK;
}

void Check(HRESULT hr) {
    if (FAILED(hr)) throw _com_error(hr);
}

} // namespace

BSTR SysAllocString(const WCHAR* psz) {
    return psz ? SysAllocStringLen(psz, (UINT)WideLength(psz)) : nullptr;
}

BSTR SysAllocStringLen(const WCHAR* pch, UINT cch) {
    if (cch > (std::numeric_limits<uint32_t>::max() - kBstrPrefix - sizeof(WCHAR)) / sizeof(WCHAR))
        return nullptr;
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
    std::memcpy(&bytes, reinterpret_cast<char*>(bstr) - kBstrPrefix, sizeof bytes);
    return bytes / sizeof(WCHAR);
}

void VariantInit(VARIANT* pvarg) {
    std::memset(pvarg, 0, sizeof *pvarg);
    pvarg->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* pvarg) {
    if (!pvarg) return E_INVALIDARG;
    if (pvarg->vt == VT_BSTR) SysFreeString(pvarg->bstrVal);
    VariantInit(pvarg);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc) {
    if (!pvargDest || !pvargSrc) return E_INVALIDARG;
    if (pvargDest == pvargSrc) return S_OK;
    VARIANT copy = *pvargSrc;
    if (copy.vt == VT_BSTR && pvargSrc->bstrVal) {
        copy.bstrVal = SysAllocStringLen(pvargSrc->bstrVal, SysStringLen(pvargSrc->bstrVal));
        if (!copy.bstrVal) return E_OUTOFMEMORY;
    }
    VariantClear(pvargDest);
    *pvargDest = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT, VARTYPE vt) {
    if (!pvargDest || !pvarSrc) return E_INVALIDARG;
    VARIANT result;
    VariantInit(&result);
    double d = 0;
    HRESULT hr = S_OK;
    switch (vt) {
    case VT_I2:
        hr = IntegerOf(*pvarSrc, std::numeric_limits<SHORT>::min(), std::numeric_limits<SHORT>::max(), &d);
        result.iVal = (SHORT)d;
        break;
    case VT_I4:
        hr = IntegerOf(*pvarSrc, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(), &d);
        result.lVal = (LONG)d;
        break;
    case VT_R8:
        hr = NumberOf(*pvarSrc, &d);
        result.dblVal = d;
        break;
    case VT_BSTR: {
        std::u16string text;
        hr = TextOf(*pvarSrc, &text);
        if (SUCCEEDED(hr)) {
            result.bstrVal = SysAllocStringLen(text.data(), (UINT)text.size());
            if (!result.bstrVal) hr = E_OUTOFMEMORY;
        }
        break;
    }
    default:
        return DISP_E_BADVARTYPE;
    }
    if (FAILED(hr)) return hr;
    result.vt = vt;
    VariantClear(pvargDest);
    *pvargDest = result;
    return S_OK;
}

_variant_t::_variant_t(const VARIANT& v) {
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
    return *this = static_cast<const VARIANT&>(v);
}

_variant_t& _variant_t::operator=(const VARIANT& v) {
    Check(VariantCopy(this, &v));
    return *this;
}

_variant_t::operator SHORT() const {
    if (vt == VT_I2) return iVal;
    VARIANT v;
    VariantInit(&v);
    Check(VariantChangeType(&v, this, 0, VT_I2));
    return v.iVal;
}

_variant_t::operator LONG() const {
    if (vt == VT_I4) return lVal;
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

VARIANT _variant_t::Detach() {
    VARIANT v = *this;
    VariantInit(this);
    return v;
}

_bstr_t::_bstr_t(const WCHAR* text) : m_wide(text ? text : u"") {}

_bstr_t::_bstr_t(const char* text) : m_wide(WideFromAnsi(text)) {}

_bstr_t::_bstr_t(const VARIANT& v) {
    Check(TextOf(v, &m_wide));
}

_bstr_t::operator const char*() const {
    if (!m_ansiMade) {
        m_ansi.clear();
        if (!m_wide.empty()) {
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
