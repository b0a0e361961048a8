// Formula trees to MathML element trees: characters grouped into mi, mn and mo tokens, every
// layout class mapped to one fixed element with its argument rows as mrow children, formats
// carried in the elements' records. The reader turns the same shapes back into layouts.
#pragma once

class CEditNode;
class CEditMatrix;
class CQMXMLNode;

// Writes the row of the container that starts at child nStart into pElement (a MathML element
// node), up to the row's closing formula line break.
void BuildMathRowElements(CEditNode* pContainer, int nStart, CQMXMLNode* pElement);
// Appends the element of one layout node (or of an in-text answer) to pParent; other nodes
// write nothing.
void BuildMathElements(CEditNode* pNode, CQMXMLNode* pParent);
// Writes the cells of a matrix into its mtable element as mtr, mtd and mrow elements.
void BuildMatrixElements(CEditMatrix* pMatrix, CQMXMLNode* pTable);

// A new "math" element holding the first row of a formula; with bAnswer the element is marked
// as an in-text answer. Null when memory runs out. The caller owns the result.
CQMXMLNode* BuildFormulaMathElement(CEditNode* pFormula, bool bAnswer = false);
