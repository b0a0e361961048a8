// Archives that the clipboard may bring from anywhere: short, damaged and hostile ones, and
// loading into figures that are already in use.
#include "tests/figure_editor/objects/FigureTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

using namespace figure_test;

namespace {

// The one block whose release a test waits for.
const void* g_watched = nullptr;
bool g_watchedFreed = false;

void Released(void* p) {
    if (p && p == g_watched) g_watchedFreed = true;
}

// A polygon's archive with its vertex count and slot count replaced.
Bytes PolygonWithCounts(WORD points, WORD nSlots) {
    std::unique_ptr<CDrawObj> poly = MakeFigure(28);
    FillEveryField(*poly, 11);
    SetVertices(*poly, 3, 10, 5);
    poly->m_strText = "before the vertices";
    Bytes b = StoreFigure(*poly);
    // The texts come between the fixed part and the counts.
    const size_t at = b.size() - 3 * 8 - 32 - 4;
    b[at] = (BYTE)points, b[at + 1] = (BYTE)(points >> 8);
    b[at + 2] = (BYTE)nSlots, b[at + 3] = (BYTE)(nSlots >> 8);
    return b;
}

} // namespace

// The test program's array release, to see a vertex array go.
void operator delete[](void* p) noexcept {
    Released(p);
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Released(p);
    std::free(p);
}

TEST(FigureArchiveDamage, MoreVerticesThanSlotsIsADamagedArchive) {
    const Bytes bad = PolygonWithCounts(5, 2);

    CDrawPoly fresh;
    EXPECT_EQ(LoadFigure(fresh, bad), CArchiveException::genericException);
    // What was read stays; nothing was allocated for the vertices.
    EXPECT_EQ(fresh.m_nGroup, kGroupPolygons);
    EXPECT_EQ(fresh.m_strText, "before the vertices");
    EXPECT_EQ(fresh.m_points, nullptr);
    EXPECT_EQ(fresh.m_nPoints, 0);
    EXPECT_EQ(fresh.m_nAllocPoints, 0);

    // A figure in use keeps its own vertices.
    std::unique_ptr<CDrawObj> used = MakeFigure(28);
    SetVertices(*used, 2, 4, 9);
    const CPoint* old = used->m_points;
    EXPECT_EQ(LoadFigure(*used, bad), CArchiveException::genericException);
    EXPECT_EQ(used->m_points, old);
    EXPECT_EQ(used->m_nPoints, 2);
    EXPECT_EQ(used->m_nAllocPoints, 4);
    EXPECT_EQ(used->m_points[1], CPoint(12, 2));

    // As many vertices as slots is sound.
    CDrawPoly full;
    EXPECT_EQ(LoadFigure(full, PolygonWithCounts(3, 3)), -1);
    EXPECT_EQ(full.m_nAllocPoints, 3);
    EXPECT_EQ(full.m_points[2], CPoint(11, -9));
}

TEST(FigureArchiveDamage, LoadingIntoAFigureInUseFreesItsOldVertices) {
    const Bytes b = PolygonWithCounts(3, 10);
    std::unique_ptr<CDrawObj> used = MakeFigure(28);
    SetVertices(*used, 6, 8, 1);
    g_watched = used->m_points;
    g_watchedFreed = false;
    EXPECT_EQ(LoadFigure(*used, b), -1);
    EXPECT_TRUE(g_watchedFreed);
    g_watched = nullptr;
    EXPECT_EQ(used->m_nPoints, 3);
    EXPECT_EQ(used->m_nAllocPoints, 10);
    EXPECT_EQ(used->m_points[0], CPoint(5, 5));
    // Loading again into the same figure, as the undo ring does.
    EXPECT_EQ(LoadFigure(*used, b), -1);
    EXPECT_EQ(used->m_nAllocPoints, 10);
}

TEST(FigureArchiveDamage, EveryShortArchiveEndsInTheArchiveException) {
    std::unique_ptr<CDrawObj> src = MakeFigure(28);
    FillEveryField(*src, 5);
    const Bytes whole = StoreFigure(*src);
    for (size_t n = 0; n < whole.size(); ++n) {
        const Bytes part(whole.begin(), whole.begin() + n);
        CDrawPoly fresh;
        ASSERT_EQ(LoadFigure(fresh, part), CArchiveException::endOfFile) << n;
        ASSERT_LE(fresh.m_nPoints, fresh.m_nAllocPoints) << n;
    }
    // A used figure stays whole, and writes back, after any interrupted load.
    std::unique_ptr<CDrawObj> used = MakeFigure(28);
    for (size_t n : {size_t(10), size_t(14470), whole.size() - 40, whole.size() - 1}) {
        FillEveryField(*used, 9);
        EXPECT_EQ(LoadFigure(*used, Bytes(whole.begin(), whole.begin() + n)), CArchiveException::endOfFile);
        EXPECT_LE(used->m_nPoints, used->m_nAllocPoints);
        EXPECT_FALSE(StoreFigure(*used).empty());
    }
}

TEST(FigureArchiveDamage, HostileCountsAndTextsStayBounded) {
    // The largest counts the form can hold, with no vertices behind them.
    CDrawPoly big;
    EXPECT_EQ(LoadFigure(big, PolygonWithCounts(0xFFFF, 0xFFFF)), CArchiveException::endOfFile);
    EXPECT_EQ(big.m_nAllocPoints, 0xFFFF);
    EXPECT_LE(big.m_nPoints, big.m_nAllocPoints);

    // A text whose length claims four gigabytes ends at the end of the data.
    Bytes b = StoreFigure(*MakeFigure(65));
    b.resize(14470);
    for (BYTE x : Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}) b.push_back(x);
    CDrawRect text;
    EXPECT_EQ(LoadFigure(text, b), CArchiveException::endOfFile);

    // A formula text that is no MathML leaves an empty display formula.
    std::unique_ptr<CDrawObj> label = MakeFigure(66);
    label->m_strMath = "<math><mfrac>";
    CDrawRect back;
    EXPECT_EQ(LoadFigure(back, StoreFigure(*label)), -1);
    EXPECT_EQ(back.m_strMath, "<math><mfrac>");
    EXPECT_TRUE(back.m_dispMath.IsEmpty());
}
