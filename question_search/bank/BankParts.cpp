// From a record of the sources to the part texts of the bank, through a small sheet of the
// model and the storage's own writers.
#include "question_search/bank/BankParts.h"

#include "model/draw/DefaultFonts.h"
#include "model/draw/GdiResourceSet.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditChar.h"
#include "model/formula/EditMath.h"
#include "model/mathml/MathMLReader.h"
#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditMonno.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "model/textparts/EditCyukai.h"
#include "model/textparts/EditFloat.h"
#include "model/xml/ElementNames.h"
#include "model/xml/ElementNodes.h"
#include "question_search/bank/BankPictures.h"
#include "storage/FoWriter.h"
#include "storage/PrintStorage.h"
#include "storage/SaveSupport.h"

#include <cstdio>
#include <unistd.h>

namespace {

// The part elements and the template the FO object writer fills, as a print file has them.
const char16_t kPartSkeleton[] =
    u"<print><mon><dai/><ran/><kai/><setsu/></mon>"
    u"<xsl:stylesheet id='style1' version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' "
    u"xmlns:fo='http://www.w3.org/1999/XSL/Format'><xsl:template "
    u"match='/print/mon'/></xsl:stylesheet></print>";
const char16_t kXslFoNamespaces[] =
    u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:fo='http://www.w3.org/1999/XSL/Format'";

[[noreturn]] void Fail(const BankPlace& at, const std::string& message) {
    throw CBankSourceError(at.file, at.line, message);
}

// New text takes the sheet's default text font, as typed text does.
LOGFONTA TextFont() {
    LOGFONTA lf;
    GetDefaultFont(&lf, 0);
    lf.lfHeight = -std::abs(GetDefaultFontSize());
    return lf;
}

template <class T> T* Append(CEditNode* parent, T* node) {
    std::unique_ptr<T> owned(node);
    parent->AppendChild(owned.get());
    return owned.release();
}

CEditCR* AppendBreak(CEditNode* parent) {
    CEditCR* cr = Append(parent, new CEditCR);
    cr->m_Layout.lf = TextFont();
    return cr;
}

// One character node per character (a surrogate pair stays one).
void AppendText(CEditNode* parent, const std::u16string& s) {
    for (size_t i = 0; i < s.size();) {
        const bool pair = s[i] >= 0xD800 && s[i] < 0xDC00 && i + 1 < s.size();
        const size_t n = pair ? 2 : 1;
        CEditChar* c = Append(parent, new CEditChar(CStringW(s.data() + i, (int)n)));
        c->m_Layout.lf = TextFont();
        i += n;
    }
}

// A formula from the MathML of a source: the content of one math element.
void AppendFormula(CEditNode* parent, const std::u16string& mathml, const BankPlace& at) {
    IXMLDOMDocument2Ptr dom = CreateXmlDocument();
    const std::u16string text = u"<math>" + mathml + u"</math>";
    if (!dom || !dom->loadXML(text.c_str()))
        Fail(at, "a formula is no MathML: " + BankUtf16ToUtf8(dom ? dom->parseError()->reason() : u""));
    std::unique_ptr<CQMXMLNode> math(CreateXMLNode(ELEM_MATH));
    ReadMathDomTree(math.get(), dom->documentElement());
    CEditMath* formula = BuildFormulaFromMathElement(math.get());
    if (!formula || formula->GetChildCount() < 2) {
        delete formula;
        Fail(at, "a formula holds nothing the formula model knows: " + BankUtf16ToUtf8(mathml));
    }
    Append(parent, formula);
}

// The question text's score mark as a sheet holds it once loaded: a small question shows its
// score only as a score of type 4, and a text without a mark has a hidden one before its first
// line break.
void CompleteScoreMark(CEditSentence* text, bool small) {
    if (small && text->m_Haiten.m_type != 4) text->m_Haiten.m_visibility = 0;
    CEditHaiten* mark = static_cast<CEditHaiten*>(text->FindDescendant((int)NodeCode::EditHaiten));
    if (!mark) {
        mark = new CEditHaiten;
        mark->m_Layout.nHidden = 2;
        mark->m_Layout.bCaretStop = 0;
        CEditNode* brk = text->GetFirstLineBreak();
        text->InsertChild(brk->GetIndexInParent(), mark);
    }
    mark->m_Haiten.Copy(text->m_Haiten);
    const bool shown = mark->m_Haiten.m_visibility != 0;
    mark->m_Layout.nHidden = shown ? 0 : 2;
    mark->m_Layout.bCaretStop = shown ? 1 : 0;
}

class CSheetBuilder {
public:
    CSheetBuilder(const BankRecord& record, const std::string& folder) : m_record(record), m_folder(folder) {}

