// The character formats of the format bar and its drop-down menus: bold and italic, face and
// size (undoable), the lines, colours and hatching (not), the font defaults and the numbered
// underline. Each sets the caret's input format and, with a selection, the selected children.
#include "formula_editor/view/FontDefaultSheet.h"
#include "formula_editor/view/NessikView.h"
#include "gui/FontBoxBar.h"
#include "gui/NumberingSettingsDlg.h"
#include "model/core/FormatAttr.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"
#include "model/edit/EditNode.h"
#include "model/edit/EditUndo.h"
#include "model/formula/EditMathContainer.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditKunten.h"
#include "model/textparts/EditRuby.h"
#include "platform/afxwin/AfxWin.h"

#include <cstdlib>
#include <cstring>

// An optional hook, called after new font defaults have been accepted. It may stay empty, so it is
// tested before the call.
std::function<void()> CNessikView::s_saveSettings;
// The numbering format that the next insertion without a dialog uses. Null is allowed:
// NumberFormat() then supplies an object of its own.
CBangoAttr* CNessikView::s_pNumberFormat = nullptr;
// The underline that goes with that format, reached through NumberUnderline() with the same
// fallback.
CDecorationAttr* CNessikView::s_pNumberUnderline = nullptr;

namespace {

const UINT kFormatBarId = 135;

DWORD TypeOf(const CEditNode* pNode) {
    return pNode ? (DWORD)pNode->GetType() : 0;
}

BOOL Has(const CEditNode* pNode, DWORD bits) {
    return (TypeOf(pNode) & bits) != 0;
}

// A formula character carries both bits, so the Character bit alone does not tell text from
// formula.
BOOL IsPlainChar(const CEditNode* pNode) {
    return Has(pNode, NodeBits::Character) && !Has(pNode, NodeBits::Formula);
}

BOOL FaceContains(const LOGFONTA& lf, const char* text) {
    // A LOGFONT face can fill its array without a terminating zero. The copy is one byte longer
    // and zeroed, so strstr stops inside it.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    return std::strstr(face, text) != nullptr;
}

// The characters of a furigana group's base; plain ones only when asked.
void ForBaseChars(CEditNode* pRuby, BOOL bPlainOnly, const std::function<void(CEditNode*)>& visit) {
    // The base is expected as child 0. A group without children, or with something else in that
    // place, is passed over without a visit.
    CEditNode* base = pRuby->GetChildCount() > 0 ? pRuby->GetEditChild(0) : nullptr;
    if (TypeOf(base) != NodeCode::EditRubyBase) return;
    for (int i = 0; i < base->GetChildCount(); ++i) {
        CEditNode* c = base->GetEditChild(i);
        if (bPlainOnly ? IsPlainChar(c) : Has(c, NodeBits::Character)) visit(c);
    }
}

// The (kind, width) of a line command of a nine-command range from "none".
struct LineStyle {
    int kind, width;
};
// The offset from the range's first command picks the entry: with 32937 as the first, 32940 is
// offset 3 and gives kind 1, width 3. The remainder keeps the index inside the nine entries.
LineStyle LineOfCommand(UINT nID, UINT nFirst, int noneWidth) {
    static const LineStyle lines[9] = {{0, 0}, {1, 1}, {2, 1}, {1, 3}, {3, 1},
                                       {4, 1}, {5, 1}, {6, 1}, {7, 1}};
    LineStyle line = lines[(nID - nFirst) % 9];
    // The "none" entry has kind 0 for every caller, but the width stored with it differs: the
    // frame line asks for 1, the underline and the strikeout for 0.
    if (nID == nFirst) line.width = noneWidth;
    return line;
}

// COLORREF holds blue, green and red from the high byte down, so 0x0000FF is red and 0xFF0000 is
// blue. The order must follow the colour commands, because the index is the command's offset in
// its range.
const COLORREF kColours[16] = {0x000000, 0xC0C0C0, 0x808080, 0xFFFFFF, 0x000080, 0x0000FF,
                               0x800080, 0xFF00FF, 0x008000, 0x00FF00, 0x008080, 0x00FFFF,
                               0x800000, 0xFF0000, 0x808000, 0xFFFF00};
// なし, ４５度右下がり, 水平と垂直のクロス, ４５度のクロス, ４５度右上がり, 水平, 垂直
const int kHatches[7] = {255, 4, 5, 6, 3, 1, 2};

// The numbering dialog's line list: single, double, thick, dashed, dotted, dash-dot,
// dash-dot-dot, wavy.
int LineChoiceOf(int kind, int width) {
    switch (kind) {
    case 2:
        return 1;
    case 4:
        return 3;
    case 3:
        return 4;
    case 5:
    case 6:
    case 7:
        return kind;
    default:
        return width == 3 ? 2 : 0;
    }
}

LineStyle LineOfChoice(int choice) {
    static const LineStyle lines[8] = {{1, 1}, {2, 1}, {1, 3}, {4, 1}, {3, 1}, {5, 1}, {6, 1}, {7, 1}};
    // A position outside the list gives the single line.
    return lines[choice >= 0 && choice < 8 ? choice : 0];
}

CBangoAttr& NumberFormat() {
    // Lives until the program ends. Callers get a reference and write through it, so what
    // UnderlineNumberSettings stores here is what OnInsertUnderlineNumber reads later.
    static CBangoAttr own;
    return CNessikView::s_pNumberFormat ? *CNessikView::s_pNumberFormat : own;
}

CDecorationAttr& NumberUnderline() {
    // Set up once, on the first call, as a single line of width 1, so a first numbering without
    // the dialog already draws a line.
    static CDecorationAttr own = [] {
        CDecorationAttr d;
        d.m_underlineKind = d.m_underlineWidth = 1;
        return d;
    }();
    return CNessikView::s_pNumberUnderline ? *CNessikView::s_pNumberUnderline : own;
}

// The underline a numbered run's node carries by its kind.
void SetNumberedUnderline(CEditNode* c, LineStyle line) {
    // The null passed to each setter stands in the place of an undo group, so these changes are
    // not recorded. A node of any other kind is left alone.
    const DWORD type = TypeOf(c);
    if (type == NodeCode::EditKan) {
        c->SetKanUnderlineKind(line.kind, nullptr);
        c->SetKanUnderlineWidth(line.width, nullptr);
    } else if (type == NodeCode::EditRuby) {
        c->SetBlockUnderlineKind(line.kind, nullptr);
        c->SetBlockUnderlineWidth(line.width, nullptr);
        // The furigana block and its base characters both carry the line, formula characters in
        // the base included, so releasing a number has to clear both.
        ForBaseChars(c, FALSE, [&](CEditNode* b) {
            b->SetUnderlineKind(line.kind, nullptr);
            b->SetUnderlineWidth(line.width, nullptr);
        });
    } else if (type & NodeBits::Character) {
        c->SetUnderlineKind(line.kind, nullptr);
        c->SetUnderlineWidth(line.width, nullptr);
    }
}

} // namespace

