// Floating frames in the middle of a line: layout and arrangement agree on the lines, whatever the
// wrap side, in plain containers and in paragraphs.
#include "model/textparts/EditFloat.h"
#include "tests/model/sheet/SheetTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const RECT kUnplaced = {-7, -7, -7, -7};

// Eight characters 100 wide, a frame holding a 250 x 150 picture, five characters, a break.
CEditFloat* FillAroundFrame(CEditContainer* host, int side) {
    for (int i = 0; i < 8; ++i) host->AppendChild(MakeChar(u"あ"));
    CEditFloat* f = new CEditFloat;
    f->m_FloatRecord.m_second = side;
    CEditGraphic* pic = new CEditGraphic;
    pic->m_Layout.nWidth = 250;
    pic->m_Layout.nHeight = 150;
    f->AppendChild(pic);
    f->AppendChild(MakeCR());
    host->AppendChild(f);
    for (int i = 0; i < 5; ++i) host->AppendChild(MakeChar(u"い"));
    host->AppendChild(MakeCR());
    return f;
}

// The lines the layout measured, as the arrangement must place them.
void ExpectLinesPlaced(CEditContainer* host, CEditFloat* frame, bool frameOpensLine) {
    ASSERT_GT(host->GetBoxCount(), 0);
    CEditBox* box = host->GetBox(0);
    std::vector<int> tops(1, 0);
    for (int l = 0; l < box->GetLineCount(); ++l) tops.push_back(tops.back() + box->Line(l).info.nHeight);
    CEditNode* prev = nullptr;
    for (int i = 0; i < host->GetChildCount(); ++i) {
        CEditNode* c = host->GetEditChild(i);
        SCOPED_TRACE(i);
        if (c == frame) continue;
        const RECT& r = c->m_Layout.rcCell;
        ASSERT_NE(r.left, kUnplaced.left) << "never placed";
        ASSERT_LT(c->m_Layout.nLine, box->GetLineCount());
        EXPECT_EQ(r.top, tops[(size_t)c->m_Layout.nLine]);
        if (prev && prev->m_Layout.nLine == c->m_Layout.nLine) {
            EXPECT_GE(r.left, prev->m_Layout.rcCell.right);
        }
        prev = c;
    }
    CEditNode* before = host->GetEditChild(frame->GetIndexInParent() - 1);
    const int frameLine = frameOpensLine ? before->m_Layout.nLine + 1 : before->m_Layout.nLine;
    EXPECT_EQ(frame->m_Layout.rcNode.top, tops[(size_t)frameLine]);
}

TEST(FrameInLine, LayoutAndArrangementAgreeOnEveryLine) {
    FixedDC d;
    struct Case {
        bool paragraph;
        int side;
        int width;
        bool opensLine;
    };
    // 1000 wide: after eight characters the frame does not fit and opens a line; 2000 wide it fits.
    std::vector<Case> cases;
    for (bool paragraph : {false, true})
        for (int side : {0, 1, 2})
            for (int width : {1000, 2000}) cases.push_back({paragraph, side, width, width == 1000});
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << (k.paragraph ? "paragraph" : "container") << " side " << k.side
                                          << " width " << k.width);
        std::unique_ptr<CEditContainer> host(k.paragraph ? new CEditSentence : new CEditContainer);
        CEditFloat* frame = FillAroundFrame(host.get(), k.side);
        for (int i = 0; i < host->GetChildCount(); ++i) host->GetEditChild(i)->m_Layout.rcCell = kUnplaced;
        EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
        c.nAvailWidth = c.nFullWidth = k.width;
        c.nAvailHeight = c.nColumnHeight = 100000;
        host->Layout(&d.dc, &d.mapper, &c);
        EDIT_LAYOUT_CONTEXT a = ZeroLayoutContext();
        a.nPage = 1;
        host->Arrange(&a, 0);
        EXPECT_EQ(host->GetBox(0)->GetLineCount(), k.opensLine ? 2 : 1);
        ExpectLinesPlaced(host.get(), frame, k.opensLine);
    }
}

// The hanging indent of a paragraph is its margin record's first int: a left frame hangs there.
TEST(FrameInLine, LeftFrameStandsAtTheHangingIndent) {
    FixedDC d;
    CEditSentence para;
    para.m_nPartKind = 2; // an answer field hangs at its question's indent
    para.m_nSharedIndent = 300;
    CEditFloat* frame = new CEditFloat;
    frame->m_FloatRecord.m_second = 1;
    frame->AppendChild(MakeCR());
    para.AppendChild(frame);
    FillText(&para, u"あいう");
    LayoutAlone(d, &para, 2000);
    EXPECT_EQ(para.m_MarginAttr.m_left, 300);
    EXPECT_EQ(frame->m_Layout.rcNode.left, 300);
    EXPECT_EQ(para.GetBox(0)->Line(0).nIndent, 300);
}

} // namespace
