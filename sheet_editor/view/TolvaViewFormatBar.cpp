// The format bar's face and size boxes and the font command of the sheet view: the bar follows the
// caret's input format, and what is picked in it becomes the input format and, with a
// selection, the format of the selected text.
#include "model/draw/DefaultFonts.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditNode.h"
#include "model/edit/EditUndo.h"
#include "model/formula/EditMathContainer.h"
#include "model/formula/EditSigma.h"
#include "model/sheet/SheetTypes.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditKunten.h"
#include "model/textparts/EditRuby.h"
#include "platform/afxwin/CmdTarget.h"
#include "sheet_editor/shell/FontDefaultSheet.h"
#include "sheet_editor/view/TolvaView.h"
#include "sheet_editor/view/ViewCommandIds.h"
#include "sheet_editor/view/ViewFormatBar.h"
#include "sheet_editor/view/ViewTexts.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

// All the given bits must be present, so Formula | Container matches a formula container but not a
// node with just one of the two.
BOOL HasBits(CEditNode* pNode, DWORD bits) {
    return (NodeTypeOf(pNode) & bits) == bits;
}

BOOL FaceContains(const LOGFONTA& lf, const char* text) {
    // A face name may fill all LF_FACESIZE bytes without a closing zero. The extra zeroed byte
    // makes sure strstr finds an end.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    return std::strstr(face, text) != nullptr;
}

// The text characters of a furigana group's base (its formula characters keep their own format).
void ForEachBaseCharacter(CEditNode* pRuby, const std::function<void(CEditNode*)>& apply) {
    if (pRuby->GetChildCount() == 0) return;
    // The base is looked for only as the first child. If another type stands there, nothing is
    // applied.
    CEditNode* base = pRuby->GetEditChild(0);
    if (NodeTypeOf(base) != NodeCode::EditRubyBase) return;
    for (int i = 0; i < base->GetChildCount(); ++i) {
        CEditNode* c = base->GetEditChild(i);
        if (HasBits(c, NodeBits::Character) && !HasBits(c, NodeBits::Formula)) apply(c);
    }
}

} // namespace

// --- the bar, through the frame ---

int CTolvaView::GetFormatBarFont(LOGFONTA* pOut) {
    CViewFormatBar* bar = GetViewFormatBar();
    // Without a bar the answer is -1, and ApplyFormatBarFace takes any negative result as "no face
    // chosen".
    return bar ? bar->GetSelectedFont(pOut) : -1;
}

void CTolvaView::ShowFormatBarFace(const char* face) {
    if (CViewFormatBar* bar = GetViewFormatBar()) bar->SelectFontName(face);
}

BOOL CTolvaView::GetFormatBarSize(LONG* pHeight) {
    CViewFormatBar* bar = GetViewFormatBar();
    int size = 0;
    // A missing bar and an entry the bar cannot read as a size both give FALSE and leave the
    // output untouched. ApplyFormatBarSize shows the same message for both.
    if (!bar || !bar->GetFontSize(&size)) return FALSE;
    *pHeight = size;
    return TRUE;
}

void CTolvaView::ShowFormatBarSize(LONG height) {
    // The input format keeps its height negative, while the box shows it without the sign: -24
    // appears as 24.
    if (CViewFormatBar* bar = GetViewFormatBar()) bar->SetFontSize(std::abs(height));
}

void CTolvaView::SyncFormatBar() {
    if (!m_Caret.m_pNode) return;
    // Copied into a longer, zeroed buffer because the face name in the input format need not end
    // with a zero.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, m_Caret.m_InputFont.lfFaceName, LF_FACESIZE);
    ShowFormatBarFace(face);
    ShowFormatBarSize(m_Caret.m_InputFont.lfHeight);
}

// --- the bar's notifications ---

void CTolvaView::OnFontSizeNotify(NMHDR*, LRESULT* pResult) {
    *pResult = 1;
    // Puts the input format back into the bar; nothing is applied to the text.
    SyncFormatBar();
}

void CTolvaView::OnFontSizeEndEdit(NMHDR*, LRESULT* pResult) {
    *pResult = 1;
    // Finishing a typed size takes the same path as picking one from the list.
    OnFontSizeSelChange();
}

void CTolvaView::OnFontNameSelChange() {
    ApplyFormatBarFace();
    // Returns the keyboard to the sheet after the pick, provided that the view has a window.
    if (GetSafeHwnd()) SetFocus();
}

void CTolvaView::OnFontSizeSelChange() {
    ApplyFormatBarSize();
    if (GetSafeHwnd()) SetFocus();
}

// --- applying ---

