// The figure XML: the exact bytes the writer gives, what the reader makes of tolerant and
// hostile texts, and figures of every kind through a write and a read.
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/xml/FigureXml.h"
#include "figure_editor/objects/DrawObj.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "platform/afx/MemFile.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/GdiRecord.h"
#include "tests/figure_editor/app/GorvanProfileTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A cp932 text from its UTF-16 form.
std::string Ansi(const char16_t* text) {
    return CString(text).str();
}

// Fixture for the XML tests. Store and Load go through Serialize with a memory archive, so the
// tests see the same bytes a file would hold. Parse errors of m_doc collect in m_errors; a second
// document made inside a test reports there only if it is given its own sink.
class GorvanXmlTest : public GorvanProfileTest {
protected:
    void SetUp() override {
        GorvanProfileTest::SetUp();
        m_doc.reset(new CGorvanDoc);
        m_doc->SetParseErrorSink([this](const CString& text) { m_errors.push_back(text.str()); });
    }
    void TearDown() override {
        // The document's sink captures this and writes to m_errors. Members are destroyed in
        // reverse order, so m_errors would go before m_doc; the reset here ends the document
        // first, while the base fixture is still set up.
        m_doc.reset();
        GorvanProfileTest::TearDown();
    }

    std::string Store(CGorvanDoc& doc) {
        CMemFile file;
        {
            // The archive buffers what the document writes. Close flushes that buffer into the
            // file, and the inner scope ends the archive before the file is measured and read.
            CArchive ar(&file, CArchive::store);
            ar.m_pDocument = &doc;
            doc.Serialize(ar);
            ar.Close();
        }
        std::string bytes((size_t)file.GetLength(), '\0');
        // Writing leaves the file position at the end, so a read without this seek would get
        // nothing.
        file.SeekToBegin();
        if (!bytes.empty()) file.Read(&bytes[0], (UINT)bytes.size());
        return bytes;
    }
    std::string Store() { return Store(*m_doc); }
    void Load(CGorvanDoc& doc, const std::string& text) {
        // CMemFile takes a writable buffer, so the text is copied first. The vector is declared
        // before the file and the archive and therefore outlives both. An empty text gives a file
        // of length 0, which the parse error test relies on.
        std::vector<BYTE> bytes(text.begin(), text.end());
        CMemFile file(bytes.data(), (UINT)bytes.size());
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = &doc;
        doc.Serialize(ar);
        ar.Close();
    }
    void Load(const std::string& text) { Load(*m_doc, text); }
    // One item element with the given children.
    void LoadItem(const std::string& children) { Load("<gorvan><item>" + children + "</item></gorvan>"); }

    // A figure with the values of an item element that has no attributes, its corners on the box.
    CDrawObj* NewFigure(int group, int subkind, const CRect& box = CRect(10, 20, 110, 70)) {
        // ResetWorkFigure fills in the figure that m_pWorkObj points to, so the new figure is lent
        // to the document for that call. The polygon with a path needs its own class, CDrawPoly;
        // the other kinds use CDrawRect.
        m_doc->m_pWorkObj =
            group == kGroupPolygons && subkind == 8 ? static_cast<CDrawObj*>(new CDrawPoly) : new CDrawRect;
        m_doc->ResetWorkFigure();
        CDrawObj* p = m_doc->m_pWorkObj;
        // Takes the figure back from the document. The caller owns the result from here on and
        // either hands it to Add or deletes it.
        m_doc->m_pWorkObj = nullptr;
        // Group and subkind are set after the reset, so the defaults cannot overwrite them.
        p->m_nGroup = group;
        p->m_nSubkind = subkind;
        p->m_position = box;
        // Corners that lie on the box are left out by the writer, so a figure from here gives no
        // topleft, topright, bottomleft or bottomright element until a test moves one.
        p->m_ptTopLeft = CPoint(box.left, box.top);
        p->m_ptTopRight = CPoint(box.right, box.top);
        p->m_ptBottomLeft = CPoint(box.left, box.bottom);
        p->m_ptBottomRight = CPoint(box.right, box.bottom);
        return p;
    }
    // Borrows the i-th figure, counted from 0 at the head of the list. The result is null past the
    // end, which is why tests that load doubtful text check it before use.
    CDrawObj* Figure(int i = 0) {
        CObList* list = m_doc->GetFigureList();
        POSITION pos = list->FindIndex(i);
        return pos ? static_cast<CDrawObj*>(list->GetAt(pos)) : nullptr;
    }
    // The lines of the first item, without the item's own lines.
    std::string ItemLines() {
        const std::string text = Store();
        // The form's own "<item count='1' />" does not match, because the search wants the closing
        // bracket and the line break right after the name. The opening line is 9 bytes long: one
        // tab, six for the tag and two for the line break.
        const size_t begin = text.find("\t<item>\r\n"), end = text.find("\t</item>\r\n");
        if (begin == std::string::npos || end == std::string::npos) return std::string();
        return text.substr(begin + 9, end - begin - 9);
    }

    std::unique_ptr<CGorvanDoc> m_doc;
    std::vector<std::string> m_errors;
};

// A printf format: the two %d take the paper width and height, and the rest must match byte for
// byte, including the line break before the XML declaration.
const char kEmpty[] = "\r\n<?xml version='1.0' encoding='Shift-Jis'?>\r\n<gorvan>\r\n\t<form>\r\n"
                      "\t\t<paper sizex='%d' sizey='%d' rgb='#808080' />\r\n"
                      "\t\t<grid span='50' spandot='0' rgb='#d0d0d0' />\r\n\t\t<item count='0' />\r\n"
                      "\t</form>\r\n</gorvan>\r\n";

TEST_F(GorvanXmlTest, EmptyDocumentWritesTheSettingsOnly) {
    const struct {
        BOOL embedded;
        int cx, cy;
    } cases[] = {{FALSE, 500, 400}, {TRUE, 224, 224}};
    for (const auto& c : cases) {
        CGorvanDoc doc;
        // The embedded flag has to be set before InitPaperSize, which picks the size by it: 224 by
        // 224 when embedded, 500 by 400 otherwise.
        doc.SetEmbedded(c.embedded);
        doc.InitPaperSize();
        char expected[512];
        std::snprintf(expected, sizeof expected, kEmpty, c.cx, c.cy);
        EXPECT_EQ(Store(doc), expected) << c.embedded;
    }
}

