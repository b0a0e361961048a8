// Small helpers for the drawing tests: a white image context and pixel probes.
#pragma once
#include <QImage>

#include "platform/gdi/Gdi.h"
#include "platform/win/Win.h"

#include <cstring>
#include <string>
#include <vector>

// A memory context holding a white colour bitmap of the given size.
struct ImageDC {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    ImageDC(int w, int h, int bitsPixel = 32) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(w, h, 1, bitsPixel, nullptr);
        old = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, w, h, WHITENESS);
    }
    ~ImageDC() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    const QImage& image() const { return *GetDCImage(dc); }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    bool ink(int x, int y) const { return (at(x, y) & 0xFFFFFF) != 0xFFFFFF; }
    // The box around every non-white pixel (empty when none).
    RECT inkBox() const {
        const QImage& img = image();
        RECT r{img.width(), img.height(), -1, -1};
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        if (r.right < 0) r = RECT{0, 0, 0, 0};
        return r;
    }
    // One text row per image row: '#' ink, '.' white.
    std::string row(int y, int x0, int n) const {
        std::string s;
        for (int x = x0; x < x0 + n; ++x) s += ink(x, y) ? '#' : '.';
        return s;
    }
};

// A UTF-8 literal as a cp932 byte string.
inline std::string Ansi(const char* utf8) {
    QString s = QString::fromUtf8(utf8);
    std::u16string w(reinterpret_cast<const char16_t*>(s.utf16()), (size_t)s.size());
    char buf[256] = {};
    int n = WideCharToMultiByte(CP_ACP, 0, w.c_str(), (int)w.size(), buf, sizeof buf, nullptr, nullptr);
    return std::string(buf, (size_t)std::max(n, 0));
}
