/*
 * Turns a command id into the formula nodes it inserts, and draws the same nodes as a palette
 * picture. BuildFormulaTemplate checks the matrix size, lets Build assemble the nodes through a
 * Builder, and hands them over only on success. RenderFormulaTemplate puts such nodes into a
 * temporary formula, marks their empty rows, measures at 100 percent, zooms to fit and draws. Rows
 * within a layout are separated by CEditMathCR nodes, so the order in which children are appended
 * decides which row they belong to.
 */
#include "gui/FormulaTemplates.h"

#include "model/draw/DefaultFonts.h"
#include "model/draw/Mapper.h"
#include "model/formula/EditFenced.h"
#include "model/formula/EditFrac.h"
#include "model/formula/EditIntegral.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "model/formula/EditMatrix.h"
#include "model/formula/EditSigma.h"
#include "model/formula/EditSub.h"
#include "model/formula/EditUnderover.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Gdi.h"

#include <QImage>

#include <algorithm>
#include <memory>

namespace {

const char kMincho[] = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9"; // ＭＳ 明朝 in cp932

// Creates nodes at the two heights of one template: h for full-size rows and s for script rows.
// Its methods return raw pointers that nothing here frees, so each result must be put into a
// parent or into the output list.
class Builder {
public:
    // Script height is 60/105 of the input height and keeps its sign: -371 gives -371 * 60 / 105 =
    // -212.
    Builder(LONG height, FormulaTemplateStyle templateStyle)
        : h(height), s(height * 60 / 105), style(templateStyle) {}

    // An italic of -1 keeps the flag the node was constructed with; 0 or 1 overrides it.
    CEditMathChar* Char(WCHAR code, LONG height, int italic = -1) {
        auto* p = new CEditMathChar((int)code);
        p->m_Layout.lf.lfHeight = height;
        if (italic >= 0) p->m_Layout.lf.lfItalic = (BYTE)italic;
        return p;
    }
    // Ends a row. The break carries its own height, and optionally face and italic flag, so an
    // empty row still has a format; FillEmptyRows sizes its box from that height.
    CEditMathCR* Break(LONG height, const char* face = nullptr, int italic = -1) {
        auto* p = new CEditMathCR;
        p->m_Layout.lf.lfHeight = height;
        if (italic >= 0) p->m_Layout.lf.lfItalic = (BYTE)italic;
        if (face) p->SetFaceFromName(face, nullptr);
        return p;
    }
    template <class T> T* Layout() {
        T* p = new T;
        p->m_Layout.lf.lfHeight = h;
        return p;
    }
    // The height is set before AppendEmptyArgs runs, so the arguments are made on a layout that
    // already has the input's height.
    template <class T> T* Empty() {
        T* p = Layout<T>();
        p->AppendEmptyArgs();
        return p;
    }
    // Upright characters of a function name at the input height.
    void Name(CEditMathContainer* pRow, const char16_t* name) {
        for (const char16_t* c = name; *c; ++c) pRow->AppendChild(Char(*c, h, 0));
    }
    // Puts the characters into the list as separate nodes without a layout around them, so "lim"
    // adds three nodes.
    void Name(std::vector<CEditNode*>& out, const char16_t* name) {
        for (const char16_t* c = name; *c; ++c) out.push_back(Char(*c, h, 0));
    }
    // A layout of two rows built by hand: a function name with an empty script row.
    template <class T> T* NamedScript(const char16_t* name, bool nameFirst) {
        T* p = Layout<T>();
        // The breaks decide the rows. With nameFirst, "sin" becomes s, i, n, a break at h, then a
        // break at s: the name row followed by an empty script row. Otherwise the empty script row
        // comes first.
        if (!nameFirst) p->AppendChild(Break(s));
        Name(p, name);
        p->AppendChild(Break(h, nullptr, 0));
        if (nameFirst) p->AppendChild(Break(s));
        return p;
    }
    CEditFenced* Fence(const char16_t* open, const char16_t* close) {
        auto* p = Layout<CEditFenced>();
        // An empty string is passed for a side that shows no fence character.
        p->m_Open.SetTextString(CStringW(open));
        p->m_Close.SetTextString(CStringW(close));
        p->AppendEmptyArgs();
        return p;
    }
    template <class T> T* Accent(WCHAR mark, bool script) {
        T* p = Layout<T>();
        p->m_Accent.SetCharCode(mark);
        p->m_Accent.m_Layout.lf.lfItalic = 0;
        p->AppendEmptyArgs();
        // Done after AppendEmptyArgs, so the mark shrinks while that call still ran with the
        // mark's former height.
        if (script) p->m_Accent.m_Layout.lf.lfHeight = s;
        return p;
    }
    CEditMatrix* Matrix(int rows, int columns) {
        auto* p = Layout<CEditMatrix>();
        p->AppendEmptyArgs(rows, columns);
        return p;
    }
    // A superscript of a prime mark: an empty base and the mark at the input height.
    CEditSuper* Prime(WCHAR mark, int italic, const char* face) {
        auto* p = Layout<CEditSuper>();
        // This break closes the empty base row; the mark and the last break then form the second
        // row.
        p->AppendChild(Break(h));
        CEditMathChar* pMark = Char(mark, h, italic);
        if (face) pMark->SetFaceFromName(face, nullptr);
        p->AppendChild(pMark);
        p->AppendChild(Break(h, face));
        return p;
    }
    // An equation system: "{" whose row starts with a left-aligned matrix.
    CEditFenced* Equations(int rows, int columns) {
        CEditFenced* p = Fence(u"{", u"");
        CEditMatrix* pMatrix = Matrix(rows, columns);
        pMatrix->SetAlignment(0);
        // Index 0 puts the matrix ahead of the break that ends the fence's row, so it becomes the
        // row's content.
        p->InsertChild(0, pMatrix);
        return p;
    }

