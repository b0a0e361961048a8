/*
 * Rebuilds a sheet in Word through automation: page setup, then the visible top-level items in
 * order, then the name fields. Text is typed at the document's one selection, so the order of
 * calls is the order of the output, and each writer must leave the selection where the next one
 * goes on. WriteWordContainer is the recursive entry; WriteChildren joins characters of the same
 * format into runs and hands other children to their own writers. Formulas and kanbun are embedded
 * from a temporary file, while pictures and objects are pasted from the clipboard. TrapFailures
 * limits a failed call to the piece being written.
 */
#include "sheet_editor/export/word/WordWriter.h"

#include "model/core/Numbering.h"
#include "model/core/Switches.h"
#include "model/core/Utilities.h"
#include "model/draw/Dib.h"
#include "model/edit/EditBox.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditObject.h"
#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditMonno.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "model/sheet/EditTable.h"
#include "model/sheet/SheetTypes.h"
#include "model/textparts/EditFloat.h"
#include "model/textparts/EditRuby.h"
#include "model/xml/ElementNodes.h"
#include "platform/afxwin/UiServices.h"
#include "platform/ole/OleClientItem.h"
#include "platform/ole/clipboard/OleDataSource.h"
#include "platform/win/MulDiv.h"
#include "sheet_editor/export/automation/AutomationCall.h"
#include "storage/PrintStorage.h"
#include "storage/SaveSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Sheet lengths are 0.01 mm; Word takes points.
const float kPointsPerUnit = 0.028346456692913385f; // 72 / 2540
const char kGaijiFace[] = "Orvane Gaiji";
const WCHAR kIdeographicSpace = u'\u3000';
const float kLabelSize = 10.5f;
// Members' argument values, as Word's enumerations have them.
const long kBreakPage = 7;
const long kUnitCharacter = 1;
const long kGoToPage = 1, kGoToAbsolute = 2;
const long kInfoHorizontalPosition = 5;
const long kLineSpacingAtLeast = 3;
const float kAtLeastSpacing = 0.5f;
const long kBaselineCentre = 1;
const long kAutoFitWindow = 1;
const long kPreferredWidthPoints = 3;
const long kRubyCentre = 2;
const long kTextureSolid = -12;

// A width of 21000 units, A4 upright, comes out as about 595.3 points.
float Points(int units) {
    return (float)units * kPointsPerUnit;
}

DWORD TypeOf(const CQMXMLNode* p) {
    return NodeTypeOf(p);
}

// A type code carries flag bits as well as a kind, so this tests one bit where other code compares
// whole codes.
bool IsLineBreak(const CQMXMLNode* p) {
    return (TypeOf(p) & NodeBits::LineBreak) != 0;
}

bool IsCharacter(const CQMXMLNode* p) {
    return (TypeOf(p) & NodeBits::Character) != 0;
}

// Fetched afresh for each use, so a setting goes to the paragraph where the selection stands at
// that moment.
CWordParagraphFormat ParagraphOf(CWordSelection& sel) {
    return CWordParagraphFormat(sel.GetParagraphFormat());
}

void SetLeftIndent(CWordSelection& sel, int units) {
    ParagraphOf(sel).SetLeftIndent(Points(units));
}

// A table's or cell's text: no indents, at-least spacing.
void SetTableParagraphs(CWordRange& range) {
    CWordParagraphFormat p(range.GetParagraphFormat());
    p.SetLeftIndent(0);
    p.SetRightIndent(0);
    // At-least spacing with half a point is a floor so low that the height of a line follows its
    // tallest content.
    p.SetLineSpacingRule(kLineSpacingAtLeast);
    p.SetLineSpacing(kAtLeastSpacing);
}

// The blank of a character's width, for hidden answers.
const WCHAR* BlankOf(const CStringW& text) {
    // Only the first character is looked at, and an empty text counts as full width: "a" gives a
    // half-width space, while "" gives U+3000.
    return !text.IsEmpty() && IsSingleByteChar(text.GetAt(0)) ? u" " : u"\u3000";
}

// A face without the vertical form's leading "@".
const char* HorizontalFace(const char* face) {
    // The result points into the caller's buffer, which has to outlive it. Only a first "@" is
    // skipped: "@Face" gives "Face".
    return face[0] == '@' ? face + 1 : face;
}

// The children borrowed by a scratch paragraph go back to their parent however the call ends;
// the scratch paragraph deletes only what it owns.
class CBorrowedNodes {
public:
    // Each parent is noted before AppendChild makes the scratch paragraph the new parent. The two
    // lists grow in step, so index i pairs a node with its own parent.
    CBorrowedNodes(CEditSentence& scratch, const std::vector<CEditNode*>& nodes) : m_Scratch(scratch) {
        for (CEditNode* n : nodes) {
            m_Parents.push_back(n->GetParent());
            m_Scratch.AppendChild(n);
            m_Nodes.push_back(n);
        }
    }
    ~CBorrowedNodes() { GiveBack(); }
    // The nodes leave the scratch paragraph before their parents are restored, so its destructor
    // finds none of them. Only the parent pointer is put back, which relies on the real parent's
    // child list having stayed as it was.
    void GiveBack() {
        m_Scratch.RemoveChildren(0, m_Scratch.GetChildCount());
        for (size_t i = 0; i < m_Nodes.size(); ++i) m_Nodes[i]->m_pParent = m_Parents[i];
        m_Nodes.clear();
    }

private:
    CEditSentence& m_Scratch;
    std::vector<CEditNode*> m_Nodes;
    std::vector<CQMXMLNode*> m_Parents;
};

// A temporary document-form file goes when the call ends.
class CTemporaryFile {
public:
    explicit CTemporaryFile(const CString& path) : m_strPath(path) {}
    // The result of the removal is not looked at, so a path where no file was ever written passes
    // silently.
    ~CTemporaryFile() { std::remove(m_strPath.GetString()); }
    const CString& GetPath() const { return m_strPath; }

private:
    CString m_strPath;
};

