#include "gui/controls/MenuItemDrawing.h"

#include "platform/afxwin/Icon.h"

#include <QImage>

namespace {

// The caption without its "&" marks and the position of the marked character (-1 for none).
CString PlainCaption(const CString& text, int* marked) {
    CString out;
    *marked = -1;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c == '&' && i + 1 < text.GetLength()) {
            ++i;
            if (text[i] != '&' && *marked < 0) *marked = out.GetLength();
        }
        out += text[i];
    }
    return out;
}

// The bytes of one cp932 character starting at byte i.
int CharBytes(const CString& s, int i) {
    const unsigned char c = (unsigned char)s[i];
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    return lead && i + 1 < s.GetLength() ? 2 : 1;
}

} // namespace

// An embossed grey shape of the icon's ink.
HICON DisabledIcon(HICON hIcon) {
    const QImage src = QmIconImage(hIcon).convertToFormat(QImage::Format_ARGB32);
    if (src.isNull()) return nullptr;
    QImage out(src.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const QRgb light = (QRgb)GetSysColor(COLOR_BTNHIGHLIGHT), dark = (QRgb)GetSysColor(COLOR_GRAYTEXT);
    auto rgb = [](COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); };
    for (int pass = 0; pass < 2; ++pass)
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x) {
                const QRgb px = src.pixel(x, y);
                if (qAlpha(px) < 128 || qGray(px) > 192) continue;
                const int dx = pass == 0 ? x + 1 : x, dy = pass == 0 ? y + 1 : y;
                if (dx < out.width() && dy < out.height())
                    out.setPixel(dx, dy, pass == 0 ? rgb(light) : rgb(dark));
            }
    return QmCreateIcon(out);
}

void Sunken(CDC* pDC, const RECT& r) {
    pDC->Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}

void Raised(CDC* pDC, const RECT& r) {
    pDC->Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

void Dither(CDC* pDC, const RECT& r) {
    pDC->FillSolidRect(&r, GetSysColor(COLOR_MENU));
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if ((x + y) & 1) pDC->SetPixel(x, y, light);
}

SIZE MeasureMenuCaption(CDC* pDC, const CString& text) {
    int marked = -1;
    const CString plain = PlainCaption(text, &marked);
    TEXTMETRICA tm{};
    pDC->GetTextMetrics(&tm);
    SIZE size = pDC->GetTextExtent(plain.GetString(), plain.GetLength());
    if (size.cy < tm.tmHeight) size.cy = tm.tmHeight;
    return size;
}

SIZE DrawMenuCaption(CDC* pDC, const CString& text, const RECT& rect, BOOL rightAligned) {
    int marked = -1;
    const CString plain = PlainCaption(text, &marked);
    const SIZE size = MeasureMenuCaption(pDC, text);
    const int x = rightAligned ? rect.right - size.cx : rect.left;
    const int y = rect.top + (rect.bottom - rect.top - size.cy) / 2;
    const UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
    pDC->TextOut(x, y, plain.GetString(), plain.GetLength());
    if (marked >= 0 && marked < plain.GetLength()) {
        const SIZE before = pDC->GetTextExtent(plain.GetString(), marked);
        const SIZE mark = pDC->GetTextExtent(plain.GetString() + marked, CharBytes(plain, marked));
        TEXTMETRICA tm{};
        pDC->GetTextMetrics(&tm);
        const int line = y + tm.tmAscent + 1;
        CPen pen(PS_SOLID, 1, pDC->GetTextColor());
        CPen* pOld = pDC->SelectObject(&pen);
        pDC->MoveTo(x + before.cx, line);
        pDC->LineTo(x + before.cx + mark.cx, line);
        pDC->SelectObject(pOld);
    }
    pDC->SetTextAlign(oldAlign);
    return size;
}
