/*
 * Types an edited sheet into an Ichitaro document by sending its command library the steps a user
 * would take at the keyboard. WriteIchitaroDocument sets the page style, then passes the sheet's
 * visible paragraphs and similar items to WriteIchitaroContainer, which sends tables to the table
 * writer and other written containers to WriteChildren. WriteChildren joins equally formatted
 * characters into runs and gives other children to a writer for their kind. All steps share
 * Ichitaro's cursor and input attributes, so attributes go out before the text they cover.
 * Failures are trapped at several depths, so one bad piece need not end the export.
 */
#include "sheet_editor/export/taro/TaroWriter.h"

#include "model/core/Switches.h"
#include "model/edit/EditChar.h"
#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditMonno.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "model/sheet/EditTable.h"
#include "model/textparts/EditRuby.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/MulDiv.h"
#include "sheet_editor/export/ExportNodes.h"
#include "sheet_editor/export/taro/TaroCalls.h"
#include "storage/SaveSupport.h"

#include <cstdlib>
#include <cstring>

namespace {

// The same spelling that GetTaroColorName produces for colour 0.
const WCHAR kBlack[] = u"R0G0B0";
// The document's character size, which the indent columns count in.
const int kTenPointFiveInUnits = 371;
// Ichitaro's text grid: two columns a full-width character.
const int kColumnsPerCharacter = 2;
const int kLinesPerPage = 40, kCharactersPerLine = 40;
const int kSerialLabelSize = 8, kVerticalSerialLabelSize = 9;

// Paper sizes by their long and short sides (0.01 mm).
const int kA4Long = 29700, kA4Short = 21000, kB5Long = 25700, kB5Short = 18200;

DWORD TypeOf(const CQMXMLNode* p) {
    return NodeTypeOf(p);
}

} // namespace

