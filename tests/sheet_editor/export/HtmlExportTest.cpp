// The HTML export's page: its elements and styles for each FO construct in both writing
// directions, and the files of its ".files" folder.
#include "tests/sheet_editor/export/ExportTestUtil.h"

#include <QImage>

using namespace exporttest;

namespace {

// The start tag of a run in the part writer's default font. Pages are compared as exact text, so
// the blank after the last semicolon counts.
const std::string kRun = "<span style=\"font-family:ＭＳ Ｐ明朝; font-size:10.5pt; \">";

std::string Span(const std::string& text) {
    return kRun + text + "</span>";
}

// The function write fills the single part of a sheet built by OnePart. The default for absent
// lets rows that rule nothing out leave it off.
struct PageCase {
    const char* what;
    bool vertical;
    std::function<void(CPartWriter&)> write;
    std::vector<std::string> expected; // pieces of the page, in this order
    std::vector<std::string> absent = {};
};

} // namespace

TEST(HtmlExport, ElementsAndStylesOfEachConstruct) {
    const PageCase cases[] = {
        {"a part's box and its blocks are divs; runs are spans with their FO attributes",
         false,
         [](CPartWriter& p) { p.Text(u"A").EndLine(u"text-align=\"center\""); },
         {"<html><div><div>" + Span("A") + "</div></div></html>"}},
        {"sub and sup; the shift is not a style",
         false,
         [](CPartWriter& p) {
             // The shift picks the element, sup or sub, and is left out of the style. The third
             // run names no size and shows the default 10.5pt, where the second has its own 8pt.
             p.Text(u"x")
                 .Text(u"2", u"baseline-shift=\"super\" font-size=\"8pt\"")
                 .Text(u"1", u"baseline-shift=\"sub\"");
         },
         {Span("x"), "<sup style=\"font-family:ＭＳ Ｐ明朝; font-size:8pt; \">2</sup>",
          "<sub style=\"font-family:ＭＳ Ｐ明朝; font-size:10.5pt; \">1</sub>"}},
        {"a floating frame",
         false,
         [](CPartWriter& p) { p.Float(u"left", [](CPartWriter& f) { f.Text(u"F").EndLine(); }); },
         {"<div align=\"left\" style=\"float:left; \"><div>" + Span("F") + "</div></div>"}},
        {"a floating frame's style is all its attributes",
         false,
         [](CPartWriter& p) {
             // Written raw to carry an id and a width: each attribute, id included, becomes a
             // style entry in the order written, and float also sets align. The text has no inline
             // around it and so gets no span.
             p.Raw(u"<fo:float id=\"f1\" float=\"right\" width=\"20mm\"><fo:block>G</fo:block></fo:float>");
         },
         {"<div align=\"right\" style=\"id:f1; float:right; width:20mm; \"><div>G</div></div>"}},
        {"a table",
         false,
         [](CPartWriter& p) {
             p.Table(1, 2, [](CPartWriter& c, int, int k) { c.Text(k == 0 ? u"A" : u"B").EndLine(); });
         },
         {"<span><table style=\"border-collapse:collapse;\"><tr><td style=\"border-style:solid; \"><div>" +
          Span("A") + "</div></td><td style=\"border-style:solid; \"><div>" + Span("B") +
          "</div></td></tr></table></span>"}},
        {"a table in vertical writing: divs, and the cells' content in the row",
         true,
         [](CPartWriter& p) {
             // The same table as in the row before gives no table elements when vertical: the runs
             // of both cells follow one another in a single div.
             p.Table(1, 2, [](CPartWriter& c, int, int k) { c.Text(k == 0 ? u"A" : u"B").EndLine(); });
         },
         {"<html><div style=\"writing-mode:tb-rl;\"><div><div><span><div><div>" + Span("A") + Span("B") +
          "</div></div></span></div></div></div></html>"}},
        {"furigana: rb before rt",
         false,
         [](CPartWriter& p) { p.Ruby(u"漢字", u"かんじ"); },
         {"<ruby><rb>" + Span("漢字") +
          "</rb><rt><span style=\"font-family:ＭＳ Ｐ明朝; font-size:5pt; \">かんじ</span></rt></ruby>"}},
        {"kanbun: the base only",
         false,
         [](CPartWriter& p) {
             // The expected piece has 学 directly followed by 而, so it also rules out the full stop
             // and the closing bracket, which the absent list does not name.
             p.Kanbun(false, u"学", u"ビテ", u"マナ", u"レ", u"（", u"。", u"）").Text(u"而");
         },
         {"<div>" + Span("学") + Span("而") + "</div>"},
         {"ビテ", "マナ", "レ", "（"}},
        {"numbers and scores, horizontal",
         false,
         [](CPartWriter& p) {
             p.m_positionedScores = true;
             // The first score argument decides the form: 4 gives (計7点) here, 1 gives (2点).
             p.BigNumber().Score(4, 0, 0, 7, true).Score(1, 0, 0, 2, true);
         },
         {"<div><span>[1]</span><span>(計7点)</span><span>(2点)</span></div>"}},
        {"numbers, vertical",
         true,
         [](CPartWriter& p) { p.BigNumber().Text(u"問"); },
         {"<span style=\"font-family:@ＭＳ 明朝; font-size:10.5pt;\">一</span>" + Span("問")}},
        {"a hidden score ends its object and writes nothing",
         false,
         [](CPartWriter& p) { p.Text(u"a").Score(1, 0, 0, 2, false).Text(u"b"); },
         {Span("a") + Span("b")},
         {"点"}},
        {"hidden runs write nothing, their answer box stays",
         false,
         [](CPartWriter& p) {
             // The collapsed run vanishes with its text, but the answer's span and div remain. The
             // page is read back as XML text, which shows the empty div self-closed.
             p.Text(u"答").Answer([](CPartWriter& a) { a.Text(u"42", u"visibility=\"collapse\""); });
         },
         {Span("答") + "<span><div/></span>"},
         {"42"}},
        {"a picture's box",
         false,
         [](CPartWriter& p) { p.Picture(u"p.bmp", u"40mm", u"30mm"); },
         {"<img src=\"a.files\\p.bmp\" style=\"width:40mm; height:30mm; \"/>"}},
        {"a picture's box in vertical writing: width and height swapped",
         true,
         [](CPartWriter& p) { p.Picture(u"p.bmp", u"40mm", u"30mm"); },
         {"<img src=\"a.files\\p.bmp\" style=\"height:40mm; width:30mm; \"/>"}},
        {"a formula",
         false,
         [](CPartWriter& p) { p.Formula(u"<mi>x</mi>"); },
         {"<img src=\"a.files\\a01m.png\" style=\"vertical-align:middle;\"/>"}},
        {"an object: its picture after its file, its size as style",
         false,
         [](CPartWriter& p) { p.Object(u"sheet-01.bin", u"20mm", u"10mm"); },
         {"<img src=\"a.files\\sheet-01o.png\" style=\"width:20mm; height:10mm; \"/>"}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        CConversion run;
        // The fresh folder holds neither p.bmp nor sheet-01.bin, so the picture and object rows
        // check the img tags alone, and a missing linked file must not fail the write.
        const std::string page = run.Html(OnePart(c.write, c.vertical).Build());
        EXPECT_TRUE(run.written) << run.Messages();
        // Searching on from the end of the last match makes the pieces come in order without
        // overlap. A missing piece leaves the position where it was, so those after it are still
        // looked for.
        size_t at = 0;
        for (const std::string& piece : c.expected) {
            const size_t found = page.find(piece, at);
            EXPECT_NE(found, std::string::npos) << piece << "\nin\n" << page;
            if (found != std::string::npos) at = found + piece.size();
        }
        for (const std::string& piece : c.absent) EXPECT_EQ(page.find(piece), std::string::npos) << piece;
    }
}

TEST(HtmlExport, HiddenPartsAndTheStartDocuments) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical);
        CPrintFileBuilder b;
        b.m_vertical = vertical;
        CPartWriter text, answer;
        text.Text(u"Q").EndLine();
        answer.Text(u"A").EndLine();
        b.Part(1, 0, 1, text);
        b.Part(1, 0, 3, answer, u"visibility=\"collapse\"");
        CConversion run;
        const std::string page = run.Html(b.Build());
        // The whole page is compared, so the hidden part may not leave even an empty div. Vertical
        // writing adds one div around the parts to carry the writing mode.
        EXPECT_EQ(page, vertical ? "<html><div style=\"writing-mode:tb-rl;\"><div><div>" + Span("Q") +
                                       "</div></div></div></html>"
                                 : "<html><div><div>" + Span("Q") + "</div></div></html>");
        // UTF-16 with its byte-order mark, as the declaration says.
        const std::string bytes = ReadBytes(run.output);
        // Html returns the parsed page as UTF-8, so the encoding has to be checked on the file's
        // raw bytes. FF FE is the little-endian mark.
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
        // Nothing to put into the ".files" folder: there is none.
        EXPECT_EQ(Tree(run.folder), (std::vector<std::string>{"a.htm", "sheet.qmp"}));
    }
}

