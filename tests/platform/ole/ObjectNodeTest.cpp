// The item as the sheet's object node keeps it: the container's item class is both a client item
// and the model's item interface, and travels in the node archive with the node.
#include "model/edit/EditObject.h"
#include "platform/afx/Archive.h"
#include "platform/afx/MemFile.h"
#include "tests/platform/ole/OleTestUtil.h"

namespace {

class CNodeItem : public COleClientItem, public CEditObjectItem {
public:
    using COleClientItem::COleClientItem;
    void SetEditNode(CEditObject* pNode) override { m_pNode = pNode; }
    CEditObject* GetEditNode() override { return m_pNode; }
    void Delete() override { COleClientItem::Delete(FALSE); } // the node deletes the item itself
    BOOL Draw(CDC* pDC, const RECT* pRect) override { return COleClientItem::Draw(pDC, pRect); }
    void Serialize(CArchive& ar) override { COleClientItem::Serialize(ar); }

private:
    CEditObject* m_pNode = nullptr;
};

using ObjectNode = OleTest;

TEST_F(ObjectNode, StoresItsItemInTheNodeArchiveAndDrawsItWithoutTheServer) {
    CTestContainer doc;
    std::vector<BYTE> stored;
    {
        CEditObject node;
        auto* item = new CNodeItem(&doc);
        node.AttachItem(item);
        ASSERT_TRUE(item->CreateNewItem(CLSID_TestBox));
        item->Close();
        node.m_strSourcePath = "sheet-01.bin";
        CMemFile out;
        CArchive ar(&out, CArchive::store);
        ar.WriteObject(&node);
        ar.Close();
        const UINT n = (UINT)out.GetLength();
        BYTE* bytes = out.Detach();
        stored.assign(bytes, bytes + n);
        std::free(bytes);
    } // the node deletes its item, which leaves the document
    EXPECT_EQ(doc.GetStartPosition(), nullptr);

    RegisterBox("/nonexistent/server");
    SetEditObjectItemFactory([]() -> CEditObjectItem* { return new CNodeItem; });
    CMemFile in(stored.data(), (UINT)stored.size());
    CArchive ar(&in, CArchive::load);
    std::unique_ptr<CObject> loaded(ar.ReadObject(RUNTIME_CLASS(CEditObject)));
    SetEditObjectItemFactory(nullptr);
    auto* node = dynamic_cast<CEditObject*>(loaded.get());
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ((LPCSTR)node->m_strSourcePath, "sheet-01.bin");
    auto* item = dynamic_cast<CNodeItem*>(node->GetItem());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetEditNode(), node);
    CSize extent;
    ASSERT_TRUE(item->GetCachedExtent(&extent));
    EXPECT_EQ(extent, CSize(4000, 3000));

    ImageDC d(100, 100);
    CDC dc;
    dc.Attach(d.dc);
    RECT r{0, 0, 100, 100};
    EXPECT_TRUE(static_cast<CEditObjectItem*>(item)->Draw(&dc, &r));
    dc.Detach();
    EXPECT_EQ(d.at(50, 70), kBoxNew);
}

} // namespace
