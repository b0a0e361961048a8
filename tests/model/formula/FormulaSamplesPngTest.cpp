// Renders one sample of every formula layout with the real fonts into formula_samples.png in
// the test's working folder, to look at. Checks only that ink reached the picture.
#include "tests/model/formula/FormulaFixture.h"

#include "model/draw/DefaultFonts.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The label does two jobs: it is printed in the sample's cell and it is what QM_SAMPLES is matched
// against. The fill function receives an empty root formula and adds nodes to it, but leaves the
// root row open, because the test closes that row itself after the call.
struct Sample {
    const char* label;
    std::function<void(CEditMath*)> fill;
};

// Font heights in document units, 2540 to the inch. They are negative because GDI reads a negative
// lfHeight as the character height without its internal leading. 371 units are about 10.5 pt (371
// * 72 / 2540) for full-size rows, and 212 units are about 6 pt for scripts.
const LONG F = -371, S = -212;

// Returns a raw node that nothing here deletes, so the caller has to hand it to a container. The
// height is set by hand because these characters don't pass through AddRow.
CEditMathChar* Ch(char16_t c, LONG h = F) {
    auto* p = new CEditMathChar((int)c);
    p->m_Layout.lf.lfHeight = h;
    return p;
}

// Appends the characters, then (unless open) the closing break.
void Put(CEditMathContainer* p, const std::u16string& text, LONG h = F) {
    // Adds characters and no break, so the row stays open and the caller can put more nodes before
    // or after the text. The samples use it on the root row, which the test closes once at the
    // end.
    for (char16_t c : text) p->AppendChild(Ch(c, h));
}

// Hooks the new layout into the formula before it has any rows and returns it so that the caller
// can fill it. Anything put on the root earlier stands to its left, anything put there later to
// its right.
template <class T> T* L(CEditMath* pMath, LONG h = F) {
    T* p = MakeLayout<T>(h);
    pMath->AppendChild(p);
    return p;
}

// Unlike L, this attaches the fence to nothing. The caller appends it where it is wanted: straight
// on the root, or inside another layout's row, as the subsup sample does.
CEditFenced* Fenced(const char16_t* open, const char16_t* close, const std::u16string& row) {
    CEditFenced* p = MakeLayout<CEditFenced>();
    p->m_Open.SetText(open);
    p->m_Close.SetText(close);
    AddRow(p, row);
    return p;
}

