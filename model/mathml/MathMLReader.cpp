/*
 * Turns a MathML DOM tree into formula layout nodes in two passes. ReadMathDomTree first copies
 * the DOM into the program's own element nodes, then BuildFormulaFromMathElement walks those and
 * appends layouts, characters and row ends to a new formula. BuildMathNodes is the recursive step:
 * it picks a layout by element type and hands back the token whose format the enclosing row's end
 * should take, or null. Script depth travels through a global counter, not through parameters, so
 * script rows must be built inside a CScriptRow scope. Exceptions are caught at each of these
 * steps, and a failed element does not stop its siblings.
 */
#include "model/mathml/MathMLReader.h"

#include "model/mathml/MathMLCommon.h"

#include "model/core/XmlChars.h"
#include "model/draw/DefaultFonts.h"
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

#include <algorithm>
#include <memory>

namespace {

const WCHAR kIntegralSign[] = u"\u222B";
const WCHAR kSigmaSign[] = u"\u03A3";
const long long kMaxPaddedCells = 16384; // a table of 128 by 128 cells

// Accents that stretch over a base.
bool InAccentSetA(WCHAR c) {
    switch (c) {
    case 0x2190:
    case 0x2192:
    case 0xFFE3:
    case 0x2194:
    case 0x2322:
    case 0xFE35:
    case 0xFE37:
    case 0xFE38:
        return true;
    default:
        return false;
    }
}

// Operators that stand between an over- and an under-script.
bool InAccentSetB(WCHAR c) {
    switch (c) {
    case 0x21C4:
    case 0xF576:
    case 0xF577:
    case 0xF578:
    case 0xFE36:
        return true;
    default:
        // Set B contains set A, so a plain arrow or bar as the base of munderover also counts as
        // an operator there.
        return InAccentSetA(c);
    }
}

bool IsMathWhiteSpace(WCHAR c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// A token's text as MathML reads it: white space at either end goes and inner runs become one
// space, so a pretty-printed "<mo>\u222B\n  </mo>" is still the integral sign. A text of spaces
// only stays as it is: the writer marks such a token to be preserved.
CStringW TokenText(CQMXMLNode* token) {
    const CStringW& text = token->GetText();
    if (text.IsBlank()) return text;
    CStringW kept;
    bool gap = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const WCHAR c = text.GetAt(i);
        if (IsMathWhiteSpace(c)) {
            // Leading white space opens no gap because nothing is kept yet, and a trailing gap is
            // never written because no character follows it: " a \n b " gives "a b".
            gap = !kept.IsEmpty();
            continue;
        }
        if (gap) kept += u' ';
        kept += c;
        gap = false;
    }
    return kept;
}

// The token a row consists of: the element itself when it is a token, its only child when that
// is a token. A row of several tokens has none, so the special forms that a single sign,
// accent or operator letter selects never swallow the rest of a row.
CQMXMLNode* RowToken(CQMXMLNode* x) {
    if (!x) return nullptr;
    if (x->GetChildCount() == 0) return IsTokenElement(x) ? x : nullptr;
    // Only one level is unwrapped: an mrow around a single mo yields the mo, while an mrow inside
    // another mrow yields null and is built as an ordinary row.
    if (x->GetChildCount() == 1 && IsTokenElement(x->GetChildAt(0))) return x->GetChildAt(0);
    return nullptr;
}

bool TokenIs(CQMXMLNode* token, const WCHAR* text) {
    return token && TokenText(token) == text;
}

bool TokenIsSingle(CQMXMLNode* token, bool (*inSet)(WCHAR)) {
    if (!token) return false;
    const CStringW text = TokenText(token);
    return text.GetLength() == 1 && inSet(text.GetAt(0));
}

template <class T> T* AppendNode(CEditNode* pParent) {
    // The new node belongs to the unique_ptr until the parent accepts it, so a refused append
    // frees it. The throw ends in the nearest BuildMathNodes or BuildFormulaFromMathElement, which
    // drops the rest of that element.
    std::unique_ptr<T> p(new T);
    if (pParent->AppendChild(p.get()) < 0) throw 1;
    return p.release();
}

// How many script rows the build stands in: a token that names no size of its own is drawn at
// the script size of its depth, as MathML's own scripts are, not at full size.
int g_nScriptLevel = 0;

// Counts one script level for as long as it lives, so the level also falls back when a build
// throws. A copy would decrement without having incremented, hence the deleted copy operations.
class CScriptRow {
public:
    CScriptRow() { ++g_nScriptLevel; }
    ~CScriptRow() { --g_nScriptLevel; }
    CScriptRow(const CScriptRow&) = delete;
    CScriptRow& operator=(const CScriptRow&) = delete;
};

// The formula face a typed character of this kind takes: letters the math face, other ASCII the
// numeral face, the rest the operator face.
void TakeFormulaFace(CEditMathChar* pChar, WCHAR c, bool keepItalic) {
    LOGFONTA lf;
    int italic;
    if (c >= 0x80) {
        GetMathOperatorFont(&lf);
        italic = GetMathOperatorFontItalic();
    } else if (CStringW(c).IsLetterText()) {
        GetMathFont(&lf);
        italic = GetMathFontItalic();
    } else {
        GetMathNumericFont(&lf);
        italic = GetMathNumericFontItalic();
    }
    pChar->m_FontAttr.SetFace(lf.lfFaceName);
    if (!keepItalic) pChar->m_FontAttr.m_italic = italic ? 1 : 0;
}

// Applies the element's format, then fills in what the token left open: a face when m_bFaced is
// unset, a script size when m_bSized is unset. The face goes by the first character of the node's
// own text; a node without text goes by the token's last character, so that it matches the
// character before it. An element that is no CMathElemNode gets the plain format only.
void TakeTokenFormat(CEditMathChar* pChar, CQMXMLNode* pToken) {
    pChar->ApplyElementFormat(pToken);
    auto* e = dynamic_cast<CMathElemNode*>(pToken);
    if (!e) return;
    bool changed = false;
    const CStringW& own = pChar->GetText();
    const CStringW token = TokenText(pToken);
    if (!e->m_bFaced && (!own.IsEmpty() || !token.IsEmpty())) {
        TakeFormulaFace(pChar, !own.IsEmpty() ? own.GetAt(0) : token.GetAt(token.GetLength() - 1),
                        e->m_bVariant);
        changed = true;
    }
    if (!e->m_bSized && g_nScriptLevel > 0) {
        int size = pChar->m_FontAttr.m_size;
        // Each level scales by 60/105 with truncation: 371 becomes 212, then 121, then 69. After
        // eight levels it is 3; without the limit, two more would bring it to 0.
        for (int i = 0; i < g_nScriptLevel && i < 8; ++i) size = size * 60 / 105;
        pChar->m_FontAttr.m_size = size;
        changed = true;
    }
    if (changed) pChar->SyncLogFontFromFormat();
}

// Ends a row with its CEditMathCR, which takes the format of the token the row ended in. A null
// result, as from an empty row or one holding only a fraction, leaves the new node's initial
// format.
void CloseRow(CEditNode* pLayout, CQMXMLNode* pResult) {
    CEditMathCR* cr = AppendNode<CEditMathCR>(pLayout);
    if (pResult) TakeTokenFormat(cr, pResult);
}

// Builds one element as a row of the layout and closes the row.
void BuildRow(CEditNode* pLayout, CQMXMLNode* pElement) {
    // The argument is evaluated before CloseRow runs, so the row's content is appended ahead of
    // its end node.
    CloseRow(pLayout, BuildMathNodes(pElement, pLayout));
}

// A row of scripts, limits or an index.
void BuildScriptRow(CEditNode* pLayout, CQMXMLNode* pElement) {
    CScriptRow script;
    BuildRow(pLayout, pElement);
}

// Copies just the after kind and width; other shading and border settings on the receiver stay as
// they are, and a kind of 0 changes nothing.
void TakeWholeUnderline(CEditNode* pLayout, CMathElemNode* e) {
    if (e->m_shadingBorder.m_afterKind == 0) return;
    pLayout->m_ShadingAttr.m_afterKind = e->m_shadingBorder.m_afterKind;
    pLayout->m_ShadingAttr.m_afterWidth = e->m_shadingBorder.m_afterWidth;
}

// A new layout appended to the receiver, with the element's whole-layout underline and format.
template <class T> T* AppendLayout(CEditNode* pReceiver, CMathElemNode* e) {
    T* p = AppendNode<T>(pReceiver);
    TakeWholeUnderline(p, e);
    p->ApplyElementFormat(e);
    return p;
}

void TakeCharacter(CEditMathChar* pChar, CQMXMLNode* pToken) {
    // The text must be set before the format, since TakeTokenFormat chooses the face from the
    // node's own text.
    pChar->SetTextString(TokenText(pToken));
    TakeTokenFormat(pChar, pToken);
}

// An accent over or under a base, at script size.
void TakeAccent(CEditMathChar* pChar, CQMXMLNode* pToken) {
    CScriptRow script;
    TakeCharacter(pChar, pToken);
}

// Builds every child of the element into the receiver; the result is the last child's result.
CQMXMLNode* BuildChildren(CMathElemNode* e, CEditNode* pReceiver) {
    CQMXMLNode* result = nullptr;
    for (int i = 0; i < e->GetChildCount(); ++i) {
        CQMXMLNode* res = BuildMathNodes(e->GetChildAt(i), pReceiver);
        // Layout elements return null and are passed over, so for an x followed by a fraction the
        // result is still x, and the row's end takes the format of x.
        if (res) result = res;
    }
    return result;
}

CQMXMLNode* BuildRowElement(CMathElemNode* e, CEditNode* pReceiver) {
    CEditNode* r = pReceiver;
    // Mode 2 on math or mrow wraps the children in a CEditMathCyukai that has a row end of its
    // own. The result is still passed up, so the enclosing row closes in the same format; an mtd
    // is never wrapped.
    bool answer = e->m_nMode == 2 && (e->GetType() == ELEM_MATH || e->GetType() == ELEM_MROW);
    if (answer) {
        r = AppendNode<CEditMathCyukai>(pReceiver);
        TakeWholeUnderline(r, e);
    }
    CQMXMLNode* result = BuildChildren(e, r);
    if (answer) CloseRow(r, result);
    return result;
}

CQMXMLNode* BuildToken(CMathElemNode* e, CEditNode* pReceiver) {
    const CStringW s = TokenText(e);
    if (s == kIntegralSign) {
        AppendNode<CEditIntegral>(pReceiver)->ApplyElementFormat(e);
    } else if (s == kSigmaSign) {
        AppendNode<CEditSigma>(pReceiver)->ApplyElementFormat(e);
    } else {
        for (int i = 0; i < s.GetLength(); ++i) {
            // One node is made for each UTF-16 unit of the text. The signs above are matched
            // against the whole token, so an integral sign with other characters beside it is
            // built as plain characters.
            std::unique_ptr<CEditMathChar> c(new CEditMathChar((int)s.GetAt(i)));
            if (pReceiver->AppendChild(c.get()) < 0) throw 1;
            TakeTokenFormat(c.release(), e);
        }
    }
    return e;
}

// Expects the prescripts as children of an mprescripts element that stands last: base and
// mprescripts (n = 2), or base, sub, sup and mprescripts (n = 4). ELEM_NONE marks an unused place.
// The scripts that are present select the layout class, and its rows are appended in an order that
// differs from the child order.
void BuildMultiscripts(CMathElemNode* e, CEditNode* r) {
    auto isNone = [](CQMXMLNode* c) { return !c || c->GetType() == ELEM_NONE; };
    int n = e->GetChildCount();
    if (n != 2 && n != 4) return;
    CQMXMLNode* pre = e->GetChildAt(n - 1);
    if (!pre || pre->GetType() != ELEM_MPRESCRIPTS || pre->GetChildCount() < 2) return;
    CQMXMLNode* base = e->GetChildAt(0);
    CQMXMLNode* presub = pre->GetChildAt(0);
    CQMXMLNode* presup = pre->GetChildAt(1);
    bool hasPresub = !isNone(presub), hasPresup = !isNone(presup);
    if (n == 2) {
        if (hasPresub && !hasPresup) {
            CEditPresub* p = AppendLayout<CEditPresub>(r, e);
            BuildScriptRow(p, presub);
            BuildRow(p, base);
        } else if (!hasPresub && hasPresup) {
            CEditPresuper* p = AppendLayout<CEditPresuper>(r, e);
            BuildScriptRow(p, presup);
            BuildRow(p, base);
        } else if (hasPresub && hasPresup) {
            CEditPresubPresup* p = AppendLayout<CEditPresubPresup>(r, e);
            BuildScriptRow(p, presup);
            BuildScriptRow(p, presub);
            BuildRow(p, base);
        }
        return;
    }
    CQMXMLNode* sub = e->GetChildAt(1);
    CQMXMLNode* sup = e->GetChildAt(2);
    bool hasSub = !isNone(sub), hasSup = !isNone(sup);
    if (hasSub && hasPresub && !hasSup && !hasPresup) {
        CQMXMLNode* token = RowToken(base);
        // A base of just C or P, as in the notation for combinations and permutations, is kept in
        // m_Letter, so this layout gets two script rows and no base row.
        if (TokenIs(token, u"C") || TokenIs(token, u"P")) {
            CEditOPresubSub* p = AppendLayout<CEditOPresubSub>(r, e);
            TakeCharacter(&p->m_Letter, token);
            BuildScriptRow(p, presub);
            BuildScriptRow(p, sub);
        } else {
            CEditPresubSub* p = AppendLayout<CEditPresubSub>(r, e);
            BuildScriptRow(p, presub);
            BuildRow(p, base);
            BuildScriptRow(p, sub);
        }
    } else if (hasSub && hasSup && hasPresub && hasPresup) {
        CEditMulti* p = AppendLayout<CEditMulti>(r, e);
        BuildScriptRow(p, presup);
        BuildScriptRow(p, presub);
        BuildRow(p, base);
        BuildScriptRow(p, sup);
        BuildScriptRow(p, sub);
    }
}

void BuildTable(CMathElemNode* e, CEditNode* r) {
    int n = e->GetChildCount();
    if (n < 1) return;
    CEditMatrix* m = AppendNode<CEditMatrix>(r);
    m->m_nRows = n;
    if (e->m_shadingBorder.m_borderKind == 1) {
        m->m_ShadingAttr.m_borderKind = 1;
        m->m_ShadingAttr.m_borderWidth = e->m_shadingBorder.m_borderWidth;
    }
    m->SetAlignment(e->m_lineSpacing.m_align);
    TakeWholeUnderline(m, e);
    m->ApplyElementFormat(e);
    // Rows of different lengths keep their shape: the short ones are padded with empty cells,
    // in the format the row ends in, as long as the padded table stays within bounds.
    int widest = 0;
    for (CQMXMLNode* tr : e->GetChildren()) widest = std::max(widest, tr->GetChildCount());
    // The product is taken in 64 bits so that it cannot overflow. Rows of 3 and 1 cells give
    // widest = 3, and the second row gets two empty cells; 2000 rows with one of 2000 cells would
    // need 4,000,000 and stay unpadded.
    const bool pad = (long long)widest * n <= kMaxPaddedCells;
    for (int i = 0; i < n; ++i) {
        CQMXMLNode* tr = e->GetChildAt(i);
        if (!tr) continue;
        const int cells = tr->GetChildCount();
        m->m_nColumns = pad ? widest : cells;
        CQMXMLNode* last = nullptr;
        for (int j = 0; j < cells; ++j) {
            CQMXMLNode* res = BuildMathNodes(tr->GetChildAt(j), m);
            // Cells go straight into the matrix one after another, with no node for a table row.
            // Each must be closed even when its mtd is empty, or the following cell would run into
            // it.
            CloseRow(m, res);
            if (res) last = res;
        }
        for (int j = cells; pad && j < widest; ++j) CloseRow(m, last);
    }
}

// Row and token elements return the token that later closes the row; the layout cases break out
// and return null. A layout case with too few children appends nothing, which leaves the
// surrounding row intact.
CQMXMLNode* Build(CMathElemNode* e, CEditNode* r) {
    int n = e->GetChildCount();
    auto child = [e](int i) { return e->GetChildAt(i); };
    switch (e->GetType()) {
    case ELEM_MATH:
    case ELEM_MROW:
    case ELEM_MTD:
        return BuildRowElement(e, r);
    case ELEM_MI:
    case ELEM_MN:
    case ELEM_MO:
    case ELEM_MTEXT:
        return BuildToken(e, r);
    case ELEM_MFRAC:
        if (n >= 2) {
            CEditFrac* p = AppendNode<CEditFrac>(r);
            // The cast relies on the type code alone, so an element with the code ELEM_MFRAC must
            // be a CMfracNode; mfenced below depends on its code in the same way.
            p->m_bBevelled = static_cast<CMfracNode*>(e)->m_bBevelled;
            TakeWholeUnderline(p, e);
            p->ApplyElementFormat(e);
            BuildRow(p, child(0));
            BuildRow(p, child(1));
        }
        break;
    case ELEM_MSQRT: // its children are one row, the radicand
        if (n >= 1) {
            CEditSqrt* p = AppendLayout<CEditSqrt>(r, e);
            CloseRow(p, BuildChildren(e, p));
        }
        break;
    case ELEM_MROOT:
        if (n >= 2) {
            CEditRoot* p = AppendLayout<CEditRoot>(r, e);
            // MathML gives the radicand first and the index second, while the layout takes the
            // index row first.
            BuildScriptRow(p, child(1));
            BuildRow(p, child(0));
        }
        break;
    case ELEM_MFENCED: {
        CEditFenced* p = AppendNode<CEditFenced>(r);
        p->m_Open.SetTextString(static_cast<CMfencedNode*>(e)->m_strOpen);
        p->m_Close.SetTextString(static_cast<CMfencedNode*>(e)->m_strClose);
        TakeWholeUnderline(p, e);
        p->ApplyElementFormat(e);
        // There is no test of the child count, so an empty fence still gets one closed row.
        // Several children share that row, and no separators are put between them.
        CloseRow(p, BuildChildren(e, p));
        break;
    }
    case ELEM_MENCLOSE:
        if (n >= 1) BuildRow(AppendLayout<CEditLongdiv>(r, e), child(0));
        break;
    case ELEM_MSUB:
        if (n >= 2) {
            CQMXMLNode* token = RowToken(child(0));
            // With an integral or sigma sign as the whole base, the sign lives in a member of the
            // layout and only script rows are appended. Any other base becomes a row of its own
            // ahead of the scripts.
            if (TokenIs(token, kIntegralSign)) {
                CEditIntegralSub* p = AppendLayout<CEditIntegralSub>(r, e);
                p->m_Glyph.m_Glyph.ApplyElementFormat(token); // the glyph keeps its gaiji code
                BuildScriptRow(p, child(1));
            } else if (TokenIs(token, kSigmaSign)) {
                CEditSigmaSub* p = AppendLayout<CEditSigmaSub>(r, e);
                TakeCharacter(&p->m_Sign.m_Sign, token);
                BuildScriptRow(p, child(1));
            } else {
                CEditSub* p = AppendLayout<CEditSub>(r, e);
                BuildRow(p, child(0));
                BuildScriptRow(p, child(1));
            }
        }
        break;
    case ELEM_MSUP:
        if (n >= 2) {
            CEditSuper* p = AppendLayout<CEditSuper>(r, e);
            BuildRow(p, child(0));
            BuildScriptRow(p, child(1));
        }
        break;
    case ELEM_MSUBSUP:
        if (n >= 3) {
            CQMXMLNode* token = RowToken(child(0));
            if (TokenIs(token, kIntegralSign)) {
                CEditIntegralSubsup* p = AppendLayout<CEditIntegralSubsup>(r, e);
                p->m_Glyph.m_Glyph.ApplyElementFormat(token); // the glyph keeps its gaiji code
                BuildScriptRow(p, child(2));
                BuildScriptRow(p, child(1));
            } else if (TokenIs(token, kSigmaSign)) {
                CEditSigmaSubsup* p = AppendLayout<CEditSigmaSubsup>(r, e);
                TakeCharacter(&p->m_Sign.m_Sign, token);
                BuildScriptRow(p, child(2));
                BuildScriptRow(p, child(1));
            } else {
                CEditSubsup* p = AppendLayout<CEditSubsup>(r, e);
                BuildRow(p, child(0));
                // MathML lists the subscript before the superscript; the layouts take the upper
                // script's row first, here and in the other branches.
                BuildScriptRow(p, child(2));
                BuildScriptRow(p, child(1));
            }
        }
        break;
    case ELEM_MUNDER:
        if (n >= 2) {
            CQMXMLNode* base = RowToken(child(0));
            CQMXMLNode* under = RowToken(child(1));
            if (TokenIs(base, kSigmaSign)) {
                CEditSigmaUnder* p = AppendLayout<CEditSigmaUnder>(r, e);
                TakeCharacter(&p->m_Sign.m_Sign, base);
                BuildScriptRow(p, child(1));
            } else if (TokenIsSingle(under, InAccentSetA)) {
                // The accent is held in a member, so the base is this layout's only row. The sigma
                // test comes first, so a sigma over an arrow becomes a sigma layout with the arrow
                // in its limit row.
                CEditUnder2* p = AppendLayout<CEditUnder2>(r, e);
                BuildRow(p, child(0));
                TakeAccent(&p->m_Accent, under);
            } else {
                CEditUnder* p = AppendLayout<CEditUnder>(r, e);
                BuildRow(p, child(0));
                BuildScriptRow(p, child(1));
            }
        }
        break;
    case ELEM_MOVER:
        if (n >= 2) {
            CQMXMLNode* over = RowToken(child(1));
            if (TokenIsSingle(over, InAccentSetA)) {
                CEditOver2* p = AppendLayout<CEditOver2>(r, e);
                BuildRow(p, child(0));
                TakeAccent(&p->m_Accent, over);
            } else {
                CEditOver* p = AppendLayout<CEditOver>(r, e);
                // The upper row goes in before the base here, whereas munder appends the base
                // first: rows run from top to bottom.
                BuildScriptRow(p, child(1));
                BuildRow(p, child(0));
            }
        }
        break;
    case ELEM_MUNDEROVER:
        if (n >= 3) {
            CQMXMLNode* base = RowToken(child(0));
            CQMXMLNode* under = RowToken(child(1));
            CQMXMLNode* over = RowToken(child(2));
            if (TokenIs(base, kSigmaSign)) {
                CEditSigmaUnderover* p = AppendLayout<CEditSigmaUnderover>(r, e);
                TakeCharacter(&p->m_Sign.m_Sign, base);
                BuildScriptRow(p, child(2));
                BuildScriptRow(p, child(1));
            } else if (TokenIsSingle(base, InAccentSetB)) {
                // This test precedes the accent test, so an arrow as base between two arrows is
                // still an operator with two script rows and not a base with accents.
                CEditOUnderover* p = AppendLayout<CEditOUnderover>(r, e);
                TakeCharacter(&p->m_Operator, base);
                BuildScriptRow(p, child(2));
                BuildScriptRow(p, child(1));
            } else if (TokenIsSingle(under, InAccentSetA) && TokenIsSingle(over, InAccentSetA)) {
                // Both scripts must be single accents. An arrow over x with the letter n below
                // takes the last branch, where the arrow is an ordinary script row.
                CEditUnderover2* p = AppendLayout<CEditUnderover2>(r, e);
                TakeAccent(&p->m_OverAccent, over);
                TakeAccent(&p->m_UnderAccent, under);
                BuildRow(p, child(0));
            } else {
                CEditUnderover* p = AppendLayout<CEditUnderover>(r, e);
                BuildScriptRow(p, child(2));
                BuildRow(p, child(0));
                BuildScriptRow(p, child(1));
            }
        }
        break;
    case ELEM_MMULTISCRIPTS:
        BuildMultiscripts(e, r);
        break;
    case ELEM_MTABLE:
        BuildTable(e, r);
        break;
    default:
        break;
    }
    return nullptr;
}

} // namespace

