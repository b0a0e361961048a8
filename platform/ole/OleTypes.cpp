/*
 * Turns class identifiers into their braced text and back; the length, the braces and the dashes
 * are checked before any digit is read, so the fixed offsets stay inside the text.
 */
#include "platform/ole/OleTypes.h"

#include <cctype>
#include <cstdio>

const CLSID CLSID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

namespace {

// Reads exactly this many digits, the highest first, so "1F" gives 1 * 16 + 15 = 31; any other
// character ends it with false.
bool Hex(const char* s, int digits, unsigned long long& out) {
    out = 0;
    for (int i = 0; i < digits; ++i) {
        const int c = std::tolower((unsigned char)s[i]);
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else
            return false;
        out = out << 4 | (unsigned)v;
    }
    return true;
}

} // namespace

HRESULT CLSIDFromString(LPCSTR text, CLSID* clsid) {
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    if (!text || !clsid || std::strlen(text) != 38 || text[0] != '{' || text[37] != '}') return E_INVALIDARG;
    if (text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-') return E_INVALIDARG;
    // Filled locally first, so the caller's identifier is untouched when a later part is
    // malformed.
    CLSID id{};
    unsigned long long v;
    if (!Hex(text + 1, 8, v)) return E_INVALIDARG;
    id.Data1 = (DWORD)v;
    if (!Hex(text + 10, 4, v)) return E_INVALIDARG;
    id.Data2 = (WORD)v;
    if (!Hex(text + 15, 4, v)) return E_INVALIDARG;
    id.Data3 = (WORD)v;
    // The pairs skip 24, where the last dash stands.
    const int at[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!Hex(text + at[i], 2, v)) return E_INVALIDARG;
        id.Data4[i] = (BYTE)v;
    }
    *clsid = id;
    return S_OK;
}

CString StringFromCLSID(REFCLSID c) {
    CString s;
    s.Format("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", (unsigned)c.Data1, (unsigned)c.Data2,
             (unsigned)c.Data3, c.Data4[0], c.Data4[1], c.Data4[2], c.Data4[3], c.Data4[4], c.Data4[5],
             c.Data4[6], c.Data4[7]);
    return s;
}
