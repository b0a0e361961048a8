/*
 * Builds owner-drawn popup menus from the picker id tables and paints their items. Building a menu
 * appends one item per id; when an item has to be shown, MeasureItem gives its size and DrawItem
 * clears it, turns the id back into a colour, shading or line style through the same tables, and
 * paints that. The template menu instead stores each item's position, which indexes the icons made
 * while the menu was built.
 */
#include "gui/PickerMenus.h"

#include "gui/MenuIconTable.h"
#include "model/draw/GdiResourceSet.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/Wnd.h"
#include "platform/win/MulDiv.h"

#include <vector>

namespace {

const int kCheckRoom = 13;

void RaisedFrame(CDC* pDC, const RECT& r) {
    pDC->Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

// Appends the ids as owner-drawn items whose data is the id itself (or the position).
BOOL AppendChoices(CMenu* pMenu, const UINT* ids, int count, bool dataIsPosition) {
    if (!pMenu->CreatePopupMenu()) return FALSE;
    // With MF_OWNERDRAW the last argument is no text but a value that comes back as itemData when
    // the item is measured or drawn.
    for (int i = 0; i < count; ++i)
        pMenu->AppendMenu(MF_OWNERDRAW, ids[i],
                          reinterpret_cast<LPCTSTR>((ULONG_PTR)(dataIsPosition ? (UINT)i : ids[i])));
    return TRUE;
}

void FillBackground(CDC* pDC, const RECT& r) {
    pDC->FillSolidRect(&r, pDC->GetBkColor());
}

RECT Swatch(const RECT& item) {
    // An item of 18 by 16 at the origin gives the swatch (2, 2) to (14, 14), clear of the frame at
    // the item's edge.
    return RECT{item.left + 2, item.top + 2, item.left + 14, item.bottom - 2};
}

} // namespace

int PickerItemWidth(int measured) {
    return measured + kCheckRoom;
}

// --- colours

BOOL CColorPickerMenu::Build(int kind) {
    const UINT* ids = nullptr;
    const int n = GetColorPickerIds(kind, &ids);
    return AppendChoices(this, ids, n, false);
}

COLORREF CColorPickerMenu::GetColor(UINT id) {
    return GetPickerColor(id, GetSysColor(COLOR_WINDOWTEXT));
}

void CColorPickerMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    lpMIS->itemWidth = (UINT)PickerItemWidth(5);
    lpMIS->itemHeight = 16;
}

void CColorPickerMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    // Draws only items whose data is their own id, as AppendChoices stores it when dataIsPosition
    // is false.
    if (!lpDIS || lpDIS->itemData != lpDIS->itemID) return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    FillBackground(pDC, lpDIS->rcItem);
    if (lpDIS->itemState & ODS_SELECTED) RaisedFrame(pDC, lpDIS->rcItem);
    CBrush brush(GetColor(lpDIS->itemID));
    const RECT swatch = Swatch(lpDIS->rcItem);
    pDC->FillRect(&swatch, &brush);
}

// --- shadings

BOOL CShadingPickerMenu::Build() {
    const UINT* ids = nullptr;
    const int n = GetShadingPickerIds(&ids);
    return AppendChoices(this, ids, n, false);
}

int CShadingPickerMenu::GetKind(UINT id) {
    return GetPickerShadingKind(id);
}

void CShadingPickerMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    lpMIS->itemWidth = (UINT)PickerItemWidth(5);
    lpMIS->itemHeight = 16;
}

void CShadingPickerMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (!lpDIS) return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    FillBackground(pDC, lpDIS->rcItem);
    const int kind = GetKind(lpDIS->itemID);
    // Kinds 1 to 6 use the pattern brushes 0 to 5; kind 0, which an unknown id also gives, has no
    // swatch.
    if (kind >= 1 && kind <= 6) {
        if (CBrush* pBrush = GetPatternBrush(kind - 1)) {
            const RECT swatch = Swatch(lpDIS->rcItem);
            pDC->FillRect(&swatch, pBrush);
        }
    }
    if (lpDIS->itemState & ODS_SELECTED) RaisedFrame(pDC, lpDIS->rcItem);
}

// --- line styles

CLinePickerMenu::CLinePickerMenu() {
    // Made once and lent to DrawLineStyleSample for each thick sample, so it has to live as long
    // as the menu.
    m_pen.CreatePen(PS_SOLID, MulDiv(96, 3, 144), RGB(0, 0, 0));
}

BOOL CLinePickerMenu::Build(int kind) {
    const UINT* ids = nullptr;
    const int n = GetLinePickerIds(kind, &ids);
    return AppendChoices(this, ids, n, false);
}

int CLinePickerMenu::GetStyle(UINT id) {
    return GetPickerLineStyle(id);
}

void CLinePickerMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    lpMIS->itemWidth = (UINT)PickerItemWidth(32);
    lpMIS->itemHeight = 16;
}

void CLinePickerMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (!lpDIS) return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    FillBackground(pDC, lpDIS->rcItem);
    DrawLineStyleSample(pDC, lpDIS->rcItem, GetStyle(lpDIS->itemID), &m_pen);
    if (lpDIS->itemState & ODS_SELECTED) RaisedFrame(pDC, lpDIS->rcItem);
}

