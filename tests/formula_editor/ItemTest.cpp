// The server item: extent, picture and native data, and the document's undo history.
#include "tests/formula_editor/FormulaTestUtil.h"

#include "formula_editor/document/NessikSrvrItem.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditUndo.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/GdiApi.h"

namespace {

// Tests the document and its embedded item with no window: a formula is made or loaded, then the
// item is asked for its extent, picture or native data. Drawing goes to a device context with
// fixed metrics that records each call, so a test can read back the text drawn. Records pile up,
// which is why a test clears them before the drawing it wants to read. The undo tests further down
// need only a document and do not use this fixture.
class FormulaItem : public testing::Test {
protected:
    void SetUp() override {
        m_hdc = CreateFixedMetricsDC(96);
        m_dc.Attach(m_hdc);
    }
    void TearDown() override {
        // CDC deletes an attached handle in its destructor, so it has to let go before DeleteDC or
        // the handle would be deleted twice.
        m_dc.Detach();
        DeleteDC(m_hdc);
    }
    std::u16string DrawnText() {
        std::u16string s;
        for (const GdiRecord& r : GetDCRecords(m_hdc)) s += r.text;
        return s;
    }
    HDC m_hdc = nullptr;
    CDC m_dc;
};

} // namespace

TEST_F(FormulaItem, ExtentIsTheLaidOutSizePlusHalfAMillimetreAndBecomesTheDocumentsSize) {
    CNessikDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // Laying out first matters: the item measures again only when the layout is out of date, and
    // that would overwrite the sizes set by hand below. Half a millimetre is 50 units, so 1000 by
    // 400 is answered as 1050 by 450.
    doc.LayoutFormula();
    doc.GetFormulaRoot()->m_Layout.nWidth = 1000;
    doc.GetFormulaRoot()->m_Layout.nHeight = 400;
    CSize size;
    ASSERT_TRUE(doc.GetEmbeddedItem()->OnGetExtent(DVASPECT_CONTENT, size));
    EXPECT_EQ(size, CSize(1050, 450));
    EXPECT_EQ(doc.m_nWidth, 1050);
    EXPECT_EQ(doc.m_nHeight, 450);
    EXPECT_FALSE(doc.GetEmbeddedItem()->OnGetExtent(DVASPECT_ICON, size));
}

TEST_F(FormulaItem, WithoutAFormulaThereIsNoExtentAndNoPicture) {
    CNessikDoc doc;
    CSize size;
    EXPECT_FALSE(doc.GetEmbeddedItem()->OnGetExtent(DVASPECT_CONTENT, size));
    ClearDCRecords(m_hdc);
    // A document with nothing to draw still reports success; only the empty record list shows that
    // no picture was made.
    EXPECT_TRUE(doc.GetEmbeddedItem()->OnDraw(&m_dc, size));
    EXPECT_TRUE(GetDCRecords(m_hdc).empty());
}

// Nothing but a load has happened: no view ever laid the formula out.
TEST_F(FormulaItem, LoadThenExtentOrPictureUsesAFreshLayout) {
    CNessikDoc doc;
    ASSERT_TRUE(LoadBytes(doc, FormulaText("", MathBlock("<mi>x</mi><mo>+</mo><mn>1</mn>"))));
    CSize size;
    ASSERT_TRUE(doc.GetEmbeddedItem()->OnGetExtent(DVASPECT_CONTENT, size));
    // Loose lower bounds, as the true size depends on the font: 600 units is 6 mm for the three
    // characters.
    EXPECT_GT(size.cx, 3 * 200);
    EXPECT_GT(size.cy, 300);
    ClearDCRecords(m_hdc);
    doc.GetEmbeddedItem()->OnDraw(&m_dc, size);
    EXPECT_EQ(DrawnText(), u"x+1");

    // An edit since the layout: the item measures again before it answers.
    CEditNode* formula = doc.GetFormulaRoot()->GetEditChild(0);
    formula->InsertChild(0, new CEditMathChar(u'y'));
    // Inserting straight into the tree bypasses the editor's commands, so the document is told
    // here that its layout is out of date.
    doc.MarkFormulaChanged();
    CSize wider;
    ASSERT_TRUE(doc.GetEmbeddedItem()->OnGetExtent(DVASPECT_CONTENT, wider));
    EXPECT_GT(wider.cx, size.cx);
}

