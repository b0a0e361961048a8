// The reader loads its own document for each whole read (ReadCounts, ReadLayout) and drops it
// at the end. Every step catches what the DOM throws: a damaged file gives -1, never an error
// that leaves the reader.
#include "question_search/generation/QmpFormatReader.h"

namespace qmp {

// emplace leaves an existing key alone, which is how the first template of a match wins. The nodes
// belong to dom, so the index must be dropped together with it. Exceptions pass to ReadPartBox,
// which catches them.
TemplateIndex IndexTemplates(const IXMLDOMDocument2Ptr& dom) {
    TemplateIndex index;
    IXMLDOMNodeListPtr templates = dom->selectNodes(u"//xsl:template[@match]");
    for (LONG i = 0; i < templates->length(); ++i) {
        IXMLDOMNodePtr t = templates->item(i);
        index.emplace(AttributeOf(t, u"match", std::u16string()), t);
    }
    return index;
}

// The lookup is an exact string comparison, so match must be spelled as in the stylesheet. The
// query takes a direct child only, not a deeper container.
IXMLDOMNodePtr FindPartBox(const TemplateIndex& index, const std::u16string& match) {
    auto it = index.find(match);
    if (it == index.end()) return nullptr;
    return it->second->selectSingleNode(u"fo:block-container");
}

} // namespace qmp

// Releasing first keeps a template index of the previous document from being used with the new
// one. After a failure the reader is empty.
int QmpFormatReader::Load(const char* pszPath) {
    Release();
    m_pDocument = qmp::LoadDocument(pszPath);
    return m_pDocument ? 1 : -1;
}

// The index goes with the document because it holds that document's nodes; clearing the flag makes
// ReadPartBox build a new one after the next Load.
void QmpFormatReader::Release() {
    m_pDocument = nullptr;
    m_Templates.clear();
    m_bTemplatesIndexed = false;
}

// A failed query counts as 0, so ReadCounts still succeeds once the file has loaded.
int QmpFormatReader::CountElements(const char16_t* pszName) {
    try {
        return (int)m_pDocument->selectNodes((u"//" + std::u16string(pszName)).c_str())->length();
    } catch (...) {
        return 0;
    }
}

// Paper size and column count give 1 whatever the file says. Only the margins and the text spacing
// can fail, when their query throws.
int QmpFormatReader::ReadPageSettings(QmpPageSettings* pSettings) {
    if (!pSettings) return 1;
    // All four run; any failure fails the whole.
    const int results[] = {ReadPaperSize(pSettings), ReadColumnCount(pSettings), ReadMargins(pSettings),
                           ReadTextSpacing(pSettings)};
    for (int r : results)
        if (r != 1) return -1;
    return 1;
}

// Compares the page with the known papers both ways round. If a paper is 297 high and 210 wide, a
// page of height 210 and width 297 matches it turned, so orientation becomes 1. A4 upright is set
// beforehand and stands when no paper fits.
int QmpFormatReader::ReadPaperSize(QmpPageSettings* pSettings) {
    std::u16string height = u"0", width = u"0";
    ReadAttributeAnywhere(u"page-height", &height);
    ReadAttributeAnywhere(u"page-width", &width);
    const int h = qmp::LeadingInt(height), w = qmp::LeadingInt(width);
    (*pSettings)[kSetPaper] = kPaperA4;
    (*pSettings)[kSetOrientation] = 0;
    for (int paper = 0; paper < kPaperCount; ++paper) {
        int ph = 0, pw = 0;
        PaperSize(paper, &ph, &pw);
        if ((ph == h && pw == w) || (ph == w && pw == h)) {
            (*pSettings)[kSetPaper] = paper;
            (*pSettings)[kSetOrientation] = ph == h && pw == w ? 0 : 1;
            break;
        }
    }
    return 1;
}

// The setting is the column count less one: 2 is stored as 1, the value ComputeSplitWidths tests
// for, and a missing attribute as 0. A count of 3 is limited to 2 and also stored as 1.
int QmpFormatReader::ReadColumnCount(QmpPageSettings* pSettings) {
    std::u16string count;
    ReadAttributeAnywhere(u"column-count", &count);
    // One or two columns: whatever else the file says becomes the nearer of the two.
    (*pSettings)[kSetColumns] = count.empty() ? 0 : qmp::Clamp(qmp::LeadingInt(count), 1, 2) - 1;
    return 1;
}

