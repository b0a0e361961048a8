// The graph records' defaults, their blank-padded texts and their archive widths.
#include "figure_editor/graphs/GraphArchive.h"
#include "figure_editor/graphs/GraphText.h"
#include "platform/afx/Afx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

typedef std::vector<BYTE> Bytes;

// Runs the writer against a storing archive over a memory file and returns the raw bytes, so that
// a test can check widths and offsets directly.
Bytes Store(const std::function<void(CArchive&)>& write) {
    CMemFile f(1024);
    CArchive ar(&f, CArchive::store);
    write(ar);
    // The archive buffers its output, so it has to be closed before the length is taken; otherwise
    // the last bytes could still be missing from the file.
    ar.Close();
    Bytes b((size_t)f.GetLength());
    // Writing left the position at the end, so the file is rewound before it is read. An empty
    // result skips the read, as the vector may then have no buffer.
    f.SeekToBegin();
    if (!b.empty()) f.Read(b.data(), (UINT)b.size());
    return b;
}

// Takes the bytes by value because the memory file works directly on a writable buffer. The
// caller's bytes stay as they were, and the copy outlives both the file and the archive.
void Load(Bytes b, const std::function<void(CArchive&)>& read) {
    CMemFile f(b.data(), (UINT)b.size());
    CArchive ar(&f, CArchive::load);
    read(ar);
}

// Copies exactly n bytes, blanks and NULs included, so that the padding itself can be compared.
std::string Field(const char* p, size_t n) {
    return std::string(p, n);
}

// "ＭＳ" in cp932, a two-byte pair each.
const char kTwoWide[] = "\x82\x6c\x82\x72";

} // namespace

TEST(GraphRecords, ResetsGiveTheDefaultsOfANewGraphFigure) {
    GraphAxis a;
    // The fill pattern makes a field that the reset leaves out show up as a wrong value.
    std::memset(&a, 0x5A, sizeof a);
    InitGraphAxis(a);
    EXPECT_EQ(a.minx, -5);
    EXPECT_EQ(a.maxx, 5);
    EXPECT_EQ(a.miny, -5);
    EXPECT_EQ(a.maxy, 5);
    EXPECT_EQ(a.axisdisp, 1);
    EXPECT_EQ(a.scaledisp, 1);
    EXPECT_EQ(a.mainx, 3);
    EXPECT_EQ(a.spanmainx, 1.0);
    EXPECT_EQ(a.labelx, 2);
    EXPECT_EQ(a.subx, 0);
    EXPECT_EQ(a.spansubx, 0.0);
    EXPECT_EQ(a.mainy, 3);
    EXPECT_EQ(a.spanmainy, 1.0);
    EXPECT_EQ(a.labely, 1);
    EXPECT_EQ(a.suby, 0);
    EXPECT_EQ(a.spansuby, 0.0);
    EXPECT_EQ(a.pitch, 1.0);
    EXPECT_EQ(a.griddisp, 1);
    EXPECT_EQ(a.logpen.lopnStyle, 0u);
    EXPECT_EQ(a.logpen.lopnWidth.x, 1);
    EXPECT_EQ(a.logpen.lopnWidth.y, 1);
    EXPECT_EQ(a.logpen.lopnColor, 0u);
    EXPECT_EQ(a.arrowststyle + a.arrowstsize + a.arrowedstyle + a.arrowedsize, 0);

    GraphItem item;
    std::memset(&item, 0, sizeof item);
    InitGraphItem(item);
    EXPECT_EQ(item.mode, kGraphUnused);
    EXPECT_EQ(item.grpdisp, 0);
    EXPECT_EQ(Field(item.defmin, 21), std::string(21, ' '));
    EXPECT_EQ(Field(item.defmax, 21), std::string(21, ' '));
    EXPECT_EQ(item.rgnlinetype, 0);
    EXPECT_EQ(item.accuracy, 77);
    EXPECT_EQ(item.outsidedisp, 1);
    for (const char* f : {item.formula1, item.formula2, item.formuladst1, item.formuladst2})
        EXPECT_EQ(Field(f, 256), std::string(256, ' '));

    GraphPaint paint;
    std::memset(&paint, 0x5A, sizeof paint);
    InitGraphPaint(paint);
    EXPECT_EQ(paint.grppaint, -1);
    // The casts hand the macro a copy instead of a reference into the record.
    EXPECT_EQ((double)paint.posx, 0.0);
    EXPECT_EQ((double)paint.posy, 0.0);
    EXPECT_EQ((UINT)paint.logbrush.lbStyle, 0u);
    EXPECT_EQ((COLORREF)paint.logbrush.lbColor, 0xFFFFFFu);
    EXPECT_EQ((ULONG)paint.logbrush.lbHatch, 0u);
}

