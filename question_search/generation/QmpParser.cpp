/*
 * Turns DOM work into calls with a BOOL result, and splits the number list of a print file into
 * records. Both loaders go the same way: fresh document, synchronous parse, then the XPath
 * prefixes. The caller holds the document and passes it to each call. The analyzer is independent
 * of the DOM: Analyze fills its records from a text, and they are then copied or read from it.
 */
#include "question_search/generation/QmpParser.h"

#include "question_search/generation/QmpLayout.h"

#include <climits>

namespace {

const char16_t kSelectionNamespaces[] =
    u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:fo='http://www.w3.org/1999/XSL/Format'";

} // namespace

BOOL QmpParser::CreateDocument(IXMLDOMDocument2Ptr* pDoc) {
    // Lets go of the earlier document first, so nothing of it remains if the creation fails.
    pDoc->Release();
    return SUCCEEDED(pDoc->CreateInstance(u"Msxml2.DOMDocument.4.0"));
}

BOOL QmpParser::SetXPath(const IXMLDOMDocument2Ptr& doc) {
    try {
        doc->setProperty(u"SelectionLanguage", u"XPath");
        doc->setProperty(u"SelectionNamespaces", kSelectionNamespaces);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL QmpParser::LoadFile(IXMLDOMDocument2Ptr* pDoc, const char* pszPath) {
    try {
        const std::u16string path = PathToWide(pszPath);
        if (path.empty() || !CreateDocument(pDoc)) return FALSE;
        (*pDoc)->put_async(VARIANT_FALSE);
        // When parsing fails the pointer still holds the new document, so the caller has to
        // release it after a failure too.
        return (*pDoc)->load(path.c_str()) && SetXPath(*pDoc);
    } catch (...) {
        return FALSE;
    }
}

BOOL QmpParser::LoadText(IXMLDOMDocument2Ptr* pDoc, const std::u16string& text) {
    try {
        if (!CreateDocument(pDoc)) return FALSE;
        (*pDoc)->put_async(VARIANT_FALSE);
        return (*pDoc)->loadXML(text.c_str()) && SetXPath(*pDoc);
    } catch (...) {
        return FALSE;
    }
}

BOOL QmpParser::SaveFile(const IXMLDOMDocument2Ptr& doc, const char* pszPath) {
    if (!pszPath) return TRUE;
    try {
        const std::u16string path = PathToWide(pszPath);
        if (path.empty()) return FALSE;
        doc->save(path.c_str());
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

void QmpParser::Release(IXMLDOMDocument2Ptr* pDoc) {
    pDoc->Release();
}

void QmpParser::SetAttribute(const IXMLDOMNodePtr& node, const char16_t* pszName, const char16_t* pszValue) {
    try {
        IXMLDOMElementPtr e = node;
        // A node that is no element, such as text or null, is passed over.
        if (!e) return;
        if (pszValue)
            e->setAttribute(pszName, pszValue);
        else
            e->removeAttribute(pszName);
    } catch (...) {
    }
}

void QmpParser::GetAttribute(const IXMLDOMNodePtr& node, const char16_t* pszName, std::u16string* pText) {
    try {
        *pText = qmp::AttributeOf(node, pszName, *pText);
    } catch (...) {
    }
}

BOOL QmpMondaiIdTagAnalizer::Analyze(const std::u16string& text) {
    // Cleared before any check, so a failed call leaves no records of an earlier text.
    m_Records.clear();
    if (text.empty()) return FALSE;
    std::vector<int> numbers;
    long long v = -1; // -1: not in a run of digits
    // Runs one step past the end so that a number at the very end of the text is stored as well.
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool digit = i < text.size() && text[i] >= u'0' && text[i] <= u'9';
        if (digit) {
            v = (v < 0 ? 0 : v) * 10 + (text[i] - u'0');
            // Tested after each digit, which also keeps v far from overflowing.
            if (v > INT_MAX) return FALSE; // leading zeros are fine, a huge number is not
        } else if (v >= 0) {
            // Anything but a digit separates numbers, a minus sign included: "-5" reads as 5.
            numbers.push_back((int)v);
            v = -1;
        }
    }
    // An incomplete group at the end is ignored: 20 numbers give two records and the last two are
    // dropped. A text without digits succeeds with no records.
    for (size_t r = 0; r + 9 <= numbers.size(); r += 9) {
        const int* n = &numbers[r];
        // Just an exact 1 sets the carry-over flag; 2 becomes 0.
        m_Records.push_back(Record{{n[0], n[1], n[2], n[3], n[4], n[5]}, n[6], n[7], n[8] == 1 ? 1 : 0, 0});
    }
    return TRUE;
}

// The destination needs room for GetCount() records; the result points behind the last one
// written.
QmpMondaiIdTagAnalizer::Record* QmpMondaiIdTagAnalizer::CopyRecords(Record* pDest) const {
    for (const Record& r : m_Records) *pDest++ = r;
    return pDest;
}
