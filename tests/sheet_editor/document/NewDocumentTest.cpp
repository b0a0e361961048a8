#include "tests/sheet_editor/document/DocumentTestUtil.h"

#include <gtest/gtest.h>

using doctest::CTestDoc;

TEST(NewDocument, AHorizontalOrVerticalSheetFromTheTemplate) {
    for (BOOL vertical : {FALSE, TRUE}) {
        SCOPED_TRACE(vertical);
        CTestDoc doc(storagetest::FreshFolder());
        doc.m_bNewSheetVertical = vertical;
        ASSERT_TRUE(doc.OnNewDocument());
        ASSERT_NE(doc.GetEditPrint(), nullptr);
        EXPECT_EQ(doc.GetEditPrint()->m_Layout.nVertical, vertical ? 1 : 0);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_TRUE(doc.m_bStoreAsCabinet);
        EXPECT_TRUE(doc.Messages().empty());
    }
}
