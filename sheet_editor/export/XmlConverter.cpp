// Loading a print file for the HTML and text exports: the DOM, the part list from the
// stylesheet's flow, the transformation into XSL-FO that replaces the print XML, and the
// writing direction of the page master. Also the texts of question numbers and scores that
// both writers put out.
#include "sheet_editor/export/XmlConverter.h"

#include "model/core/ColorText.h"
#include "model/core/Numbering.h"
#include "model/sheet/EditPrint.h"
#include "model/xml/ElementNodes.h"
#include "platform/win/CodePage.h"
#include "storage/DomWalk.h"
#include "storage/PrintStorage.h"
#include "storage/TemplateModes.h"

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char kXslUri[] = "http://www.w3.org/1999/XSL/Transform";
const char kFoUri[] = "http://www.w3.org/1999/XSL/Format";
const char16_t kXslNamespace[] = u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform'";
const char16_t kFoNamespace[] = u"xmlns:fo='http://www.w3.org/1999/XSL/Format'";

// "<what>: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s".
CStringW CodedErrorText(const char* what, LONG code, LONG line, LONG pos, const std::u16string& reason) {
    CStringW text;
    Format(text, u"%s: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s", CStringW(what).GetString(),
           (unsigned)code, (long)line, (long)pos, reason.c_str());
    return text;
}

// A result that holds nothing but white space and an XML declaration is no result.
bool HoldsNothing(const std::u16string& text) {
    size_t from = 0;
    if (text.compare(0, 5, u"<?xml") == 0) {
        const size_t end = text.find(u"?>");
        from = end == std::u16string::npos ? text.size() : end + 2;
    }
    return text.find_first_not_of(u" \t\r\n", from) == std::u16string::npos;
}

// A score's number attribute: its leading decimal digits, 0 when there are none.
int ScoreNumber(const IXMLDOMElementPtr& pScore, const char16_t* name) {
    const std::optional<std::u16string> value = pScore->getAttribute(name);
    if (!value) return 0;
    size_t i = value->find_first_not_of(u" \t\r\n");
    if (i == std::u16string::npos) return 0;
    bool negative = false;
    if ((*value)[i] == u'-' || (*value)[i] == u'+') negative = (*value)[i++] == u'-';
    long long n = 0;
    for (; i < value->size() && (*value)[i] >= u'0' && (*value)[i] <= u'9'; ++i)
        if (n < INT_MAX) n = n * 10 + ((*value)[i] - u'0');
    if (n > INT_MAX) n = INT_MAX;
    return (int)(negative ? -n : n);
}

} // namespace

CExportPath::CExportPath(const char* path) {
    const std::string p = path ? path : "";
    const size_t slash = p.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    m_strDir = CString(p.substr(0, start));
    const std::string file = p.substr(start);
    const size_t dot = file.rfind('.');
    const bool hasExt = dot != std::string::npos && dot > 0;
    m_strName = CString(hasExt ? file.substr(0, dot) : file);
    m_strExt = CString(hasExt ? file.substr(dot) : std::string());
}

CString ExportAnsi(const std::u16string& text) {
    return CString(CStringW(text.data(), (int)text.size()).GetAnsi());
}

CXmlConverter::CXmlConverter() {
    try {
        if (FAILED(m_pDocument.CreateInstance(u"Msxml2.DOMDocument.4.0"))) m_pDocument = nullptr;
        if (m_pDocument) m_pDocument->put_async(VARIANT_FALSE);
    } catch (...) {
        m_pDocument = nullptr;
    }
}

CXmlConverter::~CXmlConverter() {
    m_pDocument = nullptr;
}

const CQMXMLNode* CXmlConverter::GetPartList() const {
    return m_pSheet ? m_pSheet->m_pPartIndex : nullptr;
}