TEST_F(GorvanXmlTest, OneFigureWritesItsLines) {
    // The four corners follow the box in the order top left, top right, bottom left, bottom right.
    // They match the box here, so the expected text has no corner elements.
    CDrawObj* p = new CDrawRect(CRect(10, 20, 110, 70), CPoint(10, 20), CPoint(110, 20), CPoint(10, 70),
                                CPoint(110, 70));
    p->m_nGroup = 4;
    p->m_nSubkind = 2;
    p->m_nHowto = 1;
    // A width of 1 by 1 is not written: the expected pen element has no widthx or widthy.
    p->m_logpen.lopnWidth = POINT{1, 1};
    // A COLORREF keeps blue in its high byte, so this is blue, yet the text says '#ff0000'. The
    // number is written as plain hex with no swap to the red-first order of HTML colours.
    p->m_logpen.lopnColor = 0xFF0000;
    p->m_logbrush.lbColor = 0x00FF00;
    p->m_nPattern = -1;
    p->m_nStHandle = 1;
    p->m_nEdHandle = 5;
    m_doc->Add(p);
    const std::string text = Store();
    EXPECT_NE(text.find("\t\t<item count='1' />\r\n\t</form>\r\n"
                        "\t<item>\r\n"
                        "\t\t<seltool no='4' subno='2' howto='1' />\r\n"
                        "\t\t<position top='20' bottom='70' left='10' right='110' />\r\n"
                        "\t\t<pen bool='1' style='0' rgb='#ff0000' />\r\n"
                        "\t\t<brush bool='1' style='0' rgb='#00ff00' pattern='-1' />\r\n"
                        "\t\t<handle start='1' end='5' />\r\n"
                        "\t</item>\r\n</gorvan>\r\n"),
              std::string::npos)
        << text;
}

TEST_F(GorvanXmlTest, TolerantReading) {
    // Shows how loose the reader is: text before the first tag, a root of another name, "formQ"
    // and "itemQ" taken for form and item, and an unknown element passed over. Numbers may have a
    // leading space and end at the first character that is no digit, so '200abc' is 200.
    Load("junk\r\n<foo><formQ><paper sizex=' 300' sizey='200abc' rgb='x0000ff'/><grid span='0' spandot='8'/>"
         "</formQ><itemQ><seltool no='4' subno='2'/><position top='10' bottom='60' left='20' right='120'/>"
         "<topleft x='5' y='7'/><brush bool='65537' style='0' rgb='#ff'/></itemQ><zzz/></foo>");
    EXPECT_TRUE(m_errors.empty());
    EXPECT_FALSE(m_doc->LastLoadFailed());
    EXPECT_EQ(m_doc->GetPaperSize(), CSize(300, 200));
    // The first character of a colour is skipped whatever it is, so 'x0000ff' reads like
    // '#0000ff'. A short one such as '#ff' below gives 0xFF.
    EXPECT_EQ(m_doc->m_paperColor, 0x0000FFu);
    EXPECT_EQ(m_doc->m_nGridSpan, 0);
    EXPECT_EQ(m_doc->m_nGridSpanDot, 8);
    ASSERT_EQ(m_doc->GetFigureList()->GetCount(), 1);
    CDrawObj* p = Figure();
    // The topleft element wins over the box for its own corner. The other three have no element
    // and come from the position, so the top right is (120, 10).
    EXPECT_EQ(p->m_ptTopLeft, CPoint(5, 7));
    EXPECT_EQ(p->m_ptTopRight, CPoint(120, 10));
    EXPECT_EQ(p->m_ptBottomLeft, CPoint(20, 60));
    EXPECT_EQ(p->m_ptBottomRight, CPoint(120, 60));
    // 65537 is 0x10001; the flag keeps the low 16 bits, which gives 1.
    EXPECT_EQ(p->m_bBrush, 1);
    EXPECT_EQ(p->m_logbrush.lbColor, 0x0000FFu);
    // The load filled the ring's first slot.
    EXPECT_EQ(m_doc->GetCurrentSnapshot(), 0);
    EXPECT_EQ(m_doc->GetSnapshotCount(0), 1);
    // On writing, the corner that is off the box comes back as an element and the three on the box
    // stay out.
    const std::string lines = ItemLines();
    EXPECT_NE(lines.find("\t\t<topleft x='5' y='7' />\r\n"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("<topright"), std::string::npos);
    EXPECT_EQ(lines.find("<bottomleft"), std::string::npos);
    EXPECT_EQ(lines.find("<bottomright"), std::string::npos);
}

TEST_F(GorvanXmlTest, PolygonReadsItsPathAndWritesItBack) {
    // The path mixes five different separators. Any of them ends a number, and the writer then
    // puts its own in: a comma inside a pair and a hyphen between pairs.
    LoadItem("<seltool no='4' subno='8'/><polygon count='3' alloc='4' path='10;20 30:40/15.60'/>");
    CDrawPoly* poly = dynamic_cast<CDrawPoly*>(Figure());
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->m_nPoints, 3);
    EXPECT_EQ(poly->m_nAllocPoints, 4);
    EXPECT_EQ(poly->m_points[0], CPoint(10, 20));
    EXPECT_EQ(poly->m_points[1], CPoint(30, 40));
    EXPECT_EQ(poly->m_points[2], CPoint(15, 60));
    EXPECT_NE(ItemLines().find("<polygon count='3' alloc='4' path='10,20-30,40-15,60' />"),
              std::string::npos);
}

