// From the sheet and its two element trees to a print file: the save skeleton's header
// elements, page masters, data half, page sequence, flow and one template per part.
#include "model/edit/NodeCodes.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "model/xml/ElementNodes.h"
#include "platform/win/CodePage.h"
#include "storage/FoWriter.h"
#include "storage/PrintStorage.h"
#include "storage/SaveSupport.h"
#include "storage/TemplateResources.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// A failure of the save that ends it without a message of its own.
struct CSaveFault {};

// Queries with an xsl: or fo: prefix resolve only once WritePrintXml has set these as
// SelectionNamespaces, so none of them may run before that.
const WCHAR kXslFoNamespaces[] =
    u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:fo='http://www.w3.org/1999/XSL/Format'";
const WCHAR* const kPartElements[] = {u"dai", u"ran", u"kai", u"setsu"};

// The name the file system knows a path by (the XML document opens and saves by it).
std::string Utf8Path(const std::u16string& path) {
    // The first call only measures. Because the length is passed explicitly, no terminator is
    // counted and the string gets exactly n bytes. An empty path or a failed conversion gives an
    // empty string.
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, path.data(), (int)path.size(), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out((size_t)n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.data(), (int)path.size(), out.data(), n, nullptr, nullptr);
    return out;
}

// For nodes the save cannot do without: a miss throws, and TrapFailures in WritePrintXml turns
// that into a failed save. Optional nodes are looked up with selectSingleNode directly.
IXMLDOMNodePtr Select(const IXMLDOMDocument2Ptr& dom, const WCHAR* xpath) {
    IXMLDOMNodePtr n = dom->selectSingleNode(xpath);
    if (!n) throw CSaveFault();
    return n;
}

IXMLDOMElementPtr NewElement(const IXMLDOMDocument2Ptr& dom, const IXMLDOMNodePtr& parent,
                             const WCHAR* name) {
    IXMLDOMElementPtr el = dom->createElement(name);
    parent->appendChild(el);
    return el;
}

void SetAttr(const IXMLDOMElementPtr& el, const WCHAR* name, const CStringW& value) {
    el->setAttribute(name, value.GetString());
}

CStringW Printed(const WCHAR* format, int n) {
    CStringW s;
    Format(s, format, n);
    return s;
}

// The question-ID list in both of its forms.
void WriteQuestionIds(CEditPrint* sheet, const IXMLDOMDocument2Ptr& dom) {
    // Either element may be absent from the skeleton; with neither, the list is not even built.
    // The names carry no prefix, so this can run before the namespaces are set.
    IXMLDOMNodePtr v1 = dom->selectSingleNode(u"//MondaiID");
    IXMLDOMNodePtr v2 = dom->selectSingleNode(u"//MondaiID2");
    if (!v1 && !v2) return;
    if (!sheet->BuildQuestionIdList()) throw CSaveFault();
    CStringW text1, text2;
    for (const MONDAI_ID_DATA* rec : sheet->m_IdList) {
        CStringW id, sub, extra;
        rec->FormatQuestionId(id, sub, extra);
        // Id text 12, sub id text 00003 and m_nModified 7 give "1200003,7,". ParseQuestionIdsV1
        // cuts the key five characters from its end, so the sub id has to keep its leading zeros.
        text1 += id + sub + CStringW(u",") + Printed(u"%d", rec->m_nModified) + CStringW(u",");
        int all[9];
        rec->GetAllIds(all);
        // Nine numbers, each closed by a comma: ParseQuestionIdsV2 ends a record at the ninth
        // separator, so a number more or less would shift every record after it.
        for (int v : all) text2 += Printed(u"%d,", v);
    }
    if (v1) v1->put_text(text1.GetString());
    if (v2) v2->put_text(text2.GetString());
}

