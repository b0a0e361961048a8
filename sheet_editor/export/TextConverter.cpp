// The text export: a walk of the XSL-FO that writes the text nodes in document order, a line
// end after every block, question numbers and scores as their texts, formulas in a linear
// notation (fraction "a/b", root "√", power "^", everything else run together), and for
// each UTF-16 unit of a gaiji run a black square.
#include "sheet_editor/export/TextConverter.h"

#include "model/sheet/EditPrint.h"
#include "model/xml/ElementNames.h"
#include "sheet_editor/export/ExportSupport.h"

using namespace exportsupport;

namespace {

// "■" in cp932, for each UTF-16 unit of a text in the gaiji face.
const char kGaijiSquare[] = "\x81\xA1";
const char kLineEnd[] = "\r\n";

int ElementCode(const IXMLDOMNodePtr& pNode) {
    return ElementCodeFromName(pNode->nodeName().c_str());
}

// A run in the gaiji face: its font-family names the face.
bool IsGaijiRun(const IXMLDOMNodePtr& pElement) {
    for (const auto& a : AttributesOf(pElement))
        if (a.first == u"font-family" && a.second.find(u"Orvane") != std::u16string::npos) return true;
    return false;
}

bool IsCollapsed(const IXMLDOMNodePtr& pElement) {
    IXMLDOMElementPtr element = pElement;
    const std::optional<std::u16string> v = element ? element->getAttribute(u"visibility") : std::nullopt;
    return v && *v == u"collapse";
}

} // namespace

CTextConverter::CTextConverter() {
    try {
        m_pSheet = new CEditPrint;
    } catch (...) {
        m_pSheet = nullptr;
    }
}

CTextConverter::~CTextConverter() {
    delete m_pSheet;
    m_pSheet = nullptr;
}

