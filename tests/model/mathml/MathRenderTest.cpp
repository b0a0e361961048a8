// Formulas rendered to one-bit bitmaps for the HTML export. The picture of "a = 5/12 + t·A" at
// 10.5 pt is written, four times enlarged, to <build>/tests/model/formula_bitmap_10_5pt.png.
#include "tests/model/mathml/MathMLTestUtil.h"

#include "model/draw/Mapper.h"
#include "platform/gdi/Gdi.h"
#include "tests/platform/gdi/GlyphShapes.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace mathml_test;

namespace {

// Returns void because ASSERT_TRUE leaves the function with a bare return. When the text does not
// parse, nothing is read into the root.
void LoadFormula(CEditEditMath& root, const char16_t* xml) {
    IXMLDOMDocumentPtr doc;
    doc.CreateInstance(u"Msxml2.DOMDocument.4.0");
    ASSERT_TRUE(doc->loadXML(xml));
    root.ReadMathML(doc->documentElement());
}

// The mapping of a formula picture: a fresh memory context at 100 %.
CEditMapper PictureMapper() {
    HDC mem = ::CreateCompatibleDC(nullptr);
    CDC dc;
    dc.Attach(mem);
    CEditMapper mapper;
    // The scale is taken from the context here. The mapper outlives that context, so callers may
    // use it for conversions only.
    mapper.SetFromDC(&dc, 100);
    // As in MFC, a CDC deletes the handle it still holds when it is destroyed, so the handle is
    // taken back before DeleteDC.
    dc.Detach();
    ::DeleteDC(mem);
    return mapper;
}

struct Ink {
    int count = 0;
    // Start values that the first black pixel replaces through min and max. A picture without ink
    // keeps count 0 and left greater than right.
    int left = 1 << 30, right = -1;
};

// Scans each pixel of the given size and counts those that are exactly black, noting the leftmost
// and rightmost column. The bitmap stays the caller's.
Ink InkOf(HBITMAP h, int w, int height) {
    Ink ink;
    HDC mem = ::CreateCompatibleDC(nullptr);
    // The previous bitmap is kept so that it can be selected back before the context goes; the
    // caller can delete its own bitmap only when no context holds it.
    HGDIOBJ old = ::SelectObject(mem, h);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < w; ++x)
            if (::GetPixel(mem, x, y) == 0) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    return ink;
}

