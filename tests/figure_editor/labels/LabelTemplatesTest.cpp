// The fifteen template inserters, each type a row of the tree it builds and where the caret
// lands; the sizes that matter; and every formula-bar command of the figure view reaching its
// inserter, the size dialogs included.
#include "tests/figure_editor/labels/LabelTestUtil.h"

#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/objects/DrawObj.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"
#include "model/formula/EditFenced.h"
#include "model/formula/EditMathChar.h"
#include "model/formula/EditMatrix.h"
#include "model/formula/EditUnderover.h"

#include <cstring>
#include <functional>

using namespace label_test;

namespace {

// Checks the template inserters of CFormulaLabelCtrl by calling them directly and by sending the
// figure view's command ids. The direct tests compare the resulting row and caret path with a
// table, then look at font heights, stretching and borders. In the command test the fixture's own
// ctrl serves as the reference: the expected inserter runs on it, and the label shown in the view
// must end up with the same row and caret. Commands reach a label while it is the view's one
// selected figure, so those tests fill m_selection first. Size and font dialogs are answered by an
// overridden method or by AnswerModal.
typedef std::function<void(CFormulaLabelCtrl&)> Insert;

// A node with slots is written as its name and its children in brackets, and the slots lie one
// after another in a single child list, each closed by "/". In "Over[︷//]/" the brace is child 0,
// its break child 1 and the empty second slot child 2, so the caret path "0.2" means that second
// slot.
struct Case {
    const char* what;
    Insert insert;
    const char* row;   // the formula's row afterwards
    const char* caret; // the caret's path
};

// The member pointer and the type are captured by value, so the result can sit in the static table
// after this call has returned.
Insert Typed(void (CFormulaLabelCtrl::*f)(int), int type) {
    return [f, type](CFormulaLabelCtrl& c) { (c.*f)(type); };
}

// Joins the inserter's name and the type into the label printed on failure, such as "InsertFence
// 17", and uses the same name to form the member pointer.
#define T(f, type, row, caret) {#f " " #type, Typed(&CFormulaLabelCtrl::f, type), row, caret}

// A row of "/" with the caret at "0" marks a type or size that inserts nothing. As each case
// starts with a selected q, it also says that the selection is removed all the same. A matrix
// shows its cells as slots: 2 x 3 gives six breaks. In "Matrix[///Longdiv[/]/]/" three cells are
// empty and the fourth, at child 3, holds the division.
const Case kCases[] = {
    T(InsertFence, 0, "Fenced[/]/", "0.0"),
    T(InsertFence, 17, "Fenced[/]/", "0.0"),
    T(InsertFence, 18, "Underover[︷//︸/]/", "0.2"),
    T(InsertFence, 19, "Over[︷//]/", "0.2"),
    T(InsertFence, 20, "Under[/︸/]/", "0.0"),
    T(InsertFence, 21, "/", "0"),
    {"InsertEquations 2x1", [](CFormulaLabelCtrl& c) { c.InsertEquations(2, 1); }, "Fenced[Matrix[//]/]/", "0.0.0"},
    {"InsertEquations 2x3", [](CFormulaLabelCtrl& c) { c.InsertEquations(2, 3); }, "Fenced[Matrix[//////]/]/",
     "0.0.0"},
    {"InsertEquations 0x1", [](CFormulaLabelCtrl& c) { c.InsertEquations(0, 1); }, "/", "0"},
    T(InsertFraction, 0, "Frac[//]/", "0.0"),
    T(InsertFraction, 1, "Frac[//]/", "0.0"),
    T(InsertFraction, 2, "//", "1"),
    T(InsertFraction, 3, "/", "0"),
    T(InsertRadical, 0, "Root[//]/", "0.0"),
    T(InsertRadical, 1, "Sqrt[/]/", "0.0"),
    T(InsertDivision, 0, "Longdiv[/]/", "0.0"),
    T(InsertDivision, 1, "Longdiv[/]/", "0.0"),
    T(InsertDivision, 2, "Matrix[///Longdiv[/]/]/", "0.3.0"),
    T(InsertScript, 0, "Presuper[//]/", "0.0"),
    T(InsertScript, 1, "Presub[//]/", "0.0"),
    T(InsertScript, 2, "PresubPresup[///]/", "0.0"),
    T(InsertScript, 3, "Super[//]/", "0.0"),
    T(InsertScript, 4, "Sub[//]/", "0.0"),
    T(InsertScript, 5, "Subsup[///]/", "0.0"),
    T(InsertScript, 6, "Over[//]/", "0.0"),
    T(InsertScript, 7, "Under[//]/", "0.0"),
    T(InsertScript, 8, "Underover[///]/", "0.0"),
    T(InsertScript, 9, "Multi[/////]/", "0.0"),
    T(InsertCombination, 0, "OPresubSub[//]/", "0.0"),
    T(InsertCombination, 1, "OPresubSub[//]/", "0.0"),
    T(InsertCombination, 2, "PresubSub[///]/", "0.0"),
    T(InsertDecoration, 0, "Over2[/]/", "0.0"),
    T(InsertDecoration, 2, "Over2[/]/", "0.0"),
    T(InsertDecoration, 3, "Super[/'/]/", "0.0"),
    T(InsertDecoration, 4, "Super[/''/]/", "0.0"),
    T(InsertDecoration, 5, "Super[/'''/]/", "0.0"),
    T(InsertDecoration, 6, "Over[・//]/", "0.2"),
    T(InsertSum, 0, "Σ/", "1"),
    T(InsertSum, 1, "Σ/", "1"),
    T(InsertSum, 2, "SigmaUnder[/]/", "0.0"),
    T(InsertSum, 3, "SigmaUnderover[//]/", "0.0"),
    T(InsertSum, 4, "SigmaSub[/]/", "0.0"),
    T(InsertSum, 5, "SigmaSubsup[//]/", "0.0"),
    T(InsertIntegral, 0, "∫/", "1"),
    T(InsertIntegral, 1, "∫/", "1"),
    T(InsertIntegral, 2, "IntegralSub[/]/", "0.0"),
    T(InsertIntegral, 3, "IntegralSubsup[//]/", "0.0"),
    T(InsertIntegral, 4, "Subsup[Fenced[/]///]/", "0.0.0"),
    T(InsertLimit, 0, "lim/", "3"),
    T(InsertLimit, 1, "Under[lim//]/", "0.4"),
    T(InsertTrigFunction, 0, "sin/", "3"),
    T(InsertTrigFunction, 1, "Super[sin//]/", "0.4"),
    T(InsertTrigFunction, 3, "Super[cos//]/", "0.4"),
    T(InsertTrigFunction, 5, "Super[tan//]/", "0.4"),
    T(InsertTrigFunction, 6, "log/", "3"),
    T(InsertTrigFunction, 7, "Sub[log//]/", "0.4"),
    T(InsertMatrixTemplate, 0, "Matrix[//]/", "0.0"),
    T(InsertMatrixTemplate, 5, "Matrix[/////////]/", "0.0"),
    T(InsertMatrixTemplate, 6, "/", "0"),
    {"InsertMatrix 2x3", [](CFormulaLabelCtrl& c) { c.InsertMatrix(2, 3, 0); }, "Matrix[//////]/", "0.0"},
    {"InsertMatrix 1x0", [](CFormulaLabelCtrl& c) { c.InsertMatrix(1, 0, 1); }, "/", "0"},
    T(InsertArrow, 0, "←/", "1"),
    T(InsertArrow, 2, "↔/", "1"),
    T(InsertArrow, 3, "Under2[/]/", "0.0"),
    T(InsertArrow, 8, "Over2[/]/", "0.0"),
    T(InsertArrow, 9, "OUnderover[//]/", "0.0"),
    T(InsertArrow, 12, "/", "0"),
};

class LabelTemplates : public LabelTest {
protected:
    // A document with one view and a formula label opened over it, taken apart at the end.
    template <class View> struct LabelInView {
        // The order of the members matters: ctrl refers into label and so has to come after it,
        // and the view is destroyed before its document. The label is not added to the document;
        // this struct owns it.
        CGorvanDoc doc;
        View view;
        std::unique_ptr<CDrawObj> label{new CDrawRect(CRect(0, 0, 100, 40), CPoint(0, 0), CPoint(100, 0),
                                                      CPoint(0, 40), CPoint(100, 40))};
        CFormulaLabelCtrl& ctrl = label->m_mathCtrl;
        LabelInView(LabelTemplates& test, const char* xml) {
            // The document is a member here, and one that deletes itself when its last view is
            // removed would be destroyed twice.
            doc.m_bAutoDelete = FALSE;
            doc.AddView(&view);
            test.Open(ctrl, xml, CRect(10, 100, 400, 180));
        }
        ~LabelInView() {
            // The window goes first, while the label that contains its control and the view are
            // still alive.
            ctrl.DestroyWindow();
            doc.RemoveView(&view);
        }
    };
};

TEST_F(LabelTemplates, EachInserterBuildsItsTreeAndPutsTheCaretInItsSlot) {
    for (const Case& c : kCases) {
        ctrl.SetMathXml("<math><mi>q</mi></math>");
        // With a selection the inserter replaces it.
        Key(Qt::Key_A, Qt::ControlModifier);
        c.insert(ctrl);
        EXPECT_EQ(Row(ctrl), c.row) << c.what;
        // Checked along with the row because the row alone can be ambiguous: in "//" with the
        // caret at "1", the first slash is an inserted node and the second is the row's end.
        EXPECT_EQ(CaretPath(), c.caret) << c.what;
        EXPECT_EQ(ctrl.m_caret.m_pAnchor, nullptr) << c.what;
    }
}

TEST_F(LabelTemplates, SizesFollowTheInputHeightAndScriptsTake60Of105) {
    const LONG h = ctrl.m_caret.m_InputFont.lfHeight;
    // Multiplies before dividing, in whole numbers, so the result is cut toward zero: a height of
    // -688 would give -393.
    const LONG s = h * 60 / 105;
    // Each digit is one child index and dots are skipped, so indexes above 9 cannot be written.
    // "0.4" is child 4 of child 0; a path that leaves the tree gives null.
    auto child = [&](const char* path) {
        CQMXMLNode* n = Formula(ctrl);
        for (const char* p = path; n && *p; ++p)
            if (*p != '.') n = n->GetChildAt(*p - '0');
        return static_cast<CEditNode*>(n);
    };
    ctrl.InsertTrigFunction(1);
    EXPECT_EQ(child("0")->m_Layout.lf.lfHeight, h);
    EXPECT_EQ(child("0.0")->m_Layout.lf.lfItalic, 0); // "s" upright
    // In "Super[sin//]/" the letters are children 0 to 2 and their break is child 3, which makes
    // child 4 the break of the exponent's slot. That slot has the smaller height although it is
    // still empty.
    EXPECT_EQ(child("0.4")->m_Layout.lf.lfHeight, s);

    // Setting the formula puts the caret at its start with nothing selected, so the template goes
    // in front of q and is child 0.
    ctrl.SetMathXml("<math><mi>q</mi></math>");
    ctrl.InsertFence(19);
    LOGFONTA def;
    GetMathFont(&def);
    auto* brace = static_cast<CEditMathChar*>(child("0.0"));
    // The brace is scaled from the default math font and not from the height of the input format.
    EXPECT_EQ(brace->m_Layout.lf.lfHeight, def.lfHeight * 60 / 105);
    EXPECT_EQ(brace->m_nStretchy, 1);
    EXPECT_EQ(static_cast<CEditOver*>(child("0"))->m_bOverStretched, 1);

    ctrl.SetMathXml("<math><mi>q</mi></math>");
    ctrl.InsertEquations(2, 2);
    auto* fence = static_cast<CEditFenced*>(child("0"));
    // A system of equations has a brace on its left side and an empty closing fence.
    EXPECT_EQ(Text(fence->m_Open.GetText()), "{");
    EXPECT_EQ(Text(fence->m_Close.GetText()), "");
    EXPECT_EQ(static_cast<CEditMatrix*>(child("0.0"))->GetAlignment(), 0);

    ctrl.SetMathXml("<math><mi>q</mi></math>");
    ctrl.InsertMatrix(1, 1, 1);
    // The third argument of InsertMatrix, 1 here, is what turns the border on; the matrix node
    // itself carries it.
    EXPECT_EQ(child("0")->m_ShadingAttr.m_borderKind, 1);
    EXPECT_EQ(child("0")->m_ShadingAttr.m_borderWidth, 1);

}

// A view whose size dialog answers as the test says and tells the size it started with.
class CAskingView : public CGorvanView {
public:
    // On entry the two values are the size the view proposes. They are recorded before the answer,
    // so a cancelled request is listed as well. A FALSE return leaves them untouched.
    BOOL AskMatrixSize(int* pRows, int* pColumns) override {
        asked.push_back({*pRows, *pColumns});
        if (!answer) return FALSE;
        *pRows = 3, *pColumns = 2;
        return TRUE;
    }
    std::vector<std::pair<int, int>> asked;
    bool answer = true;
};

// A run of command ids, both ends included, and the direct call that must have the same effect as
// each of them.
struct Route {
    UINT first, last;
    std::function<void(CFormulaLabelCtrl&, UINT id)> expected;
};

TEST_F(LabelTemplates, EveryTemplateCommandOfTheViewReachesItsInserter) {
    typedef CFormulaLabelCtrl L;
    auto typed = [](void (L::*f)(int), UINT first) {
        // The first id of a run is type 0, so 45003 in the run from 45001 is InsertArrow(2).
        return [f, first](L& c, UINT id) { (c.*f)((int)(id - first)); };
    };
    // Scripts are spread over three runs that continue one numbering: 45076 is type 3 and 45079 is
    // type 6. The commands that ask for a size expect 3 x 2, the answer CAskingView gives, while
    // 45099 inserts its 2 x 1 without asking.
    const Route routes[] = {
        {45001, 45012, typed(&L::InsertArrow, 45001)},
        {45013, 45019, typed(&L::InsertDecoration, 45013)},
        {45020, 45021, typed(&L::InsertLimit, 45020)},
        {45022, 45024, typed(&L::InsertDivision, 45022)},
        {45025, 45045, typed(&L::InsertFence, 45025)},
        {45046, 45048, typed(&L::InsertFraction, 45046)},
        {45049, 45053, typed(&L::InsertIntegral, 45049)},
        {45054, 45059, typed(&L::InsertMatrixTemplate, 45054)},
        {45060, 45060, [](L& c, UINT) { c.InsertMatrix(3, 2, 0); }},
        {45061, 45061, [](L& c, UINT) { c.InsertMatrix(3, 2, 1); }},
        {45071, 45072, typed(&L::InsertRadical, 45071)},
        {45073, 45075, typed(&L::InsertScript, 45073)},
        {45076, 45078, [](L& c, UINT id) { c.InsertScript((int)(id - 45076) + 3); }},
        {45079, 45082, [](L& c, UINT id) { c.InsertScript((int)(id - 45079) + 6); }},
        {45083, 45088, typed(&L::InsertSum, 45083)},
        {45089, 45096, typed(&L::InsertTrigFunction, 45089)},
        {45097, 45098, typed(&L::InsertCombination, 45097)},
        {45099, 45099, [](L& c, UINT) { c.InsertEquations(2, 1); }},
        {45100, 45100, [](L& c, UINT) { c.InsertEquations(3, 2); }},
        {45101, 45101, [](L& c, UINT) { c.InsertCombination(2); }},
    };
    LabelInView<CAskingView> shown(*this, "");
    CAskingView& view = shown.view;
    CFormulaLabelCtrl& viewCtrl = shown.ctrl;
    CDrawObj* label = shown.label.get();
    int commands = 0;
    for (const Route& r : routes) {
        for (UINT id = r.first; id <= r.last; ++id, ++commands) {
            // Both labels start from the same formula and caret, so any difference afterwards
            // comes from the command.
            viewCtrl.SetMathXml("<math><mi>q</mi></math>");
            ctrl.SetMathXml("<math><mi>q</mi></math>");
            // Nothing without exactly one selected figure.
            view.m_selection.RemoveAll();
            view.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
            EXPECT_EQ(Row(viewCtrl), "q/") << id;
            view.m_selection.AddTail(label);
            view.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
            r.expected(ctrl, id);
            EXPECT_EQ(Row(viewCtrl), Row(ctrl)) << id;
            EXPECT_EQ(Path(viewCtrl, viewCtrl.m_caret.m_pNode), CaretPath()) << id;
        }
    }
    // The ids from 45001 to 45101 are 101, less the nine from 45062 to 45070 that no route has.
    // The count catches a run that was shortened by mistake.
    EXPECT_EQ(commands, 92);
    // The three size dialogs start at 4 x 4, 1 x 1 and 2 x 1, in the order of the routes.
    const std::vector<std::pair<int, int>> starts = {{4, 4}, {1, 1}, {2, 1}};
    // Exactly three entries also means that the commands sent with nothing selected did not ask
    // for a size.
    EXPECT_EQ(view.asked, starts);
    // Cancelled, they insert nothing.
    view.answer = false;
    // The label is still selected from the last round of the loop, so these commands do reach the
    // dialog.
    for (UINT id : {45060u, 45061u, 45100u}) {
        viewCtrl.SetMathXml("<math><mi>q</mi></math>");
        view.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(Row(viewCtrl), "q/") << id;
    }
    // Items outside a group do nothing.
    view.InsertMathTemplate(1, 22);
    view.InsertMathTemplate(15, 1);
    view.InsertMathTemplate(3, 0);
    // The q is the one set for the last cancelled dialog.
    EXPECT_EQ(Row(viewCtrl), "q/");
}

TEST_F(LabelTemplates, TheFontDialogSeedsFromTheLabelAndOffersNoEffects) {
    LabelInView<CGorvanView> shown(*this, "<math><mi>q</mi></math>");
    CGorvanDoc& doc = shown.doc;
    CGorvanView& view = shown.view;
    view.m_selection.AddTail(shown.label.get());
    DWORD flags = 0;
    // The callback runs while the dialog is open, which is when its flags and its picture can be
    // taken.
    ui.AnswerModal(IDCANCEL, [&](CWnd& dlg) {
        flags = static_cast<CFontDialog&>(dlg).m_cf.Flags;
        dlg.GetWidget()->grab().save(QString(QM_LABELS_TEST_OUT) + "/font-dialog.png");
    });
    view.OnCmdMsg(32883, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(flags & CF_EFFECTS, 0u);
    // Cancel has to be tried before OK, because after OK the document stays marked as modified.
    EXPECT_EQ(doc.IsModified(), FALSE);
    ui.AnswerModal(IDOK);
    view.OnCmdMsg(32883, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(doc.IsModified(), TRUE);
}

TEST_F(LabelTemplates, TheMatrixDialogOpensAtTheTemplatesSize) {
    LabelInView<CGorvanView> shown(*this, "");
    CGorvanView& view = shown.view;
    CFormulaLabelCtrl& c = shown.ctrl;
    view.m_selection.AddTail(shown.label.get());
    CString rows, columns;
    ui.AnswerModal(IDOK, [&](CWnd& dlg) {
        // The proposed size is read before the fields are overwritten with the test's own.
        dlg.GetDlgItem(3001)->GetWindowText(rows);
        dlg.GetDlgItem(3002)->GetWindowText(columns);
        dlg.GetDlgItem(3001)->SetWindowText("2");
        dlg.GetDlgItem(3002)->SetWindowText("3");
        dlg.GetWidget()->grab().save(QString(QM_LABELS_TEST_OUT) + "/matrix-dialog.png");
    });
    view.OnCmdMsg(45060, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(rows, CString("4"));
    EXPECT_EQ(columns, CString("4"));
    // The typed 2 and 3 were used and not the proposed 4 x 4: six cells, and an empty label around
    // them.
    EXPECT_EQ(Row(c), "Matrix[//////]/");
    ui.AnswerModal(IDCANCEL);
    view.OnCmdMsg(45061, CN_COMMAND, nullptr, nullptr);
    // The cancelled second dialog leaves the matrix of the first as it was.
    EXPECT_EQ(Row(c), "Matrix[//////]/");
}

} // namespace
