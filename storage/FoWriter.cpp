/*
 * Writes a tree of XSL-FO element nodes into the DOM, in the print form as two halves: the content
 * goes below a data element, and the formatting elements refer to it by XPath in xsl:value-of,
 * xsl:copy-of and src attributes. The other forms have no data half and keep text and formulas
 * inside the formatting elements. A method fills an element that its caller has already created,
 * and makes those of the children itself. The counters of the write context supply the positions
 * in the paths, so they have to advance in step with what is appended to data. The public
 * functions run the writer under a common guard that turns exceptions into FALSE.
 */
#include "storage/FoWriter.h"

#include "model/core/ColorText.h"
#include "model/core/Switches.h"
#include "model/core/Units.h"
#include "model/xml/ElementNodes.h"
#include "model/xml/MathWriter.h"

#include <cstdlib>

namespace {

// The running counters of the write context.
enum {
    // Each value is an index into m_counter of the write context, so that array needs a slot for
    // every entry here.
    kRuns,
    kPictures,
    kFormulas,
    kObjects,
    kBigNumbers,
    kSmallNumbers,
    kKanbun,
    kRuby,
    kAnswers,
    kUnderlines,
    kTextBoxes,
    kPageBreaks,
};

// Print divides its output between data and fo, the other three write to fo alone. Kanbun also
// drops the foreign objects of a block, and Formula leaves out the "converted" id that Math and
// Kanbun give a sized container.
enum class Form { Print, Math, Kanbun, Formula };

// A structural fault of the element tree (a table without its body, a missing row or cell).
struct CTreeFault {};

// Counts up before it returns: with the counter at 0 the first item gets number 1, which is also
// where XPath positions begin.
int Next(CWriteContext& ctx, int which) {
    return ++ctx.m_counter[which];
}

CStringW Decimal(int n) {
    CStringW s;
    Format(s, u"%d", n);
    return s;
}

// Lengths are in hundredths of a millimetre and the division drops the fraction: 2550 gives
// "25mm", 99 gives "0mm".
CStringW Millimetres(int length) {
    CStringW s;
    Format(s, u"%dmm", length / 100);
    return s;
}

CStringW HalfPoints(int length) {
    CStringW s;
    FormatPoints(length, s);
    return s;
}

// The decimal part appears only when there is one: 10 points and 5 tenths give "10.5pt", 12 points
// and no tenths give "12pt".
CStringW TenthPoints(int length) {
    int points = 0, tenths = 0;
    UnitsToPointsTenths(length, points, tenths);
    CStringW s;
    if (tenths > 0)
        Format(s, u"%d.%dpt", points, tenths);
    else
        Format(s, u"%dpt", points);
    return s;
}

// Kinds count from 1: 1 is "solid", 7 is "wave". Anything else, 0 included, gives null, which
// Inline, BorderPair and LineDetail test for before they write an attribute.
const WCHAR* LineStyleName(int kind) {
    static const WCHAR* const kNames[] = {u"solid",    u"double",       u"dotted", u"dashed",
                                          u"dot-dash", u"dot-dot-dash", u"wave"};
    return kind >= 1 && kind <= 7 ? kNames[kind - 1] : nullptr;
}

const WCHAR* HatchName(int pattern) {
    static const WCHAR* const kNames[] = {u"horizontal", u"vertical", u"fdiagonal",
                                          u"bdiagonal",  u"cross",    u"diagcross"};
    return pattern >= 1 && pattern <= 6 ? kNames[pattern - 1] : nullptr;
}

// An unknown type gives an empty string here, not null as in the two lookups above, because Serial
// passes the result on as an attribute value without testing it.
const WCHAR* SerialTypeName(int type) {
    static const WCHAR* const kNames[] = {u"maru", u"kakko", u"kana", u"alpha", u"alpha-cap", u"string"};
    return type >= 1 && type <= 6 ? kNames[type - 1] : u"";
}

bool HasMarkup(const CStringW& text) {
    return text.Find(u'<') >= 0 || text.Find(u'>') >= 0;
}

// The form is the only state; numbering and place travel as arguments. The path is the address of
// the data element, so the two have to change together: whoever descends into a new data element
// must extend the path by the same step. Outside the print form data is null.
class CFoWriter {
public:
    explicit CFoWriter(Form form) : m_form(form) {}

