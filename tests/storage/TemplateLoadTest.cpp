// The built-in new-sheet templates load, horizontal and vertical, into one big question with
// its four parts.
#include "model/core/Switches.h"
#include "model/sheet/EditPrint.h"
#include "storage/PrintStorage.h"
#include "storage/TemplateResources.h"
#include "tests/storage/support/SheetDump.h"
#include "tests/storage/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Builds one line per child in sheet order, as big.small.kind and the text. Each text loses its
// last two characters, the ending that closes a part, so the expected strings hold the placeholder
// alone, as in "1.0.1 問題１".
std::string PartTexts(CEditPrint& sheet) {
    std::string out;
    for (int i = 0; i < sheet.GetChildCount(); ++i) {
        CEditSentence* s = dynamic_cast<CEditSentence*>(sheet.GetEditChild(i));
        CStringW text;
        s->GetAllText(text);
        out += std::to_string(s->m_nBigIndex) + "." + std::to_string(s->m_nSmallIndex) + "." +
               std::to_string(s->m_nPartKind) + " " + sheetdump::Utf8(text.Left(text.GetLength() - 2)) + "\n";
    }
    return out;
}

} // namespace

TEST(TemplateLoad, NewSheetInBothDirections) {
    for (BOOL vertical : {FALSE, TRUE}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        // Storage, sink and sheet are made anew in each round, so nothing held in them passes from
        // the horizontal load to the vertical one.
        CPrintStorage storage;
        storagetest::CRecordingSink sink;
        storage.GetStorageContext().m_pMessages = &sink;
        CEditPrint sheet;
        ASSERT_TRUE(storage.LoadTemplate(&sheet, vertical));
        EXPECT_TRUE(sink.m_messages.empty());

        EXPECT_EQ(PartTexts(sheet), "1.0.1 問題１\n1.0.2 解答欄１\n1.0.3 解答１\n1.0.4 解説１\n");
        EXPECT_EQ(sheet.m_Layout.nVertical, vertical);
        // The direction has to agree in three places after a load: the sheet's layout, the global
        // switch and the storage context.
        EXPECT_EQ(SheetIsVertical, vertical);
        EXPECT_EQ(storage.GetStorageContext().m_bSheetIsVertical, vertical);
        EXPECT_EQ(storage.GetStorageContext().m_bReSearch, 0);
        // The vertical template stores the page turned; the sheet is A4 portrait either way.
        EXPECT_EQ(sheetdump::DumpSheetFields(&sheet),
                  "program=\"\"\ninfo=\"\"\nids version=2\n"
                  "page w=21000 h=29700 left=1000 top=1000 right=1000 bottom=1000 columns=1 vertical=" +
                      std::to_string(vertical) +
                      "\n"
                      "layout mode=0 linespacing=71 letterspacing=0\nname pages=fields=0\n");

        // The placeholder text is 25 pt; the question gets its hidden score mark.
        CEditNode* first = sheet.GetEditChild(0);
        // Heights are in hundredths of a millimetre, like the page width of 21000 for 210 mm: 25
        // pt x 2540 / 72 = 881.9, rounded to 882. The minus sign is the Windows way to ask for a
        // character height rather than a cell height.
        EXPECT_EQ(first->GetEditChild(0)->m_Layout.lf.lfHeight, -882);
        EXPECT_EQ(sheetdump::NodeLine(first->GetEditChild(3)),
                  "CEditHaiten hidden=2 stop=0 type=1 p1=0 p2=0 p3=0 vis=0 fence=\"（\"");
    }
    // The vertical round leaves the global switch on; without this reset, later tests in the same
    // process would start out vertical.
    SheetIsVertical = 0;
}

TEST(TemplateLoad, EveryTemplateIsUtf16WithMark) {
    for (int id : {IDR_XML_NEW_SHEET, IDR_XML_NEW_SHEET_VERTICAL, IDR_XML_FO_SKELETON}) {
        CStringW text;
        ASSERT_TRUE(LoadXmlResource(id, &text)) << id;
        // The loader keeps the byte order mark as the first character, and loadXML below has to
        // accept the text with it.
        EXPECT_EQ(text.GetAt(0), u'\xFEFF') << id;
        IXMLDOMDocument2Ptr dom;
        dom.CreateInstance(u"Msxml2.DOMDocument.4.0");
        EXPECT_TRUE(dom->loadXML(text.GetString())) << id;
    }
    CStringW none;
    // An id without a resource gives false rather than an empty text reported as success.
    EXPECT_FALSE(LoadXmlResource(12345, &none));
}
