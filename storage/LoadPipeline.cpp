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

#include "storage/LoadPrefetch.h"

#include <locale.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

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

// What a load takes from the print DOM before it builds the sheet: the header, the part index,
// the FO element tree and its writing mode, and the messages of a failure, to be shown in order.
// `reached` tells how far the DOM half got.
struct CFoStages {
    enum Reached { Nothing, Header, PartIndex, FoTree };
    Reached reached = Nothing;
    int layoutMode = 0;
    CStringW searchProgId, searchInfo;
    bool named = false;
    bool idsV2 = false;
    CStringW idText;
    std::unique_ptr<CQMXMLNode> partIndex;
    // A bare fragment went into the FO skeleton: the part index is the skeleton's.
    bool fragment = false;
    std::unique_ptr<CQMXMLNode> tree;
    bool vertical = false;
    std::vector<CStringW> messages;
};

namespace {

using SkeletonText = std::function<bool(CStringW*)>;

// The DOM half of a load, up to the FO element tree; true when it got there. It touches nothing
// of the sheet, the GUI or the process's other state, so it may run on a thread of its own.
// Without `skeleton` a bare fragment fails.
bool ReadPrintDom(IXMLDOMDocument2Ptr pDom, size_t elementLimit, const SkeletonText& skeleton, CFoStages& s) {
    try {
        IXMLDOMElementPtr root = pDom->documentElement();
        if (!root) return false;
        s.layoutMode = LayoutModeOf(root);
        pDom->setProperty(u"SelectionLanguage", u"XPath");

        s.searchProgId = HeaderText(pDom, "SearchProgID", &s.named);
        s.searchInfo = HeaderText(pDom, "SearchInfo", nullptr);
        if (IXMLDOMNodePtr v2 = FindFirstElement(pDom, "MondaiID2", nullptr)) {
            s.idsV2 = true;
            s.idText = Wide(v2->text());
        } else if (IXMLDOMNodePtr v1 = FindFirstElement(pDom, "MondaiID", nullptr)) {
            s.idText = Wide(v1->text());
        }
        s.reached = CFoStages::Header;

        IXMLDOMNodePtr style = FindFirstElement(pDom, "stylesheet", kXslUri);
        if (!style) return false;
        pDom->setProperty(u"SelectionNamespaces", kXslFoNamespaces);
        if (IXMLDOMNodePtr flow = FindFirstElement(style, "flow", kFoUri)) {
            s.partIndex.reset(CreateFoElementTree(flow));
            if (!s.partIndex) return false;
        } else {
            // A stylesheet without a page layout.
            IXMLDOMNodePtr first = style->selectSingleNode(u"xsl:template");
            if (!first) return false;
            s.partIndex.reset(new CFoFlowNode);
            CQMXMLNode* entry = new CXslApplyTemplatesNode;
            s.partIndex->AppendChild(entry);
            CopyFoAttributes(entry, first);
        }
        s.reached = CFoStages::PartIndex;

        if (!root->removeChild(style)) return false;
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
            if (e.Error() != E_ABORT) return false;
            s.messages.push_back(CStringW(u"XSLTでのエラー"));
            s.messages.push_back(ErrorText("XSLT Error", e.Error(), 0, 0, e.Description()));
            return false;
        }
        root = nullptr, style = nullptr, pDom = std::move(result);
        if (!asTree) {
            if (IsEmptyOutput(fo)) {
                s.messages.push_back(CStringW(u"XSLTでのエラー"));
                s.messages.push_back(ParseErrorText("XSLT Error", pDom));
                return false;
            }
            if (!pDom->loadXML(fo.c_str())) {
                s.messages.push_back(ParseErrorText("FO Parsing Error", pDom));
                return false;
            }
            fo = std::u16string();
        }

        IXMLDOMElementPtr foRoot = pDom->documentElement();
        if (foRoot && foRoot->nodeName() == u"fo:root") {
            s.tree.reset(CreateFoElementTree(foRoot, elementLimit));
        } else {
            // A bare fragment: it becomes the text of big question 1 in the FO skeleton.
            CStringW text;
            if (!skeleton || !skeleton(&text)) return false;
            IXMLDOMDocument2Ptr frame = NewDom(false);
            if (!frame->loadXML(text.GetString())) {
                s.messages.push_back(ParseErrorText("XSL Parsing Error", frame));
                return false;
            }
            frame->setProperty(u"SelectionLanguage", u"XPath");
            frame->setProperty(u"SelectionNamespaces", kFoNamespace);
            IXMLDOMNodePtr frameFlow = frame->selectSingleNode(u"//fo:flow");
            if (!frameFlow) return false;
            if (foRoot) frameFlow->appendChild(foRoot);
            s.tree.reset(CreateFoElementTree(frame->documentElement(), elementLimit));
            s.fragment = true;
        }
        if (!s.tree) return false;

        pDom->setProperty(u"SelectionNamespaces", kFoNamespace);
        IXMLDOMElementPtr master = FindFirstElement(pDom, "simple-page-master", kFoUri);
        std::optional<std::u16string> mode = master ? master->getAttribute(u"writing-mode") : std::nullopt;
        s.vertical = mode && *mode == u"tb-rl";
        s.reached = CFoStages::FoTree;
        return true;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return false;
}

// A file as it was read: the same path with the same identity is the same content.
struct CFileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
};

