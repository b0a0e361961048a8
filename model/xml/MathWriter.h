// Writes a tree of MathML element nodes into an XML document.
#pragma once
#include "platform/xml/XmlDom.h"

class CQMXMLNode;

// Writes the attributes of the element node onto the DOM element that stands for it, then its
// text (token elements) or, recursively, one new child element per child node. A failing DOM
// call ends the writing of that one element; nothing is reported.
void WriteMathAttributes(const CQMXMLNode* pNode, const IXMLDOMDocumentPtr& doc,
                         const IXMLDOMElementPtr& element);
