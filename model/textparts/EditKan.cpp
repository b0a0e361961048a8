/*
 * Builds, edits, stores and draws a kanbun block: a main character in a fixed frame of
 * reading-mark parts, each ending in a line break. The frame mode decides how many children there
 * must be and what sits at each index, so the part getters go through HasFullFrame and give null
 * when mode and children disagree. Parts are created by BuildParts, refilled by ReplacePartText
 * and switched between forms by SetFrameMode. Layout must run before Arrange, which places every
 * part by fractions of the main part's width and height, and Draw then uses the rectangles Arrange
 * left behind.
 */
#include "model/textparts/EditKan.h"

#include "model/core/Numbering.h"
#include "model/core/Units.h"
#include "model/draw/Caret.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditHooks.h"
#include "model/edit/EditUndo.h"
#include "model/textparts/EditKunten.h"
#include "model/textparts/TextPartsDrawing.h"
#include "platform/afx/Archive.h"
#include "platform/afx/Exception.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/MulDiv.h"

#include <cstring>

IMPLEMENT_SERIAL(CEditKanChar, CEditChar, 1)
IMPLEMENT_SERIAL(CEditKanCR, CEditKanChar, 1)

namespace {

LOGFONTA DefaultVerticalFont() {
    LOGFONTA lf;
    GetDefaultFont(&lf, TRUE);
    return lf;
}

// Sets only the font; the constructors call it because the CEditChar base is not given the
// vertical face.
void GiveDefaultVerticalFont(CEditNode* node) {
    LOGFONTA lf = DefaultVerticalFont();
    node->SetLogFont(&lf, nullptr);
}

// The figure editor keeps the kanbun characters of in-text answers, not the blocks.
#if !QM_MODEL_FIGURE

const WCHAR kIdeographicSpace = 0x3000;
const WCHAR kCircle = 0x25CB;     // ○
const WCHAR kReturnMark = 0x30EC; // レ
const char kGaijiVertical[] = "@Orvane Gaiji";

// The face name may fill all LF_FACESIZE bytes without a terminator, so it is copied into a buffer
// one byte longer before the search. Searching for a substring also accepts the vertical face,
// whose name starts with "@".
BOOL IsGaijiFace(const LOGFONTA& lf) {
    char face[LF_FACESIZE + 1];
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    face[LF_FACESIZE] = 0;
    return std::strstr(face, "Orvane Gaiji") != nullptr;
}

// The halving comes after the font is set, so it applies to the given font or, with a null font,
// to the default vertical one. A height of 480 becomes 240.
CEditKanCR* NewBreak(const LOGFONTA* font, BOOL half) {
    auto* cr = new CEditKanCR;
    if (font) cr->SetLogFont(font, nullptr);
    if (half) cr->m_Layout.lf.lfHeight /= 2;
    return cr;
}

// The ratio is a percentage: CEditKunten advances by that share of a character's width, so 40
// packs characters closer than 60.
CEditKunten* NewKunten(int limit, int ratio) {
    auto* part = new CEditKunten;
    part->m_nCharLimit = limit;
    part->m_nAdvanceRatio = ratio;
    return part;
}

// Side 1 makes CEditOkurigana::Arrange push the text to the bottom of its cell; side 0 leaves it
// at the top.
CEditOkurigana* NewOkurigana(int side) {
    auto* part = new CEditOkurigana;
    part->m_nSide = side;
    part->m_Layout.lf.lfHeight /= 2;
    return part;
}

// Text of a part up to its line break; TRUE when one of those characters is set in the gaiji face.
BOOL PartText(CEditContainer* part, CStringW* pOut) {
    if (!part || !pOut) return FALSE;
    pOut->Empty();
    BOOL gaiji = FALSE;
    for (int i = 0, n = part->GetChildCount(); i < n; i++) {
        CEditNode* c = part->GetEditChild(i);
        // The closing break is part of the frame, not of the text, and its face must not count as
        // gaiji.
        if ((DWORD)c->GetType() & NodeBits::LineBreak) break;
        *pOut += c->GetText();
        if (IsGaijiFace(c->m_Layout.lf)) gaiji = TRUE;
    }
    return gaiji;
}

// Starts from a zeroed context, so line spacing and position from the surrounding line do not
// reach the parts.
EDIT_LAYOUT_CONTEXT PartContext(const EDIT_LAYOUT_CONTEXT* ctx) {
    EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
    // CEditKunten::Layout wraps at the full width when it has no fixed size, so that field must be
    // filled as well as the available width.
    c.nAvailWidth = c.nFullWidth = ctx->nAvailWidth;
    c.nAvailHeight = ctx->nAvailHeight;
    c.nLetterSpacing = ctx->nLetterSpacing;
    return c;
}

#endif

} // namespace

