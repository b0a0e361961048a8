// The drawing catalogue of the demo bank: each drawing takes its arguments as words of the
// source and paints one figure on a white picture.
#include "question_search/bank/BankPictures.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// Pixel size shared by the drawings; Map and several figures compute their positions from these
// two constants, so changing one moves grids, bases and labels together.
const int kPictureWidth = 240;
const int kPictureHeight = 200;
const int kGridCells = 10;   // a coordinate grid runs from -5 to 5 both ways
const int kJpegQuality = 90; // enough to keep thin lines and labels readable
const double kPi = 3.14159265358979323846;

// Fonts need a GUI application; a program without one gets an offscreen one.
void EnsureGuiApplication() {
    if (QCoreApplication::instance()) return;
    // A platform already set in the environment is kept; offscreen is chosen just when none is
    // set, so no display is needed.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QGuiApplication holds argc by reference and argv by pointer for its whole life, so these are
    // static and not locals.
    static int argc = 1;
    static char arg0[] = "qm_bank";
    static char* argv[] = {arg0, nullptr};
    new QGuiApplication(argc, argv); // lives to the end of the process
}

// The place's file and line go into the exception, so the message leads back to the record in the
// source.
[[noreturn]] void Fail(const BankPlace& at, const std::string& message) {
    throw CBankSourceError(at.file, at.line, message);
}

// "3", "-2" or "1/2": a rational argument.
double Number(const std::string& word, const BankPlace& at) {
    // Without a slash this is npos, and substr(0, npos) yields the whole word; "1/2" splits into
    // "1" and "2".
    const size_t slash = word.find('/');
    char* end = nullptr;
    const double a = std::strtod(word.substr(0, slash).c_str(), &end);
    if (*end || word.empty()) Fail(at, "a drawing argument is not a number: " + word);
    if (slash == std::string::npos) return a;
    const double b = std::strtod(word.substr(slash + 1).c_str(), &end);
    if (*end || b == 0) Fail(at, "a drawing argument is not a number: " + word);
    // A zero denominator has been refused above, so the division is defined: "1/2" gives 0.5.
    return a / b;
}

// The size is set in pixels and not points, so labels keep their proportion to the fixed picture
// size whatever the resolution.
QFont LabelFont(bool italic, int pixels = 14) {
    QFont f(italic ? "Liberation Serif" : "IPAMincho");
    f.setPixelSize(pixels);
    f.setItalic(italic);
    return f;
}

// Centres the text in a 40 by 20 box around the point. It changes the painter's font and draws in
// the current pen, so a caller sets the pen colour first.
void Label(QPainter& p, QPointF at, const QString& text, bool italic = false) {
    p.setFont(LabelFont(italic));
    p.drawText(QRectF(at.x() - 20, at.y() - 10, 40, 20), Qt::AlignCenter, text);
}

// A coordinate plane from -5 to 5 with its grid, axes, x, y and O; maps plane to pixels.
class CPlane {
public:
    // Constructing the plane paints it at once, so it must come before the figure that lies on
    // top. The painter is kept by reference and must outlive the plane.
    explicit CPlane(QPainter& p) : m_p(p) {
        m_p.setPen(QPen(QColor(200, 200, 200), 1));
        for (int i = 0; i <= kGridCells; ++i) {
            m_p.drawLine(Map(i - 5, -5), Map(i - 5, 5));
            m_p.drawLine(Map(-5, i - 5), Map(5, i - 5));
        }
        m_p.setPen(QPen(Qt::black, 1.5));
        m_p.drawLine(Map(-5.4, 0), Map(5.4, 0));
        m_p.drawLine(Map(0, -5.4), Map(0, 5.4));
        Label(m_p, Map(5.4, 0) + QPointF(4, 10), "x", true);
        Label(m_p, Map(0, 5.4) + QPointF(10, 2), "y", true);
        Label(m_p, Map(0, 0) + QPointF(-8, 9), "O", true);
    }
    // With a height of 200 a cell is 17 pixels. The plane's origin is the picture's centre and y
    // is negated because pixels count downwards: (2, 3) becomes (154, 49).
    QPointF Map(double x, double y) const {
        const double cell = (kPictureHeight - 30) / (double)kGridCells;
        return QPointF(kPictureWidth / 2.0 + x * cell, kPictureHeight / 2.0 - y * cell);
    }
    // The graph of f between x0 and x1, cut where it leaves the grid.
    void Graph(const std::function<double(double)>& f, double x0, double x1) {
        QPainterPath path;
        bool drawing = false;
        const int steps = 400;
        for (int i = 0; i <= steps; ++i) {
            const double x = x0 + (x1 - x0) * i / steps;
            const double y = f(x);
            // The small margin above 5 lets a curve reach the grid's edge between two samples. For
            // y = x * x from -5 to 5 the step is 0.025, so x = 2.275 (5.18) is kept and x = 2.3
            // (5.29) is cut.
            if (!std::isfinite(y) || std::fabs(y) > 5.2) {
                drawing = false;
                continue;
            }
            // After a cut the next point starts a new subpath, so pieces that leave and re-enter
            // the grid are not joined by a straight line.
            if (drawing)
                path.lineTo(Map(x, y));
            else
                path.moveTo(Map(x, y));
            drawing = true;
        }
        m_p.setPen(QPen(Qt::black, 2));
        m_p.drawPath(path);
    }

private:
    QPainter& m_p;
};