BOOL CTolvaView::IsWholeParagraphSelected(int first, int last) {
    CEditNode* parent = m_Caret.m_pNode ? m_Caret.m_pNode->GetEditParent() : nullptr;
    // The last child may be missing from the selection: with 10 children, 0 to 8 already counts as
    // whole. That leaves room for the closing line break, which SetClosingLineBreakFont treats
    // separately.
    return NodeTypeOf(parent) == NodeCode::EditSentence && first == 0 && last >= parent->GetChildCount() - 2;
}

void CTolvaView::ApplyFormatBarFace() {
    LOGFONTA entry{};
    if (GetFormatBarFont(&entry) < 0) return;
    // The input format is changed before the selection is tested, so the face also holds when
    // nothing is selected.
    CopyFaceItems(&m_Caret.m_InputFont, entry);
    if (!m_Caret.m_pAnchor || !m_Caret.m_pNode) return;
    // At this point the input format already has the face. Only the selected text is spared, and
    // the user gets a message.
    if (FaceContains(entry, "Orvane Gaiji")) {
        ShowViewMessage(ViewText(kGaijiFromPalette), MB_ICONINFORMATION);
        return;
    }
    // strnlen limits the length, since a name of full length has no closing zero.
    const std::string faceName(m_Caret.m_InputFont.lfFaceName,
                               strnlen(m_Caret.m_InputFont.lfFaceName, LF_FACESIZE));
    RunEdit(
        [&faceName](CEditCaret* caret, CEditUndoList* group) {
            const LPCSTR face = faceName.c_str();
            int first, last;
            if (!caret->m_pNode->GetSelectionRange(caret, &first, &last)) return FALSE;
            CEditNode* parent = caret->m_pNode->GetEditParent();
            for (int i = first; parent && i <= last && i < parent->GetChildCount(); ++i) {
                CEditNode* c = parent->GetEditChild(i);
                const DWORD type = NodeTypeOf(c);
                // Selected formula characters take the face as well, while those in a furigana
                // base do not. Node types that match neither branch are left unchanged, unlike in
                // the size command, which has a branch for everything.
                if (HasBits(c, NodeBits::Character) || type == NodeCode::EditCyukai ||
                    type == NodeCode::EditKan)
                    c->SetFaceDeep(face, TRUE, TRUE, group);
                else if (type == NodeCode::EditRuby)
                    ForEachBaseCharacter(c, [&](CEditNode* b) { b->SetFaceDeep(face, TRUE, TRUE, group); });
            }
            return TRUE;
        },
        EDIT_RELAYOUT_BY_HINT);
}

void CTolvaView::ApplyFormatBarSize() {
    LONG size = 0;
    if (!GetFormatBarSize(&size)) {
        ShowViewMessage(ViewText(kBadNumber), MB_ICONINFORMATION);
        return;
    }
    LOGFONTA& input = m_Caret.m_InputFont;
    // A negative lfHeight asks Windows for a character height instead of a cell height, and a
    // width of 0 lets it choose the matching width. A size of 12 is stored as -12.
    input.lfHeight = -std::abs(size);
    input.lfWidth = 0;
    if (!m_Caret.m_pNode || !m_Caret.m_pAnchor) return;
    const BOOL vertical = m_Mapper.m_bVertical;
    RunEdit(
        [&](CEditCaret* caret, CEditUndoList* group) {
            int first, last;
            if (!caret->m_pNode->GetSelectionRange(caret, &first, &last)) return FALSE;
            CEditNode* parent = caret->m_pNode->GetEditParent();
            // A whole paragraph also sets the default text size (not in the gaiji face).
            const BOOL whole = IsWholeParagraphSelected(first, last) && !FaceContains(input, "Orvane");
            if (whole) {
                // Index 1 stands for vertical writing and 0 for horizontal. Neither call is given
                // the undo group.
                SetDefaultFont(&input, vertical ? 1 : 0);
                SetDefaultFontSize(std::abs(input.lfHeight));
            }
            const SIZE cell{0, input.lfHeight};
            for (int i = first; i <= last && i < parent->GetChildCount(); ++i) {
                CEditNode* c = parent->GetEditChild(i);
                const DWORD type = NodeTypeOf(c);
                // The order of the tests matters: a formula character is caught here as a
                // character, and only formula containers reach the branch that asks for both
                // formula bits.
                if (HasBits(c, NodeBits::Character)) {
                    c->SetFontSize(cell, group);
                } else if (type == NodeCode::EditRuby) {
                    ForEachBaseCharacter(c, [&](CEditNode* b) { b->SetFontSize(cell, group); });
                } else if (HasBits(c, NodeBits::Formula | NodeBits::Container)) {
                    c->SetFontSize(cell, group);
                    // The container's own size is set first, and then ApplyFontSize is called for
                    // those that are math containers.
                    if (auto* formula = dynamic_cast<CEditMathContainer*>(c)) formula->ApplyFontSize(group);
                } else if (type == NodeCode::EditKan) {
                    auto* kan = static_cast<CEditKan*>(c);
                    // The children of the main text get the size first, and the block then adjusts
                    // its part sizes. That second call is made even if there is no main text.
                    if (CEditNode* main = kan->GetPart1())
                        for (int k = 0; k < main->GetChildCount(); ++k)
                            main->GetEditChild(k)->SetFontSize(cell, group);
                    kan->ApplyPartFontSizes(group);
                } else {
                    c->SetTextSizeDeep(cell, TRUE, group);
                }
            }
            // The closing line break can lie just outside the selected range, so the loop may not
            // have reached it.
            if (whole) SetClosingLineBreakFont(parent, input, group);
            return TRUE;
        },
        EDIT_RELAYOUT_BY_HINT);
}

