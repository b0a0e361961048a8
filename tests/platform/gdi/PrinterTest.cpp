// Printer contexts: the device they report for each paper, and PDF jobs checked with poppler's
// pdfinfo; one page is rendered with pdftoppm to <build>/tests/platform/gdi/printer_page-1.png.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "platform/gdi/print/Printer.h"
#include "tests/platform/gdi/GdiTestUtil.h"

#include <sys/stat.h>

#include <cmath>

namespace {

// The base folder comes from QM_TEST_TMP, or from the system's temporary folder when that is
// unset. The tests use fixed file names in it, so files of an earlier run may still be there.
QString TempDir() {
    QString dir = qEnvironmentVariable("QM_TEST_TMP", QDir::tempPath()) + "/printer";
    QDir().mkpath(dir);
    return dir;
}

// DM_PRINTQUALITY is flagged only for a nonzero dpi, so the default of 0 means "not asked" and
// leaves the context at kDefaultPrinterDpi, not at a resolution of zero.
DEVMODEA Paper(short code, short orientation, short dpi = 0) {
    DEVMODEA dm{};
    dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION | (dpi ? DM_PRINTQUALITY : 0);
    dm.dmPaperSize = code, dm.dmOrientation = orientation, dm.dmPrintQuality = dpi;
    return dm;
}

// An empty string stands for a tool that cannot be started, runs longer than 30 seconds or exits
// with an error. Callers don't get the reason; they notice it by the missing result, such as a
// page count of 0 or a null image.
QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct PdfInfo {
    int pages = 0;
    double w = 0, h = 0; // points
};
// Each value is matched on its own in pdfinfo's printed text, and one that isn't found stays 0. A
// missing tool therefore shows up as zero pages in the caller's check, not as an error here.
PdfInfo ReadPdfInfo(const QString& file) {
    PdfInfo info;
    const QString out = RunTool("pdfinfo", {file});
    auto m = QRegularExpression("Pages:\\s+(\\d+)").match(out);
    if (m.hasMatch()) info.pages = m.captured(1).toInt();
    m = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(out);
    if (m.hasMatch()) info.w = m.captured(1).toDouble(), info.h = m.captured(2).toDouble();
    return info;
}

// An inch is 254 tenths of a millimetre and 72 points, so the 2570 of B4's short side gives about
// 728.5 points.
double Points(int tenthsOfMm) {
    return tenthsOfMm / 254.0 * 72.0;
}

// A frame around the printable area and the page number in the middle, in 0.1 mm.
void DrawPage(CDC& dc, int page) {
    // In this mode y grows upward from the top of the sheet, so everything on the page has a
    // negative y.
    dc.SetMapMode(MM_LOMETRIC);
    // HORZSIZE and VERTSIZE are whole millimetres, so times 10 they are in the units of the map
    // mode: 257 mm becomes 2570.
    const int w = dc.GetDeviceCaps(HORZSIZE) * 10, h = dc.GetDeviceCaps(VERTSIZE) * 10;
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(100, -100, w - 100, -(h - 100));
    LOGFONTA lf{};
    // A negative height asks for the em size instead of the cell height: 150 units are 15 mm here.
    lf.lfHeight = -150;
    std::strcpy(lf.lfFaceName, "Times New Roman");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    char text[32];
    std::snprintf(text, sizeof text, "Page %d", page);
    dc.TextOut(w / 2 - 300, -h / 2, text, (int)std::strlen(text));
    std::strcpy(lf.lfFaceName, Ansi("ＭＳ 明朝").c_str());
    CFont mincho;
    mincho.CreateFontIndirect(&lf);
    dc.SelectObject(&mincho);
    const std::string japanese = Ansi("問題１　次の式を計算せよ。");
    dc.TextOut(w / 2 - 300, -h / 2 - 250, japanese.c_str(), (int)japanese.size());
    // The variable old holds the font from before the first selection, so this one call takes both
    // local fonts out of the context before their destructors run.
    dc.SelectObject(old);
}

// Width and height are already swapped for landscape, so a test compares them directly without
// looking at the orientation.
struct PaperCase {
    short code, orientation;
    int w, h; // 0.1 mm, as printed
};
// B4 and B5 are the JIS sizes: B4 is 257 x 364 mm here, where ISO B4 would be 250 x 353 mm.
const PaperCase kPaperCases[] = {
    {DMPAPER_A4, DMORIENT_PORTRAIT, 2100, 2970}, {DMPAPER_A4, DMORIENT_LANDSCAPE, 2970, 2100},
    {DMPAPER_B4, DMORIENT_PORTRAIT, 2570, 3640}, {DMPAPER_B4, DMORIENT_LANDSCAPE, 3640, 2570},
    {DMPAPER_B5, DMORIENT_PORTRAIT, 1820, 2570}, {DMPAPER_B5, DMORIENT_LANDSCAPE, 2570, 1820},
};

TEST(Printer, ReportsResolutionSizeAndOffsetsOfEachPaper) {
    for (const PaperCase& c : kPaperCases) {
        SCOPED_TRACE(testing::Message() << "paper " << c.code << " orientation " << c.orientation);
        DEVMODEA dm = Paper(c.code, c.orientation);
        CDC dc;
        ASSERT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, &dm));
        EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), kDefaultPrinterDpi);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), kDefaultPrinterDpi);
        const int pxW = (int)std::lround(c.w / 254.0 * kDefaultPrinterDpi);
        const int pxH = (int)std::lround(c.h / 254.0 * kDefaultPrinterDpi);
        // One pixel of tolerance lets the device round the paper size differently from lround
        // above.
        EXPECT_NEAR(dc.GetDeviceCaps(PHYSICALWIDTH), pxW, 1);
        EXPECT_NEAR(dc.GetDeviceCaps(PHYSICALHEIGHT), pxH, 1);
        // A PDF sheet is printable to its edges.
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(PHYSICALWIDTH));
        EXPECT_EQ(dc.GetDeviceCaps(VERTRES), dc.GetDeviceCaps(PHYSICALHEIGHT));
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 0);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETY), 0);
        EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), c.w / 10);
        EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), c.h / 10);
    }
    // No paper named, or the printer's choice (code 0): a PDF sheet is A4.
    for (DWORD fields : {0u, (DWORD)DM_PAPERSIZE}) {
        DEVMODEA dm{};
        dm.dmFields = fields;
        CDC dc;
        ASSERT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, &dm));
        EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 210);
        EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 297);
    }
    SIZE b4;
    ASSERT_TRUE(GetPaperSize(DMPAPER_B4, &b4));
    EXPECT_EQ(b4.cx, 2570);
    EXPECT_EQ(b4.cy, 3640);
    // Code 0 has no size of its own. The fallback to A4 shown above belongs to creating the
    // context, not to this lookup.
    EXPECT_FALSE(GetPaperSize(0, &b4));
}