TEST(HtmlExport, FormulaPicturesAreNumberedInTheFilesFolder) {
    CPartWriter p;
    // One hundred formulas take the numbering past its two padded digits, from a99m to a100m. The
    // third is a fraction, so its picture can be told from the others by its height.
    for (int i = 1; i <= 100; ++i) p.Formula(i == 3 ? u"<mfrac><mn>1</mn><mi>x</mi></mfrac>" : u"<mn>7</mn>");
    CPrintFileBuilder b;
    b.Part(1, 0, 1, p);
    CConversion run;
    const std::string page = run.Html(b.Build());
    ASSERT_TRUE(run.written) << run.Messages();
    EXPECT_NE(page.find("<img src=\"a.files\\a03m.png\" style=\"vertical-align:middle;\"/>"),
              std::string::npos);
    EXPECT_NE(page.find("<img src=\"a.files\\a100m.png\""), std::string::npos);
    const std::vector<std::string> tree = Tree(run.folder);
    for (const char* name :
         {"a.files/", "a.files/a01m.png", "a.files/a03m.png", "a.files/a99m.png", "a.files/a100m.png"})
        EXPECT_TRUE(std::count(tree.begin(), tree.end(), name)) << name;
    // 100 pictures, plus the folder entry a.files/, a.htm and sheet.qmp.
    EXPECT_EQ(tree.size(), 100u + 3u);
    // A palette picture of 8 bits with the formula drawn on white; the fraction is the taller.
    QImage frac(QString::fromStdString(run.folder + "a.files/a03m.png"));
    QImage seven(QString::fromStdString(run.folder + "a.files/a01m.png"));
    ASSERT_FALSE(frac.isNull());
    EXPECT_EQ(frac.format(), QImage::Format_Indexed8);
    EXPECT_GT(frac.height(), seven.height());
    // Shares instead of exact pixels, since glyph shapes depend on the fonts: over 40% near white
    // for the ground, over 2% near black for the strokes.
    EXPECT_GT(ShareOf(frac, qRgb(255, 255, 255)), 0.4);
    EXPECT_GT(ShareOf(frac, qRgb(0, 0, 0)), 0.02);
}

