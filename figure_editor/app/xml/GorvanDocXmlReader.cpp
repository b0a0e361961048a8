// The figure XML reader: the text parsed into the DOM, then walked element by element. A
// settings element sets the paper and the grid; an item element becomes a figure that starts
// from the defaults, takes each attribute it knows and is completed where the writer left
// values out. Unknown names are ignored and malformed numbers read as the C run-time reads
// them; nothing a text holds writes past a field, the fill list or a vertex array.
#include "figure_editor/app/GorvanDoc.h"

#include "figure_editor/app/xml/FigureXml.h"
#include "figure_editor/app/xml/FigureXmlValues.h"
#include "figure_editor/objects/DrawObj.h"
#include "platform/afx/Exception.h"
#include "platform/afx/ScopedCLocale.h"
#include "platform/afxwin/UiServices.h"
#include "platform/xml/XmlLoadBounds.h"

#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

using namespace figure_xml;

namespace {

// The chunk size affects the result, not just the speed: Serialize drops what follows a NUL up to
// the end of its chunk, then takes bytes again from the next chunk on.
const UINT kReadChunk = 1000;
// The archive's counts of vertices are 16-bit.
const int kMaxVertices = 0xFFFF;
// Vertices and figures one load may make: far beyond any drawing, and a bound on the memory
// that a hostile text can claim.
const long long kVertexBudget = 1 << 22;
// Compared with the length of the document's own list, which Serialize empties before a load.
// Items beyond it are skipped whole and the load still succeeds.
const int kMaxFigures = 20000;

// n is a zero-based index into the figure's arrays, already checked against the element's count,
// and 0 for elements without a number; v is the attribute's value converted by ToAnsi.
typedef void (*ItemSetter)(CDrawObj& o, int n, const char* v);

// The elements that carry a number, with the highest number each takes.
const struct {
    // No base is the start of another, so SplitNumber's first match is the only possible one.
    const char* base;
    int count;
} kNumbered[] = {{"overhandle", kOverHandleCount}, {"anglesign", kAngleMarkCount},
                 {"graphitem", kGraphItemCount},   {"graphsrc", kGraphItemCount},
                 {"graphdst", kGraphItemCount},    {"graphpaint", kGraphPaintCount}};

int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// Where each attribute of a figure's element goes; n is the element's number less one.
const std::unordered_map<std::string, ItemSetter>& ItemSetters() {
    // Built on the first call and shared by all loads. The key is the element's name without its
    // number, a blank and the attribute's name, so "graphitem2 mode" is looked up as "graphitem
    // mode" with n = 1. The keys rgnmin and defmin fill the same field, as do rgnmax and defmax;
    // if an element has both, the one read later stays.
    static const std::unordered_map<std::string, ItemSetter> setters = {
        {"seltool no", [](CDrawObj& o, int, const char* v) { o.m_nGroup = ReadWord(v); }},
        {"seltool subno", [](CDrawObj& o, int, const char* v) { o.m_nSubkind = ReadInt(v); }},
        {"seltool howto", [](CDrawObj& o, int, const char* v) { o.m_nHowto = ReadInt(v); }},
        {"seltool rotate", [](CDrawObj& o, int, const char* v) { o.m_nRotate = ReadInt(v); }},
        {"position top", [](CDrawObj& o, int, const char* v) { o.m_position.top = ReadInt(v); }},
        {"position bottom", [](CDrawObj& o, int, const char* v) { o.m_position.bottom = ReadInt(v); }},
        {"position left", [](CDrawObj& o, int, const char* v) { o.m_position.left = ReadInt(v); }},
        {"position right", [](CDrawObj& o, int, const char* v) { o.m_position.right = ReadInt(v); }},
        {"topleft x", [](CDrawObj& o, int, const char* v) { o.m_ptTopLeft.x = ReadInt(v); }},
        {"topleft y", [](CDrawObj& o, int, const char* v) { o.m_ptTopLeft.y = ReadInt(v); }},
        {"topright x", [](CDrawObj& o, int, const char* v) { o.m_ptTopRight.x = ReadInt(v); }},
        {"topright y", [](CDrawObj& o, int, const char* v) { o.m_ptTopRight.y = ReadInt(v); }},
        {"bottomleft x", [](CDrawObj& o, int, const char* v) { o.m_ptBottomLeft.x = ReadInt(v); }},
        {"bottomleft y", [](CDrawObj& o, int, const char* v) { o.m_ptBottomLeft.y = ReadInt(v); }},
        {"bottomright x", [](CDrawObj& o, int, const char* v) { o.m_ptBottomRight.x = ReadInt(v); }},
        {"bottomright y", [](CDrawObj& o, int, const char* v) { o.m_ptBottomRight.y = ReadInt(v); }},
        {"aspect frame", [](CDrawObj& o, int, const char* v) { o.m_dAspect = ReadReal(v); }},
        {"pen bool", [](CDrawObj& o, int, const char* v) { o.m_bPen = ReadWord(v); }},
        {"pen style", [](CDrawObj& o, int, const char* v) { o.m_logpen.lopnStyle = (UINT)ReadInt(v); }},
        {"pen rgb", [](CDrawObj& o, int, const char* v) { o.m_logpen.lopnColor = ReadColor(v); }},
        {"pen widthx", [](CDrawObj& o, int, const char* v) { o.m_logpen.lopnWidth.x = ReadInt(v); }},
        {"pen widthy", [](CDrawObj& o, int, const char* v) { o.m_logpen.lopnWidth.y = ReadInt(v); }},
        {"brush bool", [](CDrawObj& o, int, const char* v) { o.m_bBrush = ReadWord(v); }},
        {"brush style", [](CDrawObj& o, int, const char* v) { o.m_logbrush.lbStyle = (UINT)ReadInt(v); }},
        {"brush rgb", [](CDrawObj& o, int, const char* v) { o.m_logbrush.lbColor = ReadColor(v); }},
        {"brush hatch",
         [](CDrawObj& o, int, const char* v) { o.m_logbrush.lbHatch = (ULONG_PTR)ReadInt(v); }},
        {"brush pattern", [](CDrawObj& o, int, const char* v) { o.m_nPattern = ReadInt(v); }},
        {"mark style", [](CDrawObj& o, int, const char* v) { o.m_nMarkStyle = ReadInt(v); }},
        {"arrow stsize", [](CDrawObj& o, int, const char* v) { o.m_nStArrowSize = ReadInt(v); }},
        {"arrow ststyle", [](CDrawObj& o, int, const char* v) { o.m_nStArrowStyle = ReadInt(v); }},
        {"arrow edsize", [](CDrawObj& o, int, const char* v) { o.m_nEdArrowSize = ReadInt(v); }},
        {"arrow edstyle", [](CDrawObj& o, int, const char* v) { o.m_nEdArrowStyle = ReadInt(v); }},
        {"spring radius_x", [](CDrawObj& o, int, const char* v) { o.m_nSpringRadiusX = ReadInt(v); }},
        {"spring radius_y", [](CDrawObj& o, int, const char* v) { o.m_nSpringRadiusY = ReadInt(v); }},
        {"spring roll", [](CDrawObj& o, int, const char* v) { o.m_nSpringRoll = ReadInt(v); }},
        {"spring hidden", [](CDrawObj& o, int, const char* v) { o.m_nSpringHidden = ReadInt(v); }},
        {"spring ratio", [](CDrawObj& o, int, const char* v) { o.m_dSpringRatio = ReadReal(v); }},
        {"spring padding", [](CDrawObj& o, int, const char* v) { o.m_dSpringPadding = ReadReal(v); }},
        {"handle start", [](CDrawObj& o, int, const char* v) { o.m_nStHandle = ReadInt(v); }},
        {"handle end", [](CDrawObj& o, int, const char* v) { o.m_nEdHandle = ReadInt(v); }},
        {"overhandle srclenx", [](CDrawObj& o, int n, const char* v) { o.m_overSrc[n].cx = ReadInt(v); }},
        {"overhandle srcleny", [](CDrawObj& o, int n, const char* v) { o.m_overSrc[n].cy = ReadInt(v); }},
        {"overhandle lenx", [](CDrawObj& o, int n, const char* v) { o.m_overLen[n].cx = ReadInt(v); }},
        {"overhandle leny", [](CDrawObj& o, int n, const char* v) { o.m_overLen[n].cy = ReadInt(v); }},
        {"anglesign type", [](CDrawObj& o, int n, const char* v) { o.m_nAngleType[n] = ReadInt(v); }},
        {"anglesign radius", [](CDrawObj& o, int n, const char* v) { o.m_nAngleRadius[n] = ReadInt(v); }},
        {"rightpolygon angles", [](CDrawObj& o, int, const char* v) { o.m_nCorners = ReadInt(v); }},
        {"lattice x", [](CDrawObj& o, int, const char* v) { o.m_nLatticeX = ReadInt(v); }},
        {"lattice y", [](CDrawObj& o, int, const char* v) { o.m_nLatticeY = ReadInt(v); }},
        {"scale main", [](CDrawObj& o, int, const char* v) { o.m_nScaleMain = ReadInt(v); }},
        {"scale label", [](CDrawObj& o, int, const char* v) { o.m_nScaleLabel = ReadInt(v); }},
        {"scale sub", [](CDrawObj& o, int, const char* v) { o.m_nScaleSub = ReadInt(v); }},
        {"scale min", [](CDrawObj& o, int, const char* v) { o.m_nScaleMin = ReadInt(v); }},
        {"scale max", [](CDrawObj& o, int, const char* v) { o.m_nScaleMax = ReadInt(v); }},
        {"scale spanmain", [](CDrawObj& o, int, const char* v) { o.m_nScaleSpanMain = ReadInt(v); }},
        {"scale spansub", [](CDrawObj& o, int, const char* v) { o.m_nScaleSpanSub = ReadInt(v); }},
        {"scale turn", [](CDrawObj& o, int, const char* v) { o.m_bScaleTurn = ReadWord(v); }},
        {"signarm arm1", [](CDrawObj& o, int, const char* v) { o.m_bArm[0] = ReadWord(v); }},
        {"signarm arm2", [](CDrawObj& o, int, const char* v) { o.m_bArm[1] = ReadWord(v); }},
        {"signarm arm3", [](CDrawObj& o, int, const char* v) { o.m_bArm[2] = ReadWord(v); }},
        {"signarm arm4", [](CDrawObj& o, int, const char* v) { o.m_bArm[3] = ReadWord(v); }},
        {"signarm arm5", [](CDrawObj& o, int, const char* v) { o.m_bArm[4] = ReadWord(v); }},
        {"signarm arm6", [](CDrawObj& o, int, const char* v) { o.m_bArm[5] = ReadWord(v); }},
        {"signarm arm7", [](CDrawObj& o, int, const char* v) { o.m_bArm[6] = ReadWord(v); }},
        {"signarm arm8", [](CDrawObj& o, int, const char* v) { o.m_bArm[7] = ReadWord(v); }},
        {"signarm arm9", [](CDrawObj& o, int, const char* v) { o.m_bArm[8] = ReadWord(v); }},
        {"signarm reverse", [](CDrawObj& o, int, const char* v) { o.m_bReverse = ReadWord(v); }},
        {"graphaxis bool", [](CDrawObj& o, int, const char* v) { o.m_graphAxis.axisdisp = ReadWord(v); }},
        {"graphaxis minx", [](CDrawObj& o, int, const char* v) { o.m_graphAxis.minx = ReadInt(v); }},
        {"graphaxis maxx", [](CDrawObj& o, int, const char* v) { o.m_graphAxis.maxx = ReadInt(v); }},
        {"graphaxis miny", [](CDrawObj& o, int, const char* v) { o.m_graphAxis.miny = ReadInt(v); }},
        {"graphaxis maxy", [](CDrawObj& o, int, const char* v) { o.m_graphAxis.maxy = ReadInt(v); }},
        {"graphaxis rgb",
         [](CDrawObj& o, int, const char* v) { o.m_graphAxis.logpen.lopnColor = ReadColor(v); }},
        {"graphaxis widthx",
         [](CDrawObj& o, int, const char* v) { o.m_graphAxis.logpen.lopnWidth.x = ReadInt(v); }},
        {"graphaxis widthy",
         [](CDrawObj& o, int, const char* v) { o.m_graphAxis.logpen.lopnWidth.y = ReadInt(v); }},
        {"graphscale bool", [](CDrawObj& o, int, const char* v) { o.m_graphAxis.scaledisp = ReadWord(v); }},
        {"graphscale arrowstsize",
         [](CDrawObj& o, int, const char* v) { o.m_graphAxis.arrowstsize = ReadInt(v); }},
        {"graphscale arrowststyle",
         [](CDrawObj& o, int, const char* v) { o.m_graphAxis.arrowststyle = ReadInt(v); }},
        {"graphscale arrowedsize",
         [](CDrawObj& o, int, const char* v) { o.m_graphAxis.arrowedsize = ReadInt(v); }},
        {"graphscale arrowedstyle",
         [](CDrawObj& o, int, const char* v) { o.m_graphAxis.arrowedstyle = ReadInt(v); }},
        {"graphscalex main", [](CDrawObj& o, int, const char* v) { o.m_graphAxis.mainx = ReadInt(v); }},
        {"graphscalex label", [](CDrawObj& o, int, const char* v) { o.m_graphAxis.labelx = ReadInt(v); }},
        {"graphscalex sub", [](CDrawObj& o, int, const char* v) { o.m_graphAxis.subx = ReadInt(v); }},
        {"graphscalex spanmain",
         [](CDrawObj& o, int, const char* v) { o.m_graphAxis.spanmainx = ReadReal(v); }},
        {"graphscalex spansub",
         [](CDrawObj& o, int, const char* v) { o.m_graphAxis.spansubx = ReadReal(v); }},
        {"graphscaley main", [](CDrawObj& o, int, const char* v) { o.m_graphAxis.mainy = ReadInt(v); }},
        {"graphscaley label", [](CDrawObj& o, int, const char* v) { o.m_graphAxis.labely = ReadInt(v); }},
        {"graphscaley sub", [](CDrawObj& o, int, const char* v) { o.m_graphAxis.suby = ReadInt(v); }},
        {"graphscaley spanmain",
         [](CDrawObj& o, int, const char* v) { o.m_graphAxis.spanmainy = ReadReal(v); }},
        {"graphscaley spansub",
         [](CDrawObj& o, int, const char* v) { o.m_graphAxis.spansuby = ReadReal(v); }},
        {"graphgrid bool", [](CDrawObj& o, int, const char* v) { o.m_graphAxis.griddisp = ReadWord(v); }},
        {"graphgrid pitch", [](CDrawObj& o, int, const char* v) { o.m_graphAxis.pitch = ReadReal(v); }},
        {"graphitem mode", [](CDrawObj& o, int n, const char* v) { o.m_graphItem[n].mode = ReadInt(v); }},
        {"graphitem grpdisp",
         [](CDrawObj& o, int n, const char* v) { o.m_graphItem[n].grpdisp = ReadInt(v); }},
        {"graphitem defmin",
         [](CDrawObj& o, int n,
            const char* v) { SetCharField(o.m_graphItem[n].defmin, kBoundTextBytes, v); }},
        {"graphitem rgnmin",
         [](CDrawObj& o, int n,
            const char* v) { SetCharField(o.m_graphItem[n].defmin, kBoundTextBytes, v); }},
        {"graphitem defmax",
         [](CDrawObj& o, int n,
            const char* v) { SetCharField(o.m_graphItem[n].defmax, kBoundTextBytes, v); }},
        {"graphitem rgnmax",
         [](CDrawObj& o, int n,
            const char* v) { SetCharField(o.m_graphItem[n].defmax, kBoundTextBytes, v); }},
        {"graphitem rgnlinetype",
         [](CDrawObj& o, int n, const char* v) { o.m_graphItem[n].rgnlinetype = ReadInt(v); }},
        {"graphitem accuracy",
         [](CDrawObj& o, int n, const char* v) { o.m_graphItem[n].accuracy = ReadInt(v); }},
        {"graphitem outsidedisp",
         [](CDrawObj& o, int n, const char* v) { o.m_graphItem[n].outsidedisp = ReadInt(v); }},
        {"graphsrc formula1",
         [](CDrawObj& o, int n,
            const char* v) { SetCharField(o.m_graphItem[n].formula1, kFormulaTextBytes, v); }},
        {"graphsrc formula2",
         [](CDrawObj& o, int n,
            const char* v) { SetCharField(o.m_graphItem[n].formula2, kFormulaTextBytes, v); }},
        {"graphdst formuladst1",
         [](CDrawObj& o, int n,
            const char* v) { SetCharField(o.m_graphItem[n].formuladst1, kFormulaTextBytes, v); }},
        {"graphdst formuladst2",
         [](CDrawObj& o, int n,
            const char* v) { SetCharField(o.m_graphItem[n].formuladst2, kFormulaTextBytes, v); }},
        {"graphpaint grppaint",
         [](CDrawObj& o, int n, const char* v) { o.m_graphPaint[n].grppaint = ReadInt(v); }},
        {"graphpaint posx", [](CDrawObj& o, int n, const char* v) { o.m_graphPaint[n].posx = ReadReal(v); }},
        {"graphpaint posy", [](CDrawObj& o, int n, const char* v) { o.m_graphPaint[n].posy = ReadReal(v); }},
        {"graphpaint style",
         [](CDrawObj& o, int n, const char* v) { o.m_graphPaint[n].logbrush.lbStyle = (UINT)ReadInt(v); }},
        {"graphpaint rgb",
         [](CDrawObj& o, int n, const char* v) { o.m_graphPaint[n].logbrush.lbColor = ReadColor(v); }},
        {"graphpaint hatch",
         [](CDrawObj& o, int n,
            const char* v) { o.m_graphPaint[n].logbrush.lbHatch = (ULONG_PTR)ReadInt(v); }},
        {"strings character", [](CDrawObj& o, int, const char* v) { o.m_strText = v; }},
        {"charfont point", [](CDrawObj& o, int, const char* v) { o.m_charFont.point = ReadInt(v); }},
        {"charfont face", [](CDrawObj& o, int, const char* v) { o.m_charFont.face = v; }},
        {"charfont rgb", [](CDrawObj& o, int, const char* v) { o.m_charFont.rgb = ReadColor(v); }},
        {"charfont weight", [](CDrawObj& o, int, const char* v) { o.m_charFont.weight = ReadInt(v); }},
        {"charfont strikeout", [](CDrawObj& o, int, const char* v) { o.m_charFont.strikeout = ReadWord(v); }},
        {"charfont underline", [](CDrawObj& o, int, const char* v) { o.m_charFont.underline = ReadWord(v); }},
        {"charfont bold", [](CDrawObj& o, int, const char* v) { o.m_charFont.bold = ReadWord(v); }},
        {"charfont italic", [](CDrawObj& o, int, const char* v) { o.m_charFont.italic = ReadWord(v); }},
        {"charfont hpos", [](CDrawObj& o, int, const char* v) { o.m_nHPos = ReadInt(v); }},
        {"charfont vpos", [](CDrawObj& o, int, const char* v) { o.m_nVPos = ReadInt(v); }},
    };
    return setters;
}

// The element's name without its number, and the number less one: -1 for an element that
// takes none, below -1 for a number outside the element's range.
std::string SplitNumber(const char* element, int* n) {
    *n = -1;
    for (const auto& e : kNumbered) {
        const size_t len = std::strlen(e.base);
        // A bare "graphitem" is not split: it returns whole with -1, still matches the setters'
        // keys, and SetItemAttribute then uses index 0.
        if (std::strncmp(element, e.base, len) != 0 || !element[len]) continue;
        int number = 0;
        for (const char* p = element + len; *p; ++p) {
            // A suffix that is not all digits makes this a different name, returned whole with -1,
            // so "graphitemx" finds no setter.
            if (*p < '0' || *p > '9') return element;
            // The number stops growing once it is past 65535, so a long run of digits cannot
            // overflow the int.
            if (number <= kMaxVertices) number = number * 10 + (*p - '0');
        }
        *n = number >= 1 && number <= e.count ? number - 1 : -2;
        // "overhandle3" gives "overhandle" and 2 if the count reaches 3; "overhandle0" gives -2,
        // which SetItemAttribute ignores.
        return e.base;
    }
    return element;
}

std::string NameOf(const std::u16string& name) {
    return ToAnsi(name.data(), name.size());
}

// In an attribute tabs and line ends are kept as references too; in text only a CR is, since
// the loader drops every CR LF.
void AppendEscapedWide(std::u16string& out, const std::u16string& text, bool attribute) {
    // The test against 0x80 has to come before the cast to char: cut to 8 bits, U+0126 would turn
    // into 0x26 and be written as an ampersand's reference.
    for (char16_t c : text) {
        const char* ref =
            c < 0x80 && (attribute || (c != u'\t' && c != u'\n')) ? Reference((char)c) : nullptr;
        if (ref)
            out.append(ref, ref + std::strlen(ref));
        else
            out += c;
    }
}

// The namespace bindings the rebuilt text has declared so far, by prefix.
typedef std::map<std::u16string, std::u16string> NamespaceScope;

// The DOM lists no namespace declarations among the attributes: each prefix is declared where
// the rebuilt text first needs it, so the text parses again.
void Declare(std::u16string& out, NamespaceScope& scope, const std::u16string& prefix,
             const std::u16string& uri) {
    // XML itself binds these two prefixes, and xmlns may not be declared at all.
    if (prefix == u"xml" || prefix == u"xmlns") return;
    const auto it = scope.find(prefix);
    // Nothing is written for a prefix that already has this URI, nor for an unbound prefix without
    // a URI. An element without a namespace inside a default namespace does get xmlns='', which
    // takes the outer default off again.
    if (it == scope.end() ? uri.empty() : it->second == uri) return;
    scope[prefix] = uri;
    out += prefix.empty() ? u" xmlns='" : u" xmlns:" + prefix + u"='";
    AppendEscapedWide(out, uri, true);
    out += u"' ";
}

// The scope is passed by value on purpose: what an element declares reaches its descendants, but
// not its siblings, for whom the declaration is not in force in the rebuilt text and has to be
// written again.
void BuildMathXml(const IXMLDOMNodePtr& node, std::u16string& out, NamespaceScope scope) {
    const std::u16string name = node->nodeName();
    out += u"<";
    out += name;
    // The element's own namespace goes in first, so attributes that share its prefix find it in
    // the scope and do not declare it twice in one tag.
    Declare(out, scope, node->prefix(), node->namespaceURI());
    if (IXMLDOMNamedNodeMapPtr attributes = node->attributes()) {
        for (LONG i = 0, n = attributes->length(); i < n; ++i) {
            IXMLDOMNodePtr a = attributes->item(i);
            const std::u16string prefix = a->prefix();
            // An attribute without a prefix belongs to no namespace, so it must not touch the
            // default binding.
            if (!prefix.empty()) Declare(out, scope, prefix, a->namespaceURI());
            out += u" ";
            out += a->nodeName();
            out += u"='";
            AppendEscapedWide(out, a->nodeValue(), true);
            out += u"' ";
        }
    }
    // An element without children is still written with a start and an end tag; there is no short
    // form.
    out += u">";
    IXMLDOMNodeListPtr children = node->childNodes();
    for (LONG i = 0, n = children ? children->length() : 0; i < n; ++i) {
        IXMLDOMNodePtr child = children->item(i);
        const DOMNodeType type = child->nodeType();
        // CDATA sections come out as ordinary escaped text. Other kinds of node, such as comments
        // and processing instructions, are left out.
        if (type == NODE_ELEMENT)
            BuildMathXml(child, out, scope);
        else if (type == NODE_TEXT || type == NODE_CDATA_SECTION)
            AppendEscapedWide(out, child->nodeValue(), false);
    }
    out += u"</";
    out += name;
    out += u">";
}

CString ParseErrorText(const IXMLDOMParseErrorPtr& error) {
    CString text;
    const std::u16string reason = error->reason();
    // ToAnsi's temporary string lives until this statement ends, so the pointer handed to Format
    // stays valid during the call.
    text.Format("XML Parsing Error: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s",
                (unsigned)error->errorCode(), (long)error->line(), (long)error->linepos(),
                ToAnsi(reason.data(), reason.size()).c_str());
    return text;
}

bool StartsWith(const std::string& s, const char* prefix) {
    // A string shorter than the prefix compares unequal, so the empty names left by GetXMLData's
    // reset match nothing.
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

} // namespace

// The text is escaped while it is still UTF-16 and turned into cp932 afterwards. The order
// matters: the other way round, the "&" of each "&#x...;" reference would itself be escaped and
// the label would show the reference as text.
CString GetMathXmlStr(const IXMLDOMNodePtr& node) {
    std::u16string text;
    try {
        BuildMathXml(node, text, NamespaceScope());
    } catch (CException* e) {
        // A DOM failure does not reach the caller, who gets the text built up to that point, or an
        // empty one.
        e->Delete();
    } catch (const _com_error&) {
    }
    return CString(ToAnsiWithReferences(text));
}

void CGorvanDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        WriteXml(ar);
        return;
    }
    // Loading replaces the document: the old figures go before the first byte is read, so a failed
    // load does not bring them back.
    DeleteAll();
    std::string bytes;
    // Only a hint for the buffer's size; an archive that has no file behind it is read the same
    // way.
    if (CFile* file = ar.GetFile()) bytes.reserve((size_t)file->GetLength());
    // A text the DOM would refuse for its size is not read on without bound.
    const size_t limit = GetXmlLoadLimits().fileBytes;
    // The archive reads whole counts or throws at the end, so the chunks are taken a byte at a
    // time (it buffers the file); a NUL ends its chunk's contribution.
    try {
        // The size is tested between chunks, so the bytes kept can pass the limit by up to
        // kReadChunk.
        while (bytes.size() <= limit) {
            bool ended = false;
            for (UINT i = 0; i < kReadChunk; ++i) {
                char c;
                ar.Read(&c, 1);
                // The rest of the chunk is still read, to keep the chunks aligned: a NUL at offset
                // 400 drops offsets 400 to 999, and the next chunk counts again.
                if (c == '\0') ended = true;
                if (!ended) bytes += c;
            }
        }
    } catch (CArchiveException* e) {
        // This is the normal way out of the loop. The bytes of a last, incomplete chunk have been
        // added one by one and are kept.
        e->Delete();
    }
    // The line ends go; the writer's lines are its own tabs and CR LF.
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Only the pair is dropped; a CR or LF standing alone stays in the text.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
            continue;
        }
        text += bytes[i];
    }
    // Whatever precedes the first "<" is cut off. A text without one goes on as an empty string,
    // so it takes the same path through GetXMLData as other input.
    const size_t start = text.find('<');
    const std::u16string wide =
        start == std::string::npos ? std::u16string() : FromAnsi(text.data() + start, text.size() - start);
    // This also records failures that GetXMLData returns without a report, such as a CException it
    // caught.
    m_bLastLoadFailed = !GetXMLData(wide.c_str());
    // Views are updated and the snapshot is taken after a failed load as well, since DeleteAll has
    // changed the document in either case.
    UpdateAllViews(nullptr, 0, nullptr);
    TakeSnapshot();
}

