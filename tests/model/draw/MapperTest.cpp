#include "model/draw/Mapper.h"

#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

POINT ToDevice(const CEditMapper& m, int x, int y) {
    POINT p = {x, y};
    m.DocToDevice(&p);
    return p;
}

POINT ToDoc(const CEditMapper& m, int x, int y) {
    POINT p = {x, y};
    m.DeviceToDoc(&p);
    return p;
}

// One document unit per device unit.
CEditMapper UnitScale(int vertical) {
    CEditMapper m;
    // A resolution of 2540 over a denominator of 2540 gives a factor of 1.
    m.SetResolution(2540, 2540, 100);
    m.m_bVertical = vertical;
    return m;
}

// The argument is evaluated once, into a copy, and the do-while makes the macro a single
// statement.
#define EXPECT_POINT(p, X, Y)                                                                                \
    do {                                                                                                     \
        const POINT q_ = (p);                                                                                \
        EXPECT_EQ(q_.x, X);                                                                                  \
        EXPECT_EQ(q_.y, Y);                                                                                  \
    } while (0)

#define EXPECT_RECT(r, L, T, R, B)                                                                           \
    do {                                                                                                     \
        const RECT q_ = (r);                                                                                 \
        EXPECT_EQ(q_.left, L);                                                                               \
        EXPECT_EQ(q_.top, T);                                                                                \
        EXPECT_EQ(q_.right, R);                                                                              \
        EXPECT_EQ(q_.bottom, B);                                                                             \
    } while (0)

} // namespace

TEST(Mapper, DefaultsAndZoom) {
    CEditMapper m;
    EXPECT_EQ(m.m_bVertical, 0);
    EXPECT_EQ(m.m_nLimitX, 0x7fff);
    EXPECT_EQ(m.m_nLimitY, 0x7fff);
    EXPECT_EQ(m.m_nZoom, 100);
    EXPECT_EQ(m.m_nXNum, 96);
    EXPECT_EQ(m.m_nXDen, 2540);
    EXPECT_POINT(ToDevice(m, 2540, 2540), 96, 96);

    m.SetZoom(200);
    // Zoom works by shrinking the denominator: 2540 * 96 / 1270 = 192, twice the result at 100.
    EXPECT_EQ(m.m_nXDen, 1270);
    EXPECT_EQ(m.m_nYDen, 1270);
    EXPECT_POINT(ToDevice(m, 2540, 2540), 192, 192);

    m.SetZoom(150); // 2540 * 100 / 150 = 1693.3
    EXPECT_EQ(m.m_nXDen, 1693);
    m.SetZoom(0); // never reaches the denominators
    EXPECT_EQ(m.m_nZoom, 150);
    EXPECT_EQ(m.m_nXDen, 1693);

    // A zoom of 0 means that the current one is kept.
    m.SetResolution(300, 600, 0);
    EXPECT_EQ(m.m_nZoom, 150);
    EXPECT_EQ(m.m_nXNum, 300);
    EXPECT_EQ(m.m_nYNum, 600);
    // Resolutions of zero or less fall back to 96, not to the previous 300 and 600. The
    // denominator is 2540 * 100 / 400 = 635.
    m.SetResolution(0, -1, 400);
    EXPECT_EQ(m.m_nResX, 96);
    EXPECT_EQ(m.m_nResY, 96);
    EXPECT_EQ(m.m_nZoom, 400);
    EXPECT_EQ(m.m_nXDen, 635);
}

TEST(Mapper, RoundsAsMulDiv) {
    CEditMapper m;
    m.SetResolution(1, 1, 100); // one device unit per 2540 document units
    // Halves round away from zero on both sides: 1270 / 2540 = 0.5 gives 1, and -3810 / 2540 =
    // -1.5 gives -2.
    struct Case {
        int doc, device;
    } cases[] = {{1270, 1}, {1269, 0}, {-1270, -1}, {-1269, 0}, {3810, 2}, {-3810, -2}};
    for (const Case& c : cases) {
        EXPECT_EQ(ToDevice(m, c.doc, 0).x, c.device) << c.doc;
        EXPECT_EQ(ToDevice(m, 0, c.doc).y, c.device) << c.doc;
    }
    EXPECT_POINT(ToDoc(m, 3, -2), 7620, -5080);
}

TEST(Mapper, OriginIsTheScrollPosition) {
    CEditMapper m;
    m.m_nOriginX = 1000;
    m.m_nOriginY = -2540;
    // The origin is subtracted before scaling: 3540 - 1000 and 0 + 2540 both give 2540, which is
    // 96 device units. The way back scales first and then adds it.
    EXPECT_POINT(ToDevice(m, 3540, 0), 96, 96);
    EXPECT_POINT(ToDoc(m, 96, 96), 3540, 0);
    SIZE s = {2540, 5080}; // sizes take no origin
    m.DocToDeviceSize(&s);
    EXPECT_EQ(s.cx, 96);
    EXPECT_EQ(s.cy, 192);
    m.DeviceToDocSize(&s);
    EXPECT_EQ(s.cx, 2540);
    EXPECT_EQ(s.cy, 5080);
}