// Hostile polygons: the array holds at least the count, counts stay 16-bit, extra pairs are
// ignored, and a path without a count or a capacity makes no array.
TEST_F(GorvanXmlTest, PolygonNeverWritesPastItsArray) {
    // A capacity below the count is raised to it, so count 3 with alloc 1 gives 3. A count of
    // 70000 is clamped to 65535, not wrapped to 4464, and a negative count gives no array.
    // Attributes are taken in order, so a path standing before its count and alloc finds no room.
    // Half a pair such as '1' becomes (1, 0).
    const struct {
        const char* polygon;
        int count, alloc;
        std::vector<CPoint> points;
    } cases[] = {
        {"count='3' alloc='1' path='1,2-3,4-5,6'", 3, 3, {{1, 2}, {3, 4}, {5, 6}}},
        {"count='2' alloc='4' path='1,2-3,4-5,6-7,8'", 2, 4, {{1, 2}, {3, 4}}},
        {"count='2' alloc='2' path='1'", 2, 2, {{1, 0}, {0, 0}}},
        {"count='70000' alloc='70000' path='1,2'", 0xFFFF, 0xFFFF, {{1, 2}, {0, 0}}},
        {"count='-3' alloc='4' path='1,2'", 0, 0, {}},
        {"count='3' path='1,2'", 0, 0, {}},
        {"path='1,2' count='1' alloc='1'", 0, 0, {}},
        {"count='1' alloc='1' path='1,2'/><polygon count='5'", 1, 1, {{1, 2}}},
    };
    for (const auto& c : cases) {
        m_doc->DeleteAll();
        // The closing "/>" is added here, so the last case can end its first polygon itself and
        // open a second one. That one has a count but no path, and the array of the first must
        // survive it.
        LoadItem(std::string("<seltool no='4' subno='8'/><polygon ") + c.polygon + "/>");
        CDrawObj* p = Figure();
        ASSERT_NE(p, nullptr) << c.polygon;
        EXPECT_EQ(p->m_nPoints, c.count) << c.polygon;
        EXPECT_EQ(p->m_nAllocPoints, c.alloc) << c.polygon;
        EXPECT_EQ(p->m_points != nullptr, c.alloc > 0) << c.polygon;
        // The test for an array in the loop condition lets a missing one be reported by the check
        // above and not crash here.
        for (size_t i = 0; i < c.points.size() && p->m_points; ++i)
            EXPECT_EQ(p->m_points[i], c.points[i]) << c.polygon;
    }
}

// A negative coordinate keeps its sign: the "-" right after a separator, or at the start.
TEST_F(GorvanXmlTest, NegativeVerticesComeBack) {
    CDrawObj* p = NewFigure(4, 8);
    // The array comes from new[] and is handed to the figure along with its count and capacity,
    // which must agree with its real length.
    p->m_points = new CPoint[3]{{10, 20}, {-5, 7}, {3, -4}};
    p->m_nPoints = p->m_nAllocPoints = 3;
    m_doc->Add(p);
    const std::string text = Store();
    // In '20--5' the first hyphen separates the pairs and the second is the sign of -5.
    EXPECT_NE(text.find("path='10,20--5,7-3,-4'"), std::string::npos) << text;
    CGorvanDoc other;
    Load(other, text);
    CDrawObj* q = static_cast<CDrawObj*>(other.GetFigureList()->GetHead());
    ASSERT_EQ(q->m_nPoints, 3);
    EXPECT_EQ(q->m_points[1], CPoint(-5, 7));
    EXPECT_EQ(q->m_points[2], CPoint(3, -4));
    m_doc->DeleteAll();
    // The hyphens before 1 and 2 follow the start and a comma, so they are signs. The one before 3
    // follows a digit and is a separator, which gives (-1, -2) and (3, 4).
    LoadItem("<seltool no='4' subno='8'/><polygon count='2' alloc='2' path='-1,-2-3,4'/>");
    EXPECT_EQ(Figure()->m_points[0], CPoint(-1, -2));
    EXPECT_EQ(Figure()->m_points[1], CPoint(3, 4));
}

TEST_F(GorvanXmlTest, GraphWritesUpToTheFirstUnusedEntry) {
    // The reader also takes rgnmin and rgnmax for the bounds; the writer below names them defmin
    // and defmax.
    LoadItem("<seltool no='10' subno='1'/><graphitem01 mode='0' grpdisp='1' rgnmin='-3' rgnmax='3'/>"
             "<graphpaint07 grppaint='1'/>");
    // The two digits in an element name count from 01, so graphpaint07 lands at index 6.
    EXPECT_EQ((int)Figure()->m_graphPaint[6].grppaint, 1);
    const std::string lines = ItemLines();
    EXPECT_NE(
        lines.find("\t\t<graphaxis bool='1' minx='-5' maxx='5' miny='-5' maxy='5' rgb='#000000' widthx='2' "
                   "widthy='2' />\r\n\t\t<graphscale bool='1' />\r\n"
                   "\t\t<graphscalex main='3' label='2' sub='0' spanmain='1.00' spansub='0.00' />\r\n"
                   "\t\t<graphscaley main='3' label='1' sub='0' spanmain='1.00' spansub='0.00' />\r\n"
                   "\t\t<graphgrid bool='1' pitch='1.00000' />\r\n"
                   "\t\t<graphitem01 mode='0' grpdisp='1' defmin='-3' defmax='3' rgnlinetype='0' "
                   "accuracy='77' outsidedisp='1' />\r\n"
                   "\t\t<graphsrc01 formula1='' formula2='' />\r\n"
                   "\t\t<graphdst01 formuladst1='' formuladst2='' />\r\n"),
        std::string::npos)
        << lines;
    EXPECT_EQ(lines.find("graphitem02"), std::string::npos);
    // Entry 07 was read, but entry 01 is unused and the writer stops there, so no fill is written.
    // The items end the same way after 01.
    EXPECT_EQ(lines.find("graphpaint"), std::string::npos);
    EXPECT_EQ(lines.find("charfont"), std::string::npos);
}