void CGorvanDoc::ReportLoadFailure(const CString& text) {
    // Set before the sink runs, so code called from it already sees the load as failed.
    m_bLastLoadFailed = TRUE;
    // A sink takes the place of the message box, so a load with one set shows no dialog from here.
    if (m_parseErrorSink)
        m_parseErrorSink(text);
    else
        AfxMessageBox(text, MB_OK);
}

BOOL CGorvanDoc::GetXMLData(const WCHAR* pszText) {
    // ReadReal uses strtod, which follows the C numeric locale: under one with a decimal comma,
    // "1.5" would read as 1. The scope spans the whole walk, since the setters run inside it.
    CScopedCLocale cLocale;
    try {
        IXMLDOMDocument2Ptr dom;
        const HRESULT hr = dom.CreateInstance(u"Msxml2.DOMDocument.4.0");
        if (FAILED(hr)) throw _com_error(hr);
        // The parse must be finished when loadXML returns, because its result and the tree are
        // used at once.
        dom->put_async(VARIANT_FALSE);
        if (!dom->loadXML(pszText)) {
            ReportLoadFailure(ParseErrorText(dom->parseError()));
            return FALSE;
        }
        // The walk keeps its state in members, so it has to be cleared for each load. SetElement
        // reads m_strXmlNames[2] already at the root; a "form" or "item" name left there by an
        // earlier load would make it treat the root's attributes as belonging to that section.
        m_nDepth = 0;
        for (std::string& name : m_strXmlNames) name.clear();
        m_pWorkObj = nullptr;
        m_nVertexBudget = kVertexBudget;
        // The result is not looked at: once the text has parsed, a figure dropped during the walk
        // does not make the load fail.
        SetElement(dom->documentElement());
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    } catch (const _com_error& e) {
        // The DOM could not be had: the document stays empty and says so.
        DeleteAll();
        CString text;
        const std::u16string reason = e.Description();
        // Laid out like ParseErrorText, with line and character 0 because there is no position in
        // the text to give.
        text.Format("XML Parsing Error: Code=0x%x Source=Line:0; Char:0 Error Description=%s",
                    (unsigned)e.Error(), ToAnsi(reason.data(), reason.size()).c_str());
        ReportLoadFailure(text);
    }
    // SetElement catches CException only, so a _com_error leaves it with a figure half built and
    // the depth not restored. That figure is in no list yet, and this is the last place that still
    // knows it.
    if (m_pWorkObj) m_pWorkObj->Remove();
    m_pWorkObj = nullptr;
    m_nDepth = 0;
    return FALSE;
}

