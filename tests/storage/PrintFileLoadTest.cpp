// Whole print files through the load pipeline: the editor's own files and the question
// search's, their header, question IDs, page geometry, name fields and paragraphs.
#include "model/core/Switches.h"
#include "tests/storage/support/LoadHelpers.h"

#include <gtest/gtest.h>

#include <map>

using namespace printsample;
using storagetest::CLoad;

namespace {

// One line per sheet child: class, question indexes and part kind, hidden state.
std::string Outline(CEditPrint* sheet) {
    std::string s;
    for (int i = 0; i < sheet->GetChildCount(); ++i) {
        auto* p = static_cast<CEditSentence*>(sheet->GetEditChild(i));
        s += std::string(p->GetRuntimeClass()->m_lpszClassName) + " " + std::to_string(p->m_nBigIndex) + "." +
             std::to_string(p->m_nSmallIndex) + "." + std::to_string(p->m_nPartKind) +
             (p->m_Layout.nHidden ? " hidden" : "") + "\n";
    }
    return s;
}

void Count(CQMXMLNode* n, std::map<std::string, int>& counts) {
    for (CQMXMLNode* c : n->GetChildren()) {
        ++counts[c->GetRuntimeClass()->m_lpszClassName];
        Count(c, counts);
    }
}

// How many nodes of each class the body holds, for the classes that stand for a feature.
std::string Census(CEditPrint* sheet) {
    std::map<std::string, int> counts;
    Count(sheet, counts);
    std::string s;
    for (const char* name :
         {"CEditDmonno", "CEditMonno", "CEditHaiten", "CEditMath", "CEditRuby", "CEditTable", "CEditCell",
          "CEditGraphic", "CEditCyukai", "CEditKasen", "CEditKan", "CEditKaiPage", "CEditGai"})
        s += std::string(name) + "=" + std::to_string(counts[name]) + " ";
    return s;
}

} // namespace

TEST(PrintFileLoad, SamplesOfBothWritersInBothDirections) {
    for (Style style : {Style::Editor, Style::Search}) {
        for (bool vertical : {false, true}) {
            SCOPED_TRACE(std::string(style == Style::Editor ? "editor" : "search") +
                         (vertical ? " vertical" : ""));
            CSampleSheet sample = SampleSheet(2, style);
            sample.builder.m_vertical = vertical;
            sample.builder.m_left = 12, sample.builder.m_top = 15, sample.builder.m_right = 18;
            sample.builder.m_bottom = 20;
            CLoad load;
            ASSERT_TRUE(
                load.storage.LoadXml(load.sheet.get(), storagetest::WriteSample(load.folder, sample).c_str()))
                << load.Messages();
            EXPECT_EQ(load.Messages(), "");
            CEditPrint* sheet = load.sheet.get();

            // The sheet's page is A4 portrait whichever way it is written: a vertical file
            // stores it turned and the load turns it back.
            EXPECT_EQ(sheetdump::DumpSheetFields(sheet),
                      "program=\"Ulmarc\"\ninfo=\"[0]1,2[1]3,4[4]1\"\nids version=2\n"
                      "  id kind=2 keys=1,1,0,0,0,0 id=2001 sub=0 extra=0\n"
                      "  id kind=2 keys=1,1,1,0,0,0 id=2001 sub=1 extra=0\n"
                      "  id kind=2 keys=1,1,2,0,0,0 id=2001 sub=2 extra=0\n"
                      "  id kind=2 keys=1,2,0,0,0,0 id=2002 sub=0 extra=0\n"
                      "  id kind=2 keys=1,2,1,0,0,0 id=2002 sub=1 extra=0\n"
                      "  id kind=2 keys=1,2,2,0,0,0 id=2002 sub=2 extra=0\n"
                      "page w=21000 h=29700 left=1200 top=1500 right=1800 bottom=2000 columns=1 vertical=" +
                          std::to_string(vertical) +
                          "\nlayout mode=0 linespacing=71 letterspacing=0\nname pages=1 fields=1\n");
            EXPECT_EQ(SheetIsVertical, vertical ? 1 : 0);
            EXPECT_EQ(load.storage.GetStorageContext().m_bReSearch, 1);

            EXPECT_EQ(Outline(sheet), "CEditSentence 1.0.1\n"
                                      "CEditSentence 1.1.1\nCEditSentence 1.1.3 hidden\n"
                                      "CEditSentence 1.2.1\nCEditSentence 1.2.3 hidden\n"
                                      "CEditSentence 1.0.3 hidden\nCEditSentence 1.0.4 hidden\n"
                                      "CEditGai 0.0.5\n"
                                      "CEditKaiPage 0.0.6\n"
                                      "CEditSentence 2.0.1\n"
                                      "CEditSentence 2.1.1\nCEditSentence 2.1.3 hidden\n"
                                      "CEditSentence 2.2.1\nCEditSentence 2.2.3 hidden\n"
                                      "CEditSentence 2.0.3 hidden\nCEditSentence 2.0.4 hidden\n");
            EXPECT_EQ(Census(sheet), "CEditDmonno=2 CEditMonno=4 CEditHaiten=6 CEditMath=6 CEditRuby=2 "
                                     "CEditTable=2 CEditCell=12 CEditGraphic=2 CEditCyukai=4 CEditKasen=4 "
                                     "CEditKan=2 CEditKaiPage=1 CEditGai=1 ");

            // A page break is a paragraph holding its marker line.
            // (in the default face of the writing direction).
            EXPECT_EQ(storagetest::DumpChildren(sheet->GetEditChild(8)),
                      std::string("CEditCR align=0 spacing=71 text=\"----- 改ページ -----\" face=") +
                          (vertical ? "@ＭＳ 明朝" : "ＭＳ Ｐ明朝") + " h=-282 color=#808080\n");

            // Every paragraph of a question carries the question's record.
            auto* small = static_cast<CEditSentence*>(sheet->GetEditChild(12));
            EXPECT_EQ(small->m_MondaiId.m_nQuestionId, 2002);
            EXPECT_EQ(small->m_MondaiId.m_nSubId, 2);

            // The pictures were read and are recorded for deletion with the sheet.
            const std::vector<CString>& files = load.storage.GetStorageContext().GetLoadedFiles();
            ASSERT_EQ(files.size(), 2u);
            EXPECT_EQ(std::string(files[1]), load.folder + "2-1-01.bmp");
            EXPECT_EQ(sheet->m_LoadedFiles.size(), 2u);

            // The name field of page 1 is a copy of the template read from the file.
            CStringW name, placed;
            sheet->m_NameTemplate.GetAllText(name);
            sheet->m_NameLayer.GetEditChild(0)->GetAllText(placed);
            EXPECT_EQ(sheetdump::Utf8(name), "　年　組　番　氏名\r\n");
            EXPECT_EQ(placed, name);
        }
    }
    SheetIsVertical = 0;
}
