/*
 * Checks the measuring, placing and drawing of three kinds of inline groups: a base with its
 * reading, an answer inside the text and an underlined run with a label. Each test builds a group
 * from characters and a closing line break, lays it out and places it through Place, then compares
 * rectangles with sums over the parts' own sizes, so most expectations do not depend on the font.
 * Drawing is judged from the device's records, which are cleared between draws. Whether answers
 * are shown is a global switch, changed only through a guard that puts it back.
 */
#include "TextPartsTestUtil.h"

#include "model/core/Switches.h"
#include "model/textparts/EditCyukai.h"
#include "model/textparts/EditKasen.h"
#include "model/textparts/EditRuby.h"
#include "model/xml/ElementNodes.h"

#include <gtest/gtest.h>
#include <cstdlib>

using namespace textparts;

namespace {

// A group of the base text and the reading; the reading's line break carries the alignment.
CEditRuby* MakeRuby(const char16_t* base, const char16_t* reading, int align) {
    // The base goes in first and the reading second. The caller owns the returned group.
    auto* ruby = new CEditRuby;
    auto* b = new CEditRubyBase;
    Fill(b, base);
    auto* r = new CEditRubyText;
    Fill(r, reading);
    // Halves the font height of the whole reading, its line break included, so that an empty
    // reading is small too.
    for (int i = 0; i < r->GetChildCount(); i++) r->GetEditChild(i)->m_Layout.lf.lfHeight /= 2;
    // Fill puts the line break last, and with its default types that is a CEditCR, so the cast
    // holds.
    static_cast<CEditCR*>(r->GetEditChild(r->GetChildCount() - 1))->m_LineFormat.m_align = align;
    ruby->AppendChild(b);
    ruby->AppendChild(r);
    return ruby;
}

// The member initialiser reads the old value before the constructor body changes the switch. The
// destructor restores it on every way out of the scope, a failed ASSERT included.
struct ShowAnswers {
    int saved = ShowInlineAnswers;
    explicit ShowAnswers(int on) { ShowInlineAnswers = on; }
    ~ShowAnswers() { ShowInlineAnswers = saved; }
};

} // namespace