// Every page master gets the sheet's page in whole millimetres, turned for vertical writing.
void WritePageGeometry(CEditPrint* sheet, const IXMLDOMDocument2Ptr& dom) {
    SIZE page{};
    sheet->GetPageSize(&page);
    RECT m{};
    sheet->GetMargins(&m);
    int width = page.cx, height = page.cy;
    int left = m.left, top = m.top, right = m.right, bottom = m.bottom;
    // A quarter turn: width and height change places, and each margin moves on by one side, so the
    // sheet's top margin becomes the left one and its right margin the top one.
    if (sheet->m_Layout.nVertical) {
        width = page.cy;
        height = page.cx;
        left = m.top;
        top = m.right;
        right = m.bottom;
        bottom = m.left;
    }
    const struct {
        const WCHAR* name;
        int value;
    } values[] = {{u"page-width", width}, {u"page-height", height}, {u"margin-left", left},
                  {u"margin-top", top},   {u"margin-right", right}, {u"margin-bottom", bottom}};
    IXMLDOMNodeListPtr masters = dom->selectNodes(u"//fo:simple-page-master");
    for (LONG i = 0; i < masters->length(); ++i) {
        IXMLDOMElementPtr master = masters->item(i);
        if (!master) continue;
        // The sheet's sizes are in hundredths of a millimetre and the division drops the rest:
        // 21000 becomes 210mm, 1250 becomes 12mm. Only attributes the skeleton's master already
        // has are rewritten; none is added.
        for (const auto& v : values)
            if (master->getAttribute(v.name)) SetAttr(master, v.name, Printed(u"%dmm", v.value / 100));
    }
    // With a single column the skeleton's region bodies stay as they are.
    if (sheet->GetColumnCount() < 2) return;
    IXMLDOMNodeListPtr bodies = dom->selectNodes(u"//fo:region-body");
    for (LONG i = 0; i < bodies->length(); ++i) {
        IXMLDOMElementPtr body = bodies->item(i);
        if (body && body->getAttribute(u"column-count"))
            SetAttr(body, u"column-count", Printed(u"%d", sheet->GetColumnCount()));
    }
}

// The part index mixes two kinds of entry: apply-templates for a part and a block container for a
// page break. Any other type ends the save in the walks below.
bool IsPartEntry(const CQMXMLNode* e) {
    return e && e->GetType() == ELEM_XSL_APPLY_TEMPLATES;
}
bool IsPageBreakEntry(const CQMXMLNode* e) {
    return e && e->GetType() == ELEM_FO_BLOCK_CONTAINER;
}

void AppendParts(const IXMLDOMDocument2Ptr& dom, const IXMLDOMNodePtr& parent) {
    for (const WCHAR* part : kPartElements) NewElement(dom, parent, part);
}

// The empty data elements of the body, before the stylesheet, in sheet order.
void WriteDataHalf(CEditPrint* sheet, const IXMLDOMDocument2Ptr& dom, const IXMLDOMNodePtr& stylesheet,
                   bool nameField) {
    IXMLDOMElementPtr root = dom->documentElement();
    auto insert = [&](const WCHAR* name) {
        IXMLDOMElementPtr el = dom->createElement(name);
        // Each element goes directly in front of the stylesheet, so the calls leave them in the
        // order they were made. These elements must exist before WriteTemplate runs, which looks
        // up each part's data by its path.
        root->insertBefore(el, stylesheet);
        return el;
    };
    if (nameField) insert(u"kim");
    for (CQMXMLNode* e : sheet->m_pPartIndex->GetChildren()) {
        if (IsPageBreakEntry(e)) continue;
        if (!IsPartEntry(e)) throw CSaveFault();
        const CXslApplyTemplatesNode* entry = static_cast<const CXslApplyTemplatesNode*>(e);
        const DWORD type = (DWORD)entry->m_anReserved[0];
        if (type == NodeCode::EditGai) {
            insert(u"gai");
        } else if (type == NodeCode::EditSentence) {
            // Only the entry with 0 in slot 2 and 1 in slot 3 makes a dmon. That one element
            // already holds the mon and all the smon of the question, so the other entries must
            // add nothing. With two small questions it gets one mon and two smon, each with the
            // four part elements.
            if (entry->m_anReserved[2] != 0 || entry->m_anReserved[3] != 1) continue;
            IXMLDOMElementPtr dmon = insert(u"dmon");
            AppendParts(dom, NewElement(dom, dmon, u"mon"));
            const int smalls = sheet->CountSmallQuestions(entry->m_anReserved[1]);
            for (int s = 0; s < smalls; ++s) AppendParts(dom, NewElement(dom, dmon, u"smon"));
        } else {
            throw CSaveFault();
        }
    }
}