    void Container(CQMXMLNode* n, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                   const CStringW& path, CWriteContext& ctx) {
        // With a node of another class bc is null: the size and visibility attributes are skipped,
        // while the id and the children are still written.
        const CFoBlockContainerNode* bc = dynamic_cast<const CFoBlockContainerNode*>(n);
        const int kind = n->m_nTemplateKind;
        if (bc && bc->m_nVisibility == 2) Attr(fo, u"visibility", u"collapse");
        if (bc && bc->m_nWidth > 0) Attr(fo, u"width", Millimetres(bc->m_nWidth));
        // The height is left to the forms without a data half; a print container carries its width
        // only.
        if (m_form != Form::Print && bc && bc->m_nHeight > 0) Attr(fo, u"height", Millimetres(bc->m_nHeight));
        if (kind == TEMPLATE_GAI) {
            Attr(fo, u"id", Id(u"gai001%d", Next(ctx, kTextBoxes)));
        } else if (kind == TEMPLATE_KAIPAGE) {
            Attr(fo, u"id", Id(u"kaipage001%d", Next(ctx, kPageBreaks)));
            Attr(fo, u"break-after", u"page");
        } else if (m_form != Form::Print && m_form != Form::Formula && bc &&
                   (bc->m_nWidth > 0 || bc->m_nHeight > 0)) {
            // Needs just one of the two sizes: a container with width 0 and height 500 gets this
            // id and the height "5mm", but no width.
            Attr(fo, u"id", u"converted");
        }
        for (CQMXMLNode* child : n->GetChildren()) {
            // Created before the type is looked at, so a child whose type the switch does not list
            // still leaves an empty element.
            IXMLDOMElementPtr el = Child(fo, child);
            switch (child->GetType()) {
            case ELEM_FO_BLOCK:
                Block(child, data, el, path, ctx);
                break;
            case ELEM_FO_FLOAT:
                Floats(child, data, el, path, ctx);
                break;
            case ELEM_FO_INLINE_CONTAINER:
                InlineContainer(child, data, el, path, ctx);
                break;
            case ELEM_FO_INITIAL_PROPERTY_SET:
                Spacing(child, el);
                break;
            case ELEM_FO_TABLE_AND_CAPTION:
                Table(child, data, el, path, ctx);
                break;
            default:
                break;
            }
        }
    }

    // The two values are independent, and zero or less leaves the attribute out. Both are written
    // in tenths of a point, whereas Inline puts its own letter spacing through HalfPoints.
    void Spacing(CQMXMLNode* n, const IXMLDOMElementPtr& fo) {
        const CFoInitialPropertySetNode* s = dynamic_cast<const CFoInitialPropertySetNode*>(n);
        if (!s) return;
        if (s->m_lineSpacing.m_spacing > 0)
            Attr(fo, u"line-height.optimum", TenthPoints(s->m_lineSpacing.m_spacing));
        if (s->m_decoration.m_letterSpacing > 0)
            Attr(fo, u"letter-spacing.optimum", TenthPoints(s->m_decoration.m_letterSpacing));
    }

    // Nested blocks, inline containers and foreign objects get their element here. Other children
    // are passed to Leaf with the block's own element as parent, because Leaf creates an element
    // only for the types it knows.
    void Block(CQMXMLNode* n, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
               const CStringW& path, CWriteContext& ctx) {
        if (const CFoBlockNode* b = dynamic_cast<const CFoBlockNode*>(n)) {
            static const WCHAR* const kAlign[] = {u"left", u"center", u"right", u"justify"};
            // Values 0 to 3 index the names above, so 2 gives "right". Distributed text is
            // expressed by text-justify instead, and any other value writes neither attribute.
            const int align = b->m_lineSpacing.m_align;
            if (align >= 0 && align <= 3)
                Attr(fo, u"text-align", kAlign[align]);
            else if (align == ATTR_ALIGN_DISTRIBUTE)
                Attr(fo, u"text-justify", u"distribute");
        }
        for (CQMXMLNode* child : n->GetChildren()) {
            switch (child->GetType()) {
            case ELEM_FO_BLOCK:
                Block(child, data, Child(fo, child), path, ctx);
                break;
            case ELEM_FO_INLINE_CONTAINER:
                InlineContainer(child, data, Child(fo, child), path, ctx);
                break;
            case ELEM_FO_INSTREAM_FOREIGN_OBJECT:
                // The form is tested before Child runs, so in the kanbun form a foreign object
                // leaves not even an empty element.
                if (m_form != Form::Kanbun) ForeignObject(child, data, Child(fo, child), path, ctx);
                break;
            default:
                Leaf(child, data, fo, path, ctx);
                break;
            }
        }
    }

    void Floats(CQMXMLNode* n, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                const CStringW& path, CWriteContext& ctx) {
        if (const CFoFloatNode* f = dynamic_cast<const CFoFloatNode*>(n)) {
            // Only 1 and 2 name a side. With any other value the attribute is missing, and the
            // content is written all the same.
            if (f->m_float.m_second == 1) Attr(fo, u"float", u"left");
            if (f->m_float.m_second == 2) Attr(fo, u"float", u"right");
        }
        LeafChildren(n, data, fo, path, ctx);
    }

