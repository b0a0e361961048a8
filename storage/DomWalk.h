// Finding elements in a print file's DOM by walking it, where an XPath of the form "//name"
// would visit the whole document to give the first node it finds.
#pragma once

#include "platform/xml/XmlDom.h"

// The first element below the node, in document order, with the local name and in the
// namespace (null for none); null when there is none. The same node that "//name" (or
// ".//name" from an element) selects first.
IXMLDOMNodePtr FindFirstElement(const IXMLDOMNodePtr& pFrom, const char* localName, const char* nsUri);
