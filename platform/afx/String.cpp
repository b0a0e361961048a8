/*
 * Implements searching, cutting, editing and formatting of cp932 text held in a std::string.
 * Indexes and counts are in bytes, but searches and most edits walk the text with CharLen, so that
 * the second byte of a two-byte character is not taken for a character of its own. Out-of-range
 * indexes and null pointers are mostly clamped or treated as empty text. Formatting runs through
 * FormatV, and GetBuffer and ReleaseBuffer bracket direct writes into the text.
 */
#include "platform/afx/String.h"

#include "platform/afx/ScopedCLocale.h"
#include "platform/win/CodePage.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
}
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}
// Byte length of the character starting at i.
size_t CharLen(const std::string& s, size_t i) {
    // A lead byte with nothing after it counts as one byte, so a walk by CharLen never steps past
    // the end.
    return IsDBCSLeadByte((BYTE)s[i]) && i + 1 < s.size() ? 2 : 1;
}
} // namespace

CString::CString(const WCHAR* pwsz) {
    if (!pwsz || !*pwsz) return;
    // The length includes the terminator, so 1 means no text and 0 a failed conversion.
    int n = WideCharToMultiByte(CP_ACP, 0, pwsz, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return;
    std::vector<char> buf(n);
    WideCharToMultiByte(CP_ACP, 0, pwsz, -1, buf.data(), n, nullptr, nullptr);
    m_s.assign(buf.data());
}

int CString::Compare(const char* psz) const {
    return std::strcmp(m_s.c_str(), psz ? psz : "");
}

int CString::CompareNoCase(const char* psz) const {
    const char* a = m_s.c_str();
    const char* b = psz ? psz : "";
    for (;; ++a, ++b) {
        int d = (unsigned char)Lower(*a) - (unsigned char)Lower(*b);
        if (d != 0 || !*a) return d;
    }
}

int CString::Find(char ch, int nStart) const {
    if (nStart < 0) nStart = 0;
    // The walk starts at 0 even for a later nStart, because trail bytes can only be told apart by
    // stepping from the start. In the bytes 83 5C 5C a search for 5C gives 2, not 1.
    for (size_t i = 0; i < m_s.size(); i += CharLen(m_s, i))
        if ((int)i >= nStart && m_s[i] == ch) return (int)i;
    return -1;
}

int CString::Find(const char* pszSub, int nStart) const {
    if (!pszSub) return -1;
    if (nStart < 0) nStart = 0;
    if (nStart > GetLength()) return -1;
    size_t n = std::strlen(pszSub);
    // Adding n to i, rather than subtracting it from the size, keeps the unsigned test right when
    // pszSub is longer than the text. An empty pszSub matches at the first character start from
    // nStart on.
    for (size_t i = 0; i + n <= m_s.size(); i += CharLen(m_s, i))
        if ((int)i >= nStart && m_s.compare(i, n, pszSub) == 0) return (int)i;
    return -1;
}

int CString::ReverseFind(char ch) const {
    int found = -1;
    for (size_t i = 0; i < m_s.size(); i += CharLen(m_s, i))
        if (m_s[i] == ch) found = (int)i;
    return found;
}

int CString::FindOneOf(const char* pszCharSet) const {
    if (!pszCharSet) return -1;
    // strchr also finds the set's own terminator, so a zero byte in the text is ruled out first.
    for (size_t i = 0; i < m_s.size(); i += CharLen(m_s, i))
        if (m_s[i] && std::strchr(pszCharSet, m_s[i])) return (int)i;
    return -1;
}

CString CString::Mid(int nFirst, int nCount) const {
    if (nFirst < 0) nFirst = 0;
    if (nCount < 0) nCount = 0;
    // substr throws when the start lies past the end; a count that is too long it cuts itself.
    if (nFirst >= GetLength()) return CString();
    return CString(m_s.substr(nFirst, nCount));
}

CString CString::Left(int nCount) const {
    if (nCount < 0) nCount = 0;
    return CString(m_s.substr(0, nCount));
}

CString CString::Right(int nCount) const {
    if (nCount < 0) nCount = 0;
    // Without this the unsigned difference below would wrap for a count beyond the length.
    if (nCount >= GetLength()) return *this;
    return CString(m_s.substr(m_s.size() - nCount));
}

CString CString::SpanIncluding(const char* pszCharSet) const {
    // When every byte is in the set the result is npos, and substr then returns the whole text; a
    // null set gives an empty string.
    size_t n = pszCharSet ? m_s.find_first_not_of(pszCharSet) : 0;
    return CString(m_s.substr(0, n));
}

CString CString::SpanExcluding(const char* pszCharSet) const {
    size_t n = pszCharSet ? m_s.find_first_of(pszCharSet) : std::string::npos;
    return CString(m_s.substr(0, n));
}

CString& CString::MakeUpper() {
    for (size_t i = 0; i < m_s.size(); i += CharLen(m_s, i)) m_s[i] = Upper(m_s[i]);
    return *this;
}

CString& CString::MakeLower() {
    for (size_t i = 0; i < m_s.size(); i += CharLen(m_s, i)) m_s[i] = Lower(m_s[i]);
    return *this;
}

CString& CString::MakeReverse() {
    // Reverse by characters so that two-byte characters stay intact.
    std::string r;
    r.reserve(m_s.size());
    for (size_t i = 0; i < m_s.size();) {
        size_t n = CharLen(m_s, i);
        // Putting each character in front turns 41 83 5C 42 into 42 83 5C 41.
        r.insert(0, m_s, i, n);
        i += n;
    }
    m_s.swap(r);
    return *this;
}

CString& CString::TrimLeft() {
    size_t i = 0;
    while (i < m_s.size() && IsSpace(m_s[i])) ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimRight() {
    // Walk forward: a trail byte that looks like a space is not one.
    size_t keep = 0;
    for (size_t i = 0; i < m_s.size();) {
        size_t n = CharLen(m_s, i);
        // keep ends just past the last character that is not a space: 2 for "ab" and two spaces, 0
        // for spaces alone.
        if (!(n == 1 && IsSpace(m_s[i]))) keep = i + n;
        i += n;
    }
    m_s.erase(keep);
    return *this;
}

CString& CString::TrimLeft(char chTarget) {
    char set[2] = {chTarget, 0};
    return TrimLeft(set);
}

CString& CString::TrimRight(char chTarget) {
    char set[2] = {chTarget, 0};
    return TrimRight(set);
}

CString& CString::TrimLeft(const char* pszTargets) {
    if (!pszTargets || !*pszTargets) return *this;
    size_t i = 0;
    while (i < m_s.size() && CharLen(m_s, i) == 1 && std::strchr(pszTargets, m_s[i])) ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimRight(const char* pszTargets) {
    if (!pszTargets || !*pszTargets) return *this;
    size_t keep = 0;
    for (size_t i = 0; i < m_s.size();) {
        size_t n = CharLen(m_s, i);
        if (!(n == 1 && m_s[i] && std::strchr(pszTargets, m_s[i]))) keep = i + n;
        i += n;
    }
    m_s.erase(keep);
    return *this;
}

int CString::Replace(char chOld, char chNew) {
    int count = 0;
    for (size_t i = 0; i < m_s.size(); i += CharLen(m_s, i))
        if (m_s[i] == chOld) {
            m_s[i] = chNew;
            ++count;
        }
    return count;
}

int CString::Replace(const char* pszOld, const char* pszNew) {
    if (!pszOld || !*pszOld) return 0;
    size_t nOld = std::strlen(pszOld);
    std::string repl = pszNew ? pszNew : "";
    std::string out;
    int count = 0;
    for (size_t i = 0; i < m_s.size();) {
        // Matches are tried only at character starts, and inserted text is not searched again:
        // replacing "aa" by "a" turns "aaa" into "aa" with a count of 1.
        if (m_s.compare(i, nOld, pszOld) == 0) {
            out += repl;
            i += nOld;
            ++count;
        } else {
            size_t n = CharLen(m_s, i);
            out.append(m_s, i, n);
            i += n;
        }
    }
    if (count) m_s.swap(out);
    return count;
}

int CString::Remove(char ch) {
    std::string out;
    int count = 0;
    for (size_t i = 0; i < m_s.size();) {
        size_t n = CharLen(m_s, i);
        if (n == 1 && m_s[i] == ch)
            ++count;
        else
            out.append(m_s, i, n);
        i += n;
    }
    m_s.swap(out);
    return count;
}

int CString::Insert(int nIndex, char ch) {
    if (nIndex < 0) nIndex = 0;
    if (nIndex > GetLength()) nIndex = GetLength();
    m_s.insert((size_t)nIndex, 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, const char* psz) {
    if (nIndex < 0) nIndex = 0;
    if (nIndex > GetLength()) nIndex = GetLength();
    if (psz) m_s.insert((size_t)nIndex, psz);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
    if (nIndex < 0) nIndex = 0;
    if (nCount > 0 && nIndex < GetLength()) m_s.erase((size_t)nIndex, (size_t)nCount);
    return GetLength();
}

void CString::FormatV(const char* pszFormat, va_list args) {
    if (!pszFormat) {
        m_s.clear();
        return;
    }
    CScopedCLocale c;
    char small[256];
    va_list copy;
    // vsnprintf uses up its argument list and a long result needs a second pass, so the first pass
    // reads a copy.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, pszFormat, copy);
    va_end(copy);
    if (n < 0) {
        m_s.clear();
        return;
    }
    // n leaves out the terminator, so 255 bytes still fit here, while 256 need the heap buffer of
    // 257.
    if ((size_t)n < sizeof small) {
        m_s.assign(small, n);
        return;
    }
    std::vector<char> big((size_t)n + 1);
    std::vsnprintf(big.data(), big.size(), pszFormat, args);
    m_s.assign(big.data(), n);
}

void CString::Format(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::AppendFormat(const char* pszFormat, ...) {
    CString tail;
    va_list args;
    va_start(args, pszFormat);
    tail.FormatV(pszFormat, args);
    va_end(args);
    // The tail was formatted apart, so an argument may point into this string's own text.
    m_s += tail.m_s;
}

char* CString::GetBuffer(int nMinBufLength) {
    // The added bytes count as part of the string, so GetLength reports the larger size until
    // ReleaseBuffer sets the real one.
    if (nMinBufLength > GetLength()) m_s.resize((size_t)nMinBufLength);
    return &m_s[0];
}

char* CString::GetBufferSetLength(int nNewLength) {
    m_s.resize(nNewLength > 0 ? (size_t)nNewLength : 0);
    return &m_s[0];
}

void CString::ReleaseBuffer(int nNewLength) {
    if (nNewLength < 0)
        nNewLength = (int)strnlen(m_s.c_str(), m_s.size());
    else if ((size_t)nNewLength > m_s.size())
        nNewLength = (int)m_s.size();
    m_s.resize((size_t)nNewLength);
}
