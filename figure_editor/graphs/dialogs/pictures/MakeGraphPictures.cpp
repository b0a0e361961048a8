// Writes the graph wizard's 59 template pictures: each formula as MathML, drawn by the formula
// model at the largest size that fits, centred on a white 300 x 56 one-bit picture, saved as
// <id>.xpm beside the resource script "pictures.rc" that names them.
//
//     make_graph_pictures <folder>
#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include "model/draw/GdiResourceSet.h"
#include "model/formula/EditMath.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/GdiApi.h"
#include "platform/xml/XmlDom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// This leaves 300 - 2 * 6 = 288 by 56 - 2 * 2 = 52 pixels for the ink.
const int kWidth = 300, kHeight = 56;
// Room kept free around the formula, in pixels.
const int kMarginX = 6, kMarginY = 2;

// Token elements carry "@" and their script level for the size, set for each try: explicit sizes
// keep the model from shrinking scripts, so the levels do it.
const char* const kSerif = "Times New Roman";
// The text goes in unescaped, so it must hold no "<" or "&", and no "@" either, since Script and
// WithSize take that sign for a size mark.
std::string Token(const char* element, const char* variant, const std::string& text,
                  const char* family = nullptr) {
    std::string t = std::string("<") + element + " mathsize=\"@0\"";
    if (family) t += std::string(" mathfamily=\"") + family + "\"";
    if (variant) t += std::string(" mathvariant=\"") + variant + "\"";
    return t + ">" + text + "</" + element + ">";
}
// One script level deeper.
std::string Script(const std::string& s) {
    // Raises each mark in the string, nested ones too: "@0" becomes "@1", and a script already
    // inside at "@1" becomes "@2". A level is a single digit, so it stops at 9.
    std::string out = s;
    for (size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i] == '@' && out[i + 1] >= '0' && out[i + 1] < '9') ++out[i + 1];
    return out;
}
// A variable (italic), a parameter (bold italic), a number, an operator, an upright name.
std::string V(const std::string& s) {
    // A letter outside ASCII, such as theta with the bytes CE B8, names the serif face itself; an
    // ASCII letter names no family.
    return Token("mi", "italic", s, (unsigned char)s[0] >= 0x80 ? kSerif : nullptr);
}
std::string P(const std::string& s) {
    return Token("mi", "bold-italic", s);
}
std::string N(const std::string& s) {
    return Token("mn", nullptr, s);
}
std::string O(const std::string& s) {
    return Token("mo", nullptr, s);
}
// A thin space, so that a name does not run into the letters beside it.
std::string Gap() {
    return Token("mo", nullptr, "\xE2\x80\x89", kSerif);
}
std::string F(const std::string& s) {
    return Token("mi", nullptr, s, kSerif);
}
// Groups several tokens into one child. The script, fraction and root elements tell their parts by
// position, so an exponent such as "lx + m" would break them without it.
std::string Row(const std::string& s) {
    return "<mrow>" + s + "</mrow>";
}
std::string Sup(const std::string& base, const std::string& exp) {
    return "<msup>" + Row(base) + Row(Script(exp)) + "</msup>";
}
std::string Sub(const std::string& base, const std::string& sub) {
    return "<msub>" + Row(base) + Row(Script(sub)) + "</msub>";
}
// Both parts keep their script level, so a fraction by itself does not shrink. As an exponent,
// like q/p in picture 203, it is lowered as a whole by Sup.
std::string Frac(const std::string& num, const std::string& den) {
    return "<mfrac>" + Row(num) + Row(den) + "</mfrac>";
}
std::string Sqrt(const std::string& s) {
    return "<msqrt>" + Row(s) + "</msqrt>";
}
// MathML wants the radicand first and the index second; only the index goes one script level down.
std::string Root(const std::string& s, const std::string& index) {
    return "<mroot>" + Row(s) + Row(Script(index)) + "</mroot>";
}
std::string Paren(const std::string& s) {
    return O("(") + s + O(")");
}

