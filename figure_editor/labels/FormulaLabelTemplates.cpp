// The formula bar's templates in a label: each inserter deletes the selection, builds its
// structure sized from the caret's input height (scripts at 60/105 of it), puts it before the
// caret node and moves the caret into the slot where the user types next.
#include "figure_editor/labels/FormulaLabelCtrl.h"

#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"
#include "model/edit/NodeCodes.h"
#include "model/formula/EditFenced.h"
#include "model/formula/EditFrac.h"
#include "model/formula/EditIntegral.h"
#include "model/formula/EditMathChar.h"
#include "model/formula/EditMatrix.h"
#include "model/formula/EditSigma.h"
#include "model/formula/EditSub.h"
#include "model/formula/EditUnderover.h"

#include <memory>

namespace {

// Byte escapes keep these names in cp932 whatever encoding the source file is saved in.
const char kPMincho[] = "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9"; // ＭＳ Ｐ明朝
const char kMincho[] = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";          // ＭＳ 明朝

// Scripts stand at 60/105 of their base: 6 points over 10.5.
constexpr int kScriptNum = 60;
constexpr int kScriptDen = 105;

// Multiplying before dividing means the integer division truncates only once: 105 gives 60, 14
// gives 840 / 105 = 8, and -20 gives -11, cut toward zero. Dividing first would turn every height
// below 105 into 0.
LONG ScriptHeight(LONG h) {
    return h * kScriptNum / kScriptDen;
}

// The caller owns the returned node until it is put into a tree. With upright false the node keeps
// the italic flag its constructor set.
CEditMathChar* Char(WCHAR code, LONG height, bool upright = true) {
    auto* c = new CEditMathChar((int)code);
    c->m_Layout.lf.lfHeight = height;
    if (upright) c->m_Layout.lf.lfItalic = 0;
    return c;
}

// A break closes one argument slot of a structure, and it is also where the caret rests in an
// empty slot, because typed nodes go before the caret node. Unlike Char, it keeps its default
// italic flag unless asked.
CEditMathCR* Break(LONG height, bool upright = false) {
    auto* cr = new CEditMathCR;
    cr->m_Layout.lf.lfHeight = height;
    if (upright) cr->m_Layout.lf.lfItalic = 0;
    return cr;
}

template <class T> T* Sized(LONG height) {
    T* p = new T;
    p->m_Layout.lf.lfHeight = height;
    return p;
}

// The height is set before AppendEmptyArgs, so that call already finds the input height on the
// node. A matrix needs a row and column count and goes through Matrix instead.
template <class T> T* Empty(LONG height) {
    T* p = Sized<T>(height);
    p->AppendEmptyArgs();
    return p;
}

// The n-th line break among a layout's children (0-based).
CEditNode* NthBreak(CEditNode* p, int n) {
    for (int i = 0; i < p->GetChildCount(); ++i) {
        CEditNode* c = p->GetEditChild(i);
        // The short circuit lets n drop only on a break. For n = 1 over brace, break, break,
        // brace, break, the first break takes n to 0 and the second is returned.
        if ((DWORD)c->GetType() == NodeCode::EditMathCR && n-- == 0) return c;
    }
    // Null means there are too few breaks; passed on as a caret target, it leaves the caret where
    // it is.
    return nullptr;
}

void AppendName(CEditNode* pRow, const char16_t* name, LONG height) {
    for (const char16_t* c = name; *c; ++c) pRow->AppendChild(Char(*c, height));
}

// Stretched brace of the fence templates, at script height of its own default size.
CEditMathChar* Brace(WCHAR code) {
    auto* c = new CEditMathChar((int)code);
    c->m_Layout.lf.lfHeight = ScriptHeight(c->m_Layout.lf.lfHeight);
    c->m_Layout.lf.lfItalic = 0;
    c->m_nStretchy = 1;
    return c;
}

CEditFenced* Fence(LONG height, const char16_t* open, const char16_t* close) {
    auto* f = Empty<CEditFenced>(height);
    // The cast bridges two distinct types that are both 16 bits wide on Windows.
    f->m_Open.SetTextString(CStringW((const WCHAR*)open));
    f->m_Close.SetTextString(CStringW((const WCHAR*)close));
    return f;
}

// Both counts must be at least 1; the inserters that take them from outside test this first.
CEditMatrix* Matrix(LONG height, int rows, int columns) {
    auto* m = Sized<CEditMatrix>(height);
    m->AppendEmptyArgs(rows, columns);
    return m;
}

} // namespace

