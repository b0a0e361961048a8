// Printer contexts on Qt's printing. The drawing layer is pixel-exact on images (every pixel goes
// through the binary raster operation), so a page is drawn into an image at the printer's
// resolution and that image is what the printer receives.
#include "platform/gdi/print/Printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/win/CodePage.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace gdi {
namespace {

// Owned by the DC through dc->job. A non-null painter means a document is open, inPage that a page
// image is waiting for EndPage, and a non-empty temp that there is a file to delete if the job
// fails. printer is declared before painter, so it outlives the painter drawing on it.
struct PrintJob : DeviceJob {
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<QPainter> painter;
    bool pdf = false;
    QString output; // the PDF file the job is for
    QString temp;   // where it is written until EndDoc
    int pages = 0;
    bool inPage = false;

    // Drops whatever is open and leaves the object ready for another StartDocA; a second call
    // finds nothing to do. A real printer is aborted before the painter ends, because ending first
    // would complete the job.
    void Abandon() {
        if (painter && painter->isActive()) {
            if (!pdf) printer.abort();
            painter->end();
        }
        painter.reset();
        // Must follow painter->end(), which still writes to this file.
        if (!temp.isEmpty()) QFile::remove(temp);
        temp.clear();
        inPage = false;
    }
    ~PrintJob() override { Abandon(); }
};

struct Paper {
    short code;
    QPageSize::PageSizeId id;
    LONG w, h; // 0.1 mm, portrait
};
const Paper kPapers[] = {
    {DMPAPER_LETTER, QPageSize::Letter, 2159, 2794}, {DMPAPER_A3, QPageSize::A3, 2970, 4200},
    {DMPAPER_A4, QPageSize::A4, 2100, 2970},         {DMPAPER_A5, QPageSize::A5, 1480, 2100},
    {DMPAPER_B4, QPageSize::JisB4, 2570, 3640},      {DMPAPER_B5, QPageSize::JisB5, 1820, 2570},
};

// Both calls count the terminator because the length given is -1: "AB" gives 3, and n - 1 leaves 2
// characters. A count of 0 becomes an empty string.
QString FromAnsi(LPCSTR s) {
    if (!s || !*s) return QString();
    int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
    std::u16string w((size_t)std::max(n, 1), u'\0');
    n = MultiByteToWideChar(CP_ACP, 0, s, -1, w.data(), n);
    return QString::fromUtf16(w.data(), std::max(n - 1, 0));
}

// Paths are bytes for the system, as CFile passes them.
QString FromPath(LPCSTR s) {
    return s && *s ? QFile::decodeName(QByteArray(s)) : QString();
}

// Null for a handle without a DC and for a DC whose job is not a print job. out is set either way,
// so callers may use it once the result is non-null.
PrintJob* JobOf(HDC hdc, DC** out = nullptr) {
    DC* dc = AsDC(hdc);
    if (out) *out = dc;
    return dc ? dynamic_cast<PrintJob*>(dc->job.get()) : nullptr;
}

// A PDF page takes the paper's exact size, A4 unless told (Qt keeps page sizes in whole
// points, which would make a JIS B4 sheet 0.2 mm too wide); a printer its own paper of that
// name. The answer is the exact sheet in 0.1 mm, as printed, or 0 x 0 for the printer's own.
SIZE ApplySettings(QPrinter& p, const DEVMODEA* dm, bool pdf) {
    // With no settings f is 0, and every use of dm below is behind a flag test, so a null dm is
    // not read.
    const DWORD f = dm ? dm->dmFields : 0;
    int dpi = kDefaultPrinterDpi;
    if ((f & DM_PRINTQUALITY) && dm->dmPrintQuality > 0) dpi = dm->dmPrintQuality;
    p.setResolution(std::clamp(dpi, 72, kMaxPrinterDpi));

    SIZE exact{0, 0};
    const Paper* named = nullptr;
    // An explicit sheet needs both sides and wins over a paper code.
    if ((f & DM_PAPERWIDTH) && (f & DM_PAPERLENGTH) && dm->dmPaperWidth > 0 && dm->dmPaperLength > 0) {
        exact = SIZE{dm->dmPaperWidth, dm->dmPaperLength};
    } else {
        // Code 0 matches no table entry, so a printer given no paper keeps its own page size.
        const short code = (f & DM_PAPERSIZE) && dm->dmPaperSize ? dm->dmPaperSize : pdf ? DMPAPER_A4 : 0;
        for (const Paper& k : kPapers)
            if (k.code == code) named = &k;
        if (named) exact = SIZE{named->w, named->h};
    }
    if (named && !pdf)
        p.setPageSize(QPageSize(named->id));
    else if (exact.cx > 0)
        p.setPageSize(QPageSize(QSizeF(exact.cx / 10.0, exact.cy / 10.0), QPageSize::Millimeter, QString(),
                                QPageSize::ExactMatch));
    const bool landscape = (f & DM_ORIENTATION) && dm->dmOrientation == DMORIENT_LANDSCAPE;
    if (landscape)
        p.setPageOrientation(QPageLayout::Landscape);
    else if (f & DM_ORIENTATION && dm->dmOrientation == DMORIENT_PORTRAIT)
        p.setPageOrientation(QPageLayout::Portrait);
    // Swapped only after setPageSize, which takes the portrait size and leaves the turning to the
    // orientation. Landscape A4 goes from 2100 x 2970 to 2970 x 2100.
    if (landscape) std::swap(exact.cx, exact.cy);

    // As close to the edge as the printer goes: nothing for PDF.
    p.setFullPage(false);
    if (!p.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter))
        p.setPageMargins(p.pageLayout().minimumMargins(), p.pageLayout().units());
    return pdf ? exact : SIZE{0, 0};
}

} // namespace
} // namespace gdi