// A character border set on a question number for the call only.
class CNumberBorder {
public:
    // The whole attribute is saved even when no frame is wanted, so the destructor can restore it
    // without a test. With framed false, a border the number already has stays in force.
    CNumberBorder(CEditNode* pNumber, bool framed) : m_pNumber(pNumber), m_Saved(pNumber->m_ShadingAttr) {
        if (framed) m_pNumber->m_ShadingAttr.m_borderKind = ATTR_LINE_SOLID;
    }
    ~CNumberBorder() { m_pNumber->m_ShadingAttr = m_Saved; }

private:
    CEditNode* m_pNumber;
    CShadingBorderAttr m_Saved;
};

// Embeds the file at the selection. The class name and path variants hold strings that must be
// released whether or not Word throws; the flag and the missing-argument variants own nothing.
void InsertObjectFile(CWordSelection& sel, const char* progId, const char* path) {
    VARIANT cls = StringArgument(progId), file = PathArgument(path), no = BoolArgument(FALSE),
            none = MissingArgument();
    try {
        CWordInlineShapes shapes(sel.GetInlineShapes());
        // The two FALSE arguments are link-to-file and display-as-icon. Embedding instead of
        // linking is what lets the caller delete the temporary file afterwards.
        CWordInlineShape shape(shapes.AddOLEObject(&cls, &file, &no, &no, &none, &none, &none, &none));
    } catch (...) {
        VariantClear(&cls);
        VariantClear(&file);
        throw;
    }
    VariantClear(&cls);
    VariantClear(&file);
}

// Gives null for a null node and for a node whose topmost ancestor is not a sheet; the type is
// checked before the cast.
CEditPrint* SheetOfNode(CEditNode* pNode) {
    CQMXMLNode* root = pNode ? pNode->GetRoot() : nullptr;
    return root && TypeOf(root) == NodeCode::EditPrint ? static_cast<CEditPrint*>(root) : nullptr;
}

} // namespace

// COLORREF keeps red in the low byte, so 0x0000FF is red (6) and 0xFF0000 is blue (2). Only exact
// values match: 0x0000FE already gives 0, Word's automatic colour.
int WordColorIndex(COLORREF color) {
    static const struct {
        COLORREF color;
        int index;
    } kColors[] = {
        {0x000000, 1},  {0x000080, 13}, {0x0000FF, 6}, {0x008000, 11}, {0x800080, 12}, {0xFFFF00, 3},
        {0xC0C0C0, 16}, {0xFF00FF, 5},  {0x800000, 9}, {0x008080, 14}, {0x00FF00, 4},  {0x00FFFF, 7},
        {0x808000, 10}, {0x808080, 15}, {0xFF0000, 2}, {0xFFFFFF, 8},
    };
    for (const auto& c : kColors)
        if (c.color == color) return c.index;
    return 0;
}

// Goes through this document's own window and pane, so the selection belongs to it whichever
// document is active in Word. The raw pointer is meant to go straight into a CWordSelection, as
// the callers here do.
LPDISPATCH GetWordSelection(CWordDocument& doc) {
    CWordWindow window(doc.GetActiveWindow());
    CWordPane pane(window.GetActivePane());
    return pane.GetSelection();
}

// Sets the format that the next TypeText takes. The selection keeps what the previous run left, so
// properties are written even when they are off. bForceBlack affects the text colour alone, not
// the shading.
void ApplyWordFont(CWordSelection& sel, CEditNode* pChar, const WORD_RUN_CONTEXT& run, BOOL bForceBlack) {
    CWordFont font(sel.GetFont());
    const LOGFONTA& lf = pChar->m_Layout.lf;
    // The face name may fill all LF_FACESIZE bytes without a closing zero; the extra byte supplies
    // one.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    font.SetName(HorizontalFace(face));
    // The sign of lfHeight only tells how the height is measured, so it is dropped: -370 units
    // give about 10.49 points.
    font.SetSize(Points(std::abs(lf.lfHeight)));
    font.SetColorIndex(bForceBlack ? 1 : WordColorIndex(pChar->m_ColorAttr.m_color));
    // Word has bold or not bold, so any weight above 400 counts as bold, a medium 500 included.
    font.SetBold(lf.lfWeight > FW_NORMAL ? 1 : 0);
    font.SetItalic(lf.lfItalic ? 1 : 0);
    // Underline kinds by style, thin and thick: Word's single, double, dotted, dashed, dot-dash,
    // dot-dot-dash and wavy lines.
    static const long kUnderlines[][2] = {{0, 0},  {1, 6},  {3, 3},   {4, 20},
                                          {7, 23}, {9, 25}, {10, 26}, {11, 27}};
    const int kind = pChar->m_DecorationAttr.m_underlineKind;
    const bool thin = pChar->m_DecorationAttr.m_underlineWidth == ATTR_WIDTH_THIN;
    // The kind picks the row and the width the column: kind 3 gives 4 when thin and 20 when not.
    // Kind 2 gives 3 either way, and a kind outside 1 to 7 gives no line, which also keeps the
    // index inside the table.
    font.SetUnderline(kind >= 1 && kind <= 7 ? kUnderlines[kind][thin ? 0 : 1] : 0);
    font.SetStrikeThrough(pChar->m_DecorationAttr.m_lineThroughKind > 0 ? 1 : 0);
    const int stretch = pChar->m_FontAttr.m_stretch;
    font.SetScaling(stretch == 1 ? 50 : stretch == 2 ? 200 : 100);
    const int script = pChar->m_ScriptAttr.m_position;
    if (script == ATTR_SCRIPT_SUB) {
        font.SetSubscript(1);
    } else if (script == ATTR_SCRIPT_SUPER) {
        font.SetSuperscript(1);
    } else {
        // Normal text has to clear both, or it would keep the script of the run before. The other
        // branches set one only, since in Word setting either clears the other.
        font.SetSubscript(0);
        font.SetSuperscript(0);
    }
    CWordShading shading(font.GetShading());
    shading.SetBackgroundPatternColorIndex(WordColorIndex(pChar->m_ShadingAttr.m_shadingColor));
    const int pattern = pChar->m_ShadingAttr.m_shadingPattern;
    // Patterns 1 to 6 all become the same texture, so the difference between them is not carried
    // over; any other value clears it.
    shading.SetTexture(pattern >= 1 && pattern <= 6 ? kTextureSolid : 0);
    // WriteWordTable frames a one-cell table by a character border switched on before its text.
    // Setting the border here would take that frame away at the first run.
    if (!run.bKeepBorders) {
        CWordBorders borders(font.GetBorders());
        CWordBorder border(borders.Item(1));
        border.SetLineStyle(pChar->m_ShadingAttr.m_borderKind == ATTR_LINE_SOLID ? 1 : 0);
    }
}