// What an inserter built: its nodes in order and where the caret goes (null: it stays).
struct CLabelBuild {
    // The build owns these nodes until InsertAtCaret links them into the tree.
    std::vector<CEditNode*> nodes;
    CEditNode* caret = nullptr;
    // The target is a node inside p, or null to leave the caret behind p.
    void One(CEditNode* p, CEditNode* target) {
        nodes.push_back(p);
        caret = target;
    }
    // Call this once the structure is complete, because the first leaf stop is looked up
    // immediately.
    void Slot(CEditNode* p) { One(p, p->GetFirstLeafStop()); }
};

// The value is a LOGFONT height, which may be negative by GDI convention; ScriptHeight keeps the
// sign.
LONG CFormulaLabelCtrl::InputHeight() const {
    return m_caret.m_InputFont.lfHeight;
}

BOOL CFormulaLabelCtrl::BeginInsert() {
    if (!HoldsCaret()) return FALSE;
    // The deletion receives the caret itself and may move it, so m_pNode is tested again below
    // instead of being assumed still valid.
    if (m_caret.m_pAnchor) m_caret.m_pNode->DeleteSelection(&m_caret, nullptr);
    m_caret.ClearAnchor();
    return m_caret.m_pNode != nullptr;
}

void CFormulaLabelCtrl::InsertAtCaret(const std::vector<CEditNode*>& nodes, CEditNode* pTarget) {
    // Each node goes directly before the same caret node, so the order is kept: l, i, m before X
    // gives l i m X.
    for (CEditNode* n : nodes) m_caret.m_pNode->InsertBefore(n);
    // Without a target the caret stays on its old node, which now follows everything inserted.
    if (pTarget) m_caret.m_pNode = pTarget;
    // This comes last, when both the tree and the caret have reached their final state.
    EditStep(TRUE);
}

// The common steps round an inserter's build; a build that throws leaves nothing behind.
void CFormulaLabelCtrl::RunInsert(bool endsAtOnceWhenEmpty, const std::function<void(LONG, CLabelBuild&)>& build) {
    // The outer handler keeps exceptions from the deletion, the insertion or the edit step from
    // reaching the caller.
    try {
        if (!BeginInsert()) return;
        CLabelBuild b;
        try {
            // The input height is read only after BeginInsert has removed the selection and
            // settled the caret.
            build(InputHeight(), b);
        } catch (...) {
            // None of these nodes is in the tree yet, so the list is their only owner.
            for (CEditNode* n : b.nodes) delete n;
            return;
        }
        // A type number that no branch accepts leaves the list empty. With the flag set the call
        // ends here; otherwise InsertAtCaret links nothing but still runs EditStep.
        if (b.nodes.empty() && endsAtOnceWhenEmpty) return;
        InsertAtCaret(b.nodes, b.caret);
    } catch (...) {
    }
}

