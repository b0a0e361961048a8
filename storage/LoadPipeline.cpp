// From print XML to the sheet: the DOM, the header elements, the stylesheet and its
// transformation, the FO element tree, and the completion of the sheet after the FO reader.
#include "model/core/Switches.h"
#include "model/edit/EditChar.h"
#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditPrint.h"
#include "model/xml/ElementNodes.h"
#include "platform/win/CodePage.h"
#include "platform/xml/XmlLoadBounds.h"
#include "storage/DomWalk.h"
#include "storage/FileBounds.h"
#include "storage/LoadHeap.h"
#include "storage/PrintStorage.h"
#include "storage/QuestionIdText.h"
#include "storage/TemplateModes.h"
#include "storage/TemplateResources.h"

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace {

const char kXslUri[] = "http://www.w3.org/1999/XSL/Transform";
const char kFoUri[] = "http://www.w3.org/1999/XSL/Format";
const char16_t kXslFoNamespaces[] =
    u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:fo='http://www.w3.org/1999/XSL/Format'";
const char16_t kFoNamespace[] = u"xmlns:fo='http://www.w3.org/1999/XSL/Format'";

CStringW Wide(const std::u16string& s) {
    return CStringW(s.data(), (int)s.size());
}

// "<what>: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s".
CStringW ErrorText(const char* what, LONG code, LONG line, LONG pos, const std::u16string& reason) {
    char head[160];
    snprintf(head, sizeof head, "%s: Code=0x%x Source=Line:%ld; Char:%ld Error Description=", what,
             (unsigned)code, (long)line, (long)pos);
    CStringW text(head);
    text += Wide(reason).GetString();
    return text;
}

// The same of a DOM's parse error.
CStringW ParseErrorText(const char* what, const IXMLDOMDocument2Ptr& pDom) {
    IXMLDOMParseErrorPtr e = pDom->parseError();
    return ErrorText(what, e->errorCode(), e->line(), e->linepos(), e->reason());
}

// The print XML keeps white space as it stands: a search program of nothing but spaces still
// names one. The XSL-FO is read without it.
IXMLDOMDocument2Ptr NewDom(bool keepWhiteSpace) {
    IXMLDOMDocument2Ptr dom;
    if (FAILED(dom.CreateInstance(u"Msxml2.DOMDocument.4.0"))) throw _com_error(E_FAIL);
    dom->put_async(VARIANT_FALSE);
    dom->put_preserveWhiteSpace(keepWhiteSpace ? VARIANT_TRUE : VARIANT_FALSE);
    return dom;
}

// The text of the first node the path finds, without U+0020, CR and LF; *pFound tells whether
// the node's text was not empty before.
CStringW HeaderText(const IXMLDOMDocument2Ptr& pDom, const char* name, bool* pFound) {
    IXMLDOMNodePtr node = FindFirstElement(pDom, name, nullptr);
    std::u16string text = node ? node->text() : std::u16string();
    if (pFound) *pFound = !text.empty();
    std::u16string kept;
    kept.reserve(text.size());
    for (char16_t c : text)
        if (c != u' ' && c != u'\r' && c != u'\n') kept += c;
    return Wide(kept);
}

int LayoutModeOf(const IXMLDOMElementPtr& pRoot) {
    std::optional<std::u16string> v = pRoot->getAttribute(u"field-sequence");
    if (v && v->size() == 1 && (*v)[0] >= u'1' && (*v)[0] <= u'4') return (*v)[0] - u'0';
    return 0;
}

// A transformation that produced nothing but an XML declaration produced nothing.
bool IsEmptyOutput(const std::u16string& text) {
    size_t i = 0;
    if (text.compare(0, 5, u"<?xml") == 0) {
        size_t end = text.find(u"?>");
        i = end == std::u16string::npos ? text.size() : end + 2;
    }
    for (; i < text.size(); ++i)
        if (text[i] != u' ' && text[i] != u'\t' && text[i] != u'\r' && text[i] != u'\n') return false;
    return true;
}

// The file's page geometry turned into the sheet's: the file stores a vertical sheet's page
// a quarter turn round.
void RotateVerticalGeometry(CEditPrint* pSheet) {
    SIZE size = pSheet->GetPageSize(nullptr);
    pSheet->SetPageSize(SIZE{size.cy, size.cx});
    RECT f;
    pSheet->GetMargins(&f);
    pSheet->SetMargins(RECT{f.bottom, f.left, f.top, f.right});
}

// Gives the paragraph a score mark when it has none (hidden, no caret stop, before its first
// line break) and the mark a copy of the paragraph's score record.
void CompleteScoreMark(CEditSentence* pPart) {
    if (!pPart) return;
    CEditHaiten* mark = static_cast<CEditHaiten*>(pPart->FindDescendant((int)NodeCode::EditHaiten));
    if (!mark) {
        std::unique_ptr<CEditHaiten> made(new CEditHaiten);
        made->m_Layout.nHidden = 2;
        made->m_Layout.bCaretStop = 0;
        if (CEditNode* brk = pPart->GetFirstLineBreak())
            pPart->InsertChild(brk->GetIndexInParent(), made.get());
        else
            pPart->AppendChild(made.get());
        mark = made.release();
    }
    mark->m_Haiten.Copy(pPart->m_Haiten);
}

// Every big and small question's first paragraph gets its score mark. The paragraphs are
// indexed once: looking each question up in the sheet would take the square of its size.
void CompleteScoreMarks(CEditPrint* pSheet) {
    std::map<std::pair<int, int>, CEditSentence*> first;
    std::map<int, int> smallTexts;
    std::set<int> bigTexts;
    int bigCount = 0;
    for (int i = 0; i < pSheet->GetChildCount(); ++i) {
        CEditNode* c = pSheet->GetEditChild(i);
        if ((DWORD)c->GetType() != NodeCode::EditSentence) continue;
        auto* part = static_cast<CEditSentence*>(c);
        first.emplace(std::make_pair(part->m_nBigIndex, part->m_nSmallIndex), part);
        if (part->m_nPartKind != 1) continue;
        if (part->m_nSmallIndex == 0) {
            ++bigCount;
            bigTexts.insert(part->m_nBigIndex);
        } else {
            ++smallTexts[part->m_nBigIndex];
        }
    }
    auto find = [&](int big, int small) {
        auto it = first.find({big, small});
        return it == first.end() ? nullptr : it->second;
    };
    for (int b = 1; b <= bigCount; ++b) {
        CompleteScoreMark(find(b, 0));
        const int smallCount = bigTexts.count(b) ? smallTexts[b] : 0;
        for (int s = 1; s <= smallCount; ++s) {
            CEditSentence* part = find(b, s);
            if (!part) continue;
            if (part->m_Haiten.m_type != 4) part->m_Haiten.m_visibility = 0;
            CompleteScoreMark(part);
        }
    }
}

} // namespace

