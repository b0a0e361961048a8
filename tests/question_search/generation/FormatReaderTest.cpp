// The reader on saved sheets: paper, columns, margins, spacing, answer-sheet pattern and the part
// records of the flow, and what it makes of damaged or odd files.
#include "question_search/generation/QmpFormatReader.h"
#include "tests/question_search/generation/GenerationTestUtil.h"

using gentest::Question;

namespace {

// Values come out in index order, each followed by a blank, so every expected string ends with a
// space.
std::string Settings(const QmpPageSettings& s) {
    std::string out;
    for (int v : s) out += std::to_string(v) + " ";
    return out;
}

// Puts one record on each line as big.small.kind, then width and visibility. The kind is the
// number the reader stores, which starts at 0 for dai.
std::string Records(const std::vector<QmpPartRecord>& records) {
    std::string out;
    for (const QmpPartRecord& r : records)
        out += std::to_string(r.nBig) + "." + std::to_string(r.nSmall) + "." + std::to_string(r.nKind) +
               " w" + std::to_string(r.nWidth) + " v" + std::to_string(r.nVisible) + "\n";
    return out;
}

// A sheet of one big question, with the text replaced where `from` stands.
std::string Edited(const std::string& folder, const std::u16string& from, const std::u16string& to) {
    // The sheet holds question 1.0 alone, which makes four parts. Each call writes the same
    // edited.qmp, so a returned path is good only until the next call.
    std::u16string text = gentest::Sheet({{{1, 0}}, {}, u""}).Build();
    // Only the first occurrence is replaced. The check is an EXPECT because an ASSERT cannot be
    // used in a function that returns a value, so the test below keeps a replace at npos from
    // throwing.
    size_t at = text.find(from);
    EXPECT_NE(at, std::u16string::npos);
    if (at != std::u16string::npos) text.replace(at, from.size(), to);
    return gentest::Write(folder + "edited.qmp", text);
}

} // namespace

TEST(FormatReader, PaperByHeightAndWidth) {
    // Height comes before width. Swapping the two sides keeps the paper and turns the orientation
    // to 1: 364x257 is paper 1 upright, 257x364 the same paper turned. The last two rows match no
    // paper and must come out as 0 and 0.
    struct Case {
        int height, width, paper, orientation;
    } const cases[] = {{297, 210, 0, 0}, {210, 297, 0, 1}, {364, 257, 1, 0}, {257, 364, 1, 1},
                       {257, 182, 2, 0}, {182, 257, 2, 1}, {100, 100, 0, 0}, {300, 200, 0, 0}};
    const std::string folder = gentest::Folder();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + "x" + std::to_string(c.width));
        printsample::CPrintFileBuilder b = gentest::Sheet({{{1, 0}}, {}, u""});
        b.m_height = c.height, b.m_width = c.width;
        QmpPageSettings s = DefaultPageSettings();
        // 7 is no expected result, so a reader that left either setting alone, for instance on an
        // unknown size, would be caught.
        s[kSetPaper] = s[kSetOrientation] = 7;
        QmpFormatReader reader;
        ASSERT_EQ(reader.Load(gentest::Write(folder + "paper.qmp", b).c_str()), 1);
        EXPECT_EQ(reader.ReadPaperSize(&s), 1);
        EXPECT_EQ(s[kSetPaper], c.paper);
        EXPECT_EQ(s[kSetOrientation], c.orientation);
    }
}