// Without a known sheet the answer is FALSE, so text is laid out across.
BOOL CWordWriter::IsVerticalSheet() const {
    return m_pSheet && m_pSheet->m_Layout.nVertical != 0;
}

// Returns TRUE only if the outer run reached its end and no item failed. An error in the page
// setup or the name fields stops what follows it, while one in an item does not. Failures already
// trapped lower down, such as a single formula's, do not show in the result. pProgress may be
// null; pCtx may not.
BOOL CWordWriter::WriteWordDocument(CEditPrint* pSheet, CWordDocument& doc, CWriteContext* pCtx,
                                    IExportProgress* pProgress) {
    if (!pSheet) return FALSE;
    m_pSheet = pSheet;
    BOOL complete = TRUE;
    const bool ended = TrapFailures([&] {
        CWordSelection sel(GetWordSelection(doc));
        {
            CWordPageSetup setup(doc.GetPageSetup());
            CWordLineNumbering(setup.GetLineNumbering()).SetActive(0);
            // Orientation goes before the page size, because in Word a change of orientation swaps
            // width and height and could exchange the values set below.
            setup.SetOrientation(0);
            RECT m{};
            pSheet->GetMargins(&m);
            setup.SetTopMargin(Points(m.top));
            setup.SetBottomMargin(Points(m.bottom));
            setup.SetLeftMargin(Points(m.left));
            setup.SetRightMargin(Points(m.right));
            setup.SetGutter(0);
            setup.SetHeaderDistance(0);
            setup.SetFooterDistance(0);
            SIZE page{};
            pSheet->GetPageSize(&page);
            setup.SetPageWidth(Points(page.cx));
            setup.SetPageHeight(Points(page.cy));
            setup.SetFirstPageTray(0);
            setup.SetOtherPagesTray(0);
            setup.SetSectionStart(2);
            setup.SetOddAndEvenPagesHeaderFooter(0);
            setup.SetDifferentFirstPageHeaderFooter(0);
            setup.SetVerticalAlignment(0);
            setup.SetSuppressEndnotes(0);
            setup.SetMirrorMargins(0);
            setup.SetTwoPagesOnOne(FALSE);
            setup.SetFixedMember(kWordPageSetupFixed, 0);
            // Vertical writing is a matter of text direction alone; the paper keeps its
            // orientation and takes its shape from the width and height above.
            sel.SetOrientation(IsVerticalSheet() ? 1 : 0);
            // Two columns are the most that is set: a sheet with three still gets two.
            CWordTextColumns(setup.GetTextColumns()).SetCount(pSheet->GetColumnCount() > 1 ? 2 : 1);
        }
        {
            VARIANT none = MissingArgument();
            // With both ends missing the range is the whole document. Paragraphs typed later start
            // from these settings, since Word carries a paragraph's format on to the next one.
            CWordRange whole(doc.Range(&none, &none));
            whole.Select();
            CWordParagraphFormat p(sel.GetParagraphFormat());
            p.SetLeftIndent(0);
            p.SetRightIndent(0);
            p.SetLineSpacingRule(kLineSpacingAtLeast);
            p.SetLineSpacing(kAtLeastSpacing);
            p.SetBaseLineAlignment(kBaselineCentre);
        }
        const int items = pSheet->GetChildCount();
        // The range counts hidden children too, so the loop index can serve as the position
        // unchanged.
        if (pProgress) pProgress->SetRange(0, items);
        for (int i = 0; i < items; ++i) {
            if (pProgress) pProgress->SetPos(i);
            CEditNode* item = pSheet->GetEditChild(i);
            if (!item || !item->IsVisible()) continue;
            // An item that fails loses its rest; the document goes on with the next one.
            const CWriteContext ctx = *pCtx;
            const bool written = TrapFailures([&] {
                // Each item works on its own copy, so what it changes in the context reaches
                // neither the next item nor the caller.
                CWriteContext copy = ctx;
                switch (TypeOf(item)) {
                case NodeCode::EditSentence: {
                    // The first line break decides the alignment of the whole paragraph. Values 0
                    // to 4 pass straight to Word; anything else, such as -1, falls back to
                    // justified.
                    const int align = CEditContainer::LineBreakAlignment(
                        static_cast<CEditContainer*>(item)->GetFirstLineBreak());
                    ParagraphOf(sel).SetAlignment(align >= 0 && align <= 4 ? align : ATTR_ALIGN_JUSTIFY);
                    // The run context holds, in order, the indent, hide answers, cell paragraphs
                    // and keep borders. The paragraph's own left margin is the starting indent
                    // here.
                    WriteWordContainer(
                        item, doc, &copy,
                        WORD_RUN_CONTEXT{static_cast<CEditContainer*>(item)->m_MarginAttr.m_left, 0, 1, 0});
                    break;
                }
                case NodeCode::EditGai:
                    WriteWordContainer(item, doc, &copy, WORD_RUN_CONTEXT{0, 0, 1, 0});
                    sel.TypeParagraph();
                    break;
                case NodeCode::EditKaiPage: {
                    VARIANT page = LongArgument(kBreakPage);
                    sel.InsertBreak(&page);
                    break;
                }
                default:
                    break;
                }
            });
            if (!written) complete = FALSE;
        }
        {
            CWordParagraphFormat p(sel.GetParagraphFormat());
            // The last item leaves its indent on the selection, so it is cleared before anything
            // more is written.
            p.SetLeftIndent(0);
            p.SetRightIndent(0);
        }
        // Name fields only in one column.
        if (pSheet->GetColumnCount() <= 1) {
            // The count is held between 0 and SHEET_PAGE_RECORDS so that n stays inside
            // m_PageRecords; a negative count writes no name fields.
            const int pages = std::min<int>(std::max(pSheet->m_nPageCount, 0), SHEET_PAGE_RECORDS);
            for (int n = 0; n < pages; ++n) {
                // A page whose first record entry is zero gets no name field.
                if (!pSheet->m_PageRecords[n][0]) continue;
                VARIANT what = LongArgument(kGoToPage), which = LongArgument(kGoToAbsolute),
                        none = MissingArgument(), count = LongArgument(n + 1);
                // GoTo moves the selection itself to the page, and the template is then typed
                // there. Word counts pages from 1, so record 0 belongs to page 1. The returned
                // range is only held so that it gets released.
                CWordRange landed(sel.GoTo(&what, &which, &none, &count));
                CWriteContext copy = *pCtx;
                WriteWordContainer(&pSheet->m_NameTemplate, doc, &copy, WORD_RUN_CONTEXT{0, 0, 1, 0});
            }
        }
    });
    // Stands outside the trap, so the writer keeps no pointer to the sheet after a failure either.
    m_pSheet = nullptr;
    return ended && complete;
}

