// The figure archive byte for byte, round trips of every kind, class tags, copies, the
// comparison, and damaged archives.
#include "tests/figure_editor/objects/FigureTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using namespace figure_test;

namespace {

// These tests pin down how a figure is written to its archive, how it comes back, and which fields
// count when two figures are compared. A figure goes out through StoreFigure as bare data, or
// through StoreObjects with class tags, and is read back by LoadFigure or the archive's
// ReadObject. The result is then checked with IsEqual, by its fields, or by storing it again and
// comparing the bytes. The display formula is not part of IsEqual, so MathOf compares it apart.
// The last test fixes what IsEqual sees, which gives the round-trip checks their meaning.
Bytes Le32(int32_t v) {
    return Bytes{(BYTE)v, (BYTE)(v >> 8), (BYTE)(v >> 16), (BYTE)(v >> 24)};
}
// A range that runs past the end gives an empty result, not a shortened one, so a comparison
// against expected bytes fails instead of reading outside the buffer.
Bytes At(const Bytes& b, size_t offset, size_t n) {
    return offset + n <= b.size() ? Bytes(b.begin() + offset, b.begin() + offset + n) : Bytes();
}
// Joins the parts with no padding between them, so an expected value can mix 16-bit and 32-bit
// items just as they lie in the archive.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The box is passed with its sides swapped, left 110 and right 10, top 90 and bottom 20, while the
// corners are given in order. The first layout case can therefore show that the box is stored as
// 10, 20, 110, 90.
std::unique_ptr<CDrawRect> DefaultRect() {
    return std::unique_ptr<CDrawRect>(new CDrawRect(CRect(110, 90, 10, 20), CPoint(10, 20), CPoint(110, 20),
                                                    CPoint(10, 90), CPoint(110, 90)));
}

// Returns the display formula as MathML text. Round trips and clones need this extra look because
// IsEqual still answers equal after m_dispMath has been cleared.
std::string MathOf(CDrawObj& obj) {
    CString xml;
    obj.m_dispMath.GetMathXml(xml);
    return xml.str();
}

} // namespace