// --- the selection ---

// A format command with a selection ends so: the document modified, the paragraph laid out
// again, the view repainted; the container hears of it with the next change that tells it.
void CNessikView::EndFormatCommand() {
    if (CNessikDoc* doc = GetDocument()) doc->SetModifiedFlag();
    if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
    OnUpdate(nullptr, 0, nullptr);
}

BOOL CNessikView::GetSelectedChildren(int* pFirst, int* pLast) const {
    // GetSelectionRange takes a caret that is not const, hence the cast. The indexes are inclusive
    // and are to be read only after TRUE, which also assures the caller that the caret's node and
    // its parent exist.
    CEditCaret& caret = const_cast<CEditCaret&>(m_Caret);
    if (!caret.m_pAnchor || !caret.m_pNode || !caret.m_pNode->GetEditParent()) return FALSE;
    return caret.m_pNode->GetSelectionRange(&caret, pFirst, pLast);
}

// Every selected character (plain ones only when asked), the characters of a furigana group's
// base among them; then the end of a command without undo.
void CNessikView::ApplyCharacterFormat(const std::function<void(CEditNode*)>& apply, BOOL bPlainOnly) {
    int first, last;
    if (!GetSelectedChildren(&first, &last)) return;
    CEditNode* parent = m_Caret.m_pNode->GetEditParent();
    // The upper index is checked against the child count as well, so a range reaching past the
    // last child ends with it.
    for (int i = first; i <= last && i < parent->GetChildCount(); ++i) {
        CEditNode* c = parent->GetEditChild(i);
        // The furigana group is tested first because the format belongs on its base characters
        // rather than on the group node.
        if (TypeOf(c) == NodeCode::EditRuby)
            ForBaseChars(c, bPlainOnly, apply);
        else if (bPlainOnly ? IsPlainChar(c) : Has(c, NodeBits::Character))
            apply(c);
    }
    EndFormatCommand();
}

// --- bold and italic ---