// Each element is written only where it says something for the figure's kind.
TEST_F(GorvanXmlTest, WriteRules) {
    // The stored text is cp932, so the expected font face has to be in those bytes as well.
    const std::string face = Ansi(u"ＭＳ Ｐ明朝");
    // Each case changes one default figure through set, then lists pieces that must be in its item
    // and pieces that must not. An empty present list means the case is about what is left out.
    const struct {
        const char* what;
        int group, subkind;
        std::function<void(CDrawObj&)> set;
        std::vector<std::string> present, absent;
    } cases[] = {
        {"rotation",
         1,
         1,
         [](CDrawObj& o) { o.m_nRotate = 30; },
         {"<seltool no='1' subno='1' howto='1' rotate='30' />"},
         {}},
        {"corner off the box",
         1,
         1,
         [](CDrawObj& o) { o.m_ptTopLeft = CPoint(1, 2); },
         {"<topleft x='1' y='2' />"},
         {"<topright", "<bottomleft", "<bottomright"}},
        {"aspect", 2, 1, [](CDrawObj& o) { o.m_dAspect = 1.5; }, {"<aspect frame='1.50000' />"}, {}},
        {"free aspect",
         2,
         1,
         [](CDrawObj&) {},
         {},
         {"<aspect", "<mark", "<arrow", "<spring", "<overhandle", "<strings", "<charfont", "<rightpolygon"}},
        {"pen widths",
         1,
         1,
         [](CDrawObj& o) {
             o.m_logpen.lopnWidth = POINT{3, 2};
         },
         {"<pen bool='1' style='0' rgb='#000000' widthx='3' widthy='2' />"},
         {}},
        {"broken pen",
         1,
         1,
         [](CDrawObj& o) {
             // Style 2 is PS_DOT. The writer drops both widths for it although they are 3, and the
             // reader likewise goes back to 1 by 1 for such a pen.
             o.m_logpen.lopnStyle = 2;
             o.m_logpen.lopnWidth = POINT{3, 3};
         },
         {"<pen bool='1' style='2' rgb='#000000' />"},
         {"widthx"}},
        {"hatch",
         2,
         1,
         [](CDrawObj& o) { o.m_logbrush.lbHatch = 2; },
         {"<brush bool='1' style='0' rgb='#000000' hatch='2' pattern='-1' />"},
         {}},
        {"line mark", 1, 1, [](CDrawObj& o) { o.m_nMarkStyle = 2; }, {"<mark style='2' />"}, {}},
        {"mark of a curve", 2, 1, [](CDrawObj& o) { o.m_nMarkStyle = 2; }, {}, {"<mark"}},
        {"arrow",
         1,
         1,
         [](CDrawObj& o) { o.m_nEdArrowStyle = 1; },
         {"<arrow stsize='0' ststyle='0' edsize='0' edstyle='1' />"},
         {}},
        {"spring",
         1,
         7,
         [](CDrawObj&) {},
         {"<spring radius_y='4' roll='10' hidden='0' ratio='50.0' padding='1.0' />"},
         {}},
        {"over-handle",
         3,
         1,
         [](CDrawObj& o) {
             // Index 2 is written as overhandle3. The entries before it have a zero length and are
             // skipped, so unlike the graph entries a gap does not end the output.
             o.m_overLen[2] = CSize(5, 6);
             o.m_overSrc[2] = CSize(400, 300);
         },
         {"<overhandle3 srclenx='400' srcleny='300' lenx='5' leny='6' />"},
         {"<overhandle1", "<overhandle2"}},
        {"angle mark",
         4,
         6,
         [](CDrawObj& o) {
             // A type of 0 means no mark, so index 0 is skipped and index 1 comes out as
             // anglesign2. The radius goes with the type.
             o.m_nAngleType[1] = 11;
             o.m_nAngleRadius[1] = 5;
         },
         {"<anglesign2 type='11' radius='5' />"},
         {"<anglesign1"}},
        {"angle mark outside polygons",
         5,
         1,
         [](CDrawObj& o) { o.m_nAngleType[1] = 11; },
         {},
         {"<anglesign"}},
        {"regular polygon", 4, 7, [](CDrawObj&) {}, {"<rightpolygon angles='3' />"}, {}},
        {"regular polygon in a circle",
         5,
         3,
         [](CDrawObj& o) { o.m_nCorners = 6; },
         {"<rightpolygon angles='6' />"},
         {}},
        {"tangent", 5, 1, [](CDrawObj&) {}, {}, {"<rightpolygon"}},
        {"lattice", 8, 1, [](CDrawObj&) {}, {"<lattice x='5' y='3' />"}, {"<scale"}},
        {"number line",
         8,
         2,
         [](CDrawObj& o) { o.m_strText = "x"; },
         {"<scale main='1' label='2' sub='1' min='-10' max='10' spanmain='5' spansub='1' turn='0' />"},
         {"<strings", "<charfont", "<lattice"}},
        {"sign",
         9,
         2,
         [](CDrawObj& o) { o.m_bArm[1] = FALSE; },
         {"<signarm arm1='1' arm2='0' arm3='1' arm4='1' />"},
         {}},
        {"benzene",
         9,
         5,
         [](CDrawObj& o) { o.m_bReverse = TRUE; },
         {"<signarm arm1='1' arm2='1' arm3='1' arm4='1' arm5='1' arm6='1' arm7='1' arm8='1' arm9='1' "
          "reverse='1' />"},
         {}},
        {"graph arrows, scale hidden",
         10,
         1,
         [](CDrawObj& o) {
             // Hiding the scale takes away the graphscalex and graphscaley lines. One arrow value
             // that is not zero brings out all four arrow attributes, while a graph with no arrows
             // writes just the bool.
             o.m_graphAxis.scaledisp = 0;
             o.m_graphAxis.arrowedsize = 2;
         },
         {"<graphscale bool='0' arrowstsize='0' arrowststyle='0' arrowedsize='2' arrowedstyle='0' />"},
         {"<graphscalex", "<graphscaley", "<graphitem"}},
        {"graph font",
         10,
         1,
         [](CDrawObj& o) { o.m_charFont.point = 120; },
         {"<charfont point='120' face='" + face +
          "' rgb='#000000' weight='400' strikeout='0' underline='0' bold='0' italic='0' hpos='1' vpos='1' "
          "/>"},
         {"<strings"}},
        {"text",
         2,
         1,
         [](CDrawObj& o) { o.m_strText = "a<b & 'c'"; },
         {"<strings character='a&lt;b &amp; &apos;c&apos;' />\r\n\t\t<charfont point='100' face='" + face +
          "'"},
         {}},
        {"empty label",
         11,
         2,
         [](CDrawObj&) {},
         {"<strings character='' />", "<charfont point='100'", "hpos='1' vpos='1' />\r\n\t\t\r\n"},
         {}},
        {"formula text",
         3,
         1,
         [](CDrawObj& o) { o.m_strMath = "<math ><mi >x</mi></math>"; },
         {"\t\t<math ><mi >x</mi></math>\r\n"},
         {"<strings"}},
    };
    for (const auto& c : cases) {
        // ItemLines looks at the first item, and Add appends, so the figure of the case before has
        // to go first.
        m_doc->DeleteAll();
        CDrawObj* p = NewFigure(c.group, c.subkind);
        c.set(*p);
        m_doc->Add(p);
        const std::string lines = ItemLines();
        for (const std::string& s : c.present)
            EXPECT_NE(lines.find(s), std::string::npos) << c.what << "\n" << lines;
        for (const std::string& s : c.absent)
            EXPECT_EQ(lines.find(s), std::string::npos) << c.what << "\n" << lines;
    }
}