// Reads the first page master only. A missing master or attribute leaves the preset 10, while a
// query that throws is a failure. Values are held within 0 to 100.
int QmpFormatReader::ReadMargins(QmpPageSettings* pSettings) {
    static const std::pair<const char16_t*, int> kMargins[] = {{u"margin-top", kSetMarginTop},
                                                               {u"margin-bottom", kSetMarginBottom},
                                                               {u"margin-left", kSetMarginLeft},
                                                               {u"margin-right", kSetMarginRight}};
    IXMLDOMNodePtr master;
    try {
        if (m_pDocument) master = m_pDocument->selectSingleNode(u"//fo:simple-page-master");
    } catch (...) {
        return -1;
    }
    for (const auto& m : kMargins) {
        std::u16string text = u"10";
        if (master) GetAttribute(master, m.first, &text);
        (*pSettings)[m.second] = qmp::Clamp(qmp::LeadingInt(text), 0, 100);
    }
    return 1;
}

// Line spacing is stored in half steps, rounded by adding 0.5 before the cast: 1.7 gives 3.9 and
// so 3, 1.8 gives 4.1 and so 4. A set without a line height falls back to 2, which gives 4, the
// same as having no set at all.
int QmpFormatReader::ReadTextSpacing(QmpPageSettings* pSettings) {
    IXMLDOMNodePtr set;
    try {
        if (m_pDocument) set = m_pDocument->selectSingleNode(u"//fo:initial-property-set");
    } catch (...) {
        return -1;
    }
    if (!set) {
        (*pSettings)[kSetLineSpacing] = 4;
        (*pSettings)[kSetLetterSpacing] = 0;
        return 1;
    }
    std::u16string line = u"2", letter = u"0";
    GetAttribute(set, u"line-height.optimum", &line);
    GetAttribute(set, u"letter-spacing.optimum", &letter);
    // Half points, in the range the settings allow (a huge number would not fit an int).
    double v = qmp::LeadingNumber(line) * 2 + 0.5;
    (*pSettings)[kSetLineSpacing] = v < 0 ? 0 : v > 10 ? 10 : (int)v;
    (*pSettings)[kSetLetterSpacing] = qmp::Clamp(qmp::LeadingInt(letter), 0, 10);
    return 1;
}

// Stops at the first entry that cannot be read and returns -1, with the earlier records already
// filled, so callers should use the array only after 1. Records beyond the number of entries keep
// what they held.
int QmpFormatReader::ReadPartRecords(std::vector<QmpPartRecord>* pRecords) {
    if (!pRecords) return 1;
    try {
        IXMLDOMNodeListPtr entries =
            m_pDocument->selectNodes(u"//fo:flow/xsl:apply-templates[starts-with(@select,'/print/dmon')]");
        const size_t n = std::min(pRecords->size(), (size_t)entries->length());
        for (size_t i = 0; i < n; ++i) {
            QmpPartRecord& record = (*pRecords)[i];
            record = EmptyPartRecord();
            std::u16string select;
            GetAttribute(entries->item((LONG)i), u"select", &select);
            // The order is needed: ParsePartPath fills the position and kind from which
            // ReadPartBox builds its template path.
            if (ParsePartPath(select, &record) != 1 || ReadPartBox(&record) != 1) return -1;
        }
        return 1;
    } catch (...) {
        return -1;
    }
}

int QmpFormatReader::ParsePartPath(const std::u16string& select, QmpPartRecord* pRecord) {
    return qmp::ScanPartPath(select, pRecord) ? 1 : -1;
}

// Finds the part's box through a path rebuilt from the record, not through the text of the entry.
// A missing box is a failure, but missing attributes are not: width becomes 0 and the part counts
// as visible, since only "collapse" hides it.
int QmpFormatReader::ReadPartBox(QmpPartRecord* pRecord) {
    try {
        if (!m_pDocument) return -1;
        // Built once per loaded document, so a sheet with many parts does not search all templates
        // again for each record.
        if (!m_bTemplatesIndexed) {
            m_Templates = qmp::IndexTemplates(m_pDocument);
            m_bTemplatesIndexed = true;
        }
        // A record of no known kind has no path, so no box.
        const std::u16string path = PartPath(*pRecord);
        IXMLDOMNodePtr box = path.empty() ? nullptr : qmp::FindPartBox(m_Templates, path);
        if (!box) return -1;
        std::u16string width = u"0", visibility;
        GetAttribute(box, u"width", &width);
        GetAttribute(box, u"visibility", &visibility);
        pRecord->nWidth = qmp::LeadingInt(width);
        pRecord->nVisible = visibility == u"collapse" ? 0 : 1;
        return 1;
    } catch (...) {
        return -1;
    }
}