// ---------------------------------------------------------------------------------------
// Kanbun characters and line breaks

CEditKanChar::CEditKanChar() : CEditChar(NodeCode::EditKanChar, 0) {
    GiveDefaultVerticalFont(this);
}

// The font is set before the code, so the character is given its text with the vertical font
// already in place.
CEditKanChar::CEditKanChar(WCHAR code) : CEditChar(NodeCode::EditKanChar, 0) {
    GiveDefaultVerticalFont(this);
    SetCharCode(code);
    m_nContentKind = 2;
}

CEditKanChar::CEditKanChar(const CStringW& text) : CEditChar(NodeCode::EditKanChar, 0) {
    SetTextString(text); // an empty text resets the font: the vertical one goes on after it
    GiveDefaultVerticalFont(this);
}

// The unnamed int only keeps this overload apart from the public constructors with one argument.
CEditKanChar::CEditKanChar(DWORD type, int) : CEditChar(type, 0) {
    GiveDefaultVerticalFont(this);
}

CEditKanChar::~CEditKanChar() {}

// A null source copies nothing and still marks the character for a new layout.
CEditKanChar* CEditKanChar::CopyFrom(const CEditChar* pSource) {
    if (pSource) CEditChar::CopyFrom(const_cast<CEditChar*>(pSource));
    m_Layout.bRelayout = 1;
    return this;
}

CEditKanCR::CEditKanCR() : CEditKanChar(NodeCode::EditKanCR, 0) {
    m_LineFormat.Reset();
}

CEditKanCR::~CEditKanCR() {}

// The line format stands before the character data in the archive. Loading must read in the same
// order, so a change to one branch needs the same change in the other.
void CEditKanCR::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        StoreAttrBlock(ar, m_LineFormat);
    else
        LoadAttrBlock(ar, m_LineFormat);
    CEditChar::Serialize(ar);
}

#if !QM_MODEL_FIGURE
// ---------------------------------------------------------------------------------------
// The block

IMPLEMENT_SERIAL(CEditKan, CEditContainer, 1)
IMPLEMENT_SERIAL(CEditEditKan, CEditEdit, 1)

CEditKan::CEditKan() : CEditContainer(NodeCode::EditKan), m_nFrameMode(0), m_Hyphen(kIdeographicSpace) {}

CEditKan::~CEditKan() {}

// The mode fixes the count: seven children for 0, five for 1, and any other mode fails. Indexes 2
// and 3 must be okurigana and the rest kunten, which is what makes the static casts in the part
// getters valid.
BOOL CEditKan::HasFullFrame() {
    int n = GetChildCount();
    if (m_nFrameMode == 0 ? n != 7 : (m_nFrameMode != 1 || n != 5)) return FALSE;
    for (int i = 0; i < n; i++) {
        CQMXMLNode* c = GetChildAt(i);
        BOOL kana = i == 2 || i == 3;
        if (!c || (kana ? !dynamic_cast<CEditOkurigana*>(c) : !dynamic_cast<CEditKunten*>(c))) return FALSE;
    }
    return TRUE;
}

