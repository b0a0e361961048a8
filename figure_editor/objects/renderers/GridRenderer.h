// The lattice and the number line of group 8. The figure drawing copies the figure's lattice
// and scale values (and its label font, when it has one) into a renderer for one paint.
#pragma once
#include "platform/afx/Afx.h"
#include "platform/gdi/DC.h"

enum GridKind { kGridLattice = 1, kGridNumberLine = 2 };
// Tick kinds: 0 none, 1 upward, 2 downward, 3 crossing; label kinds: 0 none, 1 above, 2 below.
enum ScaleTick { kTickNone = 0, kTickUp = 1, kTickDown = 2, kTickCross = 3 };
enum ScaleLabel { kLabelNone = 0, kLabelAbove = 1, kLabelBelow = 2 };

// The most a lattice's count and a number line's maximum − minimum can be from the property
// pages; stored values beyond draw the outline or the axis alone.
constexpr int kMaxLatticeCount = 1000;
constexpr int kMaxScaleSteps = 1998;

class CGridRenderer : public CObject {
public:
    CGridRenderer();

    void SetXCount(int n) { m_nXCount = n; }
    void SetYCount(int n) { m_nYCount = n; }
    void SetMainKind(int n) { m_nMainKind = n; }
    void SetLabelKind(int n) { m_nLabelKind = n; }
    void SetSubKind(int n) { m_nSubKind = n; }
    void SetMin(int n) { m_nMin = n; }
    void SetMax(int n) { m_nMax = n; }
    void SetSpanMain(int n) { m_nSpanMain = n; }
    void SetSpanSub(int n) { m_nSpanSub = n; }
    void SetTurn(int n) { m_nTurn = n; }
    // The label font record; a size of 0 (tenths of a point) keeps the automatic font.
    void SetLabelFont(int nPoint, CString face, COLORREF rgb, int nWeight, int bStrikeOut, int bUnderline,
                      int bBold, int bItalic);
    // The stored label font as a LOGFONT of a cell height in object units.
    void GetLabelLogFont(LOGFONTA* pLogFont, CDC* pDC) const;
    // Subkind 1 the lattice, 2 the number line, in box (object units), with the pen and brush
    // the caller selected; bFill, pBrush, bLine and pPen are not read. Another subkind fills
    // the box black.
    void Draw(CDC* pDC, CRect box, int nSubkind, BOOL bFill, CBrush* pBrush, BOOL bLine, CPen* pPen);

private:
    void DrawLattice(CDC* pDC, const CRect& box);
    void DrawNumberLine(CDC* pDC, const CRect& box);

    int m_nXCount = 5;
    int m_nYCount = 3;
    int m_nMainKind = 0;
    int m_nLabelKind = 0;
    int m_nSubKind = 0;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nSpanMain = 0;
    int m_nSpanSub = 0;
    int m_nTurn = 0;
    int m_nFontSize = 0;
    CString m_strFace;
    COLORREF m_rgb = 0;
    int m_nWeight = 400;
    int m_bStrikeOut = 0;
    int m_bUnderline = 0;
    int m_bBold = 0;
    int m_bItalic = 0;
};
