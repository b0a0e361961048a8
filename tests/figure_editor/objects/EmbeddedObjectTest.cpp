// Embedded-object figures and their client items: archived together, drawn with a tracker,
// opened with the verb the keys ask for, copied with a copy of the object, kept in step with the
// extent the server reports. And groups: figures that own their members and draw nothing.
#include "tests/figure_editor/objects/EditTestUtil.h"
#include "tests/figure_editor/objects/FigureTestUtil.h"
#include "tests/platform/ole/OleTestUtil.h"

#include <QImage>
#include "platform/afx/MemFile.h"
#include "platform/gdi/FixedDevice.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace edit_test;
using figure_test::Bytes;
using figure_test::StoreObjects;

// Drives embedded-object figures and their OLE items through storing, drawing, opening, copying,
// resizing and deletion, with a test server behind them, and then checks groups. Figure and item
// point at each other through m_pClientItem and m_pDrawObj, and the item is also listed in a
// document. Most steps therefore check both links and count the document's items, which is what
// this function does. The fixture builds such pairs, and its EditDoc counts the repaints and
// modified marks they cause. The group tests need no server and use figures that record their own
// deletion.
int ItemCount(const CGorvanDoc& doc) {
    int n = 0;
    for (POSITION pos = doc.COleItemContainer::GetStartPosition(); pos;) {
        // The call is made for its effect on pos, which it moves on and sets to null after the
        // last item, ending the loop.
        doc.COleItemContainer::GetNextClientItem(pos);
        ++n;
    }
    return n;
}

// Turns the item's stored data into a string, so that a test can search it for text the server
// wrote there, such as the verb it was given.
std::string Native(const COleClientItem& item) {
    return std::string(item.GetNativeData().begin(), item.GetNativeData().end());
}

// An archive is binary and may contain zero bytes, so the name is searched for over the whole
// range and not with C string functions.
bool Contains(const Bytes& bytes, const std::string& s) {
    return std::search(bytes.begin(), bytes.end(), s.begin(), s.end()) != bytes.end();
}

// Gives each test a document of its own on top of the OLE set-up in OleTest.
class EmbeddedObject : public OleTest {
protected:
    // An embedded-object figure over (l, t)-(r, b) of the test's document, with a new box object
    // whose server has been closed again (so the item holds the object's data and picture).
    CDrawOleObj* AddObject(int l, int t, int r, int b, bool keepRunning = false) {
        auto* obj =
            new CDrawOleObj(CRect(l, t, r, b), CPoint(l, t), CPoint(r, t), CPoint(l, b), CPoint(r, b));
        obj->m_nGroup = 1;
        obj->m_nSubkind = 1;
        // The item gets the figure and the figure gets the item before the server is started, so
        // anything the item is told during CreateNewItem finds both links in place.
        auto* item = new CDrawItem(&m_doc.doc, obj);
        obj->m_pClientItem = item;
        // This has to be EXPECT rather than ASSERT, because a fatal assertion returns without a
        // value and this method returns a pointer.
        EXPECT_TRUE(item->CreateNewItem(CLSID_TestBox)) << item->GetLastErrorText().GetString();
        // Tests that talk to the live server, for its verbs or its extent, pass keepRunning and
        // get the item still connected.
        if (!keepRunning) item->Close(OLECLOSE_SAVEIFDIRTY);
        // Ownership passes to the document here, so the returned pointer is only borrowed. Add
        // also resets the counters, which hides the repaints of the set-up.
        m_doc.Add(std::unique_ptr<CDrawObj>(obj));
        return obj;
    }

    // As a member of the derived class it is destroyed before the OleTest base, so the document
    // and its items go first.
    EditDoc m_doc;
};

