// Tables in Ichitaro: one cell of one line framed in place, any other drawn as ruled rectangles
// over lines made for it, each cell then typed inside its own; and the way out below the table,
// which ends even when Ichitaro never reports a plain line.
#include "model/edit/EditBox.h"
#include "model/sheet/EditSentence.h"
#include "model/sheet/EditTable.h"
#include "tests/sheet_editor/taro_export/TaroWriterTest.h"

#include <gtest/gtest.h>

namespace {

using taroexport::Char;
using Lines = std::vector<std::string>;

// A cell of the text and the laid-out lines of the given node counts (the closing line break
// counted on the last).
void FillCell(CEditNode* cell, const CStringW& text, std::initializer_list<int> lines = {}) {
    for (int i = 0; i < text.GetLength(); ++i)
        cell->InsertChild(cell->GetChildCount() - 1, Char(text.GetAt(i)));
    if (lines.size() == 0) return;
    CEditBox* box = new CEditBox;
    int k = 0;
    for (int count : lines) {
        EDIT_LINE_INFO line{};
        line.nCount = count;
        box->SetLineAtGrow(k++, &line);
    }
    static_cast<CEditContainer*>(cell)->SetBoxAtGrow(0, box);
}

class TaroTablesTest : public taroexport::WriterTest {
public:
    // A paragraph holding the table and then one character.
    Lines WriteTable(CEditTable* table, TARO_WRITE_STATE state = {0, 0, 1, 0}) {
        paragraph.reset(new CEditSentence);
        paragraph->AppendChild(table);
        paragraph->AppendChild(Char(u'後'));
        paragraph->AppendChild(new CEditCR);
        return Write(paragraph.get(), state);
    }
    static CEditTable* Table(int rows, int columns) {
        CEditTable* t = new CEditTable;
        t->CreateCells(rows, columns);
        return t;
    }

    std::unique_ptr<CEditSentence> paragraph;
};

TEST_F(TaroTablesTest, OneCellOfOneLineIsFramedText) {
    for (bool laidOut : {true, false}) {
        SCOPED_TRACE(laidOut ? "laid out" : "not laid out");
        CEditTable* table = Table(1, 1);
        if (laidOut)
            FillCell(table->GetCell(0, 0), u"枠", {2});
        else
            FillCell(table->GetCell(0, 0), u"枠");
        taro.cursor = CTaroFake::Place{1, 3, 5};
        const Lines calls = WriteTable(table, TARO_WRITE_STATE{1200, 0, 1, 0});
        std::string attribute = "TaroLibrary.CharacterAttribute(";
        for (int i = 1; i <= 27; ++i)
            attribute += std::string(i > 1 ? ", " : "") + (i == 9 || i == 20 ? "I4:1" : "ERR");
        attribute += ")";
        EXPECT_EQ(
            Only(calls, {"TaroLibrary.Indent", "TaroLibrary.Get", "TaroLibrary.Insert(", "TaroLibrary.Jump",
                         "TaroLibrary.SelectRangeStart", "TaroLibrary.CharacterAttribute",
                         "TaroLibrary.CancelSelectRange", "TaroLibrary.InputDecoration"}),
            (Lines{"TaroLibrary.Indent(I4:1, I4:12, I4:0, I4:0, I4:0, I4:1)", "TaroLibrary.GetPage()",
                   "TaroLibrary.GetRow()", "TaroLibrary.GetColumn()",
                   // No frame line of the characters' own inside the frame.
                   "TaroLibrary.InputDecoration(BSTR:\"R0G0B0\", ERR, I4:0, I4:0, ERR, ERR, ERR)",
                   "TaroLibrary.Insert(BSTR:\"枠\")", "TaroLibrary.GetPage()", "TaroLibrary.GetRow()",
                   "TaroLibrary.GetColumn()", "TaroLibrary.Jump(I4:1, I4:3, I4:5)",
                   "TaroLibrary.SelectRangeStart(I4:1)", "TaroLibrary.Jump(I4:1, I4:3, I4:7)", attribute,
                   "TaroLibrary.CancelSelectRange()",
                   "TaroLibrary.InputDecoration(BSTR:\"R0G0B0\", ERR, I4:0, I4:0, ERR, I4:0, ERR)",
                   "TaroLibrary.Insert(BSTR:\"後\")", "TaroLibrary.GetLineType()",
                   "TaroLibrary.Indent(I4:1, I4:12, I4:0, I4:0, I4:0, I4:1)"}));
        EXPECT_TRUE(taro.rectangles.empty());
        EXPECT_TRUE(Only(calls, {"TaroLibrary.Keisen"}).empty());
    }
}

TEST_F(TaroTablesTest, OneCellOfTwoLinesIsOneRectangleTwoLinesHigh) {
    CEditTable* table = Table(1, 1);
    // Two characters on the first line, one and the cell's end on the second: four columns.
    FillCell(table->GetCell(0, 0), u"上下", {2, 2});
    taro.cursor = CTaroFake::Place{1, 3, 1};
    const Lines calls = WriteTable(table);
    EXPECT_EQ(taro.rectangles, (std::vector<CTaroFake::Rectangle>{{1, 3, 1, 5, 6}}));
    EXPECT_EQ(
        Only(calls, {"TaroLibrary.InsertReturn", "TaroLibrary.KeisenMode", "TaroLibrary.Keisen("}),
        (Lines{"TaroLibrary.InsertReturn(I4:2, I4:1)", "TaroLibrary.KeisenMode(I4:2, I4:2, I4:3)",
               "TaroLibrary.Keisen(I4:1, I4:1, BSTR:\"R0G0B0\")", "TaroLibrary.InsertReturn(I4:1, I4:1)"}));
}

// Two, one and four characters in the first row: 4, 2 and 8 columns; each rectangle of a row
// starts where the one before it ended, and each cell is typed inside its own.
TEST_F(TaroTablesTest, TheRuledTableMeasuresDrawsAndFillsItsCells) {
    CEditTable* table = Table(2, 3);
    const char16_t* texts[2][3] = {{u"ab", u"c", u"defg"}, {u"h", u"i", u"j"}};
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 3; ++k)
            FillCell(table->GetCell(r, k), texts[r][k],
                     {(int)std::char_traits<char16_t>::length(texts[r][k]) + 1});
    taro.cursor = CTaroFake::Place{1, 3, 1};
    const Lines calls = WriteTable(table);
    EXPECT_EQ(taro.rectangles, (std::vector<CTaroFake::Rectangle>{{1, 3, 1, 4, 6},
                                                                  {1, 3, 6, 4, 9},
                                                                  {1, 3, 9, 4, 18},
                                                                  {1, 4, 1, 5, 6},
                                                                  {1, 4, 6, 5, 9},
                                                                  {1, 4, 9, 5, 18}}));
    const auto cancel = std::find(calls.begin(), calls.end(), "TaroLibrary.CancelMode()");
    ASSERT_NE(cancel, calls.end());
    EXPECT_EQ(Only(Lines(calls.begin(), cancel),
                   {"TaroLibrary.InsertReturn", "TaroLibrary.Jump(I4:1, I4:3, I4:1)"}),
              (Lines{"TaroLibrary.InsertReturn(I4:2, I4:1)", "TaroLibrary.Jump(I4:1, I4:3, I4:1)",
                     "TaroLibrary.Jump(I4:1, I4:3, I4:1)"}));
    EXPECT_EQ(Only(Lines(cancel, calls.end()), {"TaroLibrary.Jump", "TaroLibrary.RightCell",
                                                "TaroLibrary.Insert(", "TaroLibrary.CursorDown"}),
              (Lines{"TaroLibrary.Jump(I4:1, I4:4, I4:2)", "TaroLibrary.Insert(BSTR:\"ab\")",
                     "TaroLibrary.Jump(I4:1, I4:4, I4:2)", "TaroLibrary.RightCell(I4:1)",
                     "TaroLibrary.Insert(BSTR:\"c\")", "TaroLibrary.Jump(I4:1, I4:4, I4:2)",
                     "TaroLibrary.RightCell(I4:2)", "TaroLibrary.Insert(BSTR:\"defg\")",
                     "TaroLibrary.Jump(I4:1, I4:5, I4:2)", "TaroLibrary.Insert(BSTR:\"h\")",
                     "TaroLibrary.Jump(I4:1, I4:5, I4:2)", "TaroLibrary.RightCell(I4:1)",
                     "TaroLibrary.Insert(BSTR:\"i\")", "TaroLibrary.Jump(I4:1, I4:5, I4:2)",
                     "TaroLibrary.RightCell(I4:2)", "TaroLibrary.Insert(BSTR:\"j\")",
                     // Below the table on a plain line: no step down is needed.
                     "TaroLibrary.Jump(I4:1, I4:6, I4:1)", "TaroLibrary.Insert(BSTR:\"後\")"}));
}