// Bold and italic: each selected child that takes the style, in one undo group. The step says
// whether the command goes on.
void CNessikView::ApplyFontStyle(const std::function<BOOL(CEditNode*, CEditUndoList*)>& step) {
    int first, last;
    if (!GetSelectedChildren(&first, &last)) return;
    CEditNode* parent = m_Caret.m_pNode->GetEditParent();
    // One group for the whole selection, so a single undo reverts every child that was changed.
    CEditUndoList* group = new CEditUndoList;
    for (int i = first; i <= last && i < parent->GetChildCount(); ++i) {
        if (step(parent->GetEditChild(i), group)) continue;
        // Nothing further is set, nor laid out again.
        PushOrDelete(group);
        return;
    }
    PushOrDelete(group);
    EndFormatCommand();
}

void CNessikView::OnBold() {
    if (!m_Caret.m_pNode) return;
    // The new state comes from the caret's input format, not from the selected characters, so a
    // mixed selection becomes uniform. With no selection, the toggle affects just what is typed
    // next.
    const BOOL bold = m_Caret.m_InputFont.lfWeight != FW_BOLD;
    m_Caret.m_InputFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    ApplyFontStyle([bold](CEditNode* c, CEditUndoList* group) {
        const DWORD type = TypeOf(c);
        if (type == NodeCode::EditKan) {
            // The main text of a kanbun block; one without it ends the command.
            CEditNode* main = static_cast<CEditKan*>(c)->GetPart1();
            // FALSE makes ApplyFontStyle stop at this child; the other branches let it go on.
            if (!main) return FALSE;
            for (int k = 0; k < main->GetChildCount(); ++k) main->GetEditChild(k)->SetBold(bold, group);
        } else if (type == NodeCode::EditRuby) {
            ForBaseChars(c, TRUE, [&](CEditNode* b) { b->SetBold(bold, group); });
        } else if (type & NodeBits::Character) {
            c->SetBold(bold, group);
        }
        return TRUE;
    });
}

void CNessikView::OnItalic() {
    if (!m_Caret.m_pNode) return;
    // Toggled from the input format in the same way as bold, and captured by value for the step
    // below.
    const BYTE italic = m_Caret.m_InputFont.lfItalic ? 0 : 1;
    m_Caret.m_InputFont.lfItalic = italic;
    ApplyFontStyle([italic](CEditNode* c, CEditUndoList* group) {
        const DWORD type = TypeOf(c);
        // This node type passes the style to all its direct children, without testing their kind.
        if (type == NodeCode::EditCyukai) {
            for (int k = 0; k < c->GetChildCount(); ++k) c->GetEditChild(k)->SetItalic(italic, group);
        } else if (type == NodeCode::EditRuby) {
            ForBaseChars(c, TRUE, [&](CEditNode* b) { b->SetItalic(italic, group); });
        } else if (type & NodeBits::Character) {
            c->SetItalic(italic, group);
        }
        return TRUE;
    });
}

void CNessikView::OnUpdateBold(CCmdUI* pCmdUI) {
    // Any weight above FW_NORMAL shows as bold, not just FW_BOLD.
    pCmdUI->SetCheck(m_Caret.m_InputFont.lfWeight > FW_NORMAL ? 1 : 0);
}

void CNessikView::OnUpdateItalic(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_Caret.m_InputFont.lfItalic ? 1 : 0);
}

namespace {

// Insertion takes place before the caret's node, so the character just left of the caret is the
// previous sibling. At the start of a row there is none, and the caret's own node answers instead.
CEditNode* NodeBeforeCaret(CEditNode* pCaretNode) {
    CEditNode* prev = pCaretNode ? static_cast<CEditNode*>(pCaretNode->GetPrevSibling()) : nullptr;
    return prev ? prev : pCaretNode;
}

} // namespace

void CNessikView::OnUpdateUnderline(CCmdUI* pCmdUI) {
    CEditNode* n = NodeBeforeCaret(m_Caret.m_pNode);
    // Read from the neighbouring node, because the underline commands set no input format on the
    // caret. The frame line does, and its check mark is read from there.
    pCmdUI->SetCheck(n && n->m_DecorationAttr.m_underlineKind != 0 ? 1 : 0);
}

void CNessikView::OnUpdateStrikeout(CCmdUI* pCmdUI) {
    CEditNode* n = NodeBeforeCaret(m_Caret.m_pNode);
    pCmdUI->SetCheck(n && n->m_DecorationAttr.m_lineThroughKind != 0 ? 1 : 0);
}