// An item without attributes gives the defaults; what the writer leaves out is completed.
TEST_F(GorvanXmlTest, AbsentAttributesTakeTheDefaults) {
    LoadItem("<seltool/>");
    ASSERT_EQ(m_doc->GetFigureList()->GetCount(), 1);
    // An absent group reads as 0, an absent subkind as 1 and an absent position as an empty box.
    // This figure is not added to the document, so the test owns and frees it.
    std::unique_ptr<CDrawObj> expected(NewFigure(0, 1, CRect()));
    EXPECT_TRUE(Figure()->IsEqual(expected.get()));
    EXPECT_EQ(Figure()->m_charFont.face.str(), Ansi(u"ＭＳ Ｐ明朝"));
    EXPECT_EQ(Figure()->m_graphAxis.logpen.lopnWidth.x, 2);
    EXPECT_EQ((COLORREF)Figure()->m_graphPaint[0].logbrush.lbColor, 0u);

    // Each row loads a few elements and checks what they do to fields that were missing, partly
    // given or out of range.
    const struct {
        const char* children;
        std::function<void(const CDrawObj&)> check;
    } cases[] = {
        {"<pen style='2' widthx='3' widthy='4'/>",
         [](const CDrawObj& o) { EXPECT_EQ(o.m_logpen.lopnWidth.x + o.m_logpen.lopnWidth.y, 2); }},
        {"<pen style='0' widthx='3' widthy='4'/>",
         [](const CDrawObj& o) { EXPECT_EQ(o.m_logpen.lopnWidth.y, 4); }},
        {"<position left='1' top='2' right='3' bottom='4'/><bottomright/>",
         [](const CDrawObj& o) {
             // An empty bottomright element still counts as given, so its missing x and y become
             // 0. The bottom left has no element and is taken from the box.
             EXPECT_EQ(o.m_ptBottomRight, CPoint(0, 0));
             EXPECT_EQ(o.m_ptBottomLeft, CPoint(1, 4));
         }},
        {"<overhandle3 srclenx='400' srcleny='300' lenx='5' leny='6'/>",
         [](const CDrawObj& o) {
             // One source size serves the handles that have none, even those numbered before it.
             for (const CSize& s : o.m_overSrc) EXPECT_EQ(s, CSize(400, 300));
         }},
        {"<overhandle1 srclenx='40' srcleny='30'/><overhandle4 srclenx='7' srcleny='8'/>",
         [](const CDrawObj& o) {
             // Handle 2 has no element and takes 40 by 30 from handle 1, while handle 4 keeps its
             // own 7 by 8.
             EXPECT_EQ(o.m_overSrc[1], CSize(40, 30));
             EXPECT_EQ(o.m_overSrc[3], CSize(7, 8));
         }},
        {"<strings character='t'/><charfont point='0'/>",
         [](const CDrawObj& o) { EXPECT_EQ(o.m_charFont.point, 0); }},
        {"<spring radius_x='9'/>", [](const CDrawObj& o) { EXPECT_EQ(o.m_nSpringRadiusX, 9); }},
        {"<seltool no='-1'/><scale turn='65538'/><graphaxis bool='131073'/>",
         [](const CDrawObj& o) {
             // These fields keep the low 16 bits: -1 becomes 0xFFFF, 65538 becomes 2 and 131073
             // becomes 1. A 32-bit coordinate is clamped instead, as the last row shows with
             // 2147483647.
             EXPECT_EQ(o.m_nGroup, 0xFFFF);
             EXPECT_EQ(o.m_bScaleTurn, 2);
             EXPECT_EQ(o.m_graphAxis.axisdisp, 1);
         }},
        {"<position left='99999999999'/>",
         [](const CDrawObj& o) { EXPECT_EQ(o.m_position.left, 2147483647); }},
    };
    for (const auto& c : cases) {
        m_doc->DeleteAll();
        LoadItem(c.children);
        ASSERT_NE(Figure(), nullptr) << c.children;
        // The checks see just the figure, so the trace is what names the failing case.
        SCOPED_TRACE(c.children);
        c.check(*Figure());
    }
}