// Requests of 150 and 600 come back unchanged, 1200 is cut to kMaxPrinterDpi and 10 is raised to
// 72. A caller must read LOGPIXELSX back and not count on the value it asked for.
TEST(Printer, ResolutionComesFromTheSettingsWithinBounds) {
    const struct {
        short asked;
        int got;
    } cases[] = {{150, 150}, {600, 600}, {1200, kMaxPrinterDpi}, {10, 72}};
    for (auto c : cases) {
        DEVMODEA dm = Paper(DMPAPER_A4, DMORIENT_PORTRAIT, c.asked);
        CDC dc;
        ASSERT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, &dm));
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), c.got) << c.asked;
    }
}

TEST(Printer, PrintsThreePagesToPdf) {
    const QString file = TempDir() + "/three.pdf";
    // Without this, a file left by an earlier run could satisfy the checks below even if this job
    // wrote nothing.
    QFile::remove(file);
    DEVMODEA dm = Paper(DMPAPER_B4, DMORIENT_PORTRAIT, 100);
    CDC dc;
    // The output file is passed as the port here, and StartDoc gets only a title. The landscape
    // test takes the other way and names the file in DOCINFOA.
    ASSERT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, QFile::encodeName(file).constData(), &dm));
    ASSERT_GT(dc.StartDoc(Ansi("三ページ").c_str()), 0);
    for (int page = 1; page <= 3; ++page) {
        ASSERT_GT(dc.StartPage(), 0);
        DrawPage(dc, page);
        ASSERT_GT(dc.EndPage(), 0);
    }
    ASSERT_GT(dc.EndDoc(), 0);

    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 the
    // file must have mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "a plain file, not a temporary one";
    const PdfInfo info = ReadPdfInfo(file);
    ASSERT_EQ(info.pages, 3) << "pdfinfo (poppler-utils) missing or the file is damaged";
    EXPECT_NEAR(info.w, Points(2570), 1.0);
    EXPECT_NEAR(info.h, Points(3640), 1.0);

    // The first page as a picture: the frame's ink stands 1 cm inside the edges.
    const QString png = QDir::currentPath() + "/printer_page";
    // pdftoppm appends the page number to the prefix, hence "-1.png" below. The tool's result is
    // not looked at here, since a failure leaves no picture to load, provided no earlier one is
    // there.
    RunTool("pdftoppm", {"-png", "-r", "50", "-f", "1", "-l", "1", file, png});
    QImage img(png + "-1.png");
    ASSERT_FALSE(img.isNull());
    // 10 mm at 50 dpi is 19.7 pixels, so the inset is 20. The frame's top line is looked for in
    // rows 18 to 22 of the middle column, and row 10 of that column must be blank.
    const int inset = (int)std::lround(10 / 25.4 * 50);
    auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    bool top = false;
    for (int y = inset - 2; y <= inset + 2; ++y) top = top || dark(img.width() / 2, y);
    EXPECT_TRUE(top);
    EXPECT_FALSE(dark(img.width() / 2, inset / 2));
}