// Rows are told apart only by the order in which they are added, so that order is part of each
// sample. Where a layout has rows above and below, the upper one comes first: underover takes
// over, base, under, and the integral with two limits takes upper, then lower.
std::vector<Sample> Samples() {
    return {
        {"frac",
         [](CEditMath* m) {
             auto* p = L<CEditFrac>(m);
             AddRow(p, u"a+b");
             AddRow(p, u"2c");
         }},
        {"bevelled",
         [](CEditMath* m) {
             auto* p = L<CEditFrac>(m);
             p->m_bBevelled = 1;
             AddRow(p, u"1");
             AddRow(p, u"2");
         }},
        {"root",
         [](CEditMath* m) {
             // The small index row comes first and the radicand second. Swapping the two calls
             // would put the full-size text in the index place.
             auto* p = L<CEditRoot>(m);
             AddRow(p, u"3", S);
             AddRow(p, u"x+1");
         }},
        {"sqrt",
         [](CEditMath* m) {
             auto* p = L<CEditSqrt>(m);
             AddRow(p, u"b-4ac");
         }},
        {"sub",
         [](CEditMath* m) {
             auto* p = L<CEditSub>(m);
             AddRow(p, u"a");
             AddRow(p, u"n", S);
         }},
        {"super",
         [](CEditMath* m) {
             auto* p = L<CEditSuper>(m);
             AddRow(p, u"f");
             AddRow(p, u"2", S);
         }},
        {"subsup",
         [](CEditMath* m) {
             auto* p = L<CEditSubsup>(m);
             // The base is a whole fence and not a run of characters, so AddRow can't build this
             // row. CloseRow has to follow at once, or the "2" would join the base row instead of
             // starting the first script row.
             p->AppendChild(Fenced(u"(", u")", u"x+y"));
             CloseRow(p);
             AddRow(p, u"2", S);
             AddRow(p, u"i", S);
         }},
        {"presub",
         [](CEditMath* m) {
             auto* p = L<CEditPresub>(m);
             AddRow(p, u"1", S);
             AddRow(p, u"A");
         }},
        {"presuper",
         [](CEditMath* m) {
             auto* p = L<CEditPresuper>(m);
             AddRow(p, u"2", S);
             AddRow(p, u"A");
         }},
        {"presubpresup",
         [](CEditMath* m) {
             auto* p = L<CEditPresubPresup>(m);
             AddRow(p, u"14", S);
             AddRow(p, u"6", S);
             AddRow(p, u"C");
         }},
        {"presubsub",
         [](CEditMath* m) {
             auto* p = L<CEditPresubSub>(m);
             AddRow(p, u"n", S);
             AddRow(p, u"H");
             AddRow(p, u"r", S);
         }},
        {"opresubsub",
         [](CEditMath* m) {
             auto* p = L<CEditOPresubSub>(m);
             // SetupLetter prepares the node's children, so the two digits are inserted among them
             // instead of being added as new rows. The order of the inserts counts: putting the 5
             // at 0 moves the later children on by one, and index 2 is counted after that move.
             p->SetupLetter(u'C');
             p->InsertChild(0, Ch(u'5', S));
             p->InsertChild(2, Ch(u'2', S));
         }},
        {"multi",
         [](CEditMath* m) {
             auto* p = L<CEditMulti>(m);
             AddRow(p, u"a", S);
             AddRow(p, u"b", S);
             AddRow(p, u"X");
             AddRow(p, u"c", S);
             AddRow(p, u"d", S);
         }},
        {"over",
         [](CEditMath* m) {
             auto* p = L<CEditOver>(m);
             AddRow(p, u"→", S);
             AddRow(p, u"AB");
         }},
        {"under",
         [](CEditMath* m) {
             auto* p = L<CEditUnder>(m);
             AddRow(p, u"lim");
             AddRow(p, u"n→∞", S);
         }},
        {"underover",
         [](CEditMath* m) {
             auto* p = L<CEditUnderover>(m);
             AddRow(p, u"heat", S);
             AddRow(p, u"⇄");
             AddRow(p, u"cool", S);
         }},
        {"over2",
         [](CEditMath* m) {
             auto* p = L<CEditOver2>(m);
             // The accent is a member of the layout and not one of its rows. AddRow therefore
             // never reaches it, and both its character and its script height must be set
             // directly.
             p->m_Accent.SetCharCode(0x2322);
             p->m_Accent.m_Layout.lf.lfHeight = S;
             AddRow(p, u"AB");
         }},
        {"under2",
         [](CEditMath* m) {
             auto* p = L<CEditUnder2>(m);
             p->m_Accent.SetCharCode(0xFE38);
             p->m_Accent.m_Layout.lf.lfHeight = S;
             AddRow(p, u"a+b");
         }},
        {"underover2",
         [](CEditMath* m) {
             auto* p = L<CEditUnderover2>(m);
             p->m_OverAccent.SetCharCode(0xFE37);
             p->m_UnderAccent.SetCharCode(0xFFE3);
             p->m_OverAccent.m_Layout.lf.lfHeight = p->m_UnderAccent.m_Layout.lf.lfHeight = S;
             AddRow(p, u"xyz");
         }},
        {"ounderover",
         [](CEditMath* m) {
             auto* p = L<CEditOUnderover>(m);
             // The operator is a member too, so the two AddRow calls below supply only the rows
             // above and below it. No height is set for it here.
             p->m_Operator.SetCharCode(0x2192);
             AddRow(p, u"heat", S);
             AddRow(p, u"Δ", S);
         }},
        {"fences",
         [](CEditMath* m) {
             m->AppendChild(Fenced(u"(", u")", u"a"));
             m->AppendChild(Fenced(u"{", u"}", u"b"));
             m->AppendChild(Fenced(u"[", u"]", u"c"));
         }},
        {"fences2",
         [](CEditMath* m) {
             m->AppendChild(Fenced(u"〈", u"〉", u"d"));
             m->AppendChild(Fenced(u"〔", u"〕", u"e"));
             m->AppendChild(Fenced(u"|", u"|", u"f"));
         }},
        {"matrix",
         [](CEditMath* m) {
             auto* f = MakeLayout<CEditFenced>();
             // Both nodes are made with MakeLayout and not with L, because the matrix belongs in
             // the fence's row and not on the root. The matrix is filled, the fence row is closed
             // around it, and only then does the fence join the formula.
             auto* p = MakeLayout<CEditMatrix>();
             // Rows times columns has to equal the number of AddRow calls, here 2 * 2 = 4, since
             // every cell is one row of the container. Cells are given line by line: a and b on
             // top, c and d below.
             p->m_nRows = p->m_nColumns = 2;
             AddRow(p, u"a");
             AddRow(p, u"b");
             AddRow(p, u"c");
             AddRow(p, u"d");
             f->AppendChild(p);
             CloseRow(f);
             m->AppendChild(f);
         }},
        {"grid",
         [](CEditMath* m) {
             auto* p = L<CEditMatrix>(m);
             p->m_nRows = 2;
             p->m_nColumns = 3;
             // Kind 1 draws the ruled lines, both the outer frame and the lines between the cells.
             // The cell texts differ in length so that unequal column widths show in the picture.
             p->m_ShadingAttr.m_borderKind = 1;
             for (const char16_t* t : {u"1", u"22", u"3", u"444", u"5", u"6"}) AddRow(p, t);
         }},
        {"longdiv",
         [](CEditMath* m) {
             // The divisor goes on the root before the layout is appended, so it stands to the
             // left of the division sign and outside the layout. Only 156 is inside.
             Put(m, u"12");
             auto* p = L<CEditLongdiv>(m);
             AddRow(p, u"156");
         }},
        {"sigma",
         [](CEditMath* m) {
             // The bare sign has no rows to fill, so it is made with plain new and gets no height
             // here. The letter after it shows how the sign sits against ordinary text.
             m->AppendChild(new CEditSigma);
             Put(m, u"a");
         }},
        {"sigmasub",
         [](CEditMath* m) {
             auto* p = L<CEditSigmaSub>(m);
             AddRow(p, u"k", S);
             Put(m, u"a");
         }},
        {"sigmasubsup",
         [](CEditMath* m) {
             auto* p = L<CEditSigmaSubsup>(m);
             AddRow(p, u"n", S);
             AddRow(p, u"k=1", S);
             Put(m, u"a");
         }},
        {"sigmaunder",
         [](CEditMath* m) {
             auto* p = L<CEditSigmaUnder>(m);
             AddRow(p, u"k", S);
             Put(m, u"a");
         }},
        {"sigmaunderover",
         [](CEditMath* m) {
             auto* p = L<CEditSigmaUnderover>(m);
             AddRow(p, u"n", S);
             AddRow(p, u"k=1", S);
             Put(m, u"a");
         }},
        {"integral",
         [](CEditMath* m) {
             m->AppendChild(new CEditIntegral);
             Put(m, u"fdx");
         }},
        {"integralsub",
         [](CEditMath* m) {
             auto* p = L<CEditIntegralSub>(m);
             AddRow(p, u"C", S);
             Put(m, u"fds");
         }},
        {"integralsubsup",
         [](CEditMath* m) {
             auto* p = L<CEditIntegralSubsup>(m);
             AddRow(p, u"b", S);
             AddRow(p, u"a", S);
             Put(m, u"fdx");
         }},
        {"answer",
         [](CEditMath* m) {
             Put(m, u"x=");
             auto* p = L<CEditMathCyukai>(m);
             AddRow(p, u"3");
         }},
        {"empty",
         [](CEditMath* m) {
             // Layouts whose arguments hold no characters, side by side on one line, to show what
             // a formula looks like before anything is typed into it.
             L<CEditFrac>(m)->AppendEmptyArgs();
             L<CEditSqrt>(m)->AppendEmptyArgs();
             L<CEditSubsup>(m)->AppendEmptyArgs();
         }},
    };
}

