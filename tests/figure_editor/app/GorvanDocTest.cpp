// The figure document: its defaults and their profile, paper and grid, and the undo ring.
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanGlobals.h"
#include "figure_editor/objects/DrawObj.h"
#include "tests/figure_editor/app/GorvanProfileTest.h"
#include "platform/afxwin/WinApp.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kDefaults[] = "Defaults";

class GorvanDocTest : public GorvanProfileTest {};

// Makes a figure 100 wide and 50 high with its left edge at x. The corners are given as top left,
// top right, bottom left, bottom right. The left edge serves the tests as the mark of a state:
// Shift changes it and Lefts reads it.
CDrawObj* NewFigure(int group, int subkind, int x) {
    CDrawObj* p = new CDrawRect(CRect(x, 20, x + 100, 70), CPoint(x, 20), CPoint(x + 100, 20), CPoint(x, 70),
                                CPoint(x + 100, 70));
    p->m_nGroup = group;
    p->m_nSubkind = subkind;
    p->m_nHowto = 1;
    p->m_nStHandle = 1;
    p->m_nEdHandle = 5;
    return p;
}

// Moves the box and its four corners together, so the figure stays consistent. The document is not
// told; a test has to call TakeSnapshot to record the move.
void Shift(CDrawObj* p, int dx) {
    p->m_position.OffsetRect(dx, 0);
    p->m_ptTopLeft.x += dx;
    p->m_ptTopRight.x += dx;
    p->m_ptBottomLeft.x += dx;
    p->m_ptBottomRight.x += dx;
}

std::vector<int> Lefts(CGorvanDoc& doc) {
    std::vector<int> v;
    CObList* list = doc.GetFigureList();
    for (POSITION pos = list->GetHeadPosition(); pos;)
        v.push_back(static_cast<CDrawObj*>(list->GetNext(pos))->m_position.left);
    return v;
}

// Needs a list that is not empty. The tests call it again after an undo instead of keeping the
// pointer, because the undo puts other objects into the list.
CDrawObj* First(CGorvanDoc& doc) {
    return static_cast<CDrawObj*>(doc.GetFigureList()->GetHead());
}

TEST_F(GorvanDocTest, FreshStoreGivesTheDefaults) {
    CGorvanDoc doc;
    EXPECT_EQ(doc.m_nGridSpan, 50);
    EXPECT_EQ(doc.m_nGridSpanDot, 0);
    EXPECT_EQ(doc.m_bSnap, 0);
    EXPECT_EQ(doc.m_nCorners, 3);
    EXPECT_EQ(doc.nAngle, 90);
    EXPECT_EQ(doc.m_paperColor, 0x808080u);
    EXPECT_EQ(doc.GetGridColor(), 0xD0D0D0u);
    EXPECT_EQ(doc.m_defPen.lopnStyle, 0u);
    EXPECT_EQ(doc.m_defPen.lopnWidth.x, 1);
    EXPECT_EQ(doc.m_defPen.lopnWidth.y, 1);
    EXPECT_EQ(doc.m_defPen.lopnColor, 0u);
    EXPECT_EQ(doc.m_defBrush.lbColor, 0xFFFFFFu);
    EXPECT_EQ(doc.m_nDefPattern, -1);
    for (int h : doc.m_nHowTo) EXPECT_EQ(h, 1);
    const int triangle[9] = {20, 45, 45, 20, 20, 45, 20, 20, 20};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(doc.m_nTriangle[i], triangle[i]) << i;
    EXPECT_EQ(doc.GetPaperSize(), CSize(500, 400));
    // -1 means that no snapshot has been taken yet; 0 would already be a slot.
    EXPECT_EQ(doc.GetFirstSnapshot(), -1);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
}