// Fills every field the XML holds for the figure's kind.
void FillKind(CDrawObj& o, int code) {
    // The values differ from the defaults and partly depend on the shape code, so a field that is
    // lost or mixed up between figures shows as a difference. For code 4 this gives 2.
    o.m_nHowto = 1 + code % 3;
    o.m_nRotate = code;
    // Moves one corner off the box, so that a corner element is written and has to be read back.
    o.m_ptBottomRight.x += 3;
    o.m_dAspect = 1.5;
    o.m_bPen = code % 2;
    o.m_logpen.lopnColor = 0x102030;
    o.m_logpen.lopnWidth = POINT{2, 3};
    o.m_logbrush.lbStyle = 1;
    o.m_logbrush.lbColor = 0x405060;
    o.m_logbrush.lbHatch = 3;
    o.m_nPattern = 2;
    o.m_nStHandle = 3;
    o.m_nEdHandle = 7;
    for (int i = 0; i < kOverHandleCount; ++i) {
        o.m_overSrc[i] = CSize(400, 300);
        // The added 1 keeps the length from being zero at index 0, where the element would
        // otherwise be left out. Index 2 gets (21, -10), which also tries a negative length.
        o.m_overLen[i] = CSize(10 * i + 1, -5 * i);
    }
    // From here on, fields are set just for the kinds whose elements are written. A mark or an
    // arrow set on another kind would not be in the text, and the copy would then differ.
    if (o.m_nGroup == kGroupLines) {
        o.m_nMarkStyle = 2;
        o.m_nStArrowSize = 1;
        o.m_nStArrowStyle = 2;
        o.m_nEdArrowSize = 3;
        o.m_nEdArrowStyle = 4;
        if (o.m_nSubkind == 7) {
            o.m_nSpringRadiusY = 6;
            o.m_nSpringRoll = 12;
            o.m_nSpringHidden = 1;
            o.m_dSpringRatio = 40.5;
            o.m_dSpringPadding = 2.5;
        }
    }
    if (o.m_nGroup == kGroupPolygons)
        for (int i = 0; i < kAngleMarkCount; ++i) {
            // Both values are nonzero, because a type of 0 would drop the element and its radius
            // with it.
            o.m_nAngleType[i] = i % 2 ? 11 : 1;
            o.m_nAngleRadius[i] = 5 + i;
        }
    if ((o.m_nGroup == kGroupPolygons && o.m_nSubkind == 7) ||
        (o.m_nGroup == kGroupTangents && o.m_nSubkind >= 2 && o.m_nSubkind <= 5))
        o.m_nCorners = 6;
    if (o.m_nGroup == kGroupPolygons && o.m_nSubkind == 8) {
        // Three points are used and two slots are spare, so count and capacity must come back
        // separately. The path is written as '10,20-30,-40--15,60'.
        o.m_points = new CPoint[5]{{10, 20}, {30, -40}, {-15, 60}, {0, 0}, {0, 0}};
        o.m_nPoints = 3;
        o.m_nAllocPoints = 5;
    }
    if (o.m_nGroup == kGroupLattice && o.m_nSubkind == 1) {
        o.m_nLatticeX = 7;
        o.m_nLatticeY = 4;
    }
    const bool numberLine = o.m_nGroup == kGroupLattice && o.m_nSubkind == 2;
    if (numberLine) {
        o.m_nScaleMain = 2;
        o.m_nScaleLabel = 1;
        o.m_nScaleSub = 0;
        o.m_nScaleMin = -3;
        o.m_nScaleMax = 30;
        o.m_nScaleSpanMain = 10;
        o.m_nScaleSpanSub = 2;
        o.m_bScaleTurn = TRUE;
    }
    if (o.m_nGroup == kGroupScience) {
        // Subkinds up to 3 write four arms and the later ones the full set, along with the reverse
        // flag. Arms beyond those written would be lost, so they are left as they are.
        const int arms = o.m_nSubkind <= 3 ? 4 : kArmCount;
        for (int i = 0; i < arms; ++i) o.m_bArm[i] = i % 3 != 1;
        if (o.m_nSubkind >= 4) o.m_bReverse = TRUE;
    }
    const bool graph = o.m_nGroup == kGroupGraph;
    if (graph) {
        GraphAxis& a = o.m_graphAxis;
        a.axisdisp = 1;
        a.minx = -7;
        a.maxx = 8;
        a.miny = -2;
        a.maxy = 9;
        a.logpen.lopnColor = 0x0000FF;
        a.logpen.lopnWidth = POINT{3, 4};
        a.arrowstsize = 1;
        a.arrowststyle = 2;
        a.arrowedsize = 3;
        a.arrowedstyle = 4;
        a.mainx = 1;
        a.labelx = 0;
        a.subx = 2;
        // The spans are written with two decimals and the pitch with five, so 0.25 and 0.125 lose
        // nothing. A value with more decimals would come back changed.
        a.spanmainx = 2.5;
        a.spansubx = 0.25;
        a.mainy = 2;
        a.labely = 2;
        a.suby = 1;
        a.spanmainy = 0.5;
        a.spansuby = 0.1;
        a.griddisp = 0;
        a.pitch = 0.125;
        // The writer stops at the first unused item, so every one is put to use here; a gap would
        // cut off those behind it.
        for (int n = 0; n < kGraphItemCount; ++n) {
            GraphItem& g = o.m_graphItem[n];
            g.mode = n % 3;
            g.grpdisp = 1;
            const std::string min = std::to_string(-n), max = Ansi(u"π") + std::to_string(n);
            // The bound fields have a fixed length, are filled with spaces and have no terminating
            // zero. The text is copied without one: "-3" takes 2 of the 21 bytes and leaves 19
            // spaces.
            std::memcpy(g.defmin, min.data(), min.size());
            std::memcpy(g.defmax, max.data(), max.size());
            g.rgnlinetype = 1;
            g.accuracy = 20 + n;
            g.outsidedisp = 0;
            // Puts double-byte characters next to the four characters <, &, ' and ", so that the
            // cp932 form and the escaping are tried in one value.
            const std::string f = Ansi(u"ｓｉｎ(x)") + "<" + std::to_string(n) + "&'\"";
            std::memcpy(g.formula1, f.data(), f.size());
            std::memcpy(g.formula2, "y", 1);
            std::memcpy(g.formuladst1, f.data(), f.size());
            std::memcpy(g.formuladst2, "2*t", 3);
        }
        for (int n = 0; n < kGraphPaintCount; ++n) {
            GraphPaint& f = o.m_graphPaint[n];
            // An unused fill holds -1. The values 0 and 1 both count as used, so the whole run of
            // fills gets written.
            f.grppaint = n % 2;
            f.posx = n * 0.25 - 3;
            f.posy = 1.5;
            f.logbrush.lbStyle = n % 3;
            // The colour stays within 24 bits up to the last fill: 99 times 0x010203 is 0x63C729.
            f.logbrush.lbColor = 0x010203 * (n + 1);
            f.logbrush.lbHatch = n % 5;
        }
    }
    // Number lines and graphs write no strings element, so a text set on them would not come back.
    if (!numberLine && !graph) o.m_strText = CString(Ansi(u"三角形ＡＢＣ & <x>"));
    o.m_charFont.point = 120;
    o.m_charFont.face = CString(Ansi(u"ＭＳ ゴシック"));
    o.m_charFont.rgb = 0x00FF00;
    o.m_charFont.weight = 700;
    o.m_charFont.bold = 1;
    o.m_charFont.italic = 1;
    o.m_charFont.underline = 1;
    o.m_nHPos = 0;
    o.m_nVPos = 2;
    // This is already the form the reader builds, with no space in tags that have no attributes
    // and with < as an entity, so the string comes back equal.
    if (o.m_nGroup == kGroupText && o.m_nSubkind == 2) o.m_strMath = "<math><mi>x</mi><mo>&lt;</mo></math>";
}

TEST_F(GorvanXmlTest, EveryKindComesBackEqual) {
    for (int code = 1; code <= kShapeCodeCount; ++code) {
        const ShapeKind* kind = FindShapeKind(code);
        ASSERT_NE(kind, nullptr);
        // The box depends on the code, so no two figures share a place: code 3 gets (3, 6, 53,
        // 46).
        CDrawObj* p = NewFigure(kind->group, kind->subkind, CRect(code, 2 * code, code + 50, 2 * code + 40));
        FillKind(*p, code);
        m_doc->Add(p);
    }
    // Setting the dotted grid clears the other one: the text checked below has span 0 next to
    // spandot 8.
    m_doc->SetGridSpanDot(8);
    const std::string text = Store();
    EXPECT_NE(text.find("<grid span='0' spandot='8' rgb='#d0d0d0' />"), std::string::npos);
    CGorvanDoc copy;
    copy.SetParseErrorSink([this](const CString& t) { m_errors.push_back(t.str()); });
    Load(copy, text);
    // The message after << is built just when the check fails, and then m_errors has a first
    // entry.
    EXPECT_TRUE(m_errors.empty()) << m_errors[0];
    ASSERT_EQ(copy.GetFigureList()->GetCount(), kShapeCodeCount);
    for (int i = 0; i < kShapeCodeCount; ++i) {
        CDrawObj* read =
            static_cast<CDrawObj*>(copy.GetFigureList()->GetAt(copy.GetFigureList()->FindIndex(i)));
        // Figures are written and read in list order, so index i in both documents is shape code i
        // + 1.
        EXPECT_TRUE(read->IsEqual(Figure(i))) << "shape " << i + 1;
        // The reader must choose the class by kind: shape 28 is the polygon with a path and is the
        // one that needs CDrawPoly.
        EXPECT_EQ(dynamic_cast<CDrawPoly*>(read) != nullptr, i + 1 == 28) << "shape " << i + 1;
    }
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing both long texts.
    EXPECT_TRUE(Store(copy) == text);
}

