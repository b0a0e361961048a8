// Writes the seed corpus of the fuzz targets: sheets, formulas, pictures and documents built with
// the project's own classes, one folder per target. Usage: qm_fuzz_seeds <folder>
#if QM_MODEL_FIGURE
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/graphs/GraphText.h"
#include "figure_editor/objects/DrawObj.h"
#endif
#include "model/draw/GdiResourceSet.h"
#include "model/edit/EditChar.h"
#include "model/formula/EditMath.h"
#include "platform/afx/Afx.h"
#include "platform/win/CodePage.h"
#include "platform/xml/XmlDom.h"
#if !QM_MODEL_FIGURE
#include "model/edit/EditObject.h"
#include "model/mathml/MathMLReader.h"
#include "model/mathml/MathMLWriter.h"
#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditMonno.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditTable.h"
#include "model/textparts/EditCyukai.h"
#include "model/textparts/EditFloat.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditKasen.h"
#include "model/textparts/EditRuby.h"
#include "model/xml/ElementNodes.h"
#include "model/xml/MathWriter.h"
#include "platform/cabinet/Cabinet.h"
#include "platform/imaging/DibImage.h"
#include "platform/imaging/Imaging.h"
#include "tests/model/mathml/MathMLTestUtil.h"
#include "tests/platform/db/DbTestUtil.h"
#include "tests/platform/win/ElfTestUtil.h"
#include "tests/storage/support/PrintFileSamples.h"
#endif

#include <climits>
#include <QImage>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The folder given on the command line. main sets it before it calls a seed function, because the
// output paths are built from it.
std::string g_root;

// Makes the target's folder on first use and replaces a file of the same name, so a second run
// into the same folder refreshes the corpus. The name must be a plain file name, since just the
// target folder is created.
void Write(const std::string& target, const std::string& name, const void* data, size_t size) {
    const std::string dir = g_root + "/" + target;
    std::filesystem::create_directories(dir);
    std::ofstream f(dir + "/" + name, std::ios::binary);
    f.write(static_cast<const char*>(data), (std::streamsize)size);
}

// The length comes from the string and not from a terminator, so binary content with zero bytes
// (UTF-16 text, pictures, cabinets) is written whole.
void WriteText(const std::string& target, const std::string& name, const std::string& text) {
    Write(target, name, text.data(), text.size());
}

// Runs the callback on a storing archive over a memory file and returns what it wrote. The
// callback decides the form: WriteObject puts a class tag before the object, a direct Serialize
// call leaves it out.
std::vector<BYTE> Archived(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        // The archive buffers its output, so it is closed and gone before the file's length is
        // taken; read earlier, the length could miss the last bytes.
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    // Writing left the position at the end; without the seek the read would find nothing.
    file.SeekToBegin();
    if (!bytes.empty()) file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

#if !QM_MODEL_FIGURE
// Stores the node with its class tag, the form a reader of tagged objects needs to know which
// class to create. The node is just read here and stays with the caller.
void WriteNode(const std::string& name, CObject* node) {
    std::vector<BYTE> b = Archived([&](CArchive& ar) { ar.WriteObject(node); });
    Write("node_archive", name, b.data(), b.size());
}

// Converts in two passes: the first call asks for the size, the second fills the string. The
// source length is passed explicitly, so no terminator is counted: u"枠" is one unit and gives 3
// bytes. Empty text or a failed conversion gives an empty string.
std::string Utf8(const std::u16string& s) {
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, (LPCWSTR)s.data(), (int)s.size(), nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? (size_t)n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, (LPCWSTR)s.data(), (int)s.size(), &out[0], n, nullptr, nullptr);
    return out;
}

// Appends one CEditChar per UTF-16 unit, so a character outside the basic plane would become two
// nodes. The text ends at its first zero unit, and an empty text appends nothing.
void Text(CEditNode* parent, const char16_t* text) {
    for (const char16_t* p = text; *p; ++p) parent->AppendChild(new CEditChar((WCHAR)*p));
}

// Builds a paragraph from its three numbers and its text and closes it with a CEditCR, which is
// there even for empty text. Callers add further nodes with InsertChild at low indices, so that
// the mark stays last. The caller takes over the result.
CEditSentence* Paragraph(int big, int small, int kind, const char16_t* text) {
    CEditSentence* s = new CEditSentence;
    s->m_nBigIndex = big;
    s->m_nSmallIndex = small;
    s->m_nPartKind = kind;
    Text(s, text);
    s->AppendChild(new CEditCR);
    return s;
}