    const LONG h, s;
    const FormulaTemplateStyle style;
};

struct FenceChars {
    const char16_t *open, *close;
};
// The order is bound to the command ids: pair i serves ids 159 + 3i to 161 + 3i, so six pairs
// cover 159 to 176.
const FenceChars kFences[6] = {{u"(", u")"}, {u"{", u"}"},   {u"〔", u"〕"},
                               {u"[", u"]"}, {u"〈", u"〉"}, {u"|", u"|"}};

// Appends the nodes of one template to out and returns true, or returns false with out unchanged
// for an unknown id. The caller takes over the nodes. Rows and columns matter only to ids 235, 236
// and 432 and are not checked here.
bool Build(UINT id, Builder& b, int rows, int columns, std::vector<CEditNode*>& out) {
    const LONG h = b.h, s = b.s;
    if (id >= 159 && id <= 176) {
        // For example, id 166 is 7 past the start: 7 / 3 = 2 selects the third pair, and 7 % 3 = 1
        // keeps only its opening character.
        const FenceChars& f = kFences[(id - 159) / 3];
        const int side = (id - 159) % 3; // both, open only, close only
        out.push_back(b.Fence(side == 2 ? u"" : f.open, side == 1 ? u"" : f.close));
        return true;
    }
    if (id >= 237 && id <= 245) {
        static const WCHAR arrows[3] = {0x2190, 0x2192, 0x2194};
        // Three groups of three share the arrows: a plain character, an arrow under a row, an
        // arrow over a row. Id 244 gives 7 % 3 = 1, the right arrow, in the last group.
        const WCHAR a = arrows[(id - 237) % 3];
        if (id <= 239)
            out.push_back(b.Char(a, h, 0));
        else if (id <= 242)
            out.push_back(b.Accent<CEditUnder2>(a, true));
        else
            out.push_back(b.Accent<CEditOver2>(a, true));
        return true;
    }
    switch (id) {
    case 177: {
        auto* p = b.Layout<CEditUnderover2>();
        p->m_OverAccent.SetCharCode(0xFE37);
        p->m_UnderAccent.SetCharCode(0xFE38);
        p->m_OverAccent.m_Layout.lf.lfItalic = p->m_UnderAccent.m_Layout.lf.lfItalic = 0;
        p->AppendEmptyArgs();
        out.push_back(p);
        return true;
    }
    case 178:
        out.push_back(b.Accent<CEditOver2>(0xFE37, false));
        return true;
    case 179:
        out.push_back(b.Accent<CEditUnder2>(0xFE38, false));
        return true;
    case 180:
        out.push_back(b.Empty<CEditFrac>());
        return true;
    case 181: {
        auto* p = b.Empty<CEditFrac>();
        p->m_bBevelled = 1;
        out.push_back(p);
        return true;
    }
    case 182:
        // No italic argument is given, so the slash keeps the flag of a new character, unlike the
        // plain arrows and function names, which are forced upright.
        out.push_back(b.Char(u'/', h));
        return true;
    case 183:
        out.push_back(b.Empty<CEditRoot>());
        return true;
    case 184:
        out.push_back(b.Empty<CEditSqrt>());
        return true;
    case 185:
    case 186:
        out.push_back(b.Empty<CEditLongdiv>());
        return true;
    case 187: {
        CEditMatrix* p = b.Matrix(2, 2);
        int breaks = 0;
        for (int i = 0; i < p->GetChildCount(); ++i) {
            CEditNode* pChild = p->GetEditChild(i);
            // Only breaks are counted, as the test short-circuits on other nodes. The long
            // division goes in directly before the fourth break, at the end of that break's row.
            if ((DWORD)pChild->GetType() == NodeCode::EditMathCR && ++breaks == 4) {
                p->InsertChild(i, b.Empty<CEditLongdiv>());
                break;
            }
        }
        out.push_back(p);
        return true;
    }
    case 191:
        out.push_back(b.Empty<CEditPresuper>());
        return true;
    case 192:
        out.push_back(b.Empty<CEditPresub>());
        return true;
    case 193:
        out.push_back(b.Empty<CEditPresubPresup>());
        return true;
    case 194:
        out.push_back(b.Empty<CEditSuper>());
        return true;
    case 195:
        out.push_back(b.Empty<CEditSub>());
        return true;
    case 196:
        out.push_back(b.Empty<CEditSubsup>());
        return true;
    case 197:
        out.push_back(b.Empty<CEditOver>());
        return true;
    case 198:
        out.push_back(b.Empty<CEditUnder>());
        return true;
    case 199:
        out.push_back(b.Empty<CEditUnderover>());
        return true;
    case 200:
        out.push_back(b.Empty<CEditMulti>());
        return true;
    case 201:
        out.push_back(b.Accent<CEditOver2>(0x2192, false));
        return true;
    case 202:
        out.push_back(b.Accent<CEditOver2>(0xFFE3, false));
        return true;
    case 203:
        out.push_back(b.Accent<CEditOver2>(0x2322, false));
        return true;
    case 204:
        out.push_back(b.Prime(0x2032, 1, nullptr));
        return true;
    case 205:
        out.push_back(b.Prime(0x2033, 1, nullptr));
        return true;
    case 206:
        out.push_back(b.Prime(0x2034, 0, kMincho));
        return true;
    case 207: {
        auto* p = b.Layout<CEditOver>();
        // The first row holds the dot at script height and the second is the empty base at full
        // height, so the children go in upper row first.
        CEditMathChar* pDot = b.Char(0x30FB, s, 0);
        pDot->SetFaceFromName(kMincho, nullptr);
        p->AppendChild(pDot);
        p->AppendChild(b.Break(s, kMincho, b.style == TEMPLATES_OF_FORMULA_EDITOR ? 0 : -1));
        p->AppendChild(b.Break(h));
        out.push_back(p);
        return true;
    }
    case 208:
    case 209: {
        // Made without AppendEmptyArgs: this template has no rows to fill in, which is why
        // TemplateKeepsCaret lists both ids. The same holds for the integral of 214 and 215.
        auto* p = new CEditSigma;
        p->m_Layout.lf.lfHeight = h;
        out.push_back(p);
        return true;
    }
    case 210:
        out.push_back(b.Empty<CEditSigmaUnder>());
        return true;
    case 211:
        out.push_back(b.Empty<CEditSigmaUnderover>());
        return true;
    case 212:
        out.push_back(b.Empty<CEditSigmaSub>());
        return true;
    case 213:
        out.push_back(b.Empty<CEditSigmaSubsup>());
        return true;
    case 214:
    case 215: {
        auto* p = new CEditIntegral;
        p->m_Layout.lf.lfHeight = h;
        out.push_back(p);
        return true;
    }
    case 216:
        out.push_back(b.Empty<CEditIntegralSub>());
        return true;
    case 217:
        out.push_back(b.Empty<CEditIntegralSubsup>());
        return true;
    case 218: {
        auto* p = b.Layout<CEditSubsup>();
        // The bracket fence fills the base row, closed by the break at h; the two breaks at s
        // leave both script rows empty.
        p->AppendChild(b.Fence(u"[", u"]"));
        p->AppendChild(b.Break(h));
        p->AppendChild(b.Break(s));
        p->AppendChild(b.Break(s));
        out.push_back(p);
        return true;
    }
    case 219:
        b.Name(out, u"lim");
        return true;
    case 220:
        out.push_back(b.NamedScript<CEditUnder>(u"lim", true));
        return true;
    case 221:
        b.Name(out, u"sin");
        return true;
    case 222:
        out.push_back(b.NamedScript<CEditSuper>(u"sin", true));
        return true;
    case 223:
        b.Name(out, u"cos");
        return true;
    case 224:
        out.push_back(b.NamedScript<CEditSuper>(u"cos", true));
        return true;
    case 225:
        b.Name(out, u"tan");
        return true;
    case 226:
        out.push_back(b.NamedScript<CEditSuper>(u"tan", true));
        return true;
    case 227:
        b.Name(out, u"log");
        return true;
    case 228:
        out.push_back(b.NamedScript<CEditSub>(u"log", true));
        return true;
    case 229:
        out.push_back(b.Matrix(1, 2));
        return true;
    case 230:
        out.push_back(b.Matrix(2, 1));
        return true;
    case 231:
        out.push_back(b.Matrix(2, 2));
        return true;
    case 232:
        out.push_back(b.Matrix(1, 3));
        return true;
    case 233:
        out.push_back(b.Matrix(3, 1));
        return true;
    case 234:
        out.push_back(b.Matrix(3, 3));
        return true;
    case 235:
        out.push_back(b.Matrix(rows, columns));
        return true;
    case 236: {
        CEditMatrix* p = b.Matrix(rows, columns);
        p->m_ShadingAttr.m_borderKind = 1;
        p->m_ShadingAttr.m_borderWidth = 1;
        out.push_back(p);
        return true;
    }
    case 246:
    case 247:
    case 248:
    case 249: {
        static const WCHAR ops[4] = {0xF576, 0xF577, 0xF578, 0x21C4};
        auto* p = b.Layout<CEditOUnderover>();
        p->m_Operator.SetCharCode(ops[id - 246]);
        p->m_Operator.m_Layout.lf.lfItalic = 0;
        p->AppendEmptyArgs();
        // As in Accent, the operator gets its script height only after the arguments exist.
        p->m_Operator.m_Layout.lf.lfHeight = s;
        out.push_back(p);
        return true;
    }
    case 391:
    case 392: {
        if (id == 391 || b.style == TEMPLATES_OF_FORMULA_EDITOR) {
            auto* p = b.Layout<CEditOPresubSub>();
            p->SetupLetter(id == 391 ? u'C' : u'P');
            out.push_back(p);
            return true;
        }
        // The rows follow a new line break's own height, not the input's.
        CEditMathCR fresh;
        auto* p = b.Layout<CEditOPresubSub>();
        // The layout borrows the new break's height just while SetupLetter runs; afterwards layout
        // and letter are put back to h.
        p->m_Layout.lf.lfHeight = fresh.m_Layout.lf.lfHeight;
        p->SetupLetter(u'P');
        p->m_Layout.lf.lfHeight = h;
        p->m_Letter.m_Layout.lf.lfHeight = h;
        out.push_back(p);
        return true;
    }
    case 393:
        out.push_back(b.Empty<CEditPresubSub>());
        return true;
    case 431:
        // Always two equations, whereas id 432 takes its size from the caller.
        out.push_back(b.Equations(2, 1));
        return true;
    case 432:
        out.push_back(b.Equations(rows, columns));
        return true;
    default:
        return false;
    }
}

// A picture shows each empty row of the template as a small box, as formula palettes do.
void FillEmptyRows(CEditNode* pNode) {
    // A break met at the start of a row means the row is empty. So the children break, x, break
    // become box, break, x, break: only the first row gets a box.
    bool rowStart = true;
    for (int i = 0; i < pNode->GetChildCount(); ++i) {
        CEditNode* pChild = pNode->GetEditChild(i);
        const bool isBreak = (DWORD)pChild->GetType() == NodeCode::EditMathCR;
        if (isBreak && rowStart) {
            auto* pBox = new CEditMathChar(0x25A1);
            // Three quarters of the row's height, so a script row gets a smaller box: -212 * 3 / 4
            // = -159.
            pBox->m_Layout.lf.lfHeight = pChild->m_Layout.lf.lfHeight * 3 / 4;
            pBox->m_Layout.lf.lfItalic = 0;
            // The box takes the break's place and pushes it one further; i++ follows the break, so
            // the loop does not meet it twice.
            pNode->InsertChild(i++, pBox);
        }
        if (!isBreak) FillEmptyRows(pChild);
        rowStart = isBreak;
    }
}

} // namespace