// Serves both as an entry of its own and for recursion. FALSE means only that the node was null or
// hidden; a node of a kind that is not written still returns TRUE with nothing typed.
BOOL CWordWriter::WriteWordContainer(CEditNode* pNode, CWordDocument& doc, CWriteContext* pCtx,
                                     WORD_RUN_CONTEXT run) {
    if (!pNode || !pNode->IsVisible()) return FALSE;
    CEditPrint* const outer = m_pSheet;
    if (!m_pSheet) m_pSheet = SheetOfNode(pNode);
    // When no sheet is set, the node's root supplies one for this call. The destructor puts the
    // earlier value back on every way out, a throw included, so nested calls leave the outer sheet
    // alone.
    struct Restore {
        CEditPrint*& sheet;
        CEditPrint* value;
        ~Restore() { sheet = value; }
    } restore{m_pSheet, outer};
    CWordSelection sel(GetWordSelection(doc));
    // The gaiji face is made known to the document once per container.
    TrapFailures([&] {
        // Trapped by itself, so a failure here does not cost the container its text. The selection
        // is left in this face, which does no harm because each run and label sets its own font
        // before typing.
        CWordFont(sel.GetFont()).SetName(kGaijiFace);
        sel.TypeText(u" ");
        sel.TypeBackspace();
    });
    // A table passed in directly always becomes a grid. The one-cell form written as framed text
    // is chosen only in WriteWordTable, for a table met among children.
    if (TypeOf(pNode) == NodeCode::EditTable)
        WriteWordGrid(static_cast<CEditTable*>(pNode), doc, pCtx, run);
    else if (IsWrittenContainer(TypeOf(pNode)))
        WriteChildren(pNode, doc, sel, pCtx, run);
    return TRUE;
}

// run is a copy: an indent set by a number, or answers hidden below, hold for the rest of this
// container and for what is nested in it, but do not reach the parent.
void CWordWriter::WriteChildren(CEditNode* pNode, CWordDocument& doc, CWordSelection& sel,
                                CWriteContext* pCtx, WORD_RUN_CONTEXT run) {
    const DWORD kind = TypeOf(pNode);
    if (kind == NodeCode::EditCyukai && !ShowInlineAnswers) run.bHideAnswers = 1;
    // Line breaks of these containers stay inside their line.
    const bool inline_ = kind == NodeCode::EditFloat || kind == NodeCode::EditKunten ||
                         kind == NodeCode::EditOkurigana || kind == NodeCode::EditRubyText ||
                         kind == NodeCode::EditRubyBase || kind == NodeCode::EditKasen ||
                         kind == NodeCode::EditCyukai;
    // A cell types its paragraph marks only when asked to. A one-cell table written in line asks
    // for none, since its closing line break would split the line around it.
    const bool marks = !inline_ && (kind != NodeCode::EditCell || run.bCellParagraphs);

    CEditNode* first = nullptr; // the pending run's first character
    CStringW text;
    // Types the gathered text in the format of its first character and does nothing when none is
    // pending. It has to come before anything else is put at the selection, or that would stand
    // ahead of earlier text.
    auto flush = [&] {
        if (!first) return;
        ApplyWordFont(sel, first, run, FALSE);
        sel.TypeText(text.GetString());
        first = nullptr;
        text.Empty();
    };
    CEditNode* previous = nullptr;
    const int n = pNode->GetChildCount();
    for (int i = 0; i < n; ++i) {
        CEditNode* c = pNode->GetEditChild(i);
        if (!c) return; // a broken container is abandoned
        if (!c->IsVisible()) continue;
        const DWORD code = TypeOf(c);
        // The last visible sibling of any kind, so a hidden child between two characters does not
        // count as a change of numbering style.
        CEditNode* const before = previous;
        previous = c;
        if (IsLineBreak(c)) {
            flush();
            if (marks) sel.TypeParagraph();
            // The indent is set again even where no mark is typed, because a number earlier in the
            // line may have changed run.nIndent.
            SetLeftIndent(sel, run.nIndent);
            continue;
        }
        if (IsCharacter(c)) {
            const int style = c->m_BangoAttr.m_type;
            const int previousStyle = before ? before->m_BangoAttr.m_type : BANGO_NONE;
            // A label goes where the numbering style differs from that of the sibling before, or
            // where the low bit of m_nSerialRun starts a new stretch in the same style. Three
            // characters in one style with that bit clear get one label, before the first.
            const bool label = style != BANGO_NONE && (style != previousStyle || (c->m_nSerialRun & 1));
            // A label forces the pending run out first, so that it lands between the texts.
            // Without labels, "ab" in plain and "c" in bold end as two runs, "ab" and "c".
            if (first && (label || !c->HasSameFormat(first))) flush();
            if (label) TypeLabel(c, sel);
            if (!first) first = c;
            // Each character gives one blank of its own width, so a hidden answer keeps roughly
            // the room it would take in print.
            if (run.bHideAnswers)
                text += BlankOf(c->GetText());
            else
                text += c->GetText();
            continue;
        }
        flush();
        WORD_RUN_CONTEXT inner = run;
        // Formula is a flag bit that several codes may carry, so it is tested before the switch,
        // which compares whole codes.
        if (code & NodeBits::Formula) {
            TrapFailures([&] { WriteFormula(pNode, c, sel, pCtx, run); });
            continue;
        }
        switch (code) {
        case NodeCode::EditFloat:
            WriteWordContainer(c, doc, pCtx, run);
            break;
        case NodeCode::EditDmonno:
        case NodeCode::EditMonno:
            WriteNumber(c, sel, run);
            break;
        case NodeCode::EditHaiten: {
            const CHaitenAttr& score = static_cast<CEditHaiten*>(c)->m_Haiten;
            if (score.m_p1 > 0 || score.m_p3 > 0) {
                ApplyWordFont(sel, c, run, FALSE);
                sel.TypeText(c->GetText().GetString());
            }
            break;
        }
        case NodeCode::EditCyukai:
        case NodeCode::EditKasen:
            WriteWordContainer(c, doc, pCtx, inner);
            break;
        case NodeCode::EditKan:
            // WriteKanbun takes a whole stretch of siblings and returns the index of the last one,
            // so the loop's increment goes on behind it. previous has to follow to that same
            // child.
            i = WriteKanbun(pNode, i, sel, pCtx, run);
            previous = pNode->GetEditChild(i);
            break;
        case NodeCode::EditRuby:
            WriteWordRuby(static_cast<CEditRuby*>(c), doc, pCtx, inner);
            break;
        case NodeCode::EditTable:
            // A table that fails is given up here, and the children after it are still written.
            TrapFailures([&] { WriteWordTable(static_cast<CEditTable*>(c), doc, pCtx, inner); });
            break;
        case NodeCode::EditGraphic:
            TrapFailures([&] { WritePicture(c, doc, sel, run); });
            break;
        case NodeCode::EditObject:
            TrapFailures([&] { WriteObject(c, sel, run); });
            break;
        default:
            break;
        }
    }
    // Characters after the last line break or other child stay untyped: every container of the
    // sheet ends with a line break.
}