bool IdentityOf(const char* path, CFileIdentity* pId) {
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    *pId = CFileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    return true;
}

bool operator==(const CFileIdentity& a, const CFileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

// The DOM half of the load of the command line's file, run on a thread of its own while the
// window is built. Only a complete, silent success is kept; everything else is left for the open
// to do again as ever, with its messages at their moment.
class CLoadPrefetch {
public:
    explicit CLoadPrefetch(const char* path)
        : m_path(path), m_load(GetXmlLoadLimits()), m_xslt(GetXsltLimits()), m_thread([this] { Run(); }) {}
    ~CLoadPrefetch() {
        Wait();
        if (m_locale) freelocale(m_locale);
    }
    CLoadPrefetch(const CLoadPrefetch&) = delete;
    CLoadPrefetch& operator=(const CLoadPrefetch&) = delete;

    bool Ready() {
        Wait();
        return m_bDone;
    }

    // The stages, when they are of this file as it stands now, under the limits in force now.
    bool Take(const char* path, size_t elementLimit, CFoStages* pStages) {
        Wait();
        CFileIdentity now;
        if (!m_bDone || m_path != path || elementLimit != kFoElementLimit ||
            !CPinnedXmlLimits::AreSet(m_load, m_xslt) || !IdentityOf(path, &now) || !(now == m_identity))
            return false;
        *pStages = std::move(m_stages);
        return true;
    }

private:
    void Wait() {
        if (m_thread.joinable()) m_thread.join();
    }

    void Run() {
        if (m_locale) uselocale(m_locale);
        RunLoad();
        if (m_locale) uselocale(LC_GLOBAL_LOCALE);
        ReleaseFreedHeap();
    }

    // The start sets the process's locale while the thread runs; the thread keeps a locale of its
    // own, the one the start settles on (Japanese, numbers in the C form), so what the
    // transformation writes is what a load after the start writes. Made here, before the thread,
    // as it reads the environment.
    static locale_t StartLocale() {
        locale_t base = newlocale(LC_ALL_MASK, "ja_JP.UTF-8", (locale_t)0);
        if (!base) base = newlocale(LC_ALL_MASK, "", (locale_t)0);
        if (!base) return (locale_t)0;
        locale_t own = newlocale(LC_NUMERIC_MASK, "C", base);
        if (!own) freelocale(base);
        return own;
    }

    void RunLoad() {
        try {
            CPinnedXmlLimits limits(m_load, m_xslt);
            CXmlLoadBound bound;
            CFileIdentity before, after;
            if (!IdentityOf(m_path.c_str(), &before) || IsCabinet()) return;
            CLoadPrefault prefault(m_path.c_str());
            IXMLDOMDocument2Ptr dom = NewDom(true);
            if (!dom->load(PathToWide(m_path.c_str()).c_str())) return;
            // Changed while it was read: what was read is of no one file.
            if (!IdentityOf(m_path.c_str(), &after) || !(after == before)) return;
            CFoStages stages;
            if (!ReadPrintDom(std::move(dom), kFoElementLimit, nullptr, stages) || bound.Exceeded()) return;
            m_identity = after;
            m_stages = std::move(stages);
            m_bDone = true;
        } catch (...) {
        }
    }

    // A cabinet is unpacked by the open itself.
    bool IsCabinet() const {
        char lead[4] = {};
        FILE* f = std::fopen(m_path.c_str(), "rb");
        if (!f) return true;
        const size_t got = std::fread(lead, 1, 4, f);
        std::fclose(f);
        return got == 4 && std::memcmp(lead, "MSCF", 4) == 0;
    }

    const std::string m_path;
    const XmlLoadLimits m_load;
    const XsltLimits m_xslt;
    CFileIdentity m_identity;
    CFoStages m_stages;
    bool m_bDone = false;
    const locale_t m_locale = StartLocale();
    std::thread m_thread; // last: it starts once the rest is made
};

// Made and taken on the main thread only.
std::unique_ptr<CLoadPrefetch> g_prefetch;
unsigned g_taken = 0;

} // namespace

