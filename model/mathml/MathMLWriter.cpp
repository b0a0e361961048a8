/*
 * Turns a formula tree into a MathML element tree by mutual recursion. A walk along one row
 * gathers neighbouring characters into tokens and hands other nodes to the layout writer, which
 * creates the matching element and walks the layout's own rows the same way. A layout keeps its
 * rows in one flat child list separated by formula line breaks, so a row is addressed by the index
 * of its first child. Helpers throw on failure, and the public builders catch, so a failure ends
 * only the innermost builder's work and leaves what was already appended in the tree.
 */
#include "model/mathml/MathMLWriter.h"

#include "model/mathml/MathMLCommon.h"

#include "model/formula/EditFenced.h"
#include "model/formula/EditFrac.h"
#include "model/formula/EditIntegral.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "model/formula/EditMatrix.h"
#include "model/formula/EditSigma.h"
#include "model/formula/EditSub.h"
#include "model/formula/EditUnderover.h"
#include "model/xml/ElementNodes.h"

#include <memory>
#include <vector>

namespace {

// Start index of every row of a layout: row 0 at the first child, row k after the k-th
// formula line break. A row exists only when it has at least its closing break.
std::vector<int> RowStarts(CEditNode* pLayout) {
    // Children a, break, b, break give {0, 2}: the break at 1 opens a row at 2, while the break at
    // 3 is the last child and opens none. Without the i + 1 < n test the list would hold an extra
    // start past the end, and callers use its size to tell whether a row exists.
    std::vector<int> starts;
    int n = pLayout->GetChildCount();
    if (n == 0) return starts;
    starts.push_back(0);
    for (int i = 0; i < n; ++i) {
        CQMXMLNode* c = pLayout->GetChildAt(i);
        if (!c) break;
        if ((DWORD)c->GetType() == NodeCode::EditMathCR && i + 1 < n) starts.push_back(i + 1);
    }
    return starts;
}

// The code must name a math element class, because the result is cast without a check. The new
// node is freed here if the parent refuses it; once appended, the pointer is released and the
// returned pointer is only borrowed from the tree.
CMathElemNode* AppendElement(CQMXMLNode* pParent, int code) {
    std::unique_ptr<CQMXMLNode> p(CreateXMLNode(code));
    if (!p) throw 1;
    CMathElemNode* e = static_cast<CMathElemNode*>(p.get());
    if (pParent->AppendChild(p.get()) < 0) throw 1;
    p.release();
    return e;
}

// The whole-layout underline and its serial-number label.
void TakeWholeUnderline(CEditNode* pLayout, CMathElemNode* e) {
    // A zero kind means there is no whole underline; the element's own underline and label fields
    // then stay as they were.
    if (pLayout->m_ShadingAttr.m_afterKind == 0) return;
    e->m_shadingBorder.m_afterKind = pLayout->m_ShadingAttr.m_afterKind;
    e->m_shadingBorder.m_afterWidth = pLayout->m_ShadingAttr.m_afterWidth;
#if !QM_MODEL_FIGURE
    e->m_bango.Copy(pLayout->m_BangoAttr);
#endif
}

// A formula character stores its format through its own method. For another node, font and
// decoration are first worked out by FormatFromLogFont, while colour and shading are copied
// straight from its attributes.
void StoreFormat(CEditNode* pChar, CMathElemNode* e) {
    if (CEditMathChar* mc = dynamic_cast<CEditMathChar*>(pChar)) {
        mc->StoreElementFormat(e);
        return;
    }
    CFontAttr font;
    CDecorationAttr decoration;
    pChar->FormatFromLogFont(&font, &decoration);
    e->m_font.Copy(font);
    e->m_color.Copy(pChar->m_ColorAttr);
    e->m_shadingBorder.Copy(pChar->m_ShadingAttr);
    e->m_decoration.Copy(decoration);
#if !QM_MODEL_FIGURE
    e->m_bango.Copy(pChar->m_BangoAttr);
#endif
}

// An "mo" holding an embedded character (accent, operator, sign) with its format.
void AppendOperator(CQMXMLNode* pParent, CEditMathChar* pChar, const WCHAR* text = nullptr) {
    CMathElemNode* mo = AppendElement(pParent, ELEM_MO);
    mo->SetText(text ? CStringW(text) : pChar->GetText());
    StoreFormat(pChar, mo);
}

// Both bits matter: a node that is a character and also a container has content of its own, so it
// must go to the layout writer instead of being merged into a token.
bool IsCharacterNode(DWORD type) {
    return (type & NodeBits::Character) != 0 && (type & NodeBits::Container) == 0;
}

// The three classes, digits, operators and the rest, match the choice of mn, mo or mi in
// CRowWriter::Emit. A token's element is picked from its whole text, so mixed classes in one token
// would lose that distinction.
bool SameTextClass(const CStringW& a, const CStringW& b) {
    if (a.IsDigits() && b.IsDigits()) return true;
    if (a.IsOperatorText() && b.IsOperatorText()) return true;
    bool aOther = !a.IsDigits() && !a.IsOperatorText();
    bool bOther = !b.IsDigits() && !b.IsOperatorText();
    return aOther && bOther;
}

// Holds at most one pending token, which is appended only when a character can't join it or when
// Emit is called. The caller must therefore call Emit before appending anything else to the same
// element and once after the last child. With equal formats, 1, 2, x become an mn of 12 and then
// an mi of x.
class CRowWriter {
public:
    CRowWriter(CEditNode* pContainer, CMathElemNode* pElement)
        : m_pContainer(pContainer), m_pElement(pElement) {}