// These are UTF-8 bytes, like the rest of the markup; Render converts the whole text to UTF-16
// before parsing it.
const std::string kMinus = "\xE2\x88\x92", kTheta = "\xCE\xB8", kPi = "\xCF\x80", kDot = "\xC2\xB7";
const std::string kComma = "\xEF\xBC\x8C"; // a wide comma between the two equations

std::string Plus() {
    return O("+");
}
std::string Minus() {
    return O(kMinus);
}
std::string Eq() {
    return O("=");
}
std::string Y() {
    return V("y") + Eq();
}
std::string R() {
    return V("r") + Eq();
}
std::string Theta() {
    return V(kTheta);
}
std::string Sq(const std::string& base) {
    return Sup(base, N("2"));
}
// "(x - p)" with its letters.
std::string Shift(const char* var, const char* par) {
    return Paren(V(var) + Minus() + P(par));
}
// A function name set apart from what stands before it, and from its argument unless bracketed.
std::string Name(const char* name) {
    return Gap() + F(name) + Gap();
}
std::string Fn(const char* name, const std::string& arg) {
    // Compares with the exact markup of an opening bracket at level 0, as Paren writes it. So
    // "sin(bx + c)" gets no space after the name and "sin bx" gets one. An argument already passed
    // through Script would carry "@1" and not be recognised.
    const bool bracketed = arg.rfind(O("("), 0) == 0;
    return Gap() + F(name) + (bracketed ? "" : Gap()) + arg;
}

struct PictureFormula {
    // Serves both as the name of the picture file and as the number of the bitmap resource in the
    // script.
    unsigned id;
    std::string mathml;
};