// A drawer may index its arguments without checking: DrawBankPicture has compared their number
// with the table before the call.
typedef std::function<void(QPainter&, const std::vector<double>&)> Drawer;

struct Drawing {
    const char* name;
    int minArgs, maxArgs;
    Drawer draw;
};

void DrawLine(QPainter& p, const std::vector<double>& a) {
    CPlane plane(p);
    // The second argument, the intercept, is optional and counts as 0: "2 1" draws y = 2x + 1, "2"
    // draws y = 2x.
    plane.Graph([&](double x) { return a[0] * x + (a.size() > 1 ? a[1] : 0); }, -5, 5);
}

void DrawParabola(QPainter& p, const std::vector<double>& a) {
    CPlane plane(p);
    plane.Graph([&](double x) { return a[0] * x * x; }, -5, 5);
}

void DrawHyperbola(QPainter& p, const std::vector<double>& a) {
    CPlane plane(p);
    // The two branches are drawn apart and stop 0.05 short of zero, so there is no division by
    // zero and no stroke across the y axis.
    plane.Graph([&](double x) { return a[0] / x; }, -5, -0.05);
    plane.Graph([&](double x) { return a[0] / x; }, 0.05, 5);
}

// Points A, B, C ... at the given coordinates.
void DrawPoints(QPainter& p, const std::vector<double>& a) {
    CPlane plane(p);
    p.setBrush(Qt::black);
    // Arguments are taken in pairs; the table's limit of 10 gives at most five points, A to E. A
    // last value without a partner is not drawn.
    for (size_t i = 0; i + 1 < a.size(); i += 2) {
        const QPointF at = plane.Map(a[i], a[i + 1]);
        p.setPen(Qt::black);
        p.drawEllipse(at, 3, 3);
        Label(p, at + QPointF(10, -10), QString(QChar('A' + (int)(i / 2))));
    }
}

// A number line from a to b with the marked points that follow.
void DrawNumberLine(QPainter& p, const std::vector<double>& a) {
    const double lo = a[0], hi = a[1];
    const double left = 20, right = kPictureWidth - 20, y = kPictureHeight / 2.0;
    // Needs lo < hi, which DrawBankPicture checks, or the divisor would be zero. From -3 to 5 a
    // unit is 200 / 8 = 25 pixels, so 0 lies at 20 + 75 = 95.
    auto map = [&](double v) { return left + (v - lo) * (right - left) / (hi - lo); };
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(left - 10, y), QPointF(right + 10, y));
    // Ticks stand at whole numbers even when the ends are fractions: from -2.5 the first is -2.
    for (double v = std::ceil(lo); v <= hi; v += 1) {
        p.drawLine(QPointF(map(v), y - 5), QPointF(map(v), y + 5));
        Label(p, QPointF(map(v), y + 18), QString::number((int)v));
    }
    p.setBrush(Qt::black);
    // The first two arguments were the ends, so lettering starts at the third, which becomes A.
    for (size_t i = 2; i < a.size(); ++i) {
        p.drawEllipse(QPointF(map(a[i]), y), 4, 4);
        Label(p, QPointF(map(a[i]), y - 18), QString(QChar('A' + (int)(i - 2))));
    }
}

