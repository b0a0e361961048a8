// MathML element trees back to formula trees: each element mapped to its formula node class,
// argument rows rebuilt and each row closed by a formula line break in the format of the row's
// last token.
#pragma once

#include "platform/xml/XmlDom.h"

class CEditNode;
class CEditMath;
class CQMXMLNode;

// Builds the formula nodes of one element under pReceiver. Returns the last token element met
// (a token returns itself; math, mrow and mtd the last result of their children), else null.
CQMXMLNode* BuildMathNodes(CQMXMLNode* pElement, CEditNode* pReceiver);
// Copies the attributes, child elements and text of a DOM node into an element node, recursively;
// child elements without an element class are skipped with their subtree.
void ReadMathDomTree(CQMXMLNode* pElement, const IXMLDOMNodePtr& pDom);

// A new formula from a "math" element: its whole-formula underline, its content and the closing
// line break. Null when memory runs out. The caller owns the result.
CEditMath* BuildFormulaFromMathElement(CQMXMLNode* pMath);