CEditKunten* CEditKan::GetPart0() {
    return HasFullFrame() ? static_cast<CEditKunten*>(GetChildAt(0)) : nullptr;
}
CEditKunten* CEditKan::GetPart1() {
    return HasFullFrame() ? static_cast<CEditKunten*>(GetChildAt(1)) : nullptr;
}
CEditOkurigana* CEditKan::GetPart2() {
    return HasFullFrame() ? static_cast<CEditOkurigana*>(GetChildAt(2)) : nullptr;
}
CEditOkurigana* CEditKan::GetPart3() {
    return HasFullFrame() ? static_cast<CEditOkurigana*>(GetChildAt(3)) : nullptr;
}
CEditKunten* CEditKan::GetPart4() {
    return m_nFrameMode == 0 && HasFullFrame() ? static_cast<CEditKunten*>(GetChildAt(4)) : nullptr;
}
// The return marks follow the punctuation in the standard form and take its place in the hyphen
// form, so their index is 5 or 4.
CEditKunten* CEditKan::GetPart5() {
    if (!HasFullFrame()) return nullptr;
    return static_cast<CEditKunten*>(GetChildAt(m_nFrameMode == 0 ? 5 : 4));
}
CEditKunten* CEditKan::GetPart6() {
    return m_nFrameMode == 0 && HasFullFrame() ? static_cast<CEditKunten*>(GetChildAt(6)) : nullptr;
}

// Mode, placeholder and children are stored in this order. The mode has to be loaded before the
// check at the end, because HasFullFrame judges the children by it.
void CEditKan::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_nFrameMode;
        m_Hyphen.Serialize(ar);
        CEditContainer::Serialize(ar);
        return;
    }
    ar >> m_nFrameMode;
    m_Hyphen.Serialize(ar);
    CEditContainer::Serialize(ar);
    // A block from the clipboard or a damaged file must hold exactly the parts of its form:
    // every operation on the block relies on them.
    if (!HasFullFrame()) {
        // The block is emptied and put back to mode 0 before the throw, so whoever still holds it
        // finds no parts, and the getters return null instead of a wrongly cast child.
        DeleteAllChildren();
        m_nFrameMode = 0;
        AfxThrowArchiveException(CArchiveException::badSchema);
    }
}

// Takes ownership of pMain and replaces all children in the index order HasFullFrame expects. It
// does not touch m_nFrameMode: the getters find the new parts only when the mode agrees with the
// hyphen argument, 1 for five parts and 0 for seven.
void CEditKan::BuildParts(BOOL hyphen, CEditKanChar* pMain, const LOGFONTA* pMainFont) {
    DeleteAllChildren();
    try {
        CEditKunten* open = NewKunten(1, 40);
        // Each part is attached before its break is created, so if creating the break throws, the
        // part already belongs to the block.
        AppendChild(open);
        open->AppendChild(NewBreak(nullptr, FALSE));

        CEditKunten* main = NewKunten(1, 50);
        AppendChild(main);
        if (pMain) main->AppendChild(pMain);
        // The main part owns the character from here on. Clearing the pointer keeps the handler
        // below from deleting it a second time.
        pMain = nullptr;
        main->AppendChild(NewBreak(pMainFont, FALSE));

        // Index 2 holds the kana above the main character, with side 1 so that its text ends
        // against that character; index 3 holds the kana below it, with side 0.
        CEditOkurigana* right = NewOkurigana(1);
        AppendChild(right);
        right->AppendChild(NewBreak(nullptr, TRUE));

        CEditOkurigana* left = NewOkurigana(0);
        AppendChild(left);
        left->AppendChild(NewBreak(nullptr, TRUE));

        if (!hyphen) {
            CEditKunten* punct = NewKunten(1, 60);
            AppendChild(punct);
            punct->AppendChild(NewBreak(nullptr, TRUE));
        }
        CEditKunten* marks = NewKunten(2, 60);
        AppendChild(marks);
        marks->AppendChild(NewBreak(nullptr, TRUE));

        if (!hyphen) {
            CEditKunten* close = NewKunten(1, 40);
            AppendChild(close);
            close->AppendChild(NewBreak(nullptr, FALSE));
        }
    } catch (...) {
        // Frees the character if the failure came before it was attached; after that the pointer
        // is null and this does nothing. The exception goes no further, and a block that lacks a
        // part is then rejected by HasFullFrame.
        delete pMain;
    }
    m_Layout.bRelayout = 1;
}

void CEditKan::BuildFrame(BOOL hyphen) {
    BuildParts(hyphen, nullptr, nullptr);
}