void CNessikView::OnUpdateFrameLine(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_Caret.m_InputShading.m_borderKind != 0 ? 1 : 0);
}

// --- lines, colours and hatching ---

void CNessikView::OnUnderlineStyle(UINT nID) {
    if (!m_Caret.m_pNode) return;
    const LineStyle line = LineOfCommand(nID, 32937, 0);
    int first, last;
    // Without a selection the command does nothing, as the caret keeps no underline for later
    // typing.
    if (!GetSelectedChildren(&first, &last)) return;
    CEditNode* parent = m_Caret.m_pNode->GetEditParent();
    for (int i = first; i <= last && i < parent->GetChildCount(); ++i) {
        CEditNode* c = parent->GetEditChild(i);
        const DWORD type = TypeOf(c);
        // Characters are tested first, so a formula character gets a character underline although
        // its Formula bit would also match the block case below.
        if (type & NodeBits::Character) {
            c->SetUnderlineKind(line.kind, nullptr);
            c->SetUnderlineWidth(line.width, nullptr);
        } else if (type == NodeCode::EditKan) {
            c->SetKanUnderlineKind(line.kind, nullptr);
            c->SetKanUnderlineWidth(line.width, nullptr);
        } else if (type & (NodeBits::Container | NodeBits::Formula)) {
            // A fraction or any other container is underlined as a whole.
            c->SetBlockUnderlineKind(line.kind, nullptr);
            c->SetBlockUnderlineWidth(line.width, nullptr);
        }
    }
    EndFormatCommand();
}

void CNessikView::OnStrikeoutStyle(UINT nID) {
    // The range starts at 32946, which is "none" and gives kind 0, width 0; 32948 is offset 2, a
    // line of kind 2 and width 1.
    const LineStyle line = LineOfCommand(nID, 32946, 0);
    ApplyCharacterFormat(
        [&](CEditNode* c) {
            c->SetStrikeKind(line.kind, nullptr);
            c->SetStrikeWidth(line.width, nullptr);
        },
        TRUE);
}

void CNessikView::OnFrameLineStyle(UINT nID) {
    if (!m_Caret.m_pNode) return;
    const LineStyle line = LineOfCommand(nID, 32955, 1);
    // Set before the selection is looked at, so the frame also applies to what is typed next when
    // nothing is selected.
    m_Caret.m_InputShading.m_borderKind = line.kind;
    m_Caret.m_InputShading.m_borderWidth = line.width;
    int first, last;
    if (!GetSelectedChildren(&first, &last)) return;
    CEditNode* parent = m_Caret.m_pNode->GetEditParent();
    // Only the selected plain characters themselves: no furigana base.
    for (int i = first; i <= last && i < parent->GetChildCount(); ++i) {
        CEditNode* c = parent->GetEditChild(i);
        if (!IsPlainChar(c)) continue;
        c->SetBorderKind(line.kind, nullptr);
        c->SetBorderWidth(line.width, nullptr);
    }
    EndFormatCommand();
}

void CNessikView::OnTextColor(UINT nID) {
    // The range holds sixteen ids, one for each colour, and this check keeps the table index
    // valid: 32823 is index 5, red.
    if (!m_Caret.m_pNode || nID < 32818 || nID > 32833) return;
    const COLORREF colour = kColours[nID - 32818];
    m_Caret.m_InputColor.m_color = colour;
    if (!m_Caret.m_pAnchor) return;
    CEditNode* parent = m_Caret.m_pNode->GetEditParent();
    // Anchor and caret must share a parent, as the indexes below count children of one node.
    if (!parent || m_Caret.m_pAnchor->GetParent() != parent) return;
    // The indexes as they stand, the larger reduced by one.
    const int a = m_Caret.m_pAnchor->GetIndexInParent(), c = m_Caret.m_pNode->GetIndexInParent();
    const int first = a < c ? a : c;
    int last = a < c ? c : a;
    if (last > 0) --last;
    for (int i = first; i <= last && i < parent->GetChildCount(); ++i) {
        if (a == c && a != 0) break;
        CEditNode* n = parent->GetEditChild(i);
        if (TypeOf(n) == NodeCode::EditRuby)
            ForBaseChars(n, FALSE, [&](CEditNode* b) { b->SetTextColor(colour, nullptr); });
        else if (Has(n, NodeBits::Character))
            n->SetTextColor(colour, nullptr);
    }
    EndFormatCommand();
}