void StartLoadPrefetch(const char* path) {
    if (g_prefetch || !path || !*path) return;
    PrepareXmlLibraries();
    try {
        g_prefetch.reset(new CLoadPrefetch(path));
    } catch (...) {
    }
}

void DiscardLoadPrefetch() {
    g_prefetch.reset();
}

bool LoadPrefetchReady() {
    return g_prefetch && g_prefetch->Ready();
}

unsigned LoadPrefetchesTaken() {
    return g_taken;
}

BOOL CPrintStorage::LoadXml(CEditPrint* pSheet, const char* path) {
    try {
        if (!pSheet || !path) return FALSE;
        // The first load after the start takes what was prepared for it, if it is of this file.
        CFoStages prepared;
        std::unique_ptr<CLoadPrefetch> prefetch = std::move(g_prefetch);
        if (prefetch && prefetch->Take(path, m_nElementLimit, &prepared)) {
            prefetch.reset();
            ++g_taken;
            CXmlLoadBound bound;
            pSheet->SetFilePath(path);
            m_Storage.SetPath(path);
            const BOOL built = BuildSheetFrom(pSheet, prepared);
            if (!built) EmptySheet(pSheet);
            if (!built && bound.Exceeded()) m_Storage.ShowMessage(LoadMemoryText());
            return built;
        }
        prefetch.reset();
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
    if (!pSheet || !pDom) return FALSE;
    CFoStages stages;
    ReadPrintDom(std::move(pDom), m_nElementLimit,
                 [this](CStringW* pText) { return LoadTemplateText(IDR_XML_FO_SKELETON, pText) != FALSE; }, stages);
    return BuildSheetFrom(pSheet, stages);
}

BOOL CPrintStorage::BuildSheetFrom(CEditPrint* pSheet, CFoStages& s) {
    std::unique_ptr<CQMXMLNode> tree = std::move(s.tree);
    try {
        m_Storage.m_pSheet = pSheet;
        if (s.reached >= CFoStages::Header) {
            pSheet->m_strSearchProgId = s.searchProgId;
            m_Storage.m_bReSearch = s.named ? 1 : 0;
            pSheet->m_strSearchInfo = s.searchInfo;
            pSheet->ClearIdList();
            pSheet->m_nIdListForm = s.idsV2 ? 2 : 1;
            if (s.idsV2)
                ParseQuestionIdsV2(s.idText, pSheet->m_IdList);
            else
                ParseQuestionIdsV1(s.idText, pSheet->m_IdList);
        }
        if (s.reached >= CFoStages::PartIndex) pSheet->SetPartIndex(s.partIndex.release());
        if (s.fragment) {
            CQMXMLNode* list = new CFoFlowNode;
            pSheet->SetPartIndex(list);
            auto* entry = new CXslApplyTemplatesNode;
            entry->m_strSelect = u"/print/dmon[1]/mon/dai";
            list->AppendChild(entry);
        }
        for (const CStringW& message : s.messages) m_Storage.ShowMessage(message);
        if (s.reached < CFoStages::FoTree) return FALSE;

        pSheet->m_Layout.nVertical = s.vertical ? 1 : 0;
        SheetIsVertical = pSheet->m_Layout.nVertical;
        m_Storage.m_bSheetIsVertical = SheetIsVertical;

        pSheet->m_NameTemplate.BuildDefaultContent();

        if (tree->GetType() != ELEM_FO_ROOT) return FALSE;
        m_Budget.Reset(m_nNodeLimit);
        ReadFoNode(tree.get(), pSheet);
        tree.reset();
        if (m_Budget.IsExceeded()) return FALSE;

        if (pSheet->m_Layout.nVertical) RotateVerticalGeometry(pSheet);
        pSheet->m_nLayoutMode = s.layoutMode;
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
