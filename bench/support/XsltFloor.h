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

// Parses and transforms the file; false when it has no stylesheet as its last element.
inline bool ParseAndTransform(const std::string& path) {
    xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc) : nullptr;
    xmlNodePtr sheet = root ? root->last : nullptr;
    while (sheet && sheet->type != XML_ELEMENT_NODE) sheet = sheet->prev;
    if (!sheet || !xmlStrEqual(sheet->name, BAD_CAST "stylesheet")) {
        xmlFreeDoc(doc);
        return false;
    }
    xmlUnlinkNode(sheet);
    xmlDocPtr sdoc = xmlNewDoc(BAD_CAST "1.0");
    xmlDocSetRootElement(sdoc, xmlDocCopyNode(sheet, sdoc, 1));
    xmlFreeNode(sheet);
    xsltStylesheetPtr style = xsltParseStylesheetDoc(sdoc);
    xmlDocPtr fo = xsltApplyStylesheet(style, doc, nullptr);
    const bool made = fo != nullptr;
    xmlFreeDoc(fo);
    xsltFreeStylesheet(style);
    xmlFreeDoc(doc);
    return made;
}

} // namespace benchsupport
