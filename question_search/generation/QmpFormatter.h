// Writes a page layout into a print file: paper, columns, margins and text spacing in the
// embedded stylesheet, the flow regrouped into an answer-sheet pattern, each part's width and
// visibility. One formatter serves one Format call: Load, ApplySettings, ApplyPartRecords,
// Save. Operations give 1 for success and -1 for failure.
#pragma once
#include "question_search/generation/QmpFormatReader.h"

class QmpFormatter {
public:
    QmpFormatter() : m_Settings(DefaultPageSettings()) {}
    QmpFormatter(const QmpFormatter&) = delete;
    QmpFormatter& operator=(const QmpFormatter&) = delete;

    virtual int LoadDocument(const char* pszPath);
    // Every part's box gets an empty fo:initial-property-set as its first child, where it has none.
    virtual int PrepareContainers();
    virtual int ApplyPageSettings();
    virtual void WritePaperSize();
    virtual void WriteColumnCount();
    virtual void WriteMargins();
    virtual void WriteLineSpacing();
    virtual void WriteLetterSpacing();
    // -1 leaves the flow; 0 to 3 regroup it; anything else fails. A failure leaves the flow and
    // "field-sequence" as they were.
    virtual int ApplyFieldSequence(int nSequence);
    virtual int ApplyStoredFieldSequence();
    // Fills the new flow (a childless copy of the old one, outside the document) with copies of
    // the old flow's entries in the pattern's order; the old flow is not touched.
    virtual int RegroupFlow(const IXMLDOMNodePtr& oldFlow, const IXMLDOMNodePtr& newFlow, int nGroups);
    virtual int SelectPartEntries(const IXMLDOMNodePtr& flow, IXMLDOMNodeListPtr lists[kPartKinds]);
    virtual int SelectTextBoxEntries(const IXMLDOMNodePtr& flow, IXMLDOMNodeListPtr* pList);
    virtual void AppendPageBreak(const IXMLDOMNodePtr& flow, int nNumber);
    virtual void SetAttributeEverywhere(const char16_t* pszName, const std::u16string& value);
    // Sets the attribute on every element of that name, or removes it for an empty value.
    virtual void SetAttributeOnElements(const char16_t* pszElement, const char16_t* pszName,
                                        const std::u16string& value);
    virtual void ReadAttributeText(std::u16string* pText, const IXMLDOMNodePtr& node,
                                   const char16_t* pszName);
    virtual int Load(const char* pszPath);
    // Saves the document (replacing the file whole) and drops it.
    virtual int Save(const char* pszPath);
    virtual int ApplySettings(const QmpPageSettings& settings);
    // 1 when every record found its part's box.
    virtual int ApplyPartRecords(const QmpPartRecord* pRecords, int nCount);
    virtual ~QmpFormatter() = default;

    const QmpPageSettings& GetSettings() const { return m_Settings; }

protected:
    QmpPageSettings m_Settings;
    bool m_bLoaded = false;
    IXMLDOMDocument2Ptr m_pDocument;
};