// Existing archives depend on these offsets, so a changed item width or order must show up here.
// The items are packed: the pen flag at 64 takes 2 bytes and the pen 16, which puts the brush flag
// at 82, an offset no 4-byte alignment would give.
TEST(FigureArchive, ADefaultRectangleFigureLaysOutItsFixedPartAtTheStoredOffsets) {
    std::unique_ptr<CDrawRect> r = DefaultRect();
    r->m_nGroup = 4;
    r->m_dAspect = 1.0;
    const Bytes b = StoreFigure(*r);
    // The total closes the layout: the last case starts at 14532 and holds two 8-byte doubles,
    // which ends at 14548. It is an ASSERT because the offsets below mean nothing once the size
    // differs.
    ASSERT_EQ(b.size(), 14548u);
    // A length byte of 11 followed by the 11 bytes of the face name; it is used in the case at
    // offset 14470.
    const Bytes face = {0x0B, 0x82, 0x6C, 0x82, 0x72, 0x20, 0x82, 0x6F, 0x96, 0xBE, 0x92, 0xA9};
    // The offsets can be recomputed from the item sizes. Graphs start at 442 and take 1086 bytes
    // each: two 4-byte numbers, two 21-byte bounds, three 4-byte numbers and four 256-byte
    // formulas. Ten of them end at 442 + 10860 = 11302, where the fill requests start. Each
    // request takes 32 bytes, so 99 of them end at 14470, where the text begins. In the second
    // graph the three numbers lie 50 bytes in, after 4 + 4 + 21 + 21.
    const struct {
        size_t offset;
        Bytes bytes;
        const char* what;
    } cases[] = {
        {0, Cat({Le32(10), Le32(20), Le32(110), Le32(90)}), "the box, normalised"},
        {16, Cat({Le32(10), Le32(20), Le32(110), Le32(20)}), "top-left and top-right corners"},
        {48, Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, "the aspect 1.0"},
        {56, Bytes(8, 0), "the drag aspect"},
        {64, Cat({Bytes{1, 0}, Le32(0), Le32(2), Le32(2), Le32(0)}), "pen flag and pen"},
        {82, Cat({Bytes{1, 0}, Le32(0), Le32(0xFFFFFF), Le32(0)}), "brush flag and brush"},
        {96, Cat({Le32(-1), Le32(0)}), "pattern and mark"},
        {120, Cat({Bytes{4, 0}, Le32(1), Le32(1)}), "group, subkind, method"},
        {142, Cat({Le32(32), Le32(32)}), "the round point"},
        {230, Le32(0), "the first angle mark"},
        {266, Cat({Le32(5), Le32(3), Le32(1), Le32(2), Le32(1), Le32(-10), Le32(10), Le32(5), Le32(1)}),
         "lattice and number line"},
        {302, Bytes{0, 0, 1, 0, 1, 0}, "turn flag and the first arms"},
        {322, Bytes{0, 0}, "the reverse flag"},
        {324, Cat({Le32(-5), Le32(5), Le32(-5), Le32(5), Bytes{1, 0, 1, 0}}), "the plane's bounds and flags"},
        {442, Cat({Le32(-1), Le32(0), Bytes(21, ' ')}), "the first graph"},
        {442 + 1086 + 50, Cat({Le32(0), Le32(77), Le32(1)}), "the second graph's numbers"},
        {11302, Cat({Le32(-1), Bytes(16, 0), Le32(0), Le32(0xFFFFFF), Le32(0)}), "the first fill request"},
        {11302 + 98 * 32, Le32(-1), "the last fill request"},
        {14470, Cat({Bytes{0}, Le32(0), face, Le32(0), Le32(400), Bytes(8, 0), Le32(1), Le32(1), Bytes{0}}),
         "text, font, placement and formula"},
        {14512, Cat({Bytes{0, 0, 0, 0}, Le32(2), Le32(4), Le32(10), Le32(0)}), "no vertices, spring values"},
        {14532, Bytes{0, 0, 0, 0, 0, 0, 0x49, 0x40, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F},
         "ratio 50.0 and padding 1.0"},
    };
    // EXPECT and not ASSERT, so one run lists each item that moved; the trace gives its name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(At(b, c.offset, c.bytes.size()), c.bytes);
    }
}

// Flags and the group are ints in memory but take two bytes in the archive. The upper half is lost
// on writing and the lower half comes back without sign: 0x10004 returns as 4, 0x20000 as 0, and
// -1 as 65535. A flag whose only set bits lie above bit 15 therefore reads back as off.
TEST(FigureArchive, WordItemsKeepTheirLowSixteenBits) {
    std::unique_ptr<CDrawRect> r = DefaultRect();
    r->m_bPen = 0x10001;
    r->m_bBrush = 0x20000;
    r->m_nGroup = 0x10004;
    r->m_bScaleTurn = 0x10000;
    r->m_bArm[8] = 0x1FFFF;
    r->m_bReverse = 0x30003;
    r->m_graphAxis.axisdisp = 0xFFFF;
    r->m_graphAxis.griddisp = 0x10000;
    r->m_charFont.bold = 0x10001;
    r->m_charFont.italic = -1;
    const Bytes b = StoreFigure(*r);
    // The group is also checked in the bytes themselves, which shows that the cut happens on
    // writing and not only on loading.
    EXPECT_EQ(At(b, 120, 2), (Bytes{4, 0}));
    CDrawObj back;
    // The tests here expect -1 from LoadFigure for a load that went through. It is asserted first,
    // since the fields of a failed load would say nothing.
    ASSERT_EQ(LoadFigure(back, b), -1);
    EXPECT_EQ(back.m_bPen, 1);
    EXPECT_EQ(back.m_bBrush, 0);
    EXPECT_EQ(back.m_nGroup, 4);
    EXPECT_EQ(back.m_bScaleTurn, 0);
    EXPECT_EQ(back.m_bArm[8], 0xFFFF);
    EXPECT_EQ(back.m_bReverse, 3);
    EXPECT_EQ(back.m_graphAxis.axisdisp, 65535);
    EXPECT_EQ(back.m_graphAxis.griddisp, 0);
    EXPECT_EQ(back.m_charFont.bold, 1);
    EXPECT_EQ(back.m_charFont.italic, 0xFFFF);
}