// Shared by NodeSeeds, which stores the parsed trees, and MathSeeds, which writes them as text.
// The entries differ in the elements they use, so a new construction is best added as an entry of
// its own. Seed files are numbered by position, so inserting in the middle renames the later ones.
const char16_t* const kFormulas[] = {
    u"<math><mfrac><mi>a</mi><mn>2</mn></mfrac><mo>+</mo><msqrt><mi>x</mi></msqrt></math>",
    u"<math><msubsup><mi>x</mi><mn>1</mn><mn>2</mn></msubsup><mo>=</mo><mroot><mn>8</mn><mn>3</mn></mroot></"
    u"math>",
    u"<math><mfenced open='(' "
    u"close=')'><mi>a</mi><mo>-</mo><mi>b</mi></mfenced><msup><mrow/><mn>2</mn></msup></math>",
    u"<math><munderover><mo>&#x2211;</mo><mrow><mi>k</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></munderover>"
    u"<mi>k</mi></math>",
    u"<math><msubsup><mo>&#x222B;</mo><mn>0</mn><mn>1</mn></msubsup><mi>f</mi><mi>d</mi><mi>x</mi></math>",
    u"<math><mtable><mtr><mtd><mn>1</mn></mtd><mtd><mn>0</mn></mtd></mtr><mtr><mtd><mn>0</mn></mtd>"
    u"<mtd><mn>1</mn></mtd></mtr></mtable></math>",
    u"<math><mover><mi>A</mi><mo>&#x2192;</mo></mover><munder><mi>lim</mi><mrow><mi>x</mi><mo>&#x2192;</mo>"
    u"<mn>0</mn></mrow></munder><mmultiscripts><mi>C</mi><mn>2</mn><none/><mprescripts/><mn>5</mn><none/>"
    u"</mmultiscripts></math>",
};