// A null template gives a main character with default format and no copied text. Failure while
// making it returns before the existing parts are touched.
void CEditKan::RebuildFrame(const CEditKanChar* pTemplate, BOOL hyphen) {
    CEditKanChar* main = nullptr;
    try {
        main = new CEditKanChar;
        if (pTemplate) main->CopyFrom(pTemplate);
    } catch (...) {
        return;
    }
    // The placeholder is half as tall as the block's character, however often it is rebuilt.
    const LONG height = main->m_Layout.lf.lfHeight;
    // BuildParts takes the character over, so its height has to be read before this call. The null
    // font leaves the main part's break in the default vertical font.
    BuildParts(hyphen, main, nullptr);
    if (hyphen) m_Hyphen.m_Layout.lf.lfHeight = height / 2;
}

// Differs from RebuildFrame in that the font, when given, goes to both the main character and the
// break after it, so text typed at that break can start from the same format.
void CEditKan::BuildFrameFromText(const CStringW& text, BOOL hyphen, const LOGFONTA* pFont) {
    CEditKanChar* main = nullptr;
    try {
        main = new CEditKanChar(text);
        if (pFont) main->SetLogFont(pFont, nullptr);
    } catch (...) {
        return;
    }
    const LONG height = main->m_Layout.lf.lfHeight;
    BuildParts(hyphen, main, pFont);
    if (hyphen) m_Hyphen.m_Layout.lf.lfHeight = height / 2;
}

// Each output pointer may be null. The values come from the font of the first leaf in the main
// part, not from measured layout sizes, so they are valid before any Layout.
BOOL CEditKan::GetMainCell(LONG* pWidth, LONG* pHeight, LOGFONTA* pFont) {
    CEditKunten* main = GetPart1();
    CEditNode* leaf = main ? main->GetFirstLeafStop() : nullptr;
    if (!leaf) return FALSE;
    if (pWidth) *pWidth = leaf->m_Layout.lf.lfWidth;
    if (pHeight) *pHeight = leaf->m_Layout.lf.lfHeight;
    if (pFont) *pFont = leaf->m_Layout.lf;
    return TRUE;
}

// Derives the marks' sizes from the main character: all share its width, brackets take its full
// height, and the other parts half. With a main height of 480, brackets get 480, kana and return
// marks 240, and a circle in the punctuation part 160. Without a main character nothing changes.
void CEditKan::ApplyPartFontSizes(CEditUndoList* pUndo) {
    try {
        LONG W, H;
        if (!GetMainCell(&W, &H, nullptr)) return;
        auto sizeAll = [&](CEditContainer* part, LONG h) {
            if (!part) return;
            for (int i = 0, n = part->GetChildCount(); i < n; i++)
                part->GetEditChild(i)->SetFontSize(SIZE{W, h}, pUndo);
        };
        sizeAll(GetPart0(), H);
        if (m_nFrameMode == 0) {
            sizeAll(GetPart6(), H);
            CEditKunten* punct = GetPart4();
            for (int i = 0, n = punct ? punct->GetChildCount() : 0; i < n; i++) {
                CEditNode* c = punct->GetEditChild(i);
                const CStringW& t = c->GetText();
                // The first character of each node decides: a circle is set at a third of the
                // height. The part's line break and empty nodes fall under the half-height case.
                c->SetFontSize(SIZE{W, t.GetLength() > 0 && t.GetAt(0) == kCircle ? H / 3 : H / 2}, pUndo);
            }
        }
        sizeAll(GetPart5(), H / 2);
        sizeAll(GetPart2(), H / 2);
        sizeAll(GetPart3(), H / 2);
    } catch (...) {
    }
    m_Layout.bRelayout = 1;
}