// Types the number in up to three pieces so that a frame encloses the number but not the
// ideographic spaces around it. An EditMonno text of space, "(1)", space becomes a plain space, a
// framed "(1)" and a plain space.
void CWordWriter::WriteNumber(CEditNode* pNumber, CWordSelection& sel, WORD_RUN_CONTEXT& run) {
    CStringW text = pNumber->GetText();
    const bool framed = static_cast<CEditNumberBase*>(pNumber)->m_nStyle == 2;
    const bool small = TypeOf(pNumber) == NodeCode::EditMonno;
    CEditChar space(u' ');
    if (!text.IsEmpty() && text.GetAt(0) == kIdeographicSpace) {
        ApplyWordFont(sel, &space, run, FALSE);
        sel.TypeText(u"\u3000");
        text.Delete(0);
    }
    // Only an EditMonno has its closing space split off, and only if something remains before it.
    // When the leading space is gone and a single ideographic space is left, that one is typed as
    // the number itself.
    const bool trailing =
        small && text.GetLength() > 1 && text.GetAt(text.GetLength() - 1) == kIdeographicSpace;
    if (trailing) text.Delete(text.GetLength() - 1);
    {
        CNumberBorder border(pNumber, framed);
        // The number is black whatever its own colour. The border ends with this block, so the
        // sheet's node is as before when the closing space is typed.
        ApplyWordFont(sel, pNumber, run, TRUE);
        sel.TypeText(text.GetString());
    }
    if (trailing) {
        ApplyWordFont(sel, &space, run, FALSE);
        sel.TypeText(u"\u3000");
    }
    // The paragraph's later lines hang under the text after the number.
    SetLeftIndent(sel, 0);
    // run is the caller's, so this replaces the indent for the rest of its container. With a
    // number 800 units wide, the number's line starts at 0 and the next one, set at the line
    // break, at about 22.7 points.
    run.nIndent = pNumber->m_Layout.nWidth;
}

// Leaves the label's font on the selection. That works because the character after it always opens
// a new run, which sets its own font before it is typed.
void CWordWriter::TypeLabel(CEditNode* pChar, CWordSelection& sel) {
    CStringW label;
    const int serial = pChar->m_nSerial;
    switch (pChar->m_BangoAttr.m_type) {
    case BANGO_KAKKO:
        FormatParenNumber(serial, label);
        break;
    case BANGO_KANA:
        FormatParenKatakana(serial, label);
        break;
    case BANGO_ALPHA:
        FormatParenLowerAlpha(serial, label);
        break;
    case BANGO_ALPHA_CAP:
        FormatParenUpperAlpha(serial, label);
        break;
    case BANGO_STRING:
        // This style brings its own text and ignores the serial number.
        label = pChar->m_BangoAttr.m_text;
        break;
    default:
        FormatCircledNumber(serial, label);
        break;
    }
    CWordFont font(sel.GetFont());
    char face[ATTR_FACE_SIZE + 1] = {};
    // The field may be full without a closing zero, hence the longer buffer. The face goes to Word
    // as it is, with a leading "@" kept.
    std::memcpy(face, pChar->m_BangoAttr.m_face, ATTR_FACE_SIZE);
    font.SetName(face);
    font.SetSize(kLabelSize);
    font.SetColorIndex(1);
    font.SetBold(0);
    font.SetItalic(0);
    font.SetUnderline(0);
    font.SetStrikeThrough(0);
    font.SetScaling(100);
    // Above the line in vertical writing, below it across.
    if (SheetIsVertical) {
        font.SetSuperscript(1);
        sel.TypeText(label.GetString());
        // Switched off at once, so that the raised form ends with the label.
        font.SetSuperscript(0);
    } else {
        font.SetSubscript(1);
        sel.TypeText(label.GetString());
        font.SetSubscript(0);
    }
}