// Hostile values fit their fields: domain texts in 21 bytes and formulas in 256, cut before a
// character that would not fit whole; fill entries outside 01-99 are ignored.
TEST_F(GorvanXmlTest, LongValuesAreCutToTheirFields) {
    const std::string kana = Ansi(u"ああああああああああああ"); // 24 bytes
    // Besides the long texts, this names entries just outside their ranges: fills 00 and 100, item
    // 11, handle 6 and angle mark 0. The checks below look for their values in the real entries,
    // where a wrong index would have put them.
    LoadItem("<seltool no='10'/><graphitem01 mode='0' defmin='" + std::string(30, '1') + "' defmax='" + kana +
             "'/><graphsrc02 formula1='" + std::string(300, 'x') +
             "'/><graphpaint00 grppaint='5'/><graphpaint100 grppaint='5'/><graphpaint99 grppaint='7'/>"
             "<graphitem11 mode='2'/><overhandle6 lenx='3'/><anglesign0 type='1'/>");
    CDrawObj* p = Figure();
    ASSERT_NE(p, nullptr);
    // These fields have no terminating zero when full, so the strings are built with an explicit
    // length.
    EXPECT_EQ(std::string(p->m_graphItem[0].defmin, kBoundTextBytes), std::string(21, '1'));
    // Twelve characters of two bytes make 24. Ten of them fill 20 of the 21 bytes, the next would
    // be split, and the last byte stays a space.
    EXPECT_EQ(std::string(p->m_graphItem[0].defmax, kBoundTextBytes), kana.substr(0, 20) + " ");
    EXPECT_EQ(std::string(p->m_graphItem[1].formula1, kFormulaTextBytes), std::string(256, 'x'));
    EXPECT_EQ((int)p->m_graphPaint[98].grppaint, 7);
    for (int n = 0; n < 98; ++n) EXPECT_EQ((int)p->m_graphPaint[n].grppaint, -1);
    for (const GraphItem& g : p->m_graphItem) EXPECT_NE((int)g.mode, 2);
    for (const CSize& s : p->m_overLen) EXPECT_EQ(s, CSize());
    for (int t : p->m_nAngleType) EXPECT_EQ(t, 0);
}