// Each nested element passes through here, so a failure is contained at the innermost one: what it
// had already appended stays, null is returned, and the caller goes on to close its row. The type
// check comes before the cast because only codes in the MathML range are CMathElemNode.
CQMXMLNode* BuildMathNodes(CQMXMLNode* pElement, CEditNode* pReceiver) {
    try {
        if (!IsMathElement(pElement) || QMIsNullNode(pReceiver)) return nullptr;
        return Build(static_cast<CMathElemNode*>(pElement), pReceiver);
    } catch (CException* ex) {
        ex->Delete();
    } catch (...) {
    }
    return nullptr;
}

// Copies attributes, child elements and text of the DOM node into pElement, which the caller has
// created and keeps. Each recursion has its own handlers, so an error inside one child keeps what
// was read so far and the siblings still follow.
void ReadMathDomTree(CQMXMLNode* pElement, const IXMLDOMNodePtr& pDom) {
    try {
        if (!pElement || !pDom) return;
        IXMLDOMNamedNodeMapPtr attrs = pDom->attributes();
        if (attrs) {
            for (LONG i = 0; i < attrs->length(); ++i) {
                IXMLDOMNodePtr a = attrs->item(i);
                if (!a || a->nodeType() != NODE_ATTRIBUTE) continue;
                std::u16string name = a->nodeName(), value = a->nodeValue();
                CQMXMLNode::SetAttribute(pElement, CStringW(name.c_str(), (int)name.size()),
                                         CStringW(value.c_str(), (int)value.size()));
            }
        }
        for (IXMLDOMNodePtr c = pDom->firstChild(); c; c = c->nextSibling()) {
            DOMNodeType type = c->nodeType();
            if (type == NODE_ELEMENT) {
                std::u16string name = c->nodeName();
                std::unique_ptr<CQMXMLNode> child(CreateXMLNode(ElementCodeFromName(name.c_str())));
                // An element name for which no node is created is left out together with its whole
                // subtree.
                if (!child) continue;
                if (pElement->AppendChild(child.get()) < 0) return;
                // The child has been appended by now and belongs to pElement; release only gives
                // up the local hold before the recursion fills it.
                ReadMathDomTree(child.release(), c);
            } else if (type == NODE_TEXT || type == NODE_CDATA_SECTION) {
                std::u16string value = c->nodeValue();
                pElement->SetText(KeepXmlChars(CStringW(value.c_str(), (int)value.size())));
            }
        }
    } catch (_com_error&) {
    } catch (CException* ex) {
        ex->Delete();
    } catch (...) {
    }
}