// Only the vertices in use are written, but the number of allocated slots is kept as well. Three
// vertices in ten slots are stored as the words 3 and 10 followed by three points, and loading
// gives back both numbers.
TEST(FigureArchive, AFreePolygonWritesItsVerticesAndReadsBackItsSlots) {
    std::unique_ptr<CDrawObj> poly = MakeFigure(28);
    SetVertices(*poly, 3, 10, 40);
    const Bytes b = StoreFigure(*poly);
    // The size of a figure without vertices plus three points of 8 bytes: 14548 + 24 = 14572.
    ASSERT_EQ(b.size(), 14572u);
    EXPECT_EQ(At(b, 14512, 4), (Bytes{3, 0, 10, 0}));
    // The points lie between the two counts and the spring values, so whatever follows them moves
    // by 8 bytes for each vertex.
    EXPECT_EQ(At(b, 14516, 24), Cat({Le32(40), Le32(40), Le32(43), Le32(33), Le32(46), Le32(26)}));
    CDrawPoly back;
    ASSERT_EQ(LoadFigure(back, b), -1);
    EXPECT_EQ(back.m_nPoints, 3);
    EXPECT_EQ(back.m_nAllocPoints, 10);
    // Stops the test before the next line reads a vertex through a null pointer.
    ASSERT_NE(back.m_points, nullptr);
    EXPECT_EQ(back.m_points[2], CPoint(46, 26));
    EXPECT_TRUE(back.IsEqual(poly.get()));
    // Storing the loaded figure again catches differences that IsEqual passes over, such as the
    // spring's x radius.
    EXPECT_EQ(StoreFigure(back), b);
}

// Covers each kind code from 1 to kShapeCodeCount, so a newly added kind is tested without a
// change here. Each kind is filled from a different number, code * 1000.
TEST(FigureArchive, EveryKindReadsBackEqualWithItsFormula) {
    for (int code = 1; code <= kShapeCodeCount; ++code) {
        SCOPED_TRACE(code);
        std::unique_ptr<CDrawObj> src = MakeFigure(code);
        FillEveryField(*src, code * 1000);
        const Bytes b = StoreObjects({src.get()});
        // The memory file works directly on the bytes of b and does not own them, so b has to
        // outlive both file and archive. The const_cast does no harm as the archive only loads.
        CMemFile f(const_cast<BYTE*>(b.data()), (UINT)b.size());
        CArchive ar(&f, CArchive::load);
        // ReadObject creates the object from its class tag and hands it to the caller, who must
        // delete it. The class argument makes it refuse an object that is not derived from
        // CDrawObj, which is what allows the static_cast below.
        std::unique_ptr<CObject> loaded(ar.ReadObject(RUNTIME_CLASS(CDrawObj)));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetRuntimeClass(), src->GetRuntimeClass());
        CDrawObj* copy = static_cast<CDrawObj*>(loaded.get());
        // Asked in both directions, so a comparison that treats its two sides differently is
        // noticed.
        EXPECT_TRUE(copy->IsEqual(src.get()));
        EXPECT_TRUE(src->IsEqual(copy));
        EXPECT_EQ(copy->m_charFont.face, CString(u"ＭＳ ゴシック"));
        EXPECT_EQ(copy->m_strText, CString(u"図形のテキスト"));
        const std::string math = MathOf(*src);
        // Without this the next check could pass on two formulas that are both missing.
        EXPECT_NE(math.find("mfrac"), std::string::npos);
        EXPECT_EQ(MathOf(*copy), math);
        EXPECT_EQ(StoreFigure(*copy), StoreFigure(*src)) << "writing never changes the form";
    }
}