TEST_F(GorvanDocTest, DefaultsComeBackAtTheNextConstruction) {
    {
        // The block ends the document's life before the profile is read. Some values, such as
        // m_nHowTo, are assigned without a setter, so they can be counted on in the profile only
        // once the destructor has run.
        CGorvanDoc doc;
        doc.SetGridSpanDot(8);
        doc.SetSnap(1);
        doc.SetCornerCount(6);
        doc.SetAngle(60);
        doc.SetDefaultPen(LOGPEN{2, POINT{3, 4}, 0x123456});
        doc.SetDefaultBrush(LOGBRUSH{1, 0x654321, 5});
        doc.SetDefaultPattern(7);
        doc.m_nHowTo[CGorvanDoc::HowToIndex(7)] = 3; // the spring
        doc.m_nHowTo[CGorvanDoc::HowToIndex(8)] = 2;
        doc.m_nHowTo[CGorvanDoc::HowToIndex(66)] = 2;
        doc.SetTriangleAngleLeft(3, 30);
        doc.SetTriangleLengthRight(4, 33);
        doc.SetTriangleLengthRight(2, 99); // not a value of method 2
    }
    // Written in the profile's own names.
    EXPECT_EQ(Profile(kDefaults, "gridSpan"), 0);
    EXPECT_EQ(Profile(kDefaults, "gridSpanDot"), 8);
    EXPECT_EQ(Profile(kDefaults, "gridOver"), 1);
    EXPECT_EQ(Profile(kDefaults, "nRightPolygon"), 6);
    EXPECT_EQ(Profile(kDefaults, "nAngle"), 60);
    EXPECT_EQ(Profile(kDefaults, "lopnStyle"), 2);
    EXPECT_EQ(Profile(kDefaults, "lopnWidthx"), 3);
    EXPECT_EQ(Profile(kDefaults, "lopnWidthy"), 4);
    EXPECT_EQ(Profile(kDefaults, "lopnColor"), 0x123456);
    EXPECT_EQ(Profile(kDefaults, "lbStyle"), 1);
    EXPECT_EQ(Profile(kDefaults, "lbColor"), 0x654321);
    EXPECT_EQ(Profile(kDefaults, "lbHatch"), 5);
    EXPECT_EQ(Profile(kDefaults, "nPattern"), 7);
    // Shapes 7, 8 and 66 are filed by tool group and place within it: 07 in Tool01, 01 in Tool02
    // and 02 in Tool11.
    EXPECT_EQ(Profile("Defaults\\HowTo\\Tool01", "07"), 3);
    EXPECT_EQ(Profile("Defaults\\HowTo\\Tool02", "01"), 2);
    EXPECT_EQ(Profile("Defaults\\HowTo\\Tool11", "02"), 2);
    EXPECT_EQ(Profile("Defaults\\HowTo\\Tool11", "03"), -999);
    // The subkey joins the shape and the method: 0603 is shape 06 by method 3, and 0604 the same
    // shape by method 4.
    EXPECT_EQ(Profile("Defaults\\HowTo\\Tool04\\0603", "AngleLeft"), 30);
    EXPECT_EQ(Profile("Defaults\\HowTo\\Tool04\\0604", "LengthRight"), 33);
    // Still the default of 45: the 99 offered to method 2 as a length did not end up in its angle.
    EXPECT_EQ(Profile("Defaults\\HowTo\\Tool04\\0602", "AngleRight"), 45);

    CGorvanDoc doc;
    EXPECT_EQ(doc.m_nGridSpan, 0);
    EXPECT_EQ(doc.m_nGridSpanDot, 8);
    EXPECT_EQ(doc.m_bSnap, 1);
    EXPECT_EQ(doc.m_nCorners, 6);
    EXPECT_EQ(doc.nAngle, 60);
    // The spring keeps its own method beside the first shape of group 2.
    EXPECT_EQ(doc.m_nHowTo[CGorvanDoc::HowToIndex(7)], 3);
    EXPECT_EQ(doc.m_nHowTo[CGorvanDoc::HowToIndex(8)], 2);
    EXPECT_EQ(doc.m_nHowTo[CGorvanDoc::HowToIndex(66)], 2);
    // Slot 5 is the left angle of method 3 and slot 8 the right length of method 4, both set
    // before the first document went.
    EXPECT_EQ(doc.m_nTriangle[5], 30);
    EXPECT_EQ(doc.m_nTriangle[8], 33);
    // Pen, brush and pattern start afresh.
    EXPECT_EQ(doc.m_defPen.lopnStyle, 0u);
    EXPECT_EQ(doc.m_defBrush.lbColor, 0xFFFFFFu);
    EXPECT_EQ(doc.m_nDefPattern, -1);
}

TEST_F(GorvanDocTest, TriangleInputMethodsStartDrawn) {
    const struct { int stored, read; } cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 5}};
    for (const auto& c : cases) {
        // Written before the document is built, since the constructor is what reads it. Stored
        // methods 1 to 4 come back as 1, and 5 is kept.
        m_app->WriteProfileInt("Defaults\\HowTo\\Tool04", "06", c.stored);
        CGorvanDoc doc;
        EXPECT_EQ(doc.m_nHowTo[CGorvanDoc::kTriangleEntry], c.read) << c.stored;
        EXPECT_EQ(CGorvanDoc::HowToIndex(26), CGorvanDoc::kTriangleEntry);
    }
}

