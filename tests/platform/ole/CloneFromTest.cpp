// An item made as a copy of another: the object's data without a server of its own. And the
// verb an item runs, as its server hears it.
#include "tests/platform/ole/OleTestUtil.h"

#include <memory>

namespace {

using CloneFrom = OleTest;

TEST_F(CloneFrom, CopiesClassDataExtentAndPictureWithoutStartingAServer) {
    CTestContainer doc;
    auto source = std::make_unique<CTestItem>(&doc);
    SetMode("edit-on-show");
    ASSERT_TRUE(source->CreateNewItem(CLSID_TestBox)) << source->GetLastErrorText().GetString();
    ASSERT_TRUE(source->DoVerb(OLEIVERB_SHOW));
    source->Close(OLECLOSE_SAVEIFDIRTY);
    source->SetDrawAspect(DVASPECT_DOCPRINT);

    CTestItem copy(&doc);
    ASSERT_TRUE(copy.CreateCloneFrom(source.get()));
    EXPECT_FALSE(copy.IsRunning());
    EXPECT_EQ(copy.GetItemState(), (UINT)COleClientItem::loadedState);
    EXPECT_EQ(copy.GetNativeData(), source->GetNativeData());
    EXPECT_EQ(copy.GetPresentationData(), source->GetPresentationData());
    EXPECT_EQ(copy.GetDrawAspect(), DVASPECT_DOCPRINT);
    CLSID clsid;
    copy.GetClassID(&clsid);
    EXPECT_TRUE(clsid == CLSID_TestBox);
    CSize extent;
    ASSERT_TRUE(copy.GetCachedExtent(&extent));
    EXPECT_EQ(extent, CSize(6000, 2000));
    EXPECT_TRUE(copy.told.empty());
    EXPECT_EQ(doc.changes, 1); // only the source's edit

    // The copy's picture is its own: it still draws once the source is gone.
    source.reset();
    EXPECT_EQ(DrawnColour(copy), kBoxEdited);
    EXPECT_NE(copy.Native().find("edited"), std::string::npos);
}

TEST_F(CloneFrom, RefusesAFullItemAndAnEmptySource) {
    CTestContainer doc;
    CTestItem source(&doc), blank(&doc), full(&doc);
    ASSERT_TRUE(source.CreateNewItem(CLSID_TestBox));
    source.Close(OLECLOSE_NOSAVE);
    ASSERT_TRUE(full.CreateCloneFrom(&source));

    const std::vector<BYTE> before = full.GetNativeData();
    EXPECT_FALSE(full.CreateCloneFrom(&source));
    EXPECT_EQ(full.GetLastStatus(), E_UNEXPECTED);
    EXPECT_EQ(full.GetNativeData(), before);

    CTestItem target(&doc);
    EXPECT_FALSE(target.CreateCloneFrom(&blank));
    EXPECT_FALSE(target.CreateCloneFrom(nullptr));
    EXPECT_TRUE(target.IsBlank());
}

TEST_F(CloneFrom, TheServerHearsTheVerbTheItemRuns) {
    CTestContainer doc;
    CTestItem item(&doc);
    SetMode("verb-in-label");
    ASSERT_TRUE(item.CreateNewItem(CLSID_TestBox));
    for (LONG verb : {OLEIVERB_OPEN, OLEIVERB_PRIMARY, OLEIVERB_SHOW}) {
        ASSERT_TRUE(item.DoVerb(verb)) << item.GetLastErrorText().GetString();
        EXPECT_NE(item.Native().find("verb " + std::to_string(verb)), std::string::npos) << verb;
    }
    item.Close(OLECLOSE_NOSAVE);
}

} // namespace
