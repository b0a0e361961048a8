// Reading back what the Word stand-in wrote: parts of a .docx, and its XML with the
// WordprocessingML prefixes for XPath.
#pragma once
#include "platform/xml/XmlDom.h"

#include <QString>
#include <zip.h>

#include <string>

namespace docx {

// The bytes of one part; empty when the package or the part is missing.
inline std::string ReadPart(const std::string& path, const char* name) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!zip) return std::string();
    std::string bytes;
    zip_stat_t st;
    if (zip_stat(zip, name, 0, &st) == 0) {
        zip_file_t* f = zip_fopen(zip, name, 0);
        if (f) {
            bytes.resize((size_t)st.size);
            if (zip_fread(f, &bytes[0], st.size) != (zip_int64_t)st.size) bytes.clear();
            zip_fclose(f);
        }
    }
    zip_close(zip);
    return bytes;
}

inline IXMLDOMDocument2Ptr Xml(const std::string& utf8) {
    IXMLDOMDocument2Ptr dom(IXMLDOMDocument2(IXMLDOMDocument::Create()));
    dom->put_preserveWhiteSpace(VARIANT_TRUE);
    if (!dom->loadXML(QString::fromUtf8(utf8.c_str()).toStdU16String().c_str())) return IXMLDOMDocument2Ptr();
    dom->setProperty(u"SelectionLanguage", u"XPath");
    dom->setProperty(
        u"SelectionNamespaces",
        u"xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main' "
        u"xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships' "
        u"xmlns:wp='http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing' "
        u"xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' "
        u"xmlns:v='urn:schemas-microsoft-com:vml' xmlns:o='urn:schemas-microsoft-com:office:office' "
        u"xmlns:rel='http://schemas.openxmlformats.org/package/2006/relationships'");
    return dom;
}

inline IXMLDOMDocument2Ptr Body(const std::string& path) {
    return Xml(ReadPart(path, "word/document.xml"));
}

// The text of the first node the path selects, in UTF-8; "(none)" when there is none.
inline std::string Text(const IXMLDOMNodePtr& from, const char16_t* xpath) {
    if (!from) return "(no document)";
    IXMLDOMNodePtr n = from->selectSingleNode(xpath);
    return n ? QString::fromStdU16String(n->text()).toStdString() : std::string("(none)");
}

inline long Count(const IXMLDOMNodePtr& from, const char16_t* xpath) {
    if (!from) return -1;
    IXMLDOMNodeListPtr list = from->selectNodes(xpath);
    return list ? list->length() : -1;
}

} // namespace docx