TEST(GraphText, FieldsArePaddedAndReadAsTheirKindSays) {
    GraphItem item;
    InitGraphItem(item);

    // Bounds: blanks behind, no NUL; read trimmed, at most 21 bytes.
    SetBoundText(item.defmin, "-Inf");
    EXPECT_EQ(Field(item.defmin, 21), "-Inf" + std::string(17, ' '));
    EXPECT_EQ(GetBoundText(item.defmin), "-Inf");
    // Copied in directly, past the setter, to put blanks in front of the text as well; the getter
    // trims both ends.
    std::memcpy(item.defmax, "  2PI                ", 21);
    EXPECT_EQ(GetBoundText(item.defmax), "2PI");
    // 24 digits for a field of 21 bytes: the last three are dropped, and no byte is kept for a
    // terminator.
    SetBoundText(item.defmax, "123456789012345678901234");
    EXPECT_EQ(GetBoundText(item.defmax), "123456789012345678901");
    SetBoundText(item.defmax, "");
    EXPECT_EQ(GetBoundText(item.defmax), "");

    // Typed formulas keep their spaces, a NUL and blanks; read up to the NUL and trimmed.
    SetTypedFormula(item.formula1, " x ^ 2 ");
    // Seven characters and the NUL. The length is given because a string built from the literal
    // alone would end before the NUL.
    EXPECT_EQ(Field(item.formula1, 8), std::string(" x ^ 2 \0", 8));
    EXPECT_EQ(item.formula1[255], ' ');
    EXPECT_EQ(GetTypedFormula(item.formula1), "x ^ 2");

    // Normalised formulas run to the first blank or NUL.
    SetNormalFormula(item.formuladst1, "x^2");
    EXPECT_EQ(Field(item.formuladst1, 4), "x^2 ");
    EXPECT_EQ(GetNormalFormula(item.formuladst1), "x^2");
    // The blank at index 3 ends the text, so the "+1" behind it is not read.
    std::memcpy(item.formuladst1, "x^2 +1", 6);
    EXPECT_EQ(GetNormalFormula(item.formuladst1), "x^2");
    // With no blank or NUL anywhere, the end of the field has to stop the read.
    std::memset(item.formuladst2, 'a', 256);
    EXPECT_EQ(GetNormalFormula(item.formuladst2).GetLength(), 256);

    // A text too long is cut before a whole two-byte character.
    std::string wide;
    for (int i = 0; i < 10; ++i) wide += kTwoWide; // 40 bytes
    const std::string bound = "ab" + wide;
    SetBoundText(item.defmin, bound.c_str());
    // "ab" and nine pairs make 20 bytes. Byte 21 would be the first half of a tenth pair, so the
    // cut comes before it and a blank fills the place.
    EXPECT_EQ(GetBoundText(item.defmin).str(), bound.substr(0, 20));
    EXPECT_EQ(item.defmin[20], ' ');
    std::string formula = "ab";
    for (int i = 0; i < 70; ++i) formula += kTwoWide; // 282 bytes
    SetTypedFormula(item.formula2, formula.c_str());
    // "ab" and 126 pairs make 254 bytes. One more pair would fill all 256 and leave no room for
    // the NUL, so the NUL goes to index 254 and a blank to 255.
    EXPECT_EQ(GetTypedFormula(item.formula2).str(), formula.substr(0, 254));
    EXPECT_EQ(item.formula2[254], '\0');
    EXPECT_EQ(item.formula2[255], ' ');
}

