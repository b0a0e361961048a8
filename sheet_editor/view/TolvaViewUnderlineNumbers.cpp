// Underline serial numbers of the sheet view: a selection numbered and underlined, its numbers
// released, and the numbering format edited in its dialog, which also keeps the application's
// defaults.
#include "gui/NumberingSettingsDlg.h"
#include "model/draw/Caret.h"
#include "model/edit/EditNode.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/SheetTypes.h"
#include "platform/afxwin/CmdTarget.h"
#include "sheet_editor/view/CaretPlaces.h"
#include "sheet_editor/view/NumberingDefaults.h"
#include "sheet_editor/view/TolvaView.h"
#include "sheet_editor/view/UnderlineSetters.h"

namespace {

// Numbering stays out of text boxes, page breaks, in-text answers, numbered underlines, the name
// field and formulas.
BOOL IsNumberingRefused(CEditNode* pCaretNode) {
    for (DWORD code : {NodeCode::EditGai, NodeCode::EditKaiPage, NodeCode::EditKasen, NodeCode::EditKimeiran})
        if (pCaretNode->FindEnclosing(code)) return TRUE;
    return pCaretNode->HasAncestorBits(NodeBits::InlineAnswer | NodeBits::Formula);
}

BOOL IsLineBreak(CEditNode* n) {
    return (NodeTypeOf(n) & NodeBits::LineBreak) != 0;
}

// The selected range [*pFirst, *pLast] that may be numbered: in an allowed place, and without a
// line break but the one that may end it.
BOOL GetNumberableRange(CEditCaret& caret, int* pFirst, int* pLast) {
    // Both ends must be set: a caret without an anchor selects nothing, and every command here
    // then does nothing.
    if (!caret.m_pNode || !caret.m_pAnchor) return FALSE;
    // A formula around either end refuses the range; the other refused places are looked for
    // around the caret end.
    if (IsNumberingRefused(caret.m_pNode) || caret.m_pAnchor->HasAncestorBits(NodeBits::Formula))
        return FALSE;
    if (!GetSelectedChildren(&caret, pFirst, pLast)) return FALSE;
    CEditNode* parent = caret.m_pNode->GetEditParent();
    // A line break passes as the last child of the range unless it is child 0 of its parent. Range
    // 2..5 with a break at 5 is accepted, with a break at 3 refused, and so is range 0..0 holding
    // just a break.
    for (int i = *pFirst; i <= *pLast; ++i)
        if (IsLineBreak(parent->GetEditChild(i)) && !(i == *pLast && i >= 1)) return FALSE;
    return TRUE;
}

// Relies on a range that GetNumberableRange has accepted: the caret's node and its parent are used
// here without a test.
BOOL RangeHasNumbers(CEditCaret& caret, int nFirst, int nLast) {
    CEditNode* parent = caret.m_pNode->GetEditParent();
    for (int i = nFirst; i <= nLast; ++i) {
        CEditNode* c = parent->GetEditChild(i);
        if (!IsLineBreak(c) && c->m_BangoAttr.m_type >= 1) return TRUE;
    }
    return FALSE;
}

// The numbering's change on every node of the range but its line breaks, in one undo group.
void NumberRange(CTolvaView* pView, int nFirst, int nLast,
                 const std::function<void(CEditNode*, CEditUndoList*)>& set) {
    // The range is already held as child indexes, so the selection can be dropped before the edit;
    // first and last must therefore be read before this call.
    pView->GetCaret().ClearAnchor();
    pView->RunEdit(
        [&](CEditCaret* caret, CEditUndoList* group) {
            CEditNode* parent = caret->m_pNode->GetEditParent();
            // The child count is read again on each pass, so an index past the parent's last child
            // ends the loop instead of being fetched.
            for (int i = nFirst; i <= nLast && i < parent->GetChildCount(); ++i) {
                CEditNode* c = parent->GetEditChild(i);
                // Line breaks are flagged for layout too; just the numbering change passes over
                // them.
                c->m_Layout.bRelayout = 1;
                if (!IsLineBreak(c)) set(c, group);
            }
            return TRUE;
        },
        EDIT_RELAYOUT_BY_HINT);
}

} // namespace