// Replaces the whole content of a part with one node per WCHAR and a closing break. An empty text
// leaves the break alone. The old first leaf supplies the format, so size and style survive the
// change of text.
void CEditKan::ReplacePartText(CEditContainer* part, const CStringW& text, const LOGFONTA* pFace) {
    CEditNode* leaf = part->GetFirstLeafStop();
    CEditKanChar* format = nullptr;
    if (leaf) {
        // The leaf has to leave the part first, because DeleteAllChildren would destroy it while
        // its format is still needed. From here this method owns it.
        leaf->Detach();
        format = dynamic_cast<CEditKanChar*>(leaf);
        // A leaf that is not a kanbun character cannot serve as the format source; it is freed and
        // a default character stands in. A kanbun line break does qualify, since its class derives
        // from CEditKanChar.
        if (!format) delete leaf;
    }
    if (!format) format = new CEditKanChar;
    try {
        LOGFONTA def = DefaultVerticalFont();
        part->DeleteAllChildren();
        for (int i = 0; i < text.GetLength(); i++) {
            auto* c = new CEditKanChar;
            c->SetCharCode(text.GetAt(i));
            c->m_nContentKind = 2;
            c->CopyFormat(format);
            // The face must be set after CopyFormat, which would otherwise bring back the old one.
            // A null pFace means the default vertical face, so a former gaiji face is not carried
            // over.
            c->SetFaceFromName(pFace ? pFace->lfFaceName : def.lfFaceName, nullptr);
            part->AppendChild(c);
        }
        // Every part ends in a line break, which the deletion above removed too. It gets the
        // default face even when pFace is given, so the chosen face stays with the characters.
        auto* cr = new CEditKanCR;
        cr->CopyFormat(format);
        cr->SetFaceFromName(def.lfFaceName, nullptr);
        part->AppendChild(cr);
    } catch (...) {
    }
    delete format;
    part->m_Layout.bRelayout = 1;
    m_Layout.bRelayout = 1;
}

BOOL CEditKan::GetPart0Text(CStringW* pOut) {
    return PartText(GetPart0(), pOut);
}
BOOL CEditKan::GetPart4Text(CStringW* pOut) {
    return PartText(GetPart4(), pOut);
}
BOOL CEditKan::GetPart5Text(CStringW* pOut) {
    return PartText(GetPart5(), pOut);
}
BOOL CEditKan::GetPart6Text(CStringW* pOut) {
    return PartText(GetPart6(), pOut);
}

void CEditKan::SetPart0Text(const CStringW& text, const LOGFONTA* pFace) {
    if (CEditKunten* part = GetPart0()) ReplacePartText(part, text, pFace);
}

void CEditKan::SetPart6Text(const CStringW& text, const LOGFONTA* pFace) {
    if (CEditKunten* part = GetPart6()) ReplacePartText(part, text, pFace);
}

// Works in the standard form only, as GetPart4 is null in the hyphen form. After the replacement
// the characters are sized again from the main height, because the copied format may come from a
// circle at a third while the new character needs half, or the reverse.
void CEditKan::SetPart4Text(const CStringW& text, const LOGFONTA* pFace) {
    CEditKunten* part = GetPart4();
    if (!part) return;
    LONG H = 0;
    BOOL sized = GetMainCell(nullptr, &H, nullptr);
    ReplacePartText(part, text, pFace);
    for (int i = 0, n = part->GetChildCount(); i < n; i++) {
        CEditNode* c = part->GetEditChild(i);
        if ((DWORD)c->GetType() & NodeBits::LineBreak) break;
        const CStringW& t = c->GetText();
        WCHAR ch = t.GetLength() > 0 ? t.GetAt(0) : 0;
        if (sized) c->SetFontSize(SIZE{c->m_Layout.lf.lfWidth, ch == kCircle ? H / 3 : H / 2}, nullptr);
        if (ch == kReturnMark) {
            // The return mark is drawn from the vertical gaiji face whatever face the caller
            // passed.
            c->SetFaceFromName(kGaijiVertical, nullptr);
            if (sized) c->SetFontSize(SIZE{c->m_Layout.lf.lfWidth, H / 2}, nullptr);
        }
    }
}

// Unlike the punctuation, the marks are not resized here: they keep the size copied from the
// part's old first leaf.
void CEditKan::SetPart5Text(const CStringW& text, const LOGFONTA* pFace) {
    CEditKunten* part = GetPart5();
    if (!part) return;
    ReplacePartText(part, text, pFace);
    for (int i = 0, n = part->GetChildCount(); i < n; i++) {
        CEditNode* c = part->GetEditChild(i);
        if ((DWORD)c->GetType() & NodeBits::LineBreak) break;
        const CStringW& t = c->GetText();
        if (t.GetLength() > 0 && t.GetAt(0) == kReturnMark) c->SetFaceFromName(kGaijiVertical, nullptr);
    }
}