// Walks one element and, by recursion, its children. The root is at depth 1, "form" and "item"
// elements at 2, their parts from 3 on, and attributes count as one level below their element.
// FALSE means the element was given up: inside an item this travels up and drops the figure, while
// the root goes on with its next child.
BOOL CGorvanDoc::SetElement(const IXMLDOMNodePtr& node) {
    // The depth is also the index into m_strXmlNames, so it is tested before anything is stored
    // there.
    if (++m_nDepth > kMaxXmlDepth) {
        --m_nDepth;
        return FALSE;
    }
    // m_nDepth moves while attributes and children are handled, and an exception can leave it
    // anywhere; this copy lets the end of the method restore it exactly.
    const int depth = m_nDepth;
    bool isItem = false;
    bool ok = true;
    try {
        const std::string name = NameOf(node->nodeName());
        m_strXmlNames[depth] = name;
        // A formula is taken as one text and its children are not walked. Outside an item there is
        // no work figure, and SetItemAttribute then does nothing.
        if (name == "math") {
            SetItemAttribute("math", "", GetMathXmlStr(node));
            --m_nDepth;
            return TRUE;
        }
        // Only direct children of the root start a figure, so an "item" nested deeper cannot
        // replace the one being built.
        isItem = depth == 2 && StartsWith(name, "item");
        if (isItem) {
            // Returning before the figure is made leaves m_pWorkObj null; TRUE lets the root carry
            // on with what follows, for example a later settings element.
            if ((int)m_objects.GetCount() >= kMaxFigures) {
                --m_nDepth;
                return TRUE;
            }
            // Each figure starts as a CDrawRect, whatever it will be; SetItemAttribute exchanges
            // it for a CDrawPoly when a polygon's count turns up.
            m_pWorkObj = new CDrawRect(CRect(), CPoint(), CPoint(), CPoint(), CPoint());
            ResetWorkFigure();
            for (BOOL& b : m_bCorner) b = FALSE;
        }
        // The section is decided by the ancestor at depth 2, so it holds for elements at every
        // level below it.
        const bool inForm = StartsWith(m_strXmlNames[2], "form");
        const bool inItem = !inForm && StartsWith(m_strXmlNames[2], "item");
        // The element's presence is what counts, not its values: a "topleft" with only an x keeps
        // its y from the defaults, and CompleteWorkFigure leaves that corner alone.
        if (inItem && depth > 2) {
            static const char* const kCorners[4] = {"topleft", "topright", "bottomleft", "bottomright"};
            for (int i = 0; i < 4; ++i)
                if (name == kCorners[i]) m_bCorner[i] = TRUE;
        }
        IXMLDOMNamedNodeMapPtr attributes = node->attributes();
        for (LONG i = 0, n = attributes ? attributes->length() : 0; ok && i < n; ++i) {
            // On this exit m_nDepth stays one too high; the reset at the end of the method
            // corrects it.
            if (++m_nDepth > kMaxXmlDepth) {
                ok = false;
                break;
            }
            IXMLDOMNodePtr a = attributes->item(i);
            m_strXmlNames[m_nDepth] = NameOf(a->nodeName());
            const std::u16string value = a->nodeValue();
            // Characters without a cp932 form become "?" here, unlike in formulas, which keep them
            // as references.
            const std::string ansi = ToAnsi(value.data(), value.size());
            if (inForm)
                SetFormAttribute(name.c_str(), m_strXmlNames[m_nDepth].c_str(), ansi.c_str());
            else if (inItem)
                SetItemAttribute(name.c_str(), m_strXmlNames[m_nDepth].c_str(), ansi.c_str());
            --m_nDepth;
        }
        IXMLDOMNodeListPtr children = node->childNodes();
        for (LONG i = 0, n = children ? children->length() : 0; ok && i < n; ++i) {
            IXMLDOMNodePtr child = children->item(i);
            // Below the root a child nested too deep takes its element, and so its figure, with it.
            if (child->nodeType() == NODE_ELEMENT && !SetElement(child) && depth >= 2) ok = false;
        }
        // The figure is completed before it joins the list, so the list receives it with its
        // corners and vertex count settled. Clearing m_pWorkObj hands it over: the cleanup below
        // and in GetXMLData must not remove it any more.
        if (ok && isItem) {
            CompleteWorkFigure();
            m_objects.AddTail(m_pWorkObj);
            m_pWorkObj->m_pDocument = this;
            m_pWorkObj = nullptr;
        }
    } catch (CException* e) {
        e->Delete();
        // The failure is confined to this element and, inside an item, to its figure; the figures
        // already in the list stay.
        ok = false;
    }
    // Only the level that made the figure removes it. Deeper levels just return FALSE, since their
    // callers may still hold the work figure.
    if (!ok && isItem && m_pWorkObj) {
        m_pWorkObj->Remove();
        m_pWorkObj = nullptr;
    }
    m_nDepth = depth - 1;
    return ok ? TRUE : FALSE;
}

