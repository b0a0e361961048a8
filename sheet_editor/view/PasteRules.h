// What a paste does with each node it brings, by where the caret stands: inside a formula
// characters become formula characters and a pasted formula gives up its children; inside kanbun
// only kanbun characters stand; in running text formula pieces get a formula around them and
// pictures and objects a floating frame of their own. Inside an in-text answer the pasted
// material loses its own in-text answers but keeps their text.
#pragma once
#include "platform/win/WinTypes.h"

#include <vector>

class CEditNode;

enum class PasteAction {
    Insert,          // inserted before the caret node as it is
    TakeApart,       // its children are inserted, formula row ends left out; the node itself goes
    AsMathChar,      // a new formula character with the node's text and format
    AsKanChar,       // a new kanbun character with the node's text and format
    AsChar,          // a new plain character with the node's text and format
    WrapInMath,      // inserted inside a new formula
    InFloatingFrame, // inserted inside a new floating frame
    Drop,            // cannot stand there: freed
};

// The action for node n pasted before a caret node whose parent is pParent.
PasteAction ChoosePasteAction(CEditNode* pParent, CEditNode* n);

// Pasting inside an in-text answer: a pasted in-text answer gives up its children, of which those
// that hold an in-text answer and the line breaks go with it; any other node holding one goes.
// The nodes that go are freed; the kept ones stay in order. TRUE when something went.
BOOL FilterForInlineAnswer(std::vector<CEditNode*>* pNodes);