    void AppendRuns(CEditNode* parent, const BankLine& line, CEditSentence* paragraph) {
        for (const BankRun& run : line) {
            switch (run.kind) {
            case BankRun::Text:
                AppendText(parent, run.text);
                break;
            case BankRun::Formula:
                AppendFormula(parent, run.text, m_record.place);
                break;
            case BankRun::Picture:
                AppendPicture(parent, run.picture);
                break;
            case BankRun::Score: {
                CEditHaiten* mark = Append(parent, new CEditHaiten);
                mark->m_Layout.lf = TextFont();
                mark->m_Haiten.m_type = run.score[0];
                mark->m_Haiten.m_p1 = run.score[1];
                mark->m_Haiten.m_p2 = run.score[2];
                mark->m_Haiten.m_p3 = run.score[3];
                mark->m_Haiten.m_visibility = 1;
                paragraph->m_Haiten.Copy(mark->m_Haiten);
                break;
            }
            case BankRun::Answer: {
                CEditCyukai* answer = Append(parent, new CEditCyukai);
                AppendRuns(answer, run.inner, paragraph);
                AppendBreak(answer);
                break;
            }
            }
        }
    }

    // A paragraph of one part: its lines, each closed by a line break; the question text
    // starts with its number.
    CEditSentence* BuildPart(int kind) {
        std::unique_ptr<CEditSentence> p(new CEditSentence);
        p->m_nPartKind = kind + 1;
        p->m_nBigIndex = 1;
        p->m_nSmallIndex = m_record.seq == 0 ? 0 : 1;
        p->m_Layout.lf = TextFont();
        const std::vector<BankLine>& lines = m_record.parts[(size_t)kind];
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i == 0 && kind == 0) {
                CEditNode* number =
                    m_record.seq == 0 ? static_cast<CEditNode*>(new CEditDmonno(0)) : new CEditMonno(1);
                Append(p.get(), number)->m_Layout.lf = TextFont();
            }
            AppendRuns(p.get(), lines[i], p.get());
            AppendBreak(p.get());
        }
        // What a teacher typing it would get: the default fonts by kind of character.
        p->ApplyDefaultFonts(&g_DefaultFonts, nullptr);
        p->ApplyDefaultSize(&g_DefaultFonts, nullptr);
        if (kind == 0) CompleteScoreMark(p.get(), m_record.seq != 0);
        return p.release();
    }

private:
    // The drawing goes to a scratch file and is loaded from there like a picture the teacher
    // inserts; the element writer writes the sheet's own file.
    void AppendPicture(CEditNode* parent, const BankPicture& picture) {
        const std::string scratch =
            m_folder + ".drawing-" + std::to_string(getpid()) + (picture.jpeg ? ".jpg" : ".png");
        if (!WriteBankPicture(picture, m_record.place, scratch))
            Fail(m_record.place, "cannot write " + scratch);
        CEditGraphic* g = Append(parent, new CEditGraphic);
        CEditMapper screen;
        const BOOL loaded = g->LoadImageFile(scratch.c_str(), &screen);
        std::remove(scratch.c_str());
        if (!loaded) Fail(m_record.place, "a drawing could not be read back");
    }

    const BankRecord& m_record;
    const std::string& m_folder;
};

// A template stands in the print file's stylesheet, which declares the prefixes xsl and fo;
// the declarations that the DOM writes on a node written alone go again. Only start tags are
// looked at: text, CDATA sections and attribute values stay as they are.
std::u16string WithoutNamespaceDeclarations(const std::u16string& xml) {
    static const std::u16string kDeclarations[] = {u" xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"",
                                                   u" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\""};
    static const std::u16string kCdataEnd = u"]]>";
    std::u16string out;
    out.reserve(xml.size());
    for (size_t i = 0; i < xml.size();) {
        if (xml.compare(i, 9, u"<![CDATA[") == 0) {
            const size_t end = xml.find(kCdataEnd, i);
            const size_t stop = end == std::u16string::npos ? xml.size() : end + kCdataEnd.size();
            out.append(xml, i, stop - i);
            i = stop;
        } else if (xml[i] == u'<') {
            // Up to the end of the tag; attribute values hold no raw quote of their own kind.
            size_t j = i;
            char16_t quote = 0;
            for (; j < xml.size() && (quote || xml[j] != u'>'); ++j)
                if (quote ? xml[j] == quote : (xml[j] == u'"' || xml[j] == u'\'')) quote = quote ? 0 : xml[j];
            std::u16string tag = xml.substr(i, j - i);
            for (const std::u16string& d : kDeclarations)
                for (size_t at = tag.find(d); at != std::u16string::npos; at = tag.find(d, at))
                    tag.erase(at, d.size());
            out += tag;
            i = j;
        } else {
            out += xml[i++];
        }
    }
    return out;
}