namespace {

// The table of a formula of several lines, when the math element holds one: a marked mtable
// alone.
CQMXMLNode* FormulaLines(CQMXMLNode* pMath) {
    if (pMath->GetChildCount() != 1) return nullptr;
    CMtableNode* table = dynamic_cast<CMtableNode*>(pMath->GetChildAt(0));
    // An unmarked table, or a marked one with anything beside it, returns null and is built as a
    // matrix within a single line.
    return table && table->m_bLines ? table : nullptr;
}

} // namespace

// The caller owns the returned formula; null means that pMath is no MathML element or that an
// exception reached this level. Errors inside nested elements are caught further down, so a
// formula can come back with parts of its content left out.
CEditMath* BuildFormulaFromMathElement(CQMXMLNode* pMath) {
    try {
        if (!IsMathElement(pMath)) return nullptr;
        std::unique_ptr<CEditMath> formula(new CEditMath);
        CMathElemNode* math = static_cast<CMathElemNode*>(pMath);
        TakeWholeUnderline(formula.get(), math);
        if (CQMXMLNode* table = FormulaLines(pMath)) {
            // Each mtr > mtd is one line of the formula.
#if !QM_MODEL_FIGURE
            if (math->m_shadingBorder.m_afterKind != 0) formula->m_BangoAttr.Copy(math->m_bango);
#endif
            for (int i = 0; i < table->GetChildCount(); ++i) {
                CQMXMLNode* tr = table->GetChildAt(i);
                if (!tr || tr->GetChildCount() == 0) continue;
                // Only the first cell of a table row is read, as a line has one cell. Rows without
                // cells were skipped above and leave no empty line.
                BuildRow(formula.get(), tr->GetChildAt(0));
            }
            return formula.release();
        }
        CloseRow(formula.get(), BuildMathNodes(pMath, formula.get()));
        return formula.release();
    } catch (CException* ex) {
        ex->Delete();
    } catch (...) {
    }
    return nullptr;
}