namespace {

// A limit as a person reads it: MB, or KB below one MB.
CStringW SizeText(size_t bytes) {
    char text[48];
    if (bytes >= ((size_t)1 << 20))
        snprintf(text, sizeof text, "%zu MB", bytes >> 20);
    else
        snprintf(text, sizeof text, "%zu KB", bytes >> 10);
    return CStringW(text);
}

} // namespace

CStringW FileTooLargeText(const char* path) {
    return CStringW(u"ファイルが大きすぎるため開けません（上限 ") + SizeText(GetXmlLoadLimits().fileBytes) +
           CStringW(u"）。\n\n") + Wide(PathToWide(path ? path : ""));
}

CStringW LoadMemoryText() {
    return CStringW(u"読み込みに必要なメモリが上限（") + SizeText(GetXmlLoadLimits().memoryBytes) +
           CStringW(u"）を超えるため開けません。");
}

BOOL CPrintStorage::LoadTemplateText(int id, CStringW* pText) {
    return LoadXmlResource(id, pText);
}

BOOL CPrintStorage::LoadTemplate(CEditPrint* pSheet, BOOL vertical) {
    CStringW text;
    if (!LoadTemplateText(vertical ? IDR_XML_NEW_SHEET_VERTICAL : IDR_XML_NEW_SHEET, &text)) return FALSE;
    return LoadXmlText(pSheet, text);
}

BOOL CPrintStorage::LoadXml(CEditPrint* pSheet, const char* path) {
    try {
        if (!pSheet || !path) return FALSE;
        // Reading, the DOM, its copies, the transformation and the FO are one budget.
        CXmlLoadBound bound;
        CLoadPrefault prefault(path);
        IXMLDOMDocument2Ptr dom = NewDom(true);
        if (!dom->load(PathToWide(path).c_str())) {
            if (dom->parseError()->errorCode() == kXmlFileTooLarge)
                m_Storage.ShowMessage(FileTooLargeText(path));
            else if (bound.Exceeded())
                m_Storage.ShowMessage(LoadMemoryText());
            else
                m_Storage.ShowMessage(ParseErrorText("XML Parsing Error", dom));
            return FALSE;
        }
        pSheet->SetFilePath(path);
        m_Storage.SetPath(path);
        const BOOL built = TransformToFo(pSheet, std::move(dom));
        if (!built && bound.Exceeded()) m_Storage.ShowMessage(LoadMemoryText());
        return built;
    } catch (...) {
        return FALSE;
    }
}