// Builds an element tree from the nodes, saves it to a temporary file and has Word embed that
// file. nodes must hold at least one node, as the first one names the box. Failures are thrown,
// and the callers' traps catch them.
void CWordWriter::EmbedDocumentForm(CEditNode* pContainer, const std::vector<CEditNode*>& nodes, BOOL bKanbun,
                                    CWordSelection& sel, CWriteContext* pCtx, const WORD_RUN_CONTEXT& run) {
    CString path;
    if (!MakeDocumentFormTempPath(bKanbun ? "QMH" : "QMI", bKanbun ? ".QMH" : ".QMI", &path))
        AfxThrowOleException(E_FAIL);
    // Lives until this method ends, so the file is still there when Word reads it and is gone
    // afterwards, also after a throw.
    const CTemporaryFile file(path);
    CFoBlockContainerNode tree;
    // The box that holds the object, less the indent.
    auto* container = dynamic_cast<CEditContainer*>(pContainer);
    // The first node's box stands for them all, which fits a kanbun stretch because gathering
    // stops where the box changes. If the index is out of range, the tree keeps the size it was
    // created with.
    const int box = nodes.front()->m_Layout.nBox;
    if (container && box >= 0 && box < container->GetBoxCount()) {
        const RECT& r = container->GetBox(box)->m_Layout.rcNode;
        tree.m_nWidth = r.left - run.nIndent;
        tree.m_nHeight = r.top;
    }
    {
        // The order of these two matters: borrowed is destroyed first and hands the nodes back,
        // and only then does the scratch paragraph go.
        CEditSentence scratch;
        CBorrowedNodes borrowed(scratch, nodes);
        // The tree is built with a copy, so the caller's context is left unchanged.
        CWriteContext ctx = *pCtx;
        m_Storage.BuildElements(&scratch, &tree, &ctx);
        CPrintStorage::MapMathElementText(&tree);
    }
    // A form that did not save leaves no file, and the insertion fails in its turn.
    if (bKanbun)
        m_Storage.SaveKanbunFile(&tree, path);
    else
        m_Storage.SaveMathFile(&tree, path);
    InsertObjectFile(sel, bKanbun ? "Pavrin.Document" : "Nessik.Document", path);
}

void CWordWriter::WriteFormula(CEditNode* pContainer, CEditNode* pFormula, CWordSelection& sel,
                               CWriteContext* pCtx, const WORD_RUN_CONTEXT& run) {
    SetLeftIndent(sel, run.nIndent);
    // A formula inside an in-text answer is written as one, its own mode kept.
    struct Mode {
        // The mode is changed on the sheet's own node, so it must be put back even when the
        // embedding throws.
        CEditNode* node;
        int saved;
        ~Mode() { node->m_nMode = saved; }
    } mode{pFormula, pFormula->m_nMode};
    if (pFormula->FindAncestor(NodeCode::EditCyukai, FALSE)) pFormula->m_nMode = 2;
    EmbedDocumentForm(pContainer, {pFormula}, FALSE, sel, pCtx, run);
}

// Gathers the kanbun nodes and line breaks that follow one another in the same box and embeds them
// as one object. Returns the index of the last child used up: started at 3 and stopped at 7, it
// returns 6, and the caller goes on with 7.
int CWordWriter::WriteKanbun(CEditNode* pContainer, int first, CWordSelection& sel, CWriteContext* pCtx,
                             const WORD_RUN_CONTEXT& run) {
    CEditChar space(u' ');
    // The format of a fresh blank clears what the last run left on the selection before the object
    // goes in.
    ApplyWordFont(sel, &space, run, FALSE);
    SetLeftIndent(sel, run.nIndent);
    const int n = pContainer->GetChildCount();
    const int box = pContainer->GetEditChild(first)->m_Layout.nBox;
    std::vector<CEditNode*> gathered;
    bool nearEnd = false, stoppedByKind = false;
    int i = first;
    for (; i < n; ++i) {
        CEditNode* c = pContainer->GetEditChild(i);
        if (!c) break;
        // A hidden score neither joins the object nor ends the stretch.
        if (TypeOf(c) == NodeCode::EditHaiten && !c->IsVisible()) continue;
        // A child in another box ends the stretch without setting stoppedByKind, so this alone
        // brings no paragraph mark.
        if (c->m_Layout.nBox != box) break;
        const bool lineBreak = IsLineBreak(c);
        if (TypeOf(c) != NodeCode::EditKan && !lineBreak) {
            stoppedByKind = true;
            break;
        }
        gathered.push_back(c);
        // True for a line break among the container's last two children: with 10 children, index 8
        // or 9.
        if (lineBreak && i >= n - 2) nearEnd = true;
    }
    // A paragraph mark is due when the stretch runs to the container's end or when another kind
    // follows a line break. back() has an element here, because the child at first is itself a
    // visible EditKan in this box.
    const bool due = nearEnd || (stoppedByKind && IsLineBreak(gathered.back()));
    // Trapped here and not by the caller, so that the paragraph mark and the returned index come
    // out right even if the object is lost.
    TrapFailures([&] { EmbedDocumentForm(pContainer, gathered, TRUE, sel, pCtx, run); });
    if (due) sel.TypeParagraph();
    return i - 1;
}

void CWordWriter::WritePicture(CEditNode* pPicture, CWordDocument& doc, CWordSelection& sel,
                               const WORD_RUN_CONTEXT& run) {
    auto* graphic = static_cast<CEditGraphic*>(pPicture);
    if (!graphic->m_hImage) return;
    CEditChar space(u' ');
    ApplyWordFont(sel, &space, run, FALSE);
    SetLeftIndent(sel, run.nIndent);
    {
        COleDataSource source;
        // The clipboard gets a copy, so the graphic keeps its own image handle. Whatever the
        // clipboard held before is replaced.
        source.CacheGlobalData(CF_DIB, CopyGlobalHandle(graphic->m_hImage));
        if (!source.SetClipboard()) AfxThrowOleException(E_FAIL);
    }
    sel.Paste();
    {
        CWordInlineShapes shapes(doc.GetInlineShapes());
        // Word counts shapes from 1, so the count names the last one. That is the picture just
        // pasted as long as no inline shape stands after the selection.
        CWordInlineShape last(shapes.Item(shapes.GetCount()));
        // The size comes from the sheet's layout, not from the bitmap, so a picture scaled on the
        // sheet is scaled here as well.
        last.SetWidth(Points(pPicture->m_Layout.nWidth));
        last.SetHeight(Points(pPicture->m_Layout.nHeight));
    }
    ParagraphOf(sel).SetBaseLineAlignment(kBaselineCentre);
}