void WritePageSequence(CEditPrint* sheet, const IXMLDOMDocument2Ptr& dom, bool nameField) {
    IXMLDOMNodePtr master = Select(dom, u"//fo:page-sequence-master");
    // A sheet not laid out since its load still knows its pages by their name-field marks.
    int pages = sheet->m_nPageCount;
    // Raises the count to the highest page that has a mark. With a page count of 0 and marks on
    // pages 1 and 3, three references are written, and page 2 gets BodyPage. The start is fixed
    // before the loop, so changing pages inside it is harmless.
    for (int p = pages + 1; p <= SHEET_PAGE_RECORDS; ++p)
        if (sheet->GetPageNameField(p)) pages = p;
    for (int p = 1; p <= pages; ++p) {
        IXMLDOMElementPtr ref = NewElement(dom, master, u"fo:single-page-master-reference");
        SetAttr(ref, u"master-reference", sheet->GetPageNameField(p) ? u"KimeiBodyPage" : u"BodyPage");
    }
    if (nameField) {
        // The apply-templates that brings in the name field. Its select has to equal the match
        // WritePrintXml gives the name field's template, and WriteDataHalf makes the kim element
        // both refer to.
        IXMLDOMElementPtr apply =
            NewElement(dom, Select(dom, u"//fo:static-content"), u"xsl:apply-templates");
        SetAttr(apply, u"select", u"/print/kim");
    }
    IXMLDOMNodePtr flow = Select(dom, u"//fo:flow");
    int pageBreaks = 0;
    for (CQMXMLNode* e : sheet->m_pPartIndex->GetChildren()) {
        if (IsPartEntry(e)) {
            IXMLDOMElementPtr apply = NewElement(dom, flow, u"xsl:apply-templates");
            // Passed through the system code page, as the paths of every other writer are.
            const CString ansi(static_cast<const CXslApplyTemplatesNode*>(e)->m_strSelect.GetString());
            SetAttr(apply, u"select", CStringW(ansi.GetString()));
        } else if (IsPageBreakEntry(e)) {
            IXMLDOMElementPtr box = NewElement(dom, flow, u"fo:block-container");
            // The counter is appended to a fixed text, so the ids run kaipage0011, kaipage0012 and
            // so on, and stay unique within the flow.
            SetAttr(box, u"id", Printed(u"kaipage001%d", ++pageBreaks));
            SetAttr(box, u"break-after", u"page");
        } else {
            throw CSaveFault();
        }
    }
}

// One template: its block container written from the element tree with the part's data.
void WriteTemplate(const IXMLDOMDocument2Ptr& dom, const IXMLDOMNodePtr& stylesheet, const CStringW& match,
                   CQMXMLNode* pTree) {
    IXMLDOMElementPtr tmpl = NewElement(dom, stylesheet, u"xsl:template");
    SetAttr(tmpl, u"match", match);
    IXMLDOMElementPtr box = NewElement(dom, tmpl, u"fo:block-container");
    // The match path doubles as a query on the document being built: it finds the empty data
    // element that WriteDataHalf made, which WriteFoContainer receives along with the block
    // container. A path without such an element throws.
    IXMLDOMElementPtr data = Select(dom, match.GetString());
    if (!pTree || pTree->GetType() != ELEM_FO_BLOCK_CONTAINER) throw CSaveFault();
    CWriteContext ctx;
    // Each template starts with a fresh context, so nothing counted or remembered for one part
    // reaches the next.
    ctx.Reset();
    if (!WriteFoContainer(pTree, data, box, CStringW(), &ctx)) throw CSaveFault();
}

CStringW ParseErrorText(const WCHAR* kind, const IXMLDOMParseErrorPtr& error) {
    CStringW text;
    // The casts give the variable arguments the widths that %x and %ld expect.
    Format(text, u"%s Parsing Error: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s", kind,
           (unsigned)error->errorCode(), (long)error->line(), (long)error->linepos(),
           error->reason().c_str());
    return text;
}

} // namespace

void ShowXmlParseError(CStorageContext& storage, const WCHAR* kind, const IXMLDOMParseErrorPtr& error) {
    if (!error) return;
    storage.ShowMessage(ParseErrorText(kind, error));
}

IXMLDOMDocument2Ptr CreateXmlDocument() {
    IXMLDOMDocument2Ptr dom;
    if (FAILED(dom.CreateInstance(u"Msxml2.DOMDocument.4.0"))) return nullptr;
    // With asynchronous loading off, load and loadXML return only after parsing has ended, so
    // callers can test the result and read parseError at once.
    dom->put_async(VARIANT_FALSE);
    return dom;
}