BOOL CPrintStorage::LoadXmlText(CEditPrint* pSheet, const CStringW& text) {
    try {
        if (!pSheet) return FALSE;
        CXmlLoadBound bound;
        IXMLDOMDocument2Ptr dom = NewDom(true);
        if (!dom->loadXML(text.GetString())) {
            m_Storage.ShowMessage(bound.Exceeded() ? LoadMemoryText()
                                                   : ParseErrorText("XML Parsing Error", dom));
            return FALSE;
        }
        pSheet->SetFilePath(m_Storage.m_strPath);
        m_Storage.SetPath(m_Storage.m_strPath);
        const BOOL built = TransformToFo(pSheet, std::move(dom));
        if (!built && bound.Exceeded()) m_Storage.ShowMessage(LoadMemoryText());
        return built;
    } catch (...) {
        return FALSE;
    }
}

BOOL CPrintStorage::TransformToFo(CEditPrint* pSheet, IXMLDOMDocument2Ptr pDom) {
    if (BuildSheet(pSheet, std::move(pDom))) return TRUE;
    // The owner discards a sheet that failed; until it does, the sheet holds nothing half-read.
    if (pSheet) EmptySheet(pSheet);
    return FALSE;
}

BOOL CPrintStorage::BuildSheet(CEditPrint* pSheet, IXMLDOMDocument2Ptr pDom) {
    std::unique_ptr<CQMXMLNode> tree;
    try {
        if (!pSheet || !pDom) return FALSE;
        m_Storage.m_pSheet = pSheet;
        IXMLDOMElementPtr root = pDom->documentElement();
        if (!root) return FALSE;
        const int layoutMode = LayoutModeOf(root);
        pDom->setProperty(u"SelectionLanguage", u"XPath");

        bool named = false;
        pSheet->m_strSearchProgId = HeaderText(pDom, "SearchProgID", &named);
        m_Storage.m_bReSearch = named ? 1 : 0;
        pSheet->m_strSearchInfo = HeaderText(pDom, "SearchInfo", nullptr);

        pSheet->ClearIdList();
        if (IXMLDOMNodePtr v2 = FindFirstElement(pDom, "MondaiID2", nullptr)) {
            pSheet->m_nIdListForm = 2;
            ParseQuestionIdsV2(Wide(v2->text()), pSheet->m_IdList);
        } else {
            pSheet->m_nIdListForm = 1;
            IXMLDOMNodePtr v1 = FindFirstElement(pDom, "MondaiID", nullptr);
            ParseQuestionIdsV1(v1 ? Wide(v1->text()) : CStringW(), pSheet->m_IdList);
        }

        IXMLDOMNodePtr style = FindFirstElement(pDom, "stylesheet", kXslUri);
        if (!style) return FALSE;
        pDom->setProperty(u"SelectionNamespaces", kXslFoNamespaces);
        if (IXMLDOMNodePtr flow = FindFirstElement(style, "flow", kFoUri)) {
            CQMXMLNode* list = CreateFoElementTree(flow);
            if (!list) return FALSE;
            pSheet->SetPartIndex(list);
        } else {
            // A stylesheet without a page layout.
            IXMLDOMNodePtr first = style->selectSingleNode(u"xsl:template");
            if (!first) return FALSE;
            std::unique_ptr<CQMXMLNode> list(new CFoFlowNode);
            CQMXMLNode* entry = new CXslApplyTemplatesNode;
            list->AppendChild(entry);
            CopyFoAttributes(entry, first);
            pSheet->SetPartIndex(list.release());
        }

        if (!root->removeChild(style)) return FALSE;
        // One template per part: without modes each node would be tested against them all.
        GivePartTemplatesModes(style);
        std::u16string fo;
        bool asTree = false;
        // The result tree goes to a document of its own (only an odd result comes as text), and
        // the print DOM goes once it is transformed: nothing reads it after.
        IXMLDOMDocument2Ptr result = NewDom(false);
        result->setProperty(u"SelectionLanguage", u"XPath");
        result->setProperty(u"SelectionNamespaces", kXslFoNamespaces);
        try {
            asTree = pDom->transformNodeToObjectTaking(style, *result, &fo);
        } catch (_com_error& e) {
            // A stylesheet stopped at the bounds of a transformation is an XSLT error the user
            // is told of; a transformation that fails by itself ends the load without a word.
            if (e.Error() != E_ABORT) return FALSE;
            m_Storage.ShowMessage(CStringW(u"XSLTでのエラー"));
            m_Storage.ShowMessage(ErrorText("XSLT Error", e.Error(), 0, 0, e.Description()));
            return FALSE;
        }
        root = nullptr, style = nullptr, pDom = std::move(result);
        if (!asTree) {
            if (IsEmptyOutput(fo)) {
                m_Storage.ShowMessage(CStringW(u"XSLTでのエラー"));
                m_Storage.ShowMessage(ParseErrorText("XSLT Error", pDom));
                return FALSE;
            }
            if (!pDom->loadXML(fo.c_str())) {
                m_Storage.ShowMessage(ParseErrorText("FO Parsing Error", pDom));
                return FALSE;
            }
            fo = std::u16string();
        }

        IXMLDOMElementPtr foRoot = pDom->documentElement();
        if (foRoot && foRoot->nodeName() == u"fo:root") {
            tree.reset(CreateFoElementTree(foRoot, m_nElementLimit));
        } else {
            // A bare fragment: it becomes the text of big question 1 in the FO skeleton.
            CStringW skeleton;
            if (!LoadTemplateText(IDR_XML_FO_SKELETON, &skeleton)) return FALSE;
            IXMLDOMDocument2Ptr frame = NewDom(false);
            if (!frame->loadXML(skeleton.GetString())) {
                m_Storage.ShowMessage(ParseErrorText("XSL Parsing Error", frame));
                return FALSE;
            }
            frame->setProperty(u"SelectionLanguage", u"XPath");
            frame->setProperty(u"SelectionNamespaces", kFoNamespace);
            IXMLDOMNodePtr frameFlow = frame->selectSingleNode(u"//fo:flow");
            if (!frameFlow) return FALSE;
            if (foRoot) frameFlow->appendChild(foRoot);
            tree.reset(CreateFoElementTree(frame->documentElement(), m_nElementLimit));
            CQMXMLNode* list = new CFoFlowNode;
            pSheet->SetPartIndex(list);
            auto* entry = new CXslApplyTemplatesNode;
            entry->m_strSelect = u"/print/dmon[1]/mon/dai";
            list->AppendChild(entry);
        }
        if (!tree) return FALSE;

        pDom->setProperty(u"SelectionNamespaces", kFoNamespace);
        IXMLDOMElementPtr master = FindFirstElement(pDom, "simple-page-master", kFoUri);
        std::optional<std::u16string> mode = master ? master->getAttribute(u"writing-mode") : std::nullopt;
        // The FO tree holds all the sheet needs of the DOM, which goes before the sheet is built.
        master = nullptr, foRoot = nullptr, pDom = nullptr;
        pSheet->m_Layout.nVertical = mode && *mode == u"tb-rl" ? 1 : 0;
        SheetIsVertical = pSheet->m_Layout.nVertical;
        m_Storage.m_bSheetIsVertical = SheetIsVertical;

        pSheet->m_NameTemplate.BuildDefaultContent();

        if (tree->GetType() != ELEM_FO_ROOT) return FALSE;
        m_Budget.Reset(m_nNodeLimit);
        ReadFoNode(tree.get(), pSheet);
        tree.reset();
        if (m_Budget.IsExceeded()) return FALSE;

        if (pSheet->m_Layout.nVertical) RotateVerticalGeometry(pSheet);
        pSheet->m_nLayoutMode = layoutMode;
        if (!pSheet->ApplyPartPathList() || !pSheet->ApplyQuestionIdList()) return FALSE;
        CompleteScoreMarks(pSheet);
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

void CPrintStorage::EmptySheet(CEditPrint* pSheet) {
    try {
        pSheet->DeleteAllChildren();
        pSheet->m_NameLayer.DeleteAllChildren();
        pSheet->m_NameTemplate.DeleteAllChildren();
        for (int p = 1; p <= SHEET_PAGE_RECORDS; ++p) pSheet->SetPageNameField(p, 0);
        pSheet->ClearIdList();
        pSheet->SetPartIndex(nullptr);
        pSheet->m_strSearchProgId.Empty();
        pSheet->m_strSearchInfo.Empty();
    } catch (...) {
    }
}