void CTolvaView::SetClosingLineBreakFont(CEditNode* pParagraph, const LOGFONTA& font, CEditUndoList* pGroup) {
    CEditNode* last = pParagraph ? pParagraph->GetEditChild(pParagraph->GetChildCount() - 1) : nullptr;
    // Only a line break at the very end is changed. It receives the whole font, face included, and
    // not just the size.
    if (NodeTypeOf(last) & NodeBits::LineBreak) last->SetLogFont(&font, pGroup);
}

// --- the font command ---

void CTolvaView::OnFormatFont() {
    if (!m_Caret.m_pNode || !m_Caret.m_pAnchor) return;
    const int v = m_Mapper.m_bVertical ? 1 : 0;
    CFontDefaultSheet sheet(IDS_FONT_SHEET_CAPTION, this);
    CFontPageBase& text = sheet.m_TextPage;
    CFontPageBase& math = sheet.m_MathPage;
    sheet.LoadDefaultFonts(v);
    // Anything but OK leaves before the input format, the text or the defaults have been touched.
    if (sheet.DoModal() != IDOK) return;

    // A local copy takes the choices, so they can be applied to part of a paragraph without
    // changing the program's defaults. Entries not set below keep their current default.
    CDefaultFonts fonts = g_DefaultFonts;
    auto choose = [&fonts](int entry, const LOGFONTA& lf, BOOL italic, int size) {
        fonts.m_Entries[entry].lf = lf;
        fonts.m_Entries[entry].italic = italic ? 1 : 0;
        fonts.m_Entries[entry].size = size;
    };
    choose(DEFAULT_FONT_TEXT, text.m_Font1, text.m_bItalic1, text.m_nSize1);
    choose(DEFAULT_FONT_HANKAKU, text.m_Font2, text.m_bItalic2, text.m_nSize2);
    choose(DEFAULT_FONT_NUMERIC, text.m_Font3, text.m_bItalic3, text.m_nSize3);
    // The formula page has its own order: its first font is the one for operators, its second the
    // general formula font and its third the numerals.
    choose(DEFAULT_FONT_MATH, math.m_Font2, math.m_bItalic2, math.m_nSize2);
    choose(DEFAULT_FONT_MATH_NUMERIC, math.m_Font3, math.m_bItalic3, math.m_nSize3);
    choose(DEFAULT_FONT_MATH_OPERATOR, math.m_Font1, math.m_bItalic1, math.m_nSize1);

    LOGFONTA& input = m_Caret.m_InputFont;
    CopyFaceItems(&input, text.m_Font1);
    input.lfHeight = -std::abs(text.m_nSize1);
    input.lfWidth = 0;
    // Declared outside the edit because it is read afterwards. If the edit gives up for lack of a
    // selection range, it stays FALSE and the defaults are not stored.
    BOOL whole = FALSE;
    RunEdit(
        [&](CEditCaret* caret, CEditUndoList* group) {
            int first, last;
            if (!caret->m_pNode->GetSelectionRange(caret, &first, &last)) return FALSE;
            CEditNode* parent = caret->m_pNode->GetEditParent();
            whole = IsWholeParagraphSelected(first, last) && !FaceContains(input, "Orvane");
            for (int i = first; i <= last && i < parent->GetChildCount(); ++i) {
                CEditNode* c = parent->GetEditChild(i);
                // Every selected child is handed the full set of entries, faces first and sizes
                // second, with no choice by node type here.
                c->ApplyDefaultFonts(&fonts, group);
                c->ApplyDefaultSize(&fonts, group);
            }
            if (whole) SetClosingLineBreakFont(parent, input, group);
            return TRUE;
        },
        EDIT_RELAYOUT_BY_HINT);
    if (!whole) return;
    // A whole paragraph makes the choice the program's defaults.
    sheet.StoreDefaultFonts(v);
}