    void Character(CEditNode* c, int index) {
        const CStringW& s = c->GetText();
        if (m_pFirst && CanJoin(c, s)) {
            m_text += s;
            ++m_nCount;
            return;
        }
        // The old token has to go out before the fields below are overwritten. The index kept is
        // the position in the container's whole child list, not within the row.
        Emit();
        m_text = s;
        m_pFirst = c;
        m_nStart = index;
        m_nCount = 1;
    }

    void Emit() {
        if (!m_pFirst) return;
        CEditNode* first = m_pFirst;
        // Clearing the pointer marks the token as written, so another Emit with nothing new
        // pending appends nothing.
        m_pFirst = nullptr;
        int code = m_text.IsDigits() ? ELEM_MN : m_text.IsOperatorText() ? ELEM_MO : ELEM_MI;
        CMathElemNode* e = AppendElement(m_pElement, code);
        e->SetText(m_text);
        StoreFormat(first, e);
        // A single operator standing first in an over-script carries the layout's stretch.
        if (code == ELEM_MO && m_nStart == 0 && m_nCount == 1 &&
            (DWORD)m_pContainer->GetType() == NodeCode::EditOver) {
            // Index 0 in the container can only lie in its row 0, which is the over-script of this
            // layout; the base is row 1. An operator at the start of the base has a higher index
            // and is left alone.
            static_cast<CMoNode*>(e)->m_bStretchy = static_cast<CEditOver*>(m_pContainer)->m_bOverStretched;
        }
    }

private:
    // Needs a pending token. The incoming character is tested by its text and the pending one by
    // its type bit. Format is compared with the token's first character, since that is the one
    // whose format the finished element receives.
    bool CanJoin(CEditNode* c, const CStringW& s) {
        if (s == u"\u222B" || s == u"\u03A3") return false;
        // A summation or integral sign stays a token of its own, so that it reads back as one.
        if ((DWORD)m_pFirst->GetType() & NodeBits::LargeOperator) return false;
        if (!m_pFirst->HasSameFormat(c)) return false;
        // Blanks make tokens of their own: the reader trims white space around a token's text
        // and keeps only a token that is all blanks.
        if (m_text.IsBlank() != s.IsBlank()) return false;
        return SameTextClass(m_text, s);
    }

    CEditNode* m_pContainer;
    CMathElemNode* m_pElement;
    CEditNode* m_pFirst = nullptr;
    CStringW m_text;
    int m_nStart = -1;
    int m_nCount = 0;
};

// Row starts are taken once at construction, so the layout's children must not change while the
// writer is in use.
class CLayoutWriter {
public:
    explicit CLayoutWriter(CEditNode* pLayout) : m_pLayout(pLayout), m_starts(RowStarts(pLayout)) {}