// Builds node trees by hand and stores them through WriteNode. The root of a tree is a local or
// held by a unique_ptr, while the nodes below it are made with new and handed to their parent, so
// nothing here deletes them one by one.
void NodeSeeds() {
    // A paragraph of text.
    std::unique_ptr<CEditSentence> plain(Paragraph(1, 0, 1, u"次の計算をしなさい。 abc, 1.5"));
    WriteNode("paragraph", plain.get());

    // A sheet of questions, a text box, a page break, a table and a name field.
    CEditPrint sheet;
    CEditSentence* text = Paragraph(1, 0, 1, u"問題文");
    // Inserted at 0 and then at 1, the two nodes stand before the characters in that order.
    text->InsertChild(0, new CEditDmonno(1));
    text->InsertChild(1, new CEditHaiten);
    sheet.AppendChild(text);
    // Has no characters at all, so the sheet also holds a paragraph with nothing but its mark.
    sheet.AppendChild(Paragraph(1, 0, 2, u""));
    sheet.AppendChild(Paragraph(1, 0, 3, u"答え"));
    CEditSentence* small = Paragraph(1, 1, 1, u"小問");
    small->InsertChild(0, new CEditMonno(1));
    sheet.AppendChild(small);
    CEditGai* box = new CEditGai;
    Text(box, u"枠");
    box->AppendChild(new CEditCR);
    sheet.AppendChild(box);
    CEditKaiPage* br = new CEditKaiPage;
    br->AddMarkerLine();
    sheet.AppendChild(br);
    CEditSentence* withTable = Paragraph(2, 0, 1, u"表");
    CEditTable* table = new CEditTable;
    table->CreateCells(2, 2);
    withTable->InsertChild(1, table);
    sheet.AppendChild(withTable);
    CEditKimeiran* name = new CEditKimeiran;
    name->BuildDefaultContent();
    sheet.AppendChild(name);
    // Stores the whole tree in one call; the nodes under the sheet are written by its own
    // serialization.
    WriteNode("sheet", &sheet);

    // Text parts: furigana, an in-text answer, an underline run, a kanbun block, a frame.
    std::unique_ptr<CEditSentence> parts(Paragraph(3, 0, 1, u"前"));
    CEditRuby* ruby = new CEditRuby;
    CEditRubyBase* base = new CEditRubyBase;
    Text(base, u"漢字");
    base->AppendChild(new CEditCR);
    CEditRubyText* reading = new CEditRubyText;
    Text(reading, u"かんじ");
    reading->AppendChild(new CEditCR);
    ruby->AppendChild(base);
    ruby->AppendChild(reading);
    parts->InsertChild(1, ruby);
    CEditCyukai* answer = new CEditCyukai;
    Text(answer, u"答");
    answer->AppendChild(new CEditCR);
    parts->InsertChild(2, answer);
    CEditKasen* run = new CEditKasen;
    Text(run, u"傍線");
    run->AppendChild(new CEditCR);
    parts->InsertChild(3, run);
    // Both blocks are inserted at 4, so the second pushes the first back: form 1 ends up before
    // form 0.
    for (int form = 0; form < 2; ++form) {
        CEditKan* kan = new CEditKan;
        kan->m_nFrameMode = form;
        kan->BuildFrameFromText(u"学", form, nullptr);
        kan->SetPart5Text(u"レ", nullptr);
        parts->InsertChild(4, kan);
    }
    CEditFloat* frame = new CEditFloat;
    frame->m_FloatRecord.m_second = 1;
    CEditGraphic* pic = new CEditGraphic;
    QImage img(4, 3, QImage::Format_RGB32);
    // A single colour is enough here, as the seed is about the stored form of a picture and not
    // about what it shows.
    img.fill(qRgb(200, 30, 30));
    pic->m_hImage = ImageToDib(img, 24);
    pic->m_nPixelWidth = 4;
    pic->m_nPixelHeight = 3;
    // The layout size is 100 units to a pixel both ways, 400 by 300 for 4 by 3, so the picture
    // keeps its proportions.
    pic->m_Layout.nWidth = 400;
    pic->m_Layout.nHeight = 300;
    frame->AppendChild(pic);
    frame->AppendChild(new CEditCR);
    // These late inserts at 1 and 2 move the earlier parts back by two. With 前 at 0, the order
    // becomes frame, object, ruby, answer, run and the two kanbun blocks, with the paragraph mark
    // last.
    parts->InsertChild(1, frame);
    CEditObject* object = new CEditObject;
    object->m_strSourcePath = "figure.qmz";
    parts->InsertChild(2, object);
    WriteNode("textparts", parts.get());

    // Formulas in a paragraph, and one alone.
    std::unique_ptr<CEditSentence> maths(Paragraph(4, 0, 1, u"式"));
    int n = 0;
    for (const char16_t* m : kFormulas) {
        // A formula the reader refuses gives null and is skipped. Since n advances just for those
        // that parsed, the formula-N names have no gaps.
        if (CEditMath* f = mathml_test::FromXml(m)) {
            std::unique_ptr<CEditMath> alone(f);
            WriteNode("formula-" + std::to_string(n++), alone.get());
            // Parsed a second time because the first tree dies with alone at the end of this
            // block, while the paragraph needs one of its own. Inserting at 1 each time puts the
            // newest formula first, so they stand in the reverse order of kFormulas.
            maths->InsertChild(1, mathml_test::FromXml(m));
        }
    }
    WriteNode("formulas", maths.get());

    // The picture's stored form without the class tag, for its own target.
    std::vector<BYTE> b = Archived([&](CArchive& ar) { pic->Serialize(ar); });
    Write("picture", "rgb", b.data(), b.size());
    CEditGraphic indexed;
    // The same picture with 8 bits a pixel, so its colours go through a palette instead of
    // standing in the pixels. The size members keep what the constructor gave them, unlike in the
    // first picture.
    indexed.m_hImage = ImageToDib(img.convertToFormat(QImage::Format_Indexed8), 8);
    b = Archived([&](CArchive& ar) { indexed.Serialize(ar); });
    Write("picture", "indexed", b.data(), b.size());
}

// Gives up to two seeds per formula under one number: the source as it stands above, and the text
// the project's writer makes of the parsed tree. n advances with the source, which is written even
// when parsing fails, so a pair keeps matching numbers.
void MathSeeds() {
    int n = 0;
    for (const char16_t* m : kFormulas) {
        std::unique_ptr<CEditMath> f(mathml_test::FromXml(m));
        if (f) WriteText("mathml", "written-" + std::to_string(n), Utf8(mathml_test::ToXml(f.get())));
        WriteText("mathml", "source-" + std::to_string(n++), Utf8(m));
    }
}

