/*
 * Turns the selected questions into one UTF-16 print file holding both the question XML and the
 * stylesheet that lays it out. The base class fixes the sequence of steps and asks virtual methods
 * for paths, records and temporary files; the derived singleton answers them from the
 * application's managers. Body, template and flow parts grow side by side for each question and
 * are closed before the research part is written and the parts are joined. Preview, conversion and
 * paper settings are members, so they must be set before a generation starts. Failures come back
 * as FALSE with a text in m_strError, or as an exception.
 */
#include "question_search/generation/PrintDataGenerator.h"

#include "platform/afxwin/WinUser.h"
#include "question_search/ResearchInfo.h"
#include "question_search/SearchInfo.h"
#include "question_search/data/MdbController.h"
#include "question_search/data/PathManager.h"
#include "question_search/data/SearchMessage.h"
#include "question_search/data/query/SQLStatementProcessor.h"
#include "question_search/generation/QmpFormatManager.h"
#include "question_search/generation/QmpLayout.h"
#include "question_search/generation/QmpReflector.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Indexed by the part kind 0 to 3. The word serves as element name in the body, as last step of
// the part's path and as label in error texts, so these cannot drift apart. The order matters too:
// WriteQuestion leaves kind 1 out of the preview flow, and the read methods receive the same
// index.
const char* const kPartWords[] = {"dai", "ran", "kai", "setsu"};
const char* const kLinkedExtensions[] = {"bin", "jpg", "bmp", "png"};
const char kNewLine[] = "\r\n";
// Shared by the check of a single template and by the stylesheet element of the finished file, so
// a template that parses in the check finds the same prefixes declared in the output.
const char16_t kXslFoNamespaces[] =
    u"xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"";
// These two URIs must equal those declared in kXslFoNamespaces, because CheckPartTexts compares
// the namespace of parsed elements with them.
const char16_t kXslUri[] = u"http://www.w3.org/1999/XSL/Transform";
const char16_t kFoUri[] = u"http://www.w3.org/1999/XSL/Format";

// "/print/dmon[n]/mon/dai" or "/print/dmon[n]/smon[m]/dai".
CString PartPath(int nBig, int nSmall, BOOL bOwnPart, int nKind) {
    // Positions start at 1, as XPath counts. With nBig 2, nSmall 1 and kind 2 a small question
    // gives "/print/dmon[2]/smon[1]/kai"; a big question's own part ignores nSmall and gives
    // "/print/dmon[2]/mon/kai".
    CString path;
    if (bOwnPart)
        path.Format("/print/dmon[%d]/mon/%s", nBig, kPartWords[nKind]);
    else
        path.Format("/print/dmon[%d]/smon[%d]/%s", nBig, nSmall, kPartWords[nKind]);
    return path;
}

// A value that is no string counts as empty.
const WCHAR* TextOf(const VARIANT& value) {
    // The result is never null, so callers may test its first character directly. It points into
    // the variant and is valid only while that variant lives unchanged.
    return value.vt == VT_BSTR && value.bstrVal ? value.bstrVal : u"";
}

std::u16string ReasonOf(const IXMLDOMDocument2Ptr& dom) {
    IXMLDOMParseErrorPtr error = dom->parseError();
    return error ? error->reason() : std::u16string();
}

// The part files and the output belong to this generation only: all closed on every way out.
struct CPartFiles {
    // Abort closes without throwing, which a destructor running during an exception needs, and it
    // may follow an earlier ClosePartFiles because aborting a closed file does nothing.
    CFile body, templates, flow;
    ~CPartFiles() {
        body.Abort();
        templates.Abort();
        flow.Abort();
    }
};

} // namespace

// CPrintDataGeneratorBase ------------------------------------------------------------------------

int CPrintDataGeneratorBase::SetPaperSize(int nPaper) {
    // A value outside the three known sizes falls back to A4: 7 is stored and returned as 1. The
    // return value tells the caller which size really applies.
    m_nPaper = nPaper >= kPaperB5 && nPaper <= kPaperB4 ? nPaper : kPaperA4;
    return m_nPaper;
}