// A 100 x 100 image where one object unit is one pixel (five drawing units to the pixel).
struct ObjectUnitsDC {
    // Figures are drawn at five times their own units, and the 5 to 1 extents undo that: x = 10 is
    // drawn at 50 and lands on pixel 10. Tests can read pixels with the figure's own coordinates.
    ObjectUnitsDC() {
        hdc = CreateFixedMetricsDC(96, 100, 100);
        dc.Attach(hdc);
        // The extents below count only in a scalable mapping mode, so this must come before them.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(5, 5);
        dc.SetViewportExt(1, 1);
    }
    // The CDC would delete a handle it still holds, so it lets go of it before DeleteDC.
    ~ObjectUnitsDC() {
        dc.Detach();
        DeleteDC(hdc);
    }
    // The pixel's colour as a COLORREF (the image's, not through the mapping mode).
    COLORREF at(int x, int y) const {
        // Qt keeps red in the high colour byte and a COLORREF keeps it in the low one, so the
        // channels are taken apart and put together again. The top byte ends up zero.
        const QRgb p = GetDCImage(hdc)->pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    }
    // Counts fully black pixels, with the right and bottom edges left out as usual for a RECT. It
    // serves to tell a hatched box from a plain one.
    int BlackInside(const CRect& r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += at(x, y) == 0;
        return n;
    }
    HDC hdc;
    CDC dc;
};

TEST_F(EmbeddedObject, ArchivesItsExtentAndItemAndTheItemJoinsTheLoadingDocument) {
    CDrawOleObj* obj = AddObject(10, 20, 60, 50);
    obj->m_extent = CSize(4000, 3000);
    const Bytes bytes = StoreObjects({obj});
    EXPECT_TRUE(Contains(bytes, "CDrawOleObj"));
    EXPECT_TRUE(Contains(bytes, "CDrawItem"));

    EditDoc other;
    // CMemFile takes a pointer to writable bytes, but the archive on it only loads, so the
    // constant buffer is not written to.
    CMemFile f(const_cast<BYTE*>(bytes.data()), (UINT)bytes.size());
    CArchive ar(&f, CArchive::load);
    // This must be set before ReadObject, since it is how the item being read finds the document
    // it joins.
    ar.m_pDocument = &other.doc;
    std::unique_ptr<CDrawOleObj> loaded(static_cast<CDrawOleObj*>(ar.ReadObject(RUNTIME_CLASS(CDrawOleObj))));
    ar.Close();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_extent, CSize(4000, 3000));
    EXPECT_EQ(loaded->m_position, CRect(10, 20, 60, 50));
    ASSERT_NE(loaded->m_pClientItem, nullptr);
    EXPECT_EQ(loaded->m_pClientItem->m_pDrawObj, loaded.get());
    EXPECT_EQ(loaded->m_pClientItem->GetDocument(), &other.doc);
    EXPECT_EQ(ItemCount(other.doc), 1);
    EXPECT_EQ(loaded->m_pClientItem->GetNativeData(), obj->m_pClientItem->GetNativeData());
    // Loading restores the item's data without starting the server.
    EXPECT_FALSE(loaded->m_pClientItem->IsRunning());

    // Removing the figure deletes its item: the document holds none.
    loaded.release()->Remove();
    EXPECT_EQ(ItemCount(other.doc), 0);
}

// The read brings in a new item, so the target's old one must go: two items, plus one read, less
// one given up, leaves two. Keeping the old one would leave an item in the document that no figure
// refers to.
TEST_F(EmbeddedObject, LoadingOverAFigureGivesItsOldItemUp) {
    CDrawOleObj* source = AddObject(0, 0, 40, 30);
    CDrawOleObj* target = AddObject(50, 50, 90, 80);
    EXPECT_EQ(ItemCount(m_doc.doc), 2);
    const Bytes bytes = figure_test::StoreFigure(*source);
    EXPECT_EQ(figure_test::LoadFigure(*target, bytes, &m_doc.doc), -1);
    ASSERT_NE(target->m_pClientItem, nullptr);
    EXPECT_EQ(target->m_pClientItem->m_pDrawObj, target);
    EXPECT_EQ(target->m_position, CRect(0, 0, 40, 30));
    // The old item is gone, the read one stays: two items, one each.
    EXPECT_EQ(ItemCount(m_doc.doc), 2);
    EXPECT_NE(target->m_pClientItem, source->m_pClientItem);
}