// A print element without the attribute gives 0; a document without a print element is a failure.
// The number is stored without a range check.
int QmpFormatReader::ReadFieldSequence(QmpPageSettings* pSettings) {
    if (!pSettings) return 1;
    try {
        IXMLDOMNodePtr print = m_pDocument ? m_pDocument->selectSingleNode(u"//print") : nullptr;
        if (!print) return -1;
        std::u16string text;
        GetAttribute(print, u"field-sequence", &text);
        (*pSettings)[kSetFieldSequence] = text.empty() ? 0 : qmp::LeadingInt(text);
        return 1;
    } catch (...) {
        return -1;
    }
}

// Errors are swallowed on purpose of the contract: the caller presets its default in pText, and it
// stays unless an attribute is found.
void QmpFormatReader::ReadAttributeAnywhere(const char16_t* pszName, std::u16string* pText) {
    try {
        if (!m_pDocument) return;
        IXMLDOMNodePtr attr = m_pDocument->selectSingleNode((u"//@" + std::u16string(pszName)).c_str());
        if (attr) *pText = attr->nodeValue();
    } catch (...) {
    }
}

// pText is both input and output: its present text is handed on as the fallback, so callers must
// set the default first.
void QmpFormatReader::GetAttribute(const IXMLDOMNodePtr& element, const char16_t* pszName,
                                   std::u16string* pText) {
    try {
        *pText = qmp::AttributeOf(element, pszName, *pText);
    } catch (...) {
    }
}

// Three mon and two smon elements give (3 + 2) * 4 = 20 parts. The elements are counted, not the
// flow entries, so an array of this size can hold more records than ReadPartRecords fills. The
// outputs stay untouched when loading fails.
int QmpFormatReader::ReadCounts(const char* pszPath, int* pParts, int* pMon, int* pSmon) {
    if (Load(pszPath) != 1) return -1;
    const int mon = CountElements(u"mon"), smon = CountElements(u"smon");
    Release();
    if (pMon) *pMon = mon;
    if (pSmon) *pSmon = smon;
    if (pParts) *pParts = (mon + smon) * kPartKinds;
    return 1;
}

int QmpFormatReader::ReadLayout(const char* pszPath, QmpPageSettings* pSettings,
                                std::vector<QmpPartRecord>* pRecords,
                                std::vector<QmpQuestionPosition>* pQuestions) {
    if (Load(pszPath) != 1) return -1;
    // The three results are stored before they are tested, so one failure does not skip the other
    // reads, and everything has to be read before Release drops the document.
    const int settings = ReadPageSettings(pSettings);
    const int records = ReadPartRecords(pRecords);
    const int sequence = ReadFieldSequence(pSettings);
    // This read does not affect the result; if it fails, the list is just empty.
    if (pQuestions) ReadQuestionPositions(pQuestions);
    Release();
    return settings == 1 && records == 1 && sequence == 1 ? 1 : -1;
}

// Numbers positions the way part records do, so LookupPreviousWidth can match the two. A first
// dmon with one mon and a second with a mon and two smon give {1,0}, {2,0}, {2,1}, {2,2}. Only
// direct children count, and the small number starts again in each dmon.
void QmpFormatReader::ReadQuestionPositions(std::vector<QmpQuestionPosition>* pQuestions) {
    pQuestions->clear();
    try {
        IXMLDOMNodeListPtr dmons = m_pDocument->selectNodes(u"/print/dmon");
        for (LONG d = 0; d < dmons->length(); ++d) {
            int small = 0;
            for (IXMLDOMNodePtr c = dmons->item(d)->firstChild(); c; c = c->nextSibling()) {
                const std::u16string name = c->nodeName();
                if (name == u"mon")
                    pQuestions->push_back({(int)d + 1, 0});
                else if (name == u"smon")
                    pQuestions->push_back({(int)d + 1, ++small});
            }
        }
    } catch (...) {
        pQuestions->clear();
    }
}
