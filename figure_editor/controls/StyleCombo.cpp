/*
 * Paints drop-down lists whose entries are drawn samples of style values, one class serving every
 * kind. The kind is fixed at construction, while the variant, colours, pen width and arrow styles
 * are plain state that the painting reads. The setters only store, so they must run before the
 * items are painted, or the list must be repainted afterwards. AddItem packs a value into the item
 * data, DrawItem unpacks it and picks the drawing routine, and GetChosenStyleValue returns it to
 * the caller. The selection frame is painted last, over the sample.
 */
#include "figure_editor/controls/StyleCombo.h"

IMPLEMENT_DYNAMIC(CStyleCombo, CComboBox)

const COLORREF g_StyleStandardColors[16] = {0x000000, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF,
                                            0x00FFFF, 0xFFFFFF, 0x808080, 0x800000, 0x008000, 0x808000,
                                            0x000080, 0x800080, 0x008080, 0xC0C0C0};

namespace {

// Indexed by width value minus 1. The trailing spaces make each label four characters, so the
// digits line up when right-aligned in the fixed-pitch font.
const char16_t* const kWidthLabels[8] = {u"0.5 ", u"0.75", u"1.5 ", u"2.25",
                                         u"3.0 ", u"3.75", u"4.5 ", u"5.5 "};
// One table serves both directions: an arrow size modulo 3 picks the length factor, and the size
// divided by 3 picks the breadth factor.
const double kArrowFactors[3] = {0.7, 1.0, 1.3};
// Bounds the point array of the wavy line. At 5 pixels each, the wave ends after 80 pixels even in
// a wider item.
const int kMaxWaveSegments = 16;

int Length(LPCWSTR s) {
    int n = 0;
    while (s[n]) ++n;
    return n;
}

} // namespace

// A selected item is framed on a full draw or a selection change. An unselected one needs erasing
// only when the selection alone changed, since a full draw adds no frame to it. pOff must match
// the item's edge colour, or the erased frame stays visible.
void DrawStyleSelectionFrame(CDC* pDC, const DRAWITEMSTRUCT& dis, CBrush* pOn, CBrush* pOff) {
    const bool whole = (dis.itemAction & ODA_DRAWENTIRE) != 0;
    const bool select = (dis.itemAction & ODA_SELECT) != 0;
    if (dis.itemState & ODS_SELECTED) {
        if (whole || select) pDC->FrameRect(&dis.rcItem, pOn);
    } else if (select && !whole) {
        pDC->FrameRect(&dis.rcItem, pOff);
    }
}

// nPointSize is in tenths of a point, so 90 means 9 points. The font must be selected before the
// metrics are read, because they describe the font currently in the context.
void DrawStyleSampleText(CDC* pDC, const CRect& rc, LPCWSTR text, int nPointSize, UINT nAlign, int x) {
    CFont font;
    font.CreatePointFont(nPointSize, CString(u"ＭＳ ゴシック"), pDC);
    CFont* pOld = pDC->SelectObject(&font);
    TEXTMETRICA tm{};
    pDC->GetTextMetrics(&tm);
    const int y = (rc.top + rc.bottom) / 2;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(RGB(0, 0, 0));
    const UINT oldAlign = pDC->SetTextAlign(nAlign | TA_BASELINE);
    // Puts the middle of the character cell on y. With a height of 12 and a descent of 2 the
    // baseline lies at y + 4, so the cell reaches from y - 6 to y + 6.
    pDC->ExtTextOut(x, y + tm.tmHeight / 2 - tm.tmDescent, ETO_CLIPPED, &rc, text, (UINT)Length(text),
                    nullptr);
    pDC->SetTextAlign(oldAlign);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    // The old font goes back before the local one is destroyed, as GDI objects must not be deleted
    // while selected.
    pDC->SelectObject(pOld);
}

CStyleCombo::CStyleCombo(int nKind) : m_nKind(nKind) {}

int CStyleCombo::AddColor(COLORREF color) {
    return AddItem((int)color);
}

int CStyleCombo::AddItem(int value) {
    const int index = AddString("");
    // AddString reports failure with a negative index, which is returned unchanged and gets no
    // data.
    if (index >= 0) SetItemData(index, (DWORD_PTR)(DWORD)value);
    return index;
}

void CStyleCombo::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (lpMeasureItemStruct) lpMeasureItemStruct->itemHeight = m_nKind == kindColor ? 15 : 20;
}