void CFormulaLabelCtrl::InsertFence(int type) {
    RunInsert(true, [&](LONG h, CLabelBuild& b) {
        struct Pair {
            const char16_t *open, *close;
        };
        // The order is part of the type numbering: each pair takes three consecutive numbers.
        static const Pair kPairs[6] = {{u"(", u")"}, {u"{", u"}"},   {u"〔", u"〕"},
                                       {u"[", u"]"}, {u"〈", u"〉"}, {u"|", u"|"}};
        if (type >= 0 && type <= 17) {
            // Type 7 gives 7 / 3 = 2 and 7 % 3 = 1, the tortoise-shell pair with only its opening
            // half.
            const Pair& p = kPairs[type / 3];
            const int side = type % 3; // both, opening only, closing only
            CEditFenced* f = Fence(h, side == 2 ? u"" : p.open, side == 1 ? u"" : p.close);
            // The tortoise-shell and angle brackets with their closing half take the proportional
            // Mincho face for both halves.
            if (type == 6 || type == 8 || type == 12 || type == 14) {
                LOGFONTA mincho;
                // The whole font record is copied, not just the face name. If the face is not
                // installed, both halves keep the fonts they had.
                if (FindInstalledFont(kPMincho, &mincho)) f->m_Open.m_Layout.lf = f->m_Close.m_Layout.lf = mincho;
            }
            b.Slot(f);
        } else if (type == 18) {
            auto* u = new CEditUnderover;
            u->m_bOverStretched = 1;
            u->AppendChild(Brace(kChOverBrace));
            u->AppendChild(new CEditMathCR);
            u->AppendChild(new CEditMathCR);
            u->AppendChild(Brace(kChUnderBrace));
            u->AppendChild(new CEditMathCR);
            // The children read brace, break, break, brace, break. The second break is the empty
            // base between the two braces, so the user types there.
            b.One(u, NthBreak(u, 1));
        } else if (type == 19) {
            auto* o = new CEditOver;
            o->m_bOverStretched = 1;
            o->AppendEmptyArgs();
            // The brace goes ahead of the first slot's break and so fills the upper row; the
            // second break, the base, takes the caret.
            o->InsertChild(0, Brace(kChOverBrace));
            b.One(o, NthBreak(o, 1));
        } else if (type == 20) {
            auto* u = new CEditUnder;
            u->m_bUnderStretched = 1;
            u->AppendChild(new CEditMathCR);
            u->AppendChild(Brace(kChUnderBrace));
            u->AppendChild(new CEditMathCR);
            // Here the base comes first, so its break has index 0 and the brace fills the row
            // below.
            b.One(u, NthBreak(u, 0));
        }
    });
}

void CFormulaLabelCtrl::InsertFraction(int type) {
    RunInsert(true, [&](LONG h, CLabelBuild& b) {
        if (type == 0 || type == 1) {
            auto* f = Empty<CEditFrac>(h);
            // The type number serves directly as the flag: 0 is the plain fraction, 1 the bevelled
            // one.
            f->m_bBevelled = type;
            b.Slot(f);
        } else if (type == 2) {
            // A single slash has no slot, so the caret simply stays behind it.
            b.One(Char(u'/', h, false), nullptr);
        }
    });
}

void CFormulaLabelCtrl::InsertRadical(int type) {
    RunInsert(false, [&](LONG h, CLabelBuild& b) {
        if (type == 0) b.Slot(Empty<CEditRoot>(h));
        if (type == 1) b.Slot(Empty<CEditSqrt>(h));
    });
}

void CFormulaLabelCtrl::InsertDivision(int type) {
    RunInsert(false, [&](LONG h, CLabelBuild& b) {
        // Both numbers build the same node.
        if (type == 0 || type == 1) {
            b.Slot(Empty<CEditLongdiv>(h));
        } else if (type == 2) {
            // A long division in the bottom-right cell of a 2 x 2 matrix.
            CEditMatrix* m = Matrix(h, 2, 2);
            CEditLongdiv* d = Empty<CEditLongdiv>(h);
            // Each empty cell contributes one break, so index 3 is the fourth cell; the division
            // goes before that break to lie inside the cell.
            if (CEditNode* fourth = NthBreak(m, 3))
                fourth->InsertBefore(d);
            else
                m->AppendChild(d);
            // The target is taken from the division, because the matrix's own first stop would be
            // in its first cell.
            b.One(m, d->GetFirstLeafStop());
        }
    });
}