using namespace gdi;

// tenthsOfMm may be null to ask just whether the code is known; it is left untouched when the
// answer is FALSE.
BOOL GetPaperSize(short paperCode, SIZE* tenthsOfMm) {
    for (const Paper& k : kPapers)
        if (k.code == paperCode) {
            if (tenthsOfMm) *tenthsOfMm = SIZE{k.w, k.h};
            return TRUE;
        }
    return FALSE;
}

// An output file or the PDF name selects PDF. Otherwise an unknown named printer fails, while a
// missing default printer falls back to PDF. The PDF name without a file is accepted here, since
// StartDocA can still supply one.
HDC CreateDCA(LPCSTR, LPCSTR device, LPCSTR output, const DEVMODEA* dm) {
    EnsureGuiApp();
    auto job = std::make_unique<PrintJob>();
    const QString name = FromAnsi(device);
    job->output = FromPath(output);
    job->pdf = !job->output.isEmpty() || name == QLatin1String(PDF_PRINTER_NAME);
    if (!job->pdf) {
        QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
        if (info.isNull() && !name.isEmpty()) return nullptr;
        if (info.isNull())
            job->pdf = true;
        else
            job->printer.setPrinterName(info.printerName());
    }
    if (job->pdf) job->printer.setOutputFormat(QPrinter::PdfFormat);
    const SIZE exact = ApplySettings(job->printer, dm, job->pdf);

    const int dpi = job->printer.resolution();
    QRect paper = job->printer.paperRect(QPrinter::DevicePixel).toAlignedRect();
    QRect page = job->printer.pageRect(QPrinter::DevicePixel).toAlignedRect();
    // 254 tenths of a millimetre make an inch: A4 at 300 dpi is 2100 * 300 / 254 = 2480 by 3508
    // pixels. Printable area and sheet are then the same, so paperOffset is 0.
    if (exact.cx > 0 && exact.cy > 0)
        page = paper =
            QRect(0, 0, (int)std::lround(exact.cx * dpi / 254.0), (int)std::lround(exact.cy * dpi / 254.0));
    if (dpi <= 0 || page.isEmpty()) return nullptr;

    auto* dc = new DC(OBJ_DC);
    dc->technology = DT_RASPRINTER;
    dc->dpiX = dc->dpiY = dpi;
    dc->horzRes = page.width(), dc->vertRes = page.height();
    dc->paper = SIZE{paper.width(), paper.height()};
    dc->paperOffset = POINT{page.left() - paper.left(), page.top() - paper.top()};
    dc->job = std::move(job);
    Register(dc);
    return reinterpret_cast<HDC>(dc);
}