#else
// Figures as a copied selection holds them: each with its class tag, one after the other, and a
// figure's own form without a tag.
void FigureSeeds() {
    const CRect box(10, 20, 110, 90);
    // Makes a figure in the fixed box and then sets group and subkind over whatever the
    // constructor chose. Group 4 with subkind 8 needs the class CDrawPoly; the other pairs used
    // here are CDrawRect objects told apart by these two numbers alone.
    auto make = [&](int group, int subkind) {
        CDrawObj* o = subkind == 8 && group == 4
                          ? (CDrawObj*)new CDrawPoly(box, box.TopLeft(), CPoint(110, 20), CPoint(10, 90),
                                                     box.BottomRight())
                          : (CDrawObj*)new CDrawRect(box, box.TopLeft(), CPoint(110, 20), CPoint(10, 90),
                                                     box.BottomRight());
        o->m_nGroup = group;
        o->m_nSubkind = subkind;
        return std::unique_ptr<CDrawObj>(o);
    };
    std::unique_ptr<CDrawObj> line = make(1, 1), poly = make(4, 8), text = make(11, 1), label = make(11, 2);
    std::unique_ptr<CDrawObj> graph = make(10, 1);
    // The array has room for 10 points and the first 3 are used. m_nAllocPoints must equal the
    // length of the array and m_nPoints must not exceed it.
    poly->m_points = new CPoint[10]{{10, 20}, {110, 20}, {60, 90}};
    poly->m_nPoints = 3;
    poly->m_nAllocPoints = 10;
    text->m_strText = CString(u"文字列");
    label->m_strMath = "<math><mfrac><mrow><mn>1</mn></mrow><mrow><mi>x</mi></mrow></mfrac></math>";
    graph->m_graphItem[0].mode = 0;
    graph->m_graphItem[0].grpdisp = 1;
    // A graph keeps its formula twice, as typed and in normal form, and both are set here by hand.
    // They must describe the same function: x^2 and (x^2).
    SetTypedFormula(graph->m_graphItem[0].formula1, "x^2");
    SetNormalFormula(graph->m_graphItem[0].formuladst1, "(x^2)");
    graph->m_graphPaint[0].grppaint = 1;
    CDrawOleObj ole;
    CDrawGroup group;
    // Holds plain pointers, so the figures above must outlive the loop that stores them. The
    // selection names the line twice on purpose of form: the archive has already met that object,
    // so the second time it stores a reference to it instead of a copy.
    struct {
        const char* name;
        std::vector<CObject*> objects;
    } seeds[] = {
        {"line", {line.get()}},   {"polygon", {poly.get()}},
        {"text", {text.get()}},   {"formula-label", {label.get()}},
        {"graph", {graph.get()}}, {"selection", {line.get(), poly.get(), line.get(), &ole, &group}},
    };
    for (const auto& seed : seeds) {
        // All objects of a seed go through one archive, which is what lets a repeated object refer
        // back to the first. No count is written before them.
        std::vector<BYTE> b = Archived([&](CArchive& ar) {
            for (CObject* o : seed.objects) ar.WriteObject(o);
        });
        Write("figure_archive", seed.name, b.data(), b.size());
    }
    std::vector<BYTE> form = Archived([&](CArchive& ar) { poly->Serialize(ar); });
    Write("figure_archive", "polygon-form", form.data(), form.size());

    // The same figures as a figure document's XML text.
    CGorvanDoc doc;
    // The document gets clones, so the originals stay with their unique_ptrs and graph can be used
    // again further down.
    for (CDrawObj* o : {line.get(), poly.get(), text.get(), label.get(), graph.get()}) o->Clone(&doc);
    std::vector<BYTE> xml = Archived([&](CArchive& ar) { doc.Serialize(ar); });
    Write("figure_xml", "page", xml.data(), xml.size());
    // Empties the document once its text is in xml; nothing below uses it.
    doc.DeleteContents();

    // The values the drawing holds to its ranges: corner counts, a graph's accuracy, lattice
    // and number-line counts and spring turns at the ends of the int range.
    for (int extreme : {INT_MIN, INT_MAX}) {
        const std::string end = extreme < 0 ? "min" : "max";
        std::unique_ptr<CDrawObj> polygon = make(4, 7), circle = make(5, 4), lattice = make(8, 1),
                                  numbers = make(8, 2), spring = make(1, 7), curve = make(10, 1);
        polygon->m_nCorners = circle->m_nCorners = extreme;
        lattice->m_nLatticeX = lattice->m_nLatticeY = extreme;
        numbers->m_nScaleMin = extreme, numbers->m_nScaleMax = -extreme - 1;
        numbers->m_nScaleSpanMain = numbers->m_nScaleSpanSub = extreme;
        spring->m_nSpringRoll = extreme;
        spring->m_nEdHandle = 5, spring->m_nStHandle = 1;
        // Copying the item brings the formula and the display flags along, so the curve differs
        // from the earlier graph's item in its accuracy alone.
        curve->m_graphItem[0] = graph->m_graphItem[0];
        curve->m_graphItem[0].accuracy = extreme;
        const std::pair<const char*, CDrawObj*> kinds[] = {
            {"corners", polygon.get()},     {"circle-corners", circle.get()}, {"lattice", lattice.get()},
            {"number-line", numbers.get()}, {"spring-turns", spring.get()},   {"accuracy", curve.get()}};
        for (const auto& k : kinds) {
            std::vector<BYTE> b = Archived([&](CArchive& ar) { ar.WriteObject(k.second); });
            // The name joins kind and end, as in range-corners-min, so the two rounds do not
            // overwrite each other.
            Write("figure_archive", std::string("range-") + k.first + "-" + end, b.data(), b.size());
        }
    }
}