// The XML of a node's children, run together.
std::u16string ChildrenXml(const IXMLDOMNodePtr& node) {
    std::u16string out;
    IXMLDOMNodeListPtr children = node->childNodes();
    for (LONG i = 0; i < children->length(); ++i) out += children->item(i)->xml();
    return out;
}

} // namespace

CBankPartWriter::CBankPartWriter() : m_pStorage(new CPrintStorage) {
    // The installed faces, as a program enumerates them at its start: the default fonts name
    // faces that new text takes only when they are there.
    CreateGdiResources();
}

CBankPartWriter::~CBankPartWriter() = default;

BankPartTexts CBankPartWriter::Write(const BankRecord& record, const std::string& imageFolder) {
    char name[64];
    std::snprintf(name, sizeof name, "%d-%d", record.id, record.seq);
    const std::string sheetPath = imageFolder + name + ".qmp";

    CEditPrint sheet;
    CStorageContext& ctx = m_pStorage->GetStorageContext();
    ctx.m_pSheet = &sheet;
    ctx.SetPath(sheetPath.c_str());
    sheet.SetFilePath(sheetPath.c_str());
    CSheetBuilder builder(record, imageFolder);
    for (int k = 0; k < kBankPartCount; ++k) sheet.AppendChild(builder.BuildPart(k));

    std::unique_ptr<CQMXMLNode> flow(CreateXMLNode(ELEM_FO_FLOW));
    CWriteContext counters;
    const BOOL built = m_pStorage->BuildElements(&sheet, flow.get(), &counters);
    if (!built || flow->GetChildCount() != kBankPartCount) {
        m_pStorage->DiscardLinkedFiles();
        ctx.m_pSheet = nullptr;
        Fail(record.place, "the parts could not be written");
    }

    BankPartTexts texts;
    IXMLDOMDocument2Ptr dom = CreateXmlDocument();
    bool written = dom && dom->loadXML(kPartSkeleton);
    if (written) {
        dom->setProperty(u"SelectionLanguage", u"XPath");
        dom->setProperty(u"SelectionNamespaces", kXslFoNamespaces);
        IXMLDOMNodePtr tmpl = dom->selectSingleNode(u"//xsl:template");
        for (int k = 0; k < kBankPartCount && written; ++k) {
            const std::u16string path = u"/print/mon/" + BankUtf8ToUtf16(kBankPartWords[k], record.place);
            IXMLDOMElementPtr data = dom->selectSingleNode(path.c_str());
            IXMLDOMElementPtr box = dom->createElement(u"fo:block-container");
            tmpl->appendChild(box);
            CWriteContext partCounters;
            partCounters.Reset();
            written = data && WriteFoContainer(flow->GetChildAt(k), data, box, CStringW(), &partCounters);
            texts.body[(size_t)k] = ChildrenXml(data);
            texts.templ[(size_t)k] = WithoutNamespaceDeclarations(box->xml());
        }
    }
    ctx.m_pSheet = nullptr;
    if (!written) {
        m_pStorage->DiscardLinkedFiles();
        Fail(record.place, "the parts could not be written");
    }
    if (!m_pStorage->CommitLinkedFiles()) Fail(record.place, "the record's pictures could not be written");
    for (const BankLoosePicture& loose : record.loose) {
        char file[96];
        std::snprintf(file, sizeof file, "%s-%02d.%s", name, loose.number,
                      loose.picture.jpeg ? "jpg" : "png");
        if (access((imageFolder + file).c_str(), F_OK) == 0)
            Fail(record.place, std::string("loose picture ") + file + " is one the parts link");
        if (!WriteBankPicture(loose.picture, record.place, imageFolder + file))
            Fail(record.place, std::string("cannot write ") + imageFolder + file);
    }
    return texts;
}