TEST(Printer, LandscapePdfHasItsPagesTurned) {
    const QString file = TempDir() + "/landscape.pdf";
    DEVMODEA dm = Paper(DMPAPER_B5, DMORIENT_LANDSCAPE, 72);
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, &dm));
    DOCINFOA di{sizeof(DOCINFOA), "landscape", nullptr, nullptr, 0};
    // The encoded name needs a variable of its own, because lpszOutput only points into it and it
    // must live until StartDoc.
    const QByteArray out = QFile::encodeName(file);
    di.lpszOutput = out.constData();
    ASSERT_GT(dc.StartDoc(&di), 0);
    ASSERT_GT(dc.StartPage(), 0);
    DrawPage(dc, 1);
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);
    const PdfInfo info = ReadPdfInfo(file);
    EXPECT_EQ(info.pages, 1);
    // The page itself must be wider than it is tall, with B5's long side as its width.
    EXPECT_NEAR(info.w, Points(2570), 1.0);
    EXPECT_NEAR(info.h, Points(1820), 1.0);
}

// A job that fails or is aborted leaves the file that was there; calls out of order fail.
TEST(Printer, FailedAndAbortedJobsKeepTheOldFile) {
    const QString file = TempDir() + "/keep.pdf";
    {
        // The inner block closes the file, so the old bytes are on disk before the job starts.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the old file");
    }
    DEVMODEA dm = Paper(DMPAPER_A4, DMORIENT_PORTRAIT, 72);
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, QFile::encodeName(file).constData(), &dm));
    EXPECT_EQ(dc.StartPage(), SP_ERROR); // no job yet
    EXPECT_EQ(dc.EndDoc(), SP_ERROR);
    dc.Rectangle(0, 0, 10, 10); // outside a page: nothing to draw on, and no harm
    ASSERT_GT(dc.StartDoc("aborted"), 0);
    // A second StartDoc is refused but doesn't end the first job, as the StartPage after it still
    // succeeds.
    EXPECT_EQ(dc.StartDoc("twice"), SP_ERROR);
    ASSERT_GT(dc.StartPage(), 0);
    EXPECT_EQ(dc.StartPage(), SP_ERROR);
    DrawPage(dc, 1);
    // The job is aborted with a page open and drawn on, so there is output to throw away.
    EXPECT_GT(dc.AbortDoc(), 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the old file"));
    // A leftover working file would be a dot file beside the target. QDir::Hidden is needed, or
    // the listing would skip such names and the check would pass regardless.
    EXPECT_EQ(QDir(TempDir()).entryList({".keep.pdf*"}, QDir::Hidden | QDir::Files).size(), 0);

    // A folder that is not there fails at the start of the job.
    CDC bad;
    const QByteArray missing = QFile::encodeName(TempDir() + "/no/such/folder/x.pdf");
    // Creating the context succeeds even with a folder that doesn't exist; only StartDoc reports
    // it.
    ASSERT_TRUE(bad.CreateDC(nullptr, PDF_PRINTER_NAME, missing.constData(), &dm));
    EXPECT_EQ(bad.StartDoc("x"), SP_ERROR);
    // A PDF job needs a file.
    CDC nofile;
    ASSERT_TRUE(nofile.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, &dm));
    EXPECT_EQ(nofile.StartDoc("x"), SP_ERROR);
    // A printer that is not there gives no context.
    CDC unknown;
    EXPECT_FALSE(unknown.CreateDC(nullptr, "no such printer", nullptr, &dm));
}

} // namespace