// The sample is redrawn only on a full draw, whereas the frame is handled on every action. A
// missing item, reported as itemID -1, draws nothing.
void CStyleCombo::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (!lpDrawItemStruct || (int)lpDrawItemStruct->itemID < 0) return;
    const DRAWITEMSTRUCT& dis = *lpDrawItemStruct;
    CDC* pDC = CDC::FromHandle(dis.hDC);
    const CRect rc(dis.rcItem);
    const int value = (int)(DWORD)dis.itemData;
    if (dis.itemAction & ODA_DRAWENTIRE) {
        switch (m_nKind) {
        case kindColor:
            DrawColor(pDC, rc, (COLORREF)(DWORD)dis.itemData);
            break;
        case kindLine:
            // With no line colour set the sample stays blank, but the item can still be selected
            // and framed.
            if (m_crLine == STYLE_NO_COLOR) break;
            if (m_nVariant == lineTypes)
                DrawType(pDC, rc, value);
            else
                DrawWidth(pDC, rc, value);
            break;
        case kindArrow:
            DrawArrow(pDC, rc, value);
            break;
        case kindMark:
            if (m_crLine != STYLE_NO_COLOR) DrawMark(pDC, rc, value);
            break;
        case kindPattern:
            if (m_crPattern != STYLE_NO_COLOR) DrawPattern(pDC, rc, value);
            break;
        default:
            break;
        }
    }
    if (m_nKind == kindColor) {
        // The mask leaves the three colour bytes. The frame uses the inverse colour to stand out
        // from the swatch, for example black on white, and is erased with the swatch's own colour.
        const COLORREF color = (COLORREF)(DWORD)dis.itemData & 0xFFFFFF;
        CBrush on(color ^ 0xFFFFFF), off(color);
        DrawStyleSelectionFrame(pDC, dis, &on, &off);
    } else {
        CBrush on(RGB(0, 0, 0)), off(RGB(255, 255, 255));
        DrawStyleSelectionFrame(pDC, dis, &on, &off);
    }
}

void CStyleCombo::DrawColor(CDC* pDC, const CRect& rc, COLORREF color) {
    if (color == STYLE_NO_COLOR) {
        DrawStyleSampleText(pDC, rc, u"色なし", 90, TA_CENTER, (rc.left + rc.right) / 2);
        return;
    }
    CBrush brush(color);
    pDC->FillRect(&rc, &brush);
}

void CStyleCombo::DrawWidth(CDC* pDC, const CRect& rc, int value) {
    // Anything outside 2 to 8 counts as 1, which also keeps the label index within the table.
    if (value < 2 || value > 8) value = 1;
    const int y = (rc.top + rc.bottom) / 2;
    // Values 1 and 2 both draw one pixel and differ only in their labels. Value 5 draws 4 pixels
    // beside "3.0".
    CPen pen(PS_SOLID, value > 1 ? value - 1 : 1, m_crLine);
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(rc.left + 5, y);
    // The line stops 27 pixels short of the right edge to leave room for the label.
    pDC->LineTo(rc.right - 27, y);
    pDC->SelectObject(pOld);
    DrawStyleSampleText(pDC, rc, kWidthLabels[value - 1], 80, TA_RIGHT, rc.right - 2);
}

void CStyleCombo::DrawType(CDC* pDC, const CRect& rc, int value) {
    const int y = (rc.top + rc.bottom) / 2;
    const int x1 = rc.left + 5, x2 = rc.right - 5;
    if (value < 5) {
        const int style = value < 0 ? 0 : value;
        // Values 0 to 4 are pen styles as they stand, and negative ones become solid. The broken
        // styles need the thinnest pen, width 0, to keep their gaps.
        CPen pen(style, style == 0 ? 1 : 0, m_crLine);
        CPen* pOld = pDC->SelectObject(&pen);
        pDC->MoveTo(x1, y);
        pDC->LineTo(x2, y);
        pDC->SelectObject(pOld);
        return;
    }
    // The wavy line: half waves of 5 pixels, alternately above and below the line.
    POINT pts[1 + 3 * kMaxWaveSegments];
    int n = 0;
    pts[n++] = POINT{x1, y};
    // Each pass adds two control points and an end point that also starts the next curve, so n
    // stays 1 plus a multiple of 3, as PolyBezier requires. A span of 52 pixels gives 10 half
    // waves and 31 points.
    for (int i = 1; i <= kMaxWaveSegments && 5 * i < x2 - x1; ++i) {
        const int off = (i % 2) ? -2 : 2;
        const int xs = x1 + 5 * (i - 1), xe = x1 + 5 * i;
        pts[n++] = POINT{xs, y + off};
        pts[n++] = POINT{xe, y + off};
        pts[n++] = POINT{xe, y};
    }
    // Only the start point exists when the item is too narrow for a half wave.
    if (n < 4) return;
    CPen pen(PS_SOLID, 1, m_crLine);
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->PolyBezier(pts, n);
    pDC->SelectObject(pOld);
}