void CWordWriter::WriteObject(CEditNode* pObject, CWordSelection& sel, const WORD_RUN_CONTEXT& run) {
    CEditChar space(u' ');
    ApplyWordFont(sel, &space, run, FALSE);
    SetLeftIndent(sel, run.nIndent);
    auto* item = dynamic_cast<COleClientItem*>(static_cast<CEditObject*>(pObject)->GetItem());
    // An item of another class or a blank one pastes nothing; the indent and alignment are set all
    // the same.
    if (item && !item->IsBlank()) {
        if (!item->CopyToClipboard()) AfxThrowOleException(E_FAIL);
        sel.Paste();
    }
    ParagraphOf(sel).SetBaseLineAlignment(kBaselineCentre);
}

// A single cell with at most one line is written as framed text within the line; everything else
// goes to the grid. A 1 x 1 table with two lines and a 1 x 3 table both become grids, while a cell
// without boxes counts as zero lines and stays in line.
void CWordWriter::WriteWordTable(CEditTable* pTable, CWordDocument& doc, CWriteContext* pCtx,
                                 WORD_RUN_CONTEXT run) {
    CEditNode* cell = pTable->m_nRows == 1 && pTable->m_nColumns == 1 ? pTable->GetCell(0, 0) : nullptr;
    auto* box = dynamic_cast<CEditContainer*>(cell);
    const int lines = box && box->GetBoxCount() > 0 ? box->GetBox(0)->GetLineCount() : 0;
    if (!cell || lines > 1) {
        WriteWordGrid(pTable, doc, pCtx, run);
        return;
    }
    CWordSelection sel(GetWordSelection(doc));
    SetLeftIndent(sel, run.nIndent);
    auto border = [&](long style) {
        CWordFont font(sel.GetFont());
        CWordBorders borders(font.GetBorders());
        CWordBorder(borders.Item(1)).SetLineStyle(style);
    };
    border(1);
    // The third value, 0, keeps the cell's line breaks from starting paragraphs, and the fourth,
    // 1, keeps ApplyWordFont from clearing the frame switched on above.
    WriteWordContainer(cell, doc, pCtx, WORD_RUN_CONTEXT{0, run.bHideAnswers, 0, 1});
    // Without this the text after the table would go on being framed.
    border(0);
}

// Adds a Word table at the selection and fills it cell by cell, turned by a quarter for a vertical
// sheet. A grid without rows or columns, an invalid one or a missing cell throws.
void CWordWriter::WriteWordGrid(CEditTable* pTable, CWordDocument& doc, CWriteContext* pCtx,
                                WORD_RUN_CONTEXT run) {
    CWordSelection sel(GetWordSelection(doc));
    const bool inNameField = pTable->FindAncestor(NodeCode::EditKimeiran, FALSE) != nullptr;
    const bool vertical = IsVerticalSheet();
    // Closes the line the selection stands in, so that the table begins on a paragraph of its own.
    sel.TypeParagraph();
    if (!inNameField) sel.TypeParagraph();
    const int rows = pTable->m_nRows, columns = pTable->m_nColumns;
    if (rows < 1 || columns < 1 || !pTable->IsGridValid()) AfxThrowOleException(E_INVALIDARG);
    // On a vertical sheet 2 rows by 3 columns become 3 Word rows by 2 Word columns.
    const int wordRows = vertical ? columns : rows, wordColumns = vertical ? rows : columns;
    CWordTables tables(doc.GetTables());
    CWordRange where(sel.GetRange());
    CWordTable table(tables.Add(where.m_lpDispatch, wordRows, wordColumns));
    for (DISPID id = kWordTableFixedFirst; id <= kWordTableFixedLast; ++id) table.SetFixedMember(id, 0);
    {
        CWordRange range(table.GetRange());
        range.Select();
        SetTableParagraphs(range);
    }
    table.AutoFitBehavior(kAutoFitWindow);
    if (vertical) {
        table.Select();
        sel.SetOrientation(1);
    }
    // Down the page a sheet column is a Word row, a sheet row a Word column from the right.
    std::vector<int> columnWidth((size_t)columns, 0), rowHeight((size_t)rows, 0);
    int totalLines = 0;
    for (int r = 0; r < rows; ++r) {
        // Starts at 1, so a row of empty cells still counts as a line.
        int lines = 1;
        for (int c = 0; c < columns; ++c) {
            CEditNode* cell = pTable->GetCell(r, c);
            if (!cell) AfxThrowOleException(E_POINTER);
            // A column is as wide as its widest cell and a row as high as its highest. Only the
            // vertical branch below uses these sizes; a horizontal table leaves them to the
            // automatic fit.
            columnWidth[(size_t)c] = std::max(columnWidth[(size_t)c], (int)cell->m_Layout.nWidth);
            rowHeight[(size_t)r] = std::max(rowHeight[(size_t)r], (int)cell->m_Layout.nHeight);
            auto* boxed = dynamic_cast<CEditContainer*>(cell);
            if (boxed && boxed->GetBoxCount() > 0) lines = std::max(lines, boxed->GetBox(0)->GetLineCount());
        }
        // Adds up the lines of each row's fullest cell. The sum serves as the limit for the
        // paragraph marks typed after a vertical table.
        totalLines += lines;
    }
    if (vertical) {
        CWordRows wordRowsOf(table.GetRows());
        for (DISPID id : kWordRowsFixed) wordRowsOf.SetFixedMember(id, 0);
        wordRowsOf.SetFixedMember(kWordRowsLeftIndent, Points(run.nIndent));
        // Word row j is sheet column j - 1, so that column's width becomes the height of the row.
        for (int j = 1; j <= wordRows; ++j)
            CWordRow(wordRowsOf.Item(j)).SetHeight(Points(columnWidth[(size_t)j - 1]));
        if (!inNameField) {
            for (int j = 1; j <= wordColumns; ++j) {
                CWordCell top(table.Cell(1, j));
                CWordRange(top.GetRange()).Select();
                sel.SelectColumn();
                CWordColumns selected(sel.GetColumns());
                selected.SetFixedMember(kWordColumnsPreferredWidthType, kPreferredWidthPoints);
                // Columns run from the right: with 3 sheet rows, Word column 1 takes the height of
                // row index 2 and Word column 3 that of index 0.
                selected.SetFixedMember(kWordColumnsPreferredWidth, Points(rowHeight[(size_t)(rows - j)]));
            }
        }
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // With 2 rows on a vertical sheet, sheet cell (0, 1) goes to Word row 2, column 2, so
            // the first sheet row stands at the right.
            CWordCell cell(vertical ? table.Cell(c + 1, rows - r) : table.Cell(r + 1, c + 1));
            CWordRange range(cell.GetRange());
            // The container writer types at the selection, so the cell has to be selected before
            // its content is written.
            range.Select();
            SetTableParagraphs(range);
            // The indent starts at 0 because it is counted from the cell's edge, while the other
            // settings carry on from the surrounding text. No cell is null here; the measuring
            // loop has thrown by then.
            WriteWordContainer(pTable->GetCell(r, c), doc, pCtx,
                               WORD_RUN_CONTEXT{0, run.bHideAnswers, run.bCellParagraphs, run.bKeepBorders});
        }
    {
        // The last Word cell, which on a vertical sheet holds the last column of the first sheet
        // row. An extend value of 0 moves the insertion point instead of widening the selection.
        CWordCell last(table.Cell(wordRows, wordColumns));
        CWordRange(last.GetRange()).Select();
        VARIANT unit = LongArgument(kUnitCharacter), count = LongArgument(2), extend = LongArgument(0);
        sel.MoveRight(&unit, &count, &extend);
    }
    if (!vertical) {
        sel.TypeParagraph();
        return;
    }
    // Out of a vertical table: paragraph marks until the text stands at the indent again.
    RECT m{};
    if (m_pSheet) m_pSheet->GetMargins(&m);
    // In whole points, as the position is compared in points: an indent of 500 and a margin of
    // 1500 give 56.7, rounded to 57. Without a sheet the margin counts as 0.
    const int home = MulDiv(run.nIndent + m.left, 72, 2540);
    // At most totalLines + 1 marks are typed, so the loop ends even if the position never comes
    // back to the indent. It also stops if Word's answer cannot be read as a number.
    for (int k = 0; k <= totalLines; ++k) {
        VARIANT where = sel.GetInformation(kInfoHorizontalPosition);
        VARIANT value;
        VariantInit(&value);
        const bool known = SUCCEEDED(VariantChangeType(&value, &where, 0, VT_R8));
        VariantClear(&where);
        if (!known || value.dblVal <= home) break;
        sel.TypeParagraph();
    }
}