    void InlineContainer(CQMXMLNode* n, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                         const CStringW& path, CWriteContext& ctx) {
        const CFoInlineContainerNode* ic = dynamic_cast<const CFoInlineContainerNode*>(n);
        const int kind = n->m_nTemplateKind;
        if (kind == TEMPLATE_RUBY || kind == TEMPLATE_KAN_A || kind == TEMPLATE_KAN_B) {
            // Both kinds of kanbun draw on one counter, while ruby has its own: an A block
            // followed by a B block gives "kanA0011" and "kanB0012".
            const bool ruby = kind == TEMPLATE_RUBY;
            if (ruby)
                Attr(fo, u"id", Id(u"ruby001%d", Next(ctx, kRuby)));
            else
                Attr(fo, u"id", Id(kind == TEMPLATE_KAN_A ? u"kanA001%d" : u"kanB001%d", Next(ctx, kKanbun)));
            if (ic) {
                const CShadingBorderAttr& sb = ic->m_shadingBorder;
                if (ruby)
                    BorderPair(fo, u"border-after-style", u"border-after-width", sb.m_afterKind,
                               sb.m_afterWidth);
                else
                    BorderPair(fo, u"border-before-style", u"border-before-width", sb.m_beforeKind,
                               sb.m_beforeWidth);
                Serial(fo, ic->m_bango);
            }
            for (CQMXMLNode* child : n->GetChildren()) {
                // The element is made even for a child that gets no content, because ReadFoRuby
                // and ReadFoKanbun take these children by position; leaving one out would shift
                // those behind it.
                IXMLDOMElementPtr el = Child(fo, child);
                if (child->GetType() == ELEM_FO_BLOCK) Block(child, data, el, path, ctx);
            }
            return;
        }
        if (kind == TEMPLATE_CYUKAI || kind == TEMPLATE_KASEN) {
            const bool answer = kind == TEMPLATE_CYUKAI;
            // Taken from the outer context, since the new data element is counted among its
            // siblings there and not among its own contents.
            const int number = Next(ctx, answer ? kAnswers : kUnderlines);
            Attr(fo, u"id", Id(answer ? u"cyukai001%d" : u"kasen001%d", number));
            IXMLDOMElementPtr own = data;
            if (m_form == Form::Print) own = AppendElement(data, answer ? u"cyukai" : u"kasen");
            // This changes the element tree itself, not just the output: the mode is set and
            // spread before the children are written. On reading, ClearAnswerRows takes the answer
            // mode off the formula rows again.
            n->m_nMode = answer ? 2 : 6;
            n->PropagateMode();
            // Positions below the new data element start over, so it needs counters of its own.
            // The first run in the second answer is run 1 below answer 2, however many runs came
            // before it outside. Sharing ctx would make the selects inside miss their items and
            // would also upset the outer numbering.
            CWriteContext inner;
            inner.Reset();
            const CStringW innerPath =
                JoinDataPath(path, FormatIndexedName(answer ? u"cyukai" : u"kasen", number));
            BoxChildren(n, own, fo, innerPath, inner);
            return;
        }
        BoxChildren(n, data, fo, path, ctx);
    }

    // Checks the structure level by level while writing: a missing or unexpected level throws, and
    // the elements made up to then stay in the DOM. Only the first child of the node and the first
    // group of the table are looked at, which is also how ReadFoTable reads them.
    void Table(CQMXMLNode* n, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
               const CStringW& path, CWriteContext& ctx) {
        CQMXMLNode* first = n->GetFirstChild();
        if (!first) throw CTreeFault();
        if (first->GetType() == ELEM_FO_TABLE_CAPTION) return;
        if (first->GetType() != ELEM_FO_TABLE) throw CTreeFault();
        IXMLDOMElementPtr table = Child(fo, first);
        CQMXMLNode* group = first->GetFirstChild();
        if (!group) throw CTreeFault();
        // A header or footer in first place is no fault: the method returns normally, with the
        // table element already made and left empty.
        if (group->GetType() == ELEM_FO_TABLE_HEADER || group->GetType() == ELEM_FO_TABLE_FOOTER) return;
        if (group->GetType() != ELEM_FO_TABLE_BODY) throw CTreeFault();
        IXMLDOMElementPtr body = Child(table, group);
        for (CQMXMLNode* row : group->GetChildren()) {
            if (!row) throw CTreeFault();
            IXMLDOMElementPtr rowEl = Child(body, row);
            for (CQMXMLNode* cell : row->GetChildren()) {
                if (!cell) throw CTreeFault();
                IXMLDOMElementPtr cellEl = Child(rowEl, cell);
                if (const CFoTableElemNode* c = dynamic_cast<const CFoTableElemNode*>(cell)) {
                    // The cell reader knows these three styles; keep each of them.
                    const int k = c->m_shadingBorder.m_borderKind;
                    if (k == ATTR_LINE_SOLID || k == ATTR_LINE_DOTTED || k == ATTR_LINE_DASHED)
                        Attr(cellEl, u"border-style", LineStyleName(k));
                    // A width below the least half point has no text that reads back as it:
                    // the cell keeps it by leaving it out.
                    const CStringW width = HalfPoints(c->m_shadingBorder.m_borderWidth);
                    if (c->m_shadingBorder.m_borderWidth > 0 && width != u"0pt")
                        Attr(cellEl, u"border-width", width);
                }
                LeafChildren(cell, data, cellEl, path, ctx);
            }
        }
    }