TEST(FormatReader, ColumnsMarginsSpacingAndFieldSequence) {
    const std::string folder = gentest::Folder();
    // Three questions with four kinds of part each give the twelve records and the part count used
    // below.
    printsample::CPrintFileBuilder b = gentest::Sheet({{{1, 0}, {2, 0}, {2, 1}}, {}, u""});
    b.m_columns = 2;
    b.m_top = 12, b.m_bottom = 15, b.m_left = 18, b.m_right = 20;
    b.m_lineHeight = u"1.5pt";
    b.m_letterSpacing = u"3pt";
    b.m_layoutMode = 2;
    const std::string path = gentest::Write(folder + "sheet.qmp", b);

    QmpFormatReader reader;
    QmpPageSettings s = DefaultPageSettings();
    std::vector<QmpPartRecord> records(12, EmptyPartRecord());
    // The stored units differ from the file's. Two columns become index 1, the line height of
    // 1.5pt becomes 3 half points, and the letter spacing of 3pt stays 3 whole points. Layout mode
    // 2 comes back as field sequence 2.
    ASSERT_EQ(reader.ReadLayout(path.c_str(), &s, &records), 1);
    // paper, orientation, columns, top, bottom, left, right, line, letter, sequence
    EXPECT_EQ(Settings(s), "0 0 1 12 15 18 20 3 3 2 ");

    int parts = 0, mon = 0, smon = 0;
    // The three counts are separate: 3 questions times 4 kinds make 12 parts, 1.0 and 2.0 are the
    // two big questions, and 2.1 is the one small question.
    EXPECT_EQ(reader.ReadCounts(path.c_str(), &parts, &mon, &smon), 1);
    EXPECT_EQ(parts, 12);
    EXPECT_EQ(mon, 2);
    EXPECT_EQ(smon, 1);

    // The spacing texts as the formatter and the editor write them.
    for (auto [text, half] :
         {std::pair{u"2.0pt", 4}, {u"1.5pt", 3}, {u"2", 4}, {u"0.0pt", 0}, {u"5.0pt", 10}}) {
        // Line spacing is read in half points, with or without the unit: "2.0pt" and "2" both give
        // 4, and "5.0pt" gives 10.
        b.m_lineHeight = text;
        ASSERT_EQ(reader.Load(gentest::Write(folder + "spacing.qmp", b).c_str()), 1);
        EXPECT_EQ(reader.ReadTextSpacing(&s), 1);
        EXPECT_EQ(s[kSetLineSpacing], half) << gentest::Utf8(text);
    }

    // Without page masters, property sets and "field-sequence": the defaults.
    b.m_lineHeight.clear();
    b.m_letterSpacing.clear();
    b.m_layoutMode = 0;
    // Renaming the elements in the text takes out start and end tags alike, so the file stays well
    // formed. The inner loop searches from the start each time and ends because the new name
    // contains neither old one.
    std::u16string text = b.Build();
    for (const char16_t* name : {u"fo:simple-page-master", u"fo:region-body"})
        for (size_t at; (at = text.find(name)) != std::u16string::npos;)
            text.replace(at, std::u16string(name).size(), u"fo:other");
    // Every setting starts at 9, so the check below proves that the reader writes each of the ten
    // and doesn't just leave what the caller passed.
    s = QmpPageSettings{9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    // Passing nullptr for the records reads the settings alone. A missing column count gives index
    // 1, while a written count of "1" gives index 0.
    ASSERT_EQ(reader.ReadLayout(gentest::Write(folder + "bare.qmp", text).c_str(), &s, nullptr), 1);
    EXPECT_EQ(Settings(s), "0 0 1 10 10 10 10 4 0 0 ");
}

TEST(FormatReader, PartRecordsWithWidthsAndVisibility) {
    const std::string folder = gentest::Folder();
    printsample::CPrintFileBuilder b(printsample::Style::Search);
    // The builder counts kinds from 1 and the reader from 0, so kind 1 here is expected as 0 in
    // the records below.
    auto part = [&](int big, int small, int kind, const std::u16string& attrs) {
        printsample::CPartWriter w;
        w.Text(u"x").EndLine();
        b.Part(big, small, kind, w, attrs);
    };
    // The four parts of 1.0 cover width and visibility together and apart. A missing or empty
    // width reads as 0; only "collapse" gives visibility 0, while "visible" and a missing
    // attribute both give 1.
    part(1, 0, 1, u"width=\"60mm\"");
    part(1, 0, 2, u"width=\"40mm\" visibility=\"collapse\"");
    part(1, 0, 3, u"visibility=\"collapse\"");
    part(1, 0, 4, u"visibility=\"visible\"");
    part(2, 0, 1, u"width=\"\"");
    part(2, 0, 2, u"");
    part(2, 0, 3, u"");
    part(2, 0, 4, u"");
    part(2, 1, 1, u"width=\"25mm\"");
    part(2, 1, 2, u"");
    part(2, 1, 3, u"");
    part(2, 1, 4, u"");
    // The text box is a flow entry but no part. It must not be counted and must not take a record
    // slot.
    printsample::CPartWriter t;
    t.Text(u"box").EndLine();
    b.TextBox(t);
    const std::string path = gentest::Write(folder + "parts.qmp", b);

    QmpFormatReader reader;
    int parts = 0;
    ASSERT_EQ(reader.ReadCounts(path.c_str(), &parts, nullptr, nullptr), 1);
    // One more slot than the flow has entries: it stays as it was.
    std::vector<QmpPartRecord> records((size_t)parts + 1, QmpPartRecord{7, 7, 7, 7, 7});
    std::vector<QmpQuestionPosition> questions;
    // Settings may be null here. The questions list gets one position for each question, not one
    // for each part, so twelve records go with three positions, the last being 2.1.
    ASSERT_EQ(reader.ReadLayout(path.c_str(), nullptr, &records, &questions), 1);
    EXPECT_EQ(Records(records), "1.0.0 w60 v1\n1.0.1 w40 v0\n1.0.2 w0 v0\n1.0.3 w0 v1\n"
                                "2.0.0 w0 v1\n2.0.1 w0 v1\n2.0.2 w0 v1\n2.0.3 w0 v1\n"
                                "2.1.0 w25 v1\n2.1.1 w0 v1\n2.1.2 w0 v1\n2.1.3 w0 v1\n"
                                "7.7.7 w7 v7\n");
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[2].nBig, 2);
    EXPECT_EQ(questions[2].nSmall, 1);

    // A shorter array takes the first entries only.
    records.assign(2, EmptyPartRecord());
    ASSERT_EQ(reader.ReadLayout(path.c_str(), nullptr, &records), 1);
    EXPECT_EQ(Records(records), "1.0.0 w60 v1\n1.0.1 w40 v0\n");
}

