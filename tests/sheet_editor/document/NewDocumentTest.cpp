/*
 * Creates new documents in both writing directions and checks the sheet, the flags and the font
 * that OnNewDocument leaves behind. The direction is read from m_bNewSheetVertical, so it is set
 * before the call. A subclass without templates takes the failing path.
 */
#include "sheet_editor/document/DocumentTexts.h"
#include "tests/sheet_editor/document/DocumentTestUtil.h"

#include "model/draw/DefaultFonts.h"
#include "model/sheet/EditSentence.h"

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

namespace {

// A document whose built-in templates are missing.
class CNoTemplateDoc : public CTestDoc {
public:
    using CTestDoc::CTestDoc;

protected:
    // Failing here stops OnNewDocument before there is a sheet; the test then expects exactly one
    // message and a null sheet.
    BOOL LoadTemplateText(int, CStringW* pText) override {
        *pText = CStringW();
        return FALSE;
    }
};

} // namespace

TEST(NewDocument, AMissingTemplateIsReported) {
    CNoTemplateDoc doc(storagetest::FreshFolder());
    EXPECT_FALSE(doc.OnNewDocument());
    EXPECT_EQ(doc.Messages(), std::vector<std::string>{sheetdump::Utf8(CStringW(kNewSheetFailed))});
    EXPECT_EQ(doc.GetEditPrint(), nullptr);
}

TEST(NewDocument, NewTextTakesTheDefaultFontOfTheWritingDirection) {
    for (BOOL vertical : {FALSE, TRUE}) {
        SCOPED_TRACE(vertical);
        CTestDoc doc(storagetest::FreshFolder());
        doc.m_bNewSheetVertical = vertical;
        ASSERT_TRUE(doc.OnNewDocument());
        LOGFONTA expected;
        GetDefaultFont(&expected, vertical);
        CEditPrint* sheet = doc.GetEditPrint();
        int checked = 0;
        for (CQMXMLNode* part : sheet->GetChildren()) {
            if (!dynamic_cast<CEditSentence*>(part)) continue;
            for (CQMXMLNode* c : part->GetChildren()) {
                const LOGFONTA& lf = static_cast<CEditNode*>(c)->m_Layout.lf;
                EXPECT_STREQ(lf.lfFaceName, expected.lfFaceName);
                // A negative lfHeight asks for a character height, not a cell height. The sign of
                // the default size does not matter: 40 and -40 both give -40.
                EXPECT_EQ(lf.lfHeight, -std::abs(GetDefaultFontSize()));
                EXPECT_EQ(lf.lfWidth, expected.lfWidth);
                ++checked;
            }
        }
        // Guards against a template without sentence characters, where the loops would compare
        // nothing and the test would still pass.
        EXPECT_GT(checked, 0);
    }
}