TEST_F(GorvanDocTest, PaperFollowsTheEmbeddedFlag) {
    CGorvanDoc doc;
    doc.SetEmbedded(TRUE);
    doc.InitPaperSize();
    EXPECT_EQ(doc.GetPaperSize(), CSize(224, 224));
    doc.SetEmbedded(FALSE);
    doc.InitPaperSize();
    EXPECT_EQ(doc.GetPaperSize(), CSize(500, 400));
    // The factor comes from the widths alone, as a percentage cut to a whole number. 250 over 100
    // gives 250 although the heights would give 33, and 99 over 200 is 49.5 and gives 49.
    EXPECT_EQ(CGorvanDoc::ZoomFromFactor(CSize(150, 150), CSize(100, 100)), 150);
    EXPECT_EQ(CGorvanDoc::ZoomFromFactor(CSize(250, 100), CSize(100, 300)), 250);
    EXPECT_EQ(CGorvanDoc::ZoomFromFactor(CSize(99, 100), CSize(200, 100)), 49);
    // A container reporting no width leaves the zoom as it is.
    ZoomPer = 130;
    EXPECT_EQ(CGorvanDoc::ZoomFromFactor(CSize(150, 150), CSize(0, 100)), 130);
    ZoomPer = 100;
}

TEST_F(GorvanDocTest, OneGridSpanClearsTheOther) {
    CGorvanDoc doc;
    doc.SetGridSpanDot(8);
    EXPECT_EQ(doc.m_nGridSpan, 0);
    EXPECT_EQ(doc.GetGridSpan(nullptr), 8);
    doc.SetGridSpan(50);
    EXPECT_EQ(doc.m_nGridSpanDot, 0);
    // The dot span came back unchanged as 8, but 50 comes back as 19: the two spans are not
    // counted in the same unit.
    EXPECT_EQ(doc.GetGridSpan(nullptr), 19);
    doc.SetGridSpan(0);
    // With both spans at 0 there is no grid distance at all.
    EXPECT_EQ(doc.GetGridSpan(nullptr), 0);
    doc.SetGridSpanDot(0);
    EXPECT_EQ(doc.m_nGridSpan, 0);
}

TEST_F(GorvanDocTest, ObjectAtFindsTheTopmostAndRemoveKeepsTheFigure) {
    CGorvanDoc doc;
    EXPECT_EQ(doc.ObjectAt(CPoint(50, 40)), nullptr);
    // The first figure covers x from 10 to 110 and the second from 60 to 160. The point at 80 lies
    // in both and must give the later one, while 20 lies in the first alone.
    CDrawObj* a = NewFigure(2, 2, 10);
    CDrawObj* b = NewFigure(2, 2, 60);
    doc.Add(a);
    doc.Add(b);
    EXPECT_EQ(doc.ObjectAt(CPoint(80, 40)), b);
    EXPECT_EQ(doc.ObjectAt(CPoint(20, 40)), a);
    EXPECT_EQ(doc.ObjectAt(CPoint(500, 300)), nullptr);
    doc.Remove(b);
    EXPECT_EQ(doc.ObjectAt(CPoint(80, 40)), a);
    doc.SetModifiedFlag(FALSE);
    // The figure is no longer in the list, yet asking for its removal still marks the document as
    // modified.
    doc.Remove(b);
    EXPECT_TRUE(doc.IsModified());
    b->Remove();
}

