// The model's text: a UTF-16 string that is also an archivable object. Lengths and indexes
// are in code units. Stored as a 32-bit byte count (2 x length + 2) and the UTF-16LE units
// with a terminating 0 unit.
#pragma once
#include "platform/afx/Archive.h"
#include "platform/afx/Object.h"

#include <cstdarg>
#include <string>

class CStringW : public CObject {
    DECLARE_SERIAL(CStringW)
public:
    CStringW() = default;
    CStringW(WCHAR ch);            // one unit, also for 0
    CStringW(const WCHAR* psz);    // NUL-terminated UTF-16
    CStringW(const char* pszAnsi); // NUL-terminated cp932
    CStringW(const WCHAR* pch, int nLength);
    CStringW(const CStringW& src) : CObject(), m_text(src.m_text) {}
    CStringW(CStringW&& src) noexcept : CObject(), m_text(std::move(src.m_text)) {}
    ~CStringW() override;

    CStringW& operator=(const CStringW& src);
    CStringW& operator=(CStringW&& src) noexcept;
    CStringW& operator=(WCHAR ch);
    CStringW& operator=(const WCHAR* psz);
    CStringW& operator=(const char* pszAnsi);
    CStringW& operator+=(const CStringW& s);
    CStringW& operator+=(const WCHAR* psz);
    CStringW& operator+=(WCHAR ch);
    friend CStringW operator+(const CStringW& a, const CStringW& b);
    void Empty();

    int GetLength() const { return (int)m_text.size(); }
    BOOL IsEmpty() const { return m_text.empty(); }
    // Never null; the text is always followed by a 0 unit.
    const WCHAR* GetString() const { return m_text.empty() ? u"" : m_text.c_str(); }
    // 0 for an index outside 0..length-1.
    WCHAR GetAt(int nIndex) const;
    // The cp932 form, cached in the object until the next call or its destruction.
    const char* GetAnsi() const;
    // New zero-filled copies, null for an empty string; free them with delete[].
    WCHAR* AllocWideCopy() const;
    char* AllocAnsiCopy() const;

    // Ordinal, code unit by code unit.
    int Compare(const WCHAR* psz) const;
    int Compare(const CStringW& s) const { return Compare(s.GetString()); }
    friend bool operator==(const CStringW& a, const CStringW& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CStringW& a, const WCHAR* b) { return a.Compare(b) == 0; }
    friend bool operator==(const WCHAR* a, const CStringW& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CStringW& a, const CStringW& b) { return a.m_text != b.m_text; }
    friend bool operator!=(const CStringW& a, const WCHAR* b) { return a.Compare(b) != 0; }
    friend bool operator<(const CStringW& a, const CStringW& b) { return a.m_text < b.m_text; }

    int Find(WCHAR ch) const { return Find(ch, 0); }
    int Find(WCHAR ch, int nStart) const;
    int Find(const WCHAR* pszSub) const;
    int FindOneOf(const WCHAR* pszSet) const;
    int FindOneNotOf(const WCHAR* pszSet) const;

    CStringW Mid(int nFirst, int nCount) const;
    CStringW Mid(int nFirst) const { return Mid(nFirst, GetLength()); }
    CStringW Left(int nCount) const;
    CStringW Right(int nCount) const;
    int Delete(int nIndex, int nCount = 1);
    void TrimLeft();
    void TrimRight();
    void MakeLower();
    void MakeUpper();

    BOOL IsBlank() const;
    BOOL IsDigits() const;
    BOOL IsOperatorText() const;
    BOOL IsNoLineStartText() const;
    BOOL IsLetterText() const;

    // Loading never throws: a failure leaves the text as it was and the archive wherever the
    // failure left it.
    void Serialize(CArchive& ar) override;

    const std::u16string& str() const { return m_text; }

private:
    void DropAnsi() const;

    std::u16string m_text;
    mutable char* m_pAnsi = nullptr;
};

// Wide printf into out; the output is never cut. Conversions (flags "-+ #0", widths and
// precisions, also "*"): d i u o x X with h, l (32 bits, as the stored data was written),
// ll or I64 (64 bits), z; f F e E g G a A in the C locale; c and s take UTF-16 (a char16_t
// unit, a const char16_t* text; also with l or w); C, S, hc and hs take cp932 (char, const
// char*); p; %%. %n writes nothing; an unknown conversion is copied as it stands.
void Format(CStringW& out, const WCHAR* pszFormat, ...);
void FormatV(CStringW& out, const WCHAR* pszFormat, va_list args);
