// Formulas as the text of one "math" element, as figure labels keep them, and their drawing
// into a rectangle of the figure editor's drawing units.
#include "tests/model/mathml/MathMLTestUtil.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <string>

using namespace mathml_test;

namespace {

std::string Text(CEditEditMath& root) {
    CString xml;
    root.GetMathXml(xml);
    return xml.str();
}

std::string DumpRoot(CEditEditMath& root) {
    return root.GetChildCount() > 0 ? Dump(root.GetEditChild(0)) : std::string("(none)");
}

} // namespace

TEST(MathXmlText, AFormulaWritesOneMathElementAndReadsBack) {
    CEditEditMath root;
    ASSERT_EQ(
        root.SetMathXml("<math><mi>x</mi><mo>+</mo><mfrac><mrow><mn>1</mn></mrow><mrow><mi>\x82\xa0</mi>"
                        "</mrow></mfrac></math>"),
        1);
    const std::string xml = Text(root);
    EXPECT_EQ(xml.rfind("<math", 0), 0u) << xml;
    EXPECT_EQ(xml.find("<?xml"), std::string::npos);
    // The text is cp932: "あ" is its two bytes.
    EXPECT_NE(xml.find("\x82\xa0"), std::string::npos) << xml;
    EXPECT_NE(xml.find("mfrac"), std::string::npos);

    CEditEditMath back;
    ASSERT_EQ(back.SetMathXml(xml.c_str()), 1);
    EXPECT_EQ(DumpRoot(back), DumpRoot(root));
    EXPECT_EQ(Text(back), xml);
    CString out;
    const int length = back.GetMathXml(out);
    EXPECT_EQ(length, out.GetLength());

    // A new label's empty row writes an element without children, which reads back as it.
    CEditEditMath empty;
    empty.Clear();
    const std::string none = Text(empty);
    EXPECT_EQ(none.find("<mi"), std::string::npos) << none;
    CEditEditMath emptyBack;
    ASSERT_EQ(emptyBack.SetMathXml(none.c_str()), 1);
    EXPECT_TRUE(emptyBack.IsEmpty());
    EXPECT_EQ(emptyBack.GetChildCount(), 2);

    // A line break before the element is accepted.
    EXPECT_EQ(back.SetMathXml("\r\n<math><mn>2</mn></math>"), 1);
    EXPECT_EQ(Text(back).find("<mi"), std::string::npos);
}

TEST(MathXmlText, TextThatIsNoMathElementChangesNothing) {
    CEditEditMath root;
    root.SetMathXml("<math><mi>y</mi></math>");
    const std::string before = DumpRoot(root);
    for (const char* bad : {"", "<mrow><mi>z</mi></mrow>", "<?xml version='1.0'?><math><mi>z</mi></math>",
                            "<math><mi>z</mi>", "plain text", "<math><mi>z</mi></math><math/>"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(root.SetMathXml(bad), 0);
        EXPECT_EQ(DumpRoot(root), before);
    }
    EXPECT_EQ(root.SetMathXml(nullptr), 0);
    EXPECT_EQ(DumpRoot(root), before);

    // A root without a formula writes nothing and leaves the text alone.
    CEditEditMath bare;
    CString out("kept");
    EXPECT_EQ(bare.GetMathXml(out), 0);
    EXPECT_EQ(out, "kept");
}

TEST(MathXmlText, DrawInRectPlacesTheFormulaAtTheRectanglesCorner) {
    // The same formula on devices of two resolutions in drawing units (480 to the inch) comes
    // out the same, starting at the rectangle's top-left corner.
    std::vector<GdiRecord> texts[2];
    const int dpis[2] = {96, 120};
    for (int i = 0; i < 2; ++i) {
        CEditEditMath root;
        root.SetMathXml("<math><mi>x</mi><mo>+</mo><mn>1</mn></math>");
        CDC dc;
        dc.Attach(CreateFixedMetricsDC(dpis[i]));
        const CRect box(500, 300, 2500, 1300);
        root.DrawInRect(&dc, &box);
        for (const GdiRecord& r : GetDCRecords(dc.m_hDC))
            if (r.kind == GdiRecordKind::Text) texts[i].push_back(r);
        ::DeleteDC(dc.Detach());
    }
    ASSERT_EQ(texts[0].size(), 3u);
    ASSERT_EQ(texts[1].size(), texts[0].size());
    for (size_t k = 0; k < texts[0].size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(texts[0][k].text, texts[1][k].text);
        EXPECT_NEAR(texts[0][k].points[0].x, texts[1][k].points[0].x, 2);
        EXPECT_NEAR(texts[0][k].fontHeight, texts[1][k].fontHeight, 1);
        EXPECT_GE(texts[0][k].rect.left, 500);
        EXPECT_GE(texts[0][k].rect.top, 300);
        EXPECT_LE(texts[0][k].rect.right, 2500);
        EXPECT_LE(texts[0][k].rect.bottom, 1300);
    }
    EXPECT_LT(texts[0][0].rect.left, 520);
    // 10.5 points at 480 units to the inch: 70 units.
    EXPECT_NEAR(texts[0][0].fontHeight, 70, 2);

    // Nothing to draw, or nowhere to draw it, draws nothing.
    CEditEditMath bare;
    CDC dc;
    dc.Attach(CreateFixedMetricsDC());
    const CRect box(0, 0, 100, 100);
    bare.DrawInRect(&dc, &box);
    bare.DrawInRect(nullptr, &box);
    bare.DrawInRect(&dc, nullptr);
    EXPECT_TRUE(GetDCRecords(dc.m_hDC).empty());
    ::DeleteDC(dc.Detach());
}
