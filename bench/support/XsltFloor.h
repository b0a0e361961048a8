// The floor of every print-file benchmark: libxml2 parses the print file, libxslt compiles the
// stylesheet the file carries and applies it to the rest. What the suite does with a print
// file is measured beside this, in the same run.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>

#include <string>

namespace benchsupport {

// Takes the stylesheet, the root's last element, out of the print file's DOM into a document of
// its own; null when the last element is no stylesheet.
inline xmlDocPtr TakeStylesheet(xmlDocPtr doc) {
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc) : nullptr;
    xmlNodePtr sheet = root ? root->last : nullptr;
    while (sheet && sheet->type != XML_ELEMENT_NODE) sheet = sheet->prev;
    if (!sheet || !xmlStrEqual(sheet->name, BAD_CAST "stylesheet")) return nullptr;
    xmlUnlinkNode(sheet);
    xmlDocPtr sdoc = xmlNewDoc(BAD_CAST "1.0");
    xmlDocSetRootElement(sdoc, xmlDocCopyNode(sheet, sdoc, 1));
    xmlFreeNode(sheet);
    return sdoc;
}

// Parses and transforms the file; false when it has no stylesheet as its last element.
inline bool ParseAndTransform(const std::string& path) {
    xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
    xmlDocPtr sdoc = TakeStylesheet(doc);
    if (!sdoc) {
        xmlFreeDoc(doc);
        return false;
    }
    xsltStylesheetPtr style = xsltParseStylesheetDoc(sdoc);
    xmlDocPtr fo = xsltApplyStylesheet(style, doc, nullptr);
    const bool made = fo != nullptr;
    xmlFreeDoc(fo);
    xsltFreeStylesheet(style);
    xmlFreeDoc(doc);
    return made;
}

// The print file as the two files xsltproc takes: its stylesheet and its data half (the file
// without the stylesheet). False when it has no stylesheet as its last element.
inline bool SplitPrintFile(const std::string& path, const std::string& data, const std::string& style) {
    xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
    xmlDocPtr sdoc = TakeStylesheet(doc);
    const bool saved = sdoc && xmlSaveFileEnc(data.c_str(), doc, "UTF-8") >= 0 &&
                       xmlSaveFileEnc(style.c_str(), sdoc, "UTF-8") >= 0;
    xmlFreeDoc(sdoc);
    xmlFreeDoc(doc);
    return saved;
}

} // namespace benchsupport
