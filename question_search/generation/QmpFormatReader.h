// Page settings and part layout read back from a print file: what a re-search keeps of the
// caller's saved sheet. Each operation gives 1 for success and -1 for failure; missing or odd
// attributes fall back to fixed defaults. The file is outside data: nothing it holds ends the
// run.
#pragma once
#include "question_search/generation/QmpLayout.h"

#include <map>

namespace qmp {
// The document's templates by their "match", the first of each in document order. Matches are
// compared in code: no text from the file becomes part of a query.
typedef std::map<std::u16string, IXMLDOMNodePtr> TemplateIndex;
TemplateIndex IndexTemplates(const IXMLDOMDocument2Ptr& dom);
// The fo:block-container child of the template with that match; null when either is missing.
IXMLDOMNodePtr FindPartBox(const TemplateIndex& index, const std::u16string& match);
} // namespace qmp

class QmpFormatReader {
public:
    QmpFormatReader() = default;
    QmpFormatReader(const QmpFormatReader&) = delete;
    QmpFormatReader& operator=(const QmpFormatReader&) = delete;

    virtual int Load(const char* pszPath);
    virtual void Release();
    // The number of elements of that name anywhere in the document.
    virtual int CountElements(const char16_t* pszName);
    // Paper, columns, margins and text spacing; nothing and 1 for no settings.
    virtual int ReadPageSettings(QmpPageSettings* pSettings);
    virtual int ReadPaperSize(QmpPageSettings* pSettings);
    virtual int ReadColumnCount(QmpPageSettings* pSettings);
    virtual int ReadMargins(QmpPageSettings* pSettings);
    virtual int ReadTextSpacing(QmpPageSettings* pSettings);
    // One record per part entry of the flow, in flow order, at most as many as the array holds;
    // nothing and 1 for no records.
    virtual int ReadPartRecords(std::vector<QmpPartRecord>* pRecords);
    virtual int ParsePartPath(const std::u16string& select, QmpPartRecord* pRecord);
    virtual int ReadPartBox(QmpPartRecord* pRecord);
    virtual int ReadFieldSequence(QmpPageSettings* pSettings);
    // The first attribute of that name in document order; the text stays when there is none.
    virtual void ReadAttributeAnywhere(const char16_t* pszName, std::u16string* pText);
    virtual void GetAttribute(const IXMLDOMNodePtr& element, const char16_t* pszName, std::u16string* pText);
    // Parts = (mon + smon) x 4. Each out may be null.
    virtual int ReadCounts(const char* pszPath, int* pParts, int* pMon, int* pSmon);
    // Page settings, part records and field sequence of the file (all three are read); with
    // pQuestions, also its question elements in document order.
    virtual int ReadLayout(const char* pszPath, QmpPageSettings* pSettings,
                           std::vector<QmpPartRecord>* pRecords,
                           std::vector<QmpQuestionPosition>* pQuestions = nullptr);
    virtual ~QmpFormatReader() { Release(); }

protected:
    // The mon and smon elements of the document's dmon elements, in document order.
    virtual void ReadQuestionPositions(std::vector<QmpQuestionPosition>* pQuestions);
    IXMLDOMDocument2Ptr m_pDocument;
    // Template by its match, first in document order; made on first use for each document.
    qmp::TemplateIndex m_Templates;
    bool m_bTemplatesIndexed = false;
};