void DrawLineStyleSample(CDC* pDC, const RECT& r, int style, CPen* pThick) {
    const int h = r.bottom - r.top, w = r.right - r.left, mid = r.top + h / 2;
    CPen* pen = nullptr;
    switch (style) {
    case 1:
    // Styles 1 and 2 share this pen; the drawing below makes the second a double line.
    case 2:
        pen = CPen::FromHandle((HPEN)GetStockObject(BLACK_PEN));
        break;
    case 3:
        pen = pThick;
        break;
    case 4:
        pen = GetDashPen(RGB(0, 0, 0));
        break;
    case 5:
        pen = GetDotPen(RGB(0, 0, 0));
        break;
    case 6:
        pen = GetDashDotPen(RGB(0, 0, 0));
        break;
    case 7:
        pen = GetDashDotDotPen(RGB(0, 0, 0));
        break;
    case 8:
        pen = GetSolidPen(RGB(0, 0, 0));
        break;
    default: {
        // No line: the word for none.
        const WCHAR none[] = u"なし";
        TEXTMETRICA tm{};
        pDC->GetTextMetrics(&tm);
        // The mode and the alignment are put back afterwards, since the DC belongs to the caller.
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        const UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
        pDC->TextOut(r.left, r.top + (h - tm.tmHeight) / 2, none, 2);
        pDC->SetTextAlign(oldAlign);
        pDC->SetBkMode(oldMode);
        return;
    }
    }
    // Style 3 without a thick pen from the caller ends here and draws nothing.
    if (!pen) return;
    CPen* pOld = pDC->SelectObject(pen);
    if (style == 2) {
        // For a height of 16 the step is 3, so the two lines lie 6 and 9 below the top.
        for (int k : {2, 3}) {
            pDC->MoveTo(r.left, r.top + k * (h / 5));
            pDC->LineTo(r.right, r.top + k * (h / 5));
        }
    } else if (style == 8) {
        const int s = h / 5;
        // A rectangle less than 5 high has a step of 0, which must not be divided by; no wave is
        // drawn then. A width of 45 with step 3 gives 15 curves.
        const int n = s > 0 ? w / s : 0;
        if (n > 0) {
            std::vector<POINT> pts;
            // PolyBezier takes one starting point and then three points per curve, so 15 curves
            // need 46.
            pts.reserve((size_t)(3 * n + 1));
            const int ya = r.top + 2 * s, yb = r.bottom - 2 * s;
            pts.push_back(POINT{r.left, ya});
            for (int i = 0; i < n; ++i) {
                // Even curves run from ya to yb and odd ones back. Both control points sit at the
                // middle x, one on each level, so the curves leave and arrive level and join
                // smoothly. With height 16 and step 3 at the origin, the first goes from (0, 6) by
                // (1, 6) and (1, 10) to (3, 10).
                const int x0 = r.left + i * s, y0 = i % 2 ? yb : ya, y1 = i % 2 ? ya : yb;
                pts.push_back(POINT{x0 + s / 2, y0});
                pts.push_back(POINT{x0 + s / 2, y1});
                pts.push_back(POINT{x0 + s, y1});
            }
            pDC->PolyBezier(pts.data(), (int)pts.size());
        }
    } else {
        pDC->MoveTo(r.left, mid);
        pDC->LineTo(r.right, mid);
    }
    // The pen must not stay selected in the caller's DC.
    pDC->SelectObject(pOld);
}

// --- formula templates

CTemplatePickerMenu::~CTemplatePickerMenu() {
    for (HICON h : m_icons)
        if (h) DestroyIcon(h);
}

BOOL CTemplatePickerMenu::BuildPickerMenu(int group) {
    const UINT* ids = nullptr;
    const int n = GetTemplateGroupIds(group, &ids);
    // A group outside the table has a count of 0 and makes no menu.
    if (n <= 0 || !CreatePopupMenu()) return FALSE;
    for (int i = 0; i < n; ++i) {
        // A null icon is stored too, so that the positions in m_icons stay those of the items.
        m_icons.push_back(CreateCommandIcon(ids[i], 24, 23));
        AppendMenu(MF_OWNERDRAW, ids[i], reinterpret_cast<LPCTSTR>((ULONG_PTR)i));
    }
    return TRUE;
}

void CTemplatePickerMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    lpMIS->itemWidth = (UINT)PickerItemWidth(12);
    lpMIS->itemHeight = 24;
}

void CTemplatePickerMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (!lpDIS) return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    pDC->FillSolidRect(&lpDIS->rcItem, GetSysColor(COLOR_BTNFACE));
    // The frame is drawn for a full redraw or a change of selection, not for a change of focus
    // alone.
    if ((lpDIS->itemState & ODS_SELECTED) && (lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        RaisedFrame(pDC, lpDIS->rcItem);
    const size_t pos = (size_t)lpDIS->itemData;
    if (pos < m_icons.size() && m_icons[pos])
        DrawIconEx(lpDIS->hDC, lpDIS->rcItem.left, lpDIS->rcItem.top, m_icons[pos], 24, 23, 0, nullptr,
                   DI_NORMAL);
}