    void Inline(CQMXMLNode* n, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                const CStringW& path, CWriteContext& ctx) {
        const CFoInlineNode* in = dynamic_cast<const CFoInlineNode*>(n);
        if (!in) return;
        const CStringW& text = n->GetText();
        int run = 0;
        if (m_form == Form::Print) {
            // The counter and the appended sp belong together: run 3 has to be the third sp of
            // data for the select below to find it. The early return above therefore takes no
            // number.
            run = Next(ctx, kRuns);
            IXMLDOMElementPtr sp = Doc(data)->createElement(u"sp");
            PutText(sp, text);
            data->appendChild(sp);
            if (n->m_bBlank) Attr(sp, u"xml:space", u"preserve");
        }
        // Set in the print form too, so that the element the transform produces carries the
        // attribute along with the text it fetches from sp.
        if (n->m_bBlank) Attr(fo, u"xml:space", u"preserve");
        Attr(fo, u"font-family", CStringW(in->m_font.m_face));
        // Only the magnitude of the size is written; a negative size gives the same text as the
        // positive one.
        Attr(fo, u"font-size", HalfPoints(std::abs(in->m_font.m_size)));
        if (in->m_font.m_weight == 700) Attr(fo, u"font-weight", u"bold");
        if (in->m_font.m_italic == 1) Attr(fo, u"font-style", u"italic");
        const CDecorationAttr& d = in->m_decoration;
        // Both line kinds share one attribute as a list separated by a space, so a run with both
        // gets "underline line-through". The style and width of each line follow in attributes of
        // their own.
        CStringW decoration;
        if (d.m_underlineKind != 0) decoration += u"underline";
        if (d.m_lineThroughKind != 0) {
            if (!decoration.IsEmpty()) decoration += u' ';
            decoration += u"line-through";
        }
        if (!decoration.IsEmpty()) Attr(fo, u"text-decoration", decoration);
        LineDetail(fo, u"text-underline-style", u"text-underline-width", d.m_underlineKind,
                   d.m_underlineWidth);
        LineDetail(fo, u"text-line-through-style", u"text-line-through-width", d.m_lineThroughKind,
                   d.m_lineThroughWidth);
        // Value 1 is condensed and every other nonzero value is expanded.
        if (in->m_font.m_stretch != 0)
            Attr(fo, u"font-stretch", in->m_font.m_stretch == 1 ? u"condensed" : u"expanded");
        // Zero, which is black, writes no color. For the background below it is white, 0xFFFFFF,
        // that writes nothing.
        if (in->m_color.m_color != 0) Attr(fo, u"color", ColorToName(in->m_color.m_color));
        const CShadingBorderAttr& sb = in->m_shadingBorder;
        if (sb.m_shadingColor != 0xFFFFFF) Attr(fo, u"background-color", ColorToName(sb.m_shadingColor));
        if (const WCHAR* hatch = HatchName(sb.m_shadingPattern)) Attr(fo, u"background-image", hatch);
        if (const WCHAR* style = LineStyleName(sb.m_borderKind)) {
            Attr(fo, u"border-style", style);
            // A width accompanies the solid style alone, and only when it is the thick one; other
            // styles go out without it.
            if (sb.m_borderKind == ATTR_LINE_SOLID && sb.m_borderWidth == ATTR_WIDTH_THICK)
                Attr(fo, u"border-width", u"thick");
        }
        if (in->m_script.m_position != 0)
            Attr(fo, u"baseline-shift", in->m_script.m_position == ATTR_SCRIPT_SUB ? u"sub" : u"super");
        // Any nonzero spacing is written, negative ones included, whereas Spacing asks for a value
        // above zero.
        if (d.m_letterSpacing != 0) Attr(fo, u"letter-spacing.optimum", HalfPoints(d.m_letterSpacing));
        Serial(fo, in->m_bango);
        if (m_form == Form::Print) {
            IXMLDOMElementPtr valueOf = AppendElement(fo, u"xsl:value-of");
            Attr(valueOf, u"select", JoinDataPath(path, FormatIndexedName(u"sp", run)));
        } else {
            PutText(fo, text);
        }
    }

