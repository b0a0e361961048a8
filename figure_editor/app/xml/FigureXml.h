// The figure XML's reading helpers that other readers of formula labels share.
#pragma once
#include "platform/afx/String.h"
#include "platform/xml/XmlDom.h"

// The XML text of a subtree, rebuilt well-formed: values escaped, and every character without
// a cp932 form written as a character reference, so the formula label parses it again.
CString GetMathXmlStr(const IXMLDOMNodePtr& node);