void CPrintDataGeneratorBase::ShowError(const CString& strText, UINT nType) {
    m_strError = strText;
    SearchMessageBox(nullptr, strText, nType);
}

// Returns FALSE in each case, so a check can report and fail in one statement. For question 12-3
// and kind 0 the text names "12-3" and "dai". The parser's reason is added after the message box
// has been shown, so it reaches GetError but not the box.
BOOL CPrintDataGeneratorBase::FailQuestion(const SSG_SELECT_QUESTION_SQL& record, const char16_t* pszWhat,
                                           int nKind, const std::u16string& strReason) {
    const std::u16string text = u"問題 " + qmp::Decimal(record.nQuestionId) + u"-" +
                                qmp::Decimal(record.nSubId) + u" の" + pszWhat + u"（" +
                                qmp::Ascii(kPartWords[nKind]) + u"）が正しくありません。";
    ShowError(CString(text.c_str()), MB_ICONEXCLAMATION);
    if (!strReason.empty()) m_strError += CString("\n") + CString(strReason.c_str());
    return FALSE;
}

BOOL CPrintDataGeneratorBase::WritePrintFile(CString* pOutputPath) {
    {
        // The inner block ends before the parts are joined, because AssembleFile opens the same
        // files again by name. The destructor covers exceptions thrown while the questions are
        // written.
        CPartFiles parts;
        OpenPartFiles(parts.body, parts.templates, parts.flow);
        WritePartHeads(parts.body, parts.templates, parts.flow);
        CSqlQuestionArray& questions = GetSelectedQuestions();
        // Both counters must follow the element positions in the body, since the template paths
        // are built from them. A list of big, small, small, big gives (1,0), (1,1), (1,2), (2,0);
        // a list starting with a small question gives (1,1).
        int nBig = 0, nSmall = 0;
        bool bOpen = false;
        for (INT_PTR i = 0; i < questions.GetSize(); ++i) {
            const SSG_SELECT_QUESTION_SQL& record = *questions.GetAt(i);
            // The disc is checked before the question's records are opened, since a question with
            // this flag is read from the CD source and its linked files come from the CD image
            // folder.
            if (record.HasHighPath() && !EnsureDataCd(record.nPath)) {
                ClosePartFiles(parts.body, parts.templates, parts.flow);
                return FALSE;
            }
            // A list that starts with a small question gets a big question of its own, so the
            // file stays well formed and its paths name a big question.
            if (record.IsMainQuestion() || !bOpen) {
                if (bOpen) CloseBigQuestion(parts.body);
                ++nBig;
                nSmall = 0;
                OpenBigQuestion(parts.body);
                bOpen = true;
            }
            if (!record.IsMainQuestion()) ++nSmall;
            if (!WriteQuestion(nBig, nSmall, record, parts.body, parts.templates, parts.flow)) {
                ClosePartFiles(parts.body, parts.templates, parts.flow);
                return FALSE;
            }
            CopyLinkedFiles(record.nQuestionId, record.nSubId, record.HasHighPath());
            OnQuestionWritten(record.nQuestionId, record.nSubId);
        }
        // No big question is open when the list was empty, and an unmatched end tag would make the
        // joined XML unreadable.
        if (bOpen) CloseBigQuestion(parts.body);
        CloseFlow(parts.body, parts.templates, parts.flow);
        ClosePartFiles(parts.body, parts.templates, parts.flow);
    }
    // Comes after the questions, so a failed question ends the run before this part is made. An
    // exception here also precedes AssembleFile, so an earlier output stays untouched.
    WriteResearchPart();
    AssembleFile(pOutputPath);
    return TRUE;
}

