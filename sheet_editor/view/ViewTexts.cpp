/*
 * Converts UTF-16 text to a CString in the ANSI code page.
 */
#include "sheet_editor/view/ViewTexts.h"

#include "platform/win/CodePage.h"

#include <vector>

CString ViewText(const WCHAR* text) {
    // Length -1 makes both calls include the closing null.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return CString();
    std::vector<char> out((size_t)bytes);
    WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), bytes, nullptr, nullptr);
    return CString(out.data());
}
