// Written pages as a browser shows them: headless Chromium lays a page out, horizontal and
// vertical. Every img loads its file through the page's "name.files\file" source, and none
// does once the ".files" folder is moved away; the screenshot shows each picture where its
// box stands. The screenshots stay in the test's build folder.
#include "tests/sheet_editor/export/ExportTestUtil.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>

using namespace exporttest;

namespace {

const int kWidth = 900, kHeight = 700;

// A page of text with two pictures, two formulas and an object.
CPrintFileBuilder RenderedSheet(bool vertical) {
    CPrintFileBuilder b;
    b.m_vertical = vertical;
    CPartWriter p;
    p.Text(u"図と式：").Picture(u"p.bmp", u"30mm", u"20mm");
    p.Formula(u"<mfrac><mrow><mi>x</mi><mo>+</mo><mn>1</mn></mrow><msup><mi>x</mi><mn>2</mn></msup></mfrac>")
        .EndLine();
    p.Text(u"物体：").Object(u"sheet-01.bin", u"25mm", u"15mm").EndLine();
    p.Text(u"二枚目：").Picture(u"q.bmp", u"20mm", u"20mm");
    p.Formula(u"<msqrt><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow></msqrt>").EndLine();
    p.Text(u"おわり。End of the page.").EndLine();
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

// Where the page's images stand as Chromium lays it out, and whether each one loaded: a copy of
// the page beside it with a script that writes them into the document, read back from its DOM.
struct CImageBox {
    std::string src;
    QRect box;
    bool loaded;
};
std::vector<CImageBox> ImageBoxes(const std::string& profile, const std::string& page) {
    IXMLDOMDocumentPtr doc;
    doc.CreateInstance(u"Msxml2.DOMDocument.4.0");
    EXPECT_TRUE(doc->load(PathToWide(page.c_str()).c_str()));
    IXMLDOMElementPtr script = doc->createElement(u"script");
    script->put_text(u"window.onload=function(){var r=[];for(const i of document.images){"
                     u"const b=i.getBoundingClientRect();r.push([i.getAttribute('src'),Math.floor(b.left),"
                     u"Math.floor(b.top),Math.ceil(b.right),Math.ceil(b.bottom),i.naturalWidth].join(','));}"
                     u"document.documentElement.setAttribute('data-boxes',r.join(';'));}");
    doc->documentElement()->appendChild(script);
    const std::string probe = page.substr(0, page.rfind('/') + 1) + "probe.htm";
    doc->save(PathToWide(probe.c_str()).c_str());
    const QString dom =
        QString::fromUtf8(Chromium(profile, {"--virtual-time-budget=3000", "--dump-dom"}, probe));
    std::remove(probe.c_str());
    std::vector<CImageBox> boxes;
    const int at = dom.indexOf("data-boxes=\"");
    if (at < 0) return boxes;
    const QString list = dom.mid(at + 12, dom.indexOf('"', at + 12) - at - 12);
    for (const QString& entry : list.split(';', Qt::SkipEmptyParts)) {
        const QStringList f = entry.split(',');
        if (f.size() != 6) continue;
        boxes.push_back(
            {f[0].toStdString(),
             QRect(QPoint(f[1].toInt(), f[2].toInt()), QPoint(f[3].toInt() - 1, f[4].toInt() - 1)),
             f[5].toInt() > 0});
    }
    return boxes;
}

} // namespace

TEST(Rendering, EveryImageOfAPageLoadsFromItsFilesFolder) {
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

        const std::string shot = "rendered_" + direction + ".png";
        std::remove(shot.c_str());
        const std::string here = std::filesystem::current_path().string() + "/";
        Chromium(profile, {QString::fromStdString("--screenshot=" + here + shot)}, page);
        const std::vector<CImageBox> boxes = ImageBoxes(profile, page);
        std::filesystem::rename(run.folder + "page.files", run.folder + "away.files");
        const std::vector<CImageBox> missing = ImageBoxes(profile, page);
        std::filesystem::rename(run.folder + "away.files", run.folder + "page.files");

        // Five images, each found through its backslashed source and only there.
        ASSERT_EQ(boxes.size(), 5u);
        ASSERT_EQ(missing.size(), 5u);
        const char* sources[] = {"page.files\\p.bmp", "page.files\\page01m.png", "page.files\\sheet-01o.png",
                                 "page.files\\q.bmp", "page.files\\page02m.png"};
        for (size_t i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE(sources[i]);
            EXPECT_EQ(boxes[i].src, sources[i]);
            EXPECT_TRUE(boxes[i].loaded);
            EXPECT_FALSE(missing[i].loaded);
        }
        QImage with(QString::fromStdString(shot));
        ASSERT_FALSE(with.isNull());
        with = with.convertToFormat(QImage::Format_RGB32);
        // The object's box shows its red presentation, the pictures their grey, the formulas
        // their black ink on white.
        EXPECT_GT(ShareOf(with.copy(boxes[2].box), qRgb(255, 0, 0)), 0.9);
        EXPECT_GT(ShareOf(with.copy(boxes[0].box), qRgb(0x80, 0x80, 0x80)), 0.9);
        EXPECT_GT(ShareOf(with.copy(boxes[3].box), qRgb(0x80, 0x80, 0x80)), 0.9);
        for (size_t i : {1u, 4u}) {
            SCOPED_TRACE(sources[i]);
            EXPECT_GE(boxes[i].box.width(), 20);
            EXPECT_GT(ShareOf(with.copy(boxes[i].box), qRgb(0, 0, 0)), 0.02);
            EXPECT_GT(ShareOf(with.copy(boxes[i].box), qRgb(255, 255, 255)), 0.5);
        }
    }
}