    void ExternalGraphic(CQMXMLNode* n, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                         const CStringW& path, CWriteContext& ctx) {
        const CFoExternalGraphicNode* g = dynamic_cast<const CFoExternalGraphicNode*>(n);
        if (!g) return;
        // Taken after the cast has succeeded, so that a node of the wrong class does not use up a
        // number without adding an img to data.
        const int number = Next(ctx, kPictures);
        IXMLDOMElementPtr img;
        if (m_form == Form::Print) {
            img = AppendElement(data, u"img");
            Attr(img, u"src", CStringW(g->m_strSrc.GetString()));
        }
        CStringW src;
        // The braces make this an attribute value template: the transform puts the src of the
        // selected img in place of the path.
        Format(src, u"{%s/@src}", JoinDataPath(path, FormatIndexedName(u"img", number)).GetString());
        Attr(fo, u"src", src);
        // Written without a test, so a size of 0 gives "0mm". ReadExternalGraphic uses the sizes
        // only when both are above zero.
        Attr(fo, u"width", Millimetres(g->m_size.m_first));
        Attr(fo, u"height", Millimetres(g->m_size.m_second));
        if (m_form != Form::Print) {
            // Without a data half the img that names the file goes below the graphic itself.
            img = AppendElement(fo, u"img");
            Attr(img, u"src", CStringW(g->m_strSrc.GetString()));
        }
    }

    void ForeignObject(CQMXMLNode* n, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                       const CStringW& path, CWriteContext& ctx) {
        CQMXMLNode* item = n->GetFirstChild();
        if (!item) return;
        // Only a formula has a written shape here, placed directly inside the foreign object. Any
        // other item leaves that element empty, since numbers, scores and objects live in the data
        // half.
        if (m_form != Form::Print) {
            if (item->GetType() != ELEM_MATH) return;
            Next(ctx, kFormulas);
            WriteMath(item, AppendElement(fo, u"math"));
            return;
        }
        switch (item->GetType()) {
        case ELEM_MATH: {
            const int number = Next(ctx, kFormulas);
            IXMLDOMElementPtr math = AppendElement(data, u"math");
            CopyOf(fo, path, FormatIndexedName(u"math", number));
            WriteMath(item, math);
            break;
        }
        case ELEM_OBJECT: {
            const CObjectNode* o = dynamic_cast<const CObjectNode*>(item);
            if (!o) return;
            // Comes after the failed-cast return, as in the cases below: a number without its
            // element in data would shift every later select of that kind.
            const int number = Next(ctx, kObjects);
            IXMLDOMElementPtr el = AppendElement(data, u"object");
            Attr(el, u"data", CStringW(o->m_strData.GetString()));
            Attr(el, u"width", Millimetres(o->m_nWidth));
            Attr(el, u"height", Millimetres(o->m_nHeight));
            CopyOf(fo, path, FormatIndexedName(u"object", number));
            break;
        }
        case ELEM_DNO:
        case ELEM_NO: {
            const CNumberElemNode* no = dynamic_cast<const CNumberElemNode*>(item);
            if (!no) return;
            const bool big = item->GetType() == ELEM_DNO;
            const int number = Next(ctx, big ? kBigNumbers : kSmallNumbers);
            IXMLDOMElementPtr el = AppendElement(data, big ? u"dno" : u"no");
            const int style = no->m_nNumberingStyle;
            // Has to agree with the defaults in ReadForeignObject: 0 for a big and 1 for a small
            // number, 2 and 3 when the sheet is vertical. A style equal to its default is left out
            // because the reader supplies it. If one side changed alone, files without a type
            // would come back in another style.
            const int defaultStyle = (big ? 0 : 1) + (SheetIsVertical ? 2 : 0);
            if (style != defaultStyle && style >= 0 && style <= 25) {
                // Styles 0 to 25 map to the letters a to z, so 3 becomes "d"; the second unit ends
                // the string.
                const WCHAR letter[2] = {(WCHAR)(u'a' + style), 0};
                Attr(el, u"type", letter);
            }
            CopyOf(fo, path, FormatIndexedName(big ? u"dno" : u"no", number));
            break;
        }
        case ELEM_HAI: {
            const CHaiNode* hai = dynamic_cast<const CHaiNode*>(item);
            if (!hai) return;
            const CHaitenAttr& h = hai->m_haiten;
            // Each mark selects its own item by its position among the data element's score
            // items: a reader that takes the k-th item at the k-th mark and one that takes
            // the first item of the select both find it.
            const int number = CountChildren(data, u"hai") + 1;
            // Appended after the count above, hence the plus one there: with two hai elements
            // present this one becomes the third. Counting after the append would give 4.
            IXMLDOMElementPtr el = AppendElement(data, u"hai");
            Attr(el, u"type", Decimal(h.m_type));
            // The full-width left parenthesis is the default fence and is not written.
            if (h.m_fence != u"\uFF08") Attr(el, u"fence", h.m_fence);
            Attr(el, u"visibility", h.m_visibility != 0 ? u"visible" : u"collapse");
            // The type decides which parameters go out: types 1 and 4 write p3 alone, type 2
            // writes all three, type 3 writes p1 and p3, and any other type writes none.
            if (h.m_type == 2 || h.m_type == 3) Attr(el, u"p1", Decimal(h.m_p1));
            if (h.m_type == 2) Attr(el, u"p2", Decimal(h.m_p2));
            if (h.m_type >= 1 && h.m_type <= 4) Attr(el, u"p3", Decimal(h.m_p3));
            CopyOf(fo, path, FormatIndexedName(u"hai", number));
            break;
        }
        default:
            break;
        }
    }

private:
    // Nodes are created by the document they will belong to, so the helpers ask the element for
    // its owner. Without an owner the exception ends the whole write through Guard.
    static IXMLDOMDocumentPtr Doc(const IXMLDOMElementPtr& el) {
        IXMLDOMDocumentPtr doc = el->ownerDocument();
        if (!doc) throw _com_error(E_POINTER);
        return doc;
    }