TEST(Mapper, VerticalWritingTurnsAQuarterClockwise) {
    const CEditMapper m = UnitScale(1);
    // Device x is the negated document y, and device y is the document x.
    EXPECT_POINT(ToDevice(m, 10, 20), -20, 10);
    EXPECT_POINT(ToDoc(m, -20, 10), 10, 20);

    RECT r = {10, 20, 30, 50};
    // The corners turn to (-20, 10) and (-50, 30), so left and right have to be exchanged to keep
    // left below right.
    m.DocToDeviceRect(&r);
    EXPECT_RECT(r, -50, 10, -20, 30);
    m.DeviceToDocRect(&r);
    EXPECT_RECT(r, 10, 20, 30, 50);

    SIZE s = {10, 20};
    // A size exchanges its axes but takes no minus sign.
    m.DocToDeviceSize(&s);
    EXPECT_EQ(s.cx, 20);
    EXPECT_EQ(s.cy, 10);
    m.DeviceToDocSize(&s);
    EXPECT_EQ(s.cx, 10);
    EXPECT_EQ(s.cy, 20);

    const CEditMapper h = UnitScale(0);
    r = {10, 20, 30, 50};
    h.DocToDeviceRect(&r);
    EXPECT_RECT(r, 10, 20, 30, 50);
    // The corners are given in reverse here, which a selection dragged up and to the left would
    // also produce.
    r = {30, 50, 10, 20}; // device rectangles come back normalised
    h.DeviceToDocRect(&r);
    EXPECT_RECT(r, 10, 20, 30, 50);
}

TEST(Mapper, FontCellsKeepTheirAxes) {
    for (int vertical : {0, 1}) {
        CEditMapper m;
        m.m_bVertical = vertical;
        // The result must be the same for both writing directions: -371 * 96 / 2540 = -14.02, and
        // cx stays cx.
        SIZE s = {-371, 0};
        m.DocToDeviceSizeNoSwap(&s);
        EXPECT_EQ(s.cx, -14);
        EXPECT_EQ(s.cy, 0);

        // Height by the vertical resolution, width by the horizontal one.
        m.SetResolution(96, 192, 0);
        LOGFONTA lf = {};
        lf.lfHeight = -371;
        lf.lfWidth = 100;
        m.DocToDeviceSizeNoSwap(&lf);
        // -371 * 192 / 2540 = -28.04 for the height, and 100 * 96 / 2540 = 3.78, rounded to 4, for
        // the width.
        EXPECT_EQ(lf.lfHeight, -28);
        EXPECT_EQ(lf.lfWidth, 4);
    }
}

TEST(Mapper, AssignmentCopiesEveryField) {
    CEditMapper a;
    a.SetResolution(300, 200, 250);
    // The values differ from those of a fresh mapper, so a field left out of the assignment would
    // show up in the comparison.
    a.m_bVertical = 1;
    a.m_nOriginX = 7;
    a.m_nOriginY = 8;
    a.m_nLimitX = 9;
    a.m_nLimitY = 10;
    CEditMapper b;
    b = a;
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST(Mapper, ResolutionFromTheDevice) {
    CEditMapper m;
    // Starting from 300 makes it visible that the device's value was really taken over.
    m.SetResolution(300, 300, 0);
    m.SetFromDC(nullptr, 0); // the screen: 96 when Qt runs offscreen
    EXPECT_EQ(m.m_nResX, 96);
    EXPECT_EQ(m.m_nResY, 96);
    EXPECT_EQ(m.m_nZoom, 100);

    CDC none; // a context that reports 0 dots per inch
    m.SetResolution(300, 300, 0);
    m.SetFromDC(&none, 150);
    EXPECT_EQ(m.m_nResX, 96);
    EXPECT_EQ(m.m_nResY, 96);
    EXPECT_EQ(m.m_nZoom, 150);
    EXPECT_EQ(m.m_nXDen, 1693);

    CDC printer;
    // The zoom of 150 survives from the call before, so 2540 units give 2540 * 600 / 1693 = 900.2
    // device units.
    printer.Attach(CreateFixedMetricsDC(600));
    m.SetFromDC(&printer, 0);
    EXPECT_EQ(m.m_nXNum, 600);
    EXPECT_EQ(m.m_nYNum, 600);
    EXPECT_EQ(m.m_nZoom, 150);
    EXPECT_POINT(ToDevice(m, 2540, 0), 900, 0);
}