// Switches between seven and five parts by adding or removing only the punctuation and closing
// bracket; the other parts and their text stay. An unchanged or unknown mode returns without an
// undo record.
void CEditKan::SetFrameMode(int mode, CEditCaret* pCaret, CEditUndoList* pUndo) {
    if (mode == m_nFrameMode || (mode != 0 && mode != 1)) return;
    try {
        LOGFONTA font;
        // This succeeds only for a block with its full set of parts, so the fixed indexes used
        // below are known to exist.
        if (!GetMainCell(nullptr, nullptr, &font)) return;
        CEditNode* caretNode = pCaret ? pCaret->m_pNode : nullptr;
        int old = m_nFrameMode;
        // From here until the children match the new mode, HasFullFrame fails and the part getters
        // return null, so the steps below work by index.
        m_nFrameMode = mode;
        if (mode == 0) {
            CEditKunten* punct = new CEditKunten;
            punct->AppendChild(NewBreak(&font, TRUE));
            // The return marks move from index 4 to 5, which leaves 6 as the end position for the
            // closing bracket.
            InsertChild(4, punct);
            if (pUndo) pUndo->AddIndexedRecord(UndoOp::InsertedAt, punct, caretNode, 4, this, 0, nullptr);
            CEditKunten* close = new CEditKunten;
            close->AppendChild(NewBreak(&font, FALSE));
            InsertChild(6, close);
            if (pUndo) pUndo->AddIndexedRecord(UndoOp::InsertedAt, close, caretNode, 6, this, 0, nullptr);
            if (pUndo) pUndo->AddValueRecord(UndoOp::KanFrameMode, this, old, mode);
        } else {
            // Both nodes are fetched before either is removed, since removing index 4 shifts the
            // bracket from 6 to 5.
            CEditNode* punct = GetEditChild(4);
            CEditNode* close = GetEditChild(6);
            if (pUndo) {
                // With an undo list the nodes are detached, not deleted, because the records refer
                // to them. The bracket is recorded at 5, its index once the punctuation is gone.
                punct->Detach();
                pUndo->AddIndexedRecord(UndoOp::RemovedAt, punct, caretNode, 4, this, 0, nullptr);
                close->Detach();
                pUndo->AddIndexedRecord(UndoOp::RemovedAt, close, caretNode, 5, this, 0, nullptr);
                pUndo->AddValueRecord(UndoOp::KanFrameMode, this, old, mode);
            } else {
                close->DetachAndDelete();
                punct->DetachAndDelete();
            }
            // The placeholder gets the main character's font at half height, the same proportion
            // the frame builders use.
            LOGFONTA half = font;
            half.lfHeight /= 2;
            m_Hyphen.SetLogFont(&half, nullptr);
        }
    } catch (...) {
    }
    m_Layout.bRelayout = 1;
}

// Opens or closes the leaves to the caret. The deep call also sets the flag on the part itself, so
// it is cleared afterwards: the caret stops inside a part, not on it.
void CEditKan::LockFrame(BOOL lock) {
    for (int i = 0, n = GetChildCount(); i < n; i++) {
        CEditNode* part = GetEditChild(i);
        part->SetCaretStopDeep(!lock);
        part->m_Layout.bCaretStop = 0;
    }
}

// The parts are asked in child order and the first hit wins; a point that hits no part gives null,
// not the block itself.
CEditNode* CEditKan::HitTest(int x, int y, int* pAfter) {
    try {
        for (int i = 0, n = GetChildCount(); i < n; i++)
            if (CEditNode* hit = GetEditChild(i)->HitTest(x, y, pAfter)) return hit;
    } catch (...) {
    }
    return nullptr;
}

CEditNode* CEditKan::GetFirstLeafStop() {
    return GetChildCount() > 0 ? GetEditChild(0)->GetFirstLeafStop() : nullptr;
}