// A picture of the given size drawn with the real fonts, text measured in document units
// (2540 units to 96 pixels), as the screen does.
struct RealFontsPicture {
    // Two device contexts share the work: out holds the picture and takes drawing in pixels, while
    // measure only answers questions about text size in document units. dc joins them as its
    // output and attribute contexts.
    HDC out, measure;
    CDC dc;
    CEditMapper mapper;
    RealFontsPicture(int width, int height, int zoom)
        : out(CreateFixedMetricsDC(96, width, height)), measure(CreateCompatibleDC(nullptr)) {
        // FALSE turns off the fixed character metrics that the device was created with, so the
        // glyphs come from the real fonts.
        SetFixedMetricsDevice(out, FALSE);
        // The mapping mode has to be set first, because GDI ignores the window and viewport
        // extents in modes with a fixed scale. The extents then make 2540 logical units equal 96
        // pixels, one inch at 96 dpi.
        SetMapMode(measure, MM_ANISOTROPIC);
        SetWindowExtEx(measure, 2540, 2540, nullptr);
        SetViewportExtEx(measure, 96, 96, nullptr);
        dc.SetOutputDC(out);
        dc.SetAttribDC(measure);
        mapper.SetResolution(96, 96, zoom);
    }
    ~RealFontsPicture() {
        // dc lets go of both handles before they are deleted. This body runs ahead of dc's own
        // destructor, which would otherwise still be holding contexts that no longer exist.
        dc.ReleaseOutputDC();
        dc.ReleaseAttribDC();
        DeleteDC(measure);
        DeleteDC(out);
    }
};

} // namespace