    // A second call with the same name replaces the earlier value, because setAttributeNode
    // exchanges an attribute that is already there.
    static void Attr(const IXMLDOMElementPtr& el, const WCHAR* name, const CStringW& value) {
        IXMLDOMAttributePtr a = Doc(el)->createAttribute(name);
        a->put_value(value.GetString());
        el->setAttributeNode(a);
    }

    // The number is placed behind the fixed 001 of the format, not padded into it: "gai001%d"
    // gives "gai0013" for 3 and "gai00112" for 12.
    static CStringW Id(const WCHAR* format, int n) {
        CStringW s;
        Format(s, format, n);
        return s;
    }

    static IXMLDOMElementPtr AppendElement(const IXMLDOMElementPtr& parent, const WCHAR* name) {
        IXMLDOMElementPtr el = Doc(parent)->createElement(name);
        parent->appendChild(el);
        return el;
    }

    // The element named by the child's type code, appended to the parent.
    static IXMLDOMElementPtr Child(const IXMLDOMElementPtr& parent, CQMXMLNode* child) {
        if (!child) throw CTreeFault();
        return AppendElement(parent, ElementNameFromCode(child->GetType()).GetString());
    }

    // Text with "<" or ">" goes into one CDATA section (the document splits one that would
    // hold "]]>"), other text into one text node.
    static void PutText(const IXMLDOMElementPtr& el, const CStringW& text) {
        // Empty text adds no node, so the element stays without children.
        if (text.IsEmpty()) return;
        if (HasMarkup(text))
            el->appendChild(Doc(el)->createCDATASection(text.GetString()));
        else
            el->appendChild(Doc(el)->createTextNode(text.GetString()));
    }

    // Looks at direct children only, which fits a select that goes one step down from the data
    // element.
    static int CountChildren(const IXMLDOMElementPtr& el, const WCHAR* name) {
        int n = 0;
        for (IXMLDOMNodePtr c = el->firstChild(); c; c = c->nextSibling())
            if (c->nodeName() == name) ++n;
        return n;
    }

    static void CopyOf(const IXMLDOMElementPtr& fo, const CStringW& path, const CStringW& item) {
        IXMLDOMElementPtr copyOf = AppendElement(fo, u"xsl:copy-of");
        Attr(copyOf, u"select", JoinDataPath(path, item));
    }

    // The MathML writer swallows its own DOM failures; an element that came out short of its
    // element node's children tells of one.
    static void WriteMath(const CQMXMLNode* pMath, const IXMLDOMElementPtr& el) {
        WriteMathAttributes(pMath, Doc(el), el);
        CheckMathWritten(pMath, el);
    }

    // Walks both trees side by side: each child of the node needs an element child at the same
    // place, so three children against two elements throw at the third. Names are not compared,
    // and surplus elements pass unnoticed.
    static void CheckMathWritten(const CQMXMLNode* node, const IXMLDOMNodePtr& el) {
        // Relies on the codes from ELEM_MI to ELEM_MTEXT lying next to each other; the children of
        // a node in that range are not compared.
        if (node->GetType() >= ELEM_MI && node->GetType() <= ELEM_MTEXT) return;
        IXMLDOMNodeListPtr kids = el->childNodes();
        LONG at = 0;
        for (const CQMXMLNode* child : node->GetChildren()) {
            IXMLDOMNodePtr k;
            // Skips text and other non-element nodes. Past the end item gives null, which stops
            // the loop and is reported below; otherwise the index already stands behind the match
            // for the next child.
            while ((k = kids->item(at++)) && k->nodeType() != NODE_ELEMENT) {
            }
            if (!k) throw _com_error(E_FAIL);
            CheckMathWritten(child, k);
        }
    }

