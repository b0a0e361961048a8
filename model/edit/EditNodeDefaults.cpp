// Default fonts and sizes of the node interface.
#include "model/edit/EditNode.h"

#include "model/core/Utilities.h"
#include "model/draw/DefaultFonts.h"
#include "model/edit/EditHooks.h"

#include <cstring>

namespace {

DWORD TypeOf(CQMXMLNode* n) {
    return n ? (DWORD)n->GetType() : 0;
}
BOOL HasBits(CQMXMLNode* n, DWORD mask) {
    return (TypeOf(n) & mask) != 0;
}
// HasBits is true when any bit of the mask is set, so the two bits are tested separately; one
// combined mask would also accept a node with just one of them.
BOOL IsFormulaContainer(CQMXMLNode* n) {
    return HasBits(n, NodeBits::Formula) && HasBits(n, NodeBits::Container);
}

// The default size of a node: the formula font's inside formulas, the text font's elsewhere.
SIZE DefaultSizeFor(CDefaultFonts* pFonts, BOOL formula) {
    return SIZE{0, pFonts->m_Entries[formula ? DEFAULT_FONT_MATH : DEFAULT_FONT_TEXT].size};
}

} // namespace

void CEditNode::ApplyDefaultSize(CDefaultFonts* pFonts, CEditUndoList* pUndo) {
    try {
        if (!pFonts) return;
        // A character with text is sized by its parent's formula bit; other nodes go by their own.
        if (HasBits(this, NodeBits::Character) && GetText().GetLength() > 0) {
            CEditNode* parent = GetEditParent();
            if (!parent) return;
            SetFontSize(DefaultSizeFor(pFonts, HasBits(parent, NodeBits::Formula)), pUndo);
            return;
        }
        SetFontSize(DefaultSizeFor(pFonts, HasBits(this, NodeBits::Formula)), pUndo);
        for (int i = 0, n = GetChildCount(); i < n; i++) {
            CEditNode* c = GetEditChild(i);
            if (!c) continue;
            BOOL formula = HasBits(c, NodeBits::Formula);
            // Each child picks its size by its own formula bit, and that one size is then passed
            // down its whole subtree.
            SIZE s = DefaultSizeFor(pFonts, formula);
            c->SetFontSize(s, pUndo);
            if (IsFormulaContainer(c))
                ApplyMathContainerFontSize(c, s, pUndo);
            else
                c->SetTextSizeDeep(s, TRUE, pUndo);
        }
    } catch (...) {
    }
}

void CEditNode::ApplyDefaultFonts(CDefaultFonts* pFonts, CEditUndoList* pUndo) {
    try {
        if (!pFonts) return;
        const CStringW& text = GetText();
        // The length test also protects GetAt(0) below. Nodes that are not characters with text
        // get no font themselves and only pass the call on to their children.
        if (HasBits(this, NodeBits::Character) && text.GetLength() > 0) {
            CEditNode* parent = GetEditParent();
            if (!parent) return;
            WCHAR u = text.GetAt(0);
            int entry;
            if (HasBits(parent, NodeBits::Formula)) {
                if (u < 0x80) {
                    entry = text.IsLetterText() ? DEFAULT_FONT_MATH : DEFAULT_FONT_MATH_NUMERIC;
                    // The widening is done on a copy, since the relation test takes the full-width
                    // form and the node's own text must stay as it is.
                    CStringW wide(text);
                    ToFullWidthOperator(wide);
                    if (IsRelationChar(wide)) entry = DEFAULT_FONT_MATH_OPERATOR;
                } else {
                    entry = DEFAULT_FONT_MATH_OPERATOR;
                }
            } else if (u >= 0x80) {
                entry = DEFAULT_FONT_TEXT;
            } else if (u >= '0' && u <= '9') {
                entry = DEFAULT_FONT_NUMERIC;
            } else {
                entry = DEFAULT_FONT_HANKAKU;
            }
            const DEFAULT_FONT_ENTRY& chosen = pFonts->m_Entries[entry];
            // A gaiji character depends on its own face for its shape, so neither face nor italic
            // is replaced.
            if (!std::strstr(m_Layout.lf.lfFaceName, "Orvane Gaiji")) {
                SetFaceFromName(chosen.lf.lfFaceName, pUndo);
                SetItalic(chosen.italic, pUndo);
            }
            return;
        }
        for (int i = 0, n = GetChildCount(); i < n; i++)
            if (CEditNode* c = GetEditChild(i)) c->ApplyDefaultFonts(pFonts, pUndo);
    } catch (...) {
    }
}