TEST(Furigana, OverhangsTheBaseByTheReadingsAlignment) {
    FixedDevice dev;
    CEditMapper m = UnitMapper();
    struct Case {
        const char16_t* base;
        const char16_t* reading;
        int align;
    } cases[] = {
        {u"漢字", u"か", 0},     // narrower: at the base's x whatever the alignment
        {u"漢字", u"か", 2},     //
        {u"字", u"かんじ", 0},   // start
        {u"字", u"かんじじ", 1}, // centre: half the difference on each side
        {u"字", u"かんじ", 2},   // end: ends where the base ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.align);
        std::unique_ptr<CEditRuby> ruby(MakeRuby(c.base, c.reading, c.align));
        // A line ascent well above the group's own makes an error in the vertical placing show.
        const int X = 1000, Y = 500, lineAscent = 2000;
        Place(ruby.get(), dev, m, X, Y, lineAscent);
        CEditRubyBase* base = ruby->GetBase();
        CEditRubyText* reading = ruby->GetReading();
        int bw = base->m_Layout.nWidth, bh = base->m_Layout.nHeight;
        int rw = reading->m_Layout.nWidth, rh = reading->m_Layout.nHeight;
        // The reading's box is at least as wide as the base even when its text is narrower; the
        // spare width is the slack used below.
        EXPECT_GE(rw, bw);
        EXPECT_EQ(ruby->m_Layout.nWidth, bw); // neighbours are not pushed apart
        EXPECT_EQ(ruby->m_Layout.nHeight, bh + rh);
        EXPECT_EQ(ruby->m_Layout.nAscent, base->m_Layout.nAscent + rh);
        // The group hangs from the line's baseline: with an ascent of 600 its top would be 500 +
        // 2000 - 600 = 1900.
        int T = Y + lineAscent - ruby->m_Layout.nAscent;
        int rx = X;
        // For a base 100 wide and a reading 150 wide, start gives 1000, centre 1000 - 25 = 975 and
        // end 1000 + 100 - 150 = 950.
        if (rw > bw) rx = c.align == 2 ? X + bw - rw : c.align == 1 ? X - (rw - bw) / 2 : X;
        EXPECT_EQ(reading->m_Layout.rcCell.left, rx);
        EXPECT_EQ(reading->m_Layout.rcCell.top, T);
        // Inside its box the reading's text follows its alignment too.
        int slack = rw - reading->GetBox(0)->Line(0).info.nWidth;
        // A text of 50 in a box of 200 leaves 150: the text moves by 0, 75 or 150 for start,
        // centre and end.
        int inner = c.align == 2 ? slack : c.align == 1 ? slack / 2 : 0;
        EXPECT_EQ(reading->GetEditChild(0)->m_Layout.rcCell.left, rx + inner);
        EXPECT_EQ(base->m_Layout.rcCell.left, X);
        EXPECT_EQ(base->m_Layout.rcCell.top, T + rh);
        EXPECT_EQ(base->GetEditChild(0)->m_Layout.rcCell.top, T + rh);
        if (c.align == 1 && rw > bw) {
            // Halving an odd difference cannot be even: 51 gives 25 on the left and 26 on the
            // right. Hence the tolerance of one.
            EXPECT_LE(std::abs((X - rx) - ((rx + rw) - (X + bw))), 1);
        }
        dev.Clear();
        DrawNode(ruby.get(), dev, m);
        // One text record is expected per character of base and reading; the line breaks draw
        // none.
        EXPECT_EQ(dev.Of(GdiRecordKind::Text).size(),
                  (size_t)(CStringW(c.base).GetLength() + CStringW(c.reading).GetLength()));
    }
    // In vertical writing the reading stands on the right of its base.
    {
        CEditMapper vm = UnitMapper(TRUE);
        std::unique_ptr<CEditRuby> ruby(MakeRuby(u"字", u"じ", 0));
        Place(ruby.get(), dev, vm);
        dev.Clear();
        DrawNode(ruby.get(), dev, vm);
        // Base and reading use different characters so that their records can be told apart by
        // text.
        POINT base{}, reading{};
        for (const GdiRecord& r : dev.Of(GdiRecordKind::Text)) {
            if (r.text == u"字") base = r.points[0];
            if (r.text == u"じ") reading = r.points[0];
        }
        EXPECT_GT(reading.x, base.x);
    }
    // An empty reading is as high as its line break.
    std::unique_ptr<CEditRuby> empty(MakeRuby(u"字", u"", 0));
    Place(empty.get(), dev, m);
    EXPECT_EQ(empty->m_Layout.nHeight,
              empty->GetBase()->m_Layout.nHeight + empty->GetReading()->GetEditChild(0)->m_Layout.nHeight);
    // Decoration travels to and from the print file's inline element.
    CFoInlineNode inl;
    inl.m_shadingBorder.m_borderKind = 2;
    inl.m_bango.m_type = 3;
    empty->SetDecorationFromFoNode(&inl);
    EXPECT_EQ(empty->m_ShadingAttr.m_borderKind, 2);
    EXPECT_EQ(empty->m_BangoAttr.m_type, 3);
    CFoInlineNode back;
    empty->CopyDecorationToFoNode(&back);
    EXPECT_EQ(back.m_shadingBorder.m_borderKind, 2);
    EXPECT_EQ(back.m_bango.m_type, 3);

    // A group without both parts does nothing.
    CEditRuby lone;
    // With the reading absent even GetBase gives null, so callers see either a complete pair or
    // nothing.
    lone.AppendChild(new CEditRubyBase);
    EXPECT_EQ(lone.GetBase(), nullptr);
    EXPECT_EQ(lone.GetFirstLeafStop(), nullptr);
    // No expectation follows; measuring and drawing an incomplete group just has to come back.
    Place(&lone, dev, m);
    DrawNode(&lone, dev, m);
}

