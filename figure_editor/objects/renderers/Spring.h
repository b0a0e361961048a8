// The spring (coil) figure: ellipse loops advancing along the axis between two end points,
// drawn in runs of a few points. In the overlap modes each run first erases its path with a
// wider white pen, so that a strand drawn later lies in front of those it crosses.
#pragma once
#include "platform/afx/Afx.h"
#include "platform/gdi/DC.h"

// A point of the coil's geometry, in doubles.
struct DPoint {
    double x = 0.0, y = 0.0;
    double DistanceTo(const DPoint& o) const;
    // Both coordinates truncated toward zero, held at the int range.
    CPoint ToPoint() const;
};

// The coil's parameters in declared order: fourteen 32-bit words.
struct SpringParams {
    int x1 = 200, y1 = 100;
    int x2 = 600, y2 = 100;
    int radiusAlong = 20;
    int radiusAcross = 50;
    int turns = 10;
    int reserved1 = 1;
    int overlap = 0; // 0 none, 1 right-handed, 2 left-handed
    int reserved2 = 0;
    double ratio = 0.0;     // radius along as a percentage of radius across
    double clearance = 1.0; // extra width of the erasing pen
};
static_assert(sizeof(SpringParams) == 14 * 4, "the parameters are fourteen words");

class CSpring : public CObject {
public:
    CSpring() = default;
    CSpring(int x1, int y1, int x2, int y2, int radiusAlong, int radiusAcross, int turns, int reserved1,
            int overlap, int reserved2, double ratio, double clearance);
    ~CSpring() override = default;

    virtual void Draw(CDC* pDC);
    // The fourteen parameter words, in declared order.
    virtual void GetParams(void* pDest);
    // An overlap mode outside 0 to 2 is stored as 0.
    virtual void SetParams(int x1, int y1, int x2, int y2, int radiusAlong, int radiusAcross, int turns,
                           int reserved1, int overlap, int reserved2, double ratio, double clearance);
    // Construction aids: green squares on the ends, the axis dotted in red.
    virtual void DrawEndMarks(CDC* pDC);
    virtual void DrawAxis(CDC* pDC);
    // The axis's angle in radians; 0 for coincident ends.
    virtual double GetAngle();
    virtual DPoint EllipsePoint(DPoint centre, double t);
    // (x + c, y + c) for the erasing pen's extra width c.
    virtual CPoint GetExtentPoint(CDC* pDC, int x, int y);

    void SetEndPoints(const CPoint& ptStart, const CPoint& ptEnd);
    // Radius across r; the radius along follows from the ratio.
    void SetRadius(int r, double ratio);
    void SetTurns(int n) { m_params.turns = n; }
    // Stored as given.
    void SetWinding(int mode) { m_params.overlap = mode; }
    void SetPadding(double clearance) { m_params.clearance = clearance; }

private:
    SpringParams m_params;
};