BOOL LoadXmlWithBom(const IXMLDOMDocument2Ptr& dom, const CStringW& text) {
    const WCHAR* p = text.GetString();
    // An empty text is fine here: p then points at the terminator, which is not U+FEFF.
    if (*p == 0xFEFF) ++p;
    return dom->loadXML(p) != VARIANT_FALSE;
}

// The file written beside the print file takes its place only when it parses again: a print
// file that cannot be opened never replaces the old one.
void CPrintStorage::ReplaceWithCheckedFile(const std::u16string& written, const std::u16string& target) {
    // The XML document takes the UTF-16 path, while stat, chmod, rename and remove take bytes,
    // hence the two forms of each name. On either failure below the new file is removed, the user
    // gets a message and the throw makes the save fail.
    const std::string from = Utf8Path(written), to = Utf8Path(target);
    IXMLDOMDocument2Ptr check = CreateXmlDocument();
    if (!check || !check->load(written.c_str())) {
        CStringW text(u"保存したファイルを読み込めないため、保存しませんでした。\n\n");
        if (check && check->parseError()) text += ParseErrorText(u"XML", check->parseError());
        std::remove(from.c_str());
        m_Storage.ShowMessage(text);
        throw CSaveFault();
    }
    struct stat old;
    // After the rename the target has the new file's mode, so the old file's permission bits are
    // copied first; the mask strips the file-type bits. On a first save there is no old file and
    // the default mode stays.
    if (stat(to.c_str(), &old) == 0) chmod(from.c_str(), old.st_mode & 07777);
    // Both names lie in the same folder, so this is a rename within one file system, which
    // replaces an existing target in a single step.
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        std::remove(from.c_str());
        m_Storage.ShowMessage(CStringW(u"ファイルを作成できません。\n\n") + CStringW(target.c_str()));
        throw CSaveFault();
    }
}

BOOL CPrintStorage::WritePrintXml(CQMXMLNode* pFlow, const char* path, CQMXMLNode* pNameField) {
    CEditPrint* sheet = m_Storage.m_pSheet;
    BOOL ok = FALSE;
    // A failure of the element writer leaves the trees short of content: nothing is saved.
    if (sheet && path && *path && pFlow && !m_bWriteFailed) {
        // Any throw in the steps below, whether a CSaveFault, a COM error or a class library
        // exception, leaves ok at FALSE. The target is not touched until the last step.
        ok = TrapFailures([&] {
            IXMLDOMDocument2Ptr dom = CreateXmlDocument();
            CStringW skeleton;
            const bool vertical = sheet->m_Layout.nVertical != 0;
            if (!dom || !LoadXmlResource(vertical ? IDR_XML_SAVE_SKELETON_VERTICAL : IDR_XML_SAVE_SKELETON,
                                         &skeleton))
                throw CSaveFault();
            if (!LoadXmlWithBom(dom, skeleton)) {
                ShowXmlParseError(m_Storage, u"XML", dom->parseError());
                throw CSaveFault();
            }
            // Set ahead of the first query, so that all the selections below are read as XPath.
            dom->setProperty(u"SelectionLanguage", u"XPath");
            if (IXMLDOMNodePtr n = dom->selectSingleNode(u"//SearchProgID"))
                n->put_text(sheet->m_strSearchProgId.GetString());
            if (IXMLDOMNodePtr n = dom->selectSingleNode(u"//SearchInfo"))
                n->put_text(sheet->m_strSearchInfo.GetString());
            WriteQuestionIds(sheet, dom);
            dom->setProperty(u"SelectionNamespaces", kXslFoNamespaces);
            WritePageGeometry(sheet, dom);
            // WriteDataHalf, WritePageSequence and the template loop all walk this index, so it
            // must exist and be filled before them. A newly made one is empty; the save ends if
            // the path list cannot be built or the index still has no entry.
            if (!sheet->m_pPartIndex) sheet->SetPartIndex(CreateXMLNode(ELEM_FO_FLOW));
            if (sheet->CountBigQuestions() < 1 || !sheet->m_pPartIndex || !sheet->BuildPartPathList() ||
                sheet->m_pPartIndex->GetChildCount() < 1)
                throw CSaveFault();
            if (sheet->m_nLayoutMode != 0)
                dom->documentElement()->setAttribute(u"field-sequence",
                                                     Printed(u"%d", sheet->m_nLayoutMode).GetString());
            // One flag decides the kim element, the apply-templates in the static content and the
            // name field's template. They must appear together: the template without the kim
            // element would fail in Select.
            const bool nameField = sheet->m_NameLayer.GetChildCount() > 0;
            IXMLDOMNodePtr stylesheet = Select(dom, u"//xsl:stylesheet");
            WriteDataHalf(sheet, dom, stylesheet, nameField);
            WritePageSequence(sheet, dom, nameField);
            stylesheet = Select(dom, u"//xsl:stylesheet");
            if (nameField) WriteTemplate(dom, stylesheet, u"/print/kim", pNameField);
            const std::vector<CQMXMLNode*>& entries = sheet->m_pPartIndex->GetChildren();
            const std::vector<CQMXMLNode*>& parts = pFlow->GetChildren();
            // Index entries and body parts are paired by position, entry 0 with part 0, up to the
            // end of the shorter list. A page-break part takes up a position but gets no template.
            // A null part is not skipped: WriteTemplate throws on it.
            for (size_t i = 0; i < entries.size() && i < parts.size(); ++i) {
                if (parts[i] && parts[i]->m_nTemplateKind == TEMPLATE_KAIPAGE) continue;
                if (!IsPartEntry(entries[i])) throw CSaveFault();
                WriteTemplate(dom, stylesheet, static_cast<CXslApplyTemplatesNode*>(entries[i])->m_strSelect,
                              parts[i]);
            }
            const std::u16string target = PathToWide(path);
            // Written beside the target, as a.xml.qmcheck for a.xml, so that the old print file
            // stays whole until the new one has been read back.
            const std::u16string check = target + u".qmcheck";
            try {
                dom->save(check.c_str());
            } catch (const _com_error&) {
                ShowXmlParseError(m_Storage, u"XML", dom->parseError());
                // The message is already shown; throwing again lets TrapFailures report the step
                // as failed.
                throw;
            }
            ReplaceWithCheckedFile(check, target);
        });
    }
    // The linked files take their names only beside a complete print file.
    return FinishSave(ok);
}