void CGorvanDoc::SetFormAttribute(const char* pszElement, const char* pszAttribute, const char* pszValue) {
    const std::string element = pszElement, attribute = pszAttribute;
    if (element == "paper") {
        // Attributes arrive one at a time, so each size is set together with the current value of
        // the other.
        if (attribute == "sizex")
            SetPaperSize(ReadInt(pszValue), m_paperSize.cy);
        else if (attribute == "sizey")
            SetPaperSize(m_paperSize.cx, ReadInt(pszValue));
        else if (attribute == "rgb")
            m_paperColor = ReadColor(pszValue);
        else
            return;
        SetPaperSize(m_paperSize.cx, m_paperSize.cy);
    } else if (element == "grid") {
        if (attribute == "span")
            m_nGridSpan = ReadInt(pszValue);
        else if (attribute == "spandot")
            m_nGridSpanDot = ReadInt(pszValue);
        else if (attribute == "rgb")
            m_gridColor = ReadColor(pszValue);
    }
}

void CGorvanDoc::SetItemAttribute(const char* pszElement, const char* pszAttribute, const char* pszValue) {
    CDrawObj* p = m_pWorkObj;
    // No figure is being built, for instance for a formula outside an item.
    if (!p) return;
    const std::string element = pszElement, attribute = pszAttribute;
    if (element == "math") {
        p->m_strMath = pszValue;
        // A second formula in the same figure takes the place of the first, so the display is
        // cleared before it gets the new text.
        p->m_dispMath.Clear();
        p->m_dispMath.SetMathXml(p->m_strMath);
        return;
    }
    // The order of the attributes matters: a path is read only when count and alloc are both above
    // 0 by then, otherwise it is passed over. With count 3, alloc 10 and then a path, 3 vertices
    // are read into an array of 10.
    if (element == "polygon") {
        if (attribute == "count") {
            // A repeated count finds the CDrawPoly already there and only changes the number.
            if (!dynamic_cast<CDrawPoly*>(p)) {
                m_pSpareObj = new CDrawPoly();
                CopyFigure(m_pSpareObj, p);
                p->Remove();
                // Both the local pointer and the member must move to the new figure, as the old
                // one has just been removed and the lines below write through p.
                m_pWorkObj = p = m_pSpareObj;
                m_pSpareObj = nullptr;
            }
            // "70000" becomes 65535 and "-3" becomes 0.
            p->m_nPoints = Clamp(ReadInt(pszValue), 0, kMaxVertices);
        } else if (attribute == "alloc") {
            // The capacity is the array's: once it is made, only a new path changes it.
            if (!p->m_points) p->m_nAllocPoints = Clamp(ReadInt(pszValue), 0, kMaxVertices);
        } else if (attribute == "path" && p->m_nPoints > 0 && p->m_nAllocPoints > 0) {
            // The larger of the two is allocated, so a count above alloc still has room for each
            // vertex ReadPath writes.
            const int capacity = p->m_nAllocPoints > p->m_nPoints ? p->m_nAllocPoints : p->m_nPoints;
            // The budget of 4194304 allows 64 arrays of the full 65535 vertices. Each path is
            // charged its whole capacity, also when it replaces an earlier one, so repeating the
            // attribute does not get round the limit.
            if (capacity > m_nVertexBudget) return;
            m_nVertexBudget -= capacity;
            // The new array is filled before the old one is deleted; if the allocation throws, the
            // figure still has its old array and matching capacity.
            CPoint* pts = new CPoint[capacity];
            ReadPath(pszValue, pts, p->m_nPoints);
            delete[] p->m_points;
            p->m_points = pts;
            p->m_nAllocPoints = capacity;
        }
        return;
    }
    int n;
    const std::string base = SplitNumber(pszElement, &n);
    // The number lies outside the element's range, and using it would index past the figure's
    // array.
    if (n < -1) return;
    const auto& setters = ItemSetters();
    const auto it = setters.find(base + ' ' + attribute);
    // An unknown pair of names is passed over without a report. Elements that take no number come
    // with -1 and use index 0.
    if (it != setters.end()) it->second(*p, n < 0 ? 0 : n, pszValue);
}