// Types the base as ordinary text, then selects it backwards and lays the reading over it as a
// phonetic guide. If a part is missing nothing is typed; if a part turns out empty, the base stays
// without a guide.
void CWordWriter::WriteWordRuby(CEditRuby* pRuby, CWordDocument& doc, CWriteContext* pCtx,
                                WORD_RUN_CONTEXT run) {
    CEditNode* base = pRuby->GetBase();
    CEditNode* reading = pRuby->GetReading();
    if (!base || !reading) return;
    WriteWordContainer(base, doc, pCtx, run);
    // The characters of each part, its closing line break left out.
    auto characters = [](CEditNode* part) {
        int count = part->GetChildCount();
        if (count > 0 && IsLineBreak(part->GetChildAt(count - 1))) --count;
        return std::max(count, 0);
    };
    const int baseCount = characters(base);
    bool gaiji = false;
    for (int i = 0; i < baseCount; ++i) {
        CEditNode* c = base->GetEditChild(i);
        if (c && std::strstr(c->m_Layout.lf.lfFaceName, "Orvane")) gaiji = true;
    }
    // A base in the gaiji face shows its own characters: no guide over them.
    if (gaiji && !run.bHideAnswers) return;
    const int readingCount = characters(reading);
    CStringW text;
    for (int i = 0; i < readingCount; ++i) {
        CEditNode* c = reading->GetEditChild(i);
        if (!c) return;
        // A hidden reading is blanked character by character, so the guide still takes up its
        // room.
        text += run.bHideAnswers ? CStringW(BlankOf(c->GetText())) : c->GetText();
    }
    if (baseCount <= 0 || readingCount <= 0) return;
    CWordSelection sel(GetWordSelection(doc));
    VARIANT unit = LongArgument(kUnitCharacter), back = LongArgument(-baseCount);
    // Stretches the selection back over the base just typed: two characters give -2. This counts
    // on each base child having typed exactly one character.
    sel.MoveStart(&unit, &back);
    CEditNode* first = reading->GetEditChild(0);
    char face[LF_FACESIZE + 1] = {};
    // Drops each "@" wherever it stands, not just a leading one. The extra zero byte ends a name
    // that fills the whole field.
    for (size_t from = 0, to = 0; from < LF_FACESIZE && first->m_Layout.lf.lfFaceName[from]; ++from)
        if (first->m_Layout.lf.lfFaceName[from] != '@') face[to++] = first->m_Layout.lf.lfFaceName[from];
    // The guide's size goes over in whole points: a height of -185 units gives 5.
    CWordRange(sel.GetRange())
        .PhoneticGuide(text.GetString(), kRubyCentre, 0,
                       std::abs(MulDiv(first->m_Layout.lf.lfHeight, 72, 2540)), face);
    VARIANT past = LongArgument(2);
    // Collapses the selection over the base and moves on past it, so the following text neither
    // replaces the base nor lands inside it.
    sel.Move(&unit, &past);
}