TEST_F(GorvanDocTest, RingFollowsLoadChangesUndoAndRedo) {
    CGorvanDoc doc;
    doc.Add(NewFigure(2, 2, 10));
    doc.TakeSnapshot(); // the load
    EXPECT_EQ(doc.GetCurrentSnapshot(), 0);
    EXPECT_FALSE(doc.CanUndo());
    // The three snapshots hold the left edges 10, 15 and 20 in slots 0, 1 and 2, which the undo
    // steps below walk back through.
    Shift(First(doc), 5);
    doc.TakeSnapshot();
    Shift(First(doc), 5);
    doc.TakeSnapshot();
    EXPECT_EQ(doc.GetNewestSnapshot(), 2);
    // This index follows the snapshot taken last: it is 2 after three of them, not 0.
    EXPECT_EQ(doc.GetFirstSnapshot(), 2);
    EXPECT_TRUE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());

    doc.Undo(nullptr);
    EXPECT_EQ(Lefts(doc), std::vector<int>{15});
    doc.Undo(nullptr);
    EXPECT_EQ(Lefts(doc), std::vector<int>{10});
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(doc.CanRedo());
    // An undo with nothing to go back to keeps the list.
    doc.Undo(nullptr);
    EXPECT_EQ(Lefts(doc), std::vector<int>{10});
    EXPECT_EQ(doc.GetCurrentSnapshot(), 0);

    doc.Redo(nullptr);
    EXPECT_EQ(Lefts(doc), std::vector<int>{15});
    // Back at slot 0 with the left edge at 10, while slots 1 and 2 still hold newer states.
    doc.Undo(nullptr);

    // A change behind the newest snapshot becomes the newest.
    Shift(First(doc), 100);
    doc.TakeSnapshot();
    EXPECT_EQ(doc.GetCurrentSnapshot(), 1);
    EXPECT_EQ(doc.GetNewestSnapshot(), 1);
    EXPECT_FALSE(doc.CanRedo());
    // The former slot 2 with its edge at 20 must be out of reach now, so the redo leaves 110
    // standing.
    doc.Redo(nullptr);
    EXPECT_EQ(Lefts(doc), std::vector<int>{110});
    EXPECT_TRUE(doc.CanUndo());
    doc.Undo(nullptr);
    EXPECT_EQ(Lefts(doc), std::vector<int>{10});
}

TEST_F(GorvanDocTest, SnapshotsOfAnUnchangedListAreOne) {
    CGorvanDoc doc;
    doc.Add(NewFigure(2, 2, 10));
    doc.TakeSnapshot();
    // Nothing changed since the last snapshot, so this call must not use up a slot; otherwise an
    // undo would seem to do nothing.
    doc.TakeSnapshot();
    EXPECT_EQ(doc.GetNewestSnapshot(), 0);
    EXPECT_FALSE(doc.ListDiffers(0));
    doc.Add(NewFigure(2, 2, 30));
    // The added figure has not been recorded yet, so the list now differs from slot 0.
    EXPECT_TRUE(doc.ListDiffers(0));
}

TEST_F(GorvanDocTest, AfterFiftyOneSnapshotsUndoStopsAtSlotOne) {
    CGorvanDoc doc;
    doc.Add(NewFigure(2, 2, 0));
    for (int i = 0; i < 51; ++i) {
        // The first round records the left edge 0 unshifted, so that round i stores the edge i.
        if (i) Shift(First(doc), 1);
        doc.TakeSnapshot();
    }
    // Fifty slots are in use: rounds 0 to 49 fill them, and round 50 wraps round and overwrites
    // slot 0, so the state with edge 0 is lost.
    EXPECT_EQ(doc.GetCurrentSnapshot(), 0);
    EXPECT_EQ(First(doc)->m_position.left, 50);
    int undos = 0;
    // The bound of 100 ends the loop if CanUndo never turns false.
    while (doc.CanUndo() && undos < 100) {
        doc.Undo(nullptr);
        ++undos;
    }
    // The undo goes from slot 0 back to 49 and on down to 1, which is 49 steps. Slot 0 now holds
    // the newest state and must not be entered from slot 1.
    EXPECT_EQ(undos, 49);
    EXPECT_EQ(doc.GetCurrentSnapshot(), 1);
    EXPECT_EQ(First(doc)->m_position.left, 1);
}

TEST_F(GorvanDocTest, UnchangedFiguresShareTheirCopies) {
    CGorvanDoc doc;
    for (int i = 0; i < 10; ++i) doc.Add(NewFigure(2, 2, 10 * i));
    doc.TakeSnapshot();
    Shift(First(doc), 3);
    doc.TakeSnapshot();
    // The shifted figure needs a copy of its own in the second snapshot; the nine untouched ones
    // appear in both slots as the same object.
    EXPECT_NE(doc.GetSnapshotFigure(0, 0), doc.GetSnapshotFigure(1, 0));
    for (int i = 1; i < 10; ++i) EXPECT_EQ(doc.GetSnapshotFigure(0, i), doc.GetSnapshotFigure(1, i)) << i;
    // The list gets figures of its own back, never the shared copies.
    doc.Undo(nullptr);
    CObList* list = doc.GetFigureList();
    int i = 0;
    for (POSITION pos = list->GetHeadPosition(); pos; ++i) {
        CDrawObj* p = static_cast<CDrawObj*>(list->GetNext(pos));
        // If the list held a shared copy, editing the figure after an undo would also alter the
        // snapshots that point to it.
        EXPECT_NE(p, doc.GetSnapshotFigure(0, i));
        EXPECT_TRUE(p->IsEqual(doc.GetSnapshotFigure(0, i)));
        EXPECT_EQ(p->m_pDocument, &doc);
    }
}

