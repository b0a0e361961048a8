// Formulas rendered to one-bit bitmaps for the HTML export.
#include "tests/model/mathml/MathMLTestUtil.h"

#include "model/draw/Mapper.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

using namespace mathml_test;

namespace {

void LoadFormula(CEditEditMath& root, const char16_t* xml) {
    IXMLDOMDocumentPtr doc;
    doc.CreateInstance(u"Msxml2.DOMDocument.4.0");
    ASSERT_TRUE(doc->loadXML(xml));
    root.ReadMathML(doc->documentElement());
}

struct Ink {
    int count = 0;
    int left = 1 << 30, right = -1;
};

Ink InkOf(HBITMAP h, int w, int height) {
    Ink ink;
    HDC mem = ::CreateCompatibleDC(nullptr);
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

    HDC mem = ::CreateCompatibleDC(nullptr);
    CDC dc;
    dc.Attach(mem);
    CEditMapper mapper;
    mapper.SetFromDC(&dc, 100);
    dc.Detach();
    ::DeleteDC(mem);
    SIZE size = {root.m_Layout.nWidth, root.m_Layout.nHeight};
    mapper.DocToDeviceSize(&size);
    EXPECT_GT(size.cx, 10);
    EXPECT_EQ(bm.bmWidth, size.cx);
    EXPECT_EQ(bm.bmHeight, size.cy);

    // Ink from the first letter to the radical, white around it.
    Ink ink = InkOf(h, bm.bmWidth, bm.bmHeight);
    EXPECT_GT(ink.count, 20);
    EXPECT_LT(ink.count, bm.bmWidth * bm.bmHeight / 2);
    EXPECT_LT(ink.left, bm.bmWidth / 4);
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
    EXPECT_GT(ink.right, bm.bmWidth / 2);
    ::DeleteObject(h);
}

} // namespace
