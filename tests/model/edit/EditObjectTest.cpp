/*
 * Drives an object node through layout, placement, drawing, deletion and storage, with a TestItem
 * standing in for its content and recording the calls it gets. The node measures and draws only
 * while an item is attached, and it removes that item when it is itself destroyed. The storage
 * tests depend on the item factory, which is shared state: they set it to make loading possible
 * and clear it again before they end.
 */
#include "EditTestUtil.h"

#include <gtest/gtest.h>

using namespace edittest;

TEST(EditObject, TakesItsSizeFromTheFrameAndStandsOnTheLineTop) {
    FixedDevice dev;
    CEditMapper m = UnitMapper();
    CEditObject o;
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
    o.m_Layout.rcNode = RECT{0, 0, 3000, 2000};
    o.Layout(&dev.dc, &m, &ctx);
    EXPECT_EQ(o.m_Layout.nWidth, 0); // no item: nothing measured
    UINT before = GetTextAlign(dev.hdc);
    o.Draw(&dev.dc, &m, &ctx);
    EXPECT_TRUE(dev.Records().empty());
    EXPECT_EQ(GetTextAlign(dev.hdc), before);

    TestItem* item = new TestItem;
    EXPECT_EQ(o.AttachItem(item), item);
    EXPECT_EQ(item->GetEditNode(), &o);
    o.Layout(&dev.dc, &m, &ctx);
    EXPECT_EQ(o.m_Layout.nWidth, 3000);
    EXPECT_EQ(o.m_Layout.nHeight, 2000);
    // Half of the 2000 height lies above the baseline, and the axis takes the same 1000.
    EXPECT_EQ(o.m_Layout.nAscent, 1000);
    EXPECT_EQ(o.m_Layout.nAxis, 1000);
    ctx.x = 500;
    ctx.y = 1000;
    // Arrange returns the advance along the line, here the width, and moves the frame to the
    // context position: 500 + 3000 = 3500 and 1000 + 2000 = 3000.
    EXPECT_EQ(o.Arrange(&ctx, 0), 3000);
    EXPECT_EQ(o.m_Layout.rcNode.left, 500);
    EXPECT_EQ(o.m_Layout.rcNode.top, 1000);
    EXPECT_EQ(o.m_Layout.rcNode.right, 3500);
    EXPECT_EQ(o.m_Layout.rcNode.bottom, 3000);
    CEditMapper v = UnitMapper(TRUE);
    o.Draw(&dev.dc, &v, &ctx);
    EXPECT_EQ(item->m_nDraws, 1);
    // The vertical mapper turns (x, y) into (-y, x), so top 1000 and bottom 3000 become right
    // -1000 and left -3000, while 500 to 3500 becomes top to bottom.
    EXPECT_EQ(item->m_drawn.left, -3000);
    EXPECT_EQ(item->m_drawn.top, 500);
    EXPECT_EQ(item->m_drawn.right, -1000);
    EXPECT_EQ(item->m_drawn.bottom, 3500);
    EXPECT_EQ(GetTextAlign(dev.hdc), before);
}

TEST(EditObject, DeletingTheNodeRemovesItsItem) {
    // The counter is static and runs on across tests, so only its growth is compared.
    int deleted = TestItem::s_deleted;
    {
        CEditObject o;
        o.AttachItem(new TestItem);
    }
    EXPECT_EQ(TestItem::s_deleted, deleted + 1);
    // A failed removal keeps the item attached.
    CEditObject o;
    TestItem* item = new TestItem;
    item->m_bFailDelete = true;
    o.AttachItem(item);
    o.DeleteItem();
    EXPECT_EQ(o.GetItem(), item);
    item->m_bFailDelete = false;
    o.DeleteItem();
    EXPECT_EQ(o.GetItem(), nullptr);
}

TEST(EditObject, StoresPathItemAndNodeAndFailsAsAWhole) {
    CEditObject o;
    o.m_strSourcePath = "a.bin";
    TestItem* item = new TestItem;
    item->m_nData = 0x1234;
    o.AttachItem(item);
    o.m_Layout.rcNode = RECT{0, 0, 100, 50};
    std::vector<BYTE> b = StoreObject(&o);
    // Two bytes each for the new-class tag, schema and name length precede the 11 letters of the
    // name, so the object's own data starts at 17.
    size_t at = 6 + std::strlen("CEditObject");
    EXPECT_EQ(b[at], 5); // the path: one length byte, then its bytes
    EXPECT_EQ(std::string((const char*)&b[at + 1], 5), "a.bin");
    EXPECT_EQ(ReadInt(b, at + 6), 0x1234); // the item's own form
    EXPECT_EQ(ReadInt(b, at + 10), 272);   // then the node part

    // Without an item factory no object can be loaded.
    SetEditObjectItemFactory(nullptr);
    EXPECT_TRUE(LoadFails(b));
    SetEditObjectItemFactory([]() -> CEditObjectItem* { return new TestItem; });
    std::unique_ptr<CObject> loaded(LoadObject(b));
    CEditObject* lo = static_cast<CEditObject*>(loaded.get());
    EXPECT_EQ(static_cast<TestItem*>(lo->GetItem())->m_nData, 0x1234);
    EXPECT_EQ(lo->m_Layout.rcNode.right, 100);
    // Cut inside the item: the stream fails, nothing is read on out of step.
    std::vector<BYTE> cut(b.begin(), b.begin() + (long)(at + 8));
    // Six path bytes and two of the item's four remain, so reading its int runs out of data.
    EXPECT_TRUE(LoadFails(cut));
    SetEditObjectItemFactory(nullptr);
}

// An object whose linked file failed to load has no item; its paragraph must still copy, undo
// and save.
TEST(EditObject, ObjectWithoutItemStoresAndReloadsAsTheSameEmptyObject) {
    std::unique_ptr<CEditContainer> para(MakeLine(u"a"));
    CEditObject* o = new CEditObject;
    o->m_strSourcePath = "missing.bin";
    o->m_Layout.rcNode = RECT{0, 0, 300, 200};
    para->InsertChild(1, o);
    // The pass without a factory comes first because the second pass leaves one set. Even then the
    // copy must get no item.
    for (bool factory : {false, true}) {
        if (factory) SetEditObjectItemFactory([]() -> CEditObjectItem* { return new TestItem; });
        CEditContainer copy;
        ASSERT_TRUE(para->CopyTo(&copy)) << factory;
        ASSERT_EQ(copy.GetChildCount(), 3);
        CEditObject* lo = dynamic_cast<CEditObject*>(Child(&copy, 1));
        ASSERT_NE(lo, nullptr);
        EXPECT_EQ(lo->GetItem(), nullptr);
        EXPECT_STREQ((LPCSTR)lo->m_strSourcePath, "missing.bin");
        EXPECT_EQ(lo->m_Layout.rcNode.right, 300);
        EXPECT_EQ(StoreObject(lo), StoreObject(o)); // and stores the same again
    }
    SetEditObjectItemFactory(nullptr);
}