void CNessikView::OnBackColor(UINT nID) {
    // Sixteen ids again, read from the same colour table but counted from 32800.
    if (!m_Caret.m_pNode || nID < 32800 || nID > 32815) return;
    const COLORREF colour = kColours[nID - 32800];
    m_Caret.m_InputShading.m_shadingColor = colour;
    // FALSE brings formula characters in as well; the hatching below is limited to plain ones.
    ApplyCharacterFormat([&](CEditNode* c) { c->SetShadingColor(colour, nullptr); }, FALSE);
}

void CNessikView::OnShading(UINT nID) {
    // Seven ids for the seven hatch entries; 32863, the first, gives 255.
    if (!m_Caret.m_pNode || nID < 32863 || nID > 32869) return;
    const int pattern = kHatches[nID - 32863];
    ApplyCharacterFormat([&](CEditNode* c) { c->SetShadingPattern(pattern, nullptr); }, TRUE);
}

// --- face and size from the format bar ---

CFontBoxBar* CNessikView::GetFormatBar() const {
    // The window handle is tested before the parent frame is asked for. The result is null without
    // a window, without a frame, or when the bar under that id is of another class, so callers
    // must check it.
    CFrameWnd* frame = GetSafeHwnd() ? GetParentFrame() : nullptr;
    return frame ? dynamic_cast<CFontBoxBar*>(frame->GetControlBar(kFormatBarId)) : nullptr;
}

void CNessikView::ApplyFontName() {
    CFontBoxBar* bar = GetFormatBar();
    LOGFONTA entry{};
    // A negative result means the bar has no font chosen, and nothing is changed.
    if (!bar || bar->GetSelectedFont(&entry) < 0) return;
    LOGFONTA& input = m_Caret.m_InputFont;
    // Height, weight and italic are left out on purpose of a face change: they keep the values
    // that the size, bold and italic commands gave them.
    std::memcpy(input.lfFaceName, entry.lfFaceName, LF_FACESIZE);
    input.lfCharSet = entry.lfCharSet;
    input.lfOutPrecision = entry.lfOutPrecision;
    input.lfClipPrecision = entry.lfClipPrecision;
    input.lfQuality = entry.lfQuality;
    input.lfPitchAndFamily = entry.lfPitchAndFamily;
    int first, last;
    if (!GetSelectedChildren(&first, &last)) return;
    // A selection is not converted to this face; the message sends the user to the palette. The
    // caret's input format has already taken the face by now.
    if (FaceContains(entry, "Orvane Gaiji")) {
        AfxMessageBox(CString(u"外字を入力する際は、外字パレットを使用して下さい。"), MB_ICONINFORMATION);
        return;
    }
    // A copy with a sure terminator, because SetFaceDeep is given the name as a string.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, input.lfFaceName, LF_FACESIZE);
    CEditNode* parent = m_Caret.m_pNode->GetEditParent();
    CEditUndoList* group = new CEditUndoList;
    for (int i = first; i <= last && i < parent->GetChildCount(); ++i) {
        CEditNode* c = parent->GetEditChild(i);
        if (Has(c, NodeBits::Character))
            c->SetFaceDeep(face, TRUE, TRUE, group);
        else if (TypeOf(c) == NodeCode::EditRuby)
            ForBaseChars(c, TRUE, [&](CEditNode* b) { b->SetFaceDeep(face, TRUE, TRUE, group); });
    }
    PushOrDelete(group);
    EndFormatCommand();
}