// The archive writes a class name once and an object once; later uses are references to them. The
// same rectangle is stored first, third and last, so seven reads give seven pointers but only five
// objects.
TEST(FigureArchive, ClassTagsAndBackReferencesComeBackAsTheirClasses) {
    std::unique_ptr<CDrawObj> rect = MakeFigure(22), poly = MakeFigure(28);
    CDrawOleObj ole;
    CDrawGroup group;
    // The base class is stored as well, so its own tag must load alongside those of the derived
    // classes.
    CDrawObj plain;
    // StoreObjects takes plain pointers and the repeated ones must be the same pointer: an equal
    // copy would be written as a new object and not as a back reference.
    const Bytes b = StoreObjects({rect.get(), poly.get(), rect.get(), &ole, &group, &plain, rect.get()});
    // A new class: 0xFFFF, schema 0, the name.
    EXPECT_EQ(At(b, 0, 15), (Bytes{0xFF, 0xFF, 0, 0, 9, 0, 'C', 'D', 'r', 'a', 'w', 'R', 'e', 'c', 't'}));

    CMemFile f(const_cast<BYTE*>(b.data()), (UINT)b.size());
    CArchive ar(&f, CArchive::load);
    std::vector<CObject*> objs;
    for (int i = 0; i < 7; ++i) objs.push_back(ar.ReadObject(RUNTIME_CLASS(CDrawObj)));
    const char* names[] = {"CDrawRect",  "CDrawPoly", "CDrawRect", "CDrawOleObj",
                           "CDrawGroup", "CDrawObj",  "CDrawRect"};
    for (int i = 0; i < 7; ++i) EXPECT_STREQ(objs[i]->GetRuntimeClass()->m_lpszClassName, names[i]) << i;
    // The same address and not just an equal figure: the back reference leads to the object
    // already loaded.
    EXPECT_EQ(objs[2], objs[0]);
    EXPECT_EQ(objs[6], objs[0]);
    // The set drops the repeated pointers, so the rectangle, which is in the list three times, is
    // deleted once.
    std::set<CObject*> distinct(objs.begin(), objs.end());
    for (CObject* o : distinct) delete o;
}

// The document is not stored with the figure. It is taken from the archive at loading time, and
// only if it is a figure document; otherwise the pointer stays null.
TEST(FigureArchive, LoadingTakesTheArchivesFigureDocument) {
    const Bytes b = StoreFigure(*DefaultRect());
    CGorvanDoc doc;
    CDrawRect a, none, other;
    EXPECT_EQ(LoadFigure(a, b, &doc), -1);
    EXPECT_EQ(a.m_pDocument, &doc);
    EXPECT_EQ(LoadFigure(none, b), -1);
    EXPECT_EQ(none.m_pDocument, nullptr);
    // A document of another program is none of the figure's.
    COleDocument foreign;
    // This document lives on the stack, so it must not delete itself when it is closed.
    foreign.m_bAutoDelete = FALSE;
    EXPECT_EQ(LoadFigure(other, b, &foreign), -1);
    EXPECT_EQ(other.m_pDocument, nullptr);
}

// Clone copies the fields but not the class: the copy is a plain CDrawObj whatever the source was.
// IsEqual must hold across the two classes, since it is used here to compare them.
TEST(FigureArchive, ClonesArePlainFiguresOfTheSameFields) {
    CGorvanDoc source, target;
    std::unique_ptr<CDrawObj> src = MakeFigure(40);
    FillEveryField(*src, 7);
    src->m_pDocument = &source;

    CDrawObj* copy = src->Clone(&target);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRuntimeClass(), RUNTIME_CLASS(CDrawObj));
    EXPECT_TRUE(copy->IsEqual(src.get()));
    EXPECT_EQ(MathOf(*copy), MathOf(*src));
    EXPECT_EQ(copy->m_pDocument, &target);
    // With a target document the copy goes to the end of that document's figure list and the
    // document counts as modified. The test does not delete this copy, unlike the loose one below,
    // which a unique_ptr holds.
    EXPECT_EQ(target.GetFigureList()->GetTail(), copy);
    EXPECT_TRUE(target.IsModified());

    // Without a document the copy is in no list but keeps the source's document.
    std::unique_ptr<CDrawObj> loose(src->Clone(nullptr));
    EXPECT_EQ(loose->m_pDocument, &source);
    // Setting m_pDocument on the source did not enter it in the list, and cloning without a target
    // adds nothing to either document's list.
    EXPECT_TRUE(source.GetFigureList()->IsEmpty());
    EXPECT_EQ(target.GetFigureList()->GetCount(), 1);
    EXPECT_TRUE(loose->IsEqual(src.get()));
}