TEST(HtmlExport, ObjectsArePicturesOfTheirPresentation) {
    CConversion run;
    // The extent is in 0.01 mm, so 2000 by 1000 is the 20 mm by 10 mm named in the sheet. The
    // other two objects get no file.
    WriteObjectFile(run.folder + "sheet-01.bin", SIZE{2000, 1000});
    CPrintFileBuilder b = OnePart([](CPartWriter& p) {
        p.Object(u"sheet-01.bin", u"20mm", u"10mm")
            .Object(u"noext", u"5mm", u"5mm")
            .Object(u"gone.bin", u"5mm", u"5mm");
    });
    const std::string page = run.Html(b.Build());
    ASSERT_TRUE(run.written) << run.Messages();
    // The picture's name is the object's name without its extension, followed by o.png; noext has
    // nothing to cut and becomes noexto.png.
    EXPECT_NE(page.find("<img src=\"a.files\\noexto.png\""), std::string::npos);
    // The missing file is said; its img element stays without a picture.
    EXPECT_NE(run.Messages().find("gone.bin"), std::string::npos) << run.Messages();
    EXPECT_NE(page.find("<img src=\"a.files\\goneo.png\""), std::string::npos);
    // One picture for three objects: neither noexto.png nor goneo.png is on disk, although the
    // page names both.
    EXPECT_EQ(Tree(run.folder), (std::vector<std::string>{"a.files/", "a.files/sheet-01o.png", "a.htm",
                                                          "sheet-01.bin", "sheet.qmp"}));
    QImage picture(QString::fromStdString(run.folder + "a.files/sheet-01o.png"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
    // 20 mm by 10 mm at the screen's 96 dots per inch.
    EXPECT_EQ(picture.width(), 76);
    // 10 mm / 25.4 x 96 = 37.8, rounded to 38, just as 20 mm gives 75.6 and 76.
    EXPECT_EQ(picture.height(), 38);
    // The red rectangle fills the object's extent, so a picture drawn at the wrong scale would
    // show too much background.
    EXPECT_GT(ShareOf(picture, qRgb(255, 0, 0)), 0.9);
}

TEST(HtmlExport, PicturesAreCopiedAndTheSourcesGoOnlyWhenAsked) {
    for (BOOL deleteSources : {FALSE, TRUE}) {
        SCOPED_TRACE(deleteSources);
        CConversion run;
        storagetest::WriteBmp(run.folder + "p.bmp", 8, 6);
        WriteObjectFile(run.folder + "o.bin", SIZE{500, 500});
        CPrintFileBuilder b = OnePart([](CPartWriter& p) {
            // p.bmp is linked twice but ends up as one copy, and missing.bmp has no file; the
            // write must succeed all the same.
            p.Picture(u"p.bmp", u"40mm", u"30mm").Picture(u"p.bmp").Picture(u"missing.bmp");
            p.Object(u"o.bin", u"5mm", u"5mm").Formula(u"<mi>y</mi>");
        });
        run.Html(run.WritePrintFile(b.Build()), "a.htm", deleteSources);
        ASSERT_TRUE(run.written) << run.Messages();
        // 54 bytes of headers, then 6 rows of 8 pixels at 3 bytes. A row's 24 bytes are already a
        // multiple of four and need no padding, so the file has 198 bytes.
        EXPECT_EQ(ReadBytes(run.folder + "a.files/p.bmp").size(), 54u + 24u * 6u); // the 8 x 6 picture, whole
        std::vector<std::string> expected = {"a.files/", "a.files/a01m.png", "a.files/oo.png",
                                             "a.files/p.bmp", "a.htm"};
        // Tree sorts its names and these three sort after a.htm, so appending them keeps the
        // order. With deletion on, the print file goes along with the files it links.
        if (!deleteSources) expected.insert(expected.end(), {"o.bin", "p.bmp", "sheet.qmp"});
        EXPECT_EQ(Tree(run.folder), expected);
    }
}

TEST(HtmlExport, LinkedNamesThatAreNoPlainFileNamesAreSkipped) {
    CConversion run;
    // The print file gets its own subfolder so that ../elsewhere leads to real files; a name that
    // was followed would show up as a copy or a deletion.
    std::filesystem::create_directories(run.folder + "in");
    std::filesystem::create_directories(run.folder + "elsewhere");
    storagetest::WriteBmp(run.folder + "elsewhere/p.bmp", 4, 4);
    WriteObjectFile(run.folder + "elsewhere/o.bin", SIZE{500, 500});
    CPrintFileBuilder b = OnePart([&](CPartWriter& p) {
        p.Picture(u"../elsewhere/p.bmp").Picture(printsample::U((run.folder + "elsewhere/p.bmp").c_str()));
        p.Object(u"../elsewhere/o.bin", u"5mm", u"5mm").Object(u"..", u"5mm", u"5mm");
    });
    const std::string in = run.folder + "in/sheet.qmp";
    storagetest::WriteUtf16File(in, b.Build());
    const std::string page = run.Html(in, "out/a.htm");
    EXPECT_FALSE(run.written); // the output folder is not there
    std::filesystem::create_directories(run.folder + "out");
    // Deletion is asked for here, so the files left in elsewhere/ show that skipped names are not
    // deleted either, while in/ ends up empty because sheet.qmp goes.
    run.Html(in, "out/a.htm", TRUE);
    ASSERT_TRUE(run.written) << run.Messages();
    // Nothing was read from beside the print file's folder, nothing written beside the page.
    EXPECT_EQ(Tree(run.folder), (std::vector<std::string>{"elsewhere/", "elsewhere/o.bin", "elsewhere/p.bmp",
                                                          "in/", "out/", "out/a.htm"}));
    // A skipped name leaves no src attribute, unlike a plain name whose file is missing.
    EXPECT_EQ(CConversion::PageXml(run.output).find("src"), std::string::npos);
}