void CFormulaLabelCtrl::InsertScript(int type) {
    RunInsert(false, [&](LONG h, CLabelBuild& b) {
        // The common base pointer lets every case share one Slot call; an unknown type leaves it
        // null and nothing is built.
        CEditMathContainer* p = nullptr;
        switch (type) {
        case 0: p = Empty<CEditPresuper>(h); break;
        case 1: p = Empty<CEditPresub>(h); break;
        case 2: p = Empty<CEditPresubPresup>(h); break;
        case 3: p = Empty<CEditSuper>(h); break;
        case 4: p = Empty<CEditSub>(h); break;
        case 5: p = Empty<CEditSubsup>(h); break;
        case 6: p = Empty<CEditOver>(h); break;
        case 7: p = Empty<CEditUnder>(h); break;
        case 8: p = Empty<CEditUnderover>(h); break;
        case 9: p = Empty<CEditMulti>(h); break;
        default: break;
        }
        if (p) b.Slot(p);
    });
}

void CFormulaLabelCtrl::InsertDecoration(int type) {
    RunInsert(false, [&](LONG h, CLabelBuild& b) {
        static const WCHAR kAccents[3] = {kChRightArrow, kChOverline, kChArc};
        if (type >= 0 && type <= 2) {
            auto* o = Empty<CEditOver2>(h);
            // The accent is a member of the structure, not one of its children, so its character
            // and font are set directly.
            o->m_Accent.SetCharCode(kAccents[type]);
            o->m_Accent.m_Layout.lf.lfItalic = 0;
            b.Slot(o);
        } else if (type >= 3 && type <= 5) {
            // Primes: an empty base, then one to three marks in the script row.
            auto* s = Sized<CEditSuper>(h);
            // The pointer is kept because the caret goes into the base, ahead of the marks.
            CEditMathCR* base = Break(h);
            s->AppendChild(base);
            // Type 3 gives one mark, type 4 two and type 5 three.
            for (int i = 0; i < type - 2; ++i) {
                CEditMathChar* prime = Char(u'\'', h, false);
                prime->m_Layout.lf.lfItalic = 1;
                s->AppendChild(prime);
            }
            // This break closes the script row; the structure then holds base break, marks,
            // closing break.
            s->AppendChild(Break(h));
            b.One(s, base);
        } else if (type == 6) {
            auto* o = Sized<CEditOver>(h);
            CEditMathCR* base = Break(h);
            // The dot and its break are both scaled from the base: at an input height of 105 they
            // stand at 60.
            CEditMathChar* dot = Char(0x30FB, ScriptHeight(base->m_Layout.lf.lfHeight));
            CEditMathCR* dotBreak = Break(ScriptHeight(base->m_Layout.lf.lfHeight), true);
            dot->SetFaceFromName(kMincho, nullptr);
            dotBreak->SetFaceFromName(kMincho, nullptr);
            o->AppendChild(dot);
            o->AppendChild(dotBreak);
            // The upper row is appended first and the base last, the argument order of CEditOver
            // also used for the over-brace.
            o->AppendChild(base);
            b.One(o, base);
        }
    });
}

void CFormulaLabelCtrl::InsertSum(int type) {
    RunInsert(false, [&](LONG h, CLabelBuild& b) {
        switch (type) {
        case 0:
        case 1: {
            // Types 0 and 1 both give the bare sign without limit slots, so the caret stays behind
            // it.
            auto* s = Sized<CEditSigma>(h);
            b.One(s, nullptr);
            break;
        }
        case 2: b.Slot(Empty<CEditSigmaUnder>(h)); break;
        case 3: b.Slot(Empty<CEditSigmaUnderover>(h)); break;
        case 4: b.Slot(Empty<CEditSigmaSub>(h)); break;
        case 5: b.Slot(Empty<CEditSigmaSubsup>(h)); break;
        default: break;
        }
    });
}