TEST(InTextAnswer, SitsOnTheLineCentreAndKeepsItsSpaceWhenHidden) {
    FixedDevice dev;
    CEditMapper m = UnitMapper();
    CEditCyukai answer;
    Fill(&answer, u"答え");
    // Blue is set so that the red expected below shows the answer's own drawing colour winning
    // over the character's.
    answer.GetEditChild(0)->m_ColorAttr.m_color = RGB(0, 0, 255);
    const int X = 300, Y = 100, lineAxis = 900;
    // The ascent passed is 700 and the axis 900, so a placement by ascent would miss the expected
    // top.
    Place(&answer, dev, m, X, Y, 700, lineAxis);
    int w = answer.m_Layout.nWidth, h = answer.m_Layout.nHeight;
    EXPECT_EQ(w, answer.GetEditChild(0)->m_Layout.nWidth + answer.GetEditChild(1)->m_Layout.nWidth +
                     answer.GetEditChild(2)->m_Layout.nWidth);
    // If the answer's axis were 200, its top would be 100 + 900 - 200 = 800.
    int T = Y + lineAxis - answer.m_Layout.nAxis;
    EXPECT_EQ(Frame(&answer).top, T);
    EXPECT_EQ(Frame(&answer).left, X);
    EXPECT_EQ(answer.GetEditChild(1)->m_Layout.rcCell.left, X + answer.GetEditChild(0)->m_Layout.nWidth);
    EXPECT_EQ(answer.GetEditChild(1)->m_Layout.rcCell.top, T);

    {
        ShowAnswers on(1);
        dev.Clear();
        DrawNode(&answer, dev, m);
        auto texts = dev.Of(GdiRecordKind::Text);
        ASSERT_EQ(texts.size(), 2u);
        for (const GdiRecord& r : texts) EXPECT_EQ(r.textColor, RGB(255, 0, 0));
    }
    {
        ShowAnswers off(0);
        dev.Clear();
        DrawNode(&answer, dev, m);
        EXPECT_TRUE(GetDCRecords(dev.hdc).empty());
        // Laid out again while hidden, the answer must keep its size, or the text around it would
        // shift when the switch changes.
        Place(&answer, dev, m, X, Y, 700, lineAxis);
        EXPECT_EQ(answer.m_Layout.nWidth, w);
        EXPECT_EQ(answer.m_Layout.nHeight, h);
    }
    // A one-character answer in a line of its own font lies exactly on the line.
    CEditChar plain(u'x');
    CEditCyukai one;
    Fill(&one, u"x");
    Place(&plain, dev, m);
    // The answer gets the plain character's ascent and axis, as if both stood in one line.
    Place(&one, dev, m, 0, 0, plain.m_Layout.nAscent, plain.m_Layout.nAxis);
    EXPECT_EQ(one.GetEditChild(0)->m_Layout.rcNode.top, plain.m_Layout.rcNode.top);

    // An empty answer lays out to its line break.
    CEditCyukai empty;
    empty.InitContent();
    ASSERT_EQ(empty.GetChildCount(), 1);
    Place(&empty, dev, m);
    EXPECT_EQ(empty.m_Layout.nHeight, empty.GetEditChild(0)->m_Layout.nHeight);
}

TEST(InTextAnswer, StepsBackOutOfTheAnswer) {
    // An answer that is not a caret stop, after a character that is not one either: the
    // generic move finds nothing and the caret goes to the visible sibling before the answer.
    CEditContainer para;
    // Neither the paragraph nor the plain character is a caret stop, which leaves the generic move
    // without a target.
    para.m_Layout.bCaretStop = 0;
    auto* hidden = new CEditChar(u'h');
    // The nearer sibling is hidden and has to be passed over.
    hidden->m_Layout.nHidden = 1;
    auto* before = new CEditChar(u'a');
    before->m_Layout.bCaretStop = 0;
    auto* answer = new CEditCyukai;
    answer->m_Layout.bCaretStop = 0;
    Fill(answer, u"b");
    para.AppendChild(before);
    para.AppendChild(hidden);
    para.AppendChild(answer);
    para.AppendChild(new CEditCR);
    CEditCaret caret;
    caret.m_pNode = answer->GetEditChild(0);
    // The node returned and the node stored in the caret must agree.
    EXPECT_EQ(answer->CaretBackward(&caret, FALSE), before);
    EXPECT_EQ(caret.m_pNode, before);

    // First in its paragraph: nothing moves.
    CEditContainer para2;
    para2.m_Layout.bCaretStop = 0;
    auto* first = new CEditCyukai;
    first->m_Layout.bCaretStop = 0;
    Fill(first, u"b");
    para2.AppendChild(first);
    para2.AppendChild(new CEditCR);
    caret.m_pNode = first->GetEditChild(0);
    // A null result must leave the caret where it was.
    EXPECT_EQ(first->CaretBackward(&caret, FALSE), nullptr);
    EXPECT_EQ(caret.m_pNode, first->GetEditChild(0));
}