    CMathElemNode* Element(CQMXMLNode* pParent, int code) {
        CMathElemNode* e = AppendElement(pParent, code);
        TakeWholeUnderline(m_pLayout, e);
        return e;
    }
    // Row k as an mrow of pParent; a missing row ends the layout's element there.
    void Row(int k, CQMXMLNode* pParent) {
        // The throw unwinds to BuildMathElements, which swallows it. The element keeps the
        // arguments written so far, and the enclosing row goes on with its next child.
        if (k < 0 || k >= (int)m_starts.size()) throw 0;
        CMathElemNode* mrow = AppendElement(pParent, ELEM_MROW);
        // This call handles its own failures, so trouble inside one row cuts that row short but
        // doesn't stop the layout's later rows. It also puts the layout's whole underline on the
        // mrow, in addition to the one on the outer element.
        BuildMathRowElements(m_pLayout, m_starts[(size_t)k], mrow);
    }
    void None(CQMXMLNode* pParent) { AppendElement(pParent, ELEM_NONE); }

private:
    CEditNode* m_pLayout;
    std::vector<int> m_starts;
};

// The layouts written as one element of their rows in a fixed order (kNone: an empty
// <none/>), prescripts after an <mprescripts/>.
enum : int { kEnd = -2, kNone = -1 };
// Both lists are read until kEnd with no bound check, so each needs that terminator within its
// array; the longest rows list, three entries and kEnd, fills all four places.
struct RowPlan {
    DWORD code;
    int element;
    int rows[4];
    int prescripts[3]; // {kEnd}: no <mprescripts/>
};
// The numbers are row indexes in the layout, listed in the argument order of the MathML element:
// base, lower script, upper script. EditSubsup stores its upper script as row 1 and its lower as
// row 2, hence {0, 2, 1}. EditMulti writes base row 2, scripts 4 and 3, then prescripts 1 and 0.
// An absent script needs kNone to hold its place, or the next argument would be read as the wrong
// script.
const RowPlan kRowPlans[] = {
    {NodeCode::EditFrac, ELEM_MFRAC, {0, 1, kEnd}, {kEnd}},
    {NodeCode::EditRoot, ELEM_MROOT, {1, 0, kEnd}, {kEnd}},
    {NodeCode::EditSqrt, ELEM_MSQRT, {0, kEnd}, {kEnd}},
    {NodeCode::EditSub, ELEM_MSUB, {0, 1, kEnd}, {kEnd}},
    {NodeCode::EditSuper, ELEM_MSUP, {0, 1, kEnd}, {kEnd}},
    {NodeCode::EditSubsup, ELEM_MSUBSUP, {0, 2, 1, kEnd}, {kEnd}},
    {NodeCode::EditPresub, ELEM_MMULTISCRIPTS, {1, kEnd}, {0, kNone, kEnd}},
    {NodeCode::EditPresuper, ELEM_MMULTISCRIPTS, {1, kEnd}, {kNone, 0, kEnd}},
    {NodeCode::EditPresubPresup, ELEM_MMULTISCRIPTS, {2, kEnd}, {1, 0, kEnd}},
    {NodeCode::EditPresubSub, ELEM_MMULTISCRIPTS, {1, 2, kNone, kEnd}, {0, kNone, kEnd}},
    {NodeCode::EditMulti, ELEM_MMULTISCRIPTS, {2, 4, 3, kEnd}, {1, 0, kEnd}},
    {NodeCode::EditUnder, ELEM_MUNDER, {0, 1, kEnd}, {kEnd}},
    {NodeCode::EditOver, ELEM_MOVER, {1, 0, kEnd}, {kEnd}},
    {NodeCode::EditUnderover, ELEM_MUNDEROVER, {1, 2, 0, kEnd}, {kEnd}},
    {NodeCode::EditLongdiv, ELEM_MENCLOSE, {0, kEnd}, {kEnd}},
};

void WriteRows(CLayoutWriter& w, const int* rows, CQMXMLNode* pParent) {
    for (; *rows != kEnd; ++rows) {
        if (*rows == kNone)
            w.None(pParent);
        else
            w.Row(*rows, pParent);
    }
}

// Writes a layout of the plan table; false when the layout has no plan.
bool WritePlannedLayout(CEditNode* pNode, CLayoutWriter& w, CQMXMLNode* pParent) {
    const DWORD code = (DWORD)pNode->GetType();
    for (const RowPlan& plan : kRowPlans) {
        if (plan.code != code) continue;
        CMathElemNode* e = w.Element(pParent, plan.element);
        if (code == NodeCode::EditFrac)
            static_cast<CMfracNode*>(e)->m_bBevelled = static_cast<CEditFrac*>(pNode)->m_bBevelled;
        WriteRows(w, plan.rows, e);
        // Testing for kEnd alone is deliberate in effect: EditPresuper starts with kNone, an empty
        // lower prescript, and still gets its prescripts element. The prescripts are written as
        // children of that element.
        if (plan.prescripts[0] != kEnd) WriteRows(w, plan.prescripts, w.Element(e, ELEM_MPRESCRIPTS));
        return true;
    }
    return false;
}

// The cases below cover layouts that need more than a row list, mostly because an argument is an
// embedded character held as a member and not a row. The plan table is tried first, so a code
// listed there never reaches the switch.
void WriteLayout(CEditNode* pNode, CQMXMLNode* pParent) {
    CLayoutWriter w(pNode);
    if (WritePlannedLayout(pNode, w, pParent)) return;
    CMathElemNode* e = nullptr;
    CMathElemNode* pre = nullptr;
    switch ((DWORD)pNode->GetType()) {
    case NodeCode::EditOPresubSub:
        e = w.Element(pParent, ELEM_MMULTISCRIPTS);
        // The base is the member letter, so the rows hold only scripts: row 1 is the lower script
        // after the base and row 0 the lower prescript. The empty elements fill the two upper
        // positions.
        AppendOperator(e, &static_cast<CEditOPresubSub*>(pNode)->m_Letter);
        w.Row(1, e);
        w.None(e);
        pre = w.Element(e, ELEM_MPRESCRIPTS);
        w.Row(0, pre);
        w.None(pre);
        break;
    case NodeCode::EditUnder2:
        e = w.Element(pParent, ELEM_MUNDER);
        w.Row(0, e);
        AppendOperator(e, &static_cast<CEditUnder2*>(pNode)->m_Accent);
        break;
    case NodeCode::EditOver2:
        e = w.Element(pParent, ELEM_MOVER);
        w.Row(0, e);
        AppendOperator(e, &static_cast<CEditOver2*>(pNode)->m_Accent);
        break;
    case NodeCode::EditUnderover2:
        e = w.Element(pParent, ELEM_MUNDEROVER);
        w.Row(0, e);
        AppendOperator(e, &static_cast<CEditUnderover2*>(pNode)->m_UnderAccent);
        AppendOperator(e, &static_cast<CEditUnderover2*>(pNode)->m_OverAccent);
        break;
    case NodeCode::EditOUnderover:
        e = w.Element(pParent, ELEM_MUNDEROVER);
        AppendOperator(e, &static_cast<CEditOUnderover*>(pNode)->m_Operator);
        // The upper limit is stored first, as row 0, but MathML wants the lower one first. The
        // other large-operator layouts with two limits swap their rows for the same reason; those
        // with one limit use row 0 alone.
        w.Row(1, e);
        w.Row(0, e);
        break;
    case NodeCode::EditFenced: {
        CEditFenced* f = static_cast<CEditFenced*>(pNode);
        e = w.Element(pParent, ELEM_MFENCED);
        // The fences become string fields of the element, not operator children, so row 0 is its
        // only argument.
        static_cast<CMfencedNode*>(e)->m_strOpen = f->m_Open.GetText();
        static_cast<CMfencedNode*>(e)->m_strClose = f->m_Close.GetText();
        w.Row(0, e);
        break;
    }
    case NodeCode::EditMatrix:
        e = w.Element(pParent, ELEM_MTABLE);
        BuildMatrixElements(static_cast<CEditMatrix*>(pNode), e);
        break;
    case NodeCode::EditIntegralSub:
        e = w.Element(pParent, ELEM_MSUB);
        // The integral sign's text is passed in explicitly and only the format comes from the
        // glyph; the summation cases use the sign's own text.
        AppendOperator(e, &static_cast<CEditIntegralSub*>(pNode)->m_Glyph.m_Glyph, u"\u222B");
        w.Row(0, e);
        break;
    case NodeCode::EditIntegralSubsup:
        e = w.Element(pParent, ELEM_MSUBSUP);
        AppendOperator(e, &static_cast<CEditIntegralSubsup*>(pNode)->m_Glyph.m_Glyph, u"\u222B");
        w.Row(1, e);
        w.Row(0, e);
        break;
    case NodeCode::EditSigmaSub:
        e = w.Element(pParent, ELEM_MSUB);
        AppendOperator(e, &static_cast<CEditSigmaSub*>(pNode)->m_Sign.m_Sign);
        w.Row(0, e);
        break;
    case NodeCode::EditSigmaSubsup:
        e = w.Element(pParent, ELEM_MSUBSUP);
        AppendOperator(e, &static_cast<CEditSigmaSubsup*>(pNode)->m_Sign.m_Sign);
        w.Row(1, e);
        w.Row(0, e);
        break;
    case NodeCode::EditSigmaUnder:
        e = w.Element(pParent, ELEM_MUNDER);
        AppendOperator(e, &static_cast<CEditSigmaUnder*>(pNode)->m_Sign.m_Sign);
        w.Row(0, e);
        break;
    case NodeCode::EditSigmaUnderover:
        e = w.Element(pParent, ELEM_MUNDEROVER);
        AppendOperator(e, &static_cast<CEditSigmaUnderover*>(pNode)->m_Sign.m_Sign);
        w.Row(1, e);
        w.Row(0, e);
        break;
    default:
        // An inline answer becomes an mrow marked with mode 2, the value BuildFormulaMathElement
        // gives an answer formula, with its content in a second mrow inside. Other unlisted types,
        // and an answer without children, write nothing.
        if (((DWORD)pNode->GetType() & NodeBits::InlineAnswer) && pNode->GetChildCount() > 0) {
            e = w.Element(pParent, ELEM_MROW);
            e->m_nMode = 2;
            w.Row(0, e);
        }
        break;
    }
}

} // namespace

