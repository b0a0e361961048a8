// WordprocessingML of the stand-in's document model, written with libxml2's text writer and
// zipped with libzip. Lengths: twentieths of a point in the body, English Metric Units in
// drawings, half points for font sizes.
#include "platform/wordml/WordPackage.h"

#include "platform/win/CodePage.h"
#include "platform/win/OpenedLibrary.h"

#include <libxml/xmlwriter.h>
#include <zip.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <unistd.h>

#ifndef QM_LIBZIP_SONAME
// This name is handed to the run-time opener, so it must name a library whose ABI matches the
// zip.h compiled against. The #ifndef lets a build supply another soname without touching this
// file.
#define QM_LIBZIP_SONAME "libzip.so.4"
#endif

namespace {

// These URIs are fixed identifiers that readers compare as plain strings; nothing is fetched from
// them, and a changed character makes the elements unrecognisable. The first seven are bound to
// prefixes on w:document, and kPic also serves as the graphicData uri that tells a reader which
// kind of graphic follows. The kRel strings are relationship types, used in the .rels parts.
const char kW[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char kR[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char kWp[] = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
const char kA[] = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char kPic[] = "http://schemas.openxmlformats.org/drawingml/2006/picture";
const char kV[] = "urn:schemas-microsoft-com:vml";
const char kO[] = "urn:schemas-microsoft-com:office:office";
const char kRelImage[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
const char kRelOle[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/oleObject";
const char kRelStyles[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char kRelDocument[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";

// 720 twips is 36 points, half an inch. It is written even for a single column, where it has
// nothing to separate.
const int kColumnSpace = 720; // twips between text columns

// Word's colour indexes in its own order.
const char* const kIndexColors[] = {"auto",   "000000", "0000FF", "00FFFF", "00FF00", "FF00FF",
                                    "FF0000", "FFFF00", "FFFFFF", "000080", "008080", "008000",
                                    "800080", "800000", "808000", "808080", "C0C0C0"};

// Null means "write no colour". Index 0 (automatic), negatives and anything past 16 give null, so
// the "auto" entry only holds place 0 and is not returned. For example 2 gives "0000FF" and 17
// gives null.
const char* IndexColor(int index) {
    return index > 0 && index < (int)(sizeof kIndexColors / sizeof *kIndexColors) ? kIndexColors[index]
                                                                                  : nullptr;
}

// Rounds to the nearest twip instead of truncating, so 595.3 points gives 11906 and 12 points
// gives 240.
long Twips(double points) {
    return std::lround(points * 20);
}

// 12700 EMU make a point, so a picture 72 points wide gives 914400. The 64-bit result matches the
// long long overload of Attr.
long long Emu(double points) {
    return std::llround(points * 12700);
}

// Three bytes per UTF-16 unit is the worst case: a unit of the basic plane needs up to three, a
// surrogate pair needs four for its two units, and the replacement character needs three. The
// buffer is cut to the length reported, and a failed conversion yields an empty string.
std::string Utf8(const std::u16string& s) {
    if (s.empty()) return std::string();
    // A lone surrogate becomes U+FFFD, so the part stays well-formed XML.
    std::string out(s.size() * 3, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, (LPCWSTR)s.data(), (int)s.size(), &out[0], (int)out.size(),
                                      "\xEF\xBF\xBD", nullptr);
    out.resize(n > 0 ? n : 0);
    return out;
}

// Maps underline kinds to w:u values. Kind 0 and the numbers not listed return null, which
// RunProps takes as no w:u element at all, so an unknown kind loses its underline and never
// produces an invalid value.
const char* UnderlineValue(int kind) {
    switch (kind) {
    case 1:
        return "single";
    case 2:
        return "words";
    case 3:
        return "double";
    case 4:
        return "dotted";
    case 6:
        return "thick";
    case 7:
        return "dash";
    case 9:
        return "dotDash";
    case 10:
        return "dotDotDash";
    case 11:
        return "wave";
    case 20:
        return "dottedHeavy";
    case 23:
        return "dashedHeavy";
    case 25:
        return "dashDotHeavy";
    case 26:
        return "dashDotDotHeavy";
    case 27:
        return "wavyHeavy";
    default:
        return nullptr;
    }
}

// Unlike UnderlineValue this never returns null: an unlisted texture falls back to "clear", which
// shows just the fill colour. RunProps can therefore pass the result straight to Attr.
const char* ShadingPattern(int texture) {
    switch (texture) {
    case 0:
        return "clear";
    case 1000:
        return "solid";
    case -1:
        return "horzStripe";
    case -2:
        return "vertStripe";
    case -3:
        return "reverseDiagStripe";
    case -4:
        return "diagStripe";
    case -5:
        return "horzCross";
    case -6:
        return "diagCross";
    case -7:
        return "thinHorzStripe";
    case -8:
        return "thinVertStripe";
    case -9:
        return "thinReverseDiagStripe";
    case -10:
        return "thinDiagStripe";
    case -11:
        return "thinHorzCross";
    case -12:
        return "thinDiagCross";
    default:
        return "clear";
    }
}

// Indexed directly by the model's alignment number, as the two tables below are by theirs. The
// order is part of the mapping, and the callers check the range before indexing, so a new entry
// needs its caller's limit raised too.
const char* const kAlignments[] = {"left", "center", "right", "both", "distribute"};
const char* const kBaselines[] = {"top", "center", "baseline", "bottom", "auto"};
const char* const kRubyAlignments[] = {"center", "distributeLetter", "distributeSpace", "left",
                                       "right",  "rightVertical"};

// The text writer over a memory buffer, with short calls for the common shapes.
class CXmlOut {
public:
    // The writer is built on m_buffer, so m_buffer must stay declared before m_writer: members are
    // initialised in declaration order, whatever the order written here.
    CXmlOut() : m_buffer(xmlBufferCreate()), m_writer(xmlNewTextWriterMemory(m_buffer, 0)) {
        xmlTextWriterStartDocument(m_writer, "1.0", "UTF-8", "yes");
    }
    // The writer goes first because it still flushes into the buffer, which it does not own. After
    // Finish the writer is already null and only the buffer is left to release.
    ~CXmlOut() {
        if (m_writer) xmlFreeTextWriter(m_writer);
        xmlBufferFree(m_buffer);
    }
    // Both members are raw owning pointers, so a copy would free them twice.
    CXmlOut(const CXmlOut&) = delete;
    CXmlOut& operator=(const CXmlOut&) = delete;

    // Elements nest by call order alone: each Open needs its own Close, and attributes must be
    // written before the element gets any child or text. The chained calls return the same writer,
    // so a chain may end with elements still open for the next statement to fill.
    CXmlOut& Open(const char* name) {
        xmlTextWriterStartElement(m_writer, BAD_CAST name);
        return *this;
    }
    // libxml2 escapes the value, so callers pass plain UTF-8 and must not escape it themselves.
    CXmlOut& Attr(const char* name, const char* value) {
        xmlTextWriterWriteAttribute(m_writer, BAD_CAST name, BAD_CAST value);
        return *this;
    }
    CXmlOut& Attr(const char* name, const std::string& value) { return Attr(name, value.c_str()); }
    // Literal zeros are passed as 0LL throughout. A plain 0 converts equally well to a null const
    // char* and to long long, so the call would be ambiguous.
    CXmlOut& Attr(const char* name, long long value) { return Attr(name, std::to_string(value)); }
    CXmlOut& Close() {
        xmlTextWriterEndElement(m_writer);
        return *this;
    }
    // An empty element with one w:val.
    CXmlOut& Val(const char* name, const std::string& value) {
        return Open(name).Attr("w:val", value).Close();
    }
    CXmlOut& Val(const char* name, long long value) { return Val(name, std::to_string(value)); }
    CXmlOut& Empty(const char* name) { return Open(name).Close(); }
    // Escapes markup characters such as & and <, but the text must already be UTF-8 free of
    // characters XML forbids; RunText sees to that for document text.
    CXmlOut& Text(const std::string& utf8) {
        xmlTextWriterWriteString(m_writer, BAD_CAST utf8.c_str());
        return *this;
    }
    // Ends the document and frees the writer before reading, since freeing it flushes what is
    // still pending into the buffer. It may be called once, as the last call on the object:
    // m_writer is null afterwards and the other calls would use it.
    std::string Finish() {
        xmlTextWriterEndDocument(m_writer);
        xmlFreeTextWriter(m_writer);
        m_writer = nullptr;
        return std::string((const char*)xmlBufferContent(m_buffer), (size_t)xmlBufferLength(m_buffer));
    }

private:
    xmlBufferPtr m_buffer;
    xmlTextWriterPtr m_writer;
};

// The media of the package, numbered as the body meets them.
struct CMedia {
    struct Item {
        const CWmlInlineObject* object;
        std::string imageId, imageName;
        std::string oleId, oleName;
    };
    std::vector<Item> items;
    std::map<const CWmlInlineObject*, size_t> index;

    // Returns the item for an object, numbering it on first sight. Images and objects share one
    // counter: a plain picture followed by an embedded object gives image1.png, then image2.png
    // with oleObject2.bin, and there is no oleObject1.bin. The reference points into a vector, so
    // a later call that adds an item may invalidate it.
    const Item& Of(const CWmlInlineObject* o) {
        auto it = index.find(o);
        if (it != index.end()) return items[it->second];
        Item item{o, "", "", "", ""};
        const size_t n = items.size() + 1;
        item.imageId = "rIdImage" + std::to_string(n);
        item.imageName = "media/image" + std::to_string(n) + ".png";
        // An empty oleId is the mark of a plain picture; BuildWordPackageParts tests it to decide
        // whether a second part and relationship are needed.
        if (!o->compound.empty()) {
            item.oleId = "rIdObject" + std::to_string(n);
            item.oleName = "embeddings/oleObject" + std::to_string(n) + ".bin";
        }
        // The index takes the position the item is about to get, so it must be recorded before
        // push_back changes the size.
        index.emplace(o, items.size());
        items.push_back(item);
        return items.back();
    }
};

// Walks the document once, recursing from stories into tables and back into the stories of their
// cells, and writes document.xml as it goes. Meeting an inline object also registers it in the
// shared CMedia, so the media list is complete only after Write returns. An instance is good for
// one Write, because that finishes its XML writer.
class CBodyWriter {
public:
    CBodyWriter(CWmlDocument& doc, CMedia& media) : m_doc(doc), m_media(media) {}

    std::string Write() {
        m_out.Open("w:document")
            .Attr("xmlns:w", kW)
            .Attr("xmlns:r", kR)
            .Attr("xmlns:wp", kWp)
            .Attr("xmlns:a", kA)
            .Attr("xmlns:pic", kPic)
            .Attr("xmlns:v", kV)
            .Attr("xmlns:o", kO);
        m_out.Open("w:body");
        Story(m_doc.body);
        // The section properties must be the last child of w:body, hence after the story.
        Section();
        m_out.Close().Close();
        return m_out.Finish();
    }

private:
    // Serves both the body and a table cell. The format requires a cell to end with a paragraph,
    // which holds here because a CWmlStory always ends with one; a story breaking that rule would
    // give a file Word may refuse.
    void Story(const CWmlStory& story) {
        for (const CWmlStory::Block& b : story.blocks)
            if (b.para)
                Paragraph(*b.para);
            else if (b.table)
                Table(*b.table);
    }

    void Paragraph(const CWmlParagraph& p) {
        m_out.Open("w:p");
        ParagraphProps(p.props);
        Atoms(p.atoms, 0, p.atoms.size());
        m_out.Close();
    }

    // The children of w:pPr have a fixed order in the schema (spacing, ind, jc, textAlignment), so
    // a new property has to be put in its proper place and not just at the end.
    void ParagraphProps(const CWmlParaProps& pp) {
        m_out.Open("w:pPr");
        // Only "at least" and "exactly" carry a length, in twips: 12 points gives 240. With other
        // rules nothing is written and the paragraph takes the default from StylesXml, where 240
        // with "auto" means 240ths of a line, that is single spacing.
        if (pp.lineSpacingRule == 3 || pp.lineSpacingRule == 4)
            m_out.Open("w:spacing")
                .Attr("w:before", 0LL)
                .Attr("w:after", 0LL)
                .Attr("w:line", (long long)Twips(pp.lineSpacing))
                .Attr("w:lineRule", pp.lineSpacingRule == 3 ? "atLeast" : "exact")
                .Close();
        if (pp.leftIndent != 0 || pp.rightIndent != 0)
            m_out.Open("w:ind")
                .Attr("w:left", (long long)Twips(pp.leftIndent))
                .Attr("w:right", (long long)Twips(pp.rightIndent))
                .Close();
        if (pp.alignment >= 0 && pp.alignment <= 4) m_out.Val("w:jc", kAlignments[pp.alignment]);
        if (pp.baseLineAlignment >= 0 && pp.baseLineAlignment <= 4)
            m_out.Val("w:textAlignment", kBaselines[pp.baseLineAlignment]);
        m_out.Close();
    }

    // Writes w:rPr in the schema's order, which additions must keep. Properties at their neutral
    // value are mostly left out, so that the defaults of StylesXml apply. The phonetic text of
    // Ruby comes through here as well.
    void RunProps(const CWmlRunProps& rp) {
        m_out.Open("w:rPr");
        if (!rp.font.empty()) {
            const std::string f = Utf8(rp.font);
            // The font is set for all four script classes; otherwise a reader would pick the
            // default font for, say, the East Asian characters of a run whose Latin letters use
            // this one.
            m_out.Open("w:rFonts")
                .Attr("w:ascii", f)
                .Attr("w:hAnsi", f)
                .Attr("w:eastAsia", f)
                .Attr("w:cs", f)
                .Close();
        }
        if (rp.bold) m_out.Empty("w:b");
        if (rp.italic) m_out.Empty("w:i");
        if (rp.strike) m_out.Empty("w:strike");
        if (const char* c = IndexColor(rp.colorIndex)) m_out.Val("w:color", c);
        if (rp.scaling != 100 && rp.scaling > 0) m_out.Val("w:w", rp.scaling);
        // Sizes are in half points, so 10.5 becomes 21 and 10.3 is rounded to 21 as well. A size
        // that rounds to zero or less writes nothing and leaves the default size in force.
        const long long half = std::llround(rp.size * 2);
        if (half > 0) m_out.Val("w:sz", half).Val("w:szCs", half);
        if (const char* u = UnderlineValue(rp.underline)) m_out.Val("w:u", u);
        // Whatever the positive line style, the border is a single line; w:sz counts eighths of a
        // point here, so 4 is half a point.
        if (rp.borderLineStyle > 0)
            m_out.Open("w:bdr")
                .Attr("w:val", "single")
                .Attr("w:sz", 4LL)
                .Attr("w:space", 0LL)
                .Attr("w:color", "auto")
                .Close();
        const char* fill = IndexColor(rp.shadingColorIndex);
        // A pattern or a fill colour is enough to need shading. With a pattern alone the fill is
        // "auto"; with a colour alone texture 0 gives "clear", so the colour shows unpatterned.
        if (rp.texture != 0 || (fill && rp.shadingColorIndex != 0))
            m_out.Open("w:shd")
                .Attr("w:val", ShadingPattern(rp.texture))
                .Attr("w:color", "auto")
                .Attr("w:fill", fill ? fill : "auto")
                .Close();
        if (rp.script == 1 || rp.script == 2)
            m_out.Val("w:vertAlign", rp.script == 1 ? "subscript" : "superscript");
        m_out.Close();
    }

    // Text of one run; tabs have an element of their own, other control characters go.
    void RunText(const std::u16string& text) {
        std::u16string piece;
        auto flush = [&] {
            if (piece.empty()) return;
            // Without xml:space="preserve" a reader may trim the spaces at either end of the
            // piece, which would join words across runs.
            m_out.Open("w:t").Attr("xml:space", "preserve").Text(Utf8(piece)).Close();
            piece.clear();
        };
        for (char16_t c : text) {
            if (c == u'\t') {
                flush();
                m_out.Empty("w:tab");
            } else if (c >= 0x20 && c != 0xFFFE && c != 0xFFFF) {
                // Most characters below 0x20, and U+FFFE and U+FFFF, are not allowed in XML 1.0
                // even when escaped, so one of them would make the whole part unreadable. Both
                // halves of a surrogate pair pass and stay in one piece, so Utf8 can join them.
                piece += c;
            }
        }
        flush();
    }

    // Writes the atoms from "from" up to, not including, "to". The loop header has no increment:
    // the Char case moves i past the whole run and continues, while the other kinds leave the
    // switch and step by one.
    void Atoms(const std::vector<CWmlAtom>& atoms, size_t from, size_t to) {
        for (size_t i = from; i < to;) {
            const CWmlAtom& a = atoms[i];
            switch (a.kind) {
            case CWmlAtom::Char: {
                // Characters of one formatting make one run.
                std::u16string text;
                size_t j = i;
                // Pointers are compared first as the cheap test, then the values, so equal
                // formatting held in separate copies still merges. The first atom matches itself,
                // so j ends beyond i and the loop advances. Two atoms without formatting also
                // match, and their run gets no w:rPr.
                while (
                    j < to && atoms[j].kind == CWmlAtom::Char &&
                    (atoms[j].props == a.props || (atoms[j].props && a.props && *atoms[j].props == *a.props)))
                    text += atoms[j++].ch;
                m_out.Open("w:r");
                if (a.props) RunProps(*a.props);
                RunText(text);
                m_out.Close();
                i = j;
                continue;
            }
            case CWmlAtom::PageBreak:
                m_out.Open("w:r").Open("w:br").Attr("w:type", "page").Close().Close();
                break;
            case CWmlAtom::Inline:
                if (a.object) InlineObject(*a.object, a.props.get());
                break;
            // The guide is written whole from the CWmlRuby held by its start atom, base text
            // included, so the end atom has nothing to add.
            case CWmlAtom::RubyStart:
                if (a.ruby) Ruby(*a.ruby);
                break;
            case CWmlAtom::RubyEnd:
                break;
            }
            ++i;
        }
    }

    void Ruby(const CWmlRuby& ruby) {
        // The first base atom speaks for the whole base text. Without one, or without its
        // formatting, 10.5 points is assumed, the same as the default of CWmlRunProps.
        const double baseSize = ruby.base.empty() || !ruby.base[0].props ? 10.5 : ruby.base[0].props->size;
        m_out.Open("w:r").Open("w:ruby").Open("w:rubyPr");
        m_out.Val("w:rubyAlign",
                  ruby.alignment >= 0 && ruby.alignment <= 5 ? kRubyAlignments[ruby.alignment] : "center");
        m_out.Val("w:hps", std::llround(ruby.size * 2));
        // The raise in the file is counted with the base size added to the model's value, in half
        // points: base 10.5 with raise 0 gives 21, and with raise 2 gives 25.
        m_out.Val("w:hpsRaise", std::llround((baseSize + ruby.raise) * 2));
        m_out.Val("w:hpsBaseText", std::llround(baseSize * 2));
        m_out.Val("w:lid", "ja-JP");
        m_out.Close();
        // The phonetic text starts from the base's formatting, so bold, italic, strike, colour and
        // scaling carry over. Font (if the guide names one) and size are the guide's own, and
        // underline, border, shading and script position are cleared so that they are not repeated
        // over the small text.
        CWmlRunProps rp = ruby.base.empty() || !ruby.base[0].props ? CWmlRunProps() : *ruby.base[0].props;
        rp.font = ruby.font.empty() ? rp.font : ruby.font;
        rp.size = ruby.size;
        rp.underline = 0, rp.borderLineStyle = 0, rp.texture = 0, rp.shadingColorIndex = 0, rp.script = 0;
        m_out.Open("w:rt").Open("w:r");
        RunProps(rp);
        RunText(ruby.text);
        m_out.Close().Close();
        m_out.Open("w:rubyBase");
        // Recurses into the guide's own atoms, so base text with mixed formatting still becomes
        // several runs inside w:rubyBase.
        Atoms(ruby.base, 0, ruby.base.size());
        m_out.Close();
        m_out.Close().Close();
    }

    void InlineObject(const CWmlInlineObject& o, const CWmlRunProps* props) {
        // This reference stays valid for the rest of the method because nothing below registers
        // another object.
        const CMedia::Item& m = m_media.Of(&o);
        // Counts places and not objects: an object appearing twice keeps one media part but gets a
        // different drawing id each time, as ids must not repeat in the document.
        const int n = ++m_nShapes;
        m_out.Open("w:r");
        if (props) RunProps(*props);
        // The compound file decides the form: without one a DrawingML picture is written, with one
        // a w:object holding a VML shape for the picture and an o:OLEObject for the data.
        if (o.compound.empty()) {
            const long long cx = Emu(o.picture.width), cy = Emu(o.picture.height);
            const std::string name = "Picture " + std::to_string(n);
            m_out.Open("w:drawing").Open("wp:inline");
            m_out.Attr("distT", 0LL).Attr("distB", 0LL).Attr("distL", 0LL).Attr("distR", 0LL);
            // The same size is written here and in a:ext below: this one reserves the space in the
            // line, the other scales the picture itself. Change them together.
            m_out.Open("wp:extent").Attr("cx", cx).Attr("cy", cy).Close();
            m_out.Open("wp:docPr").Attr("id", (long long)n).Attr("name", name).Close();
            m_out.Open("a:graphic").Open("a:graphicData").Attr("uri", kPic).Open("pic:pic");
            m_out.Open("pic:nvPicPr").Open("pic:cNvPr").Attr("id", (long long)n).Attr("name", name).Close();
            m_out.Empty("pic:cNvPicPr").Close();
            m_out.Open("pic:blipFill").Open("a:blip").Attr("r:embed", m.imageId).Close();
            m_out.Open("a:stretch").Empty("a:fillRect").Close().Close();
            m_out.Open("pic:spPr").Open("a:xfrm");
            m_out.Open("a:off").Attr("x", 0LL).Attr("y", 0LL).Close();
            m_out.Open("a:ext").Attr("cx", cx).Attr("cy", cy).Close().Close();
            m_out.Open("a:prstGeom").Attr("prst", "rect").Empty("a:avLst").Close().Close();
            m_out.Close().Close().Close().Close().Close();
        } else {
            char style[96];
            std::snprintf(style, sizeof style, "width:%.2fpt;height:%.2fpt", o.picture.width,
                          o.picture.height);
            // The OLEObject names this id as its ShapeID to find its picture, so both must come
            // from this one string. The first shape, n = 1, gets 1025.
            const std::string shape = "_x0000_i" + std::to_string(1024 + n);
            m_out.Open("w:object")
                .Attr("w:dxaOrig", (long long)Twips(o.picture.width))
                .Attr("w:dyaOrig", (long long)Twips(o.picture.height));
            m_out.Open("v:shape")
                .Attr("id", shape)
                .Attr("type", "#_x0000_t75")
                .Attr("style", style)
                .Attr("o:ole", "");
            m_out.Open("v:imagedata").Attr("r:id", m.imageId).Attr("o:title", "").Close().Close();
            m_out.Open("o:OLEObject")
                .Attr("Type", "Embed")
                .Attr("ProgID", Utf8(o.progId))
                .Attr("ShapeID", shape)
                .Attr("DrawAspect", "Content")
                .Attr("ObjectID", "_" + std::to_string(1000000000 + n))
                .Attr("r:id", m.oleId)
                .Close();
            m_out.Close();
        }
        m_out.Close();
    }

    // Relies on columnWidths having an entry for each column, rowHeights one for each row, and
    // Cell returning a cell for each position from 1; none of these is checked here.
    void Table(CWmlTable& t) {
        const CWmlPageSetup& page = m_doc.page;
        // The width left between the page margins after the table's indent, shared out among
        // columns that have no width of their own. With the default page that is 415.3 points, so
        // each of three such columns gets 138.43 points, or 2769 twips.
        const double text = page.pageWidth - page.leftMargin - page.rightMargin - t.leftIndent;
        m_out.Open("w:tbl").Open("w:tblPr");
        m_out.Open("w:tblW").Attr("w:w", 0LL).Attr("w:type", "auto").Close();
        if (t.leftIndent != 0)
            m_out.Open("w:tblInd").Attr("w:w", (long long)Twips(t.leftIndent)).Attr("w:type", "dxa").Close();
        m_out.Open("w:tblBorders");
        for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"})
            m_out.Open(side)
                .Attr("w:val", "single")
                .Attr("w:sz", 4LL)
                .Attr("w:space", 0LL)
                .Attr("w:color", "auto")
                .Close();
        m_out.Close();
        m_out.Open("w:tblLayout").Attr("w:type", t.autoFit ? "autofit" : "fixed").Close();
        m_out.Close();
        m_out.Open("w:tblGrid");
        std::vector<double> widths(t.Columns());
        for (int c = 0; c < t.Columns(); ++c) {
            // If margins and indent leave no room, 72 points keeps the column from getting a zero
            // or negative width.
            widths[c] = t.columnWidths[c] > 0 ? t.columnWidths[c] : (text > 0 ? text / t.Columns() : 72);
            m_out.Open("w:gridCol").Attr("w:w", (long long)Twips(widths[c])).Close();
        }
        m_out.Close();
        for (int r = 1; r <= t.Rows(); ++r) {
            m_out.Open("w:tr");
            if (t.rowHeights[r - 1] > 0)
                m_out.Open("w:trPr")
                    .Open("w:trHeight")
                    .Attr("w:val", (long long)Twips(t.rowHeights[r - 1]))
                    .Attr("w:hRule", "atLeast")
                    .Close()
                    .Close();
            for (int c = 1; c <= t.Columns(); ++c) {
                CWmlCell* cell = t.Cell(r, c);
                m_out.Open("w:tc").Open("w:tcPr");
                // A column without a set width still writes its computed share, but typed "auto",
                // so only widths the document gave are stated as fixed measures.
                m_out.Open("w:tcW")
                    .Attr("w:w", (long long)Twips(widths[c - 1]))
                    .Attr("w:type", t.columnWidths[c - 1] > 0 ? "dxa" : "auto")
                    .Close();
                if (cell->vertical) m_out.Val("w:textDirection", "tbRl");
                m_out.Close();
                Story(cell->story);
                m_out.Close();
            }
            m_out.Close();
        }
        m_out.Close();
    }

    // A vertical section's page setup is given along its lines, as the sheet stores a vertical
    // page: the paper is turned a quarter, its width the lines' length, and the margins turn
    // with it (the given top margin is the paper's left, and so on round).
    void Section() {
        const CWmlPageSetup& p = m_doc.page;
        double width = p.pageWidth, height = p.pageHeight;
        double left = p.leftMargin, top = p.topMargin, right = p.rightMargin, bottom = p.bottomMargin;
        // Width and height change places and each margin moves one side round. With the default
        // margins (top and bottom 72, left and right 90) the paper gets left 72, top 90, right 72
        // and bottom 90. The orientation mark below is not turned: it follows the model's value
        // alone.
        if (p.vertical) {
            std::swap(width, height);
            left = p.topMargin, top = p.rightMargin, right = p.bottomMargin, bottom = p.leftMargin;
        }
        // As with the other property elements, the children must follow the schema's order: type,
        // pgSz, pgMar, lnNumType, cols, vAlign, textDirection.
        m_out.Open("w:sectPr");
        m_out.Val("w:type", "nextPage");
        m_out.Open("w:pgSz").Attr("w:w", (long long)Twips(width)).Attr("w:h", (long long)Twips(height));
        if (p.orientation == 1) m_out.Attr("w:orient", "landscape");
        m_out.Close();
        m_out.Open("w:pgMar")
            .Attr("w:top", (long long)Twips(top))
            .Attr("w:right", (long long)Twips(right))
            .Attr("w:bottom", (long long)Twips(bottom))
            .Attr("w:left", (long long)Twips(left))
            .Attr("w:header", (long long)Twips(p.headerDistance))
            .Attr("w:footer", (long long)Twips(p.footerDistance))
            .Attr("w:gutter", (long long)Twips(p.gutter))
            .Close();
        if (p.lineNumbering) m_out.Open("w:lnNumType").Attr("w:countBy", 1LL).Close();
        m_out.Open("w:cols")
            .Attr("w:num", (long long)(p.columns > 1 ? p.columns : 1))
            .Attr("w:space", (long long)kColumnSpace)
            .Close();
        static const char* const kVAlign[] = {"top", "center", "both", "bottom"};
        if (p.verticalAlignment >= 0 && p.verticalAlignment <= 3)
            m_out.Val("w:vAlign", kVAlign[p.verticalAlignment]);
        if (p.vertical) m_out.Val("w:textDirection", "tbRl");
        m_out.Close();
    }

    CWmlDocument& m_doc;
    CMedia& m_media;
    CXmlOut m_out;
    int m_nShapes = 0;
};

// Supplies what the body leaves unsaid: runs without a size get 21 half points (10.5), and
// paragraphs without a spacing element get single lines with nothing after. The East Asian font
// name is a literal sent to the XML as its bytes stand, so this source must stay UTF-8.
std::string StylesXml() {
    CXmlOut out;
    out.Open("w:styles").Attr("xmlns:w", kW);
    out.Open("w:docDefaults");
    out.Open("w:rPrDefault").Open("w:rPr");
    out.Open("w:rFonts")
        .Attr("w:ascii", "Times New Roman")
        .Attr("w:hAnsi", "Times New Roman")
        .Attr("w:eastAsia", "ＭＳ 明朝")
        .Close();
    out.Val("w:sz", 21LL).Val("w:szCs", 21LL);
    out.Open("w:lang").Attr("w:val", "en-US").Attr("w:eastAsia", "ja-JP").Close();
    out.Close().Close();
    out.Open("w:pPrDefault").Open("w:pPr");
    out.Open("w:spacing").Attr("w:after", 0LL).Attr("w:line", 240LL).Attr("w:lineRule", "auto").Close();
    out.Close().Close();
    out.Close();
    out.Open("w:style").Attr("w:type", "paragraph").Attr("w:default", "1").Attr("w:styleId", "Normal");
    out.Val("w:name", "Normal").Close();
    out.Open("w:style").Attr("w:type", "table").Attr("w:default", "1").Attr("w:styleId", "TableNormal");
    out.Val("w:name", "Normal Table").Open("w:tblPr").Open("w:tblCellMar");
    // 108 twips is 5.4 points of padding at the left and right of each cell; tables write no cell
    // margins of their own, so they take these.
    out.Open("w:left").Attr("w:w", 108LL).Attr("w:type", "dxa").Close();
    out.Open("w:right").Attr("w:w", 108LL).Attr("w:type", "dxa").Close();
    out.Close().Close().Close();
    out.Close();
    return out.Finish();
}

// A reader finds a part's type by its name first and then by its extension. The document and
// styles parts need an Override because the "xml" default says only that they are XML. A part with
// a new extension needs a Default added here, or the package is invalid.
std::string ContentTypesXml() {
    CXmlOut out;
    out.Open("Types").Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
    out.Open("Default")
        .Attr("Extension", "rels")
        .Attr("ContentType", "application/vnd.openxmlformats-package.relationships+xml")
        .Close();
    out.Open("Default").Attr("Extension", "xml").Attr("ContentType", "application/xml").Close();
    out.Open("Default").Attr("Extension", "png").Attr("ContentType", "image/png").Close();
    out.Open("Default")
        .Attr("Extension", "bin")
        .Attr("ContentType", "application/vnd.openxmlformats-officedocument.oleObject")
        .Close();
    out.Open("Override")
        .Attr("PartName", "/word/document.xml")
        .Attr("ContentType",
              "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml")
        .Close();
    out.Open("Override")
        .Attr("PartName", "/word/styles.xml")
        .Attr("ContentType", "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml")
        .Close();
    out.Close();
    return out.Finish();
}

// Each entry must hold exactly an id, a type and a target in that order; the three are indexed
// without a check. Targets are relative to the folder of the part the relationships belong to.
std::string Relationships(const std::vector<std::vector<std::string>>& rels) {
    CXmlOut out;
    out.Open("Relationships").Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/relationships");
    for (const std::vector<std::string>& r : rels)
        out.Open("Relationship").Attr("Id", r[0]).Attr("Type", r[1]).Attr("Target", r[2]).Close();
    out.Close();
    return out.Finish();
}

} // namespace

// The body is written first because writing it is what fills media; the relationships of
// document.xml come last because the loop adds to them. The result holds copies of the picture and
// object bytes, so it no longer depends on the document.
CWmlPackageParts BuildWordPackageParts(CWmlDocument& doc) {
    CMedia media;
    const std::string body = CBodyWriter(doc, media).Write();
    std::vector<std::vector<std::string>> rels = {{"rIdStyles", kRelStyles, "styles.xml"}};
    CWmlPackageParts parts;
    parts.emplace_back("[Content_Types].xml", ContentTypesXml());
    parts.emplace_back("_rels/.rels", Relationships({{"rIdDocument", kRelDocument, "word/document.xml"}}));
    parts.emplace_back("word/document.xml", body);
    parts.emplace_back("word/styles.xml", StylesXml());
    for (const CMedia::Item& m : media.items) {
        rels.push_back({m.imageId, kRelImage, m.imageName});
        // The part name is given from the package root, while the relationship target is relative
        // to word/, so "media/image1.png" in one is "word/media/image1.png" in the other.
        parts.emplace_back("word/" + m.imageName,
                           std::string(m.object->picture.png.begin(), m.object->picture.png.end()));
        if (!m.oleId.empty()) {
            rels.push_back({m.oleId, kRelOle, m.oleName});
            parts.emplace_back("word/" + m.oleName,
                               std::string(m.object->compound.begin(), m.object->compound.end()));
        }
    }
    parts.emplace_back("word/_rels/document.xml.rels", Relationships(rels));
    return parts;
}

// libzip is opened at the first package written: the programs link the stand-in, but most runs
// never export, and libzip with the crypto library it brings cost a start much of its linking.
#define QM_ZIP_CALL(name) QM_OPENED_CALL(QM_LIBZIP_SONAME, name)

// Builds the archive under a temporary name and moves it to path only when complete, so a failure
// leaves an existing file there as it was. On failure it returns FALSE with the reason in *pError;
// pError may be null, and it is not touched on success.
BOOL WriteZipPackage(const CWmlPackageParts& parts, const std::string& path, std::string* pError) {
    auto fail = [&](const std::string& why) {
        if (pError) *pError = why;
        return FALSE;
    };
    if (path.empty()) return fail("no file name");
    if (!OpenedLibraryLoaded(QM_LIBZIP_SONAME))
        return fail(std::string("cannot open ") + QM_LIBZIP_SONAME + ": " + std::strerror(errno));
    // The temporary file lies beside the target so that the rename stays within one file system
    // and replaces the file in a single step. The process id keeps two programs saving to the same
    // path from writing into each other's file.
    const std::string temp = path + ".part" + std::to_string(getpid());
    int error = 0;
    zip_t* zip = QM_ZIP_CALL(zip_open)(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) return fail(std::string("cannot create ") + temp + ": " + std::strerror(errno));
    for (const auto& part : parts) {
        // The zip reads the bytes when it is closed; parts outlive the call.
        zip_source_t* source = QM_ZIP_CALL(zip_source_buffer)(zip, part.second.data(), part.second.size(), 0);
        // Once added, the source belongs to the archive; only when adding fails is it still ours
        // to free. No overwrite flag is given, so two parts of the same name end here as an error.
        if (!source || QM_ZIP_CALL(zip_file_add)(zip, part.first.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source) QM_ZIP_CALL(zip_source_free)(source);
            // The message belongs to the archive, so it is copied before zip_discard frees it.
            const std::string why = QM_ZIP_CALL(zip_strerror)(zip);
            QM_ZIP_CALL(zip_discard)(zip);
            std::remove(temp.c_str());
            return fail(why);
        }
    }
    // The compressing and writing happen here, so a full disk shows up at this call. A failed
    // close leaves the archive open, and it still has to be discarded.
    if (QM_ZIP_CALL(zip_close)(zip) != 0) {
        const std::string why = QM_ZIP_CALL(zip_strerror)(zip);
        QM_ZIP_CALL(zip_discard)(zip);
        std::remove(temp.c_str());
        return fail(why);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // errno is saved before std::remove, which may overwrite it.
        const std::string why = std::strerror(errno);
        std::remove(temp.c_str());
        return fail("cannot replace " + path + ": " + why);
    }
    return TRUE;
}

// The parts are held in a local until WriteZipPackage returns, because the archive reads their
// bytes only when it is closed.
BOOL SaveWordPackage(CWmlDocument& doc, const std::string& path, std::string* pError) {
    const CWmlPackageParts parts = BuildWordPackageParts(doc);
    return WriteZipPackage(parts, path, pError);
}
