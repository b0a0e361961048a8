/*
 * Chooses the node that lends its character format to the next typed character and copies that
 * format into the caret. SyncCaretState drives it: it reads box and type from the caret node, asks
 * FindCaretFormatSource for a source, then applies the default font or calls TakeNodeFormat. A
 * null source without the default flag leaves the input format as it was.
 */
#include "sheet_editor/view/CaretFormat.h"

#include "model/draw/Caret.h"
#include "model/draw/DefaultFonts.h"
#include "model/edit/EditNode.h"
#include "model/sheet/SheetTypes.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditKunten.h"

namespace {

BOOL HasBits(CEditNode* pNode, DWORD bits) {
    return (NodeTypeOf(pNode) & bits) != 0;
}

// A line break, say: a character the caret stops at that is no text of its own.
BOOL IsCaretStopCharacter(CEditNode* pNode) {
    return HasBits(pNode, NodeBits::Character) && pNode->IsCaretStop();
}

// Node kinds a backward search may stop at; siblings with none of these bits are passed over.
const DWORD kFormatCarriers = NodeBits::Character | NodeBits::Container | NodeBits::Formula;

CEditNode* PrevSibling(CEditNode* pNode) {
    return static_cast<CEditNode*>(pNode->GetPrevSibling());
}

} // namespace

BOOL IsSheetCharacter(CEditNode* pNode) {
    const DWORD type = NodeTypeOf(pNode);
    return pNode && (type & NodeBits::DocumentNode) && !(type & NodeBits::LineBreak) &&
           pNode->IsCaretStop() && (type & NodeBits::Character);
}

CARET_FORMAT_SOURCE FindCaretFormatSource(CEditNode* pCaretNode) {
    CARET_FORMAT_SOURCE source{nullptr, FALSE};
    if (!pCaretNode) return source;
    CEditNode* prev = PrevSibling(pCaretNode);
    // True when nothing, a sheet character or another caret-stop character stands before the
    // caret; both branches below depend on it.
    const BOOL plainPrev = !prev || IsSheetCharacter(prev) || IsCaretStopCharacter(prev);

    if (HasBits(pCaretNode, NodeBits::Character)) {
        if (IsSheetCharacter(prev)) {
            source.pNode = prev;
        } else if (plainPrev) {
            source.pNode = pCaretNode; // start of a paragraph, or right after a line break
        } else {
            // Something else stands before the caret, so the search goes back to the nearest
            // carrier; with none, the caret node lends its own format.
            for (CEditNode* n = prev; n && !source.pNode; n = PrevSibling(n))
                if (HasBits(n, kFormatCarriers)) source.pNode = n;
            if (!source.pNode) source.pNode = pCaretNode;
        }
        // Checked after the choice, so it covers whichever way the block was reached.
        if (NodeTypeOf(source.pNode) == NodeCode::EditKan) {
            source.pNode = nullptr;
            source.bDefaultFont = TRUE;
        }
        return source;
    }

    // Before a picture, table or other object the input format follows the text before it only
    // when something other than a plain character stands there.
    if (plainPrev) return source;
    for (CEditNode* n = prev; n; n = PrevSibling(n)) {
        // Tested ahead of the carrier bits: here the block lends the format of the first caret
        // stop in its part 1. Without one the source stays null, and the search still ends.
        if (NodeTypeOf(n) == NodeCode::EditKan) {
            CEditNode* main = static_cast<CEditKan*>(n)->GetPart1();
            source.pNode = main ? main->GetFirstLeafStop() : nullptr;
            break;
        }
        if (HasBits(n, kFormatCarriers)) {
            source.pNode = n;
            break;
        }
    }
    return source;
}

void TakeNodeFormat(CEditCaret* pCaret, CEditNode* pNode) {
    if (!pCaret || !pNode) return;
    pCaret->m_InputFont = pNode->m_Layout.lf;
    pCaret->m_InputColor.Copy(pNode->m_ColorAttr);
    pCaret->m_InputShading = pNode->m_ShadingAttr;
}

BOOL SyncCaretState(CEditCaret* pCaret, BOOL bTakeFormat, BOOL bVertical, VIEW_CARET_BOX* pBox) {
    if (!pCaret || !pCaret->m_pNode) return FALSE;
    CEditNode* node = pCaret->m_pNode;
    const RECT& rc = node->m_Layout.rcNode;
    if (pBox) *pBox = VIEW_CARET_BOX{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    pCaret->m_nLastFormatType = node->GetType();
    if (!bTakeFormat) return TRUE;
    const CARET_FORMAT_SOURCE source = FindCaretFormatSource(node);
    // Replaces the font only; input colour and shading keep their values.
    if (source.bDefaultFont)
        GetDefaultFont(&pCaret->m_InputFont, bVertical ? 1 : 0);
    else
        TakeNodeFormat(pCaret, source.pNode);
    return TRUE;
}