// The ids run from 187 to 246 without 244, which makes 59 entries. They must stay distinct, since
// a repeated id would overwrite the earlier file and name the resource twice.
std::vector<PictureFormula> Pictures() {
    const std::string x = V("x"), y = V("y");
    auto p = [](const char* s) { return P(s); };
    std::vector<PictureFormula> list = {
        // Polynomials.
        {187, Y() + p("a") + x + Plus() + p("b")},
        {188, Y() + p("a") + Sq(x) + Plus() + p("b") + x + Plus() + p("c")},
        {189, Y() + p("a") + Sq(Shift("x", "p")) + Plus() + p("q")},
        {190,
         Y() + p("a") + Sup(x, N("3")) + Plus() + p("b") + Sq(x) + Plus() + p("c") + x + Plus() + p("d")},
        {191, Y() + p("a") + Sup(x, N("4")) + Plus() + p("b") + Sup(x, N("3")) + Plus() + p("c") + Sq(x) +
                  Plus() + p("d") + x + Plus() + p("e")},
        // Trigonometric.
        {192, Y() + p("a") + Fn("sin", p("b") + x)},
        {193, Y() + p("a") + Fn("cos", p("b") + x)},
        {194, Y() + p("a") + Fn("tan", p("b") + x)},
        {195, Y() + p("a") + Fn("sin", Paren(p("b") + x + Plus() + p("c"))) + Plus() + p("d")},
        {196, Y() + p("a") + Fn("cos", Paren(p("b") + x + Plus() + p("c"))) + Plus() + p("d")},
        {197, Y() + p("a") + Fn("tan", Paren(p("b") + x + Plus() + p("c"))) + Plus() + p("d")},
        {198, Y() + p("a") + Fn("sin", Paren(p("b") + x + Plus() + p("c"))) + Plus() + p("d") +
                  Fn("cos", Paren(p("e") + x + Plus() + p("f"))) + Plus() + p("g")},
        // Exponential.
        {199, Y() + p("k") + O(kDot) + Sup(p("a"), x)},
        {200, Y() + p("k") + O(kDot) + Sup(p("a"), p("l") + x + Plus() + p("m")) + Plus() + p("n")},
        {201, Y() + p("k") + O(kDot) + Sup(F("e"), x)},
        {202, Y() + p("k") + O(kDot) + Sup(F("e"), p("l") + x + Plus() + p("m")) + Plus() + p("n")},
        {203, Y() + p("k") + O(kDot) + Root(Sup(x, Frac(p("q"), p("p"))), p("n"))},
        {204, Y() + p("k") + O(kDot) + Root(Sup(x, Frac(p("q"), p("p"))), p("n")) + Plus() + p("m")},
        {205,
         Y() + Frac(p("a"), N("2")) +
             Paren(Sup(F("e"), x + O("/") + p("a")) + Plus() + Sup(F("e"), Minus() + x + O("/") + p("a")))},
        // Logarithmic.
        {206, Y() + p("k") + Gap() + Sub(F("log"), p("a")) + Gap() + x},
        {207, Y() + p("k") + Gap() + Sub(F("log"), p("a")) + Paren(p("l") + x + Minus() + p("m")) + Plus() +
                  p("n")},
        {208, Y() + p("k") + Name("log") + x},
        {209, Y() + p("k") + Gap() + F("log") + Paren(p("l") + x + Minus() + p("m")) + Plus() + p("n")},
        // Rational.
        {210, Y() + Frac(p("k"), x)},
        {211, Y() + Frac(p("k"), x + Minus() + p("p")) + Plus() + p("q")},
        {212, Y() + Frac(p("a") + x + Plus() + p("b"), p("c") + x + Plus() + p("d"))},
        {213, Y() + Frac(p("a") + Sq(x) + Plus() + p("b") + x + Plus() + p("c"),
                         p("d") + Sq(x) + Plus() + p("e") + x + Plus() + p("f"))},
        // Irrational.
        {214, Y() + Sqrt(p("a") + x)},
        {215, Y() + Minus() + Sqrt(p("a") + x)},
        {216, Y() + Sqrt(p("a") + x + Plus() + p("b"))},
        {217, Y() + Minus() + Sqrt(p("a") + x + Plus() + p("b"))},
        {218, Y() + p("k") + Sqrt(p("a") + x + Plus() + p("b")) + Plus() + p("c")},
        {219, Y() + Minus() + p("k") + Sqrt(p("a") + x + Plus() + p("b")) + Plus() + p("c")},
        {220, Y() + p("k") + Sqrt(p("a") + Shift("x", "p")) + Plus() + p("q")},
        {221, Y() + Minus() + p("k") + Sqrt(p("a") + Shift("x", "p")) + Plus() + p("q")},
        // Circles and ellipses.
        {222, Sq(x) + Plus() + Sq(y) + Eq() + Sq(p("r"))},
        {223, Sq(Shift("x", "a")) + Plus() + Sq(Shift("y", "b")) + Eq() + Sq(p("r"))},
        {224, Sq(x) + Plus() + Sq(y) + Plus() + p("l") + x + Plus() + p("m") + y + Plus() + p("n") + Eq() +
                  N("0")},
        {225, Frac(Sq(x), Sq(p("a"))) + Plus() + Frac(Sq(y), Sq(p("b"))) + Eq() + N("1")},
        {226, p("a") + Sq(x) + Plus() + p("b") + Sq(y) + Eq() + p("c")},
        {227, Frac(Sq(Shift("x", "p")), Sq(p("a"))) + Plus() + Frac(Sq(Shift("y", "q")), Sq(p("b"))) + Eq() +
                  N("1")},
        // Parabolas and hyperbolas.
        {228, Sq(y) + Eq() + N("4") + p("p") + x},
        {229, Sq(Shift("y", "b")) + Eq() + N("4") + p("p") + Shift("x", "a")},
        {230, Frac(Sq(x), Sq(p("a"))) + Minus() + Frac(Sq(y), Sq(p("b"))) + Eq() + N("1")},
        {231, Frac(Sq(x), Sq(p("a"))) + Minus() + Frac(Sq(y), Sq(p("b"))) + Eq() + Minus() + N("1")},
        {232, p("a") + Sq(x) + Minus() + p("b") + Sq(y) + Eq() + p("c")},
        {233, Frac(Sq(Shift("x", "p")), Sq(p("a"))) + Minus() + Frac(Sq(Shift("y", "q")), Sq(p("b"))) + Eq() +
                  N("1")},
        {234, Frac(Sq(Shift("x", "p")), Sq(p("a"))) + Minus() + Frac(Sq(Shift("y", "q")), Sq(p("b"))) + Eq() +
                  Minus() + N("1")},
        // Various curves.
        {235, x + Eq() + p("a") + Paren(Theta() + Minus() + Name("sin") + Theta()) + O(kComma) + y + Eq() +
                  p("a") + Paren(N("1") + Minus() + Name("cos") + Theta())},
        {236, x + Eq() + p("a") + Gap() + Sup(F("cos"), N("3")) + Gap() + V("t") + O(kComma) + y + Eq() +
                  p("a") + Gap() + Sup(F("sin"), N("3")) + Gap() + V("t")},
        {237,
         x + Eq() + Name("sin") + p("m") + V("t") + O(kComma) + y + Eq() + Name("sin") + p("n") + V("t")},
        {238, R() + Frac(p("k") + F("e"), N("1") + Minus() + F("e") + Name("cos") + Theta())},
        {239, R() + p("a") + Theta()},
        {240, R() + Sup(p("a"), Theta())},
        {241, R() + p("a") + Paren(F("cos") + Gap() + Theta() + Plus() + N("1"))},
        {242, R() + p("a") + Plus() + p("b") + Name("cos") + Theta()},
        {243, Sq(V("r")) + Eq() + N("2") + Sq(p("a")) + Name("cos") + N("2") + Theta()},
        {245, R() + p("a") + Name("sin") + N("2") + Theta()},
        // Statistics: the normal density.
        {246, Y() + Frac(N("1"), Sqrt(N("2") + F(kPi)) + p("s")) +
                  Sup(F("e"), Minus() + Sq(Shift("x", "m")) + O("/") + Paren(N("2") + Sq(p("s"))))},
    };
    return list;
}