BOOL CPrintDataGeneratorBase::GeneratePrintData(CString* pOutputPath) {
    m_strError.Empty();
    if (!WritePrintFile(pOutputPath)) return FALSE;
    // A preview ends here: the work of the saved sheet and the page layout apply only to the other
    // modes.
    if (IsPreviewMode()) return TRUE;

    QmpReflector reflector;
    const CString strSaved = GetSavedSheetPath();
    // Reflection runs on the finished file and before the layout, so the layout sees the content
    // with the earlier work already in it.
    if (!reflector.Reflect(strSaved, *pOutputPath)) {
        ShowError(CString(u"元の問題用紙を反映できません。") + CString("\n") + reflector.GetError(),
                  MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Only the return value 1 counts as success; zero and other values are failures.
    if (QmpFormatManager::GetInstance()->Format(*pOutputPath) != 1) {
        m_strError = "The layout cannot be applied.";
        return FALSE;
    }
    return TRUE;
}

void CPrintDataGeneratorBase::OpenPartFiles(CFile& body, CFile& templates, CFile& flow) {
    CreateTempPath(&m_strBodyPart);
    CreateTempPath(&m_strTemplatePart);
    CreateTempPath(&m_strFlowPart);
    const UINT mode = CFile::modeCreate | CFile::modeReadWrite;
    const std::pair<CFile*, const CString*> files[] = {
        {&body, &m_strBodyPart}, {&templates, &m_strTemplatePart}, {&flow, &m_strFlowPart}};
    for (const auto& [file, path] : files) {
        // The exception lives on the heap because it is thrown by pointer, and whoever catches it
        // deletes it. When the file opens, nobody else takes it over, so it is deleted here. Files
        // opened earlier in the loop are closed by the caller's CPartFiles.
        CFileException* pError = new CFileException;
        if (!file->Open(*path, mode, pError)) throw pError;
        pError->Delete();
    }
}

void CPrintDataGeneratorBase::WritePartHeads(CFile& body, CFile& templates, CFile& flow) {
    WriteByteOrderMark(body);
    WriteByteOrderMark(templates);
    WriteByteOrderMark(flow);
    // Height and width of B5, A4 and B4, all portrait.
    static const int kSizes[3][2] = {{257, 182}, {297, 210}, {364, 257}};
    // GetPaperSize is virtual, so its result is checked again before it indexes the table. For A4
    // outside preview the master gets height 297, width 210 and 10 mm on all four sides; in
    // preview the margin is 2 mm.
    const int nPaper = GetPaperSize() >= kPaperB5 && GetPaperSize() <= kPaperB4 ? GetPaperSize() : kPaperA4;
    const int nHeight = kSizes[nPaper][0], nWidth = kSizes[nPaper][1];
    const int m = GetPageMargin();
    CString master;
    master.Format("<fo:simple-page-master master-name=\"PageMaster\" page-height=\"%dmm\" "
                  "page-width=\"%dmm\" margin-top=\"%dmm\" margin-bottom=\"%dmm\" margin-left=\"%dmm\" "
                  "margin-right=\"%dmm\">",
                  nHeight, nWidth, m, m, m, m);
    // These lines leave the root template, fo:root, the page sequence and the flow open. The calls
    // that WriteQuestion adds land inside that flow, and CloseFlow must end the four elements in
    // reverse order.
    const CString lines[] = {
        "<xsl:template match=\"/\">",
        "<fo:root>",
        "<fo:layout-master-set>",
        master,
        "<fo:region-body column-count=\"1\" margin-top=\"0mm\" margin-bottom=\"0mm\" margin-left=\"0mm\" "
        "margin-right=\"0mm\" reference-orientation=\"0\"/>",
        "</fo:simple-page-master>",
        "<fo:page-sequence-master master-name=\"SequenceMaster\">",
        "<fo:single-page-master-reference master-reference=\"BodyPage\"/>",
        "</fo:page-sequence-master>",
        "</fo:layout-master-set>",
        "<fo:page-sequence master-reference=\"SequenceMaster\">",
        "<fo:static-content flow-name=\"kimei-region\"/>",
        "<fo:static-content flow-name=\"xsl-region-before\"/>",
        "<fo:static-content flow-name=\"xsl-region-after\"/>",
        "<fo:flow flow-name=\"xsl-region-body\">",
    };
    for (const CString& line : lines) WriteString(flow, line + kNewLine);
}

BOOL CPrintDataGeneratorBase::WriteQuestion(int nBig, int nSmall, const SSG_SELECT_QUESTION_SQL& record,
                                            CFile& body, CFile& templates, CFile& flow) {
    _RecordsetPtr rs;
    if (!OpenQuestionRecordset(&rs, record.strStatement, record.IsSpecial(), record.HasHighPath())) {
        CString text;
        text.Format("Question %d-%d cannot be read from the database.", record.nQuestionId, record.nSubId);
        m_strError = text;
        return FALSE;
    }
    // Has to name the same table that OpenQuestionRecordset chose from the same flag, because the
    // read methods use it to find the parts in the record.
    const int nTable = record.IsSpecial() ? kSpecialPartsTable : kPartsTable;
    const BOOL bOwn = record.IsMainQuestion();
    // The question's texts are checked before any of them is written, so a bad one names its
    // question instead of spoiling the whole file.
    _variant_t texts[4], templs[4];
    // The variants own the strings that TextOf points into, so they stay alive until the second
    // loop has written them.
    for (int k = 0; k < 4; ++k) {
        ReadPartText(&texts[k], rs, k, nTable);
        ReadPartTemplate(&templs[k], rs, k, nTable);
        if (!CheckPartTexts(record, k, TextOf(texts[k]), TextOf(templs[k]))) {
            if (rs) rs->Close();
            return FALSE;
        }
    }
    WriteString(body, CString(bOwn ? "<mon>" : "<smon>") + kNewLine);
    for (int k = 0; k < 4; ++k) {
        WriteQuestionPart(body, k, TextOf(texts[k]), bOwn);
        const CString path = PartPath(nBig, nSmall, bOwn, k);
        // The template's match and the select in the flow use the same path, which ties this one
        // template to this one part. Without the positions, templates of different questions would
        // compete for the same elements.
        WritePartTemplate(templates, k, TextOf(templs[k]), "<xsl:template match=\"" + path + "\">", bOwn,
                          record.IsInRange());
        // In preview the part "ran" still gets its body and its template, but nothing in the flow
        // calls the template, so the part does not appear.
        if (!(IsPreviewMode() && k == 1))
            WriteString(flow, "<xsl:apply-templates select=\"" + path + "\"/>" + kNewLine);
    }
    WriteString(body, CString(bOwn ? "</mon>" : "</smon>") + kNewLine);
    if (rs) rs->Close();
    return TRUE;
}

BOOL CPrintDataGeneratorBase::CheckPartTexts(const SSG_SELECT_QUESTION_SQL& record, int nKind,
                                             const WCHAR* pszBody, const WCHAR* pszTemplate) {
    const std::u16string part = qmp::Ascii(kPartWords[nKind]);
    // Body and template are each parsed alone, within a wrapper element, because a bank text may
    // hold several top-level nodes while an XML document allows only one root. An empty text is
    // not parsed, as a default is written in its place.
    IXMLDOMDocument2Ptr dom;
    if (FAILED(dom.CreateInstance(u"Msxml2.DOMDocument.4.0")))
        return FailQuestion(record, u"本文", nKind, u"");
    // Loading must be synchronous: the result of loadXML and the parse error are read right after
    // the call.
    dom->put_async(VARIANT_FALSE);
    if (*pszBody && !dom->loadXML((u"<" + part + u">" + pszBody + u"</" + part + u">").c_str())) {
        return FailQuestion(record, u"本文", nKind, ReasonOf(dom));
    }
    if (!*pszTemplate) return TRUE;
    const std::u16string wrapped =
        u"<xsl:template " + std::u16string(kXslFoNamespaces) + u">" + pszTemplate + u"</xsl:template>";
    bool ok = dom->loadXML(wrapped.c_str()) != VARIANT_FALSE;
    // Filled only when the parse fails. A template that parses but holds a foreign element or
    // loose text is refused without a parser reason.
    const std::u16string reason = ok ? std::u16string() : ReasonOf(dom);
    // A template holds formatting objects (and the stylesheet's own instructions), nothing else.
    for (IXMLDOMNodePtr c = ok ? dom->documentElement()->firstChild() : IXMLDOMNodePtr(); ok && c;
         c = c->nextSibling()) {
        // Only the direct children are looked at, and the loop stops at the first bad one. Text
        // between elements may be white space only; other node kinds, such as comments, pass.
        if (c->nodeType() == NODE_ELEMENT)
            ok = c->namespaceURI() == kFoUri || c->namespaceURI() == kXslUri;
        else if (c->nodeType() == NODE_TEXT)
            ok = c->text().find_first_not_of(u" \t\r\n") == std::u16string::npos;
    }
    if (!ok) return FailQuestion(record, u"テンプレート", nKind, reason);
    return TRUE;
}

void CPrintDataGeneratorBase::WriteQuestionPart(CFile& file, int nKind, const WCHAR* pszText, BOOL bOwnPart) {
    // This version gives an empty part a number element; the derived class passes false and writes
    // the plain empty part.
    WritePart(file, nKind, pszText, bOwnPart, true);
}

void CPrintDataGeneratorBase::WritePart(CFile& file, int nKind, const WCHAR* pszText, BOOL bOwnPart,
                                        bool bNumberedEmpty) {
    // pszText must not be null, since its first character decides between the given text and the
    // empty form. WriteQuestion meets this through TextOf.
    WriteString(file, CString("<") + kPartWords[nKind] + ">");
    if (*pszText)
        WritePartText(file, nKind, pszText, bOwnPart);
    else if (bNumberedEmpty)
        WriteNumberedEmptyPart(file, bOwnPart);
    else
        WriteEmptyPart(file);
    WriteString(file, CString("</") + kPartWords[nKind] + ">" + kNewLine);
}

// strMatch is the complete start tag with the match path, and the end tag is written here. Without
// a text, bRegistered decides whether the default block is collapsed.
void CPrintDataGeneratorBase::WritePartTemplate(CFile& file, int nKind, const WCHAR* pszText,
                                                const CString& strMatch, BOOL bOwnPart, BOOL bRegistered) {
    WriteString(file, strMatch + kNewLine);
    if (*pszText)
        WriteTemplateText(file, nKind, pszText, bOwnPart);
    else
        WriteDefaultTemplate(file, bOwnPart, bRegistered);
    WriteString(file, CString("</xsl:template>") + kNewLine);
}

void CPrintDataGeneratorBase::WritePartText(CFile& file, int /*nKind*/, const WCHAR* pszText,
                                            BOOL /*bFlag*/) {
    WriteText(file, pszText);
}

void CPrintDataGeneratorBase::WriteTemplateText(CFile& file, int /*nKind*/, const WCHAR* pszText,
                                                BOOL /*bFlag*/) {
    WriteText(file, pszText);
}

void CPrintDataGeneratorBase::WriteEmptyPart(CFile& file) {
    WriteString(file, "<sp></sp>");
}

void CPrintDataGeneratorBase::WriteHiddenTextBlock(CFile& file) {
    WriteText(file, u"<fo:block-container visibility=\"collapse\"><fo:block><fo:inline font-family=\"ＭＳ "
                    u"Ｐ明朝\" font-size=\"10.5pt\"><xsl:value-of select=\"sp[1]\"/></fo:inline></fo:block>"
                    u"</fo:block-container>\r\n");
}

void CPrintDataGeneratorBase::WriteNumberedEmptyPart(CFile& file, BOOL bOwnPart) {
    // The element names must agree with those that WriteDefaultTemplate selects: dno for a big
    // question's own part, no for a small question, and sp for the text.
    WriteString(file, bOwnPart ? "<dno/><sp></sp>" : "<no/><sp></sp>");
}

void CPrintDataGeneratorBase::WriteDefaultTemplate(CFile& file, BOOL bOwnPart, BOOL bRegistered) {
    std::u16string x =
        bRegistered ? u"<fo:block-container visibility=\"collapse\">" : u"<fo:block-container>";
    // A part without a dno or no element still works with this template, because copying an empty
    // selection yields nothing.
    x += u"<fo:block><fo:instream-foreign-object><xsl:copy-of select=\"";
    x += bOwnPart ? u"dno[1]" : u"no[1]";
    x += u"\"/></fo:instream-foreign-object><fo:inline font-family=\"ＭＳ Ｐ明朝\" font-size=\"10.5pt\">"
         u"<xsl:value-of select=\"sp[1]\"/></fo:inline></fo:block></fo:block-container>\r\n";
    WriteText(file, x.c_str());
}

BOOL CPrintDataGeneratorBase::CopyLinkedFiles(int nQuestionId, int nSubId, BOOL bOnCd) {
    CString from, to;
    GetQuestionImageFolder(&from, bOnCd);
    GetTempFolder(&to);
    for (const char* ext : kLinkedExtensions) {
        // Numbers run from 01 without gaps for each extension. With 12-3-01.jpg and 12-3-03.jpg
        // present, only the first is copied, and the search goes on with the next extension at 01.
        for (int n = 1;; ++n) {
            CString name;
            name.Format("%d-%d-%02d.%s", nQuestionId, nSubId, n, ext);
            std::error_code ec;
            // The name is appended directly, so both folder strings have to end with a separator.
            const std::filesystem::path source = (from + name).GetString(), copy = (to + name).GetString();
            if (!std::filesystem::is_regular_file(source, ec)) break;
            std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) break;
            // The copy is the sheet's to change and delete, whatever the source allowed.
            std::filesystem::permissions(
                copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                std::filesystem::perm_options::add, ec);
            // Copies made for a preview or a conversion belong to output that is itself temporary,
            // so they are registered along with it; those of a normal sheet are not.
            if (IsPreviewMode() || IsForConversion()) RegisterTempFile(to + name);
        }
    }
    return TRUE;
}

void CPrintDataGeneratorBase::OpenBigQuestion(CFile& file) {
    WriteString(file, CString("<dmon>") + kNewLine);
}

void CPrintDataGeneratorBase::CloseBigQuestion(CFile& file) {
    WriteString(file, CString("</dmon>") + kNewLine);
}

void CPrintDataGeneratorBase::CloseFlow(CFile& /*body*/, CFile& /*templates*/, CFile& flow) {
    // Mirrors the elements left open by WritePartHeads, innermost first. A change to one list
    // needs the same change in the other.
    for (const char* line : {"</fo:flow>", "</fo:page-sequence>", "</fo:root>", "</xsl:template>"})
        WriteString(flow, CString(line) + kNewLine);
}

void CPrintDataGeneratorBase::ClosePartFiles(CFile& body, CFile& templates, CFile& flow) {
    body.Abort();
    templates.Abort();
    flow.Abort();
}

void CPrintDataGeneratorBase::WriteResearchPart() {
    CreateTempPath(&m_strResearchPart);
    CFile file(m_strResearchPart, CFile::modeCreate | CFile::modeWrite);
    WriteByteOrderMark(file);
    WriteResearchInfo(file);
    // Closed explicitly, so the content is complete before AssembleFile opens the file for reading
    // and a failure while closing still surfaces.
    file.Close();
}

void CPrintDataGeneratorBase::AssembleFile(CString* pOutputPath) {
    // Only a normal generation uses the fixed print file name. Previews and conversions get a
    // fresh temporary name and so do not replace the current sheet.
    if (!IsPreviewMode() && !IsForConversion())
        GetPrintFilePath(pOutputPath);
    else
        CreateTempPath(pOutputPath);
    // Written beside the output and renamed over it: a failure leaves an earlier file whole.
    CString strWork;
    CreateTempPath(&strWork);
    {
        CFile out(strWork, CFile::modeCreate | CFile::modeWrite);
        CFile research(m_strResearchPart, CFile::modeRead), body(m_strBodyPart, CFile::modeRead);
        CFile flow(m_strFlowPart, CFile::modeRead), templates(m_strTemplatePart, CFile::modeRead);
        WriteByteOrderMark(out);
        WriteString(out, CString("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + kNewLine);
        WriteString(out, CString("<print>") + kNewLine);
        // The order gives the document its shape: research information and questions first, then
        // the stylesheet with the flow, which completes the root template, ahead of the part
        // templates.
        CopyPartFile(research, out);
        CopyPartFile(body, out);
        WriteText(out, (u"<xsl:stylesheet id=\"style1\" " + std::u16string(kXslFoNamespaces) +
                        u" version=\"1.0\">\r\n")
                           .c_str());
        CopyPartFile(flow, out);
        CopyPartFile(templates, out);
        WriteString(out, CString("</xsl:stylesheet>") + kNewLine);
        WriteString(out, CString("</print>") + kNewLine);
        out.Close();
    }
    // Runs after the inner block, so neither the work file nor the parts are still open when the
    // name changes.
    CFile::Rename(strWork, *pOutputPath);
}

void CPrintDataGeneratorBase::CopyPartFile(CFile& source, CFile& destination) {
    CUnicodeFileGenerator().AppendFileContent(source, destination);
}

void CPrintDataGeneratorBase::WriteByteOrderMark(CFile& file) {
    CUnicodeFileGenerator().WriteBom(file);
}

void CPrintDataGeneratorBase::WriteText(CFile& file, const WCHAR* pszText) {
    CUnicodeFileGenerator().WriteWide(file, pszText);
}

void CPrintDataGeneratorBase::WriteString(CFile& file, const CString& strText) {
    CUnicodeFileGenerator().WriteString(file, strText);
}

BOOL CPrintDataGeneratorBase::EnsureDataCd(int nPathNumber) {
    CString root;
    // An empty root means that no CD drive is known, so looking up the title would be pointless.
    if (GetCdRoot(&root)->IsEmpty()) {
        ShowError(CString(u"CD-ROMドライブが検出できません。"), MB_ICONEXCLAMATION);
        return FALSE;
    }
    _RecordsetPtr rs;
    if (!OpenBookRecordset(&rs, nPathNumber)) return FALSE;
    if (!rs || rs->GetRecordCount() == 0) {
        m_strError.Format("No data CD of path %d is registered.", nPathNumber);
        return FALSE;
    }
    const _variant_t title = rs->GetCollect("M05TITLE");
    // A title that is no string, such as a database null, becomes an empty one. It is copied
    // before the recordset closes.
    const CString strTitle = title.vt == VT_BSTR ? CString(title.bstrVal) : CString();
    rs->Close();
    if (!LocateDataCd(nPathNumber, strTitle)) {
        m_strError = "The data CD was not found.";
        return FALSE;
    }
    return TRUE;
}

// CPrintDataGenerator ----------------------------------------------------------------------------

CPrintDataGenerator* CPrintDataGenerator::s_pInstance = nullptr;

CPrintDataGenerator* CPrintDataGenerator::GetInstance() {
    // Created at first use and kept until ReleaseInstance, so the modes, paper size and research
    // writer set for one generation still hold for the next.
    if (!s_pInstance) s_pInstance = new CPrintDataGenerator;
    return s_pInstance;
}

void CPrintDataGenerator::ReleaseInstance() {
    // May be called without an instance, since deleting null does nothing. Pointers obtained
    // earlier are invalid afterwards, and the next GetInstance starts with default settings and no
    // research writer.
    delete s_pInstance;
    s_pInstance = nullptr;
}

CString* CPrintDataGenerator::CreateTempPath(CString* pPath) {
    CPathManager::GetInstance()->CreateTempFileName(*pPath, TRUE);
    return pPath;
}

CString* CPrintDataGenerator::GetPrintFilePath(CString* pPath) {
    *pPath = CPathManager::GetInstance()->GetTempFolder() + m_strPrintFileName;
    return pPath;
}

CString CPrintDataGeneratorBase::GetSavedSheetPath() {
    return SearchInfoWrapper::GetInstance()->GetDocumentPath();
}

CString* CPrintDataGenerator::GetCdRoot(CString* pRoot) {
    *pRoot = CPathManager::GetInstance()->GetCdRoot();
    return pRoot;
}

CSqlQuestionArray& CPrintDataGenerator::GetSelectedQuestions() {
    // The preview flag takes part in building the statements, so changing it after this call does
    // not affect the list already built.
    return CSQLStatementProcessor::GetInstance()->BuildQuestionStatements(IsPreviewMode());
}

void CPrintDataGenerator::RegisterTempFile(const CString& strPath) {
    CPathManager::GetInstance()->RegisterTempFile(strPath);
}

CString* CPrintDataGenerator::GetTempFolder(CString* pFolder) {
    *pFolder = CPathManager::GetInstance()->GetTempFolder();
    return pFolder;
}

CString* CPrintDataGenerator::GetQuestionImageFolder(CString* pFolder, BOOL bOnCd) {
    CPathManager* p = CPathManager::GetInstance();
    *pFolder = bOnCd ? p->GetCdImageFolder() : p->GetImageFolder();
    return pFolder;
}

void CPrintDataGenerator::WriteQuestionPart(CFile& file, int nKind, const WCHAR* pszText, BOOL bOwnPart) {
    WritePart(file, nKind, pszText, bOwnPart, false);
}

void CPrintDataGenerator::ReadPartText(VARIANT* pValue, const _RecordsetPtr& rs, int nKind, int nTable) {
    CMdbController::GetInstance()->ReadMainPart(pValue, rs, nKind, nTable);
}

void CPrintDataGenerator::ReadPartTemplate(VARIANT* pValue, const _RecordsetPtr& rs, int nKind, int nTable) {
    CMdbController::GetInstance()->ReadSubPart(pValue, rs, nKind, nTable);
}

void CPrintDataGenerator::WriteResearchInfo(CFile& file) {
    // In preview the research part holds nothing but its byte order mark.
    if (IsPreviewMode()) return;
    if (m_ResearchWriter) {
        m_ResearchWriter(file);
        return;
    }
    CSQLStatementProcessor* p = CSQLStatementProcessor::GetInstance();
    CResearchStorages storages;
    // Missing storages are left out, and the count below then differs, so the information is saved
    // from a complete set or not at all. An incomplete set is no error; a failed save throws.
    for (int i = 0; i < kResearchStorageCount; ++i)
        if (CWizardDataStorageBase* s = p->GetStorage(i)) storages.push_back(s);
    if ((int)storages.size() == kResearchStorageCount && !CResearchProcessor().Save(storages, file))
        throw RPIException(RPIException::kWriteFailed);
}

BOOL CPrintDataGenerator::OpenQuestionRecordset(_RecordsetPtr* pRecordset, const CString& strCondition,
                                                BOOL bSpecial, BOOL bHighPath) {
    // The special flag selects the table and the path flag the source. WriteQuestion relies on the
    // same table choice when it reads the parts.
    return CMdbController::GetInstance()->OpenTable(*pRecordset, strCondition,
                                                    bSpecial ? kSpecialPartsTable : kPartsTable,
                                                    bHighPath ? kCdSource : kInstalledSource, 1);
}

BOOL CPrintDataGenerator::OpenBookRecordset(_RecordsetPtr* pRecordset, int nPathNumber) {
    CString condition;
    condition.Format("WHERE M05PATH=%d", nPathNumber);
    // The installed source is used even though the row describes a CD, because its title is needed
    // to locate that disc.
    return CMdbController::GetInstance()->OpenTable(*pRecordset, condition, 5, kInstalledSource, 1);
}

BOOL CPrintDataGenerator::LocateDataCd(int nPathNumber, const CString& strTitle) {
    return CPathManager::GetInstance()->LocateDataCd(nPathNumber, strTitle);
}

void CPrintDataGenerator::WritePartTemplateHidden(CFile& file, int nKind, const WCHAR* pszText,
                                                  const CString& strMatch, BOOL bOwnPart,
                                                  BOOL /*bRegistered*/) {
    WriteString(file, strMatch + kNewLine);
    if (*pszText)
        WriteTemplateText(file, nKind, pszText, bOwnPart);
    else
        WriteHiddenTextBlock(file);
    WriteString(file, CString("</xsl:template>") + kNewLine);
}