// Triangle ABC with the angles at A and B in degrees marked.
void DrawTriangle(QPainter& p, const std::vector<double>& a) {
    const double A = a[0] * kPi / 180, B = a[1] * kPi / 180;
    const QPointF pb(30, kPictureHeight - 40), pc(kPictureWidth - 30, kPictureHeight - 40);
    const double base = pc.x() - pb.x();
    // The apex from the two base angles (angle A at the apex, B at the left end).
    const double C = kPi - A - B;
    // Law of sines: AB = BC * sin C / sin A. For A = 90 and B = 45 the base is 180, the side about
    // 127.3 and the apex (120, 70).
    const double side = base * std::sin(C) / std::sin(A);
    QPointF pa(pb.x() + side * std::cos(B), pb.y() - side * std::sin(B));
    // Keeps the apex and its label inside the picture. At 60 and 60 the apex would be at about y =
    // 4 and is lowered to 20, so the figure is flatter than its labelled angles.
    if (pa.y() < 20) pa.setY(20);
    p.setPen(QPen(Qt::black, 2));
    p.drawPolygon(QPolygonF({pa, pb, pc}));
    Label(p, pa + QPointF(0, -12), "A");
    Label(p, pb + QPointF(-12, 8), "B");
    Label(p, pc + QPointF(12, 8), "C");
    p.setPen(QPen(Qt::black, 1));
    // drawArc counts in sixteenths of a degree, counterclockwise from the right, where the base
    // runs: 45 degrees is 720.
    p.drawArc(QRectF(pb.x() - 18, pb.y() - 18, 36, 36), 0, (int)(a[1] * 16));
    Label(p, pb + QPointF(34, -10), QString::number((int)a[1]) + "°");
    Label(p, pa + QPointF(0, 24), QString::number((int)a[0]) + "°");
}

// Two parallel lines cut by a transversal, one angle given and x asked.
void DrawParallel(QPainter& p, const std::vector<double>& a) {
    const double t = a[0] * kPi / 180;
    p.setPen(QPen(Qt::black, 2));
    const double y1 = 60, y2 = 140;
    p.drawLine(QPointF(10, y1), QPointF(kPictureWidth - 10, y1));
    p.drawLine(QPointF(10, y2), QPointF(kPictureWidth - 10, y2));
    Label(p, QPointF(kPictureWidth - 14, y1 - 12), "ℓ", true);
    Label(p, QPointF(kPictureWidth - 14, y2 - 12), "m", true);
    // Horizontal distance between the two crossings, which lie evenly about x = 100. At 45 degrees
    // it is 80: the line crosses at x = 140 and x = 60 and runs on 40 pixels beyond both
    // parallels. Above 90 degrees it turns negative and the line leans left.
    const double dx = (y2 - y1) / std::tan(t);
    const QPointF top(100 + dx / 2 + 40 / std::tan(t), y1 - 40),
        bottom(100 - dx / 2 - 40 / std::tan(t), y2 + 40);
    p.drawLine(top, bottom);
    // Both labels stand right of the transversal and above their parallel, so x marks the
    // corresponding angle and equals the given one.
    Label(p, QPointF(100 + dx / 2 + 26, y1 - 10), QString::number((int)a[0]) + "°");
    Label(p, QPointF(100 - dx / 2 + 24, y2 - 10), "x", true);
}

// A regular polygon of n sides.
void DrawPolygon(QPainter& p, const std::vector<double>& a) {
    const int n = (int)a[0];
    QPolygonF poly;
    for (int i = 0; i < n; ++i) {
        // Starting at minus a quarter turn puts the first corner at the top, as pixel y grows
        // downwards.
        const double t = -kPi / 2 + 2 * kPi * i / n;
        poly << QPointF(kPictureWidth / 2.0 + 80 * std::cos(t), kPictureHeight / 2.0 + 80 * std::sin(t));
    }
    p.setPen(QPen(Qt::black, 2));
    p.drawPolygon(poly);
}

// A sector of radius r (in centimetres, for the label) and central angle in degrees.
void DrawSector(QPainter& p, const std::vector<double>& a) {
    const QPointF o(kPictureWidth / 2.0 - 40, kPictureHeight - 40);
    // The drawn radius is fixed; the first argument changes nothing but the label.
    const double r = 130;
    p.setPen(QPen(Qt::black, 2));
    QPainterPath path(o);
    // The path starts at the centre, so arcTo first adds the straight radius to the arc's start,
    // and closing adds the other one. arcTo takes whole degrees, unlike drawArc below, which takes
    // sixteenths.
    path.arcTo(QRectF(o.x() - r, o.y() - r, 2 * r, 2 * r), 0, a[1]);
    path.closeSubpath();
    p.drawPath(path);
    Label(p, o + QPointF(-4, 12), "O", true);
    Label(p, o + QPointF(r / 2, 12), QString::number((int)a[0]) + "cm");
    p.drawArc(QRectF(o.x() - 20, o.y() - 20, 40, 40), 0, (int)(a[1] * 16));
    Label(p, o + QPointF(34, -14), QString::number((int)a[1]) + "°");
}