BOOL CTextConverter::WriteFile(const char* path, BOOL deleteSources) {
    try {
        if (!path || !*path) return FALSE;
        m_bDeleteSources = deleteSources;
        IXMLDOMElementPtr root = IsLoaded() && m_pDocument ? m_pDocument->documentElement() : nullptr;
        if (!root) return FALSE;
        std::string out;
        m_nDepth = 0;
        WriteNode(root, out, 0);
        if (!WriteWholeFile(CString(path), out)) return FALSE;
        // Only a file that was written takes its source with it.
        DeleteSourceFile();
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

BOOL CTextConverter::WriteNode(const IXMLDOMNodePtr& pElement, std::string& out, int nPass) {
    CNestingGuard nesting(m_nDepth);
    try {
        if (!nesting.Entered()) return FALSE;
        const CPartEntry part = CurrentPart();
        switch (ElementCode(pElement)) {
        case ELEM_FO_FLOW:
            WriteChildren(pElement, out, 1);
            break;
        case ELEM_FO_BLOCK_CONTAINER:
            // A hidden part writes nothing, yet it is still a part of the list.
            if (!IsCollapsed(pElement)) WriteChildren(pElement, out, nPass);
            AdvancePartAt(pElement);
            break;
        case ELEM_FO_BLOCK:
            WriteChildren(pElement, out, nPass);
            out += kLineEnd;
            break;
        case ELEM_FO_INLINE_CONTAINER:
            WriteInlineContainer(pElement, out, nPass);
            break;
        case ELEM_FO_INSTREAM_FOREIGN_OBJECT:
            for (const IXMLDOMNodePtr& child : ElementChildren(pElement)) {
                const std::u16string name = child->nodeName();
                if (name == u"dno")
                    AppendAnsi(out, BigNumberText(part).str());
                else if (name == u"no")
                    AppendAnsi(out, SmallNumberText(part).str());
                else if (name == u"hai")
                    AppendAnsi(out, ScoreText(child, part).str());
                else if (name == u"math")
                    WriteMathNode(child, out, nPass);
            }
            break;
        case ELEM_FO_EXTERNAL_GRAPHIC:
            break;
        default:
            // fo:float, fo:inline and the table elements among them: no separators.
            WriteChildren(pElement, out, nPass);
            break;
        }
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

// Furigana: the base, then the reading. Kanbun: the base text only (its second block's second
// run); reading marks and okurigana are left out. Anything else: the content of each child
// without the child's own rule (a block inside writes no line end).
void CTextConverter::WriteInlineContainer(const IXMLDOMNodePtr& pContainer, std::string& out, int nPass) {
    IXMLDOMElementPtr element = pContainer;
    const std::u16string id = element->getAttribute(u"id").value_or(std::u16string());
    IXMLDOMNodeListPtr children = pContainer->childNodes();
    if (id.find(u"ruby") != std::u16string::npos) {
        if (children->length() < 2) return;
        IXMLDOMNodePtr reading = children->item(0), base = children->item(1);
        if (base->nodeType() == NODE_ELEMENT) WriteChildren(base, out, nPass);
        if (reading->nodeType() == NODE_ELEMENT) WriteChildren(reading, out, nPass);
        return;
    }
    if (id.find(u"kan") != std::u16string::npos) {
        if (children->length() < 3) return;
        IXMLDOMNodeListPtr line = children->item(1)->childNodes();
        if (line->length() < 3) return;
        IXMLDOMNodePtr base = line->item(1);
        if (base->nodeType() == NODE_ELEMENT) WriteChildren(base, out, nPass);
        return;
    }
    const LONG n = children->length();
    for (LONG i = 0; i < n; ++i) {
        IXMLDOMNodePtr child = children->item(i);
        if (child->nodeType() == NODE_ELEMENT)
            WriteChildren(child, out, nPass);
        else if (IsTextNode(child))
            AppendAnsi(out, child->nodeValue());
    }
}

BOOL CTextConverter::WriteChildren(const IXMLDOMNodePtr& pElement, std::string& out, int nPass) {
    return WriteChildrenWith(&CTextConverter::WriteNode, pElement, out, nPass);
}

BOOL CTextConverter::WriteMathChildren(const IXMLDOMNodePtr& pElement, std::string& out, int nPass) {
    return WriteChildrenWith(&CTextConverter::WriteMathNode, pElement, out, nPass);
}

BOOL CTextConverter::WriteChildrenWith(ElementWriter write, const IXMLDOMNodePtr& pElement, std::string& out,
                                       int nPass) {
    try {
        const bool gaiji = IsGaijiRun(pElement);
        IXMLDOMNodeListPtr children = pElement->childNodes();
        const LONG n = children->length();
        for (LONG i = 0; i < n; ++i) {
            IXMLDOMNodePtr child = children->item(i);
            if (child->nodeType() == NODE_ELEMENT) {
                (this->*write)(child, out, nPass);
            } else if (IsTextNode(child)) {
                const std::u16string text = child->nodeValue();
                if (!gaiji) {
                    AppendAnsi(out, text);
                    continue;
                }
                out.reserve(out.size() + text.size() * 2);
                for (size_t k = 0; k < text.size(); ++k) out += kGaijiSquare;
            }
        }
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

BOOL CTextConverter::WriteMathNode(const IXMLDOMNodePtr& pElement, std::string& out, int nPass) {
    CNestingGuard nesting(m_nDepth);
    try {
        if (!nesting.Entered()) return FALSE;
        // The operands of a layout are written through their children: an operand's own
        // layout (an inner fraction bar, say) leaves no mark.
        auto operand = [&](const IXMLDOMNodePtr& p) {
            if (p) WriteMathChildren(p, out, nPass);
        };
        const std::vector<IXMLDOMNodePtr> args = ElementChildren(pElement);
        const IXMLDOMNodePtr first = args.empty() ? nullptr : args.front();
        const IXMLDOMNodePtr second = args.size() < 2 ? nullptr : args.back();
        IXMLDOMElementPtr element = pElement;
        switch (ElementCode(pElement)) {
        case ELEM_MFRAC:
            operand(first);
            AppendAnsi(out, u"/");
            operand(second);
            break;
        case ELEM_MSQRT:
            AppendAnsi(out, u"√");
            WriteMathChildren(pElement, out, nPass);
            break;
        case ELEM_MROOT:
            operand(second);
            AppendAnsi(out, u"√");
            operand(first);
            break;
        case ELEM_MSUP:
            operand(first);
            AppendAnsi(out, u"^");
            operand(second);
            break;
        case ELEM_MFENCED:
            AppendAnsi(out, element->getAttribute(u"open").value_or(std::u16string()));
            WriteMathChildren(pElement, out, nPass);
            AppendAnsi(out, element->getAttribute(u"close").value_or(std::u16string()));
            break;
        case ELEM_MMULTISCRIPTS: {
            // base, post-subscript, post-superscript, then the element that holds the
            // pre-scripts; with fewer than three, the second is that element.
            const bool post = args.size() >= 3;
            const IXMLDOMNodePtr pre =
                post ? (args.size() >= 4 ? args[3] : nullptr) : (args.size() == 2 ? args[1] : nullptr);
            if (pre) {
                const std::vector<IXMLDOMNodePtr> scripts = ElementChildren(pre);
                if (!scripts.empty()) operand(scripts.front());
                if (scripts.size() >= 2) operand(scripts.back());
            }
            operand(first);
            if (post) {
                operand(args[2]);
                operand(args[1]);
            }
            break;
        }
        case ELEM_NONE:
            break;
        default:
            WriteMathChildren(pElement, out, nPass);
            break;
        }
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}
