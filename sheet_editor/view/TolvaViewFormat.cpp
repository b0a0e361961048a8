// Character and paragraph formats of the sheet view: the style toggles, the line, colour and
// hatching pickers on the selection and the caret's input format, and the line alignments.
#include "model/draw/Caret.h"
#include "model/edit/EditNode.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditContainer.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/EditSentence.h"
#include "model/sheet/SheetTypes.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditKunten.h"
#include "platform/afxwin/CmdTarget.h"
#include "sheet_editor/view/CaretPlaces.h"
#include "sheet_editor/view/EditCommandIds.h"
#include "sheet_editor/view/FormatChoices.h"
#include "sheet_editor/view/TolvaView.h"
#include "sheet_editor/view/UnderlineSetters.h"

#include <functional>

namespace {

// One matching bit is enough, so a mask of several bits works as an "or". A test that needs two
// bits together has to ask twice, as IsMathChar does.
BOOL HasAnyBit(CEditNode* n, DWORD bits) {
    return (NodeTypeOf(n) & bits) != 0;
}

BOOL IsMathChar(CEditNode* n) {
    return HasAnyBit(n, NodeBits::Character) && HasAnyBit(n, NodeBits::Formula);
}

// Which characters of the selection a setter reaches: the selected characters, formula characters
// among them or not, and the characters of a furigana group's base.
struct CHAR_REACH {
    // Concerns formula characters that are themselves selected; those inside a furigana base are
    // decided by mathInBase.
    bool mathChars;
    // When false, a selected node that is not a character is left alone entirely.
    bool rubyBase;
    // Has an effect only together with rubyBase, since it is merely passed on to ForRubyBaseChars.
    bool mathInBase;
};
const CHAR_REACH kFontReach{true, true, false};    // bold, italic
const CHAR_REACH kStrikeReach{false, true, true};  // strike-through
const CHAR_REACH kColorReach{true, true, true};    // text and background colour
const CHAR_REACH kPlainReach{false, true, false};  // hatching, widths, scripts
const CHAR_REACH kFrameReach{false, false, false}; // frame line

// A null node is accepted and visits nothing. The child count is read again on every round.
void ForEachChild(CEditNode* n, const NODE_VISIT& visit) {
    for (int i = 0; n && i < n->GetChildCount(); ++i) visit(n->GetEditChild(i));
}

// A formula character that the reach leaves out is dropped here and is not tried as a furigana
// group. The second branch is for nodes without the character bit.
void ForReachedChars(CEditNode* n, CHAR_REACH reach, const NODE_VISIT& visit) {
    if (HasAnyBit(n, NodeBits::Character)) {
        if (reach.mathChars || !IsMathChar(n)) visit(n);
    } else if (reach.rubyBase) {
        ForRubyBaseChars(n, reach.mathInBase, visit);
    }
}

// Bold and italic also reach the main text of a kanbun block and all of an in-text answer. A
// kanbun block without its main text ends the walk there.
BOOL ForFontTargets(CEditNode* n, const NODE_VISIT& set) {
    // The result is the step result that ApplyToSelection expects: FALSE stops the walk over the
    // selection, TRUE goes on to the next selected child.
    switch (NodeTypeOf(n)) {
    case NodeCode::EditKan: {
        CEditNode* main = static_cast<CEditKan*>(n)->GetPart1();
        if (!main) return FALSE;
        ForEachChild(main, set);
        return TRUE;
    }
    case NodeCode::EditCyukai:
        ForEachChild(n, set);
        return TRUE;
    default:
        ForReachedChars(n, kFontReach, set);
        return TRUE;
    }
}

// The common end of the character commands: with a selection, every selected child of the caret
// node's parent is handed to the step (which says whether the walk goes on) in one undo group;
// the document counts as modified even when nothing changed.
void ApplyToSelection(CTolvaView* pView, const std::function<BOOL(CEditNode*, CEditUndoList*)>& step,
                      BOOL bColorRange = FALSE) {
    CEditCaret& caret = pView->GetCaret();
    if (!caret.m_pAnchor || !caret.m_pNode) return;
    int first, last;
    if (bColorRange) {
        // The text colour takes the two indexes as they are, the later one reduced by one.
        CEditNode* parent = caret.m_pNode->GetEditParent();
        // Indexes can only be compared among children of one parent, so an anchor in another
        // container ends the command before an edit is started.
        if (!parent || caret.m_pAnchor->GetParent() != parent) return;
        // The order of anchor and caret does not matter: 2 and 5, either way round, give first = 2
        // and last = 4, because the later index is the first one outside the range. The test on
        // last keeps it from becoming -1.
        const int a = caret.m_pAnchor->GetIndexInParent(), c = caret.m_pNode->GetIndexInParent();
        first = a < c ? a : c;
        last = a < c ? c : a;
        if (last > 0) --last;
    } else if (!GetSelectedChildren(&caret, &first, &last)) {
        return;
    }
    // The edit function refers to the local range and to the caller's step, so it must not be kept
    // beyond this call.
    pView->RunEdit(
        [&](CEditCaret* pCaret, CEditUndoList* group) {
            CEditNode* parent = pCaret->m_pNode->GetEditParent();
            // The range includes last. The child count is checked on each round, so a step that
            // shortens the parent cannot lead the loop past its end. When a step stops the walk,
            // the children already handled keep their change.
            for (int i = first; parent && i <= last && i < parent->GetChildCount(); ++i)
                if (!step(parent->GetEditChild(i), group)) break;
            return TRUE;
        },
        EDIT_RELAYOUT_BY_HINT);
}

void ApplyToChars(CTolvaView* pView, CHAR_REACH reach,
                  const std::function<void(CEditNode*, CEditUndoList*)>& set) {
    // The step returns TRUE for every child, so the whole range is walked, even where the reach
    // lets nothing through.
    ApplyToSelection(pView, [&](CEditNode* n, CEditUndoList* group) {
        ForReachedChars(n, reach, [&](CEditNode* c) { set(c, group); });
        return TRUE;
    });
}

void ApplyFontStyle(CTolvaView* pView, const std::function<void(CEditNode*, CEditUndoList*)>& set) {
    // Hands on the result of ForFontTargets instead of a fixed TRUE, so here a kanbun block
    // without main text does end the walk.
    ApplyToSelection(pView, [&](CEditNode* n, CEditUndoList* group) {
        return ForFontTargets(n, [&](CEditNode* c) { set(c, group); });
    });
}

// The node before the caret, or the caret node at the start of its container.
CEditNode* NodeBeforeCaret(CEditNode* pCaretNode) {
    // Uses the caret node without a test, so callers have to rule out a null one first.
    CEditNode* prev = static_cast<CEditNode*>(pCaretNode->GetPrevSibling());
    return prev ? prev : pCaretNode;
}

// The line break that ends the caret's line, when the caret stands in a container.
CEditCR* CaretLineBreak(CEditNode* pCaretNode) {
    if (!pCaretNode) return nullptr;
    CEditNode* parent = pCaretNode->GetEditParent();
    CEditContainer* container =
        HasAnyBit(parent, NodeBits::Container) ? dynamic_cast<CEditContainer*>(parent) : nullptr;
    // Null stands for no caret node, a parent that is not a container, or a break that is not a
    // CEditCR. Callers therefore have to test the result.
    return container ? dynamic_cast<CEditCR*>(container->GetLineBreakFrom(pCaretNode)) : nullptr;
}

// Gives the same numbers that the alignment handlers pass to AlignLines; the two have to be
// changed together, or the menu checks the wrong item. Left and top have no case of their own and
// get 0 from the default.
int AlignmentOf(UINT nID) {
    switch (nID) {
    case ID_ALIGN_RIGHT:
    case ID_ALIGN_BOTTOM:
        return 2;
    case ID_ALIGN_CENTER:
        return 1;
    case ID_ALIGN_JUSTIFY:
        return 3;
    case ID_ALIGN_DISTRIBUTE:
        return 4;
    case ID_BULLETS:
        return 5;
    default:
        return 0;
    }
}

} // namespace