void CFormulaLabelCtrl::InsertIntegral(int type) {
    RunInsert(false, [&](LONG h, CLabelBuild& b) {
        switch (type) {
        case 0:
        case 1: b.One(Sized<CEditIntegral>(h), nullptr); break;
        case 2: b.Slot(Empty<CEditIntegralSub>(h)); break;
        case 3: b.Slot(Empty<CEditIntegralSubsup>(h)); break;
        case 4: {
            // The evaluation bracket: [ ] with limits after it.
            auto* f = Empty<CEditFenced>(h);
            f->m_Open.SetText(u"[");
            f->m_Close.SetText(u"]");
            auto* s = Sized<CEditSubsup>(h);
            // The bracket and the first break form the base; the two script-height breaks are the
            // empty limit slots. The caret starts inside the bracket.
            s->AppendChild(f);
            s->AppendChild(Break(h));
            s->AppendChild(Break(ScriptHeight(h)));
            s->AppendChild(Break(ScriptHeight(h)));
            b.One(s, f->GetFirstLeafStop());
            break;
        }
        default: break;
        }
    });
}

void CFormulaLabelCtrl::InsertLimit(int type) {
    RunInsert(false, [&](LONG h, CLabelBuild& b) {
        if (type == 0) {
            // The letters become three separate nodes in the surrounding row, with no container
            // around them.
            for (const char16_t* c = u"lim"; *c; ++c) b.nodes.push_back(Char(*c, h));
        } else if (type == 1) {
            auto* u = Sized<CEditUnder>(h);
            const LONG uh = u->m_Layout.lf.lfHeight;
            AppendName(u, u"lim", uh);
            // This break ends the base holding the name. The next one is the empty limit row,
            // where the caret goes because the name needs no typing.
            u->AppendChild(Break(uh, true));
            CEditMathCR* limit = Break(ScriptHeight(uh));
            u->AppendChild(limit);
            b.One(u, limit);
        }
    });
}

void CFormulaLabelCtrl::InsertTrigFunction(int type) {
    RunInsert(false, [&](LONG h, CLabelBuild& b) {
        static const char16_t* const kNames[4] = {u"sin", u"cos", u"tan", u"log"};
        if (type >= 0 && type <= 7) {
            // Halving the type picks the name and an odd type adds a script slot: 4 is plain tan,
            // 5 is tan with a superscript, 7 is log with a subscript.
            const char16_t* name = kNames[type / 2];
            if (type % 2 == 0) {
                for (const char16_t* c = name; *c; ++c) b.nodes.push_back(Char(*c, h));
            } else {
                // Both arms are cast because the conditional operator needs one common pointer
                // type.
                CEditMathContainer* p = type == 7 ? static_cast<CEditMathContainer*>(Sized<CEditSub>(h))
                                                  : static_cast<CEditMathContainer*>(Sized<CEditSuper>(h));
                const LONG ph = p->m_Layout.lf.lfHeight;
                AppendName(p, name, ph);
                p->AppendChild(Break(ph, true));
                CEditMathCR* script = Break(ScriptHeight(ph));
                p->AppendChild(script);
                b.One(p, script);
            }
        }
    });
}

void CFormulaLabelCtrl::InsertMatrixTemplate(int type) {
    RunInsert(true, [&](LONG h, CLabelBuild& b) {
        // Each entry is rows, then columns: type 3 gives one row of three cells.
        static const int kSizes[6][2] = {{1, 2}, {2, 1}, {2, 2}, {1, 3}, {3, 1}, {3, 3}};
        if (type >= 0 && type <= 5) b.Slot(Matrix(h, kSizes[type][0], kSizes[type][1]));
    });
}

void CFormulaLabelCtrl::InsertMatrix(int rows, int columns, int kind) {
    RunInsert(true, [&](LONG h, CLabelBuild& b) {
        if (rows >= 1 && columns >= 1) {
            CEditMatrix* m = Matrix(h, rows, columns);
            // Any other kind leaves the border settings as the matrix was constructed.
            if (kind == 1) m->m_ShadingAttr.m_borderKind = m->m_ShadingAttr.m_borderWidth = 1;
            b.Slot(m);
        }
    });
}