TEST(FormulaSamples, RenderEveryLayoutToPng) {
    // QM_SAMPLES=label,label... renders only those, larger, for a closer look.
    const char* only = std::getenv("QM_SAMPLES");
    // The overview has five cells a line at 200 percent. A selection gets two cells a line at 500
    // percent, with the cells enlarged by the same 2.5 times, so a sample has nearly the same room
    // in document units in both.
    const int columns = only ? 2 : 5, cellW = only ? 900 : 360, cellH = only ? 420 : 170,
              zoom = only ? 500 : 200;
    std::vector<Sample> samples;
    for (const Sample& s : Samples())
        if (!only || std::strstr(only, s.label)) samples.push_back(s);
    // Rounds up so that a last line that is only partly filled still gets its height. The 35
    // samples in five columns give (35 + 4) / 5 = 7 lines.
    const int rows = ((int)samples.size() + columns - 1) / columns;
    RealFontsPicture picture(columns * cellW, rows * cellH, zoom);
    HDC out = picture.out;
    CDC& dc = picture.dc;
    CEditMapper& mapper = picture.mapper;
    // Turns the cell size from zoomed pixels into document units, because Arrange works in units
    // while the label is placed in pixels. For the overview, 360 * 2540 * 100 / (96 * 200) gives
    // 4762 units. Multiplying before dividing keeps the precision.
    const int unitsPerCellX = cellW * 2540 * 100 / (96 * zoom);
    const int unitsPerCellY = cellH * 2540 * 100 / (96 * zoom);
    for (size_t i = 0; i < samples.size(); i++) {
        std::unique_ptr<CEditMath> pMath(new CEditMath);
        samples[i].fill(pMath.get());
        CloseRow(pMath.get());
        EDIT_LAYOUT_CONTEXT lay = ZeroLayoutContext();
        // Far wider than any of the samples, so the available width doesn't affect the layout.
        lay.nAvailWidth = lay.nFullWidth = 100000;
        pMath->Layout(&dc, &mapper, &lay);
        const int col = (int)i % columns, row = (int)i / columns;
        EDIT_LAYOUT_CONTEXT place = ZeroLayoutContext();
        // 150 units keep the formula off the cell's left edge. The quarter cell above it leaves
        // room for the label and for the parts that rise over the top of the line, such as upper
        // limits.
        place.x = col * unitsPerCellX + 150;
        place.y = row * unitsPerCellY + unitsPerCellY / 4;
        // These two values exist only after Layout has run, and Arrange needs them to line the
        // formula up with its own baseline and axis. Draw comes last and gets an empty context,
        // since the nodes already hold their final positions.
        place.nLineAscent = pMath->m_Layout.nAscent;
        place.nLineAxis = pMath->m_Layout.nAxis;
        pMath->Arrange(&place, 0);
        EDIT_LAYOUT_CONTEXT draw = ZeroLayoutContext();
        pMath->Draw(&dc, &mapper, &draw);
        // The sample's name under it, small.
        CFont label;
        LOGFONTA lf = {};
        lf.lfHeight = -11;
        std::strcpy(lf.lfFaceName, "Times New Roman");
        label.CreateFontIndirect(&lf);
        CFont* pOld = dc.SelectObject(&label);
        dc.SetTextColor(RGB(0x80, 0x80, 0x80));
        dc.SetTextAlign(TA_TOP | TA_LEFT);
        // These are pixels, not document units: the name goes in the top left corner of the cell,
        // and the formula's line starts a quarter of the cell lower, about 42 pixels in the
        // overview.
        dc.TextOut(col * cellW + 4, row * cellH + 2, samples[i].label, (int)std::strlen(samples[i].label));
        // The old font goes back in before label is destroyed at the end of this pass, because a
        // GDI font must not be deleted while it is selected into a context.
        dc.SelectObject(pOld);
    }
    const QImage* pImage = GetDCImage(out);
    ASSERT_TRUE(pImage);
    ASSERT_TRUE(pImage->save("formula_samples.png"));
    // Samples one pixel in four, which is enough to tell a drawn picture from a blank one. The
    // labels' grey is exactly 128 and the test is for less than 128, so the names alone can't make
    // an empty picture pass.
    int ink = 0;
    for (int y = 0; y < pImage->height(); y += 2)
        for (int x = 0; x < pImage->width(); x += 2)
            if (qGray(pImage->pixel(x, y)) < 128) ink++;
    EXPECT_GT(ink, 1000);
}