TEST_F(GorvanDocTest, FreePolygonsAndEmbeddedFiguresUndoToTheirCopies) {
    CGorvanDoc doc;
    CDrawPoly* poly =
        new CDrawPoly(CRect(0, 0, 40, 40), CPoint(0, 0), CPoint(40, 0), CPoint(0, 40), CPoint(40, 40));
    poly->m_nGroup = 4;
    poly->m_nSubkind = 8;
    poly->AddPoint(CPoint(1, 2), nullptr);
    poly->AddPoint(CPoint(30, 4), nullptr);
    poly->AddPoint(CPoint(5, 35), nullptr);
    doc.Add(poly);
    CDrawOleObj* ole = new CDrawOleObj(CRect(50, 50, 90, 80), CPoint(50, 50), CPoint(90, 50), CPoint(50, 80),
                                       CPoint(90, 80));
    ole->m_nGroup = 2;
    ole->m_nSubkind = 2;
    doc.Add(ole);
    doc.TakeSnapshot();
    Shift(ole, 10);
    doc.TakeSnapshot();
    doc.Undo(nullptr);
    ASSERT_EQ(doc.GetFigureList()->GetCount(), 2);
    CDrawObj* p0 = First(doc);
    CDrawObj* p1 = static_cast<CDrawObj*>(doc.GetFigureList()->GetTail());
    ASSERT_NE(dynamic_cast<CDrawPoly*>(p0), nullptr);
    EXPECT_EQ(p0->m_nPoints, 3);
    // The points have to be copied along with the figure; the last one is checked because it
    // proves that all three places were filled.
    EXPECT_EQ(p0->m_points[2], CPoint(5, 35));
    // The embedded figure comes back as a plain one: its class is gone, but its group and its box
    // from before the shift are kept.
    EXPECT_EQ(dynamic_cast<CDrawOleObj*>(p1), nullptr);
    EXPECT_EQ(p1->m_position, CRect(50, 50, 90, 80));
    EXPECT_EQ(p1->m_nGroup, 2);
}

TEST_F(GorvanDocTest, EmptiedRingHasNothingToUndo) {
    CGorvanDoc doc;
    doc.Add(NewFigure(2, 2, 10));
    doc.TakeSnapshot();
    Shift(First(doc), 5);
    doc.TakeSnapshot();
    ASSERT_TRUE(doc.CanUndo());
    doc.ClearSnapshots();
    // The first snapshot is remembered, but no slot holds anything to go back to.
    EXPECT_EQ(doc.GetFirstSnapshot(), 1);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
    doc.Undo(nullptr);
    // The undo finds no slot to go back to and leaves the shifted figure at 15 instead of emptying
    // the list.
    EXPECT_EQ(Lefts(doc), std::vector<int>{15});
    // The next snapshot starts the ring again at slot 0.
    Shift(First(doc), 5);
    doc.TakeSnapshot();
    EXPECT_EQ(doc.GetCurrentSnapshot(), 0);
    // The new snapshot stands alone in the ring, so there is no older state behind it.
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(GorvanDocTest, SavingEmptiesTheRing) {
    CGorvanDoc doc;
    doc.Add(NewFigure(2, 2, 10));
    doc.TakeSnapshot();
    Shift(First(doc), 5);
    doc.TakeSnapshot();
    const std::string path = m_store + ".qmz";
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    EXPECT_FALSE(doc.CanUndo());
    // Both slots that were filled are checked, not just the current one.
    EXPECT_EQ(doc.GetSnapshotCount(0), 0);
    EXPECT_EQ(doc.GetSnapshotCount(1), 0);
    // Removes the saved document, so that the test leaves no file behind.
    std::remove(path.c_str());
}

} // namespace