// --- style toggles: the input format first, then the selection ---

void CTolvaView::OnBold() {
    LOGFONTA& font = m_Caret.m_InputFont;
    // The input format alone decides the new state, so a selection of mixed weights becomes
    // uniform. Any weight other than FW_BOLD counts as not bold: 400 turns into 700, and 700 goes
    // back to 400.
    const BOOL bold = font.lfWeight != FW_BOLD;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    ApplyFontStyle(this, [bold](CEditNode* c, CEditUndoList* group) { c->SetBold(bold, group); });
}

void CTolvaView::OnItalic() {
    LOGFONTA& font = m_Caret.m_InputFont;
    // Any non-zero value counts as on, and the field is brought back to exactly 0 or 1.
    font.lfItalic = font.lfItalic ? 0 : 1;
    const int italic = font.lfItalic;
    ApplyFontStyle(this, [italic](CEditNode* c, CEditUndoList* group) { c->SetItalic(italic, group); });
}

void CTolvaView::OnCondensed() {
    int& stretch = m_Caret.m_InputFontAttr.m_stretch;
    // One field holds both widths: 0 normal, 1 condensed, 2 expanded. They exclude each other, so
    // pressing this at 2 gives 1 and switches condensed on, while pressing it at 1 gives 0.
    stretch = stretch == 1 ? 0 : 1;
    const BOOL on = stretch == 1;
    ApplyToChars(this, kPlainReach,
                 [on](CEditNode* c, CEditUndoList* group) { c->SetCondensedWidth(on, group); });
}

