// What poppler's tools say of a PDF: its pages and their size, and a page rendered to PNG.
#pragma once
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace pdftest {

inline QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct PdfInfo {
    int pages = 0;
    double w = 0, h = 0; // points
};
inline PdfInfo ReadPdfInfo(const QString& file) {
    PdfInfo info;
    const QString out = RunTool("pdfinfo", {file});
    auto m = QRegularExpression("Pages:\\s+(\\d+)").match(out);
    if (m.hasMatch()) info.pages = m.captured(1).toInt();
    m = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(out);
    if (m.hasMatch()) info.w = m.captured(1).toDouble(), info.h = m.captured(2).toDouble();
    return info;
}

// Page n (1-based) at the resolution, written to <name>.png and read back.
inline QImage RenderPdfPage(const QString& pdf, int page, int dpi, const QString& name) {
    const QString n = QString::number(page);
    RunTool("pdftoppm", {"-r", QString::number(dpi), "-png", "-f", n, "-l", n, "-singlefile", pdf, name});
    return QImage(name + ".png").convertToFormat(QImage::Format_RGB32);
}

} // namespace pdftest