// A triangle and its image turned about O by the given degrees.
void DrawRotation(QPainter& p, const std::vector<double>& a) {
    CPlane plane(p);
    const double t = a[0] * kPi / 180;
    const double xs[] = {1, 4, 2}, ys[] = {1, 1, 3};
    QPolygonF first, turned;
    for (int i = 0; i < 3; ++i) {
        first << plane.Map(xs[i], ys[i]);
        // The turn is made in plane coordinates before Map flips y, so positive degrees turn
        // counterclockwise on the picture: at 90, (4, 1) goes to (-1, 4). The farthest corner is
        // about 4.12 from O, so the image stays on the grid at every angle.
        turned << plane.Map(xs[i] * std::cos(t) - ys[i] * std::sin(t),
                            xs[i] * std::sin(t) + ys[i] * std::cos(t));
    }
    p.setPen(QPen(Qt::black, 2));
    p.drawPolygon(first);
    p.setPen(QPen(Qt::black, 2, Qt::DashLine));
    p.drawPolygon(turned);
}

// A new drawing needs an entry here with its argument counts; limits on the values themselves are
// checked in DrawBankPicture.
const Drawing kDrawings[] = {
    {"line", 1, 2, DrawLine},
    {"parabola", 1, 1, DrawParabola},
    {"hyperbola", 1, 1, DrawHyperbola},
    {"points", 2, 10, DrawPoints},
    {"numberline", 2, 8, DrawNumberLine},
    {"triangle", 2, 2, DrawTriangle},
    {"parallel", 1, 1, DrawParallel},
    {"polygon", 1, 1, DrawPolygon},
    {"sector", 2, 2, DrawSector},
    {"rotation", 1, 1, DrawRotation},
};

} // namespace

// Name, argument count and value ranges are checked before painting starts, and a failure throws
// at the given place. The order matters: the range checks index args and rely on the count check.
QImage DrawBankPicture(const BankPicture& picture, const BankPlace& place) {
    const Drawing* d = nullptr;
    for (const Drawing& k : kDrawings)
        if (picture.drawing == k.name) d = &k;
    if (!d) Fail(place, "unknown drawing " + picture.drawing);
    if ((int)picture.args.size() < d->minArgs || (int)picture.args.size() > d->maxArgs)
        Fail(place, "drawing " + picture.drawing + " takes " + std::to_string(d->minArgs) + " to " +
                        std::to_string(d->maxArgs) + " arguments");
    std::vector<double> args;
    for (const std::string& w : picture.args) args.push_back(Number(w, place));
    if (picture.drawing == "polygon" && (args[0] < 3 || args[0] > 12))
        Fail(place, "a polygon has 3 to 12 sides");
    // The negated comparison also refuses equal ends, and a NaN, which strtod accepts as a number.
    if (picture.drawing == "numberline" && !(args[0] < args[1]))
        Fail(place, "a number line runs from low to high");
    // A sum below 180 leaves a positive third angle, and a positive A keeps the sine that
    // DrawTriangle divides by above zero.
    if (picture.drawing == "triangle" && !(args[0] > 0 && args[1] > 0 && args[0] + args[1] < 180))
        Fail(place, "a triangle's two angles are positive and less than 180 together");
    if (picture.drawing == "parallel" && !(args[0] > 10 && args[0] < 170))
        Fail(place, "an angle of 10 to 170 degrees");
    // Must run before the painter draws text, since Qt's fonts need the application object.
    EnsureGuiApplication();
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    d->draw(p, args);
    // Painting is finished before the image is handed out, so no painter is still active on it.
    p.end();
    return image;
}

// Bad drawings throw, while a failed save returns false, so the caller has to check the result.
// For PNG the quality -1 means Qt's default.
bool WriteBankPicture(const BankPicture& picture, const BankPlace& place, const std::string& path) {
    const QImage image = DrawBankPicture(picture, place);
    return image.save(QString::fromStdString(path), picture.jpeg ? "JPEG" : "PNG",
                      picture.jpeg ? kJpegQuality : -1);
}

// The names come in table order, from the same table the lookup uses, so the list matches what
// DrawBankPicture accepts.
std::vector<std::string> BankDrawingNames() {
    std::vector<std::string> names;
    for (const Drawing& d : kDrawings) names.push_back(d.name);
    return names;
}