void CNessikView::ApplyFontSize() {
    CFontBoxBar* bar = GetFormatBar();
    int size = 0;
    // A missing bar and an unreadable number end the same way, with the message and no change.
    if (!bar || !bar->GetFontSize(&size)) {
        AfxMessageBox(CString(u"数値が正しくありません。"), MB_ICONINFORMATION);
        return;
    }
    LOGFONTA& input = m_Caret.m_InputFont;
    // In a LOGFONT a negative height means the character height without internal leading, so 12 is
    // stored as -12. Width 0 lets the system choose the width that suits the height.
    input.lfHeight = -std::abs(size);
    input.lfWidth = 0;
    int first, last;
    if (!m_Caret.m_pNode || !GetSelectedChildren(&first, &last)) return;
    CEditNode* parent = m_Caret.m_pNode->GetEditParent();
    CEditUndoList* group = new CEditUndoList;
    // The whole formula selected: its size becomes the text's default until the program ends.
    const BOOL whole = TypeOf(parent) == NodeCode::EditMathSentence && first == 0 &&
                       last >= parent->GetChildCount() - 2 && !FaceContains(input, "Orvane");
    if (whole) SetDefaultFont(&input, 0);
    // Takes the sign along: the nodes get the negative height, as the input format does.
    const SIZE sz{0, input.lfHeight};
    for (int i = first; i <= last && i < parent->GetChildCount(); ++i) {
        CEditNode* c = parent->GetEditChild(i);
        const DWORD type = TypeOf(c);
        if (type & NodeBits::Character) {
            c->SetFontSize(sz, group);
        } else if (type == NodeCode::EditRuby) {
            ForBaseChars(c, TRUE, [&](CEditNode* b) { b->SetFontSize(sz, group); });
        } else if ((type & NodeBits::Formula) && (type & NodeBits::Container)) {
            c->SetFontSize(sz, group);
            if (auto* math = dynamic_cast<CEditMathContainer*>(c)) math->ApplyFontSize(group);
        }
    }
    if (whole) {
        CEditNode* closing = parent->GetEditChild(parent->GetChildCount() - 1);
        // The closing line break may lie outside the selected range, so it is set separately, with
        // the whole font and not the size alone.
        if (Has(closing, NodeBits::LineBreak)) closing->SetLogFont(&input, group);
    }
    PushOrDelete(group);
    EndFormatCommand();
}

void CNessikView::SyncFormatBar() {
    CFontBoxBar* bar = GetFormatBar();
    if (!m_Caret.m_pNode || !bar) return;
    char face[LF_FACESIZE + 1] = {};
    // The opposite direction to ApplyFontName and ApplyFontSize: the bar is made to show the
    // caret's format. The sign of the height is dropped for display, so -12 appears as 12.
    std::memcpy(face, m_Caret.m_InputFont.lfFaceName, LF_FACESIZE);
    bar->SelectFontName(face);
    bar->SetFontSize(std::abs(m_Caret.m_InputFont.lfHeight));
}

void CNessikView::OnFontNameSelChange() {
    ApplyFontName();
    // Choosing from the bar takes the keyboard focus; giving it back lets the user go on typing in
    // the formula.
    if (GetSafeHwnd()) SetFocus();
}

void CNessikView::OnFontSizeSelChange() {
    ApplyFontSize();
    if (GetSafeHwnd()) SetFocus();
}

void CNessikView::OnFontSizeEndEdit(NMHDR*, LRESULT* pResult) {
    *pResult = 1;
    // Ending an edit in the size box applies the size in the same way as picking one from its
    // list.
    OnFontSizeSelChange();
}

void CNessikView::OnFontSizeNotify(NMHDR*, LRESULT* pResult) {
    *pResult = 1;
    // Puts the caret's current face and size back into the bar.
    SyncFormatBar();
}

// --- font defaults ---

void CNessikView::RunFontDefaults() {
    nessik::CFontDefaultSheet sheet(nessik::CFontDefaultSheet::kCaption, this);
    sheet.LoadDefaultFonts();
    // Cancelling leaves the defaults, the saved settings and the caret as they were.
    if (sheet.DoModal() != IDOK) return;
    // The order counts: the new fonts are stored first, so that the save hook and the GetMathFont
    // calls below both see them.
    sheet.StoreDefaultFonts();
    if (s_saveSettings) s_saveSettings();
    LOGFONTA letters;
    GetMathFont(&letters);
    // The caret takes over the new formula font at once, and the bar is set to match, so the next
    // character typed already uses it. Nodes already in the formula are not touched.
    ApplyFontFace(&m_Caret.m_InputFont, letters.lfFaceName);
    m_Caret.m_InputFont.lfHeight = -std::abs(GetMathFontSize());
    m_Caret.m_InputFont.lfWidth = 0;
    if (CFontBoxBar* bar = GetFormatBar()) {
        bar->SelectFontName(letters.lfFaceName);
        bar->SetFontSize(std::abs(GetMathFontSize()));
    }
    UpdateCaret();
}

void CNessikView::OnFontDefaults() {
    try {
        RunFontDefaults();
    } catch (...) {
    }
}

// --- numbered underlines ---

BOOL CNessikView::GetNumberingRange(int* pFirst, int* pLast) const {
    // The one gate for inserting, releasing and configuring numbers and for their menu states. It
    // needs a selection, and refuses one inside any of the three node types listed or inside an
    // in-text answer. The indexes are set only on TRUE.
    CEditNode* node = m_Caret.m_pNode;
    if (!node || !m_Caret.m_pAnchor) return FALSE;
    for (DWORD code : {NodeCode::EditGai, NodeCode::EditKaiPage, NodeCode::EditKasen})
        if (node->FindEnclosing(code)) return FALSE;
    if (node->FindAncestorByMask((int)NodeBits::InlineAnswer, TRUE)) return FALSE;
    return GetSelectedChildren(pFirst, pLast);
}

