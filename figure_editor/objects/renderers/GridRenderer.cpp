// The lattice of equal cells and the number line with its ticks and numeric labels.
#include "figure_editor/objects/renderers/GridRenderer.h"
#include "figure_editor/objects/renderers/RendererDrawing.h"
#include "platform/win/CodePage.h"
#include "platform/win/MulDiv.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using renderer::At;
using renderer::Clamp32;
using renderer::Trunc;

namespace {

// The face of a new renderer's label font record, in cp932.
const char kDefaultLabelFace[] =
    "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e"; // ＭＳ Ｐゴシック
// The automatic label font: Latin numerals in a serif face.
const char kAutoLabelFace[] = "Times New Roman";
constexpr BYTE kAutoLabelCharSet = 128;         // Shift-JIS
constexpr BYTE kAutoLabelPitchAndFamily = 0x10; // Roman, default pitch
// Labels grow to 1.2 unit widths where the band leaves more room than a unit.
constexpr double kAutoLabelUnitRatio = 1.2;

bool ValidTick(int kind) {
    return kind >= kTickUp && kind <= kTickCross;
}

// The face as a LOGFONT holds it: at most LF_FACESIZE − 1 bytes, never half a character.
void CopyFace(char* out, const CString& face) {
    const char* s = face.GetString();
    int n = 0;
    while (s[n] && n < LF_FACESIZE - 1) {
        const int len = IsDBCSLeadByte((BYTE)s[n]) && s[n + 1] ? 2 : 1;
        if (n + len > LF_FACESIZE - 1) break;
        n += len;
    }
    std::memcpy(out, s, (size_t)n);
    out[n] = 0;
}

} // namespace

CGridRenderer::CGridRenderer() : m_strFace(kDefaultLabelFace) {}

void CGridRenderer::SetLabelFont(int nPoint, CString face, COLORREF rgb, int nWeight, int bStrikeOut,
                                 int bUnderline, int bBold, int bItalic) {
    m_nFontSize = nPoint;
    m_strFace = face;
    m_rgb = rgb;
    m_nWeight = nWeight;
    m_bStrikeOut = bStrikeOut;
    m_bUnderline = bUnderline;
    m_bBold = bBold;
    m_bItalic = bItalic;
}

void CGridRenderer::GetLabelLogFont(LOGFONTA* pLogFont, CDC* /*pDC*/) const {
    if (!pLogFont) return;
    std::memset(pLogFont, 0, sizeof *pLogFont);
    CopyFace(pLogFont->lfFaceName, m_strFace);
    pLogFont->lfCharSet = DEFAULT_CHARSET;
    // A cell height in object units (96 dots to the inch).
    pLogFont->lfHeight = MulDiv(m_nFontSize, 96, 720);
    pLogFont->lfWeight = m_bBold ? 700 : 400;
    pLogFont->lfItalic = (BYTE)(m_bItalic != 0);
    pLogFont->lfUnderline = (BYTE)(m_bUnderline != 0);
    pLogFont->lfStrikeOut = (BYTE)(m_bStrikeOut != 0);
}

void CGridRenderer::Draw(CDC* pDC, CRect box, int nSubkind, BOOL /*bFill*/, CBrush* /*pBrush*/,
                         BOOL /*bLine*/, CPen* /*pPen*/) {
    switch (nSubkind) {
    case kGridLattice:
        DrawLattice(pDC, box);
        break;
    case kGridNumberLine:
        DrawNumberLine(pDC, box);
        break;
    default:
        renderer::BlackBox(pDC, box);
        break;
    }
}

void CGridRenderer::DrawLattice(CDC* pDC, const CRect& box) {
    const CRect box5 = renderer::Scaled(box);
    pDC->Rectangle(&box5);
    // A count beyond what the property page makes is a damaged figure: its outline only.
    if (m_nXCount > kMaxLatticeCount || m_nYCount > kMaxLatticeCount) return;
    const double dx = ((double)box.right - box.left) / m_nXCount,
                 dy = ((double)box.bottom - box.top) / m_nYCount;
    for (int i = 1; i < m_nXCount; ++i) {
        const int64_t x = (int64_t)box.left + Trunc(i * dx);
        renderer::Line(pDC, At(x, box.top), At(x, box.bottom));
    }
    for (int j = 1; j < m_nYCount; ++j) {
        const int64_t y = (int64_t)box.top + Trunc(j * dy);
        renderer::Line(pDC, At(box.left, y), At(box.right, y));
    }
}