BOOL CXmlConverter::Load(const char* path) {
    m_bLoaded = FALSE;
    try {
        m_bLoaded = LoadAndTransform(path);
        return m_bLoaded;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

BOOL CXmlConverter::LoadAndTransform(const char* path) {
    if (!path || !*path) return FALSE;
    m_bVertical = FALSE;
    m_strSourcePath = path;
    const CExportPath parts(path);
    m_strSourceDrive = parts.m_strDrive;
    m_strSourceDir = parts.m_strDir;
    m_strSourceName = parts.m_strName;
    m_strSourceExt = parts.m_strExt;
    if (!m_pDocument || !m_pSheet) return FALSE;

    // The print XML keeps its white space (a text of blanks is text); the XSL-FO does not.
    m_pDocument->put_preserveWhiteSpace(VARIANT_TRUE);
    if (!m_pDocument->load(PathToWide(path).c_str())) {
        ShowParseError("XML Parsing Error");
        return FALSE;
    }
    m_pDocument->setProperty(u"SelectionLanguage", u"XPath");
    m_pDocument->setProperty(u"SelectionNamespaces", kXslNamespace);
    IXMLDOMNodePtr style = FindFirstElement(m_pDocument, "stylesheet", kXslUri);
    if (!style) return FALSE;

    m_pDocument->setProperty(u"SelectionNamespaces", kFoNamespace);
    if (IXMLDOMNodePtr flow = FindFirstElement(style, "flow", kFoUri)) {
        CQMXMLNode* list = CreateFoElementTree(flow);
        if (!list) return FALSE;
        m_pSheet->SetPartIndex(list);
        if (list->GetChildCount() == 0 || !IndexParts()) return FALSE;
    }

    IXMLDOMElementPtr root = m_pDocument->documentElement();
    if (!root || !root->removeChild(style)) return FALSE;
    // As in a load: one template per part would otherwise be tested against every node.
    GivePartTemplatesModes(style);

    // The result tree takes the print XML's place directly; only a result that is no single
    // element comes back as text, and is then loaded as the text of the XSL-FO.
    m_pDocument->put_preserveWhiteSpace(VARIANT_FALSE);
    std::u16string fo;
    bool asTree = false;
    try {
        asTree = m_pDocument->transformNodeToObject(style, *m_pDocument, &fo);
    } catch (_com_error& e) {
        ShowMessage(CStringW(u"XSLTでのエラー"));
        ShowMessage(CodedErrorText("XSLT Error", e.Error(), 0, 0, e.Description()));
        return FALSE;
    }
    if (!asTree) {
        if (HoldsNothing(fo)) {
            ShowMessage(CStringW(u"XSLTでのエラー"));
            ShowParseError("XSLT Error");
            return FALSE;
        }
        if (!m_pDocument->loadXML(fo.c_str())) {
            ShowParseError("FO Parsing Error");
            return FALSE;
        }
    }

    m_pDocument->setProperty(u"SelectionNamespaces", kFoNamespace);
    IXMLDOMElementPtr master = FindFirstElement(m_pDocument, "simple-page-master", kFoUri);
    const std::optional<std::u16string> mode = master ? master->getAttribute(u"writing-mode") : std::nullopt;
    m_bVertical = mode && *mode == u"tb-rl";
    m_bDeleteSources = FALSE;
    return TRUE;
}

BOOL CXmlConverter::IndexParts() {
    CQMXMLNode* list = m_pSheet->m_pPartIndex;
    std::vector<CStringW> steps;
    for (int i = 0; i < list->GetChildCount(); ++i) {
        auto* entry = dynamic_cast<CXslApplyTemplatesNode*>(list->GetChildAt(i));
        if (!entry) continue;
        steps.clear();
        SplitSlashPath(steps, entry->m_strSelect);
        // "print/dmon[b]/mon/<part>" or "print/dmon[b]/smon[s]/<part>"; "print/gai[n]" for a
        // text box, which belongs to no question.
        if (steps.size() >= 4) {
            entry->m_anReserved[1] = ParseBracketIndex(steps[1]);
            entry->m_anReserved[2] = steps[2].Find(u"smon") >= 0 ? ParseBracketIndex(steps[2]) : 0;
        } else if (steps.size() >= 2 && steps[1].Find(u"gai") >= 0) {
            entry->m_anReserved[1] = entry->m_anReserved[2] = 0;
        } else {
            return FALSE;
        }
    }
    return TRUE;
}

CXmlConverter::CPartEntry CXmlConverter::CurrentPart() const {
    CPartEntry part;
    const CQMXMLNode* list = GetPartList();
    if (!list || m_nPartCursor < 0 || m_nPartCursor >= list->GetChildCount()) return part;
    part.bInList = true;
    if (auto* entry = dynamic_cast<const CXslApplyTemplatesNode*>(list->GetChildAt(m_nPartCursor))) {
        part.nBig = entry->m_anReserved[1];
        part.nSmall = entry->m_anReserved[2];
    }
    return part;
}

void CXmlConverter::AdvancePartAt(const IXMLDOMNodePtr& pContainer) {
    IXMLDOMNodePtr parent = pContainer->parentNode();
    if (parent && parent->nodeName() == u"fo:flow") ++m_nPartCursor;
}

CStringW CXmlConverter::BigNumberText(const CPartEntry& part) const {
    CStringW text;
    if (!part.bInList) return text;
    if (m_bVertical)
        FormatKanjiNumber(part.nBig, text, 1);
    else
        Format(text, u"[%d]", part.nBig);
    return text;
}

CStringW CXmlConverter::SmallNumberText(const CPartEntry& part) const {
    CStringW text;
    if (!part.bInList) return text;
    if (m_bVertical)
        FormatFullWidthNumber(part.nSmall, text, 1);
    else
        Format(text, u"　(%d)", part.nSmall);
    return text;
}

CStringW CXmlConverter::ScoreText(const IXMLDOMNodePtr& pScore, const CPartEntry& part) const {
    IXMLDOMElementPtr score = pScore;
    CStringW text;
    if (!score) return text;
    const int type = ScoreNumber(score, u"type");
    const int p1 = ScoreNumber(score, u"p1"), p2 = ScoreNumber(score, u"p2"), p3 = ScoreNumber(score, u"p3");
    // Vertical sheets write the numbers in full-width digits, in the same frames.
    auto number = [&](int n) {
        CStringW digits;
        if (m_bVertical)
            FormatFullWidthNumber(n, digits, 1);
        else
            Format(digits, u"%d", n);
        return digits;
    };
    switch (type) {
    case 1:
        text = u"(" + number(p3) + u"点)";
        break;
    case 2:
        text = u"(各" + number(p1) + u"点×" + number(p2) + u"=" + number(p3) + u"点)";
        break;
    case 3:
        text = u"(各" + number(p1) + u"点:計" + number(p3) + u"点)";
        break;
    case 4:
        // The total of a big question stands in its own part; a small question's is its own.
        text = (part.nSmall < 1 ? u"(計" : u"(") + number(p3) + u"点)";
        break;
    default:
        break;
    }
    return text;
}

void CXmlConverter::ShowMessage(const CStringW& text) {
    if (m_pMessages) {
        m_pMessages->ShowMessage(text);
        return;
    }
    // Nobody to show it to: the console, which reads UTF-8.
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.GetString(), text.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string utf8((size_t)(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.GetString(), text.GetLength(), &utf8[0], n, nullptr, nullptr);
    std::fprintf(stderr, "%s\n", utf8.c_str());
}

void CXmlConverter::ShowParseError(const char* what) {
    IXMLDOMParseErrorPtr e = m_pDocument->parseError();
    ShowMessage(CodedErrorText(what, e->errorCode(), e->line(), e->linepos(), e->reason()));
}

void CXmlConverter::DeleteSourceFile() {
    if (m_bDeleteSources && !m_strSourcePath.IsEmpty()) std::remove(m_strSourcePath.GetString());
}
