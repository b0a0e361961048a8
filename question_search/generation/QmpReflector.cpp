// Every query here is fixed text: values read from the saved sheet (matches, selects, the
// neighbours of text boxes) are compared in code.
#include "question_search/generation/QmpReflector.h"

#include "question_search/generation/QmpFormatReader.h"

namespace {

// Carries marked questions with their templates, the name field and the text boxes from a saved
// sheet into a print file. Reflect drives it: Open loads both documents and gathers questions,
// records, template positions and indexes in members, ReflectAll changes the target in memory, and
// Close saves or discards it. The gathered lists are tied by index: record i, question i and
// position i are taken to be the same question. Failures go through Fail, whose text tells the
// caller what went wrong.
const char16_t kXslUri[] = u"http://www.w3.org/1999/XSL/Transform";
// The union comes back in document order, and the records of MondaiID2 are matched to it by index.
const char16_t kQuestions[] = u"//print/dmon/mon|//print/dmon/smon";
const char16_t kQuestionTemplates[] =
    u"//print/xsl:stylesheet/xsl:template[starts-with(@match,'/print/dmon')]";

bool StartsWithTextBox(const std::u16string& v) {
    // "/print/gai" has ten characters. A shorter text compares as different, so no length check is
    // needed.
    return v.compare(0, 10, u"/print/gai") == 0;
}

} // namespace

QmpReflector::~QmpReflector() = default;

BOOL QmpReflector::Fail(const char* pszWhy) {
    // The first reason stays: an inner step that has already failed is not overwritten by the step
    // around it.
    if (m_strError.IsEmpty()) m_strError = pszWhy;
    return FALSE;
}

BOOL QmpReflector::Reflect(const char* pszSavedSheet, const char* pszPrintFile) {
    m_strError.Empty();
    // Without a saved sheet there is nothing to carry over, which counts as success and leaves the
    // print file alone.
    if (!pszSavedSheet || !*pszSavedSheet) return TRUE;
    if (!Open(pszSavedSheet, pszPrintFile) || !ReflectAll()) {
        // A null path makes Close drop both documents without saving, so a half-changed target
        // does not reach the disk.
        Close(nullptr);
        return FALSE;
    }
    return Close(pszPrintFile);
}

BOOL QmpReflector::Open(const char* pszSavedSheet, const char* pszPrintFile) {
    m_bOpen = false;
    if (!LoadFile(&m_pSource, pszSavedSheet)) return Fail("the saved sheet cannot be read");
    if (!LoadFile(&m_pTarget, pszPrintFile)) return Fail("the print file cannot be read");
    // Takes the target as loaded, before any step changes it; Close hands the changed document to
    // the same eraser.
    if (!m_Eraser.RememberLinkedFiles(pszPrintFile, m_pTarget))
        return Fail("the linked files cannot be listed");
    if (!SelectQuestions(m_pSource, &m_pSourceQuestions) ||
        !SelectQuestions(m_pTarget, &m_pTargetQuestions) ||
        !SelectQuestionTemplates(m_pSource, &m_pSourceTemplates) ||
        !SelectQuestionTemplates(m_pTarget, &m_pTargetTemplates))
        return Fail("the questions cannot be listed");
    if (!ReadQuestionRecords(m_pSource, &m_SourceRecords))
        return Fail("the saved sheet has no question list (MondaiID2) that can be read");
    if (!ReadQuestionRecords(m_pTarget, &m_TargetRecords))
        return Fail("the print file has no question list (MondaiID2) that can be read");
    if (!ReadPartPositions(m_pSource, &m_SourcePositions))
        return Fail("a question template of the saved sheet has a match that does not parse");
    if (!ReadPartPositions(m_pTarget, &m_TargetPositions))
        return Fail("a question template of the print file has a match that does not parse");
    try {
        // Built once and used for the whole run. That works because ReplaceTemplateContent
        // exchanges children and leaves the indexed nodes themselves in place.
        m_SourceIndex = qmp::IndexTemplates(m_pSource);
        m_TargetIndex = qmp::IndexTemplates(m_pTarget);
    } catch (...) {
        return Fail("the templates cannot be listed");
    }
    // Set after every read has succeeded, so a failed Open leaves it false.
    m_bOpen = true;
    return TRUE;
}