TEST(FormatReader, PartPathsAsTheyScan) {
    // A mon path has small number 0. The kinds dai, ran, kai and setsu map to 0 to 3, and an
    // unknown name still scans with kind -1. Blanks and a plus sign before a number are accepted,
    // and a number too large for an int stops at 2147483647. A missing kind or an empty or
    // non-numeric index makes the whole path fail.
    struct Case {
        const char16_t* select;
        int result, big, small, kind;
    } const cases[] = {
        {u"/print/dmon[3]/mon/kai", 1, 3, 0, 2},
        {u"/print/dmon[2]/smon[4]/setsu", 1, 2, 4, 3},
        {u"/print/dmon[ 2]/smon[+4]/ran", 1, 2, 4, 1},
        {u"/print/dmon[1]/mon/other", 1, 1, 0, -1},
        {u"/print/dmon[1]/mon/dai]", 1, 1, 0, -1},
        {u"/print/dmon[99999999999999999999]/mon/dai", 1, 2147483647, 0, 0},
        {u"/print/dmon[x]/mon/dai", -1, 0, 0, 0},
        {u"/print/dmon[1]/mon/", -1, 1, 0, 0},
        {u"/print/dmon[1]/smon[]/dai", -1, 1, 0, 0},
        {u"/print/dmon[1]", -1, 1, 0, 0},
        {u"", -1, 0, 0, 0},
        {u"/print/dmon[1]/smon[2]/o'clock", 1, 1, 2, -1},
    };
    QmpFormatReader reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(gentest::Utf8(c.select));
        QmpPartRecord r = EmptyPartRecord();
        EXPECT_EQ(reader.ParsePartPath(c.select, &r), c.result);
        // After a failure only the result counts. The numbers in those rows are not compared, so
        // callers must not rely on what a failed scan leaves in the record.
        if (c.result != 1) continue;
        EXPECT_EQ(r.nBig, c.big);
        EXPECT_EQ(r.nSmall, c.small);
        EXPECT_EQ(r.nKind, c.kind);
    }
}