// The parts are measured first, then the block takes its size from the main part alone: twice its
// width and three times its height. A main part of 300 by 300 gives a block of 600 by 900.
void CEditKan::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        m_Layout.nWidth = m_Layout.nHeight = m_Layout.nAscent = m_Layout.nAxis = 0;
        RemoveAllBoxes();
        if (!IsVisible()) return;
        for (int i = 0, n = GetChildCount(); i < n; i++) {
            EDIT_LAYOUT_CONTEXT c = PartContext(pCtx);
            GetEditChild(i)->Layout(pDC, pMapper, &c);
        }
        EDIT_LAYOUT_CONTEXT c = PartContext(pCtx);
        m_Hyphen.Layout(pDC, pMapper, &c);
        CEditKunten* main = GetPart1();
        // Without a full frame the size stays zero and the relayout flag is not cleared here.
        if (!main) return;
        LONG W = main->m_Layout.nWidth, H = main->m_Layout.nHeight;
        // Both kana cells are stretched to the main height after their own layout.
        // CEditOkurigana::Arrange needs this height to push side 1 text to the bottom.
        GetPart2()->m_Layout.nHeight = H;
        GetPart3()->m_Layout.nHeight = H;
        m_Layout.nWidth = 2 * W;
        m_Layout.nHeight = 3 * H;
        // The main character sits in the middle of three rows, so its baseline and axis lie one
        // row further down. Arrange subtracts the ascent again to find the block's top.
        m_Layout.nAscent = main->m_Layout.nAscent + H;
        m_Layout.nAxis = main->m_Layout.nAxis + H;
        m_Layout.bRelayout = 0;
    } catch (...) {
    }
}

// Places the parts around the main cell. With a main part of 300 by 300 the main cell starts at X
// + 100, T + 300, the kana rows lie at T and T + 600, the punctuation starts at X + 400 and the
// closing bracket at X + 500.
int CEditKan::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    int X = pCtx->x;
    int T = pCtx->y + pCtx->nLineAscent - m_Layout.nAscent;
    try {
        if (GetChildCount() == 0) return T;
        m_Layout.rcNode = RECT{X, T, X + m_Layout.nWidth, T + m_Layout.nHeight};
        CEditKunten* main = GetPart1();
        if (!main) return T;
        int W = main->m_Layout.nWidth, H = main->m_Layout.nHeight;
        auto place = [&](CEditNode* part, int x, int y) {
            if (!part) return;
            EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
            c.x = x;
            c.y = y;
            // The part's own ascent and axis serve as the line's, so a part that aligns itself to
            // the line lands exactly at y.
            c.nLineAscent = part->m_Layout.nAscent;
            c.nLineAxis = part->m_Layout.nAxis;
            part->Arrange(&c, vertical);
            part->m_Layout.rcCell = RECT{x, y, x + part->m_Layout.nWidth, y + part->m_Layout.nHeight};
        };
        CEditKunten* open = GetPart0();
        // The opening bracket is placed by its right edge, which touches the main cell whatever
        // its width.
        place(open, X + W / 3 - open->m_Layout.nWidth, T + H);
        place(main, X + W / 3, T + H);
        place(GetPart2(), X + W / 3, T);
        place(GetPart3(), X + W / 3, T + 2 * H);
        CEditKunten* marks = GetPart5();
        if (m_nFrameMode == 0) {
            place(GetPart4(), X + W + W / 3, T + H);
            // The return marks are placed by their bottom edge, level with the bottom of the main
            // row, so taller marks grow upwards.
            place(marks, X + W + W / 3, T + 2 * H - marks->m_Layout.nHeight);
            place(GetPart6(), X + W + MulDiv(W, 2, 3), T + H);
        } else {
            place(marks, X + W + W / 6 + W / 3, T + 2 * H - marks->m_Layout.nHeight);
            // For a 300 by 300 main part the placeholder starts at X + 450, T + 450, in the lower
            // half of the main row, and its cell is 200 wide.
            int hx = X + W + W / 6 + W / 3, hy = T + H + H / 2;
            EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
            c.x = hx;
            c.y = hy;
            c.nLineAscent = m_Hyphen.m_Layout.nAscent;
            c.nLineAxis = m_Hyphen.m_Layout.nAxis;
            m_Hyphen.Arrange(&c, vertical);
            m_Hyphen.m_Layout.rcCell = RECT{hx, hy, hx + MulDiv(W, 2, 3), hy + m_Hyphen.m_Layout.nHeight};
        }
    } catch (...) {
    }
    return T;
}

