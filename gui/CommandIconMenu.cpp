#include "gui/CommandIconMenu.h"

#include "gui/PickerTables.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/Wnd.h"

#include <QImage>

namespace {

const int kIconCell = 20;  // the icon cell at the item's left
const int kTextLeft = 24;  // text starts this far in
const int kTextRight = 20; // and ends this far before the right edge

// The icon in the system's disabled look: an embossed grey shape of its ink.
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

// Every pixel whose x + y is odd in the button-highlight colour, the others in the menu colour.
void Dither(CDC* pDC, const RECT& r) {
    pDC->FillSolidRect(&r, GetSysColor(COLOR_MENU));
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if ((x + y) & 1) pDC->SetPixel(x, y, light);
}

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

CCommandIconMenu::CCommandIconMenu(CMenuIconTable* pIcons, CMenuCaptionTable* pCaptions)
    : m_pIcons(pIcons), m_pCaptions(pCaptions), m_menuFont(), m_nMenuHeight(19),
      m_hCheckIcon(CreateCommandIcon(293)) {
    // The menu font is the GUI font; a menu line is its height and a margin.
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof m_menuFont, &m_menuFont);
    const int fontHeight = m_menuFont.lfHeight < 0 ? -m_menuFont.lfHeight : m_menuFont.lfHeight;
    if (fontHeight > 0) m_nMenuHeight = fontHeight + 8;
}

CCommandIconMenu::~CCommandIconMenu() {
    if (m_hCheckIcon) DestroyIcon(m_hCheckIcon);
}

void CCommandIconMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    if (!lpMIS) return;
    if (lpMIS->itemID == 0) {
        lpMIS->itemWidth = 18;
        lpMIS->itemHeight = (UINT)(m_nMenuHeight / 2);
        return;
    }
    const CString caption = m_pCaptions ? m_pCaptions->GetCaption((int)lpMIS->itemData) : CString();
    CFont font;
    font.CreateFontIndirect(&m_menuFont);
    CDC dc; // measured as on the screen: a memory context of the screen's resolution
    dc.CreateCompatibleDC(nullptr);
    CFont* pOld = dc.SelectObject(&font);
    const SIZE size = MeasureMenuCaption(&dc, caption);
    dc.SelectObject(pOld);
    lpMIS->itemWidth = (UINT)(size.cx + 42);
    lpMIS->itemHeight = 20;
}

void CCommandIconMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (!lpDIS || !lpDIS->hDC) return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const RECT item = lpDIS->rcItem;
    const UINT state = lpDIS->itemState;
    const bool checked = (state & ODS_CHECKED) != 0;
    const bool disabled = (state & (ODS_GRAYED | ODS_DISABLED)) != 0;
    const bool highlighted = (state & ODS_SELECTED) != 0;

    HICON hIcon = m_pIcons ? m_pIcons->Lookup((int)lpDIS->itemID) : nullptr;
    if (checked && !hIcon) hIcon = m_hCheckIcon;
    const RECT cell = {item.left, item.top, item.left + kIconCell, item.bottom};
    const RECT rest = {item.left + kIconCell, item.top, item.right, item.bottom};
    const COLORREF menu = GetSysColor(COLOR_MENU), high = GetSysColor(COLOR_HIGHLIGHT);

    COLORREF textColor = GetSysColor(COLOR_MENUTEXT);
    bool embossed = false, greyIcon = false;
    if (checked) {
        if (!highlighted) {
            Dither(pDC, cell);
            pDC->FillSolidRect(&rest, menu);
        } else {
            pDC->FillSolidRect(&cell, menu);
            pDC->FillSolidRect(&rest, high);
            textColor = disabled ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_HIGHLIGHTTEXT);
            greyIcon = disabled;
        }
        Sunken(pDC, cell);
    } else {
        const RECT& area = hIcon ? rest : item;
        if (hIcon) pDC->FillSolidRect(&cell, menu);
        pDC->FillSolidRect(&area, highlighted ? high : menu);
        if (disabled) {
            greyIcon = true;
            embossed = !highlighted;
            textColor = GetSysColor(COLOR_GRAYTEXT);
        } else if (highlighted) {
            textColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
            if (hIcon) Raised(pDC, cell);
        }
    }

    if (hIcon) {
        HICON hDraw = greyIcon ? DisabledIcon(hIcon) : hIcon;
        if (hDraw) DrawIconEx(lpDIS->hDC, item.left + 1, item.top + 2, hDraw, 16, 15, 0, nullptr, DI_NORMAL);
        if (hDraw && hDraw != hIcon) DestroyIcon(hDraw);
    }

    const CString caption = m_pCaptions ? m_pCaptions->GetCaption((int)lpDIS->itemData) : CString();
    const int tab = caption.Find('\t');
    const CString left = tab >= 0 ? caption.Left(tab) : caption;
    const CString right = tab >= 0 ? caption.Mid(tab + 1) : CString();
    CFont font;
    font.CreateFontIndirect(&m_menuFont);
    CFont* pOld = pDC->SelectObject(&font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->GetTextColor();
    RECT text = {item.left + kTextLeft, item.top, item.right - kTextRight, item.bottom};
    if (embossed) {
        RECT shifted = text;
        OffsetRect(&shifted, 1, 1);
        pDC->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawMenuCaption(pDC, left, shifted, FALSE);
        if (!right.IsEmpty()) DrawMenuCaption(pDC, right, shifted, TRUE);
    }
    pDC->SetTextColor(textColor);
    DrawMenuCaption(pDC, left, text, FALSE);
    if (!right.IsEmpty()) DrawMenuCaption(pDC, right, text, TRUE);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(pOld);
}

void CCommandIconMenu::MakeOwnerDrawn(CMenu* pPopup, CMenuCaptionTable* pCaptions) {
    if (!pPopup || !pCaptions) return;
    const int count = (int)pPopup->GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        const UINT id = pPopup->GetMenuItemID(i);
        if (id == 0 || IsPickerCommand(id)) continue;
        CMenu* pSub = pPopup->GetSubMenu(i);
        if (pSub) MakeOwnerDrawn(pSub, pCaptions);
        CString caption;
        pPopup->GetMenuString((UINT)i, caption, MF_BYPOSITION);
        if (caption.IsEmpty()) continue;
        const int index = pCaptions->FindOrAdd(caption);
        if (index < 0) continue;
        const UINT state =
            pPopup->GetMenuState((UINT)i, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
        if (pSub)
            pPopup->ModifyMenu((UINT)i, MF_BYPOSITION | MF_POPUP | MF_OWNERDRAW | state,
                               (UINT_PTR)pSub->GetSafeHmenu(), reinterpret_cast<LPCTSTR>((ULONG_PTR)index));
        else
            pPopup->ModifyMenu((UINT)i, MF_BYPOSITION | MF_OWNERDRAW | state, id,
                               reinterpret_cast<LPCTSTR>((ULONG_PTR)index));
    }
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