// Fails while a document is already open. An output file named here stays with the job, which
// remains a PDF job for later documents too.
int StartDocA(HDC hdc, const DOCINFOA* di) {
    PrintJob* job = JobOf(hdc);
    if (!job || job->painter) return SP_ERROR;
    if (di && di->lpszOutput && *di->lpszOutput) job->output = FromPath(di->lpszOutput), job->pdf = true;
    QPrinter& p = job->printer;
    if (job->pdf) {
        if (job->output.isEmpty()) return SP_ERROR;
        if (p.outputFormat() != QPrinter::PdfFormat) {
            // Keep the page set up for the printer when the job turns into a file.
            const QPageLayout layout = p.pageLayout();
            // The DC's pixel size was fixed from this resolution in CreateDCA; at another one the
            // page images would no longer fit the page.
            const int dpi = p.resolution();
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setPageLayout(layout);
            p.setResolution(dpi);
        }
        const QFileInfo target(job->output);
        // In the target's own directory, because rename cannot move a file between file systems.
        // For out.pdf the name is .out.pdf. plus a random ending.
        QTemporaryFile tmp(target.absolutePath() + QLatin1String("/.") + target.fileName() +
                           QLatin1String(".XXXXXX"));
        // tmp goes out of scope before the printer writes, so the file has to outlive the object.
        tmp.setAutoRemove(false);
        if (!tmp.open()) return SP_ERROR;
        // The mask can be read only by replacing it, hence the two calls. A mask of 022 gives the
        // file mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(tmp.handle(), 0666 & ~mask); // as a plain new file, not a temporary one's 0600
        job->temp = tmp.fileName();
        tmp.close();
        p.setOutputFileName(job->temp);
    }
    p.setDocName(di ? FromAnsi(di->lpszDocName) : QString());
    job->painter = std::make_unique<QPainter>();
    if (!job->painter->begin(&p)) {
        job->Abandon();
        return SP_ERROR;
    }
    job->painter->setRenderHint(QPainter::LosslessImageRendering); // no JPEG around the text
    job->pages = 0;
    return 1;
}

int StartPage(HDC hdc) {
    DC* dc;
    PrintJob* job = JobOf(hdc, &dc);
    if (!job || !job->painter || job->inPage) return SP_ERROR;
    // Beginning the painter already opened the first page, so a new one is asked for from the
    // second on. pages counts finished pages and is raised in EndPage.
    if (job->pages > 0 && !job->printer.newPage()) return SP_ERROR;
    auto img = std::make_unique<QImage>(dc->horzRes, dc->vertRes, QImage::Format_RGB32);
    if (img->isNull()) return SP_ERROR;
    img->fill(0xFFFFFFFFu);
    dc->ownImage = std::move(img);
    job->inPage = true;
    return 1;
}

int EndPage(HDC hdc) {
    DC* dc;
    PrintJob* job = JobOf(hdc, &dc);
    if (!job || !job->inPage || !dc->ownImage) return SP_ERROR;
    QImage page = std::move(*dc->ownImage);
    dc->ownImage.reset();
    job->inPage = false;
    // The image has the printer's resolution and covers the printable area, whose corner is the
    // painter's origin because full-page mode is off.
    job->painter->drawImage(QPoint(0, 0), page);
    ++job->pages;
    return 1;
}

// Closes a page left open, then ends the painter so that the PDF is complete before it takes the
// target's name. On failure Abandon deletes the temporary file and the target stays as it was.
int EndDoc(HDC hdc) {
    DC* dc;
    PrintJob* job = JobOf(hdc, &dc);
    if (!job || !job->painter) return SP_ERROR;
    if (job->inPage) EndPage(hdc);
    const bool ok = job->painter->end();
    job->painter.reset();
    if (!ok) {
        job->Abandon();
        return SP_ERROR;
    }
    if (job->pdf) {
        if (std::rename(QFile::encodeName(job->temp).constData(),
                        QFile::encodeName(job->output).constData()) != 0) {
            job->Abandon();
            return SP_ERROR;
        }
        // The file now belongs to the caller under its final name; a later Abandon has nothing to
        // delete.
        job->temp.clear();
    }
    return 1;
}

// Succeeds on a printer DC even with no document open. The unfinished page is dropped without
// being drawn.
int AbortDoc(HDC hdc) {
    DC* dc;
    PrintJob* job = JobOf(hdc, &dc);
    if (!job) return SP_ERROR;
    dc->ownImage.reset();
    job->Abandon();
    return 1;
}

// initData is cast unchecked, so it must be null or point to this layer's DEVMODEA.
BOOL CDC::CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData) {
    return Attach(::CreateDCA(driver, device, output, static_cast<const DEVMODEA*>(initData)));
}

// lpszOutput stays null, so the output chosen in CreateDC remains in force.
int CDC::StartDoc(LPCSTR docName) {
    DOCINFOA di{};
    di.cbSize = sizeof di;
    di.lpszDocName = docName;
    return ::StartDocA(m_hDC, &di);
}

int CDC::StartDoc(const DOCINFOA* di) {
    return ::StartDocA(m_hDC, di);
}

int CDC::StartPage() {
    // The :: is needed here and in the wrappers around it: the member of the same name hides the
    // global function.
    return ::StartPage(m_hDC);
}

int CDC::EndPage() {
    return ::EndPage(m_hDC);
}

int CDC::EndDoc() {
    return ::EndDoc(m_hDC);
}

int CDC::AbortDoc() {
    return ::AbortDoc(m_hDC);
}