TEST_F(TaroTablesTest, ATableOnAPagesFirstLineGetsALineAboveIt) {
    for (long row : {1L, 2L}) {
        SCOPED_TRACE(row);
        CEditTable* table = Table(1, 2);
        FillCell(table->GetCell(0, 0), u"a", {2});
        FillCell(table->GetCell(0, 1), u"b", {2});
        taro.cursor = CTaroFake::Place{2, row, 1};
        const Lines calls = WriteTable(table);
        Lines expected{"TaroLibrary.InsertReturn(I4:1, I4:1)"};
        if (row == 1) expected.push_back("TaroLibrary.InsertReturn(I4:1, I4:1)");
        expected.push_back("TaroLibrary.Jump(I4:2, I4:" + std::to_string(row) + ", I4:1)");
        const Lines moves = Only(calls, {"TaroLibrary.InsertReturn", "TaroLibrary.Jump"});
        ASSERT_GE(moves.size(), expected.size());
        EXPECT_EQ(Lines(moves.begin(), moves.begin() + (long)expected.size()), expected);
    }
}

// An Ichitaro that never reports a plain line: the way down ends after the table's height and
// two lines more, and the paragraph goes on after the table.
TEST_F(TaroTablesTest, TheWayOutBelowTheTableIsBounded) {
    CEditTable* table = Table(2, 1);
    FillCell(table->GetCell(0, 0), u"a", {2, 2});
    FillCell(table->GetCell(1, 0), u"b", {2});
    taro.neverPlainText = true;
    const Lines calls = WriteTable(table);
    EXPECT_EQ(Only(calls, {"TaroLibrary.CursorDown"}), Lines(3 + 2, "TaroLibrary.CursorDown(ERR)"));
    EXPECT_EQ(Only(calls, {"TaroLibrary.Insert(BSTR:\"後\")"}).size(), 1u);
    // A failing step down ends the table there.
    taro.server.Raise("TaroLibrary.CursorDown", "end of the document", 2);
    const Lines failing = WriteTable(Table(1, 2));
    EXPECT_EQ(Only(failing, {"TaroLibrary.CursorDown"}).size(), 2u);
    EXPECT_EQ(Only(failing, {"TaroLibrary.Insert(BSTR:\"後\")"}).size(), 1u);
}

} // namespace