// Runs once per figure, after all its elements, because the corners, the arms of the over-handles
// and the vertex count depend on values that may come in any order.
void CGorvanDoc::CompleteWorkFigure() {
    CDrawObj* p = m_pWorkObj;
    const CRect& box = p->m_position;
    // With a box of left 10, top 20, right 110 and bottom 70, a missing "topright" becomes (110,
    // 20).
    if (!m_bCorner[0]) p->m_ptTopLeft = CPoint(box.left, box.top);
    if (!m_bCorner[1]) p->m_ptTopRight = CPoint(box.right, box.top);
    if (!m_bCorner[2]) p->m_ptBottomLeft = CPoint(box.left, box.bottom);
    if (!m_bCorner[3]) p->m_ptBottomRight = CPoint(box.right, box.bottom);
    // GDI draws dashed and dotted pens only at a width of 1, so for styles other than solid (0)
    // the width from the text is overridden.
    if (p->m_logpen.lopnStyle != 0) p->m_logpen.lopnWidth = POINT{1, 1};
    // Lengths the text left out are filled in two steps: the first entry takes the first one that
    // is set, then the empty ones take the first entry. A list starting empty, empty, (40,30),
    // (50,20) ends as (40,30), (40,30), (40,30), (50,20). If none is set, all stay as they are.
    if (p->m_overSrc[0] == CSize())
        for (int i = 1; i < kOverHandleCount; ++i)
            if (p->m_overSrc[i] != CSize()) {
                p->m_overSrc[0] = p->m_overSrc[i];
                break;
            }
    if (p->m_overSrc[0] != CSize())
        for (int i = 1; i < kOverHandleCount; ++i)
            if (p->m_overSrc[i] == CSize()) p->m_overSrc[i] = p->m_overSrc[0];
    // The vertex count never passes the array it counts in.
    if (!p->m_points) p->m_nPoints = p->m_nAllocPoints = 0;
    // A count that comes after the path can exceed the array: with room for 4 vertices, a later
    // count of 9 is cut back to 4.
    if (p->m_nPoints > p->m_nAllocPoints) p->m_nPoints = p->m_nAllocPoints;
}
