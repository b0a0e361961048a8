// Written pages as a browser shows them: headless Chromium lays a page out, horizontal and
// vertical. Every img loads its file through the page's "name.files\file" source, and none
// does once the ".files" folder is moved away; rendered again then, the page differs exactly
// where its pictures, its object and its formulas stand. The screenshots of both renderings stay
// in the test's build folder.
#include "tests/sheet_editor/export/ExportTestUtil.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>

using namespace exporttest;

namespace {

const int kWidth = 900, kHeight = 700;

// A page of text with two pictures, two formulas and an object. The formulas end the page's
// last line, after pictures taller than they are: a formula without its picture is smaller and
// moves only what comes after it on that line.
CPrintFileBuilder RenderedSheet(bool vertical) {
    CPrintFileBuilder b;
    b.m_vertical = vertical;
    CPartWriter p;
    p.Text(u"次の図と式を見なさい。Look at the figures.").EndLine();
    p.Text(u"物体：").Object(u"sheet-01.bin", u"25mm", u"15mm").EndLine();
    p.Text(u"図と式：").Picture(u"p.bmp", u"30mm", u"20mm").Picture(u"q.bmp", u"20mm", u"20mm");
    p.Formula(u"<mfrac><mrow><mi>x</mi><mo>+</mo><mn>1</mn></mrow><msup><mi>x</mi><mn>2</mn></msup></mfrac>");
    p.Formula(u"<msqrt><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow></msqrt>").EndLine();
    b.Part(1, 0, 1, p);
    return b;
}

// Runs Chromium headless on the page; its standard output (the DOM with --dump-dom).
QByteArray Chromium(const std::string& profile, const QStringList& extra, const std::string& page) {
    QProcess chromium;
    QStringList args = {"--headless",
                        "--no-sandbox",
                        "--disable-gpu",
                        "--hide-scrollbars",
                        "--no-first-run",
                        "--force-device-scale-factor=1",
                        QString("--window-size=%1,%2").arg(kWidth).arg(kHeight),
                        QString::fromStdString("--user-data-dir=" + profile)};
    args << extra << QString::fromStdString("file://" + page);
    chromium.start(QM_CHROMIUM, args);
    EXPECT_TRUE(chromium.waitForFinished(180000)) << "Chromium did not end";
    return chromium.readAllStandardOutput();
}

// Where the page's images and runs of text stand as Chromium lays it out, and whether each
// image loaded: a copy of the page beside it with a script that writes them into the document,
// read back from its DOM.
struct CBox {
    std::string src;
    QRect box;
    bool loaded;
};
struct CLayout {
    std::vector<CBox> images;
    std::vector<CBox> texts;
};
CLayout PageLayout(const std::string& profile, const std::string& page) {
    IXMLDOMDocumentPtr doc;
    doc.CreateInstance(u"Msxml2.DOMDocument.4.0");
    EXPECT_TRUE(doc->load(PathToWide(page.c_str()).c_str()));
    IXMLDOMElementPtr script = doc->createElement(u"script");
    script->put_text(u"window.onload=function(){var r=[];function at(e){const b=e.getBoundingClientRect();"
                     u"return [Math.floor(b.left),Math.floor(b.top),Math.ceil(b.right),Math.ceil(b.bottom)];}"
                     u"for(const i of document.images)r.push(['i',i.getAttribute('src')].concat(at(i),"
                     u"[i.naturalWidth]).join(','));"
                     u"for(const t of document.querySelectorAll('span'))if(!t.children.length)"
                     u"r.push(['t',''].concat(at(t),[0]).join(','));"
                     u"document.documentElement.setAttribute('data-boxes',r.join(';'));}");
    doc->documentElement()->appendChild(script);
    const std::string probe = page.substr(0, page.rfind('/') + 1) + "probe.htm";
    doc->save(PathToWide(probe.c_str()).c_str());
    const QString dom =
        QString::fromUtf8(Chromium(profile, {"--virtual-time-budget=3000", "--dump-dom"}, probe));
    std::remove(probe.c_str());
    CLayout layout;
    const int at = dom.indexOf("data-boxes=\"");
    if (at < 0) return layout;
    const QString list = dom.mid(at + 12, dom.indexOf('"', at + 12) - at - 12);
    for (const QString& entry : list.split(';', Qt::SkipEmptyParts)) {
        const QStringList f = entry.split(',');
        if (f.size() != 7) continue;
        const CBox box = {
            f[1].toStdString(),
            QRect(QPoint(f[2].toInt(), f[3].toInt()), QPoint(f[4].toInt() - 1, f[5].toInt() - 1)),
            f[6].toInt() > 0};
        (f[0] == "i" ? layout.images : layout.texts).push_back(box);
    }
    return layout;
}

// The pixels at which two screenshots of one size differ.
std::vector<QPoint> Differences(const QImage& a, const QImage& b) {
    std::vector<QPoint> points;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) points.emplace_back(x, y);
    return points;
}

// The dark pixels of a picture: the ink of its text.
int Ink(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
}