void CGridRenderer::DrawNumberLine(CDC* pDC, const CRect& box) {
    const int64_t l = box.left, t = box.top, r = box.right, b = box.bottom;
    // The number of unit steps, in 64 bits: no stored minimum and maximum overflow it.
    const int64_t n = (int64_t)m_nMax - m_nMin;
    CRect labels = box, ticks = box;
    double s = 0;
    if (n != 0) {
        // The minimum and the maximum lie one unit width inside the box's sides.
        s = (double)(r - l) / n;
        const int64_t g = Trunc(s);
        labels.left = ticks.left = Clamp32(l + g);
        labels.right = ticks.right = Clamp32(r - g);
        s = ((double)ticks.right - ticks.left) / n;
    }
    const int64_t third = (b - t) / 3;
    const bool up = m_nMainKind == kTickUp || m_nMainKind == kTickCross || m_nSubKind == kTickUp ||
                    m_nSubKind == kTickCross;
    const bool down = m_nMainKind == kTickDown || m_nMainKind == kTickCross || m_nSubKind == kTickDown ||
                      m_nSubKind == kTickCross;
    switch (m_nLabelKind) {
    case kLabelNone:
        labels.bottom = box.top;
        break;
    case kLabelAbove: {
        // Nothing points upward: the labels come down closer to the axis.
        if (!up) labels.top = Clamp32(t + third);
        const int64_t o = ((int64_t)ticks.bottom - ticks.top) / 3;
        labels.bottom = Clamp32(labels.top + o);
        ticks.top = Clamp32(ticks.top + o);
        break;
    }
    case kLabelBelow: {
        if (!down) labels.bottom = Clamp32(b - third);
        const int64_t o = ((int64_t)ticks.bottom - ticks.top) / 3;
        labels.top = Clamp32(labels.bottom - o);
        ticks.bottom = Clamp32(ticks.bottom - o);
        break;
    }
    default:
        break;
    }
    const int mid = Clamp32(((int64_t)ticks.top + ticks.bottom) / 2);
    renderer::Line(pDC, CPoint(ticks.left, mid), CPoint(ticks.right, mid));
    // A maximum at the minimum has no unit width, and one beyond what the scale page makes
    // would step for ever: the axis alone. So does a maximum below the minimum, which steps
    // nowhere.
    if (n < 1 || n > kMaxScaleSteps) return;

    CFont font;
    const bool ownColour = m_nFontSize != 0;
    COLORREF oldColour = 0;
    if (ownColour) {
        LOGFONTA lf;
        GetLabelLogFont(&lf, pDC);
        ScaleIntBy5(lf.lfHeight);
        ScaleIntBy5(lf.lfWidth);
        font.CreateFontIndirect(&lf);
        oldColour = pDC->SetTextColor(m_rgb);
    } else {
        const int64_t h = (int64_t)labels.bottom - labels.top;
        int size = Clamp32(h <= s ? std::llabs(h) : std::llabs((int64_t)Trunc(kAutoLabelUnitRatio * s)));
        if (size == 0) size = 1;
        ScaleIntBy5(size);
        font.CreateFont(-size, 0, 0, 0, FW_NORMAL, 0, 0, 0, kAutoLabelCharSet, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, kAutoLabelPitchAndFamily, kAutoLabelFace);
    }
    CFont* oldFont = pDC->SelectObject(&font);
    const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
    TEXTMETRICA tm{};
    pDC->GetTextMetrics(&tm);

    int y1 = ticks.top, y2 = ticks.bottom;
    if (m_nMainKind == kTickUp) y2 = mid;
    if (m_nMainKind == kTickDown) y1 = mid;
    // Every main-span-th unit from the minimum; a span of 0 marks the minimum alone.
    int counter = m_nSpanMain;
    for (int64_t i = 0; i <= n; ++i) {
        if (counter == m_nSpanMain) {
            const int64_t x = ticks.left + (int64_t)Trunc(i * s);
            if (ValidTick(m_nMainKind)) renderer::Line(pDC, At(x, y1), At(x, y2));
            if (m_nLabelKind > kLabelNone) {
                char text[16];
                const int len =
                    std::snprintf(text, sizeof text, "%d", (int)(m_nTurn ? m_nMax - i : m_nMin + i));
                const UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
                CPoint at = renderer::Scaled(At(x, labels.top));
                at.x -= len * tm.tmAveCharWidth / 2;
                pDC->TextOut(at.x, at.y, text, len);
                pDC->SetTextAlign(oldAlign);
            }
            counter = 0;
        }
        ++counter;
    }

    pDC->SelectObject(oldFont);
    font.DeleteObject();
    if (ownColour) pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldBkMode);

    if (!ValidTick(m_nSubKind)) return;
    // Sub ticks are half as long as main ticks.
    const int q = (ticks.bottom - ticks.top) / 4;
    y1 = ticks.top + q, y2 = ticks.bottom - q;
    if (m_nSubKind == kTickUp) y2 = mid;
    if (m_nSubKind == kTickDown) y1 = mid;
    counter = m_nSpanSub;
    for (int64_t i = 0; i <= n; ++i) {
        if (counter == m_nSpanSub) {
            const int64_t x = ticks.left + (int64_t)Trunc(i * s);
            renderer::Line(pDC, At(x, y1), At(x, y2));
            counter = 0;
        }
        ++counter;
    }
}