void BuildMathRowElements(CEditNode* pContainer, int nStart, CQMXMLNode* pElement) {
    try {
        if (QMIsNullNode(pContainer) || !IsMathElement(pElement)) return;
        int n = pContainer->GetChildCount();
        // Leaves before the underline is taken, so an empty container or a start past the end
        // leaves the element unchanged. A negative start is treated as 0.
        if (n == 0 || nStart >= n) return;
        if (nStart < 0) nStart = 0;
        CMathElemNode* e = static_cast<CMathElemNode*>(pElement);
        TakeWholeUnderline(pContainer, e);
        CRowWriter row(pContainer, e);
        for (int i = nStart; i < n; ++i) {
            CEditNode* c = pContainer->GetEditChild(i);
            if (!c) break;
            DWORD type = (DWORD)c->GetType();
            if (type == NodeCode::EditMathCR) break;
            if (IsCharacterNode(type)) {
                row.Character(c, i);
            } else {
                // Flushing first keeps document order: for x followed by a fraction, the mi must
                // be appended before the mfrac.
                row.Emit();
                BuildMathElements(c, e);
            }
        }
        // Reached after a line break or a null child as well as at the end of the list, so the
        // row's last token is written in all three cases.
        row.Emit();
    } catch (CException* ex) {
        ex->Delete();
    } catch (...) {
    }
}