QImage Screenshot(const std::string& path) {
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(Rendering, APageShowsItsImagesFromItsFilesFolderAndDiffersWithoutThemExactlyThere) {
    if (std::string(QM_CHROMIUM).empty()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps)";
    for (bool vertical : {false, true}) {
        const std::string direction = vertical ? "vertical" : "horizontal";
        SCOPED_TRACE(direction);
        CConversion run;
        storagetest::WriteBmp(run.folder + "p.bmp", 40, 30);
        storagetest::WriteBmp(run.folder + "q.bmp", 20, 20);
        WriteObjectFile(run.folder + "sheet-01.bin", SIZE{2500, 1500});
        run.Html(run.WritePrintFile(RenderedSheet(vertical).Build()), "page.htm");
        ASSERT_TRUE(run.written) << run.Messages();
        const std::string page = run.output, profile = run.folder + "chromium";

        const std::string here = std::filesystem::current_path().string() + "/";
        const std::string shot = here + "rendered_" + direction + ".png";
        const std::string shotWithout = here + "rendered_" + direction + "_without_files.png";
        std::remove(shot.c_str());
        std::remove(shotWithout.c_str());
        Chromium(profile, {QString::fromStdString("--screenshot=" + shot)}, page);
        const CLayout shown = PageLayout(profile, page);
        std::filesystem::rename(run.folder + "page.files", run.folder + "away.files");
        Chromium(profile, {QString::fromStdString("--screenshot=" + shotWithout)}, page);
        const CLayout gone = PageLayout(profile, page);
        const std::vector<CBox>& boxes = shown.images;
        const std::vector<CBox>& missing = gone.images;
        std::filesystem::rename(run.folder + "away.files", run.folder + "page.files");

        // Five images, each found through its backslashed source and only there.
        ASSERT_EQ(boxes.size(), 5u);
        ASSERT_EQ(missing.size(), 5u);
        const char* sources[] = {"page.files\\sheet-01o.png", "page.files\\p.bmp", "page.files\\q.bmp",
                                 "page.files\\page01m.png", "page.files\\page02m.png"};
        for (size_t i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE(sources[i]);
            EXPECT_EQ(boxes[i].src, sources[i]);
            EXPECT_TRUE(boxes[i].loaded);
            EXPECT_FALSE(missing[i].loaded);
        }
        const QImage with = Screenshot(shot), without = Screenshot(shotWithout);
        ASSERT_FALSE(with.isNull());
        ASSERT_EQ(with.size(), without.size());
        // The object's box shows its red presentation, the pictures their grey, the formulas
        // their black ink on white.
        EXPECT_GT(ShareOf(with.copy(boxes[0].box), qRgb(255, 0, 0)), 0.9);
        EXPECT_GT(ShareOf(with.copy(boxes[1].box), qRgb(0x80, 0x80, 0x80)), 0.9);
        EXPECT_GT(ShareOf(with.copy(boxes[2].box), qRgb(0x80, 0x80, 0x80)), 0.9);
        for (size_t i : {3u, 4u}) {
            SCOPED_TRACE(sources[i]);
            EXPECT_GE(boxes[i].box.width(), 20);
            EXPECT_GT(ShareOf(with.copy(boxes[i].box), qRgb(0, 0, 0)), 0.02);
            EXPECT_GT(ShareOf(with.copy(boxes[i].box), qRgb(255, 255, 255)), 0.5);
        }

        // Without the folder every image's place changes, and nothing else does: each run of
        // text shows the same text, and whatever else differs lies in an image's place. (A
        // formula that is missing takes a smaller place, so what follows it on its line moves;
        // a vertical page also moves its lines, as the browser stands missing images elsewhere
        // on their lines than loaded ones.)
        ASSERT_EQ(shown.texts.size(), 3u);
        ASSERT_EQ(gone.texts.size(), shown.texts.size());
        for (size_t i = 0; i < shown.texts.size(); ++i) {
            SCOPED_TRACE(i);
            const QRect& before = shown.texts[i].box;
            const QRect& after = gone.texts[i].box;
            if (!vertical) {
                // Horizontal lines start with their text, which nothing before it moves.
                EXPECT_EQ(before, after);
                EXPECT_TRUE(with.copy(before) == without.copy(after));
                continue;
            }
            // A moved line lands between pixels, and its text is smoothed anew: the same ink.
            EXPECT_LE(std::abs(before.width() - after.width()) + std::abs(before.height() - after.height()),
                      1);
            const int inkBefore = Ink(with.copy(before)), inkAfter = Ink(without.copy(after));
            EXPECT_GT(inkBefore, 20);
            EXPECT_NEAR(inkAfter, inkBefore, inkBefore / 5);
        }
        std::vector<int> changedIn(boxes.size(), 0);
        int elsewhere = 0;
        for (const QPoint& at : Differences(with, without)) {
            bool placed = false;
            for (const CLayout* layout : {&shown, &gone})
                for (const std::vector<CBox>* list : {&layout->images, &layout->texts})
                    for (const CBox& b : *list) placed = placed || b.box.contains(at);
            for (size_t i = 0; i < boxes.size(); ++i) changedIn[i] += boxes[i].box.contains(at);
            elsewhere += !placed;
        }
        EXPECT_EQ(elsewhere, 0);
        // The object and the pictures fill their boxes; a formula's ink goes.
        for (size_t i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE(sources[i]);
            const QRect& box = boxes[i].box;
            const double area = box.width() * box.height();
            const double drawn = i < 3 ? area : area * ShareOf(with.copy(box), qRgb(0, 0, 0));
            EXPECT_GT(changedIn[i], 0.8 * drawn);
        }
    }
}