// Formula labels as figures keep them: the text of one math element, in cp932.
void LabelSeeds() {
    // Ranges from an empty math element to one with nested rows, attributes, CDATA and a character
    // reference. In these labels mprescripts encloses its scripts, while in kFormulas it is an
    // empty element that separates them.
    const char16_t* const labels[] = {
        u"<math/>",
        u"<math><msubsup><mo>∫</mo><mn>0</mn><mn>1</mn></msubsup><mi>x</mi></math>",
        u"<math><mmultiscripts><mi>C</mi><mn>2</mn><none/><mprescripts><mn>5</mn><none/></mprescripts>"
        u"</mmultiscripts></math>",
        u"<math><mfrac bevelled='true'><mrow><mn mathsize='12pt' mathcolor='Red'>1</mn></mrow><mrow>"
        u"<mi mathvariant='bold-italic' mathfamily='Times New "
        u"Roman'>x</mi></mrow></mfrac><mo><![CDATA[<]]></mo>"
        u"<mtable frame='solid' "
        u"columnalign='left'><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr></mtable>"
        u"<mrow qmtype='cyukai'><mi>y</mi></mrow><mfenced open='(' close=')'><mi>z</mi></mfenced>"
        u"<mover><mrow><mi>A</mi></mrow><mo>&#8994;</mo></mover></math>",
    };
    int n = 0;
    for (const char16_t* label : labels) {
        // Building the CString from wide text converts it to the narrow code page, and GetString
        // then returns those bytes.
        const CString text((const WCHAR*)label);
        WriteText("label_xml", "label-" + std::to_string(n++), std::string(text.GetString()));
    }
}
#endif

#if !QM_MODEL_FIGURE
// Put inside the print document that it transforms. For each dai or gai it writes the sp texts and
// a line with two numbers: the count of sp in the whole document and the text length of this
// element. With the body used below, the gai 枠 gives 3-1.
const char* const kStylesheet =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
    " xmlns:fo='http://www.w3.org/1999/XSL/Format'>"
    "<xsl:template match='/'><fo:root><fo:flow flow-name='xsl-region-body'>"
    "<xsl:apply-templates select='/print/dmon[1]/mon/dai'/><xsl:apply-templates select='/print/gai[1]'/>"
    "<fo:block-container break-after='page'/></fo:flow></fo:root></xsl:template>"
    "<xsl:template match='dai|gai'><fo:block-container><xsl:for-each select='sp'>"
    "<fo:inline font-size='10.5pt'><xsl:value-of select='.'/></fo:inline></xsl:for-each>"
    "<fo:block><xsl:value-of select='concat(count(//sp), \"-\", string-length(.))'/></fo:block>"
    "</fo:block-container></xsl:template></xsl:stylesheet>";

