// The underline of one node of a selection by the node's kind: a character its own, a kanbun
// block its kanbun underline, a furigana group the characters of its base besides its own, and
// any other container or formula its block underline. Every setter records into the group.
#pragma once
#include "sheet_editor/view/FormatChoices.h"

#include <functional>

class CEditNode;
class CEditUndoList;

typedef std::function<void(CEditNode*)> NODE_VISIT;

// The characters of a furigana group's base, formula characters among them or not.
void ForRubyBaseChars(CEditNode* pRuby, BOOL bMathChars, const NODE_VISIT& visit);

// How a furigana group takes the underline itself: with the character setters (the underline
// picker) or with the block setters (underline serial numbers).
enum RubyUnderline { RUBY_CHAR_UNDERLINE, RUBY_BLOCK_UNDERLINE };

// Sets the underline and hands every node whose underline it set to pTouched (when given).
void SetNodeUnderline(CEditNode* pNode, LINE_CHOICE line, RubyUnderline ruby, CEditUndoList* pGroup,
                      const NODE_VISIT& touched = NODE_VISIT());