BOOL QmpReflector::Close(const char* pszPrintFile) {
    BOOL ok = TRUE;
    if (pszPrintFile && m_pTarget) {
        ok = SaveFile(m_pTarget, pszPrintFile) ? TRUE : Fail("the print file cannot be saved");
        // Runs after a successful save, so linked files are not erased while the file on disk may
        // still refer to them.
        if (ok && !m_Eraser.EraseUnlinkedFiles(pszPrintFile, m_pTarget))
            ok = Fail("the linked files cannot be listed");
    }
    Release(&m_pSource);
    Release(&m_pTarget);
    // The lists and indexes hold nodes of the two documents, so they go together with them.
    m_pSourceQuestions = m_pTargetQuestions = m_pSourceTemplates = m_pTargetTemplates = nullptr;
    m_SourceIndex.clear();
    m_TargetIndex.clear();
    m_bOpen = false;
    return ok;
}

BOOL QmpReflector::SelectQuestions(const IXMLDOMDocument2Ptr& doc, IXMLDOMNodeListPtr* pList) {
    try {
        *pList = doc->selectNodes(kQuestions);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL QmpReflector::SelectQuestionTemplates(const IXMLDOMDocument2Ptr& doc, IXMLDOMNodeListPtr* pList) {
    try {
        *pList = doc->selectNodes(kQuestionTemplates);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL QmpReflector::ReadQuestionRecords(const IXMLDOMDocument2Ptr& doc,
                                       std::vector<QmpMondaiIdTagAnalizer::Record>* pRecords) {
    try {
        IXMLDOMNodePtr list = doc->selectSingleNode(u"//MondaiID2");
        // A print file without the element, or with an empty one, is refused, because questions
        // could not be told apart without it.
        if (!list) return FALSE;
        QmpMondaiIdTagAnalizer analizer;
        if (!analizer.Analyze(list->text())) return FALSE;
        *pRecords = analizer.Records();
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL QmpReflector::ReadPartPositions(const IXMLDOMDocument2Ptr& doc,
                                     std::vector<QmpQuestionPosition>* pPositions) {
    pPositions->clear();
    try {
        // Each question has a template per part; selecting the dai ones gives one position per
        // question, in stylesheet order.
        IXMLDOMNodeListPtr templates =
            doc->selectNodes(u"//print/xsl:stylesheet/xsl:template[starts-with(@match,'/print/dmon') and "
                             u"contains(@match,'/dai')]");
        for (LONG i = 0; i < templates->length(); ++i) {
            std::u16string match;
            GetAttribute(templates->item(i), u"match", &match);
            QmpPartRecord r = EmptyPartRecord();
            // A match such as "/print/dmon[1]/mon/dai/x" passes the query but reads as the name
            // "dai/x", which is no part, so the whole list is refused.
            if (!qmp::ScanPartPath(match, &r) || r.nKind < 0) return FALSE;
            pPositions->push_back({r.nBig, r.nSmall});
        }
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL QmpReflector::ReflectAll() {
    // The name field comes before the text boxes, so that a box template whose neighbour is the
    // name field's template finds it in the target. The first failure stops the rest.
    return ReflectQuestions() && ReflectNameField() && ReflectTextBoxes();
}

BOOL QmpReflector::ReflectQuestions() {
    for (size_t i = 0; i < m_SourceRecords.size(); ++i) {
        // i keeps counting over skipped records, because it is also the index into the saved
        // sheet's questions and positions.
        if (m_SourceRecords[i].nCarry != 1) continue;
        if (!ReplaceQuestion(m_SourceRecords[i], (int)i) ||
            !ReplaceQuestionTemplates(m_SourceRecords[i], (int)i))
            return FALSE;
    }
    return TRUE;
}

BOOL QmpReflector::ReplaceQuestion(const QmpMondaiIdTagAnalizer::Record& record, int nSource) {
    try {
        IXMLDOMNodePtr source = m_pSourceQuestions->item(nSource);
        // item() gives null past the end, which happens when MondaiID2 has more records than the
        // sheet has questions.
        if (!source) return Fail("the saved sheet lists more questions than it holds");
        for (size_t j = 0; j < m_TargetRecords.size(); ++j) {
            const QmpMondaiIdTagAnalizer::Record& t = m_TargetRecords[j];
            // Questions are matched by question id and sub id; the six keys play no part. There is
            // no break after a hit, so a question listed twice in the target is replaced in both
            // places, and one without a match is quietly left out.
            if (t.nQuestionId != record.nQuestionId || t.nSubId != record.nSubId) continue;
            IXMLDOMNodePtr target = m_pTargetQuestions->item((LONG)j);
            if (!target) return Fail("the print file lists more questions than it holds");
            // Each place gets its own deep copy, and the saved sheet's node stays where it is. One
            // node goes out for one that comes in, so the indexes of the other questions hold.
            target->parentNode()->replaceChild(source->cloneNode(VARIANT_TRUE), target);
        }
        // The list holds the replaced nodes; select anew for the next question.
        return SelectQuestions(m_pTarget, &m_pTargetQuestions) ? TRUE
                                                               : Fail("the questions cannot be listed");
    } catch (...) {
        return Fail("a question cannot be replaced");
    }
}

// Gives the index of the first record with the same question id and sub id; that index also serves
// m_TargetPositions.
int QmpReflector::FindRecord(const QmpMondaiIdTagAnalizer::Record& record) {
    for (size_t j = 0; j < m_TargetRecords.size(); ++j)
        if (m_TargetRecords[j].nQuestionId == record.nQuestionId &&
            m_TargetRecords[j].nSubId == record.nSubId)
            return (int)j;
    return -1;
}

BOOL QmpReflector::ReplaceQuestionTemplates(const QmpMondaiIdTagAnalizer::Record& record, int nSource) {
    const int j = FindRecord(record);
    // The print file does not have this question; ReplaceQuestion changed nothing for it either,
    // so this is no failure.
    if (j < 0) return TRUE;
    // Records come from MondaiID2 and positions from the templates, so their lengths can differ
    // and both indexes need the check.
    if ((size_t)nSource >= m_SourcePositions.size() || (size_t)j >= m_TargetPositions.size())
        return Fail("a question has no templates");
    try {
        const qmp::TemplateIndex &source = m_SourceIndex, &target = m_TargetIndex;
        for (int k = 0; k < kPartKinds; ++k) {
            const QmpQuestionPosition& s = m_SourcePositions[nSource];
            const QmpQuestionPosition& t = m_TargetPositions[j];
            // The two sides may sit at different places: with s = {1, 2} and t = {3, 0} the
            // content of "/print/dmon[1]/smon[2]/dai" goes to "/print/dmon[3]/mon/dai". The two -1
            // values do not enter the path.
            auto from = source.find(PartPath({s.nBig, s.nSmall, k, -1, -1}));
            auto to = target.find(PartPath({t.nBig, t.nSmall, k, -1, -1}));
            // All four parts must exist on both sides. Parts already exchanged stay changed in
            // memory, but the failure keeps the file from being saved.
            if (from == source.end() || to == target.end())
                return Fail("a question lacks one of its templates");
            if (!ReplaceTemplateContent(from->second, to->second)) return FALSE;
        }
        return TRUE;
    } catch (...) {
        return Fail("a question's templates cannot be replaced");
    }
}

BOOL QmpReflector::ReplaceTemplateContent(const IXMLDOMNodePtr& source, const IXMLDOMNodePtr& target) {
    try {
        while (IXMLDOMNodePtr c = target->firstChild()) target->removeChild(c);
        // The target node keeps its own attributes and place; its children alone are replaced.
        // Copies are appended, so walking the source by nextSibling is not disturbed.
        for (IXMLDOMNodePtr c = source->firstChild(); c; c = c->nextSibling())
            target->appendChild(c->cloneNode(VARIANT_TRUE));
        return TRUE;
    } catch (...) {
        return Fail("a template cannot be replaced");
    }
}

// Puts the node in front of the first dmon, else in front of the stylesheet, else at the end of
// print. Several calls keep their order: A and then B give A, B, dmon. DOM exceptions pass through
// to the callers, which catch them.
BOOL QmpReflector::InsertBeforeQuestions(const IXMLDOMNodePtr& node) {
    IXMLDOMNodePtr print = m_pTarget->selectSingleNode(u"//print");
    if (!print) return Fail("the print file has no print element");
    IXMLDOMNodePtr before = m_pTarget->selectSingleNode(u"//dmon");
    if (!before) before = print->selectSingleNode(u"xsl:stylesheet");
    // insertBefore needs a reference that is a direct child of print; one nested deeper is given
    // up and the node is appended.
    if (before && before->parentNode() != print) before = nullptr;
    print->insertBefore(node, before);
    return TRUE;
}

BOOL QmpReflector::ReflectNameField() {
    try {
        // A saved sheet without a name field is normal and leaves the target as it is.
        if (!m_pSource->selectSingleNode(u"//kim")) return TRUE;
    } catch (...) {
        return Fail("the name field cannot be listed");
    }
    // The name field needs all four: its data, the template that formats it, the call that applies
    // the template, and a page master to show it on.
    return CopyNameField() && CopyNameFieldTemplate() && AddNameFieldApplication() &&
           UseNameFieldPageMaster();
}

BOOL QmpReflector::CopyNameField() {
    try {
        return InsertBeforeQuestions(m_pSource->selectSingleNode(u"//kim")->cloneNode(VARIANT_TRUE));
    } catch (...) {
        return Fail("the name field cannot be copied");
    }
}

BOOL QmpReflector::CopyNameFieldTemplate() {
    try {
        IXMLDOMNodePtr source = FindByAttribute(m_pSource, u"xsl:template", u"match", u"/print/kim");
        IXMLDOMNodePtr root = FindByAttribute(m_pTarget, u"xsl:template", u"match", u"/");
        if (!source || !root) return Fail("the name field's template is missing");
        // Goes right behind the root template; if that one is last, nextSibling() is null and the
        // copy is appended.
        root->parentNode()->insertBefore(source->cloneNode(VARIANT_TRUE), root->nextSibling());
        return TRUE;
    } catch (...) {
        return Fail("the name field's template cannot be copied");
    }
}

BOOL QmpReflector::AddNameFieldApplication() {
    try {
        IXMLDOMNodePtr region =
            FindByAttribute(m_pTarget, u"fo:static-content", u"flow-name", u"kimei-region");
        if (!region) return Fail("the print file has no name-field region");
        // Created with the XSLT namespace, since the prefix alone would not make it an
        // instruction. Its select is the same path that the copied template matches.
        IXMLDOMElementPtr apply = m_pTarget->createNode(NODE_ELEMENT, u"xsl:apply-templates", kXslUri);
        apply->setAttribute(u"select", u"/print/kim");
        region->appendChild(apply);
        return TRUE;
    } catch (...) {
        return Fail("the name field cannot be applied");
    }
}

BOOL QmpReflector::UseNameFieldPageMaster() {
    try {
        IXMLDOMNodePtr reference = m_pTarget->selectSingleNode(u"//fo:single-page-master-reference");
        if (!reference) return Fail("the print file has no page master reference");
        // Changes the first reference in the document. The print file must define a page master
        // named KimeiBodyPage for the reference to resolve.
        SetAttribute(reference, u"master-reference", u"KimeiBodyPage");
        return TRUE;
    } catch (...) {
        return Fail("the name field's page master cannot be set");
    }
}

BOOL QmpReflector::ReflectTextBoxes() {
    try {
        if (!m_pSource->selectSingleNode(u"//gai")) return TRUE;
    } catch (...) {
        return Fail("the text boxes cannot be listed");
    }
    // Data, templates and applications are copied in turn; a box shows up in the output when all
    // three are there.
    return CopyTextBoxes() && CopyTextBoxTemplates() && CopyTextBoxApplications();
}

BOOL QmpReflector::CopyTextBoxes() {
    try {
        IXMLDOMNodeListPtr boxes = m_pSource->selectNodes(u"//gai");
        // Every copy goes in front of the first dmon, so the boxes keep the order they have in the
        // saved sheet.
        for (LONG i = 0; i < boxes->length(); ++i)
            if (!InsertBeforeQuestions(boxes->item(i)->cloneNode(VARIANT_TRUE))) return FALSE;
        return TRUE;
    } catch (...) {
        return Fail("a text box cannot be copied");
    }
}

BOOL QmpReflector::CopyTextBoxTemplates() {
    return CopyTextBoxNodes(u"xsl:template", u"match");
}

BOOL QmpReflector::CopyTextBoxApplications() {
    return CopyTextBoxNodes(u"xsl:apply-templates", u"select");
}

// Serves templates by their match and applications by their select: each text-box node of the
// saved sheet is copied in front of the target node that equals its neighbour there.
BOOL QmpReflector::CopyTextBoxNodes(const char16_t* pszElement, const char16_t* pszAttribute) {
    try {
        // The end of the flow for an application, of the stylesheet for a template.
        IXMLDOMNodePtr end = std::u16string(pszElement) == u"xsl:template"
                                 ? m_pTarget->selectSingleNode(u"//print/xsl:stylesheet")
                                 : m_pTarget->selectSingleNode(u"//fo:flow");
        if (!end) return Fail("the print file has no stylesheet or flow");
        IXMLDOMNodeListPtr nodes = m_pSource->selectNodes((u"//" + std::u16string(pszElement)).c_str());
        for (LONG i = 0; i < nodes->length(); ++i) {
            IXMLDOMNodePtr node = nodes->item(i);
            std::u16string value;
            GetAttribute(node, pszAttribute, &value);
            if (!StartsWithTextBox(value)) continue;
            // Text boxes in a row all go in front of the node after the last of them.
            IXMLDOMNodePtr next = node->nextSibling();
            std::u16string neighbour;
            for (; next; next = next->nextSibling()) {
                // GetAttribute leaves the text alone when the attribute is missing. Without
                // clearing it, a node such as a page break would keep the previous box's value and
                // be skipped as another box.
                neighbour.clear();
                GetAttribute(next, pszAttribute, &neighbour);
                if (!StartsWithTextBox(neighbour)) break;
            }
            // No neighbour, one without the attribute, and one the target does not have all lead
            // to the same place: the end of the flow or stylesheet.
            IXMLDOMNodePtr before = next && !neighbour.empty()
                                        ? FindByAttribute(m_pTarget, pszElement, pszAttribute, neighbour)
                                        : nullptr;
            // Boxes A and B in front of S go in one after the other, first A S, then A B S, which
            // keeps their order.
            if (before)
                before->parentNode()->insertBefore(node->cloneNode(VARIANT_TRUE), before);
            else
                end->appendChild(node->cloneNode(VARIANT_TRUE));
        }
        return TRUE;
    } catch (...) {
        return Fail("a text box's template or application cannot be copied");
    }
}

// Gives the first node in document order whose attribute equals the value exactly, or null. It
// does not catch DOM exceptions, so it belongs inside a caller's try.
IXMLDOMNodePtr QmpReflector::FindByAttribute(const IXMLDOMDocument2Ptr& doc, const char16_t* pszElement,
                                             const char16_t* pszAttribute, const std::u16string& value) {
    IXMLDOMNodeListPtr nodes = doc->selectNodes((u"//" + std::u16string(pszElement)).c_str());
    for (LONG i = 0; i < nodes->length(); ++i) {
        std::optional<std::u16string> v;
        if (IXMLDOMElementPtr e = nodes->item(i)) v = e->getAttribute(pszAttribute);
        // The optional keeps a missing attribute apart from an empty one, so an element without it
        // does not match even an empty value.
        if (v && *v == value) return nodes->item(i);
    }
    return nullptr;
}