TEST_F(EmbeddedObject, DrawsThePictureInItsBoxWithATrackerUnlessPrinting) {
    CDrawOleObj* obj = AddObject(10, 10, 60, 50);
    {
        ObjectUnitsDC d;
        obj->Draw(&d.dc, 1);
        // The middle of the box shows the server's picture. The mask drops the top byte of
        // kBoxNew, which is zero in the colours that at() returns.
        EXPECT_EQ(d.at(35, 30), kBoxNew & 0xFFFFFF);
        EXPECT_EQ(d.at(70, 30), 0xFFFFFFu);
        // The solid frame one pixel outside the box.
        EXPECT_EQ(d.at(9, 30), 0u);
        // The box ends before y = 50, so this is the first row outside it, matching x = 9 on the
        // left. The frame does not reach out as far as x = 7.
        EXPECT_EQ(d.at(35, 50), 0u);
        EXPECT_EQ(d.at(7, 30), 0xFFFFFFu);
        // This strip is kept clear of the frame and must have no black while the server's window
        // is closed; the same strip is tested for hatching further down.
        EXPECT_EQ(d.BlackInside(CRect(20, 35, 50, 45)), 0);
    }
    {
        ObjectUnitsDC d;
        // Printing leaves out the tracker but not the picture: the middle keeps its colour and the
        // frame's place stays white.
        d.dc.m_bPrinting = TRUE;
        obj->Draw(&d.dc, 1);
        EXPECT_EQ(d.at(35, 30), kBoxNew & 0xFFFFFF);
        EXPECT_EQ(d.at(9, 30), 0xFFFFFFu);
    }
    // Open in its server's window: the box is hatched.
    ASSERT_TRUE(obj->m_pClientItem->DoVerb(OLEIVERB_OPEN))
        << obj->m_pClientItem->GetLastErrorText().GetString();
    EXPECT_EQ(obj->m_pClientItem->GetItemState(), (UINT)COleClientItem::openState);
    {
        ObjectUnitsDC d;
        obj->Draw(&d.dc, 1);
        // The strip has 30 * 10 = 300 pixels. A lower bound of 20 shows that there is hatching
        // without fixing its exact pattern.
        EXPECT_GT(d.BlackInside(CRect(20, 35, 50, 45)), 20);
        EXPECT_EQ(d.at(9, 30), 0u);
    }
    obj->m_pClientItem->Close(OLECLOSE_NOSAVE);

    // A figure without an item draws nothing.
    CDrawOleObj empty(CRect(0, 0, 10, 10), CPoint(0, 0), CPoint(10, 0), CPoint(0, 10), CPoint(10, 10));
    ObjectUnitsDC d;
    empty.Draw(&d.dc, 1);
    // An empty record list is stricter than a white image: not even a call that leaves no visible
    // mark may be made.
    EXPECT_TRUE(GetDCRecords(d.hdc).empty());
}

TEST_F(EmbeddedObject, OpensWithTheOpenVerbWhenCtrlIsHeldElseThePrimaryVerb) {
    // In this mode the verb given to the server appears in the data it saves, which is the only
    // trace the test reads. The item is kept running so that it can be asked for that data.
    SetMode("verb-in-label");
    CDrawOleObj* obj = AddObject(0, 0, 40, 30, true);
    CDrawItem* item = obj->m_pClientItem;
    {
        HeldKeys keys(false, true);
        obj->OnOpen(&m_doc.view);
        // Fetches the server's present data into the item; without it Native would still return
        // what was stored earlier. The verb is -2, OLEIVERB_OPEN, with Ctrl held and 0, the
        // primary verb, without.
        ASSERT_TRUE(item->SaveEmbedded());
        EXPECT_NE(Native(*item).find("verb -2"), std::string::npos) << Native(*item);
    }
    {
        HeldKeys keys(false, false);
        obj->OnOpen(&m_doc.view);
        ASSERT_TRUE(item->SaveEmbedded());
        EXPECT_NE(Native(*item).find("verb 0"), std::string::npos) << Native(*item);
    }
    item->Close(OLECLOSE_NOSAVE);

    // Without an item nothing happens.
    CDrawOleObj empty;
    empty.OnOpen(&m_doc.view);
}