BOOL CPrintStorage::SaveXml(CEditPrint* pSheet, const char* path) {
    if (QMIsNullNode(pSheet) || !path || !*path) return FALSE;
    m_Storage.m_pSheet = pSheet;
    m_Storage.SetPath(path);
    pSheet->SetFilePath(path);
    pSheet->ClearWrittenFiles();
    // Both trees belong to this call and are freed when it returns, after WritePrintXml has turned
    // them into the document.
    std::unique_ptr<CQMXMLNode> flow(CreateXMLNode(ELEM_FO_FLOW));
    std::unique_ptr<CQMXMLNode> nameField(CreateXMLNode(ELEM_FO_BLOCK_CONTAINER));
    if (!flow || !nameField) return FALSE;
    // Separate contexts, so that what the body's walk leaves in its own does not carry over into
    // the name field's.
    CWriteContext body, name;
    // The body first: its files are numbered from 1, the name field's follow them.
    BuildElements(pSheet, flow.get(), &body);
    if (pSheet->m_NameLayer.GetChildCount() > 0) {
        // The name field keeps its visibility and its own spacing, as a paragraph does.
        CEditKimeiran& tmpl = pSheet->m_NameTemplate;
        tmpl.CopyVisibilityToFoNode(nameField.get());
        CQMXMLNode* spacing = CreateXMLNode(ELEM_FO_INITIAL_PROPERTY_SET);
        if (auto* s = dynamic_cast<CFoInitialPropertySetNode*>(spacing)) {
            s->m_lineSpacing.m_spacing = tmpl.m_LineSpacingAttr.m_spacing;
            s->m_decoration.m_letterSpacing = tmpl.m_DecorationAttr.m_letterSpacing;
        }
        nameField->AppendChild(spacing);
        BuildElements(&tmpl, nameField.get(), &name);
    }
    // The name field's tree is passed even when the sheet has none; WritePrintXml makes the same
    // test on m_NameLayer and then leaves it unused.
    return WritePrintXml(flow.get(), path, nameField.get());
}