TEST(GraphArchive, RecordsKeepTheirStoredWidthsAndWordFlags) {
    GraphAxis a;
    InitGraphAxis(a);
    a.axisdisp = 0xFFFF;
    // Wider than a word: only the low half is stored, so 0x10002 comes back as 2.
    a.scaledisp = 0x10002;
    a.griddisp = 0x7;
    a.logpen.lopnColor = 0x123456;
    a.arrowedsize = 8;
    const Bytes axis = Store([&](CArchive& ar) { WriteGraphAxis(ar, a); });
    ASSERT_EQ(axis.size(), (size_t)kGraphAxisArchiveBytes);
    // minx, then the two display words right after the four bounds.
    EXPECT_EQ(Bytes(axis.begin(), axis.begin() + 4), (Bytes{0xFB, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Bytes(axis.begin() + 16, axis.begin() + 20), (Bytes{0xFF, 0xFF, 0x02, 0x00}));
    // The pen's colour is the last LONG before the four arrow values.
    EXPECT_EQ(Bytes(axis.begin() + 98, axis.begin() + 102), (Bytes{0x56, 0x34, 0x12, 0x00}));
    GraphAxis back;
    std::memset(&back, 0, sizeof back);
    Load(axis, [&](CArchive& ar) { ReadGraphAxis(ar, back); });
    // The word is widened without a sign, so 0xFFFF gives 65535 and not -1.
    EXPECT_EQ(back.axisdisp, 65535);
    EXPECT_EQ(back.scaledisp, 2);
    EXPECT_EQ(back.griddisp, 7);
    EXPECT_EQ(back.pitch, 1.0);
    EXPECT_EQ(back.logpen.lopnColor, 0x123456u);
    EXPECT_EQ(back.arrowedsize, 8);

    GraphItem item;
    InitGraphItem(item);
    item.mode = kGraphParametric;
    SetBoundText(item.defmin, "0");
    SetTypedFormula(item.formula2, "sin(s)");
    const Bytes items = Store([&](CArchive& ar) { WriteGraphItem(ar, item); });
    ASSERT_EQ(items.size(), (size_t)kGraphItemArchiveBytes);
    // Comparing the whole record ties its memory layout to the archive: a field moved, widened or
    // padded in one but not the other fails here.
    EXPECT_EQ(0, std::memcmp(items.data(), &item, sizeof item)) << "the packed record is its archive form";
    GraphItem itemBack;
    // The target is not initialised, so the comparison below also needs the read to fill the whole
    // record.
    Load(items, [&](CArchive& ar) { ReadGraphItem(ar, itemBack); });
    EXPECT_EQ(0, std::memcmp(&itemBack, &item, sizeof item));

    GraphPaint paint;
    InitGraphPaint(paint);
    // These three values differ from the defaults, so a field lost on the way cannot pass for a
    // stored one.
    paint.grppaint = 1;
    paint.posx = -2.5;
    paint.logbrush.lbHatch = 3;
    const Bytes paints = Store([&](CArchive& ar) { WriteGraphPaint(ar, paint); });
    ASSERT_EQ(paints.size(), (size_t)kGraphPaintArchiveBytes);
    EXPECT_EQ(0, std::memcmp(paints.data(), &paint, sizeof paint));
    GraphPaint paintBack;
    Load(paints, [&](CArchive& ar) { ReadGraphPaint(ar, paintBack); });
    EXPECT_EQ(0, std::memcmp(&paintBack, &paint, sizeof paint));
}