void BuildMathElements(CEditNode* pNode, CQMXMLNode* pParent) {
    try {
        if (QMIsNullNode(pNode) || !IsMathElement(pParent)) return;
        WriteLayout(pNode, pParent);
    } catch (CException* ex) {
        ex->Delete();
    } catch (...) {
    }
}

void BuildMatrixElements(CEditMatrix* pMatrix, CQMXMLNode* pTable) {
    try {
        if (QMIsNullNode(pMatrix) || !pTable || pTable->GetType() != ELEM_MTABLE) return;
        if (pMatrix->GetChildCount() == 0) return;
        CMtableNode* table = static_cast<CMtableNode*>(pTable);
        if (pMatrix->m_ShadingAttr.m_borderKind != 0) {
            table->m_shadingBorder.m_borderKind = pMatrix->m_ShadingAttr.m_borderKind;
            table->m_shadingBorder.m_borderWidth = pMatrix->m_ShadingAttr.m_borderWidth;
        }
        // The alignment goes out whatever the border: an equation system's left-aligned
        // matrix has none.
        table->m_lineSpacing.m_align = pMatrix->GetAlignment();
        // Cells lie one after another, row by row, each as a layout row of its own. In a 2 by 3
        // matrix the first cell of the second row is starts[3].
        std::vector<int> starts = RowStarts(pMatrix);
        size_t cell = 0;
        for (int r = 0; r < pMatrix->m_nRows; ++r) {
            // Checked before the table row is created, so running out of cells leaves no empty
            // mtr. With three starts in a 2 by 2 matrix, the second mtr gets one mtd and the table
            // ends there.
            if (cell >= starts.size()) return;
            CMathElemNode* tr = AppendElement(table, ELEM_MTR);
            for (int c = 0; c < pMatrix->m_nColumns; ++c) {
                if (cell >= starts.size()) return;
                CMathElemNode* td = AppendElement(tr, ELEM_MTD);
                CMathElemNode* mrow = AppendElement(td, ELEM_MROW);
                BuildMathRowElements(pMatrix, starts[cell++], mrow);
            }
        }
    } catch (CException* ex) {
        ex->Delete();
    } catch (...) {
    }
}

// Writes the formula's first row only, since the walk stops at the first line break. The caller
// owns the result. Null comes back when the math element can't be created, but a null or empty
// formula gives an empty math element, and a failure during the walk gives a partly filled one.
CQMXMLNode* BuildFormulaMathElement(CEditNode* pFormula, bool bAnswer) {
    try {
        std::unique_ptr<CQMXMLNode> math(CreateXMLNode(ELEM_MATH));
        if (!math) return nullptr;
        if (bAnswer) math->m_nMode = 2;
        BuildMathRowElements(pFormula, 0, math.get());
        return math.release();
    } catch (CException* ex) {
        ex->Delete();
    } catch (...) {
    }
    return nullptr;
}
