// The private clipboard format: a run of sibling nodes in the node archive (a node list: its
// count, then each node as a tagged object), which the sheet editor, the formula editor and the
// figure editor's formula labels exchange. Between programs on the desktop it travels under a
// MIME type of its own, the window layer's name for the registered format.
#pragma once
#include "platform/win/WinTypes.h"

#include <vector>

class CEditCaret;
class CEditNode;
class CStringW;

extern const char kNodeListFormatName[]; // "QM_CF_LIST_CHAR"
extern const char kNodeListMimeType[];   // "application/x-qm-QM_CF_LIST_CHAR"

// The registered format number (registered at the first call, as the program does at start).
UINT GetNodeListFormat();

// The nodes' archive bytes; FALSE when the archive fails (the bytes are then empty).
BOOL StoreNodeList(const std::vector<CEditNode*>& nodes, std::vector<BYTE>* pBytes);

enum NodeListLoad {
    NODE_LIST_LOADED,  // new nodes, owned by the caller
    NODE_LIST_EMPTY,   // a list without nodes
    NODE_LIST_DAMAGED, // not a list of sheet nodes: nothing is kept
};
// Reads a node list. Damaged bytes, an element that is no sheet node, or one that the archive
// already gave as another element or as a child of one, give NODE_LIST_DAMAGED, and every node
// that was read is freed.
NodeListLoad LoadNodeList(const std::vector<BYTE>& bytes, std::vector<CEditNode*>* pNodes);

// The selected siblings of an editing window's caret, in order; empty without a selection.
std::vector<CEditNode*> SelectedSiblings(CEditCaret& caret);

// The text of CF_UNICODETEXT up to its zero, or of CF_TEXT (cp932) up to its zero.
CStringW ClipboardText(UINT format, const std::vector<BYTE>& data);