// True for the ids whose nodes have no rows of their own: single characters, function names, and
// the bare sigma and integral. A new template of that kind in Build needs an entry here too.
bool TemplateKeepsCaret(UINT id) {
    switch (id) {
    case 182:
    case 208:
    case 209:
    case 214:
    case 215:
    case 219:
    case 221:
    case 223:
    case 225:
    case 227:
    case 237:
    case 238:
    case 239:
        return true;
    default:
        return false;
    }
}

// On success the new nodes are appended to nodes, after what it already held, and belong to the
// caller. On failure nodes is unchanged.
bool BuildFormulaTemplate(UINT id, const LOGFONTA& input, int rows, int columns,
                          std::vector<CEditNode*>& nodes, FormulaTemplateStyle style) {
    // These ids take their size from the caller, so a zero or negative count is refused before
    // anything is built; the others ignore both counts.
    const bool sized = id == 235 || id == 236 || id == 432;
    if (sized && (rows <= 0 || columns <= 0)) return false;
    // Collecting into a local list first keeps the caller's list untouched if building throws
    // halfway.
    std::vector<CEditNode*> built;
    try {
        Builder b(input.lfHeight, style);
        if (!Build(id, b, rows, columns, built)) return false;
    } catch (...) {
        for (CEditNode* p : built) delete p;
        return false;
    }
    nodes.insert(nodes.end(), built.begin(), built.end());
    return true;
}

