// Small helpers shared by the sheet's node classes.
#pragma once

#include "model/core/QMXMLNode.h"
#include "model/edit/NodeCodes.h"
#include "platform/win/WinTypes.h"

// The whole type code of a node (0 for none), unsigned for comparisons with the code tables.
inline DWORD NodeTypeOf(const CQMXMLNode* n) {
    return n ? (DWORD)n->GetType() : 0;
}