void CTolvaView::OnExpanded() {
    int& stretch = m_Caret.m_InputFontAttr.m_stretch;
    // The mirror of OnCondensed on the same field: 0 or 1 becomes 2, and 2 becomes 0.
    stretch = stretch == 2 ? 0 : 2;
    const BOOL on = stretch == 2;
    ApplyToChars(this, kPlainReach, [on](CEditNode* c, CEditUndoList* group) { c->SetFlatWidth(on, group); });
}

void CTolvaView::OnSubscript() {
    int& position = m_Caret.m_InputScript.m_position;
    // Subscript and superscript share this field. Choosing one while the other is on switches
    // straight over; choosing the same one again returns to normal.
    position = position == ATTR_SCRIPT_SUB ? ATTR_SCRIPT_NORMAL : ATTR_SCRIPT_SUB;
    const BOOL on = position == ATTR_SCRIPT_SUB;
    ApplyToChars(this, kPlainReach, [on](CEditNode* c, CEditUndoList* group) { c->SetSubscript(on, group); });
}

void CTolvaView::OnSuperscript() {
    int& position = m_Caret.m_InputScript.m_position;
    position = position == ATTR_SCRIPT_SUPER ? ATTR_SCRIPT_NORMAL : ATTR_SCRIPT_SUPER;
    const BOOL on = position == ATTR_SCRIPT_SUPER;
    ApplyToChars(this, kPlainReach,
                 [on](CEditNode* c, CEditUndoList* group) { c->SetSuperscript(on, group); });
}

// The checks follow the caret's input format and not the selected characters, in line with the
// toggles, which also start from it. An id without a case is shown unchecked.
void CTolvaView::OnUpdateCharStyle(CCmdUI* pCmdUI) {
    BOOL checked = FALSE;
    switch (pCmdUI->m_nID) {
    case ID_FORMAT_BOLD:
        checked = m_Caret.m_InputFont.lfWeight > FW_NORMAL;
        break;
    case ID_FORMAT_ITALIC:
        checked = m_Caret.m_InputFont.lfItalic != 0;
        break;
    case ID_FORMAT_CONDENSED:
        checked = m_Caret.m_InputFontAttr.m_stretch == 1;
        break;
    case ID_FORMAT_EXPANDED:
        checked = m_Caret.m_InputFontAttr.m_stretch == 2;
        break;
    case ID_FORMAT_SUBSCRIPT:
        checked = m_Caret.m_InputScript.m_position == ATTR_SCRIPT_SUB;
        break;
    case ID_FORMAT_SUPERSCRIPT:
        checked = m_Caret.m_InputScript.m_position == ATTR_SCRIPT_SUPER;
        break;
    }
    pCmdUI->SetCheck(checked ? 1 : 0);
}