TEST_F(EmbeddedObject, ACopyHasEveryFieldAndAnItemOfItsOwn) {
    CDrawOleObj* obj = AddObject(10, 20, 60, 50);
    // Filling the fields with values other than the defaults makes a field that Clone forgets show
    // up as a difference. The extent and the drag aspect are set after this, so the filling cannot
    // overwrite them.
    figure_test::FillEveryField(*obj, 7);
    obj->m_extent = CSize(4000, 3000);
    obj->m_dDragAspect = 1.5;
    CGorvanDoc& doc = m_doc.doc;

    CDrawObj* copied = obj->Clone(&doc);
    ASSERT_NE(copied, nullptr);
    auto* copy = dynamic_cast<CDrawOleObj*>(copied);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_pDocument, &doc);
    // Every archived field but the drag aspect, which starts again.
    EXPECT_EQ(copy->m_dDragAspect, 0.0);
    // With the one intended difference evened out, the stored bytes can be compared whole, which
    // covers the archived fields without naming them.
    copy->m_dDragAspect = obj->m_dDragAspect;
    EXPECT_EQ(figure_test::StoreFigure(*copy), figure_test::StoreFigure(*obj));
    EXPECT_TRUE(copy->IsEqual(obj));
    EXPECT_EQ(copy->m_extent, CSize(4000, 3000));
    ASSERT_NE(copy->m_pClientItem, nullptr);
    EXPECT_NE(copy->m_pClientItem, obj->m_pClientItem);
    EXPECT_EQ(copy->m_pClientItem->m_pDrawObj, copy);
    EXPECT_EQ(copy->m_pClientItem->GetDocument(), &doc);
    EXPECT_EQ(copy->m_pClientItem->GetNativeData(), obj->m_pClientItem->GetNativeData());
    // Given a document, Clone adds both the new item and the new figure to it, so the document
    // owns the copy and the test does not delete it.
    EXPECT_EQ(ItemCount(doc), 2);
    EXPECT_EQ(doc.GetFigureList()->GetCount(), 2);
}