TEST(MathRender, DrawsTheFormulaOnAOneBitBitmapOfItsSize) {
    CEditEditMath root;
    LoadFormula(root,
                u"<math><mi>y</mi><mo>=</mo><mfrac><mrow><mn>1</mn></mrow><mrow><mi>x</mi></mrow></mfrac>"
                u"<mo>+</mo><msqrt><mrow><mn>2</mn></mrow></msqrt></math>");
    HBITMAP h = root.RenderToBitmap();
    ASSERT_NE(h, nullptr);
    BITMAP bm{};
    ASSERT_NE(::GetObject(h, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmBitsPixel, 1);

    const CEditMapper mapper = PictureMapper();
    // The formula's size in document units, converted with the same kind of mapping as the
    // picture, has to give the bitmap's size to the pixel.
    SIZE size = {root.m_Layout.nWidth, root.m_Layout.nHeight};
    mapper.DocToDeviceSize(&size);
    // Keeps the two comparisons below from passing on an empty formula with an empty bitmap.
    EXPECT_GT(size.cx, 10);
    EXPECT_EQ(bm.bmWidth, size.cx);
    EXPECT_EQ(bm.bmHeight, size.cy);

    // Ink from the first letter to the radical, white around it.
    Ink ink = InkOf(h, bm.bmWidth, bm.bmHeight);
    EXPECT_GT(ink.count, 20);
    // An inverted or filled picture would be more than half black.
    EXPECT_LT(ink.count, bm.bmWidth * bm.bmHeight / 2);
    EXPECT_LT(ink.left, bm.bmWidth / 4);
    // At a width of 80, ink has to begin before column 20 and reach beyond column 60, so neither
    // end of the formula may be missing.
    EXPECT_GT(ink.right, bm.bmWidth * 3 / 4);
    ::DeleteObject(h);
}

// An answer is drawn in red on screen; the one-bit picture shows it in black.
TEST(MathRender, ColouredInkBecomesBlack) {
    CEditEditMath root;
    LoadFormula(root, u"<math><mi>x</mi><mrow qmtype=\"cyukai\"><mn>7</mn></mrow></math>");
    HBITMAP h = root.RenderToBitmap();
    ASSERT_NE(h, nullptr);
    BITMAP bm{};
    ASSERT_NE(::GetObject(h, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    Ink ink = InkOf(h, bm.bmWidth, bm.bmHeight);
    // The x takes the left part, so black beyond the middle can only come from the 7. Had its red
    // turned white, the ink would end with the x.
    EXPECT_GT(ink.right, bm.bmWidth / 2);
    ::DeleteObject(h);
}

// At the default 10.5 pt every stroke of the picture stays: "=" is two bars, "+" a cross, and
// the letters are whole.
TEST(MathRender, TextSizeKeepsEveryStroke) {
    CEditEditMath root;
    LoadFormula(root, u"<math><mi>a</mi><mo>=</mo><mfrac><mrow><mn>5</mn></mrow><mrow><mn>12</mn></mrow>"
                      u"</mfrac><mo>+</mo><mi>t</mi><mo>\u00B7</mo><mi>A</mi></math>");
    HBITMAP h = root.RenderToBitmap();
    ASSERT_NE(h, nullptr);
    // Copied out of the bitmap before the handle is deleted, since the crops below still read it.
    const QImage picture = *GetBitmapImage(h);
    ::DeleteObject(h);
    ASSERT_TRUE(picture.scaled(picture.size() * 4)
                    .save(QDir::current().absoluteFilePath("formula_bitmap_10_5pt.png")));

    const CEditMapper mapper = PictureMapper();
    CEditNode* formula = root.GetEditChild(0);
    ASSERT_NE(formula, nullptr);
    // The characters to check and the stroke test for each. Children that are not in this map,
    // here the fraction and the middle dot, are passed over.
    std::map<char16_t, std::function<void(const glyph_shapes::Glyph&)>> shapes = {
        {u'=', glyph_shapes::TwoBars},
        {u'+', glyph_shapes::Cross},
        {u't', glyph_shapes::CrossedStem},
        {u'A', glyph_shapes::TwoLegs},
        {u'a', glyph_shapes::Whole}};
    int checked = 0;
    for (int i = 0; i < formula->GetChildCount(); ++i) {
        CEditNode* c = formula->GetEditChild(i);
        const CStringW& text = c->GetText();
        if (text.GetLength() != 1 || !shapes.count(text.GetAt(0))) continue;
        // A copy, because the mapper converts the rectangle in place and the node's layout has to
        // stay in document units.
        RECT cell = c->m_Layout.rcNode;
        mapper.DocToDeviceRect(&cell);
        // A RECT excludes its right and bottom edge while a QRect made of two points includes
        // them, hence the -1: a cell from 10 to 18 covers columns 10 to 17. The intersection keeps
        // a cell that rounding pushes over the edge inside the picture.
        const glyph_shapes::Glyph g = glyph_shapes::Crop(
            picture, QRect(QPoint(cell.left, cell.top), QPoint(cell.right - 1, cell.bottom - 1))
                         .intersected(picture.rect()));
        SCOPED_TRACE(std::string(1, (char)text.GetAt(0)) + "\n" + g.picture());
        shapes[text.GetAt(0)](g);
        ++checked;
    }
    // One each of a, =, +, t and A. Without this count the test would pass if no child matched.
    EXPECT_EQ(checked, 5);
}

} // namespace