// Turns the size marks into real point sizes for one try. With 24 points, "@0" becomes 24pt, "@1"
// becomes 13.5pt (13.71 rounded) and "@2" becomes 8pt (7.84 rounded).
std::string WithSize(const std::string& body, double points) {
    std::string out = "<math>";
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '@' || i + 1 >= body.size()) {
            out += body[i];
            continue;
        }
        // Each script level at 60/105 of the one above, in half points.
        double level = points;
        // Counts down from the unrounded size, so the rounding below does not add up from level to
        // level.
        for (char d = '0'; d < body[i + 1]; ++d) level = level * 60 / 105;
        char size[16];
        // The lower bound of 1 point keeps a deep script from reaching size zero.
        std::snprintf(size, sizeof size, "%gpt", std::max(1.0, std::floor(level * 2 + 0.5) / 2));
        out += size;
        // Steps over the level digit, which would otherwise be copied behind the size.
        ++i;
    }
    return out + "</math>";
}

// The formula drawn at one size; a null image when it cannot be drawn.
QImage Render(const std::string& mathml) {
    IXMLDOMDocumentPtr doc;
    doc.CreateInstance(u"Msxml2.DOMDocument.4.0");
    // A null image makes DrawPicture go on to the next smaller size instead of ending the run.
    if (!doc || !doc->loadXML(QString::fromStdString(mathml).toStdU16String().c_str())) return QImage();
    CEditEditMath formula;
    formula.ReadMathML(doc->documentElement());
    HBITMAP h = formula.RenderToBitmap();
    if (!h) return QImage();
    QImage image;
    // InkBox and DrawPicture read the scan lines as QRgb, which needs this 32-bit format. The
    // image is taken before the bitmap is deleted.
    if (const QImage* drawn = GetBitmapImage(h)) image = drawn->convertToFormat(QImage::Format_RGB32);
    DeleteObject(h);
    return image;
}

// The ink's bounding box (the formula's box may carry blank space around it).
QRect InkBox(const QImage& image) {
    // Starts as a null rectangle, so the first dark pixel sets the box and later ones widen it.
    // Without any dark pixel it stays empty, which callers take as nothing drawn. The image must
    // be in a 32-bit format.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qGray(line[x]) < 128) box |= QRect(x, y, 1, 1);
    }
    return box;
}