TEST_F(EmbeddedObject, ACopyThatCannotBeMadeThrowsAndLeavesNothing) {
    auto* obj =
        new CDrawOleObj(CRect(0, 0, 40, 30), CPoint(0, 0), CPoint(40, 0), CPoint(0, 30), CPoint(40, 30));
    auto* item = new CDrawItem(&m_doc.doc, obj); // blank: nothing to copy
    obj->m_pClientItem = item;
    m_doc.Add(std::unique_ptr<CDrawObj>(obj));
    ASSERT_EQ(ItemCount(m_doc.doc), 1);

    bool thrown = false;
    // MFC exceptions are thrown as pointers and freed with Delete, so the test catches this one
    // itself. The counts afterwards show that neither a half-made figure nor its item stays in the
    // document.
    try {
        obj->Clone(&m_doc.doc);
    } catch (CMemoryException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(ItemCount(m_doc.doc), 1);
    EXPECT_EQ(m_doc.doc.GetFigureList()->GetCount(), 1);
}

TEST_F(EmbeddedObject, TheFirstExtentSizesTheBoxDownwardAndLaterOnesScaleIt) {
    // The box starts with no size, only a corner at (10, 20), so the first extent has to supply
    // both width and height.
    CDrawOleObj* obj = AddObject(10, 20, 10, 20, true);
    CDrawItem* item = obj->m_pClientItem;
    m_doc.Reset();

    // An inch square: 96 object units each way from the top-left corner.
    ASSERT_TRUE(item->SetExtent(CSize(2540, 2540))) << item->GetLastErrorText().GetString();
    EXPECT_EQ(obj->m_extent, CSize(2540, 2540));
    // Extents are in hundredths of a millimetre, 2540 to the inch. An inch is 96 units, which
    // gives 10 + 96 = 106 and 20 + 96 = 116.
    EXPECT_EQ(obj->m_position, CRect(10, 20, 106, 116));
    ExpectUpright(*obj, CRect(10, 20, 106, 116));
    EXPECT_GT(m_doc.hints.m_nHints, 0);

    // Twice as wide, half as high.
    ASSERT_TRUE(item->SetExtent(CSize(5080, 1270)));
    EXPECT_EQ(obj->m_extent, CSize(5080, 1270));
    // The width doubles from 96 to 192 and the height halves to 48, giving 10 + 192 = 202 and 20 +
    // 48 = 68. The top-left corner stays where it was.
    ExpectUpright(*obj, CRect(10, 20, 202, 68));

    // The same extent again changes nothing.
    EXPECT_FALSE(item->UpdateExtent());
    item->Close(OLECLOSE_NOSAVE);
}

TEST_F(EmbeddedObject, TheItemReportsAndTakesTheFiguresPosition) {
    CDrawOleObj* obj = AddObject(10, 20, 60, 50);
    CDrawItem* item = obj->m_pClientItem;
    CRect pos;
    item->OnGetItemPosition(pos);
    EXPECT_EQ(pos, CRect(10, 20, 60, 50));

    m_doc.Reset();
    EXPECT_TRUE(item->OnChangeItemPosition(CRect(0, 0, 80, 70)));
    EXPECT_EQ(obj->m_position, CRect(0, 0, 80, 70));
    // One move calls for two repaints, since both the place the figure leaves and the place it
    // takes have changed.
    EXPECT_EQ(m_doc.hints.m_nHints, 2);
    EXPECT_GT(m_doc.doc.m_nModified, 0);
    CSize extent;
    ASSERT_TRUE(item->GetExtent(&extent));
    EXPECT_EQ(obj->m_extent, extent);

    // The same position again: nothing repainted, nothing marked.
    m_doc.Reset();
    item->OnChangeItemPosition(CRect(0, 0, 80, 70));
    EXPECT_EQ(m_doc.hints.m_nHints, 0);
    EXPECT_EQ(m_doc.doc.m_nModified, 0);

    // An empty box asks the item's extent for a size.
    obj->m_position = CRect(5, 5, 5, 5);
    obj->m_extent = CSize(0, 0);
    item->OnGetItemPosition(pos);
    // The test object's extent of 4000 x 3000 comes to 151 x 113 units after rounding, so the box
    // becomes (5, 5)-(156, 118).
    EXPECT_EQ(pos, CRect(5, 5, 5 + MulDiv(4000, 96, 2540), 5 + MulDiv(3000, 96, 2540)));

    // An item without its figure keeps what it is given.
    CDrawItem lone;
    CRect keep(1, 2, 3, 4);
    // With no m_pDrawObj there is no position to report, so the rectangle must come back
    // untouched.
    lone.OnGetItemPosition(keep);
    EXPECT_EQ(keep, CRect(1, 2, 3, 4));
}

TEST_F(EmbeddedObject, DeletingTheFigureReleasesTheItemWhichStaysWithTheDocument) {
    CDrawOleObj* obj = AddObject(0, 0, 40, 30, true);
    CDrawItem* item = obj->m_pClientItem;
    EXPECT_TRUE(item->IsRunning());
    // The figure is deleted by hand, so it must leave the list first; otherwise the document would
    // keep a dangling pointer and delete it again in DeleteContents.
    m_doc.doc.GetFigureList()->RemoveAt(m_doc.doc.GetFigureList()->Find(obj));
    delete obj;
    // Unlike Remove, plain deletion of the figure keeps the item. It stops the server and clears
    // the item's pointer to the figure, so the item does not refer to freed memory.
    EXPECT_FALSE(item->IsRunning());
    EXPECT_EQ(item->m_pDrawObj, nullptr);
    EXPECT_EQ(ItemCount(m_doc.doc), 1);
    // The document's contents going deletes it.
    m_doc.doc.DeleteContents();
    EXPECT_EQ(ItemCount(m_doc.doc), 0);
}

TEST_F(EmbeddedObject, DeletingTheItemLeavesTheFigureWithout) {
    CDrawOleObj* obj = AddObject(0, 0, 40, 30);
    obj->m_pClientItem->Delete(TRUE);
    // The links are cleared from this side too: an item that goes away resets the figure's
    // pointer, and MoveTo below must then cope with null.
    EXPECT_EQ(obj->m_pClientItem, nullptr);
    EXPECT_EQ(ItemCount(m_doc.doc), 0);
    // And it is moved like any figure.
    obj->MoveTo(CPoint(5, 5), CPoint(45, 5), CPoint(5, 35), CPoint(45, 35), &m_doc.view);
    EXPECT_EQ(obj->m_position, CRect(5, 5, 45, 35));
}

// ---------------------------------------------------------------- groups

std::vector<int>* g_deleted = nullptr;

// A figure that writes its mark to g_deleted when it is destroyed, so that a test can read the
// order of deletion.
class CMarkedFigure : public CDrawObj {
public:
    explicit CMarkedFigure(int mark) : m_nMark(mark) {}
    ~CMarkedFigure() override {
        // The list is set in one test only. Marked figures in the other group tests are destroyed
        // while it is null.
        if (g_deleted) g_deleted->push_back(m_nMark);
    }
    int m_nMark;
};

TEST(DrawGroup, DeletesItsMembersTheLastFirst) {
    std::vector<int> deleted;
    g_deleted = &deleted;
    {
        CDrawGroup group;
        EXPECT_EQ(group.m_nGroup, 999);
        for (int i = 1; i <= 3; ++i) group.m_members.AddTail(new CMarkedFigure(i));
    }
    // The pointer refers to a local vector, so it is cleared once the group has gone and before
    // the vector does.
    g_deleted = nullptr;
    EXPECT_EQ(deleted, (std::vector<int>{3, 2, 1}));
}

TEST(DrawGroup, ArchivesAsAPlainFigureWithoutMembers) {
    CDrawGroup group;
    // The constructor sets 999, so reading back 5 proves that the code comes from the archive.
    group.m_nGroup = 5;
    group.m_nSubkind = 2;
    group.m_position = CRect(1, 2, 30, 40);
    group.m_members.AddTail(new CMarkedFigure(1));
    const Bytes bytes = StoreObjects({&group});
    EXPECT_TRUE(Contains(bytes, "CDrawGroup"));

    CMemFile f(const_cast<BYTE*>(bytes.data()), (UINT)bytes.size());
    CArchive ar(&f, CArchive::load);
    // Asking for the base class is enough: the archive names the stored class and creates a
    // CDrawGroup, which the cast below confirms.
    std::unique_ptr<CObject> loaded(ar.ReadObject(RUNTIME_CLASS(CDrawObj)));
    ar.Close();
    auto* read = dynamic_cast<CDrawGroup*>(loaded.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_nGroup, 5);
    EXPECT_EQ(read->m_nSubkind, 2);
    EXPECT_EQ(read->m_position, CRect(1, 2, 30, 40));
    EXPECT_TRUE(read->m_members.IsEmpty());
}

TEST(DrawGroup, DrawsNothingAndHitsAndCopiesAsAFigure) {
    CDrawGroup group;
    // The group does not work out its box from its members here; the position and the four corners
    // are set by hand to give HitTest something to hit.
    group.m_position = CRect(10, 10, 50, 40);
    group.m_ptTopLeft = CPoint(10, 10);
    group.m_ptTopRight = CPoint(50, 10);
    group.m_ptBottomLeft = CPoint(10, 40);
    group.m_ptBottomRight = CPoint(50, 40);
    HDC hdc = CreateFixedMetricsDC();
    CDC dc;
    dc.Attach(hdc);
    group.Draw(&dc, 1);
    EXPECT_TRUE(GetDCRecords(hdc).empty());
    dc.Detach();
    DeleteDC(hdc);

    EXPECT_TRUE(group.HitTest(CRect(20, 20, 25, 25), nullptr));
    EXPECT_FALSE(group.HitTest(CRect(60, 60, 70, 70), nullptr));
    // Without a document there is no list to take the copy, so the caller owns it.
    std::unique_ptr<CDrawObj> copy(group.Clone(nullptr));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsEqual(&group));
    EXPECT_EQ(copy->m_nGroup, 999);
}

} // namespace