// Font faces, domain texts and formulas are escaped as texts are; plain values are unchanged.
TEST_F(GorvanXmlTest, FacesAndGraphTextsAreEscaped) {
    CDrawObj* p = NewFigure(10, 1);
    p->m_charFont.point = 90;
    p->m_charFont.face = "A&B";
    // Puts the first item to use; with it unused, none of the texts below would be written.
    p->m_graphItem[0].mode = 0;
    std::memcpy(p->m_graphItem[0].defmin, "<1", 2);
    std::memcpy(p->m_graphItem[0].defmax, "9", 1);
    std::memcpy(p->m_graphItem[0].formula1, "a'b", 3);
    std::memcpy(p->m_graphItem[0].formuladst2, "\"q\"", 3);
    std::memcpy(p->m_graphItem[0].formula2, "x>1", 3);
    m_doc->Add(p);
    const std::string text = Store();
    for (const char* s : {"face='A&amp;B'", "defmin='&lt;1' defmax='9'",
                          "formula1='a&apos;b' formula2='x&gt;1'", "formuladst2='&quot;q&quot;'"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    CGorvanDoc copy;
    Load(copy, text);
    // The figure is still alive in m_doc, so the pointer can be compared with the copy after the
    // round trip.
    EXPECT_TRUE(static_cast<CDrawObj*>(copy.GetFigureList()->GetHead())->IsEqual(p));
}

// The formula is rebuilt well-formed; characters without a cp932 form become references.
TEST_F(GorvanXmlTest, FormulaIsRebuiltFromItsElement) {
    LoadItem("<seltool no='11' subno='2'/><math display='block'><mi>x&lt;y</mi><mo a='&quot;'>&#xE9;&#x1F600;"
             "</mo><![CDATA[&]]><!-- no --></math>");
    ASSERT_NE(Figure(), nullptr);
    // A space follows the last attribute, references have at least four hex digits, the CDATA
    // section becomes escaped text and the comment is dropped.
    EXPECT_EQ(Figure()->m_strMath.str(),
              "<math display='block' ><mi>x&lt;y</mi><mo a='&quot;' >&#x00E9;&#x1F600;"
              "</mo>&amp;</math>");
    const std::string lines = ItemLines();
    EXPECT_NE(lines.find("\t\t" + Figure()->m_strMath.str() + "\r\n"), std::string::npos) << lines;

    // The namespaces the formula uses are declared where it first needs them.
    LoadItem("<seltool no='11' subno='2'/><math xmlns:m='u' xmlns='v' xml:lang='ja'><m:mi m:a='1'>x</m:mi>"
             "<mo xmlns='w'/></math>");
    ASSERT_NE(Figure(), nullptr);
    // The prefix m is declared on math in the source but first used by m:mi, so its declaration
    // moves there. The empty mo element is written with separate opening and closing tags.
    EXPECT_EQ(Figure()->m_strMath.str(),
              "<math xmlns='v'  xml:lang='ja' ><m:mi xmlns:m='u'  m:a='1' >x</m:mi>"
              "<mo xmlns='w' ></mo></math>");
    const std::string again = Store();
    Load(again);
    EXPECT_FALSE(m_doc->LastLoadFailed());
    // The rebuilt form is stable: reading and writing it once more changes no byte.
    EXPECT_EQ(Store(), again);
}

TEST_F(GorvanXmlTest, TextThatDoesNotParseLeavesTheDocumentEmpty) {
    // Starts with one figure in place, so that the count of 0 further down shows the failed load
    // removed it.
    LoadItem("<seltool no='1'/>");
    ASSERT_EQ(m_doc->GetFigureList()->GetCount(), 1);
    Load("\r\n<gorvan>\r\n<item></gorvan>");
    ASSERT_EQ(m_errors.size(), 1u);
    // rfind with position 0 can match just at the start, so this checks the prefix of the message.
    EXPECT_EQ(m_errors[0].rfind("XML Parsing Error: Code=0x", 0), 0u) << m_errors[0];
    EXPECT_NE(m_errors[0].find("Source=Line:1; Char:"), std::string::npos) << m_errors[0];
    EXPECT_TRUE(m_doc->LastLoadFailed());
    EXPECT_EQ(m_doc->GetFigureList()->GetCount(), 0);
    // The empty list is still the load's snapshot.
    EXPECT_EQ(m_doc->GetSnapshotCount(m_doc->GetCurrentSnapshot()), 0);
    // An empty text, one with no tag and one with an unfinished tag each fail and add one error.
    for (const char* bad : {"", "no markup", "<gorvan"}) {
        Load(bad);
        EXPECT_TRUE(m_doc->LastLoadFailed()) << bad;
    }
    LoadItem("<seltool no='1'/>");
    EXPECT_FALSE(m_doc->LastLoadFailed());
    // One error from the first bad text and three from the loop; the good load before this check
    // adds none and clears the failure flag.
    EXPECT_EQ(m_errors.size(), 4u);
}

// Ten levels, elements and attributes counted together: a deeper child takes its figure with it.
TEST_F(GorvanXmlTest, NestingTooDeepDropsItsFigure) {
    // With gorvan at level 1 and item at 2, a to h take levels 3 to 10. The attribute x of the
    // first h and the element i in the second item are at level 11, so those figures go; the third
    // item stops at 10 and stays.
    Load("<gorvan><item><seltool no='1'/><a><b><c><d><e><f><g><h x='1'/></g></f></e></d></c></b></a></item>"
         "<item><seltool no='2'/><a><b><c><d><e><f><g><h><i/></h></g></f></e></d></c></b></a></item>"
         "<item><seltool no='3'/><a><b><c><d><e><f><g><h/></g></f></e></d></c></b></a></item>"
         "<form><a><b><c><d><e><f><g><h><i/></h></g></f></e></d></c></b></a><paper sizex='33'/></form>"
         "</gorvan>");
    EXPECT_TRUE(m_errors.empty());
    ASSERT_EQ(m_doc->GetFigureList()->GetCount(), 1);
    EXPECT_EQ(Figure()->m_nGroup, 3);
    // The form is also too deep, at its i element. The paper element behind it is not applied and
    // the width keeps its default of 500, not 33.
    EXPECT_EQ(m_doc->GetPaperSize().cx, 500);
}

} // namespace

namespace {

// The container's picture: every figure, head first, and nothing else.
TEST_F(GorvanXmlTest, DrawAllPaintsTheFiguresHeadFirst) {
    HDC hdc = CreateFixedMetricsDC(96);
    CDC dc;
    dc.Attach(hdc);
    m_doc->DrawAll(&dc);
    // An empty document must leave no record on the device, not even a background.
    EXPECT_TRUE(GetDCRecords(hdc).empty());
    for (COLORREF rgb : {COLORREF(0x0000FF), COLORREF(0x00FF00)}) {
        CDrawObj* p = NewFigure(kGroupLines, 1);
        p->m_logpen.lopnColor = rgb;
        m_doc->Add(p);
    }
    m_doc->DrawAll(&dc);
    // The index of the first record drawn with each pen colour, or -1 as long as none has been
    // found.
    int first = -1, second = -1;
    const std::vector<GdiRecord>& records = GetDCRecords(hdc);
    for (int i = 0; i < (int)records.size(); ++i) {
        if (records[i].pen.lopnColor == 0x0000FF && first < 0) first = i;
        if (records[i].pen.lopnColor == 0x00FF00 && second < 0) second = i;
    }
    EXPECT_GE(first, 0);
    // The figure added first is drawn first, so later figures lie on top of it.
    EXPECT_GT(second, first);
    // A CDC deletes the handle it still holds when it is destroyed. Detaching first leaves one
    // owner, and DeleteDC below frees the handle once.
    dc.Detach();
    DeleteDC(hdc);
}

} // namespace

// A read and a write keep which end a figure starts at, and so which end of a line carries its
// arrow; other figures write no arrows.
TEST_F(GorvanXmlTest, ALinesDirectionAndArrowsComeBack) {
    // The lines run along both diagonals in both directions. The rows from other groups check that
    // the handles survive there too, while the arrow they are given does not.
    const struct {
        int group, subkind, start, end;
        const char* more;
    } cases[] = {{1, 1, 1, 5, ""},
                 {1, 1, 5, 1, ""},
                 {1, 1, 3, 7, ""},
                 {1, 1, 7, 3, ""},
                 {4, 2, 3, 7, ""},
                 {4, 8, 7, 3, "<polygon count='3' alloc='3' path='10,20-110,20-10,70' />"},
                 {11, 2, 7, 3, "<math><mi>x</mi></math>"}};
    for (const auto& c : cases) {
        char handle[64];
        std::snprintf(handle, sizeof handle, "<handle start='%d' end='%d' />", c.start, c.end);
        const std::string arrow = "<arrow stsize='3' ststyle='2' edsize='0' edstyle='0' />";
        char seltool[64];
        std::snprintf(seltool, sizeof seltool, "<seltool no='%d' subno='%d' howto='1' />", c.group,
                      c.subkind);
        // Every row gets the same arrow element, so whether it is written again depends on the
        // group alone.
        LoadItem(std::string(seltool) + "<position top='20' bottom='70' left='10' right='110' />" + arrow +
                 handle + c.more);
        ASSERT_NE(Figure(), nullptr) << handle;
        EXPECT_EQ(Figure()->m_nStHandle, c.start) << handle;
        EXPECT_EQ(Figure()->m_nEdHandle, c.end) << handle;
        const std::string lines = ItemLines();
        EXPECT_NE(lines.find(handle), std::string::npos) << lines;
        // Compares two yes-or-no values: the arrow must be present for group 1 and absent for the
        // others.
        EXPECT_EQ(lines.find(arrow) != std::string::npos, c.group == 1) << lines;
        const std::string text = Store();
        // The first write may drop the arrow, so the comparison is between that text and the one
        // written after loading it.
        Load(text);
        EXPECT_EQ(Store(), text) << handle;
    }
}