void CNessikView::InsertUnderlineNumber(const CBangoAttr& format, const CDecorationAttr& underline) {
    int first, last;
    if (!GetNumberingRange(&first, &last)) return;
    // The range has to be read before this, because clearing the anchor ends the selection that it
    // comes from. The caret's node stays, and its parent is used below.
    m_Caret.ClearAnchor();
    const LineStyle line{underline.m_underlineKind, underline.m_underlineWidth};
    CEditNode* parent = m_Caret.m_pNode->GetEditParent();
    for (int i = first; i <= last && i < parent->GetChildCount(); ++i) {
        CEditNode* c = parent->GetEditChild(i);
        if (Has(c, NodeBits::LineBreak)) continue;
        // Asks for a new layout of this node, since the number and the line are written straight
        // into its attributes, without an undo record.
        c->m_Layout.bRelayout = 1;
        c->m_BangoAttr.m_type = format.m_type;
        c->m_BangoAttr.SetFace(format.m_face);
        c->m_BangoAttr.m_size = format.m_size;
        c->m_BangoAttr.m_fixedNumber = format.m_fixedNumber;
        // Type 6 is the custom label. For any other type the text is emptied, so a label from an
        // earlier numbering does not linger on the node.
        c->m_BangoAttr.m_text = format.m_type == 6 ? format.m_text : CStringW();
        SetNumberedUnderline(c, line);
    }
    GetDocument()->SetModifiedFlag();
    m_Caret.m_pNode->SetSentenceDirty(TRUE);
    SyncCaret(TRUE);
    OnUpdate(nullptr, 0, nullptr);
}

void CNessikView::ReleaseUnderlineNumber() {
    int first, last;
    if (!GetNumberingRange(&first, &last)) return;
    m_Caret.ClearAnchor();
    CEditNode* parent = m_Caret.m_pNode->GetEditParent();
    for (int i = first; i <= last && i < parent->GetChildCount(); ++i) {
        CEditNode* c = parent->GetEditChild(i);
        if (Has(c, NodeBits::LineBreak)) continue;
        c->m_Layout.bRelayout = 1;
        // Type 0 marks the node as not numbered. Its face, size and fixed number stay behind, and
        // the tests for a number look at the type alone.
        c->m_BangoAttr.m_type = 0;
        SetNumberedUnderline(c, LineStyle{0, 0});
    }
    GetDocument()->SetModifiedFlag();
    m_Caret.m_pNode->SetSentenceDirty(TRUE);
    SyncCaret(TRUE);
    OnUpdate(nullptr, 0, nullptr);
}

INT_PTR CNessikView::UnderlineNumberSettings() {
    int first, last;
    const BOOL selected = GetNumberingRange(&first, &last);
    CEditNode* source = nullptr;
    if (selected) {
        CEditNode* parent = m_Caret.m_pNode->GetEditParent();
        source = parent->GetEditChild(first);
        // The first selected child is asked for its number, and if it has none, the last one. If
        // neither is numbered, the stored defaults fill the dialog.
        if (source->m_BangoAttr.m_type <= 0) source = parent->GetEditChild(last);
    }
    CBangoAttr format;
    CDecorationAttr underline;
    if (source && source->m_BangoAttr.m_type > 0) {
        format.Copy(source->m_BangoAttr);
        // A kanbun block keeps its line in the shading attributes, other nodes in the decoration
        // attributes, so the right pair must be read.
        const BOOL kanbun = TypeOf(source) == NodeCode::EditKan;
        underline.m_underlineKind =
            kanbun ? source->m_ShadingAttr.m_beforeKind : source->m_DecorationAttr.m_underlineKind;
        underline.m_underlineWidth =
            kanbun ? source->m_ShadingAttr.m_beforeWidth : source->m_DecorationAttr.m_underlineWidth;
    } else {
        format.Copy(NumberFormat());
        underline.Copy(NumberUnderline());
    }
    // The dialog works on local copies, so cancelling changes neither the selection nor the
    // defaults.
    const INT_PTR result = RunNumberingSettingsDlg(&format, &underline, !selected);
    if (result != IDOK) return result;
    // With no selection this returns at once, and the dialog has then served to set the defaults
    // alone.
    InsertUnderlineNumber(format, underline);
    // A custom label belongs to its run alone.
    if (format.m_type != 6) {
        NumberFormat().Copy(format);
        // The fixed number applies to the run just numbered. If 5 was entered, that run keeps 5
        // while the default goes back to -1, and later insertions have no fixed number.
        NumberFormat().m_fixedNumber = -1;
        NumberFormat().m_text.Empty();
        NumberUnderline().m_underlineKind = underline.m_underlineKind;
        NumberUnderline().m_underlineWidth = underline.m_underlineWidth;
    }
    return result;
}