// "4＋18" as typed: the digits in the formula numeral face, the sign in the operator face, whose
// proportional "＋" draws wider than its advance. Each character's ink stays inside its own
// cell on the real fonts, so the sign neither runs into nor touches the digits (formula_plus.png).
TEST(FormulaSamples, TheTypedPlusKeepsItsInkInsideItsCell) {
    const int width = 400, height = 120;
    RealFontsPicture picture(width, height, 400);
    HDC out = picture.out;
    CDC& dc = picture.dc;
    CEditMapper& mapper = picture.mapper;
    std::unique_ptr<CEditMath> pMath(new CEditMath);
    // Keeps the characters within reach for drawing one at a time later. The formula holds the
    // same nodes, so these pointers are good only while pMath lives.
    std::vector<CEditMathChar*> chars;
    for (char16_t c : std::u16string(u"4＋18")) {
        CEditMathChar* p = Ch(c);
        if (c == u'＋')
            GetMathOperatorFont(&p->m_Layout.lf);
        else
            GetMathNumericFont(&p->m_Layout.lf);
        // Set again after the font getters have written to the same LOGFONT, so that the digits
        // and the sign end up at one height whatever the getters left there.
        p->m_Layout.lf.lfHeight = F;
        chars.push_back(p);
        pMath->AppendChild(p);
    }
    CloseRow(pMath.get());
    EDIT_LAYOUT_CONTEXT lay = ZeroLayoutContext();
    lay.nAvailWidth = lay.nFullWidth = 100000;
    pMath->Layout(&dc, &mapper, &lay);
    EDIT_LAYOUT_CONTEXT place = ZeroLayoutContext();
    place.x = 200;
    place.y = 200;
    place.nLineAscent = pMath->m_Layout.nAscent;
    place.nLineAxis = pMath->m_Layout.nAxis;
    pMath->Arrange(&place, 0);
    // Each character alone, to find the columns its ink covers.
    const QImage* pImage = GetDCImage(out);
    ASSERT_TRUE(pImage);
    std::vector<std::pair<int, int>> inks;
    for (CEditMathChar* p : chars) {
        // Wipes the picture so that only the next character's ink is on it. pImage was fetched
        // once, before any drawing, and shows the current state of the picture after each wipe and
        // draw.
        PatBlt(out, 0, 0, width, height, WHITENESS);
        EDIT_LAYOUT_CONTEXT draw = ZeroLayoutContext();
        p->Draw(&dc, &mapper, &draw);
        // Starting values that cross over: if no pixel is dark enough, left stays 400 and right
        // stays -1, and the ASSERT_LE below reports a missing glyph.
        int left = width, right = -1;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                if (qGray(pImage->pixel(x, y)) < 160) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // Works on a copy because DocToDeviceRect converts in place. The node itself has to keep
        // document units for the final Draw.
        RECT cell = p->m_Layout.rcNode;
        mapper.DocToDeviceRect(&cell);
        ASSERT_LE(left, right) << "no ink for U+" << std::hex << (int)p->GetText().GetAt(0);
        // One pixel of slack on both sides for rounding and smoothing. On the right this follows
        // from the RECT convention, where right is the first column outside the cell.
        EXPECT_GE(left, cell.left - 1) << "U+" << std::hex << (int)p->GetText().GetAt(0);
        EXPECT_LE(right, cell.right) << "U+" << std::hex << (int)p->GetText().GetAt(0);
        inks.push_back({left, right});
    }
    // White columns between the sign and the digits on both sides.
    EXPECT_GT(inks[1].first, inks[0].second + 1);
    EXPECT_GT(inks[2].first, inks[1].second + 1);
    // The picture still holds only the last character, so it is cleared and the whole formula is
    // drawn again for the saved file.
    PatBlt(out, 0, 0, width, height, WHITENESS);
    EDIT_LAYOUT_CONTEXT draw = ZeroLayoutContext();
    pMath->Draw(&dc, &mapper, &draw);
    EXPECT_TRUE(pImage->save("formula_plus.png"));
}