QImage DrawPicture(const std::string& body) {
    QImage best;
    QRect ink;
    // Sizes fall from 24 to 6 points by halves, so the first one that fits is the largest.
    for (double points = 24; points >= 6; points -= 0.5) {
        const QImage image = Render(WithSize(body, points));
        if (image.isNull()) continue;
        ink = InkBox(image);
        if (ink.isEmpty()) continue;
        // Only the ink is measured, so blank space around the formula does not force a smaller
        // size.
        if (ink.width() <= kWidth - 2 * kMarginX && ink.height() <= kHeight - 2 * kMarginY) {
            // Leaving the loop here keeps "ink" as the box of "best"; another round would
            // overwrite it.
            best = image;
            break;
        }
    }
    // One bit per pixel, with index 0 white and index 1 black. A new QImage has undefined
    // contents, so it must be filled before the ink is set.
    QImage out(kWidth, kHeight, QImage::Format_Mono);
    out.setColor(0, qRgb(255, 255, 255));
    out.setColor(1, qRgb(0, 0, 0));
    out.fill(0);
    // When no size fits, the picture stays white, and main recognises the failure by its empty ink
    // box.
    if (best.isNull()) return out;
    // The offsets move the ink box, not the whole image, to the middle. Ink 100 wide starting at
    // column 10 gives dx = (300 - 100) / 2 - 10 = 90, so it fills columns 100 to 199. An odd
    // remainder leaves the extra pixel at the right or bottom.
    const int dx = (kWidth - ink.width()) / 2 - ink.left(), dy = (kHeight - ink.height()) / 2 - ink.top();
    // QRect's bottom and right are the last row and column inside the box, hence the "<=" in both
    // loops.
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(best.constScanLine(y));
        // Uses the same threshold as InkBox, so the pixels set here are the ones that were
        // measured.
        for (int x = ink.left(); x <= ink.right(); ++x)
            if (qGray(line[x]) < 128) out.setPixel(x + dx, y + dy, 1);
    }
    return out;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
// short write leaves an existing file as it was.
bool Save(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

int main(int argc, char** argv) {
    // Wrong usage returns 2, while a failure during the work returns 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_graph_pictures <folder>\n");
        return 2;
    }
    // Must come before QGuiApplication, which picks its platform plugin when constructed. The
    // offscreen plugin needs no display; a value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    CreateGdiResources();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Makes missing parent folders too, and succeeds when the folder already exists.
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "make_graph_pictures: cannot make %s\n", argv[1]);
        return 1;
    }
    QByteArray script = "// The graph wizard's template pictures, made at build time.\n";
    for (const PictureFormula& picture : Pictures()) {
        const QString name = QString("%1.xpm").arg(picture.id);
        const QImage image = DrawPicture(picture.mathml);
        // The picture has one bit per pixel, so it is converted back to the 32-bit format that
        // InkBox reads. A blank picture stops the run here instead of being saved.
        if (InkBox(image.convertToFormat(QImage::Format_RGB32)).isEmpty()) {
            std::fprintf(stderr, "make_graph_pictures: picture %u could not be drawn\n", picture.id);
            return 1;
        }
        QByteArray xpm;
        {
            // The buffer writes straight into "xpm"; the inner block ends it before the bytes are
            // saved.
            QBuffer buffer(&xpm);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "XPM")) {
                std::fprintf(stderr, "make_graph_pictures: cannot write picture %u\n", picture.id);
                return 1;
            }
        }
        if (!Save(folder.filePath(name), xpm)) {
            std::fprintf(stderr, "make_graph_pictures: cannot write %s\n", qPrintable(folder.filePath(name)));
            return 1;
        }
        // Adds a line such as 187 BITMAP "187.xpm". The name has no folder, so the script and its
        // pictures have to stay together.
        script += QString("%1 BITMAP \"%2\"\n").arg(picture.id).arg(name).toUtf8();
    }
    // Written last, after every picture was saved. A run that fails earlier may leave some
    // pictures behind but writes no new script.
    if (!Save(folder.filePath("pictures.rc"), script)) {
        std::fprintf(stderr, "make_graph_pictures: cannot write the script\n");
        return 1;
    }
    return 0;
}
