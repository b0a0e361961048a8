// Default fonts and sizes of the node interface. They wait for the process-wide default-font
// set; until then they change nothing.
#include "model/edit/EditNode.h"

void CEditNode::ApplyDefaultSize(CDefaultFonts*, CEditUndoList*) {}

void CEditNode::ApplyDefaultFonts(CDefaultFonts*, CEditUndoList*) {}