    static void BorderPair(const IXMLDOMElementPtr& fo, const WCHAR* styleName, const WCHAR* widthName,
                           int kind, int width) {
        // Without a line kind nothing is written, not even a thick width.
        if (kind == 0) return;
        if (const WCHAR* style = LineStyleName(kind)) Attr(fo, styleName, style);
        if (width == ATTR_WIDTH_THICK) Attr(fo, widthName, u"thick");
    }

    static void LineDetail(const IXMLDOMElementPtr& fo, const WCHAR* styleName, const WCHAR* widthName,
                           int kind, int width) {
        // A plain solid line needs no detail, as text-decoration already states it; solid is
        // spelled out only to carry the thick width. Other kinds write their style and leave the
        // width out.
        if (kind == ATTR_LINE_SOLID) {
            if (width == ATTR_WIDTH_THICK) {
                Attr(fo, styleName, u"solid");
                Attr(fo, widthName, u"thick");
            }
        } else if (const WCHAR* style = LineStyleName(kind)) {
            Attr(fo, styleName, style);
        }
    }

    static void Serial(const IXMLDOMElementPtr& fo, const CBangoAttr& b) {
        // A type of zero or less means no serial label. Beyond the type each attribute is written
        // only when it is set, and the string only for the string type.
        if (b.m_type <= 0) return;
        Attr(fo, u"bango-type", SerialTypeName(b.m_type));
        if (b.m_type == BANGO_STRING) Attr(fo, u"bango-string", b.m_text);
        if (b.m_fixedNumber > 0) Attr(fo, u"bango-force", Decimal(b.m_fixedNumber));
        if (b.m_face[0]) Attr(fo, u"bango-font-family", CStringW(b.m_face));
        if (b.m_size != 0) Attr(fo, u"bango-font-size", HalfPoints(b.m_size));
    }

    // Children of fo:float and of table cells; formulas there only in the print form.
    void LeafChildren(CQMXMLNode* n, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                      const CStringW& path, CWriteContext& ctx) {
        for (CQMXMLNode* child : n->GetChildren()) {
            if (!child) throw CTreeFault();
            switch (child->GetType()) {
            case ELEM_FO_BLOCK:
                Block(child, data, Child(fo, child), path, ctx);
                break;
            case ELEM_FO_INSTREAM_FOREIGN_OBJECT:
                // Tested before Child, so outside the print form a formula placed directly in a
                // float or cell leaves no element; one inside a block there still goes through
                // Block.
                if (m_form == Form::Print) ForeignObject(child, data, Child(fo, child), path, ctx);
                break;
            default:
                Leaf(child, data, fo, path, ctx);
                break;
            }
        }
    }

    // fo:inline and fo:external-graphic below a block, a float or a cell; others get nothing.
    void Leaf(CQMXMLNode* child, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
              const CStringW& path, CWriteContext& ctx) {
        if (!child) throw CTreeFault();
        if (child->GetType() == ELEM_FO_INLINE)
            Inline(child, data, Child(fo, child), path, ctx);
        else if (child->GetType() == ELEM_FO_EXTERNAL_GRAPHIC)
            ExternalGraphic(child, data, Child(fo, child), path, ctx);
    }

    // The block-level children of an in-text answer, a numbered underline or a container of
    // another kind: every child gets its element, blocks, floats and tables their content.
    void BoxChildren(CQMXMLNode* n, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                     const CStringW& path, CWriteContext& ctx) {
        for (CQMXMLNode* child : n->GetChildren()) {
            IXMLDOMElementPtr el = Child(fo, child);
            if (child->GetType() == ELEM_FO_BLOCK)
                Block(child, data, el, path, ctx);
            else if (child->GetType() == ELEM_FO_FLOAT)
                Floats(child, data, el, path, ctx);
            else if (child->GetType() == ELEM_FO_TABLE_AND_CAPTION)
                Table(child, data, el, path, ctx);
        }
    }