// --- the pickers ---

void CTolvaView::OnUnderlineStyle(UINT nID) {
    const LINE_CHOICE line = LinePickerChoice(nID, ID_UNDERLINE_FIRST, LINE_CHOICE{0, 0});
    // Removing an underline removes its serial number too.
    const BOOL none = line.nKind == 0;
    ApplyToSelection(this, [line, none](CEditNode* n, CEditUndoList* group) {
        // The callback writes into the same undo group as the underline, so line and serial number
        // belong to one undo step.
        SetNodeUnderline(n, line, RUBY_CHAR_UNDERLINE, group, [&](CEditNode* touched) {
            if (none) touched->SetSerialStyle(0, group);
        });
        return TRUE;
    });
}

void CTolvaView::OnStrikeoutStyle(UINT nID) {
    const LINE_CHOICE line = LinePickerChoice(nID, ID_STRIKEOUT_FIRST, LINE_CHOICE{0, 0});
    // The strike-through is not stored in the input format, so without a selection the pick has no
    // effect: ApplyToSelection returns before any edit.
    ApplyToChars(this, kStrikeReach, [line](CEditNode* c, CEditUndoList* group) {
        c->SetStrikeKind(line.nKind, group);
        c->SetStrikeWidth(line.nWidth, group);
    });
}

void CTolvaView::OnFrameLineStyle(UINT nID) {
    const LINE_CHOICE line = LinePickerChoice(nID, ID_FRAME_LINE_FIRST, LINE_CHOICE{0, 1});
    // Stored before the selection is looked at, so the pick holds for the caret even when nothing
    // is selected.
    m_Caret.m_InputShading.m_borderKind = line.nKind;
    m_Caret.m_InputShading.m_borderWidth = line.nWidth;
    ApplyToChars(this, kFrameReach, [line](CEditNode* c, CEditUndoList* group) {
        c->SetBorderKind(line.nKind, group);
        c->SetBorderWidth(line.nWidth, group);
    });
}

void CTolvaView::OnTextColor(UINT nID) {
    const COLORREF color = PickerColor(nID, ID_TEXT_COLOR_FIRST);
    m_Caret.m_InputColor.m_color = color;
    // Calls ApplyToSelection directly because ApplyToChars has no way to ask for the colour range.
    // The reach is the same as for the background colour.
    ApplyToSelection(
        this,
        [color](CEditNode* n, CEditUndoList* group) {
            ForReachedChars(n, kColorReach, [&](CEditNode* c) { c->SetTextColor(color, group); });
            return TRUE;
        },
        TRUE);
}

void CTolvaView::OnBackColor(UINT nID) {
    const COLORREF color = PickerColor(nID, ID_BACK_COLOR_FIRST);
    // The background colour lives in the shading part of the input format, beside the frame line's
    // kind and width.
    m_Caret.m_InputShading.m_shadingColor = color;
    ApplyToChars(this, kColorReach,
                 [color](CEditNode* c, CEditUndoList* group) { c->SetShadingColor(color, group); });
}

void CTolvaView::OnShading(UINT nID) {
    const int pattern = ShadingPickerPattern(nID);
    // Only the selection gets the pattern; the input format is left as it was.
    ApplyToChars(this, kPlainReach,
                 [pattern](CEditNode* c, CEditUndoList* group) { c->SetShadingPattern(pattern, group); });
}

void CTolvaView::OnUpdateLineButton(CCmdUI* pCmdUI) {
    // The frame line is the one line picker that writes the input format, so its button can be
    // read from there. Underline and strike-through are read from the text before the caret
    // instead.
    if (pCmdUI->m_nID == ID_FRAME_LINE_BUTTON) {
        pCmdUI->SetCheck(m_Caret.m_InputShading.m_borderKind != 0 ? 1 : 0);
        return;
    }
    if (!m_Caret.m_pNode) return;
    const CDecorationAttr& line = NodeBeforeCaret(m_Caret.m_pNode)->m_DecorationAttr;
    // Every id other than the frame and underline buttons is answered with the strike-through.
    const int kind = pCmdUI->m_nID == ID_UNDERLINE_BUTTON ? line.m_underlineKind : line.m_lineThroughKind;
    pCmdUI->SetCheck(kind != 0 ? 1 : 0);
}

