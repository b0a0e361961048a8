/*
 * Converts text both ways between the ANSI code page and Qt strings, asking for the needed length
 * first and filling a buffer of that size, and takes the message out of an exception.
 */
#include "platform/ole/OleText.h"

#include "platform/afx/Exception.h"
#include "platform/win/CodePage.h"

#include <string>

namespace ole {

QString FromAnsi(const CString& s) {
    if (s.IsEmpty()) return QString();
    const int n = MultiByteToWideChar(CP_ACP, 0, s.GetString(), s.GetLength(), nullptr, 0);
    std::u16string w((size_t)n, u'\0');
    MultiByteToWideChar(CP_ACP, 0, s.GetString(), s.GetLength(), w.data(), n);
    return QString::fromUtf16(w.data(), n);
}

CString ToAnsi(const QString& s) {
    if (s.isEmpty()) return CString();
    const auto* w = reinterpret_cast<const WCHAR*>(s.utf16());
    const int n = WideCharToMultiByte(CP_ACP, 0, w, (int)s.size(), nullptr, 0, nullptr, nullptr);
    std::string a((size_t)n, '\0');
    WideCharToMultiByte(CP_ACP, 0, w, (int)s.size(), a.data(), n, nullptr, nullptr);
    return CString(a);
}

CString ExceptionText(CException* e) {
    char buf[512] = {};
    e->GetErrorMessage(buf, sizeof buf);
    // Deleted only after the message has been read; callers must not use the exception afterwards.
    e->Delete();
    return CString(buf);
}

} // namespace ole