void DocumentSeeds() {
    // The second sp holds nothing but blanks; xml:space keeps a parser that drops such text from
    // losing them.
    const std::string body = "<dmon><mon><dai><sp>問1</sp><sp xml:space='preserve'>  </sp></dai></mon></dmon>"
                             "<gai><sp>枠</sp></gai>";
    const std::string print =
        "<?xml version='1.0' encoding='UTF-8'?><print>" + body + kStylesheet + "</print>";
    WriteText("dom_load", "print-utf8", print);
    WriteText("transform", "print", print);
    // A template that calls itself with its text doubled and its counter lowered. From 'ab' and 3
    // the text grows through 2, 4 and 8 to 16 characters, and the result holds the number 16. The
    // length doubles with each step of n, so a small change of that number makes a very large
    // text.
    WriteText(
        "transform", "doubling",
        "<d><xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:template name='d'><xsl:param name='s'/><xsl:param name='n'/><xsl:choose>"
        "<xsl:when test='$n &gt; 0'><xsl:call-template name='d'><xsl:with-param name='s' "
        "select='concat($s,$s)'/><xsl:with-param name='n' select='$n - 1'/></xsl:call-template></xsl:when>"
        "<xsl:otherwise><xsl:value-of select='string-length($s)'/></xsl:otherwise></xsl:choose>"
        "</xsl:template><xsl:template match='/'><r><xsl:call-template name='d'>"
        "<xsl:with-param name='s' select=\"'ab'\"/><xsl:with-param name='n' select='3'/>"
        "</xsl:call-template></r></xsl:template></xsl:stylesheet></d>");
    // The same file in code page 932 and in UTF-16 with a byte-order mark.
    std::u16string wide;
    // Widening byte by byte is right for ASCII alone, so the Japanese part is added from a wide
    // literal.
    for (char c : std::string("<?xml version='1.0' encoding='UTF-16'?><print>")) wide += (char16_t)c;
    wide += u"<dmon><mon><dai><sp>問１～</sp></dai></mon></dmon></print>";
    std::string utf16("\xFF\xFE", 2);
    for (char16_t c : wide) {
        // Low byte first, to match the mark FF FE: 問 is U+554F and becomes 4F 55.
        utf16 += (char)(c & 0xFF);
        utf16 += (char)(c >> 8);
    }
    WriteText("dom_load", "print-utf16", utf16);
    CString sjis(u"<dmon><mon><dai><sp>問１～</sp></dai></mon></dmon>");
    WriteText("dom_load", "print-cp932",
              "<?xml version='1.0' encoding='Shift_JIS'?><print>" + sjis.str() + "</print>");
    // Puts a document type, an entity used twice, a default attribute, CDATA, a comment and a
    // processing instruction into one small document. The entity stands for xあ, so the text of the
    // element reads xあxあ<.
    WriteText("dom_load", "entities",
              "<!DOCTYPE a [<!ENTITY e 'x&#x3042;'><!ATTLIST a b CDATA "
              "'c'>]><a>&e;&e;<![CDATA[<]]><!--c--><?p d?></a>");
}

// Stores one small picture at two depths, as a bare DIB and in each file format the library
// manages to save. The seeds are named after format and depth, such as png-8.
void ImageSeeds() {
    QImage img(6, 5, QImage::Format_RGB32);
    // The factors keep the channels in range: x goes up to 5 and gives 200, y up to 4 and gives
    // 200. Each pixel has its own colour.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) img.setPixel(x, y, qRgb(x * 40, y * 50, 120));
    // The imaging library saves to a path, so its files go through a scratch folder and are read
    // back before Write places them.
    const std::string scratch = g_root + "/.scratch";
    std::filesystem::create_directories(scratch);
    struct Format {
        int code;
        const char* name;
    } formats[] = {{IMAGE_FORMAT_PNG, "png"},
                   {IMAGE_FORMAT_BMP, "bmp"},
                   {IMAGE_FORMAT_GIF, "gif"},
                   {IMAGE_FORMAT_JPEG, "jpg"}};
    for (int bits : {8, 24}) {
        HGLOBAL dib = ImageToDib(bits == 8 ? img.convertToFormat(QImage::Format_Indexed8) : img, bits);
        {
            // The pointer holds just between lock and unlock, so the bytes are written inside this
            // block.
            const BYTE* p = static_cast<const BYTE*>(GlobalLock(dib));
            Write("image", "dib-" + std::to_string(bits), p, GlobalSize(dib));
            GlobalUnlock(dib);
        }
        IMAGE_BITMAP bitmap{};
        // If the conversion fails, this depth keeps its DIB seed and gets no files in the other
        // formats.
        if (ImageConvertFromDIB(&bitmap, dib) != IMAGE_SUCCESS) continue;
        for (const Format& f : formats) {
            const std::string path = scratch + "/seed." + f.name;
            // A format that cannot be saved at this depth is passed over and the rest are still
            // tried.
            if (ImageSaveFile(path.c_str(), &bitmap, f.code, 0, 2, nullptr) != IMAGE_SUCCESS) continue;
            std::ifstream in(path, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            WriteText("image", std::string(f.name) + "-" + std::to_string(bits), bytes);
        }
        ImageFreeBitmap(&bitmap);
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
}

// Small print files, as the editor and as the question search write them: a question with a number, a run, a
// score mark, a formula and furigana, a small question with an in-text answer, a text box and a page break.
void PrintFileSeeds() {
    // Builds the same content in both styles, so the two seeds differ just in what the builder
    // writes for each style.
    for (printsample::Style style : {printsample::Style::Editor, printsample::Style::Search}) {
        printsample::CPrintFileBuilder b(style);
        b.m_ids = {{{1, 2, 0, 0, 0, 0}, 12, 0, 0}, {{1, 2, 1, 0, 0, 0}, 12, 1, 0}};
        printsample::CPartWriter q, s, box;
        q.BigNumber()
            .Text(u"問")
            .Score(1, 0, 0, 5, true)
            .Formula(u"<mi>x</mi>")
            .Ruby(u"漢", u"かん")
            .EndLine();
        s.SmallNumber().Answer([](printsample::CPartWriter& a) { a.Text(u"答"); }).EndLine();
        box.Text(u"枠").EndLine();
        b.Part(1, 0, 1, q);
        b.Part(1, 1, 1, s);
        b.PageBreak();
        b.TextBox(box);
        // Written as UTF-8, so the declaration says so.
        std::string text = Utf8(b.Build());
        // The first match is the encoding in the declaration at the start of the text. If the text
        // had none, replace would throw out_of_range. Without this step the declaration would
        // contradict the UTF-8 bytes.
        text.replace(text.find("UTF-16"), 6, "UTF-8");
        WriteText("print_file", style == printsample::Style::Editor ? "editor" : "search", text);
    }
}

// Called by the cabinet engine to open a file it packs. It returns the descriptor, or a negative
// value with errno stored in err. The time is a constant and not the file's own, so the cabinets
// do not change from one run to the next.
int OpenSeedSource(const char* path, WORD* date, WORD* time, WORD* attributes, int* err, void*) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) *err = errno;
    UnixTimeToDosDateTime(1614834368, date, time);
    *attributes = 0x20;
    return fd;
}

