// Entry points into node classes that live beside the edit core (formula characters, kanbun
// parts, the sheet root, paragraphs, floating frames). The edit core calls them; the files of
// those classes define them. Each has a weak default so the library links on its own; the
// defaults behave as if the class were absent.
#pragma once

#include "platform/win/WinTypes.h"

class CEditNode;
class CEditUndoList;
class CStringW;

// New formula character holding the text (CEditMathChar); default: a plain CEditChar.
CEditNode* CreateMathChar(const CStringW& text);
// New kanbun character holding the text (CEditKanChar); default: a plain CEditChar.
CEditNode* CreateKanChar(const CStringW& text);
// New formula line break (CEditMathCR); default: a plain CEditCR.
CEditNode* CreateMathCR();
// New kanbun line break (CEditKanCR); default: a plain CEditCR.
CEditNode* CreateKanCR();

// Character limit of a reading-mark part (code 0xa0001014); default 1.
int GetKuntenCharLimit(CEditNode* pPart);
// Frame mode of a kanbun block (code 0xa0001011); default 0.
int GetKanFrameMode(CEditNode* pKan);
// Sets the frame mode of a kanbun block (undo replay of operation 272); default: nothing.
void SetKanFrameMode(CEditNode* pKan, int mode);
// The sheet root's empty floating frame (one holding at most one child); default null.
CEditNode* FindEmptyFloat(CEditNode* pSheetRoot);
// Sets or clears the sheet root's placed flag of a name-field placement; default: nothing.
void SetNameFieldPlaced(CEditNode* pSheetRoot, int placement, BOOL placed);
// The formula container's own font-size operation; default: nothing.
void ApplyMathContainerFontSize(CEditNode* pMath, SIZE size, CEditUndoList* pUndo);
// Big-question index (which 0), small-question index (1) or part kind (2) of a paragraph
// (code 0x20001002); default -1.
int GetSentenceIndex(CEditNode* pSentence, int which);
// Wrap side of a floating frame (code 0x20001006): 0 none, 1 left, 2 right; default 0.
int GetFloatWrapSide(CEditNode* pFloat);