    Form m_form;
};

// TRUE means only that op ended without an exception; a writer that returned early for an
// unsuitable node gives TRUE as well. After FALSE the DOM may hold a partly written element, which
// the caller has to deal with.
template <class Op> BOOL Guard(CQMXMLNode* pNode, CWriteContext* pCtx, Op op) {
    if (QMIsNullNode(pNode)) return FALSE;
    try {
        CWriteContext local;
        // Without a context from the caller the numbering lives for this call alone. Calls that
        // append to the same data element must share one, or their paths would point at each
        // other's items.
        op(pCtx ? *pCtx : local);
        return TRUE;
    } catch (CException* e) {
        // The exception arrives as a pointer and has to be released through its own Delete; those
        // thrown by value, such as CTreeFault and _com_error, end in the catch below.
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

} // namespace

// An empty path must not add a slash, since a leading one would make the XPath absolute: "a" and
// "b" give "a/b", an empty path and "b" give "b".
CStringW JoinDataPath(const CStringW& path, const CStringW& item) {
    if (path.IsEmpty()) return item;
    return path + CStringW(u"/") + item;
}

BOOL WriteFoContainer(CQMXMLNode* pNode, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                      const CStringW& path, CWriteContext* pCtx) {
    return Guard(pNode, pCtx,
                 [&](CWriteContext& c) { CFoWriter(Form::Print).Container(pNode, data, fo, path, c); });
}

// Takes no context because spacing advances no counter and refers to nothing in data.
BOOL WriteFoSpacing(CQMXMLNode* pNode, const IXMLDOMElementPtr& fo) {
    return Guard(pNode, nullptr, [&](CWriteContext&) { CFoWriter(Form::Print).Spacing(pNode, fo); });
}

// Here and in the functions below, fo is the element of pNode itself, which the caller has created
// and appended; only attributes and children are added to it.
BOOL WriteFoBlock(CQMXMLNode* pNode, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                  const CStringW& path, CWriteContext* pCtx) {
    return Guard(pNode, pCtx,
                 [&](CWriteContext& c) { CFoWriter(Form::Print).Block(pNode, data, fo, path, c); });
}

BOOL WriteFoFloats(CQMXMLNode* pNode, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                   const CStringW& path, CWriteContext* pCtx) {
    return Guard(pNode, pCtx,
                 [&](CWriteContext& c) { CFoWriter(Form::Print).Floats(pNode, data, fo, path, c); });
}

BOOL WriteFoInlineContainer(CQMXMLNode* pNode, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                            const CStringW& path, CWriteContext* pCtx) {
    return Guard(pNode, pCtx,
                 [&](CWriteContext& c) { CFoWriter(Form::Print).InlineContainer(pNode, data, fo, path, c); });
}

// The node is the table-and-caption, and the table is looked for as its first child.
BOOL WriteFoTable(CQMXMLNode* pNode, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                  const CStringW& path, CWriteContext* pCtx) {
    return Guard(pNode, pCtx,
                 [&](CWriteContext& c) { CFoWriter(Form::Print).Table(pNode, data, fo, path, c); });
}

BOOL WriteFoInline(CQMXMLNode* pNode, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                   const CStringW& path, CWriteContext* pCtx) {
    return Guard(pNode, pCtx,
                 [&](CWriteContext& c) { CFoWriter(Form::Print).Inline(pNode, data, fo, path, c); });
}

BOOL WriteFoExternalGraphic(CQMXMLNode* pNode, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                            const CStringW& path, CWriteContext* pCtx) {
    return Guard(pNode, pCtx,
                 [&](CWriteContext& c) { CFoWriter(Form::Print).ExternalGraphic(pNode, data, fo, path, c); });
}

BOOL WriteFoForeignObject(CQMXMLNode* pNode, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                          const CStringW& path, CWriteContext* pCtx) {
    return Guard(pNode, pCtx,
                 [&](CWriteContext& c) { CFoWriter(Form::Print).ForeignObject(pNode, data, fo, path, c); });
}

// Passes null for data, as the next two functions do. That works because each use of data in the
// writer lies behind a test for the print form; a new use needs the same test, or Doc would be
// called on a null element.
BOOL WriteMathFoContainer(CQMXMLNode* pNode, const IXMLDOMElementPtr& fo, const CStringW& path,
                          CWriteContext* pCtx) {
    return Guard(pNode, pCtx,
                 [&](CWriteContext& c) { CFoWriter(Form::Math).Container(pNode, nullptr, fo, path, c); });
}

BOOL WriteFormulaFoContainer(CQMXMLNode* pNode, const IXMLDOMElementPtr& fo, const CStringW& path,
                             CWriteContext* pCtx) {
    return Guard(pNode, pCtx,
                 [&](CWriteContext& c) { CFoWriter(Form::Formula).Container(pNode, nullptr, fo, path, c); });
}

// No formula reaches this form's output: Block drops foreign objects, and floats and cells accept
// them only in the print form.
BOOL WriteKanbunFoContainer(CQMXMLNode* pNode, const IXMLDOMElementPtr& fo, const CStringW& path,
                            CWriteContext* pCtx) {
    return Guard(pNode, pCtx,
                 [&](CWriteContext& c) { CFoWriter(Form::Kanbun).Container(pNode, nullptr, fo, path, c); });
}