void CFormulaLabelCtrl::InsertEquations(int rows, int columns) {
    RunInsert(true, [&](LONG h, CLabelBuild& b) {
        if (rows >= 1 && columns >= 1) {
            CEditFenced* f = Fence(h, u"{", u"");
            CEditMatrix* m = Matrix(f->m_Layout.lf.lfHeight, rows, columns);
            m->SetAlignment(0);
            // Index 0 puts the matrix before the break of the fence's slot, and therefore inside
            // the brace.
            f->InsertChild(0, m);
            b.One(f, m->GetFirstLeafStop());
        }
    });
}

void CFormulaLabelCtrl::InsertArrow(int type) {
    RunInsert(false, [&](LONG h, CLabelBuild& b) {
        static const WCHAR kArrows[3] = {kChLeftArrow, kChRightArrow, kChBothArrow};
        static const WCHAR kOperators[3] = {kChLongLeft, kChLongRight, kChLongBoth};
        if (type >= 0 && type <= 2) {
            b.One(Char(kArrows[type], h), nullptr);
        } else if (type >= 3 && type <= 8) {
            // The two structures are different classes, so these pointers carry what the shared
            // steps need; accent points into the node that p holds.
            CEditMathChar* accent = nullptr;
            CEditMathContainer* p = nullptr;
            if (type <= 5) {
                auto* u = Empty<CEditUnder2>(h);
                accent = &u->m_Accent;
                p = u;
            } else {
                auto* o = Empty<CEditOver2>(h);
                accent = &o->m_Accent;
                p = o;
            }
            // Type 7 gives 7 % 3 = 1, the right arrow, placed above because 6 to 8 use CEditOver2.
            accent->SetCharCode(kArrows[type % 3]);
            accent->m_Layout.lf.lfHeight = ScriptHeight(accent->m_Layout.lf.lfHeight);
            accent->m_Layout.lf.lfItalic = 0;
            b.Slot(p);
        } else if (type >= 9 && type <= 11) {
            auto* o = Empty<CEditOUnderover>(h);
            o->m_Operator.SetCharCode(kOperators[type - 9]);
            // The scale applies to the operator's own height, not to the input height.
            o->m_Operator.m_Layout.lf.lfHeight = ScriptHeight(o->m_Operator.m_Layout.lf.lfHeight);
            o->m_Operator.m_Layout.lf.lfItalic = 0;
            b.Slot(o);
        }
    });
}

void CFormulaLabelCtrl::InsertCombination(int type) {
    RunInsert(false, [&](LONG h, CLabelBuild& b) {
        if (type == 0 || type == 1) {
            // nCr sized from the input; nPr keeps the sizes it was made with.
            auto* p = type == 0 ? Sized<CEditOPresubSub>(h) : new CEditOPresubSub;
            for (int i = 0; i < 2; ++i) {
                auto* cr = new CEditMathCR;
                // For type 0 an input height of 105 gives slots of 60; for type 1 the break's own
                // default height is scaled.
                cr->m_Layout.lf.lfHeight =
                    ScriptHeight(type == 0 ? p->m_Layout.lf.lfHeight : cr->m_Layout.lf.lfHeight);
                p->AppendChild(cr);
            }
            p->m_Letter.SetText(type == 0 ? u"C" : u"P");
            ::GetMathFont(&p->m_Letter.m_Layout.lf);
            // The italic flag is cleared after GetMathFont, which receives the whole record and
            // could set it again.
            p->m_Letter.m_Layout.lf.lfItalic = 0;
            b.Slot(p);
        } else if (type == 2) {
            // This form ignores the input height and keeps its constructed sizes.
            auto* p = new CEditPresubSub;
            p->AppendEmptyArgs();
            b.Slot(p);
        }
    });
}
