// A thin layer over the DOM document for the reflector: create, load, save, attributes. Results
// are BOOL; nothing the DOM throws leaves these operations.
#pragma once
#include "platform/xml/XmlDom.h"

class QmpParser {
public:
    QmpParser() = default;
    QmpParser(const QmpParser&) = delete;
    QmpParser& operator=(const QmpParser&) = delete;

    // Loads the file (path in the system code page) with XPath over the xsl and fo prefixes.
    virtual BOOL LoadFile(IXMLDOMDocument2Ptr* pDoc, const char* pszPath);
    virtual BOOL LoadText(IXMLDOMDocument2Ptr* pDoc, const std::u16string& text);
    // A null path saves nothing and succeeds.
    virtual BOOL SaveFile(const IXMLDOMDocument2Ptr& doc, const char* pszPath);
    virtual void Release(IXMLDOMDocument2Ptr* pDoc);
    // Sets the attribute, or removes it for a null value.
    virtual void SetAttribute(const IXMLDOMNodePtr& node, const char16_t* pszName, const char16_t* pszValue);
    // The attribute's text; the text stays when the node has none.
    virtual void GetAttribute(const IXMLDOMNodePtr& node, const char16_t* pszName, std::u16string* pText);
    virtual BOOL CreateDocument(IXMLDOMDocument2Ptr* pDoc);
    virtual BOOL SetXPath(const IXMLDOMDocument2Ptr& doc);
    virtual ~QmpParser() = default;
};

// The question records of a print file's MondaiID2 text: nine numbers a question.
class QmpMondaiIdTagAnalizer {
public:
    // FALSE for an empty text and for a number that does not fit an int.
    virtual BOOL Analyze(const std::u16string& text);
    virtual int GetCount() const { return (int)m_Records.size(); }
    // Ten ints a record: six keys, question id, sub id, carry-over flag (0 or 1), 0.
    struct Record {
        int nKeys[6];
        int nQuestionId, nSubId, nCarry, nNext;
    };
    virtual Record* CopyRecords(Record* pDest) const;
    const std::vector<Record>& Records() const { return m_Records; }
    virtual ~QmpMondaiIdTagAnalizer() = default;

private:
    std::vector<Record> m_Records;
};
