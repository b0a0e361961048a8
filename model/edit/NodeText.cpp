#include "model/edit/NodeText.h"

#include "model/core/Switches.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/CodePage.h"

#include <vector>

namespace {

// The text in cp932 when the multibyte path is on and every character has a cp932 form. A
// character without one (the arc accent, the vertical braces) would come out as "?": it takes
// the wide path instead.
bool AnsiForm(const CStringW& text, std::vector<char>& out) {
    if (UseWideTextOut || text.GetLength() == 0) return false;
    out.resize((size_t)text.GetLength() * 2 + 1);
    BOOL lost = FALSE;
    const int n = ::WideCharToMultiByte(932, 0, text.GetString(), text.GetLength(), out.data(),
                                        (int)out.size(), nullptr, &lost);
    if (n <= 0 || lost) return false;
    out.resize((size_t)n);
    return true;
}

} // namespace

BOOL NodeTextExtent(HDC hdc, const CStringW& text, SIZE* size) {
    std::vector<char> ansi;
    if (AnsiForm(text, ansi)) return ::GetTextExtentPoint32A(hdc, ansi.data(), (int)ansi.size(), size);
    return ::GetTextExtentPoint32W(hdc, text.GetString(), text.GetLength(), size);
}

BOOL NodeTextOut(HDC hdc, int x, int y, const CStringW& text) {
    std::vector<char> ansi;
    if (AnsiForm(text, ansi)) return ::TextOutA(hdc, x, y, ansi.data(), (int)ansi.size());
    return ::TextOutW(hdc, x, y, text.GetString(), text.GetLength());
}

BOOL CNodeTextRun::Add(int x, int y, const CStringW& text, COLORREF color) {
    const int n = text.GetLength();
    const LPCWSTR s = text.GetString();
    const bool one = n == 1 ? !(s[0] >= 0xD800 && s[0] < 0xE000)
                            : n == 2 && s[0] >= 0xD800 && s[0] < 0xDC00 && s[1] >= 0xDC00 && s[1] < 0xE000;
    if (!UseWideTextOut || !one) return FALSE;
    if (!m_items.empty() && (color != m_color || y != m_items.back().y)) Flush();
    m_color = color;
    m_items.push_back(POLYTEXTW{x, y, (UINT)n, s, 0, RECT{0, 0, 0, 0}, nullptr});
    return TRUE;
}

void CNodeTextRun::Flush() {
    if (m_items.empty()) return;
    ::SetTextColor(m_hDC, m_color);
    ::PolyTextOutW(m_hDC, m_items.data(), (int)m_items.size());
    m_items.clear();
}