void CStyleCombo::DrawMark(CDC* pDC, const CRect& rc, int value) {
    const int y = (rc.top + rc.bottom) / 2;
    const int x1 = rc.left + 5, x2 = rc.right - 5;
    CPen pen(PS_SOLID, m_nPenWidth, m_crLine);
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(x1, y);
    pDC->LineTo(x2, y);
    // For an item 20 pixels high, q is 5 and p is 3. Two ticks then stand at m - 2 and m + 1,
    // three at m - 3, m and m + 3, so neighbours are 3 pixels apart in both cases.
    const int q = (rc.bottom - rc.top) / 4, p = q / 2 + 1, m = (x1 + x2) / 2;
    int xs[3];
    int count = 0;
    switch (value) {
    case 1:
        xs[count++] = m;
        break;
    case 2:
        xs[count++] = m - p / 2 - 1;
        xs[count++] = m + p / 2;
        break;
    case 3:
        xs[count++] = m - p;
        xs[count++] = m;
        xs[count++] = m + p;
        break;
    default:
        break;
    }
    for (int i = 0; i < count; ++i) {
        // LineTo leaves out its end point, so starting one pixel lower makes the tick symmetric:
        // with q = 5 it covers y - 4 to y + 4.
        pDC->MoveTo(xs[i], y - q + 1);
        pDC->LineTo(xs[i], y + q);
    }
    pDC->SelectObject(pOld);
}

void CStyleCombo::DrawPattern(CDC* pDC, const CRect& rc, int value) {
    if (value == -1) {
        DrawStyleSampleText(pDC, rc, u"ﾊﾟﾀｰﾝなし", 90, TA_CENTER, (rc.left + rc.right) / 2);
        return;
    }
    // Other values are not GDI hatch styles and leave the item empty.
    if (value < HS_HORIZONTAL || value > HS_DIAGCROSS) return;
    CRect inner(rc);
    // Keeps the one-pixel border free, so drawing or erasing the selection frame does not touch
    // the hatching.
    inner.DeflateRect(1, 1);
    CBrush brush(value, m_crPattern);
    const COLORREF oldBk = pDC->SetBkColor(RGB(255, 255, 255));
    // Opaque mode fills the gaps between the hatch lines with the background colour, here white.
    const int oldMode = pDC->SetBkMode(OPAQUE);
    pDC->FillRect(&inner, &brush);
    pDC->SetBkMode(oldMode);
    pDC->SetBkColor(oldBk);
}

