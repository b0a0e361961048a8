// The dotted frame around the row or box that holds the caret, drawn with XOR so that a second
// drawing takes it away again.
#pragma once

class CDC;
class CEditCaret;
class CEditMapper;

void DrawCaretBoxFrame(CDC* pDC, const CEditMapper& mapper, CEditCaret* pCaret);