INT_PTR CNessikView::RunNumberingSettingsDlg(CBangoAttr* pFormat, CDecorationAttr* pUnderline,
                                             BOOL bNoSelection) {
    CNumberingSettingsDlg dialog(this);
    dialog.m_bRestricted = bNoSelection;
    // Types count from 1 and the dialog's kinds from 0: type 3 is shown as kind 2 and comes back
    // as 3. A type outside 1 to 6, such as 0 for no number, opens on kind 0 and is returned as
    // type 1 if accepted.
    dialog.m_nKind = pFormat->m_type >= 1 && pFormat->m_type <= 6 ? pFormat->m_type - 1 : 0;
    if (pFormat->m_type == 6) dialog.m_strCustomText = CString(pFormat->m_text.GetString());
    // The dialog shows 0 where the format holds -1, its value for no fixed number. On the way
    // back, anything not above 0 becomes -1 again.
    dialog.m_nStartNumber = pFormat->m_fixedNumber > 0 ? pFormat->m_fixedNumber : 0;
    dialog.m_strFace = pFormat->m_face;
    dialog.m_nSize = pFormat->m_size;
    dialog.m_nLineStyle = LineChoiceOf(pUnderline->m_underlineKind, pUnderline->m_underlineWidth);
    const INT_PTR result = dialog.DoModal();
    // Up to here the caller's two objects have only been read, so a cancelled dialog leaves them
    // unchanged.
    if (result != IDOK) return result;
    pFormat->m_type = dialog.m_nKind + 1;
    if (pFormat->m_type == 6) pFormat->m_text = CStringW((LPCTSTR)dialog.m_strCustomText);
    pFormat->m_fixedNumber = dialog.m_nStartNumber > 0 ? dialog.m_nStartNumber : -1;
    pFormat->SetFace(dialog.m_strFace);
    pFormat->m_size = dialog.m_nSize;
    const LineStyle line = LineOfChoice(dialog.m_nLineStyle);
    pUnderline->m_underlineKind = line.kind;
    pUnderline->m_underlineWidth = line.width;
    return result;
}

void CNessikView::OnInsertUnderlineNumber() {
    // Uses the stored defaults without asking; with no usable selection it has no effect.
    InsertUnderlineNumber(NumberFormat(), NumberUnderline());
}

void CNessikView::OnUnderlineNumberSettings() {
    try {
        UnderlineNumberSettings();
    } catch (...) {
    }
}

void CNessikView::OnReleaseUnderlineNumber() {
    ReleaseUnderlineNumber();
}

void CNessikView::OnUpdateInsertUnderlineNumber(CCmdUI* pCmdUI) {
    int first, last;
    BOOL enable = GetNumberingRange(&first, &last);
    CEditNode* parent = enable ? m_Caret.m_pNode->GetEditParent() : nullptr;
    // A line break inside the selection disables the command, but one at its very end is accepted,
    // since the insertion skips it. For children 2 to 5, a break at 5 is fine and one at 3 is not.
    // The parent is null when the range failed, so enable is tested first.
    for (int i = first; enable && i <= last; ++i)
        if (Has(parent->GetEditChild(i), NodeBits::LineBreak) && !(i == last && i > 0)) enable = FALSE;
    pCmdUI->Enable(enable);
}

void CNessikView::OnUpdateReleaseUnderlineNumber(CCmdUI* pCmdUI) {
    int first, last;
    BOOL numbered = FALSE;
    if (GetNumberingRange(&first, &last)) {
        CEditNode* parent = m_Caret.m_pNode->GetEditParent();
        for (int i = first; i <= last && !numbered; ++i) {
            CEditNode* c = parent->GetEditChild(i);
            // A line break at the end is ignored here too; otherwise a single numbered child is
            // enough to enable the command.
            if (i == last && i > 0 && Has(c, NodeBits::LineBreak)) continue;
            numbered = c->m_BangoAttr.m_type > 0;
        }
    }
    pCmdUI->Enable(numbered);
}