TEST_F(FormulaItem, PictureIsDrawnAt96DotsPerInchOneUnitInFromTheOrigin) {
    CNessikDoc doc;
    ASSERT_TRUE(LoadBytes(doc, FormulaText("", MathBlock("<mi>x</mi>"))));
    CSize size;
    ASSERT_TRUE(doc.GetEmbeddedItem()->OnGetExtent(DVASPECT_CONTENT, size));
    doc.GetEmbeddedItem()->OnDraw(&m_dc, size);
    EXPECT_EQ(GetMapMode(m_hdc), MM_ANISOTROPIC);
    SIZE ext;
    GetWindowExtEx(m_hdc, &ext);
    // The window is the extent turned from hundredths of a millimetre into pixels, 2540 units to
    // the inch.
    EXPECT_EQ(ext.cx, MulDiv(size.cx, 96, 2540));
    EXPECT_EQ(ext.cy, MulDiv(size.cy, 96, 2540));
    // The container's viewport maps the window one to one here: logical 0 lands on pixel 1.
    SetViewportExtEx(m_hdc, ext.cx, ext.cy, nullptr);
    POINT origin{0, 0};
    LPtoDP(m_hdc, &origin, 1);
    EXPECT_EQ(origin.x, 1);
    EXPECT_EQ(origin.y, 1);
}

// Characters that cp932 lacks are drawn as themselves, not as "?".
TEST_F(FormulaItem, CharactersOutsideTheAnsiCodePageAreDrawnAsThemselves) {
    CNessikDoc doc;
    ASSERT_TRUE(LoadBytes(doc, FormulaText("", MathBlock("<mi>a</mi><mo>&#x2322;</mo><mi>b</mi>"))));
    CSize size;
    ClearDCRecords(m_hdc);
    doc.GetEmbeddedItem()->OnDraw(&m_dc, size);
    EXPECT_EQ(DrawnText(), u"a\u2322b");
    // And the native data keeps it.
    EXPECT_NE(StoreBytes(doc).find("&#8994;"), std::string::npos);
}

TEST(FormulaUndo, HistoryMovesByItsPositionAndDropsWhatWasUndone) {
    CNessikDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetUndoPosition(), -1);
    EXPECT_EQ(doc.GetUndoGroup(), nullptr);
    EXPECT_EQ(doc.GetRedoGroup(), nullptr);
    CEditUndoList* groups[3];
    for (CEditUndoList*& g : groups) {
        g = new CEditUndoList;
        EXPECT_EQ(doc.PushUndoGroup(g), 0);
        // A new group goes in at index 0 and the position stays there, so the newest group is the
        // first to be undone.
        EXPECT_EQ(doc.GetUndoPosition(), 0);
    }
    // The position counts the groups undone so far. Undo returns the group at the position and
    // then adds one; redo takes one off and returns the group it lands on. At either end the
    // answer is null and the position stays: a fourth undo remains at 3.
    struct Step {
        bool undo;
        CEditUndoList* got;
        int position;
    } steps[] = {{true, groups[2], 1},  {true, groups[1], 2},  {true, groups[0], 3},  {true, nullptr, 3},
                 {false, groups[0], 2}, {false, groups[1], 1}, {false, groups[2], 0}, {false, nullptr, 0}};
    for (const Step& s : steps) {
        EXPECT_EQ(s.undo ? doc.GetUndoGroup() : doc.GetRedoGroup(), s.got);
        EXPECT_EQ(doc.GetUndoPosition(), s.position);
    }
    // Two undos, then a new edit: the undone groups go.
    doc.GetUndoGroup();
    doc.GetUndoGroup();
    doc.PushUndoGroup(new CEditUndoList);
    // Two undos leave the position at 2, so the push drops groups[2] and groups[1]. The new group
    // takes index 0 and groups[0] stays behind it, which makes two.
    EXPECT_EQ(doc.GetHistory().GetCount(), 2);
    EXPECT_EQ(doc.GetHistory().GetAt(1), groups[0]);
}

TEST(FormulaUndo, RemovedNodesLiveUntilTheHistoryIsCleared) {
    CNessikDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CEditNode* formula = doc.GetFormulaRoot()->GetEditChild(0);
    // One node taken out by an edit and not put back, one put back, one inside another.
    CEditMathChar* gone = new CEditMathChar(u'a');
    CEditMathChar* back = new CEditMathChar(u'b');
    CEditMath* outer = new CEditMath;
    CEditMathChar* inner = new CEditMathChar(u'c');
    outer->AppendChild(inner);
    // Being in the tree is what saves this node later, although a record also names it as removed.
    formula->InsertChild(0, back);
    CEditUndoList* group = new CEditUndoList;
    group->AddRecord(UndoOp::RemovedAt, gone, nullptr, 0, nullptr);
    group->AddRecord(UndoOp::RemovedAt, back, nullptr, 0, nullptr);
    doc.PushUndoGroup(group);
    doc.TrackRemovedNode(outer);
    // A child is tracked as well as its parent, so clearing has to cope with both being in the
    // set.
    doc.TrackRemovedNode(inner);
    doc.TrackRemovedNode(gone); // once however often named
    // Two nodes come from the group's records and two from the direct calls; gone is named both
    // ways but counted once.
    EXPECT_EQ(doc.GetHistory().GetRemovedNodes().size(), 4u);
    doc.ClearUndo();
    EXPECT_TRUE(doc.GetHistory().GetRemovedNodes().empty());
    EXPECT_EQ(formula->GetEditChild(0), back); // the one in the tree survives
    EXPECT_EQ(doc.GetUndoPosition(), -1);
}