// Each argument falls back to the application's defaults on its own when null. The range is tested
// again here, so callers need not do it, and a refused range changes nothing.
void CTolvaView::InsertUnderlineNumber(const CBangoAttr* pFormat, const CDecorationAttr* pDecoration) {
    int first, last;
    if (!GetNumberableRange(m_Caret, &first, &last)) return;
    const UNDERLINE_NUMBER_DEFAULTS& defaults = GetUnderlineNumberDefaults();
    const CBangoAttr& format = pFormat ? *pFormat : defaults.format;
    const CDecorationAttr& decoration = pDecoration ? *pDecoration : defaults.decoration;
    const LINE_CHOICE line{decoration.m_underlineKind, decoration.m_underlineWidth};
    // One number for the whole range: a given format puts its fixed number on each node, while the
    // defaults always give -1, the value that stands for no start number in the settings too.
    const int forced = pFormat ? pFormat->m_fixedNumber : -1;
    // The lambda refers to locals of this call, so the edit has to run it before NumberRange
    // returns.
    NumberRange(this, first, last, [&](CEditNode* c, CEditUndoList* group) {
        c->SetSerialStyle(format.m_type, group);
        c->SetSerialFontSize(format.m_size, group);
        c->SetSerialFace(format.m_face, group);
        c->SetSerialNumber(forced, group);
        // Reads the style back from the node, so SetSerialStyle must come first. Any style but
        // BANGO_STRING gets an empty text, which clears a label left from an earlier numbering.
        c->SetSerialText(c->m_BangoAttr.m_type == BANGO_STRING ? format.m_text.GetString() : u"", group);
        SetNodeUnderline(c, line, RUBY_BLOCK_UNDERLINE, group);
    });
}

void CTolvaView::OnInsertUnderlineNumber() {
    InsertUnderlineNumber(nullptr, nullptr);
}

void CTolvaView::OnReleaseUnderlineNumber() {
    int first, last;
    if (!GetNumberableRange(m_Caret, &first, &last)) return;
    NumberRange(this, first, last, [](CEditNode* c, CEditUndoList* group) {
        // Release sets the style and the underline; this function makes no call for the size,
        // face, number or text.
        c->SetSerialStyle(BANGO_NONE, group);
        SetNodeUnderline(c, LINE_CHOICE{0, 0}, RUBY_BLOCK_UNDERLINE, group);
    });
}

// --- the settings ---

INT_PTR CTolvaView::UnderlineNumberSettings() {
    CBangoAttr format;
    CDecorationAttr decoration;
    // Stays null when no range can be numbered. The dialog still opens then, showing the defaults,
    // and OK can still change them although nothing is inserted.
    CEditNode* sample = nullptr;
    int first, last;
    if (GetNumberableRange(m_Caret, &first, &last)) {
        CEditNode* parent = m_Caret.m_pNode->GetEditParent();
        sample = parent->GetEditChild(first);
        // Just the two ends are looked at: when the first node has no number the last one is
        // taken, and numbers between them do not count.
        if (sample->m_BangoAttr.m_type <= 0) sample = parent->GetEditChild(last);
    }
    UNDERLINE_NUMBER_DEFAULTS& defaults = GetUnderlineNumberDefaults();
    const BOOL bNew = !sample || sample->m_BangoAttr.m_type < 1;
    if (bNew) {
        // Copies are edited, so a cancelled dialog leaves the defaults as they were.
        format.Copy(defaults.format);
        decoration.Copy(defaults.decoration);
    } else {
        // The numbering at the caret, with the underline its kind carries.
        format.Copy(sample->m_BangoAttr);
        // A kanbun block's underline is read from its shading attributes, any other node's from
        // its decoration attributes. Kind and width are all that is taken over.
        const BOOL kanbun = NodeTypeOf(sample) == NodeCode::EditKan;
        decoration.m_underlineKind =
            kanbun ? sample->m_ShadingAttr.m_beforeKind : sample->m_DecorationAttr.m_underlineKind;
        decoration.m_underlineWidth =
            kanbun ? sample->m_ShadingAttr.m_beforeWidth : sample->m_DecorationAttr.m_underlineWidth;
    }
    const INT_PTR result = RunNumberingSettingsDlg(&format, &decoration, bNew);
    if (result != IDOK) return result;
    InsertUnderlineNumber(&format, &decoration);
    // A custom label belongs to its text alone.
    if (format.m_type != BANGO_STRING) {
        defaults.format.Copy(format);
        // A start number serves this one insertion. After a start of 5 the defaults hold -1, so
        // the dialog opens with 0 the next time it shows them.
        defaults.format.m_fixedNumber = -1;
        defaults.format.m_text.Empty();
        defaults.decoration.Copy(decoration);
    }
    return result;
}