// Cabinets of linked files: a print file and a picture, packed and stored; the stored one once
// more with an entry name that climbs out of the folder.
void CabinetSeeds() {
    const std::string scratch = g_root + "/.scratch";
    std::filesystem::create_directories(scratch);
    const std::string dir = g_root + "/cabinet";
    std::filesystem::create_directories(dir);
    struct Entry {
        const char* name;
        std::string data;
    } entries[] = {
        {"sheet.qmp", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><fo:root/>"},
        {"dots.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, 'p')},
    };
    // AddFile takes a path and opens it through OpenSeedSource, so the contents must be on disk
    // before the engine starts.
    for (const Entry& e : entries) {
        std::ofstream f(scratch + "/" + e.name, std::ios::binary);
        f << e.data;
    }
    for (int compression : {CAB_COMPRESS_MSZIP, CAB_COMPRESS_NONE}) {
        CCabParameters params;
        params.m_nMaxCabinetSize = 0x20000000;
        params.m_strCabinetPath = dir.c_str();
        // The two names keep the cabinets apart; the stored one is read back by name further down.
        params.m_strCabinetName = compression == CAB_COMPRESS_MSZIP ? "packed" : "stored";
        CCabCompressor engine;
        bool ok = engine.Create(params);
        // After a failure, ok stops the remaining AddFile calls.
        for (const Entry& e : entries)
            ok = ok && engine.AddFile((scratch + "/" + e.name).c_str(), e.name, FALSE, OpenSeedSource,
                                      nullptr, compression);
        // Flush stands first so that it runs even when an earlier step failed; the other way
        // round, && would skip it.
        ok = engine.Flush() && ok;
        engine.Destroy();
        if (!ok) std::fprintf(stderr, "qm_fuzz_seeds: cabinet %d not written\n", compression);
    }
    std::ifstream in(dir + "/stored", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Entry names stand in a cabinet's directory ahead of the file data, so the first match is the
    // name. If the cabinet was not written, nothing is found and this seed is left out.
    const size_t at = bytes.find("dots.png");
    if (at != std::string::npos) {
        // Both names are 8 characters long, so no offset or size inside the cabinet has to change.
        bytes.replace(at, 8, "../d.png");
        WriteText("cabinet", "climbing", bytes);
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
}

// Question databases without a key, in small pages: every table the search reads with rows of
// each kind, and the ways a file goes wrong (NULLs, text where numbers stand, a table or a column
// missing, no tables at all).
void QuestionDbSeeds() {
    const std::string dir = g_root + "/question_db";
    std::filesystem::create_directories(dir);
    const std::string rows = "INSERT INTO M05 VALUES (12, 'CD 12');"
                             "INSERT INTO M10 VALUES (12, 'book');"
                             "INSERT INTO M20 VALUES (12, 1, 0, 0, 0, 0, 'chapter');"
                             "INSERT INTO M30 VALUES (12, 1, 2, 0, 0, 0, 5, 7, 0, 'question', 3, 1, 12);"
                             "INSERT INTO M30 VALUES (12, 1, 1, 0, 0, 0, 4, 8, 1, 'second', 3, 0, 0);"
                             "INSERT INTO M40 VALUES (7, 0, 'd', 'r', 'k', 's', 'sd', 'sr', 'sk', 'ss');"
                             "INSERT INTO M50 VALUES (7, 0, 'd', 'r', 'k', 's', 'sd', 'sr', 'sk', 'ss');";
    const std::string tables =
        std::string("PRAGMA page_size=512;") + dbtest::KeyTables() + dbtest::DataTables();
    // Each seed is a complete script for a file of its own. The texts seed relies on SQLite
    // keeping a value that does not fit the column's type: 'seven' stays text, 1.5 stays a
    // fraction, and 99999999999 is beyond 32 bits.
    struct Seed {
        const char* name;
        std::string statements;
    } seeds[] = {
        {"full", tables + rows},
        {"nulls",
         tables + "INSERT INTO M10 VALUES (NULL, NULL);"
                  "INSERT INTO M30 VALUES (12, 1, NULL, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
                  "INSERT INTO M40 VALUES (NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"},
        {"texts", tables + "INSERT INTO M10 VALUES ('twelve', 'book');"
                           "INSERT INTO M20 VALUES (12, 1, 'x', 0, 0, 99999999999, 'chapter');"
                           "INSERT INTO M30 VALUES (12, 1, 1.5, 0, 0, 0, 'a', 'seven', 0, 'q', 'k', 0, 0);"},
        {"missing", "PRAGMA page_size=512; CREATE TABLE M10 (M10SKEY INTEGER);"
                    "CREATE TABLE M30 (M30SKEY INTEGER, M30MK1 INTEGER); INSERT INTO M30 VALUES (12, 1);"},
        {"empty", "PRAGMA page_size=512;"},
    };
    for (const Seed& seed : seeds) {
        std::string error;
        // A database that fails is reported with its error and the others are still written.
        if (!dbtest::WriteDatabase(dir + "/" + seed.name, "", seed.statements, &error))
            std::fprintf(stderr, "qm_fuzz_seeds: question_db %s: %s\n", seed.name, error.c_str());
    }
}

// Version blocks: the search library's, alone and in a file of its own, and a file cut short.
void VersionBlockSeeds() {
    std::ifstream in(QM_ULMARC_VERSION_BLOCK, std::ios::binary);
    const std::string block((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Covers both a missing and an empty file. The seeds below are all made from this block, so
    // without it none is written.
    if (block.empty()) {
        std::fprintf(stderr, "qm_fuzz_seeds: no version block at %s\n", QM_ULMARC_VERSION_BLOCK);
        return;
    }
    const std::string file = elftest::ElfWithSection(block);
    // The first byte of an input says what follows: 0 for a whole file, 1 for a bare block. The
    // count form of the constructor is needed, because a literal "\0" would be taken as an empty
    // string.
    const std::string asFile(1, '\0'), asBlock(1, '\1');
    WriteText("version_block", "block", asBlock + block);
    WriteText("version_block", "file", asFile + file);
    // Leaves off the last 70 bytes behind the leading byte. The file must be longer than that:
    // with a shorter one the subtraction would wrap round and keep it whole.
    WriteText("version_block", "cut", asFile + file.substr(0, file.size() - 70));
}

#endif

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // The last argument 0 keeps a platform the caller has already chosen. It must be set before Qt
    // starts, as Qt reads it then.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    g_root = argv[1];
    // Comes before the seed functions, so that the objects they build find the shared GDI
    // resources in place.
    CreateGdiResources();
    // The two builds of the model never share a program: each one writes its own seeds.
#if QM_MODEL_FIGURE
    FigureSeeds();
    LabelSeeds();
#else
    NodeSeeds();
    MathSeeds();
    DocumentSeeds();
    // ImageSeeds and CabinetSeeds use the same scratch folder and each removes it at its end, so
    // they must run one after the other.
    ImageSeeds();
    PrintFileSeeds();
    CabinetSeeds();
    QuestionDbSeeds();
    VersionBlockSeeds();
#endif
    return 0;
}
