// Small helpers shared by the MathML writer and reader.
#pragma once

#include "model/core/QMXMLNode.h"
#include "model/xml/ElementNames.h"

// A MathML element node, which makes it a CMathElemNode.
inline bool IsMathElement(const CQMXMLNode* p) {
    return !QMIsNullNode(p) && p->GetType() >= ELEM_MATH && p->GetType() <= ELEM_MLABELEDTR;
}

// Token elements: mi, mn, mo, ms, mtext.
inline bool IsTokenElement(const CQMXMLNode* p) {
    return !QMIsNullNode(p) && p->GetType() >= ELEM_MI && p->GetType() <= ELEM_MTEXT;
}