// Only the 16 colours in the table keep their value; any other becomes black. A COLORREF holds red
// in its lowest byte, so 0x000080 gives "R128G0B0", while 0x123456 is not in the table and gives
// "R0G0B0".
void GetTaroColorName(COLORREF color, CStringW* pName) {
    static const COLORREF kNamed[] = {0x000000, 0x000080, 0x0000FF, 0x008000, 0x008080, 0x00FF00,
                                      0x00FFFF, 0x800000, 0x800080, 0x808000, 0x808080, 0xC0C0C0,
                                      0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    bool named = false;
    for (COLORREF c : kNamed) named = named || c == color;
    if (!named) color = 0;
    CStringW name;
    Format(name, u"R%dG%dB%d", (int)(color & 0xFF), (int)((color >> 8) & 0xFF), (int)((color >> 16) & 0xFF));
    *pName = name;
}

// Maps a line kind and width to Ichitaro's decoration code, with 0 for no line or an unknown kind.
// Kind 5 gives 8 when thin and 9 for every other width; kind 2 has the single code 7.
int TaroDecorationCode(int kind, int width) {
    // Normal and thick codes of the kinds 1 to 7.
    static const int kCodes[][2] = {{1, 2}, {7, 7}, {4, 5}, {4, 5}, {8, 9}, {10, 11}, {12, 13}};
    if (kind < 1 || kind > 7) return 0;
    return kCodes[kind - 1][width == ATTR_WIDTH_THIN ? 0 : 1];
}

// Sorts the page into a size class by its long and short sides, so the orientation affects only
// the wording. For 21000 by 29700 written horizontally the result is A4 upright; the same page
// written vertically is swapped first and comes out as A4 sideways. Both sides must fall in the
// same class: 29700 by 18000 matches none and returns null, and the caller then sends no paper
// command.
const WCHAR* TaroPaperName(int pageWidth, int pageHeight, BOOL vertical) {
    // A vertically written sheet keeps its page turned.
    const int w = vertical ? pageHeight : pageWidth, h = vertical ? pageWidth : pageHeight;
    const bool portrait = w <= h;
    const int longSide = portrait ? h : w, shortSide = portrait ? w : h;
    // The bounds are strict here and inclusive below, so an exact A4 page is not taken for B4. A
    // square page counts as upright.
    if (longSide > kA4Long && shortSide > kA4Short) return portrait ? u"B4 単票・縦方向" : u"B4 単票・横方向";
    if (longSide > kB5Long && longSide <= kA4Long && shortSide > kB5Short && shortSide <= kA4Short)
        return portrait ? u"A4 単票・縦方向" : u"A4 単票・横方向";
    if (longSide <= kB5Long && shortSide <= kB5Short)
        return portrait ? u"B5 単票・縦方向" : u"B5 単票・横方向";
    return nullptr;
}

// Converts an indent in 0.01 mm to grid columns, rounded to the nearest: 742 is two characters of
// 371 and gives 4, and 1000 gives 5.
long TaroIndentColumn(int indent) {
    return MulDiv(indent, kColumnsPerCharacter, kTenPointFiveInUnits);
}

bool IsTaroLineTypeOne(CTaroLibrary& lib) {
    VARIANT type = lib.GetLineType();
    // The type is checked before lVal is read, because the union holds something else for other
    // types. Any such answer counts as "not one", and the indent commands that depend on it are
    // skipped.
    const bool one = type.vt == VT_I4 && type.lVal == 1;
    VariantClear(&type);
    return one;
}

namespace {

void IndentLine(CTaroLibrary& lib, long first, long left) {
    Discard(lib.Indent(TaroLong(first), TaroLong(left), TaroLong(0), TaroLong(0), TaroLong(0), TaroLong(1)));
}

void InsertText(CTaroLibrary& lib, const CStringW& text) {
    Discard(lib.Insert(TaroText(text.GetString())));
}

void InsertReturn(CTaroLibrary& lib, long lines) {
    Discard(lib.InsertReturn(TaroLong(lines), TaroLong(1)));
}

// The face of the character format as Ichitaro takes it (cp932, no "@").
_variant_t FaceArgument(const char* face, size_t size) {
    // The buffer starts zeroed and the copy stops one byte short of its end, so the name is
    // terminated even when the face fills its whole field.
    char buf[LF_FACESIZE + ATTR_FACE_SIZE + 1] = {};
    std::memcpy(buf, face, size < sizeof buf - 1 ? size : sizeof buf - 1);
    return _variant_t(HorizontalFace(buf));
}

} // namespace

// Sends the node's format as the attributes for the text typed next, so it has to come directly
// before the matching Insert. A failing call skips the attributes after it, but the trap lets the
// caller go on and type the text. With forceBlack the node's own colour is ignored.
void SetTaroInputAttributes(CTaroLibrary& lib, CEditNode* pNode, const TARO_WRITE_STATE& state,
                            BOOL forceBlack) {
    TrapFailures([&] {
        const LOGFONTA& lf = pNode->m_Layout.lf;
        Discard(lib.InputBold(TaroLong(lf.lfWeight == FW_BOLD ? 1 : 0)));
        Discard(lib.InputItalic(TaroLong(lf.lfItalic ? 1 : 0)));
        CStringW colour(kBlack);
        if (!forceBlack) GetTaroColorName(pNode->m_ColorAttr.m_color, &colour);
        const CDecorationAttr& d = pNode->m_DecorationAttr;
        const long underline = TaroDecorationCode(d.m_underlineKind, d.m_underlineWidth);
        const long strike = TaroDecorationCode(d.m_lineThroughKind, d.m_lineThroughWidth);
        // With noBorder set the border argument is left out, which is not the same as sending 0
        // for "no border".
        if (!state.noBorder)
            Discard(lib.InputDecoration(
                TaroText(colour.GetString()), TaroOmit(), TaroLong(underline), TaroLong(strike), TaroOmit(),
                TaroLong(pNode->m_ShadingAttr.m_borderKind == ATTR_LINE_SOLID ? 1 : 0), TaroOmit()));
        else
            Discard(lib.InputDecoration(TaroText(colour.GetString()), TaroOmit(), TaroLong(underline),
                                        TaroLong(strike), TaroOmit(), TaroOmit(), TaroOmit()));
        Discard(lib.InputFont(FaceArgument(lf.lfFaceName, LF_FACESIZE), TaroOmit()));
        // lfHeight is in 0.01 mm and may be negative, hence the abs. With 2540 units to the inch
        // and 72 points to the inch, 371 becomes about 10.5 points.
        Discard(lib.InputSizePoint(TaroReal(std::abs(lf.lfHeight) * 72.0 / 2540.0)));
    });
}

// An indent of 1 or more decides the column by calculation; otherwise the column is asked of
// Ichitaro, as page and row are in both cases.
TARO_POSITION CTaroWriter::ReadPosition(CTaroLibrary& lib, int indent) {
    TARO_POSITION at{};
    at.page = TaroResultLong(lib.GetPage());
    at.row = TaroResultLong(lib.GetRow());
    at.column = indent >= 1 ? TaroIndentColumn(indent) : TaroResultLong(lib.GetColumn());
    return at;
}

void CTaroWriter::WriteDocumentStyle(CEditPrint* pSheet, CTaroLibrary& lib) {
    const BOOL vertical = pSheet->m_Layout.nVertical != 0;
    const _variant_t none = TaroOmit();
    Discard(lib.DocumentStyleFont(TaroText(u"ＭＳ 明朝"), TaroText(u"標準"), TaroText(u"Times New Roman"),
                                  TaroText(u"標準"), TaroLong(11), TaroReal(10.5), TaroLong(3), TaroLong(100),
                                  TaroLong(100)));
    // The sheet keeps half the line spacing it shows.
    Discard(lib.DocumentStyleLayout(TaroLong(kCharactersPerLine), TaroLong(kLinesPerPage),
                                    TaroReal(pSheet->m_DecorationAttr.m_letterSpacing / 100.0),
                                    TaroReal(pSheet->m_LineSpacingAttr.m_spacing * 2 / 100.0), TaroLong(1),
                                    TaroLong(vertical ? 2 : 1), TaroLong(0)));
    SIZE page{};
    pSheet->GetPageSize(&page);
    if (const WCHAR* paper = TaroPaperName(page.cx, page.cy, vertical))
        Discard(lib.DocumentStylePaper(TaroText(paper)));
    Discard(lib.DocumentStyleDoubleLeaf(TaroLong(0), none, TaroLong(1), TaroLong(1), TaroLong(0)));
    RECT m{};
    pSheet->GetMargins(&m);
    // These are whole millimetres: the integer division drops the rest, so 2550 is sent as 25.
    Discard(lib.DocumentStyleMargin(TaroLong(m.top / 100), TaroLong(m.bottom / 100), TaroLong(m.left / 100),
                                    TaroLong(m.right / 100), TaroLong(1)));
    Discard(lib.DocumentStyleRoman(TaroLong(0), TaroLong(0), TaroLong(0), TaroLong(0), TaroLong(1),
                                   TaroLong(0), TaroLong(0), TaroLong(0), TaroLong(1), none, none,
                                   TaroLong(0), TaroLong(1), TaroLong(1), TaroLong(2), TaroLong(0),
                                   TaroLong(1)));
    Discard(lib.DocumentStylePage(TaroLong(0), TaroLong(0), TaroLong(1), TaroText(u"- ? -"), TaroLong(0),
                                  TaroLong(0), TaroLong(1), none, none, none, none, none, none, none, none,
                                  none, none, none));
    Discard(lib.DocumentStylePageDecoration(TaroLong(0), none, TaroLong(1), TaroLong(0), none, TaroLong(1),
                                            TaroLong(0), none, TaroLong(1), TaroLong(0), none, TaroLong(1),
                                            TaroLong(0), TaroLong(0), TaroLong(1)));
    Discard(lib.SetDocumentStyle());
    if (pSheet->GetColumnCount() > 1) Discard(lib.Columns(TaroLong(pSheet->GetColumnCount())));
    // Puts the cursor at the start of page 1, where the typing of the items begins.
    Discard(lib.Jump(TaroLong(1), TaroLong(1), TaroLong(1)));
    TrapFailures([&] {
        if (IsTaroLineTypeOne(lib)) IndentLine(lib, 0, 0);
    });
}

// Returns TRUE only if the walk reached its end and no item reported a failure. A failing item is
// noted in complete and the next one is still written, but a failure in a command sent directly
// from this walk, such as InsertPage, ends it. A null sheet gives FALSE; pCtx must not be null, as
// it is copied for each visible item.
BOOL CTaroWriter::WriteIchitaroDocument(CEditPrint* pSheet, CTaroLibrary& lib, CWriteContext* pCtx,
                                        IExportProgress* pProgress) {
    if (!pSheet) return FALSE;
    BOOL complete = TRUE;
    const bool ended = TrapFailures([&] {
        WriteDocumentStyle(pSheet, lib);
        const int items = pSheet->GetChildCount();
        if (pProgress) pProgress->SetRange(0, items);
        for (int i = 0; i < items; ++i) {
            if (pProgress) pProgress->SetPos(i);
            CEditNode* item = pSheet->GetEditChild(i);
            if (!item || !item->IsVisible()) continue;
            // Each item works on its own copy, so changes made to the context while writing one do
            // not reach the next. The write state is likewise built anew for each item.
            CWriteContext copy = *pCtx;
            switch (TypeOf(item)) {
            case NodeCode::EditSentence: {
                auto* paragraph = static_cast<CEditContainer*>(item);
                // The alignment goes on a space typed and selected before the paragraph's text.
                if (CEditNode* lineBreak = paragraph->GetFirstLineBreak()) {
                    const int align = CEditContainer::LineBreakAlignment(lineBreak);
                    // Trapped separately, so a refused alignment costs only the alignment and the
                    // paragraph's text is still written.
                    TrapFailures([&] {
                        InsertText(lib, CStringW(u" "));
                        Discard(lib.SelectRangeStart(TaroLong(1)));
                        Discard(lib.CursorLeft(TaroLong(1)));
                        if (align == 0)
                            Discard(lib.FormatLeft());
                        else if (align == 1)
                            Discard(lib.FormatCenter(TaroOmit()));
                        else if (align == 2)
                            Discard(lib.FormatRight(TaroOmit()));
                        Discard(lib.CancelSelectRange());
                    });
                }
                if (!WriteIchitaroContainer(item, lib, &copy,
                                            TARO_WRITE_STATE{paragraph->m_MarginAttr.m_left, 0, 1, 0}))
                    complete = FALSE;
                break;
            }
            case NodeCode::EditGai:
                if (!WriteIchitaroContainer(item, lib, &copy, TARO_WRITE_STATE{0, 0, 1, 0})) complete = FALSE;
                // This kind gets its closing return here, while a paragraph relies on the line
                // breaks among its own children.
                InsertReturn(lib, 1);
                break;
            case NodeCode::EditKaiPage:
                Discard(lib.InsertPage(TaroLong(1)));
                break;
            default:
                break;
            }
        }
        // Name fields only in one column.
        if (pSheet->GetColumnCount() > 1) return;
        // Clamped at both ends, so n stays a valid index into m_PageRecords whatever page count
        // the sheet carries.
        const int pages = std::min<int>(std::max(pSheet->m_nPageCount, 0), SHEET_PAGE_RECORDS);
        for (int n = 0; n < pages; ++n) {
            if (!pSheet->m_PageRecords[n][0]) continue;
            // Page n of the records is page n + 1 in Ichitaro. The jump is needed because the
            // cursor stands wherever the previous text ended.
            Discard(lib.Jump(TaroLong(n + 1), TaroLong(1), TaroLong(1)));
            CWriteContext copy = *pCtx;
            if (!WriteIchitaroContainer(&pSheet->m_NameTemplate, lib, &copy, TARO_WRITE_STATE{0, 0, 1, 0}))
                complete = FALSE;
        }
    });
    return ended && complete;
}

BOOL CTaroWriter::WriteIchitaroContainer(CEditNode* pNode, CTaroLibrary& lib, CWriteContext* pCtx,
                                         TARO_WRITE_STATE state) {
    // A missing or hidden node has nothing to write and counts as success, as does a node of a
    // kind that neither branch below handles.
    if (!pNode || !pNode->IsVisible()) return TRUE;
    return TrapFailures([&] {
        if (TypeOf(pNode) == NodeCode::EditTable)
            WriteIchitaroRuledTable(static_cast<CEditTable*>(pNode), lib, pCtx, state);
        else if (IsWrittenContainer(TypeOf(pNode)))
            WriteChildren(pNode, lib, pCtx, state);
    });
}

// Walks the children in order while holding back a run of characters. For A and B in one format
// and C in another, "AB" is typed when C arrives and C starts the next run. Whatever is not a
// character flushes the run first, or it would land in the document ahead of text that precedes
// it. The state is a copy, so an indent set by a number in here lasts for the following siblings
// and their contents but not beyond this container.
void CTaroWriter::WriteChildren(CEditNode* pNode, CTaroLibrary& lib, CWriteContext* pCtx,
                                TARO_WRITE_STATE state) {
    const DWORD kind = TypeOf(pNode);
    // Set here and inherited by nested containers through the copied state; nothing in this walk
    // sets it back.
    if (kind == NodeCode::EditCyukai && !ShowInlineAnswers) state.hideAnswers = 1;
    // Line breaks of these containers stay inside their line.
    const bool inlineBreaks = kind == NodeCode::EditFloat || kind == NodeCode::EditKunten ||
                              kind == NodeCode::EditOkurigana || kind == NodeCode::EditRubyText ||
                              kind == NodeCode::EditRubyBase || kind == NodeCode::EditKasen ||
                              kind == NodeCode::EditCyukai;
    const bool cell = kind == NodeCode::EditCell;

    CEditNode* first = nullptr; // the pending run's first character
    CStringW text;
    auto flush = [&] {
        if (!first) return;
        // The attributes are taken from the run's first character, which stands for all of them
        // because HasSameFormat kept others out.
        SetTaroInputAttributes(lib, first, state, FALSE);
        InsertText(lib, text);
        first = nullptr;
        text.Empty();
    };
    int previousStyle = BANGO_NONE;
    const int n = pNode->GetChildCount();
    for (int i = 0; i < n; ++i) {
        CEditNode* c = pNode->GetEditChild(i);
        if (!c) AfxThrowOleException(E_POINTER); // a broken container is abandoned
        if (!c->IsVisible()) continue;
        const DWORD code = TypeOf(c);
        if (IsLineBreakNode(c)) {
            flush();
            // In a cell, a break among the last two children types no return: with 5 children that
            // means index 3 or 4. Breaks earlier in the cell do start a new line.
            const bool lastInCell = cell && i >= n - 2;
            if (!inlineBreaks && !lastInCell) InsertReturn(lib, 1);
            if (!cell && IsTaroLineTypeOne(lib))
                IndentLine(lib, 1, state.indent >= 1 ? state.indent / 100 : 0);
            // Forgetting the style at a break makes a stretch that continues on the next line
            // receive its label again.
            previousStyle = BANGO_NONE;
            continue;
        }
        if (IsCharacterNode(c)) {
            const int style = c->m_BangoAttr.m_type;
            // True only at the first character of a stretch with one style, so the label is typed
            // once and not before each character.
            const bool label = style != BANGO_NONE && style != previousStyle;
            // A label forces a flush even within one format, since it must stand after the text
            // already gathered. It also changes the input attributes, which the next flush sets
            // again for its own run.
            if (first && (label || !c->HasSameFormat(first))) flush();
            if (label) WriteSerialLabel(c, lib);
            if (!first) first = c;
            text += state.hideAnswers ? CStringW(BlankOf(c->GetText())) : c->GetText();
            previousStyle = style;
            continue;
        }
        flush();
        // An element that carries the same style as its neighbours does not interrupt the stretch,
        // so characters after it get no second label.
        previousStyle = c->m_BangoAttr.m_type;
        // Formula is a bit within the type code, so it is tested by mask before the switch
        // compares whole codes.
        if (code & NodeBits::Formula) {
            TrapFailures([&] { WriteFormula(pNode, c, lib, state); });
            continue;
        }
        switch (code) {
        case NodeCode::EditFloat:
            WriteIchitaroContainer(c, lib, pCtx, state);
            previousStyle = BANGO_NONE;
            break;
        case NodeCode::EditDmonno:
        case NodeCode::EditMonno:
            // The state goes in by reference: the number sets the indent that line breaks later in
            // this container use.
            WriteNumber(c, lib, state);
            break;
        case NodeCode::EditHaiten:
            if (IsScoreMarkWritten(static_cast<CEditHaiten*>(c)->m_Haiten)) {
                SetTaroInputAttributes(lib, c, state, FALSE);
                InsertText(lib, c->GetText());
            }
            break;
        case NodeCode::EditCyukai:
        case NodeCode::EditKasen:
            WriteIchitaroContainer(c, lib, pCtx, state);
            break;
        case NodeCode::EditRuby:
            WriteIchitaroRuby(static_cast<CEditRuby*>(c), lib, pCtx, state);
            break;
        case NodeCode::EditKan:
            // Can take in several children and returns the index of the last one, from which the
            // loop's own increment moves on. The style is then read from that child.
            i = WriteKanbun(pNode, i, lib, state);
            if (CEditNode* last = pNode->GetEditChild(i)) previousStyle = last->m_BangoAttr.m_type;
            break;
        case NodeCode::EditTable:
            WriteIchitaroInlineTable(static_cast<CEditTable*>(c), lib, pCtx, state);
            break;
        case NodeCode::EditGraphic:
            // A picture that fails is dropped alone, and the children after it are still written.
            TrapFailures([&] { WritePicture(c, lib, state); });
            break;
        case NodeCode::EditObject:
            TrapFailures([&] { WriteObject(c, lib); });
            break;
        default:
            break;
        }
    }
    // A run still pending here stays untyped: every container of the sheet ends with a line break.
}

void CTaroWriter::WriteNumber(CEditNode* pNumber, CTaroLibrary& lib, TARO_WRITE_STATE& state) {
    const QUESTION_NUMBER_PIECES pieces = SplitQuestionNumber(pNumber);
    // A stand-alone character that lends its format to the spaces around the number, so they do
    // not take on the number's own font or frame.
    CEditChar space(u' ');
    auto insertSpace = [&] {
        SetTaroInputAttributes(lib, &space, state, TRUE);
        InsertText(lib, CStringW(u"\u3000"));
    };
    {
        // The block limits the life of border to the typing of the number. SetTaroInputAttributes
        // reads the node's border kind, so that call has to stay inside.
        const CNumberBorder border(pNumber, pieces.bFramed);
        if (pieces.bLeadingSpace) insertSpace();
        SetTaroInputAttributes(lib, pNumber, state, TRUE);
        InsertText(lib, pieces.strNumber);
        if (pieces.bTrailingSpace) insertSpace();
    }
    if (IsTaroLineTypeOne(lib)) IndentLine(lib, 0, 0);
    // The question's later lines hang under the text after the number.
    state.indent = pNumber->m_Layout.nWidth;
}

// Types the label, then selects it again to change its size, as the size command used here works
// on a selection. For a label of 3 characters the cursor goes 3 left, the selection starts, and 3
// right covers exactly the label. A failure is trapped here and does not stop the container's
// text.
void CTaroWriter::WriteSerialLabel(CEditNode* pChar, CTaroLibrary& lib) {
    TrapFailures([&] {
        const CStringW label = SerialLabelOf(pChar);
        const long length = label.GetLength();
        Discard(lib.InputFont(FaceArgument(pChar->m_BangoAttr.m_face, ATTR_FACE_SIZE), TaroOmit()));
        Discard(lib.InputBold(TaroLong(0)));
        Discard(lib.InputItalic(TaroLong(0)));
        Discard(lib.InputDecoration(TaroText(kBlack), TaroOmit(), TaroLong(0), TaroLong(0), TaroOmit(),
                                    TaroLong(0), TaroOmit()));
        InsertText(lib, label);
        Discard(lib.CursorLeft(TaroLong(length)));
        Discard(lib.SelectRangeStart(TaroLong(1)));
        Discard(lib.CursorRight(TaroLong(length)));
        Discard(lib.CharacterSize(TaroLong(SheetIsVertical ? kVerticalSerialLabelSize : kSerialLabelSize),
                                  TaroOmit(), TaroOmit(), TaroOmit()));
        Discard(lib.CancelSelectRange());
        Discard(lib.InputCharacterSize(TaroLong(1), TaroOmit(), TaroOmit()));
    });
}

// Types the base first and then attaches the reading to it through a selection. A missing part
// writes nothing at all, while a part with fewer than two children leaves the base without a
// reading.
void CTaroWriter::WriteIchitaroRuby(CEditRuby* pRuby, CTaroLibrary& lib, CWriteContext* pCtx,
                                    TARO_WRITE_STATE state) {
    CEditNode* base = pRuby->GetBase();
    CEditNode* reading = pRuby->GetReading();
    if (!base || !reading) return;
    WriteIchitaroContainer(base, lib, pCtx, state);
    const int count = reading->GetChildCount();
    if (count < 2) return;
    CStringW text;
    // The last child is left out of the reading, just as it is left out of the base's length
    // below.
    for (int i = 0; i + 1 < count; ++i) {
        CEditNode* c = reading->GetEditChild(i);
        if (!c || !IsCharacterNode(c) || IsLineBreakNode(c)) continue;
        text += state.hideAnswers ? CStringW(BlankOf(c->GetText())) : c->GetText();
    }
    const long n = base->GetChildCount();
    if (n < 2) return;
    const _variant_t none = TaroOmit();
    // Steps back over the base just typed: 3 children mean 2 positions. This relies on each child
    // but the last having typed one character.
    Discard(lib.CursorLeft(TaroLong(n - 1)));
    Discard(lib.SelectRangeStart(TaroLong(1)));
    Discard(lib.CursorRight(TaroLong(n - 1)));
    Discard(lib.Ruby(TaroLong(1), TaroText(text.GetString()), TaroLong(1), none, none, none, none, none, none,
                     TaroLong(1)));
    Discard(lib.CancelSelectRange());
}

// A positive m_nScreenDpi takes precedence over the screen's own value. If no device context is
// available or it reports nothing usable, 96 is returned, so a caller can divide by the result.
int CTaroWriter::ScreenDpi() const {
    if (m_nScreenDpi > 0) return m_nScreenDpi;
    int dpi = 0;
    if (HDC screen = GetDC(nullptr)) {
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : 96;
}