// Sizes for pictures of templates whose size the user would otherwise supply. They must stay
// positive, or BuildFormulaTemplate refuses ids 235, 236 and 432 and the picture is null.
void TemplatePictureMatrixSize(UINT id, int* rows, int* columns) {
    *rows = id == 235 ? 4 : id == 432 ? 2 : 1;
    *columns = id == 235 ? 4 : 1;
}

// Returns a null image for an empty size, an unknown id or an exception while laying out or
// drawing; otherwise an ARGB picture of exactly width by height.
QImage RenderFormulaTemplate(UINT id, int width, int height) {
    if (width <= 0 || height <= 0) return QImage();
    LOGFONTA input;
    GetMathFont(&input);
    input.lfHeight = -371;
    input.lfWidth = 0;
    int rows = 0, columns = 0;
    TemplatePictureMatrixSize(id, &rows, &columns);
    std::vector<CEditNode*> nodes;
    if (!BuildFormulaTemplate(id, input, rows, columns, nodes)) return QImage();

    std::unique_ptr<CEditMath> pMath(new CEditMath);
    pMath->AppendEmptyArgs(TRUE);
    for (CEditNode* p : nodes) {
        // Run on each node before it joins the formula, so the formula's own outer row gets no
        // box.
        FillEmptyRows(p);
        // Inserting before the last child keeps that child at the end and the nodes in order,
        // since the count grows with each insertion.
        pMath->InsertChild(pMath->GetChildCount() - 1, p);
    }

    // Text is measured at 2540 units to 96 pixels whatever the zoom; the picture's own zoom
    // then shrinks the formula to fit.
    HDC screen = GetDC(nullptr);
    HDC measure = CreateCompatibleDC(screen);
    // The mode comes first because GDI ignores the extent calls in its fixed mapping modes.
    SetMapMode(measure, MM_ANISOTROPIC);
    SetWindowExtEx(measure, 2540, 2540, nullptr);
    SetViewportExtEx(measure, 96, 96, nullptr);
    HDC out = CreateCompatibleDC(screen);
    // Made from the screen DC: a new memory DC holds a monochrome bitmap, and a bitmap compatible
    // with it would have no greys.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ oldBitmap = SelectObject(out, bitmap);
    RECT all = {0, 0, width, height};
    // The white ground is needed by the last loop, which turns white into full transparency.
    FillRect(out, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    QImage image;
    try {
        CDC dc;
        dc.SetOutputDC(out);
        // Drawing goes to the bitmap's DC while text is measured on the other, so metrics do not
        // depend on the picture's zoom.
        dc.SetAttribDC(measure);
        CEditMapper mapper;
        mapper.SetResolution(96, 96, 100);
        EDIT_LAYOUT_CONTEXT lay = ZeroLayoutContext();
        lay.nAvailWidth = lay.nFullWidth = 100000;
        // Layout must come first, at 100 percent: the zoom is derived from the width and height it
        // finds.
        pMath->Layout(&dc, &mapper, &lay);
        const int w = std::max(1, pMath->m_Layout.nWidth), hgt = std::max(1, pMath->m_Layout.nHeight);
        // Percent at which the formula fills the picture less a pixel each side; never enlarged
        // past the size it has in a sheet at 150 %.
        const int zx = (int)((int64_t)(width - 2) * 2540 * 100 / (96 * (int64_t)w));
        // The 64-bit factors keep the product from overflowing for large pictures.
        const int zy = (int)((int64_t)(height - 2) * 2540 * 100 / (96 * (int64_t)hgt));
        // A picture 32 pixels wide and a formula 1000 units wide give 30 * 2540 * 100 / (96 *
        // 1000) = 79 percent. The smaller direction wins, and the lower bound of 1 keeps the zoom
        // from reaching zero.
        const int zoom = std::max(1, std::min({zx, zy, 150}));
        mapper.SetZoom(zoom);
        SIZE size = {w, hgt};
        mapper.DocToDeviceSize(&size);
        EDIT_LAYOUT_CONTEXT place = ZeroLayoutContext();
        // The formula stands alone on its line, so its own ascent and axis serve as the line's.
        place.nLineAscent = pMath->m_Layout.nAscent;
        place.nLineAxis = pMath->m_Layout.nAxis;
        pMath->Arrange(&place, 0);
        // Centre by moving the origin: document x at device 0.
        SIZE offset = {(width - size.cx) / 2, (height - size.cy) / 2};
        // The margins are in pixels, and the conversion depends on the zoom set above. With a
        // 32-pixel picture and a 20-pixel formula the margin is 6, and the negated origin puts
        // document 0 at pixel 6.
        mapper.DeviceToDocSize(&offset);
        mapper.m_nOriginX = -offset.cx;
        mapper.m_nOriginY = -offset.cy;
        EDIT_LAYOUT_CONTEXT draw = ZeroLayoutContext();
        pMath->Draw(&dc, &mapper, &draw);
        dc.ReleaseOutputDC();
        dc.ReleaseAttribDC();
        // The pixels are taken while the bitmap still exists, and ARGB32 is the layout the last
        // loop needs to read QRgb values and store alpha.
        if (const QImage* pImage = GetBitmapImage(bitmap))
            image = pImage->convertToFormat(QImage::Format_ARGB32);
    } catch (...) {
        image = QImage();
    }
    // GDI does not delete a bitmap that is still selected, so the old one goes back first.
    SelectObject(out, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(out);
    DeleteDC(measure);
    ReleaseDC(nullptr, screen);
    // Black ink on white becomes black of the ink's coverage, so the picture sits on any face.
    for (int y = 0; y < image.height(); ++y) {
        // White (grey 255) gets alpha 0, black gets 255, and an edge pixel of grey 64 gets 191. A
        // null image has height 0 and skips the loop.
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) line[x] = qRgba(0, 0, 0, 255 - qGray(line[x]));
    }
    return image;
}