TEST(NumberedUnderline, PutsItsLabelBeyondTheLineInBothDirections) {
    for (int vertical = 0; vertical < 2; vertical++) {
        SCOPED_TRACE(vertical);
        FixedDevice dev;
        CEditMapper m = UnitMapper(vertical);
        CEditKasen run;
        Fill(&run, u"下線");
        // The text is made italic to show that the label does not take the style over.
        for (int i = 0; i < run.GetChildCount(); i++) run.GetEditChild(i)->SetItalic(TRUE, nullptr);
        const int X = 200, Y = 1000;
        Place(&run, dev, m, X, Y, -1, -1);
        // The label is a member of the run and not one of its children, so it has to be laid out
        // and drawn apart from them.
        CEditChar& label = run.m_Label;
        EXPECT_EQ(label.GetText(), CStringW(vertical ? u"㊀" : u"①"));
        EXPECT_EQ(label.m_Layout.lf.lfHeight, -176);
        EXPECT_EQ(label.m_Layout.lf.lfItalic, 0);
        int lh = label.m_Layout.nHeight;
        const EDIT_LINE_INFO& line = run.GetBox(0)->Line(0);
        EXPECT_EQ(run.m_Layout.nWidth, line.info.nWidth);
        EXPECT_EQ(run.m_Layout.nHeight, lh + line.info.nHeight);
        // In vertical writing the label comes before the text, so the axis moves by the label's
        // height; otherwise the label comes after and the axis stays.
        EXPECT_EQ(run.m_Layout.nAxis, line.info.nAxis + (vertical ? lh : 0));
        int T = Y; // the run's axis is the line's
        CEditNode* first = run.GetEditChild(0);
        if (vertical) {
            EXPECT_EQ(label.m_Layout.rcCell.top, Y);
            EXPECT_EQ(first->m_Layout.rcCell.top, T + lh);
        } else {
            EXPECT_EQ(label.m_Layout.rcCell.top, Y + run.m_Layout.nHeight - lh);
            EXPECT_EQ(first->m_Layout.rcCell.top, T);
        }
        dev.Clear();
        DrawNode(&run, dev, m);
        auto lines = dev.Of(GdiRecordKind::Line);
        ASSERT_EQ(lines.size(), 1u);
        // The edge of the label that faces the text, where the line is expected.
        int y = vertical ? label.m_Layout.rcNode.bottom : label.m_Layout.rcNode.top;
        POINT a{Frame(&run).left, y}, b{Frame(&run).right, y};
        // The device records hold device coordinates, so the document points are converted before
        // they are compared.
        m.DocToDevice(&a);
        m.DocToDevice(&b);
        EXPECT_EQ(lines[0].points[0].x, a.x);
        EXPECT_EQ(lines[0].points[0].y, a.y);
        EXPECT_EQ(lines[0].points[1].x, b.x);
        EXPECT_EQ(lines[0].points[1].y, b.y);
        EXPECT_EQ(lines[0].pen.lopnColor, RGB(0, 0, 0));
        // The line lies between the text and the label.
        int textEdge = vertical ? first->m_Layout.rcCell.top : first->m_Layout.rcCell.bottom;
        if (vertical)
            EXPECT_LE(y, textEdge);
        else
            EXPECT_GE(y, textEdge);
        bool labelDrawn = false;
        for (const GdiRecord& r : dev.Of(GdiRecordKind::Text))
            labelDrawn |= r.text == (vertical ? u"㊀" : u"①");
        EXPECT_TRUE(labelDrawn);
    }
}