// Each case changes one field in one of two equal figures and says whether they may still count as
// equal. A new field that undo must restore needs a case with false here; one that is derived or
// only held while running needs a case with true.
TEST(FigureArchive, IsEqualComparesWhatTheUndoRingMustSee) {
    struct Case {
        const char* name;
        // The kind matters: vertices and slots are compared for the free polygon, 28, but not for
        // the regular polygon, 27, or the line, 1.
        int code;
        std::function<void(CDrawObj&)> change;
        bool equal;
    };
    // Slot 4 stands for the graph slots in general, so a comparison that looked at the first graph
    // only would fail.
    auto item = [](CDrawObj& o) -> GraphItem& { return o.m_graphItem[4]; };
    // Declared before the cases because one of them keeps a reference to it, and before the
    // figures so that it outlives the one that points to it.
    CGorvanDoc doc;
    // Each change has to leave a value that differs from the filled one, hence ++, ^= 1 or (n + 1)
    // % 3, which also keeps a placement within 0 to 2. The aspect moves by only 1e-9, so the
    // comparison must be exact. Typed formulas and bounds count up to their NUL: with defmin[1]
    // set to NUL, a change at defmin[5] goes unseen. For the normal formulas even a change in the
    // last element, 255, has to count.
    const Case cases[] = {
        {"group", 22, [](CDrawObj& o) { o.m_nGroup = 5; }, false},
        {"subkind", 22, [](CDrawObj& o) { o.m_nSubkind++; }, false},
        {"method", 22, [](CDrawObj& o) { o.m_nHowto++; }, false},
        {"box", 22, [](CDrawObj& o) { o.m_position.bottom++; }, false},
        {"top-left", 22, [](CDrawObj& o) { o.m_ptTopLeft.x++; }, false},
        {"top-right", 22, [](CDrawObj& o) { o.m_ptTopRight.y++; }, false},
        {"bottom-left", 22, [](CDrawObj& o) { o.m_ptBottomLeft.x++; }, false},
        {"bottom-right", 22, [](CDrawObj& o) { o.m_ptBottomRight.y++; }, false},
        {"aspect", 22, [](CDrawObj& o) { o.m_dAspect += 1e-9; }, false},
        {"drag aspect", 22, [](CDrawObj& o) { o.m_dDragAspect += 1; }, false},
        {"start handle", 22, [](CDrawObj& o) { o.m_nStHandle++; }, false},
        {"end handle", 22, [](CDrawObj& o) { o.m_nEdHandle++; }, false},
        {"rotation", 22, [](CDrawObj& o) { o.m_nRotate++; }, false},
        {"pen flag", 22, [](CDrawObj& o) { o.m_bPen = !o.m_bPen; }, false},
        {"brush flag", 22, [](CDrawObj& o) { o.m_bBrush = !o.m_bBrush; }, false},
        {"pen style", 22, [](CDrawObj& o) { o.m_logpen.lopnStyle++; }, false},
        {"pen colour", 22, [](CDrawObj& o) { o.m_logpen.lopnColor++; }, false},
        {"pen width x", 22, [](CDrawObj& o) { o.m_logpen.lopnWidth.x++; }, false},
        {"pen width y", 22, [](CDrawObj& o) { o.m_logpen.lopnWidth.y++; }, false},
        {"brush style", 22, [](CDrawObj& o) { o.m_logbrush.lbStyle++; }, false},
        {"brush colour", 22, [](CDrawObj& o) { o.m_logbrush.lbColor++; }, false},
        {"hatch", 22, [](CDrawObj& o) { o.m_logbrush.lbHatch++; }, false},
        {"pattern", 22, [](CDrawObj& o) { o.m_nPattern++; }, false},
        {"mark", 22, [](CDrawObj& o) { o.m_nMarkStyle++; }, false},
        {"start arrow style", 22, [](CDrawObj& o) { o.m_nStArrowStyle++; }, false},
        {"start arrow size", 22, [](CDrawObj& o) { o.m_nStArrowSize++; }, false},
        {"end arrow style", 22, [](CDrawObj& o) { o.m_nEdArrowStyle++; }, false},
        {"end arrow size", 22, [](CDrawObj& o) { o.m_nEdArrowSize++; }, false},
        {"round point", 22, [](CDrawObj& o) { o.m_ptRound.y++; }, false},
        {"over-handle size", 22, [](CDrawObj& o) { o.m_overSrc[4].cx++; }, false},
        {"over-handle offset", 22, [](CDrawObj& o) { o.m_overLen[2].cy++; }, false},
        {"angle mark", 22, [](CDrawObj& o) { o.m_nAngleType[3]++; }, false},
        {"angle radius", 22, [](CDrawObj& o) { o.m_nAngleRadius[0]++; }, false},
        {"corner count", 22, [](CDrawObj& o) { o.m_nCorners++; }, false},
        {"lattice x", 22, [](CDrawObj& o) { o.m_nLatticeX++; }, false},
        {"lattice y", 22, [](CDrawObj& o) { o.m_nLatticeY++; }, false},
        {"scale main", 22, [](CDrawObj& o) { o.m_nScaleMain++; }, false},
        {"scale label", 22, [](CDrawObj& o) { o.m_nScaleLabel++; }, false},
        {"scale sub", 22, [](CDrawObj& o) { o.m_nScaleSub++; }, false},
        {"scale min", 22, [](CDrawObj& o) { o.m_nScaleMin++; }, false},
        {"scale max", 22, [](CDrawObj& o) { o.m_nScaleMax++; }, false},
        {"main span", 22, [](CDrawObj& o) { o.m_nScaleSpanMain++; }, false},
        {"sub span", 22, [](CDrawObj& o) { o.m_nScaleSpanSub++; }, false},
        {"turn", 22, [](CDrawObj& o) { o.m_bScaleTurn = !o.m_bScaleTurn; }, false},
        {"arm", 22, [](CDrawObj& o) { o.m_bArm[8] = !o.m_bArm[8]; }, false},
        {"reverse", 22, [](CDrawObj& o) { o.m_bReverse = !o.m_bReverse; }, false},
        {"plane min x", 64, [](CDrawObj& o) { o.m_graphAxis.minx--; }, false},
        {"plane max y", 64, [](CDrawObj& o) { o.m_graphAxis.maxy++; }, false},
        {"axes shown", 64, [](CDrawObj& o) { o.m_graphAxis.axisdisp ^= 1; }, false},
        {"scale shown", 64, [](CDrawObj& o) { o.m_graphAxis.scaledisp ^= 1; }, false},
        {"x main ticks", 64, [](CDrawObj& o) { o.m_graphAxis.mainx++; }, false},
        {"x main span", 64, [](CDrawObj& o) { o.m_graphAxis.spanmainx += 0.5; }, false},
        {"x labels", 64, [](CDrawObj& o) { o.m_graphAxis.labelx++; }, false},
        {"x sub ticks", 64, [](CDrawObj& o) { o.m_graphAxis.subx++; }, false},
        {"x sub span", 64, [](CDrawObj& o) { o.m_graphAxis.spansubx += 0.5; }, false},
        {"y main ticks", 64, [](CDrawObj& o) { o.m_graphAxis.mainy++; }, false},
        {"y main span", 64, [](CDrawObj& o) { o.m_graphAxis.spanmainy += 0.5; }, false},
        {"y labels", 64, [](CDrawObj& o) { o.m_graphAxis.labely++; }, false},
        {"y sub ticks", 64, [](CDrawObj& o) { o.m_graphAxis.suby++; }, false},
        {"y sub span", 64, [](CDrawObj& o) { o.m_graphAxis.spansuby += 0.5; }, false},
        {"grid pitch", 64, [](CDrawObj& o) { o.m_graphAxis.pitch += 0.5; }, false},
        {"grid shown", 64, [](CDrawObj& o) { o.m_graphAxis.griddisp ^= 1; }, false},
        {"axis pen style", 64, [](CDrawObj& o) { o.m_graphAxis.logpen.lopnStyle++; }, false},
        {"axis width", 64, [](CDrawObj& o) { o.m_graphAxis.logpen.lopnWidth.y++; }, false},
        {"axis colour", 64, [](CDrawObj& o) { o.m_graphAxis.logpen.lopnColor++; }, false},
        {"axis start arrow", 64, [](CDrawObj& o) { o.m_graphAxis.arrowststyle++; }, false},
        {"axis start size", 64, [](CDrawObj& o) { o.m_graphAxis.arrowstsize++; }, false},
        {"axis end arrow", 64, [](CDrawObj& o) { o.m_graphAxis.arrowedstyle++; }, false},
        {"axis end size", 64, [](CDrawObj& o) { o.m_graphAxis.arrowedsize++; }, false},
        {"graph mode", 64, [&](CDrawObj& o) { item(o).mode = 1; }, false},
        {"graph shown", 64, [&](CDrawObj& o) { item(o).grpdisp ^= 1; }, false},
        {"lower bound", 64, [&](CDrawObj& o) { item(o).defmin[0] = 'q'; }, false},
        {"upper bound", 64, [&](CDrawObj& o) { item(o).defmax[20] = 'q'; }, false},
        {"line type", 64, [&](CDrawObj& o) { item(o).rgnlinetype++; }, false},
        {"accuracy", 64, [&](CDrawObj& o) { item(o).accuracy++; }, false},
        {"outside shown", 64, [&](CDrawObj& o) { item(o).outsidedisp ^= 1; }, false},
        {"typed formula", 64, [&](CDrawObj& o) { item(o).formula1[0] = 'q'; }, false},
        {"second typed formula", 64, [&](CDrawObj& o) { item(o).formula2[0] = 'q'; }, false},
        {"normal formula", 64, [&](CDrawObj& o) { item(o).formuladst1[255] = 'q'; }, false},
        {"second normal formula", 64, [&](CDrawObj& o) { item(o).formuladst2[1] = 'q'; }, false},
        {"a typed formula after its NUL", 64, [&](CDrawObj& o) { item(o).formula1[200] = 'q'; }, true},
        {"a bound after its NUL", 64, [&](CDrawObj& o) { item(o).defmin[5] = 'q'; }, true},
        {"fill used", 64, [](CDrawObj& o) { o.m_graphPaint[98].grppaint = 1; }, false},
        {"fill seed x", 64, [](CDrawObj& o) { o.m_graphPaint[50].posx = o.m_graphPaint[50].posx + 1; },
         false},
        {"fill seed y", 64, [](CDrawObj& o) { o.m_graphPaint[0].posy = o.m_graphPaint[0].posy + 1; }, false},
        {"fill style", 64, [](CDrawObj& o) { o.m_graphPaint[3].logbrush.lbStyle ^= 1; }, false},
        {"fill colour", 64, [](CDrawObj& o) { o.m_graphPaint[3].logbrush.lbColor ^= 1; }, false},
        {"fill hatch", 64, [](CDrawObj& o) { o.m_graphPaint[3].logbrush.lbHatch ^= 1; }, false},
        {"text", 65, [](CDrawObj& o) { o.m_strText += "!"; }, false},
        {"font size", 65, [](CDrawObj& o) { o.m_charFont.point++; }, false},
        {"font face, by case", 65, [](CDrawObj& o) { o.m_charFont.face = "times"; }, false},
        {"font colour", 65, [](CDrawObj& o) { o.m_charFont.rgb++; }, false},
        {"font weight", 65, [](CDrawObj& o) { o.m_charFont.weight = 400; }, false},
        {"strike-out", 65, [](CDrawObj& o) { o.m_charFont.strikeout ^= 1; }, false},
        {"underline", 65, [](CDrawObj& o) { o.m_charFont.underline ^= 1; }, false},
        {"bold", 65, [](CDrawObj& o) { o.m_charFont.bold ^= 1; }, false},
        {"italic", 65, [](CDrawObj& o) { o.m_charFont.italic ^= 1; }, false},
        {"horizontal place", 65, [](CDrawObj& o) { o.m_nHPos = (o.m_nHPos + 1) % 3; }, false},
        {"vertical place", 65, [](CDrawObj& o) { o.m_nVPos = (o.m_nVPos + 1) % 3; }, false},
        {"formula text", 66, [](CDrawObj& o) { o.m_strMath = "<math/>"; }, false},
        {"free polygon vertex", 28, [](CDrawObj& o) { o.m_points[1].x++; }, false},
        {"free polygon count", 28, [](CDrawObj& o) { o.m_nPoints--; }, false},
        {"free polygon slots", 28, [](CDrawObj& o) { SetVertices(o, o.m_nPoints, 20, o.m_points[0].x); },
         false},
        {"spring radius y", 7, [](CDrawObj& o) { o.m_nSpringRadiusY++; }, false},
        {"spring turns", 7, [](CDrawObj& o) { o.m_nSpringRoll++; }, false},
        {"spring winding", 7, [](CDrawObj& o) { o.m_nSpringHidden = (o.m_nSpringHidden + 1) % 3; }, false},
        {"spring ratio", 7, [](CDrawObj& o) { o.m_dSpringRatio += 0.5; }, false},
        {"spring padding", 7, [](CDrawObj& o) { o.m_dSpringPadding += 0.5; }, false},
        // Not compared.
        {"spring radius x", 7, [](CDrawObj& o) { o.m_nSpringRadiusX++; }, true},
        {"vertices of a regular polygon", 27, [](CDrawObj& o) { o.m_points[1].x++; }, true},
        {"slots of a regular polygon", 27, [](CDrawObj& o) { SetVertices(o, 1, 30); }, true},
        {"vertices of a line", 1, [](CDrawObj& o) { SetVertices(o, 0, 0); }, true},
        {"document", 22, [&doc](CDrawObj& o) { o.m_pDocument = &doc; }, true},
        {"drawing extent", 22,
         [](CDrawObj& o) { o.m_bDrawExtent = TRUE, o.m_rcDrawExtent = CRect(1, 2, 3, 4); }, true},
        {"display formula", 66, [](CDrawObj& o) { o.m_dispMath.Clear(); }, true},
    };
    // Both figures are built afresh for each case, so one change cannot leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CDrawObj> a = MakeFigure(c.code), b = MakeFigure(c.code);
        FillEveryField(*a, 300);
        FillEveryField(*b, 300);
        // The bound after a NUL starts out equal too.
        item(*a).defmin[1] = item(*b).defmin[1] = '\0';
        // Proves that the two start out equal; otherwise a case that expects a difference would
        // pass without its change having any effect.
        ASSERT_TRUE(a->IsEqual(b.get()));
        c.change(*b);
        // The !! turns the BOOL into a bool, so that any nonzero answer matches true.
        EXPECT_EQ(!!a->IsEqual(b.get()), c.equal);
        // IsNotEqual is asked from the other side, so this checks both that it is the opposite of
        // IsEqual and that the order of the two figures does not matter.
        EXPECT_EQ(!!b->IsNotEqual(a.get()), !c.equal);
    }
    CDrawRect r;
    // A null figure is allowed and is simply unequal.
    EXPECT_FALSE(r.IsEqual(nullptr));
}
