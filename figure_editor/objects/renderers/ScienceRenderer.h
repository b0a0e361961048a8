// The science signs and benzene rings of group 9: signs of four short rays pointing at the
// box's centre, and regular hexagons with up to six outward bonds and three inner double
// bonds. Nine arm flags choose the rays, bonds and double bonds; reverse mirrors a ring.
#pragma once
#include "platform/afx/Afx.h"
#include "platform/gdi/DC.h"

enum ScienceKind {
    kScienceSign1 = 1,
    kScienceSign2 = 2,
    kScienceSign3 = 3,
    kBenzeneRing1 = 4,
    kBenzeneRing2 = 5
};
constexpr int kScienceArmCount = 9;
constexpr int kBenzeneCorners = 6;
// π as the rings have always been turned with.
constexpr double kBenzenePi = 3.1415926535898;

// The arm (1..6) whose flag switches the bond at corner k: [ring 1 or 2][reversed][k]. Ring 1
// starts at the top, ring 2 at the right; corners run clockwise on the screen.
extern const int kBenzeneBondArm[2][2][kBenzeneCorners];

class CScienceRenderer : public CObject {
public:
    // Every arm on, not reversed.
    CScienceRenderer();

    // Arm n (1..9); another n is ignored.
    void SetArm(int n, int bOn);
    void SetReverse(int bReverse);
    // Subkinds 1..3 a sign, 4 and 5 a ring, in box (object units), with the pen and brush the
    // caller selected; bFill fills the ring. pBrush, bLine and pPen are not read. Another
    // subkind fills the box black.
    void Draw(CDC* pDC, CRect box, int nSubkind, BOOL bFill, CBrush* pBrush, BOOL bLine, CPen* pPen);
    // The point nNum / nDen of the way from a to b, each coordinate truncated.
    static CPoint PointBetween(CPoint a, CPoint b, int nDen, int nNum);

private:
    void DrawSign(CDC* pDC, const CRect& box, int nSubkind);
    void DrawBenzene(CDC* pDC, const CRect& box, int nSubkind, BOOL bFill);
    bool Arm(int n) const { return m_bArm[n - 1] != 0; }

    int m_bArm[kScienceArmCount];
    int m_bReverse = 0;
};