void CEditKan::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    (void)pCtx;
    try {
        if (m_nFrameMode != 0) {
            EDIT_LAYOUT_CONTEXT z = ZeroLayoutContext();
            m_Hyphen.Draw(pDC, pMapper, &z);
            // The hyphen is a line along the right edge of the placeholder's cell, so the
            // rectangle is copied and converted to device coordinates first; the stored cell stays
            // in document units.
            RECT r = m_Hyphen.m_Layout.rcCell;
            pMapper->DocToDeviceRect(&r);
            DrawHalfPointLine(pDC, pMapper, POINT{r.right, r.top}, POINT{r.right, r.bottom});
        }
        for (int i = 0, n = GetChildCount(); i < n; i++) {
            EDIT_LAYOUT_CONTEXT z = ZeroLayoutContext();
            GetEditChild(i)->Draw(pDC, pMapper, &z);
        }
        if (m_ShadingAttr.m_beforeKind != 0) DrawKanUnderline(pDC, pMapper);
        // The number label is drawn only when a type is set and the lowest bit of m_nSerialRun is
        // on. Type 6 shows its own text, and a type without a case falls back to circled numbers.
        if (m_BangoAttr.m_type > 0 && (m_nSerialRun & 1)) {
            CStringW label;
            switch (m_BangoAttr.m_type) {
            case 2:
                FormatParenNumber(m_nSerial, label);
                break;
            case 3:
                FormatParenKatakana(m_nSerial, label);
                break;
            case 4:
                FormatParenLowerAlpha(m_nSerial, label);
                break;
            case 5:
                FormatParenUpperAlpha(m_nSerial, label);
                break;
            case 6:
                label = m_BangoAttr.m_text;
                break;
            default:
                FormatCircledNumber(m_nSerial, label);
                break;
            }
            LOGFONTA lf;
            if (!FindInstalledFont(m_BangoAttr.m_face, &lf)) GetDefaultFont(&lf, FALSE);
            // A negative height makes GDI match the character height instead of the cell height.
            lf.lfHeight = -m_BangoAttr.m_size;
            lf.lfWidth = 0;
            // Angles are in tenths of a degree, so 2700 turns the label by 270 degrees and it
            // reads downwards.
            lf.lfEscapement = lf.lfOrientation = 2700;
            CEditChar tag(label);
            tag.SetLogFont(&lf, nullptr);
            EDIT_LAYOUT_CONTEXT z = ZeroLayoutContext();
            tag.Layout(pDC, pMapper, &z);
            const RECT& f = m_Layout.rcNode;
            EDIT_LAYOUT_CONTEXT a = ZeroLayoutContext();
            a.x = f.left;
            // The block is three rows tall, so a third of its height is the top of the main row:
            // 300 below the top for a height of 900.
            a.y = f.top + (f.bottom - f.top) / 3;
            tag.Arrange(&a, pMapper->m_bVertical);
            UINT oldAlign = SetTextAlign(pDC->m_hDC, TA_BOTTOM);
            EDIT_LAYOUT_CONTEXT d = ZeroLayoutContext();
            tag.Draw(pDC, pMapper, &d);
            // The alignment belongs to the device context and would affect later text output if it
            // were not put back.
            SetTextAlign(pDC->m_hDC, oldAlign);
        }
    } catch (...) {
    }
}

// ---------------------------------------------------------------------------------------

CEditEditKan::CEditEditKan() : CEditEdit() {}

CEditEditKan::~CEditEditKan() {}

CEditNode* CEditEditKan::GetFirstLeafStop() {
    return GetChildCount() > 0 ? GetEditChild(0)->GetFirstLeafStop() : nullptr;
}

// ---------------------------------------------------------------------------------------
// Entry points of the edit core

CEditNode* CreateKanChar(const CStringW& text) {
    return new CEditKanChar(text);
}

// The caller receives a new node that is not yet attached to a parent.
CEditNode* CreateKanCR() {
    return new CEditKanCR;
}

// Null or another kind of node also gives 0, the same value as the standard form.
int GetKanFrameMode(CEditNode* pKan) {
    auto* kan = dynamic_cast<CEditKan*>(pKan);
    return kan ? kan->m_nFrameMode : 0;
}

// Writes the mode alone, without adding or removing parts as SetFrameMode does. The children must
// be brought into line separately, or HasFullFrame fails and the part getters return null.
void SetKanFrameMode(CEditNode* pKan, int mode) {
    if (auto* kan = dynamic_cast<CEditKan*>(pKan)) kan->m_nFrameMode = mode;
}

#endif