// Replaces the container's format attributes with the element's, including the whole of its
// shading and border. A null or non-MathML element leaves them unchanged.
void CEditMathContainer::ApplyElementFormat(CQMXMLNode* pElement) {
    try {
        if (!IsMathElement(pElement)) return;
        CMathElemNode* e = static_cast<CMathElemNode*>(pElement);
        m_FontAttr.Copy(e->m_font);
        m_ColorAttr.Copy(e->m_color);
        m_ShadingAttr.Copy(e->m_shadingBorder);
        m_DecorationAttr.Copy(e->m_decoration);
#if !QM_MODEL_FIGURE
        m_BangoAttr.Copy(e->m_bango);
#endif
    } catch (...) {
    }
}

void CEditEditMath::ReadMathML(const IXMLDOMNodePtr& pNode) {
    try {
        if (!pNode) return;
        // The name is compared with any prefix included, so "m:math" is not accepted.
        if (pNode->nodeName() != u"math") return;
        std::unique_ptr<CQMXMLNode> math(CreateXMLNode(ELEM_MATH));
        if (!math) return;
        ReadMathDomTree(math.get(), pNode);
        std::unique_ptr<CEditMath> formula(BuildFormulaFromMathElement(math.get()));
        if (!formula) return;
        std::unique_ptr<CEditMathCR> cr(new CEditMathCR);
        // The old content goes only after the new formula and its row end exist, so a null node,
        // another element or a failed build leaves the present formula in place.
        DeleteAllChildren();
        AppendChild(formula.release());
        AppendChild(cr.release());
    } catch (_com_error&) {
    } catch (CException* ex) {
        ex->Delete();
    } catch (...) {
    }
}