// Damaged files, odd attributes, selects that do not scan and templates without their box: -1
// and the defaults, never an error out of the reader.
TEST(FormatReader, OutsideDataGivesFailuresAndDefaults) {
    const std::string folder = gentest::Folder();
    QmpFormatReader reader;
    QmpPageSettings s = DefaultPageSettings();
    std::vector<QmpPartRecord> records(4, EmptyPartRecord());

    // Neither print nor dmon is closed, so the parser rejects the file as a whole.
    gentest::Write(folder + "damaged.qmp", u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><print><dmon>");
    EXPECT_EQ(reader.ReadCounts((folder + "damaged.qmp").c_str(), nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(reader.ReadLayout((folder + "damaged.qmp").c_str(), &s, &records), -1);
    EXPECT_EQ(reader.ReadLayout((folder + "missing.qmp").c_str(), &s, &records), -1);
    EXPECT_EQ(reader.ReadLayout("", &s, &records), -1);
    // Three failed loads in a row, from a damaged, a missing and an unnamed file, leave the
    // caller's settings at the defaults.
    EXPECT_EQ(Settings(s), Settings(DefaultPageSettings()));

    // Odd numbers are brought into range and don't fail the read: margins to 0 to 100, so -5mm
    // gives 0, and line spacing to at most 10 half points, so 1e300pt gives 10. Only the last
    // three rows fail, since there a flow entry cannot be scanned or matched to a template with a
    // box. Their settings text is empty, which skips the comparison.
    struct Case {
        const char* what;
        const char16_t *from, *to;
        int result;
        std::string settings;
    } const cases[] = {
        {"page height abc", u"page-height=\"297mm\"", u"page-height=\"abc\"", 1, "0 0 0 10 10 10 10 4 0 0 "},
        {"huge column count", u"column-count=\"1\"", u"column-count=\"99999999999999999999\"", 1,
         "0 0 1 10 10 10 10 4 0 0 "},
        {"negative column count", u"column-count=\"1\"", u"column-count=\"-2147483648\"", 1,
         "0 0 0 10 10 10 10 4 0 0 "},
        {"odd margins", u"margin-top=\"10mm\" margin-bottom=\"10mm\"",
         u"margin-top=\"-5mm\" margin-bottom=\"100000000000mm\"", 1, "0 0 0 0 100 10 10 4 0 0 "},
        {"huge spacing", u"line-height.optimum=\"2pt\"",
         u"line-height.optimum=\"1e300pt\" letter-spacing.optimum=\"-4\"", 1, "0 0 0 10 10 10 10 10 0 0 "},
        {"no number", u"line-height.optimum=\"2pt\"", u"line-height.optimum=\"pt\"", 1,
         "0 0 0 10 10 10 10 0 0 0 "},
        {"odd sequence", u"<print>", u"<print field-sequence=\"x7\">", 1, "0 0 0 10 10 10 10 4 0 0 "},
        {"select does not scan", u"select=\"/print/dmon[1]/mon/ran\"", u"select=\"/print/dmon[one]/mon/ran\"",
         -1, ""},
        {"template without box", u"<xsl:template match=\"/print/dmon[1]/mon/kai\"><fo:block-container>",
         u"<xsl:template match=\"/print/dmon[1]/mon/kai\"><fo:block-container xmlns:fo=\"urn:other\">", -1,
         ""},
        {"no template", u"match=\"/print/dmon[1]/mon/setsu\"", u"match=\"/print/dmon[1]/mon/setsu[2]\"", -1,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Edited(folder, c.from, c.to);
        // Settings and records start fresh for each row, so a value read from one edited file
        // cannot hide a failure in the next.
        QmpPageSettings read = DefaultPageSettings();
        std::vector<QmpPartRecord> parts(4, EmptyPartRecord());
        EXPECT_EQ(reader.ReadLayout(path.c_str(), &read, &parts), c.result);
        if (!c.settings.empty()) {
            EXPECT_EQ(Settings(read), c.settings);
        }
    }

    // A file without its print element has no field sequence.
    gentest::Write(folder + "other.qmp", u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><other/>");
    // Load accepts any well-formed document. The missing print element shows up only when the
    // sequence is read.
    EXPECT_EQ(reader.Load((folder + "other.qmp").c_str()), 1);
    EXPECT_EQ(reader.ReadFieldSequence(&s), -1);
}