// Draws a shaft with one head, at its left end for the start variants and at its right end for the
// others. The head is laid out from its tip, outer, to its base, inner, with s as the sign, so the
// same formulas serve both ends.
void CStyleCombo::DrawArrow(CDC* pDC, const CRect& rc, int value) {
    const bool sizes = m_nVariant == startSize || m_nVariant == endSize;
    const bool atStart = m_nVariant == startStyle || m_nVariant == startSize;
    const int x1 = rc.left + (sizes ? 15 : 10), x2 = rc.left + (sizes ? 45 : 50);
    const int c = (rc.top + rc.bottom) / 2 - 1;
    // The size lists show the arrow style chosen elsewhere at each size. The style lists show each
    // style at size 4, where both factors are 1.0.
    const int style = sizes ? (atStart ? m_nStartArrow : m_nEndArrow) : value;
    int size = sizes ? value : 4;
    if (size < 0 || size > 8) size = 4;

    CPen shaftPen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen thinPen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush fill(RGB(0, 0, 0));
    CPen* pOldPen = pDC->SelectObject(&shaftPen);
    CBrush* pOldBrush = pDC->SelectObject(&fill);
    // The corner forms move the shaft 4 pixels off the centre, down for 5 and up for 6.
    const int d = style == 5 ? 4 : style == 6 ? -4 : 0;
    pDC->MoveTo(x1 + 2, c + d);
    pDC->LineTo(x2 - 2, c + d);

    // An item from 0 to 20 gives c = 9, top = 3, bottom = 14 and k = 11. Size 0 then shortens the
    // head to 7 pixels and narrows it to 5 through 12. The length uses k, taken before the breadth
    // is scaled, so the two factors stay independent.
    int top = c - (rc.bottom - rc.top) / 4 - 1, bottom = c + (rc.bottom - rc.top) / 4;
    const int k = bottom - top;
    const int s = atStart ? 1 : -1; // toward the shaft
    const int outer = atStart ? x1 : x2 + 1;
    int inner = outer + s * k;
    const double lf = kArrowFactors[size % 3], bf = kArrowFactors[size / 3];
    if (lf != 1.0) inner = outer + s * (int)(k * lf);
    if (bf != 1.0) {
        const double h = (bottom - top) * bf / 2;
        top = (top + bottom) / 2 - (int)h;
        bottom = top + (int)(2 * h);
    }
    const int mid = (top + bottom) / 2, mx = (outer + inner) / 2;

    // The fifth point repeats the first to close the Polyline; Polygon closes itself and takes
    // four. The thin pen stays selected afterwards.
    auto filled = [&](POINT a, POINT b, POINT e, POINT f) {
        POINT pts[5] = {a, b, e, f, a};
        pDC->SelectObject(&thinPen);
        const int oldFill = pDC->SetPolyFillMode(WINDING);
        pDC->Polygon(pts, 4);
        pDC->Polyline(pts, 5);
        pDC->SetPolyFillMode(oldFill);
    };
    switch (style) {
    case 1:
        filled({outer, mid}, {inner, top}, {inner, mid}, {inner, bottom});
        break;
    case 2:
        // The open head is drawn with the 2-pixel shaft pen, which is still selected here.
        pDC->MoveTo(outer, mid);
        pDC->LineTo(inner, top);
        pDC->MoveTo(outer, mid);
        pDC->LineTo(inner, bottom);
        break;
    case 3:
        filled({outer, mid}, {inner, top}, {mx, mid}, {inner, bottom});
        break;
    case 4:
        filled({outer, mid}, {mx, top}, {inner, mid}, {mx, bottom});
        break;
    case 5:
    case 6: {
        // The corner forms: 6 is 5 mirrored about the head's centre line.
        const bool up = style == 5;
        const int edge = up ? top : bottom, far = up ? bottom : top;
        POINT pts[3];
        if (sizes) {
            // In the size lists the corner grows by one pixel per size: size 0 gives a vertical
            // leg of 5 pixels and size 8 one of 13.
            const int e = size + 5;
            const int level = up ? bottom - e : top + e;
            pts[0] = POINT{outer + s * 3, level};
            pts[1] = POINT{outer + s * (e + 1), level};
            pts[2] = POINT{outer + s * (e + 1), far};
        } else {
            pts[0] = POINT{outer + s * 3, edge};
            pts[1] = POINT{inner + s, edge};
            pts[2] = POINT{inner + s, far};
        }
        pDC->SelectObject(&thinPen);
        pDC->Polyline(pts, 3);
        break;
    }
    default:
        break;
    }
    // The original brush and pen return before the local ones are destroyed, whichever pen was
    // selected last.
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

// On FALSE, value is left untouched. The separate result is needed because -1 is itself a valid
// entry, the one for no pattern; the casts bring its sign back.
BOOL GetChosenStyleValue(const CStyleCombo* pCombo, int& value) {
    if (!pCombo || !pCombo->m_hWnd || pCombo->GetCurSel() < 0) return FALSE;
    value = (int)(DWORD)pCombo->GetItemData(pCombo->GetCurSel());
    return TRUE;
}

void AttachStyleCombo(CStyleCombo*& pCombo, int nKind, int nVariant, UINT nID, CWnd* pParent) {
    // The pointer must be null or own a picker made with new, since whatever it holds is deleted
    // first.
    delete pCombo;
    pCombo = new CStyleCombo(nKind);
    pCombo->SetVariant(nVariant);
    pCombo->SubclassDlgItem(nID, pParent);
}
