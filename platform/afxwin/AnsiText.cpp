/*
 * Converts text between cp932 and UTF-16, and translates positions by measuring the converted
 * length of the text before them.
 */
#include "platform/afxwin/AnsiText.h"

#include "platform/win/CodePage.h"

#include <algorithm>
#include <cstring>
#include <vector>

QString QStringFromAnsi(const char* cp932, int bytes) {
    if (!cp932) return QString();
    if (bytes < 0) bytes = (int)std::strlen(cp932);
    if (bytes == 0) return QString();
    // No cp932 byte yields more than one UTF-16 unit, so this is enough room.
    std::vector<WCHAR> w((size_t)bytes + 1);
    int n = MultiByteToWideChar(CP_ACP, 0, cp932, bytes, w.data(), (int)w.size());
    return QString::fromUtf16(w.data(), n);
}

CString AnsiFromQString(const QString& s) {
    if (s.isEmpty()) return CString();
    const int units = (int)s.size();
    std::vector<char> a((size_t)units * 2 + 1);
    int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(s.utf16()), units, a.data(),
                                (int)a.size(), nullptr, nullptr);
    return CString(a.data(), n);
}

int AnsiLength(const QString& s) {
    return AnsiFromQString(s).GetLength();
}

int AnsiOffsetToIndex(const QString& s, int bytes) {
    int b = 0, i = 0;
    while (i < s.size() && b < bytes) {
        // A surrogate pair is measured whole, since its halves mean nothing alone. An offset
        // inside a character rounds up: in a two-byte character followed by "b", offsets 1 and 2
        // both give index 1.
        const int n = (s[i].isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
        b += AnsiLength(s.mid(i, n));
        i += n;
    }
    return i;
}

int IndexToAnsiOffset(const QString& s, int index) {
    return AnsiLength(s.left(std::max(0, std::min(index, (int)s.size()))));
}
