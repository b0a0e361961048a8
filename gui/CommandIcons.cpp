/*
 * Supplies pictures for command numbers from several sources. CommandIconImage tries them in
 * order: a formula template for group buttons and template choices, the desktop icon theme if
 * asked for, then the program's own drawing. Own drawings go through DrawCommandIcon, which sets
 * up a Canvas, lets the switch in DrawOwn paint on a 16 x 16 grid and returns a null image for a
 * number without a drawing. Templates, own drawings and the hover buttons pass through
 * CachedCommandPicture, while theme icons do not.
 */
#include "gui/CommandIcons.h"

#include "gui/CommandIconCache.h"
#include "gui/FormulaTemplates.h"
#include "gui/PickerTables.h"

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cstring>

namespace {

const QColor kInk(0x30, 0x30, 0x30);
const QColor kBlue(0x2a, 0x6f, 0xc9);
const QColor kRed(0xc8, 0x2a, 0x2a);
const QColor kYellow(0xf2, 0xc6, 0x2e);
const QColor kGreen(0x2e, 0x8b, 0x3e);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kShade(0xd8, 0xd8, 0xd8);

struct ThemeName {
    // Several numbers may share a name, as 57666 and 57670 do; a number without an entry gets no
    // theme icon unless kTurned leads to one that has.
    UINT id;
    const char* name;
};
const ThemeName kThemeNames[] = {
    {57600, "document-new"},
    {57601, "document-open"},
    {57603, "document-save"},
    {57604, "document-save-as"},
    {57605, "document-page-setup"},
    {57607, "document-print"},
    {57609, "document-print-preview"},
    {57665, "application-exit"},
    {57643, "edit-undo"},
    {57644, "edit-redo"},
    {57635, "edit-cut"},
    {57634, "edit-copy"},
    {57637, "edit-paste"},
    {57632, "edit-delete"},
    {32997, "edit-select-all"},
    {57664, "help-about"},
    {57666, "help-contents"},
    {57670, "help-contents"},
    {32889, "zoom-in"},
    {32787, "format-text-bold"},
    {32788, "format-text-italic"},
    {32789, "format-text-underline"},
    {32855, "format-text-strikethrough"},
    {377, "format-justify-left"},
    {382, "format-justify-center"},
    {378, "format-justify-right"},
    {381, "format-justify-fill"},
};

// The vertical alignments are the horizontal ones turned a quarter clockwise.
struct Turned {
    UINT id, from;
};
// No source number here is itself a turned one, so the recursion in DrawCommandIcon and
// CommandIconImage ends after one step. A new pair has to keep that, or a loop could follow.
const Turned kTurned[] = {{379, 377}, {380, 378}, {384, 382}, {385, 381}, {386, 383}, {388, 387}};

// The picture of a template group's button: its most telling template.
struct GroupPicture {
    UINT command, templateId;
};
// CommandIconImage looks here first, so a command in this table gets its template even if the
// theme or DrawOwn knows the number.
const GroupPicture kGroupPictures[] = {
    {32839, 159}, {32999, 431}, {32835, 180}, {32838, 184}, {32840, 185}, {32841, 196}, {32998, 391},
    {32842, 201}, {32843, 213}, {32844, 217}, {32845, 220}, {32846, 221}, {32847, 231}, {32848, 246},
};

// Draws on a 16 x 16 grid scaled to the picture.
class Canvas {
public:
    // The scale makes one unit a sixteenth of each side: at 32 x 32 a pen of width 1 is 2 pixels
    // thick, at 16 x 15 the units are slightly flatter than wide. image is declared before p, so
    // the painter is destroyed while its image still exists.
    Canvas(int w, int h) : image(w, h, QImage::Format_ARGB32_Premultiplied), p() {
        image.fill(Qt::transparent);
        p.begin(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(w / 16.0, h / 16.0);
    }
    QImage Done() {
        // Painting has to end before the image is handed out; after this call the canvas takes no
        // further drawing.
        p.end();
        return image;
    }

    void Pen(const QColor& c, double width = 1.0) {
        // Square caps lengthen a line by half its width at both ends. The brush is left alone, so
        // shapes drawn afterwards are filled with whatever brush was set last.
        p.setPen(QPen(c, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    }
    void Box(const QRectF& r, const QColor& fill, const QColor& line = kInk, double width = 1.0) {
        // Coordinates ending in .5 keep one-unit lines sharp: an edge at 1.5 covers 1 to 2, one
        // whole pixel at 16 x 16. Pen and brush stay set after the call.
        Pen(line, width);
        p.setBrush(fill);
        p.drawRect(r);
    }
    void Line(double x1, double y1, double x2, double y2, const QColor& c = kInk, double width = 1.0) {
        Pen(c, width);
        p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    // A sheet of paper with a folded corner.
    void Page(double x, double y, double w, double h) {
        QPainterPath path;
        // The outline cuts off the top right corner by 3 units on both sides, and the two lines
        // after it draw the folded part inside.
        path.moveTo(x, y);
        path.lineTo(x + w - 3, y);
        path.lineTo(x + w, y + 3);
        path.lineTo(x + w, y + h);
        path.lineTo(x, y + h);
        path.closeSubpath();
        Pen(kInk);
        p.setBrush(kPaper);
        p.drawPath(path);
        Line(x + w - 3, y, x + w - 3, y + 3);
        Line(x + w - 3, y + 3, x + w, y + 3);
    }
    void TextLines(double x, double y, double w, int n, double step = 2.0) {
        // The last line stops a third short, like the end of a paragraph: with w 9 and n 3 the
        // lines are 9, 9 and 6 long.
        for (int i = 0; i < n; ++i)
            Line(x, y + i * step, x + w - (i == n - 1 ? w / 3 : 0), y + i * step, kShade.darker(160));
    }
    // Text centred in a rectangle.
    void Glyph(const QString& text, const QRectF& r, const char* family, double pixels,
               const QColor& c = kInk, bool bold = false, bool italic = false, double stretchX = 1.0) {
        QFont f(QString::fromLatin1(family));
        // Font sizes are whole pixels, so the text is set at four times its size and scaled by a
        // quarter: 5.5 becomes 22, which keeps half units apart, and 1 is the least.
        f.setPixelSize(qMax(1, qRound(pixels * 4)));
        f.setBold(bold);
        f.setItalic(italic);
        // save and restore confine the moved origin, scale, font and pen to this glyph, so the
        // canvas keeps its 16-unit grid.
        p.save();
        const QPointF centre = r.center();
        p.translate(centre);
        p.scale(0.25 * stretchX, 0.25);
        p.setFont(f);
        p.setPen(c);
        // The rectangle is widened by the same factors the scale takes away: 16 wide at stretch
        // 1.8 is about 35.6 here, and 35.6 * 0.45 is 16 again.
        const QRectF big(-r.width() * 2 / stretchX, -r.height() * 2, r.width() * 4 / stretchX,
                         r.height() * 4);
        p.drawText(big, Qt::AlignCenter, text);
        p.restore();
    }
    void Serif(const QString& t, const QRectF& r, double px, const QColor& c = kInk, bool bold = false,
               bool italic = false, double sx = 1.0) {
        Glyph(t, r, "Liberation Serif", px, c, bold, italic, sx);
    }
    void Kanji(const QString& t, const QRectF& r, double px, const QColor& c = kInk) {
        Glyph(t, r, "IPAGothic", px, c);
    }
    void Arrow(double x1, double y1, double x2, double y2, const QColor& c = kInk) {
        Line(x1, y1, x2, y2, c, 1.4);
        // The line runs from the tip back to the tail, so setLength and setAngle move its far end
        // and leave the tip in place. For (6, 8) to (14.5, 8) the barbs end near x 11.6, 2 units
        // above and below the shaft.
        QLineF l(QPointF(x2, y2), QPointF(x1, y1));
        QLineF a = l, b = l;
        a.setLength(3.5);
        b.setLength(3.5);
        a.setAngle(l.angle() + 35);
        b.setAngle(l.angle() - 35);
        QPolygonF head;
        head << QPointF(x2, y2) << a.p2() << b.p2();
        Pen(c, 1.0);
        p.setBrush(c);
        p.drawPolygon(head);
    }
    void CurvedArrow(bool right, const QColor& c) {
        QPainterPath path;
        // The two branches mirror each other about x = 8: 3 becomes 13 and 12.5 becomes 3.5. A
        // change to one side belongs in the other too.
        if (right) {
            path.moveTo(3, 12);
            path.cubicTo(3, 5, 11, 4, 12.5, 8);
        } else {
            path.moveTo(13, 12);
            path.cubicTo(13, 5, 5, 4, 3.5, 8);
        }
        Pen(c, 1.6);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        QPolygonF head;
        if (right)
            head << QPointF(14.5, 5.5) << QPointF(14.5, 10.5) << QPointF(9.5, 10.5);
        else
            head << QPointF(1.5, 5.5) << QPointF(1.5, 10.5) << QPointF(6.5, 10.5);
        Pen(c, 0.5);
        p.setBrush(c);
        p.drawPolygon(head);
    }
    void Magnifier(double x, double y, double r, const QColor& c = kInk) {
        Pen(c, 1.5);
        p.setBrush(QColor(0xe8, 0xf1, 0xfb));
        p.drawEllipse(QPointF(x, y), r, r);
        // The handle starts at 0.7 r on both axes, which is about on the rim at 45 degrees, and
        // ends at 1.9 r. With centre (10, 9.5) and r 3 it reaches (15.7, 15.2), just inside the
        // grid.
        Line(x + r * 0.7, y + r * 0.7, x + r * 1.9, y + r * 1.9, c, 2.2);
    }
    void Printer() {
        Box(QRectF(4.5, 1.5, 7, 5), kPaper);
        Box(QRectF(1.5, 6.5, 13, 6), kShade);
        Box(QRectF(4.5, 10.5, 7, 4), kPaper);
        Line(12, 8.5, 13, 8.5, kGreen, 1.2);
    }
    void Floppy(const QColor& body) {
        Box(QRectF(1.5, 1.5, 13, 13), body, body.darker(160));
        Box(QRectF(4.5, 1.5, 7, 5), kPaper, body.darker(160));
        Box(QRectF(3.5, 9.5, 9, 5), kShade, body.darker(160));
    }
    void Folder() {
        QPainterPath back;
        back.moveTo(1.5, 3.5);
        back.lineTo(6, 3.5);
        back.lineTo(7.5, 5);
        back.lineTo(13.5, 5);
        back.lineTo(13.5, 13.5);
        back.lineTo(1.5, 13.5);
        back.closeSubpath();
        Pen(kYellow.darker(170));
        p.setBrush(kYellow.darker(115));
        p.drawPath(back);
        QPolygonF front;
        front << QPointF(1.5, 13.5) << QPointF(4, 7.5) << QPointF(15.5, 7.5) << QPointF(13.5, 13.5);
        p.setBrush(kYellow);
        p.drawPolygon(front);
    }
    void Grid(const QRectF& r, int cols, int rows, const QColor& fill = kPaper) {
        Box(r, fill);
        // Inner lines start at 1, as Box has drawn the rim. With 3 columns over 13 units from 1.5
        // they fall at about 5.8 and 10.2. A transparent fill lays the lines over what is there.
        for (int i = 1; i < cols; ++i) {
            const double x = r.left() + r.width() * i / cols;
            Line(x, r.top(), x, r.bottom());
        }
        for (int i = 1; i < rows; ++i) {
            const double y = r.top() + r.height() * i / rows;
            Line(r.left(), y, r.right(), y);
        }
    }
    // Lines of an alignment picture: each (left, right) of 13 rows from 2 to 14.
    void Align(const double (*lines)[2], int n) {
        // Rows lie 2.75 apart from 2.5, so five of them end at 13.5; a sixth would leave the grid.
        for (int i = 0; i < n; ++i) Line(lines[i][0], 2.5 + i * 2.75, lines[i][1], 2.5 + i * 2.75, kInk, 1.3);
    }
    void Cross(const QRectF& r, const QColor& c) {
        Line(r.left(), r.top(), r.right(), r.bottom(), c, 1.8);
        Line(r.left(), r.bottom(), r.right(), r.top(), c, 1.8);
    }
    void Shapes(double s = 1.0) {
        Pen(kInk);
        p.setBrush(QColor(0x9c, 0xc3, 0xee));
        QPolygonF tri;
        tri << QPointF(1.5 * s + (1 - s) * 8, 13.5) << QPointF(6 * s + (1 - s) * 8, 4.5)
            << QPointF(10.5 * s + (1 - s) * 8, 13.5);
        p.drawPolygon(tri);
        p.setBrush(QColor(0xf5, 0xb0, 0x9c));
        p.drawEllipse(QRectF(8.5, 2.5, 6, 6));
    }
    void Picture() {
        Box(QRectF(1.5, 2.5, 13, 11), QColor(0xd6, 0xea, 0xfa));
        QPolygonF hill;
        hill << QPointF(2, 13) << QPointF(6, 7) << QPointF(9, 10.5) << QPointF(11, 8.5) << QPointF(14, 13);
        Pen(kGreen.darker(130), 0.8);
        p.setBrush(kGreen);
        p.drawPolygon(hill);
        Pen(kYellow.darker(140), 0.6);
        p.setBrush(kYellow);
        p.drawEllipse(QPointF(11.5, 5.5), 1.6, 1.6);
    }
    // A small inline marker: the thing sits in a text line.
    void InlineMark() { Line(0.5, 15, 15.5, 15, kBlue, 1.2); }

    QImage image;
    QPainter p;
};

QImage Turn(const QImage& src) {
    // A quarter turn swaps the sides, so callers ask for the source with height and width
    // exchanged to get the size they want.
    return src.transformed(QTransform().rotate(90), Qt::SmoothTransformation);
}

// Numbers with a common drawing share a case group and add their marks by testing id again, so
// moving a number between groups means checking those tests. False means nothing was painted, and
// DrawCommandIcon then gives back a null image.
bool DrawOwn(UINT id, Canvas& c) {
    const QRectF all(0, 0, 16, 16);
    switch (id) {
    case 57600:
        c.Page(3.5, 1.5, 9, 13);
        return true;
    case 57601:
        c.Folder();
        return true;
    case 57603:
        c.Floppy(kBlue);
        return true;
    case 57604:
        c.Floppy(kBlue);
        c.Line(9, 14, 15, 8, kRed, 2.0);
        return true;
    case 32996:
    case 33004:
    case 461:
    case 33006: {
        c.Page(2.5, 1.5, 10, 13);
        const char* t = id == 32996 ? "<>" : id == 33004 ? "W" : id == 461 ? "一" : "…";
        if (id == 461)
            c.Kanji(QString::fromUtf8(t), QRectF(2.5, 4, 10, 10), 8, kRed);
        else
            c.Glyph(QString::fromUtf8(t), QRectF(2.5, 4, 10, 10), "DejaVu Sans", 7, kBlue, true);
        return true;
    }
    case 57605:
        c.Page(3.5, 1.5, 9, 13);
        c.Box(QRectF(5.5, 4.5, 5, 8), Qt::transparent, kBlue, 0.8);
        return true;
    case 57606:
        c.Printer();
        c.Line(6, 4, 10, 4, kBlue);
        return true;
    case 57607:
        c.Printer();
        return true;
    case 57609:
        c.Page(1.5, 1.5, 9, 12);
        c.Magnifier(10, 9.5, 3);
        return true;
    case 57665:
        c.Box(QRectF(2.5, 1.5, 7, 13), kShade);
        c.Arrow(6, 8, 14.5, 8, kRed);
        return true;
    case 57643:
        c.CurvedArrow(false, kBlue);
        return true;
    case 57644:
        c.CurvedArrow(true, kBlue);
        return true;
    case 57640: {
        c.Pen(kBlue, 1.6);
        c.p.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock: start 100,
        // sweep 290. The open start lies near (7.1, 3.1), where the little arrow is set.
        c.p.drawArc(QRectF(3, 3, 10, 10), 100 * 16, 290 * 16);
        c.Arrow(6, 3.2, 8.5, 3.2, kBlue);
        return true;
    }
    case 57635: {
        c.Pen(kInk, 1.3);
        c.p.setBrush(Qt::NoBrush);
        c.p.drawEllipse(QPointF(4.5, 12), 2.3, 2.3);
        c.p.drawEllipse(QPointF(11.5, 12), 2.3, 2.3);
        c.Line(6, 10.5, 11, 1.5, kInk, 1.3);
        c.Line(10, 10.5, 5, 1.5, kInk, 1.3);
        return true;
    }
    case 57634:
        c.Page(1.5, 1.5, 8, 10);
        c.Page(6.5, 4.5, 8, 10);
        return true;
    case 57637:
        c.Box(QRectF(2.5, 2.5, 10, 12), QColor(0xc9, 0x9a, 0x5b), QColor(0x7a, 0x55, 0x2a));
        c.Box(QRectF(5.5, 1.5, 4, 2.5), kShade);
        c.Page(7.5, 6.5, 7, 9);
        return true;
    case 32992:
        c.Page(3.5, 1.5, 9, 13);
        c.Serif(QStringLiteral("T"), QRectF(3.5, 4, 9, 10), 8, kBlue, true);
        return true;
    case 33001:
        c.Page(3.5, 1.5, 9, 13);
        c.Box(QRectF(5.5, 6.5, 5, 5), QColor(0x9c, 0xc3, 0xee));
        return true;
    case 57632:
        c.Cross(QRectF(3.5, 3.5, 9, 9), kRed);
        return true;
    case 32997: {
        QPen dash(kInk, 1.0, Qt::DashLine);
        // The dashed pen goes to the painter directly, because Pen sets a solid line.
        c.p.setPen(dash);
        c.p.setBrush(QColor(0xd6, 0xea, 0xfa));
        c.p.drawRect(QRectF(1.5, 2.5, 13, 11));
        c.TextLines(3.5, 5.5, 9, 3, 2.5);
        return true;
    }
    case 57872:
    case 32878:
    case 57856:
        c.Shapes();
        if (id == 57856) c.InlineMark();
        return true;
    case 57664:
    case 57666:
    case 57670:
    case 57669: {
        c.Pen(kBlue.darker(120), 1.0);
        c.p.setBrush(kBlue);
        c.p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        c.Glyph(id == 57664 ? QStringLiteral("i") : QStringLiteral("?"), QRectF(1.5, 1.5, 13, 13),
                "DejaVu Sans", 10, kPaper, true);
        return true;
    }
    case 32889:
    case 32779:
        c.Magnifier(6.5, 6.5, 4.5);
        return true;
    case 33002:
        c.Glyph(QString::fromUtf8("↵"), all, "DejaVu Sans", 13, kBlue, true);
        return true;
    case 59392:
        c.Box(QRectF(0.5, 5.5, 15, 6), kShade);
        for (int i = 0; i < 3; ++i) c.Box(QRectF(2 + i * 4.5, 7, 3, 3), kBlue, kBlue.darker(150), 0.6);
        return true;
    case 32775:
        c.Box(QRectF(0.5, 5.5, 15, 6), kShade);
        c.Serif(QStringLiteral("A"), QRectF(0.5, 5.5, 15, 6), 6, kInk, true);
        return true;
    case 32890:
        c.Box(QRectF(0.5, 5.5, 15, 6), kShade);
        c.Kanji(QString::fromUtf8("問"), QRectF(0.5, 5.5, 15, 6), 5.5);
        return true;
    case 32776:
        c.Box(QRectF(0.5, 5.5, 15, 6), kShade);
        c.Serif(QString::fromUtf8("√x"), QRectF(0.5, 5.5, 15, 6), 6, kInk, false, true);
        return true;
    case 59393:
        c.Box(QRectF(0.5, 1.5, 15, 13), kPaper);
        c.Box(QRectF(0.5, 11.5, 15, 3), kShade);
        return true;
    case 32921:
        c.Box(QRectF(0.5, 5.5, 15, 5), QColor(0xf3, 0xe3, 0xb8));
        // Multiples of 4 get the longer mark, down to 8.5; 2, 6, 10 and 14 stop at 7.5.
        for (int i = 2; i < 16; i += 2) c.Line(i, 5.5, i, i % 4 ? 7.5 : 8.5);
        return true;
    case 32884:
        c.Page(1.5, 1.5, 9, 12);
        c.Magnifier(10, 9.5, 3);
        c.Line(12.5, 1, 12.5, 6, kGreen, 1.6);
        c.Line(10, 3.5, 15, 3.5, kGreen, 1.6);
        return true;
    case 32885: {
        c.Pen(kInk);
        c.p.setBrush(QColor(0xb8, 0xd0, 0xea));
        // The ellipses come after the rectangle to cover its straight lower and upper edges, which
        // gives a cylinder with a rounded foot and lid.
        c.p.drawRect(QRectF(3.5, 4, 9, 9));
        c.p.drawEllipse(QRectF(3.5, 11, 9, 3.5));
        c.p.drawEllipse(QRectF(3.5, 2.5, 9, 3.5));
        return true;
    }
    case 32893:
    case 32894:
    case 32897:
    case 32898: {
        // Two tests give four pictures: 32893 and 32897 take the large character, 32893 and 32894
        // the green plus, the other two a red cross.
        const bool big = id == 32893 || id == 32897;
        c.Box(QRectF(1.5, 2.5, 11, 11), kPaper);
        c.Kanji(QString::fromUtf8(big ? "大" : "小"), QRectF(1.5, 2.5, 11, 11), 9);
        if (id == 32893 || id == 32894) {
            c.Line(13, 9.5, 13, 15.5, kGreen, 1.8);
            c.Line(10, 12.5, 16, 12.5, kGreen, 1.8);
        } else {
            c.Cross(QRectF(10.5, 10.5, 5, 5), kRed);
        }
        return true;
    }
    case 32895:
    case 32896: {
        const bool up = id == 32895;
        c.TextLines(1.5, up ? 9.5 : 2.5, 8, 3, 2.5);
        // Up puts the text rows at 9.5 to 14.5 and points the arrow to 2; the other way they start
        // at 2.5 and it points to 14.
        c.Arrow(12.5, up ? 14.5 : 1.5, 12.5, up ? 2 : 14, kBlue);
        return true;
    }
    case 32967:
        c.Page(1.5, 1.5, 8, 11);
        c.Page(6.5, 4.5, 8, 11);
        c.Kanji(QString::fromUtf8("解"), QRectF(6.5, 6.5, 8, 9), 6, kRed);
        return true;
    case 32968:
        c.Page(1.5, 1.5, 13, 13);
        c.TextLines(3, 5, 4.5, 4, 2.2);
        c.TextLines(9, 5, 4.5, 4, 2.2);
        return true;
    case 32911:
        c.Serif(QStringLiteral("A"), QRectF(0, 1, 6, 8), 7);
        c.Serif(QStringLiteral("A"), QRectF(10, 1, 6, 8), 7);
        c.Arrow(5, 12.5, 1, 12.5, kBlue);
        c.Arrow(11, 12.5, 15, 12.5, kBlue);
        c.Line(5, 12.5, 11, 12.5, kBlue, 1.4);
        return true;
    case 32912:
        c.TextLines(1.5, 3, 9, 4, 3.2);
        c.Arrow(13, 8, 13, 1.5, kBlue);
        c.Arrow(13, 8, 13, 14.5, kBlue);
        return true;
    case 32910:
        c.Arrow(1.5, 8, 12, 8, kBlue);
        c.Line(14, 3.5, 14, 12.5, kInk, 1.4);
        return true;
    case 32892:
        c.Box(QRectF(1.5, 3.5, 13, 9), kPaper);
        c.Kanji(QString::fromUtf8("名"), QRectF(1.5, 3.5, 6, 9), 6);
        c.Line(8, 10, 13, 10);
        return true;
    case 32900:
        c.Box(QRectF(2.5, 2.5, 11, 11), kPaper, kRed);
        c.Kanji(QString::fromUtf8("点"), QRectF(2.5, 2.5, 11, 11), 9, kRed);
        return true;
    case 32891:
    case 32881:
    case 32880:
    case 32901: {
        const char* t = id == 32891 ? "解" : "答";
        // The four numbers are told apart by character, tint, cross and underline: 32880 is
        // tinted, 32901 tinted and crossed, 32881 and 32891 underlined, and 32891 has its own
        // character.
        c.Box(QRectF(1.5, 1.5, 13, 13), id == 32880 || id == 32901 ? QColor(0xfd, 0xe8, 0xe8) : kPaper, kRed);
        c.Kanji(QString::fromUtf8(t), QRectF(1.5, 1.5, 13, 13), 10, kRed);
        if (id == 32901) c.Cross(QRectF(9.5, 9.5, 6, 6), kInk);
        if (id == 32891 || id == 32881) c.Line(1, 15, 15, 15, kBlue, 1.2);
        return true;
    }
    case 32774:
    case 434:
    case 433:
    case 32888: {
        // A palette: a grid of cells with a character over it.
        c.Box(QRectF(0.5, 0.5, 15, 15), kPaper);
        for (double v : {5.5, 10.5}) {
            c.Line(v, 0.5, v, 15.5, kShade);
            c.Line(0.5, v, 15.5, v, kShade);
        }
        // The grey cell lines run up to the rim and over it, so the outline is drawn once more
        // with a fill that leaves the cells visible.
        c.Box(QRectF(0.5, 0.5, 15, 15), Qt::transparent);
        const char* t = id == 433 ? "外" : id == 32888 ? "字" : "α";
        if (id == 32774 || id == 434)
            c.Glyph(QString::fromUtf8(t), QRectF(0.5, 0, 15, 15), "DejaVu Serif", 13, kBlue, true);
        else
            c.Kanji(QString::fromUtf8(t), QRectF(0.5, 0.5, 15, 15), 12, kBlue);
        return true;
    }
    case 32903:
        c.Box(QRectF(1.5, 2.5, 13, 11), kPaper, kBlue);
        c.Serif(QStringLiteral("A"), QRectF(1.5, 2.5, 13, 11), 9);
        return true;
    case 32904: {
        c.Page(3.5, 0.5, 9, 6);
        c.Page(3.5, 9.5, 9, 6);
        QPen dash(kRed, 1.0, Qt::DashLine);
        c.p.setPen(dash);
        c.p.drawLine(QPointF(0.5, 8), QPointF(15.5, 8));
        return true;
    }
    case 32877:
    case 32856:
        c.Shapes();
        if (id == 32856) c.InlineMark();
        return true;
    case 32879:
    case 32850:
        c.Picture();
        if (id == 32850) c.InlineMark();
        return true;
    case 32882:
    case 32917:
        c.Grid(QRectF(1.5, 2.5, 13, 11), 3, 3);
        // The header fill covers grid lines, so the grid is laid over it again with a transparent
        // fill. 11 / 3 is the height of one of its three rows.
        if (id == 32917) c.Box(QRectF(1.5, 2.5, 13, 11.0 / 3), QColor(0x9c, 0xc3, 0xee));
        if (id == 32917) c.Grid(QRectF(1.5, 2.5, 13, 11), 3, 3, Qt::transparent);
        return true;
    case 32875:
        c.Box(QRectF(2.5, 2.5, 11, 11), kPaper);
        c.Serif(QStringLiteral("1"), QRectF(2.5, 2.5, 11, 11), 10, kInk, true);
        return true;
    case 32876:
        c.Serif(QStringLiteral("(1)"), all, 9.5, kInk, true);
        return true;
    case 32918:
        c.Serif(QStringLiteral("1."), all, 11, kBlue, true);
        return true;
    case 252:
        c.Serif(QString::fromUtf8("√x"), all, 11, kBlue, false, true);
        return true;
    case 32969:
        c.Serif(QStringLiteral("A"), QRectF(0, 0, 10, 13), 11);
        c.Serif(QStringLiteral("a"), QRectF(7, 4, 9, 12), 9, kBlue);
        return true;
    case 32777:
        c.Serif(QStringLiteral("F"), all, 12);
        return true;
    case 32778:
        c.Serif(QStringLiteral("10"), all, 9);
        return true;
    case 32787:
        c.Serif(QStringLiteral("B"), all, 13, kInk, true);
        return true;
    case 32788:
        c.Serif(QStringLiteral("I"), all, 13, kInk, true, true);
        return true;
    case 32789:
        c.Serif(QStringLiteral("U"), QRectF(0, -1, 16, 15), 12, kInk, true);
        c.Line(3, 14.5, 13, 14.5, kInk, 1.2);
        return true;
    case 32855:
        c.Serif(QStringLiteral("S"), all, 13, kInk, true);
        c.Line(2, 8.5, 14, 8.5, kRed, 1.3);
        return true;
    case 32853:
        c.Serif(QStringLiteral("A"), QRectF(0, 3, 16, 10), 9, kInk, true, false, 1.8);
        return true;
    case 32854:
        c.Serif(QStringLiteral("A"), all, 14, kInk, true, false, 0.55);
        return true;
    case 32860:
        c.Serif(QStringLiteral("x"), QRectF(0, 3, 10, 13), 11);
        c.Serif(QStringLiteral("2"), QRectF(8, 0, 7, 8), 7, kBlue, true);
        return true;
    case 32861:
        c.Serif(QStringLiteral("x"), QRectF(0, 0, 10, 13), 11);
        c.Serif(QStringLiteral("2"), QRectF(8, 8, 7, 8), 7, kBlue, true);
        return true;
    case 32858:
        c.Box(QRectF(1.5, 1.5, 13, 13), Qt::transparent, kInk, 1.2);
        c.Serif(QStringLiteral("A"), all, 10, kInk, true);
        return true;
    case 32859: {
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(QBrush(QColor(0x80, 0x80, 0x80), Qt::BDiagPattern));
        c.p.drawRect(QRectF(1, 1, 14, 14));
        c.Serif(QStringLiteral("A"), all, 11, kInk, true);
        return true;
    }
    case 32790:
        c.Serif(QStringLiteral("A"), QRectF(0, -1, 16, 13), 11, kInk, true);
        c.Box(QRectF(1.5, 12.5, 13, 3), kRed, kRed.darker(140), 0.6);
        return true;
    case 32862:
        c.Box(QRectF(1.5, 2.5, 13, 11), kYellow, kYellow.darker(140), 0.6);
        c.Serif(QStringLiteral("A"), all, 11, kInk, true);
        return true;
    case 377:
    case 382:
    case 378:
    case 381:
    case 383: {
        double rows[5][2];
        const double full[2] = {1.5, 14.5};
        for (int i = 0; i < 5; ++i) {
            // Odd rows are the short ones: 377 ends them at 10.5, 378 starts them at 5.5 and 382
            // cuts both ends to 3.5 and 12.5. Rows 0, 2 and 4 of these three keep the full 1.5 to
            // 14.5, and 381 keeps it in all five.
            const bool shortLine = i % 2 == 1;
            rows[i][0] = full[0];
            rows[i][1] = full[1];
            if (!shortLine && id != 381 && !(id == 383 && i < 4)) continue;
            if (id == 377) rows[i][1] = 10.5;
            if (id == 378) rows[i][0] = 5.5;
            if (id == 382) rows[i][0] = 3.5, rows[i][1] = 12.5;
            if (id == 383 && i == 4) rows[i][1] = 9.5;
        }
        c.Align(rows, 5);
        return true;
    }
    case 387:
        for (int i = 0; i < 3; ++i) {
            c.Pen(kBlue, 0.5);
            c.p.setBrush(kBlue);
            c.p.drawEllipse(QPointF(3, 3.5 + i * 4.5), 1.4, 1.4);
            c.Line(6, 3.5 + i * 4.5, 14.5, 3.5 + i * 4.5, kInk, 1.3);
        }
        return true;
    case 32899:
    case 32993:
    case 32994:
        c.Kanji(QString::fromUtf8("①"), QRectF(0, -1, 12, 13), 10, kBlue);
        c.Line(1, 13.5, 12, 13.5, kInk, 1.2);
        if (id == 32993) c.Box(QRectF(11.5, 9.5, 4, 4), kShade);
        if (id == 32994) c.Cross(QRectF(10.5, 9.5, 5, 5), kRed);
        return true;
    case 32970:
    case 32990:
        c.Kanji(QString::fromUtf8("あ"), QRectF(0, 0, 16, 5), 4.5, kBlue);
        c.Kanji(QString::fromUtf8("亜"), QRectF(0, 5, 16, 11), 9.5);
        if (id == 32990) c.Cross(QRectF(10.5, 10.5, 5, 5), kRed);
        return true;
    case 32991:
        c.Kanji(QString::fromUtf8("（）"), all, 10, kBlue);
        return true;
    case 32935:
    case 32976:
    case 32977:
    case 32978:
    case 32979:
    case 32980:
    case 32981:
    case 32982:
    case 32983:
        c.Box(QRectF(1.5, 1.5, 13, 13), kPaper);
        c.Kanji(QString::fromUtf8("レ"), QRectF(1.5, 1.5, 13, 13), 9, id == 32935 ? kInk : kRed);
        // The cross goes to 32977 to 32983; 32976 and 32935 lie below the limit. A number added to
        // this group gets the cross by its value alone.
        if (id >= 32977) c.Cross(QRectF(10.5, 10.5, 5, 5), kRed);
        return true;
    // CCommandIconMenu asks for this number for the tick of checked items without an icon.
    case 293: {
        QPainterPath tick;
        tick.moveTo(3, 8.5);
        tick.lineTo(6.5, 12);
        tick.lineTo(13, 4);
        c.Pen(kInk, 2.0);
        c.p.setBrush(Qt::NoBrush);
        c.p.drawPath(tick);
        return true;
    }
    case 150:
    case 151:
        if (id == 150) {
            c.Serif(QStringLiteral("O"), QRectF(0, 0, 11, 13), 11, kGreen, true);
            c.Glyph(QStringLiteral("T"), QRectF(6, 4, 10, 12), "Liberation Sans", 9, kBlue, true);
        } else {
            c.Serif(QStringLiteral("T"), QRectF(0, 0, 11, 13), 11, kShade.darker(180), true);
            c.Serif(QStringLiteral("T"), QRectF(5, 3, 11, 13), 11, kBlue, true);
        }
        return true;
    case 128:
        c.Page(2.5, 0.5, 11, 15);
        c.Kanji(QString::fromUtf8("問"), QRectF(2.5, 3, 11, 11), 8, kBlue);
        return true;
    default:
        // Callers rely on false here: a blank canvas would otherwise pass as a finished picture
        // and be kept in the cache.
        return false;
    }
}

QImage TemplatePicture(UINT id, int width, int height) {
    // The slot is the template's number, so a group button and the template choice with the same
    // number share one picture at equal size. The lambda copies its values, and draw runs before
    // the call returns.
    return CachedCommandPicture(COMMAND_PICTURE_TEMPLATE, id, width, height,
                                [=] { return RenderFormulaTemplate(id, width, height); });
}

} // namespace

const char* CommandIconThemeName(UINT id) {
    for (const ThemeName& t : kThemeNames)
        if (t.id == id) return t.name;
    return nullptr;
}

QImage DrawCommandIcon(UINT id, int width, int height) {
    if (width <= 0 || height <= 0) return QImage();
    // For 379 at 20 x 16 the source 377 is drawn 16 wide and 20 high, and the turn brings it to 20
    // x 16.
    for (const Turned& t : kTurned)
        if (t.id == id) return Turn(DrawCommandIcon(t.from, height, width));
    Canvas c(width, height);
    const bool drawn = DrawOwn(id, c);
    QImage image = c.Done();
    return drawn ? image : QImage();
}

QImage CommandIconImage(UINT id, int width, int height, bool useTheme) {
    if (width <= 0 || height <= 0) return QImage();
    for (const GroupPicture& g : kGroupPictures)
        if (g.command == id) return TemplatePicture(g.templateId, width, height);
    // Here the command number is the template number, unlike the table above, which maps one to
    // the other.
    if (FindTemplatePickerId(id) >= 0) return TemplatePicture(id, width, height);
    if (useTheme) {
        for (const Turned& t : kTurned)
            if (t.id == id) {
                // The whole search runs again for the source, so a turned picture comes from the
                // theme where that has the horizontal one and from the own drawing otherwise.
                // Without this step 379 would miss the theme, having no name in kThemeNames.
                QImage from = CommandIconImage(t.from, height, width, true);
                return from.isNull() ? QImage() : Turn(from);
            }
        if (const char* name = CommandIconThemeName(id)) {
            const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
            if (!icon.isNull()) {
                // The pixmap may come back in another size than asked for, so scaled brings it to
                // exactly width x height. The result is not cached, as the cache key says nothing
                // of the theme.
                QImage image = icon.pixmap(QSize(width, height)).toImage();
                if (!image.isNull())
                    return image.scaled(width, height).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            }
        }
    }
    // A turned number is kept under its own id, apart from its source.
    return CachedCommandPicture(COMMAND_PICTURE_OWN, id, width, height,
                                [=] { return DrawCommandIcon(id, width, height); });
}

// Two sets of four numbers map to a state and to save, which picks the long text with the triangle
// or the short centred text. Any other number gives a null image, before the size is looked at.
QImage DrawHoverButtonBitmap(UINT bitmapId, int width, int height) {
    // normal, pressed, hover, disabled
    int state = -1;
    bool save = false;
    switch (bitmapId) {
    case 453:
        state = 0, save = true;
        break;
    case 452:
        state = 1, save = true;
        break;
    case 454:
        state = 2, save = true;
        break;
    case 455:
        state = 3, save = true;
        break;
    case 365:
        state = 0;
        break;
    case 366:
        state = 1;
        break;
    case 364:
        state = 2;
        break;
    case 363:
        state = 3;
        break;
    default:
        return QImage();
    }
    if (width <= 0 || height <= 0) return QImage();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // The ground is filled opaque, so the corners outside the rounded frame are light grey and not
    // transparent.
    image.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Half a pixel in on all sides lets the one-pixel frame fall on whole pixels.
    const QRectF r(0.5, 0.5, width - 1, height - 1);
    const QColor face = state == 2   ? QColor(0xdc, 0xea, 0xfb)
                        : state == 1 ? QColor(0xc4, 0xd9, 0xf3)
                                     : QColor(0xf0, 0xf0, 0xf0);
    p.setPen(state == 0 || state == 3 ? QColor(0xb0, 0xb0, 0xb0) : kBlue);
    p.setBrush(face);
    p.drawRoundedRect(r, 2, 2);
    const QColor ink = state == 3 ? QColor(0xa0, 0xa0, 0xa0) : kInk;
    // The pressed state moves icon, text and triangle one pixel right and down, while the frame
    // stays.
    const int off = state == 1 ? 1 : 0;
    // Four pixels are left for the margin: height 18 gives 14, and 20 or more gives 16. At 4 or
    // less DrawCommandIcon returns a null image and the button shows no icon.
    const int iconSize = qMin(16, height - 4);
    QImage icon = DrawCommandIcon(save ? 33004 : 32884, iconSize, iconSize);
    // Opacity fades just the icon and is put back at once; the text shows the disabled state by
    // its pale ink.
    if (state == 3) p.setOpacity(0.4);
    p.drawImage(QPoint(3 + off, (height - iconSize) / 2 + off), icon);
    p.setOpacity(1.0);
    if (save) {
        QFont f(QStringLiteral("IPAPGothic"));
        f.setPixelSize(qMax(8, height / 2));
        p.setFont(f);
        p.setPen(ink);
        // With a 16-pixel icon the text runs from 22 to width - 12, which leaves the last pixels
        // to the triangle between width - 9 and width - 4.
        p.drawText(QRectF(6 + iconSize + off, off, width - iconSize - 18, height),
                   Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8("他形式で保存"));
        QPolygonF tri;
        const double x = width - 9 + off, y = height / 2.0 + off;
        tri << QPointF(x, y - 1.5) << QPointF(x + 5, y - 1.5) << QPointF(x + 2.5, y + 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(tri);
    } else {
        QFont f(QStringLiteral("IPAPGothic"));
        f.setPixelSize(qMax(8, height / 2));
        p.setFont(f);
        p.setPen(ink);
        p.drawText(QRectF(iconSize + 3 + off, off, width - iconSize - 4, height), Qt::AlignCenter,
                   QString::fromUtf8("追加"));
    }
    p.end();
    return image;
}

QImage HoverButtonPicture(UINT bitmapId, int width, int height) {
    // An unknown number draws a null image, which the cache does not keep, so it is asked again at
    // the next call.
    return CachedCommandPicture(COMMAND_PICTURE_HOVER, bitmapId, width, height,
                                [=] { return DrawHoverButtonBitmap(bitmapId, width, height); });
}