// --- line alignment ---

void CTolvaView::AlignLines(int nAlignment) {
    if (!m_Caret.m_pNode) return;
    RunEdit(
        [&](CEditCaret* caret, CEditUndoList* group) {
            // Unlike the character commands, this edit reports whether anything really changed.
            BOOL changed = FALSE;
            auto align = [&](CEditCR* cr) {
                // A line that already has the alignment is skipped, so it adds nothing to the undo
                // group and leaves the result FALSE.
                if (!cr || cr->GetAlignment() == nAlignment) return;
                cr->SetAlignment(nAlignment, group);
                changed = TRUE;
            };
            if (!caret->m_pAnchor) {
                align(CaretLineBreak(caret->m_pNode));
                return changed;
            }
            int first, last;
            if (!GetSelectedChildren(caret, &first, &last)) return FALSE;
            CEditNode* parent = caret->m_pNode->GetEditParent();
            CEditCR* done = nullptr;
            for (int i = first; i <= last && i < parent->GetChildCount(); ++i) {
                CEditNode* child = parent->GetEditChild(i);
                // Lines are found through their characters; other selected nodes are passed over
                // and do not bring in a line by themselves.
                if (!HasAnyBit(child, NodeBits::Character)) continue;
                CEditCR* cr = CaretLineBreak(child);
                // Neighbouring characters of a line lead to the same break, so ten selected
                // characters of one line align it once. Remembering just the last break is enough
                // because the children are walked in order. A null break at the start equals the
                // initial value and is skipped too.
                if (cr == done) continue;
                done = cr;
                align(cr);
            }
            return changed;
        },
        EDIT_RELAYOUT_BY_HINT);
}

void CTolvaView::OnAlignLeft() {
    // Left (top) belongs to paragraphs alone: a text box keeps its alignment.
    if (!m_Caret.m_pNode || !m_Caret.m_pNode->FindEnclosing(NodeCode::EditSentence)) return;
    AlignLines(0);
}

void CTolvaView::OnAlignTop() {
    // Left and top are the same stored value, 0. Going through OnAlignLeft also keeps its
    // paragraph test.
    OnAlignLeft();
}

void CTolvaView::OnAlignRight() {
    AlignLines(2);
}

void CTolvaView::OnAlignBottom() {
    // Right and bottom are likewise one value, 2.
    OnAlignRight();
}

void CTolvaView::OnAlignCenter() {
    AlignLines(1);
}

void CTolvaView::OnAlignJustify() {
    AlignLines(3);
}

void CTolvaView::OnAlignDistribute() {
    AlignLines(4);
}

void CTolvaView::OnBullets() {
    // Bullets are stored as an alignment value. Switching them on replaces the line's alignment,
    // choosing an alignment removes them, and choosing bullets again changes nothing.
    AlignLines(5);
}

void CTolvaView::OnUpdateAlignment(CCmdUI* pCmdUI) {
    const UINT id = pCmdUI->m_nID;
    // Looks at the caret's own line even when a selection spans several. Without a line break to
    // ask, the item is unchecked.
    CEditCR* cr = CaretLineBreak(m_Caret.m_pNode);
    pCmdUI->SetCheck(cr && cr->GetAlignment() == AlignmentOf(id) ? 1 : 0);
    const BOOL vertical = m_Mapper.m_bVertical;
    // Both ids of a pair get the same text and the same check. With alignment 2 in vertical
    // writing, right and bottom are both checked and both read 下寄せ. The other items keep their
    // text.
    if (id == ID_ALIGN_LEFT || id == ID_ALIGN_TOP)
        pCmdUI->SetText(CString(vertical ? u"上寄せ" : u"左寄せ"));
    else if (id == ID_ALIGN_RIGHT || id == ID_ALIGN_BOTTOM)
        pCmdUI->SetText(CString(vertical ? u"下寄せ" : u"右寄せ"));
}