void CTolvaView::OnUnderlineNumberSettings() {
    UnderlineNumberSettings();
}

INT_PTR CTolvaView::RunNumberingSettingsDlg(CBangoAttr* pFormat, CDecorationAttr* pDecoration, BOOL bNew) {
    CNumberingSettingsDlg dialog(this);
    dialog.m_bRestricted = bNew;
    dialog.m_nLineStyle =
        LineListPosition(LINE_CHOICE{pDecoration->m_underlineKind, pDecoration->m_underlineWidth});
    const int style = pFormat->m_type;
    // The dialog counts kinds from 0 and the styles from 1, so a style s within the bounds shows
    // as s - 1 and comes back as s after OK. A style below BANGO_MARU shows as kind 0, one above
    // BANGO_STRING as the custom label.
    dialog.m_nKind = style < BANGO_MARU ? 0 : style > BANGO_STRING ? BANGO_STRING - 1 : style - 1;
    if (style == BANGO_STRING) dialog.m_strCustomText = CString(pFormat->m_text.GetString());
    // The dialog shows 0 for no start number: -1 becomes 0 here and 0 becomes -1 again after OK.
    dialog.m_nStartNumber = pFormat->m_fixedNumber > 0 ? pFormat->m_fixedNumber : 0;
    dialog.m_strFace = pFormat->m_face;
    dialog.m_nSize = pFormat->m_size;
    const INT_PTR result = dialog.DoModal();
    // Nothing has been written to either argument yet, so any result but IDOK leaves both
    // unchanged.
    if (result != IDOK) return result;
    const LINE_CHOICE line = LineFromListPosition(dialog.m_nLineStyle);
    pDecoration->m_underlineKind = line.nKind;
    pDecoration->m_underlineWidth = line.nWidth;
    pFormat->m_type = dialog.m_nKind + 1;
    if (pFormat->m_type == BANGO_STRING) pFormat->m_text = CStringW((LPCTSTR)dialog.m_strCustomText);
    pFormat->m_fixedNumber = dialog.m_nStartNumber > 0 ? dialog.m_nStartNumber : -1;
    pFormat->SetFace(dialog.m_strFace);
    pFormat->m_size = dialog.m_nSize;
    return result;
}

// --- update handlers ---

void CTolvaView::OnUpdateInsertUnderlineNumber(CCmdUI* pCmdUI) {
    int first, last;
    // The same test the insertion makes, so the command is enabled just where it would act.
    pCmdUI->Enable(GetNumberableRange(m_Caret, &first, &last));
}

void CTolvaView::OnUpdateReleaseUnderlineNumber(CCmdUI* pCmdUI) {
    int first, last;
    // The order matters: first and last are set only once GetNumberableRange has succeeded.
    pCmdUI->Enable(GetNumberableRange(m_Caret, &first, &last) && RangeHasNumbers(m_Caret, first, last));
}
