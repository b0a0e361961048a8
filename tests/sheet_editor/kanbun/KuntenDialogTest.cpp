// The kunten settings dialog run by the view's command "訓点枠表示...": the block at the caret in
// the dialog with its marks in the combos, marks and the hyphen chosen through the real widgets,
// the moves that commit block by block, Esc that loses only the block on screen, and pictures.
// The sheet's helpers come first: the window layer's picture constants would hide a name of
// the imaging layer that they bring.
#include "tests/sheet_editor/kanbun/KanbunTestUtil.h"
#include "tests/platform/afxwin/AfxTestUtil.h"

#include "gui/KuntenTextCtrl.h"
#include "model/edit/EditUndo.h"
#include "platform/afxwin/CmdTarget.h"
#include "model/core/Units.h"
#include "sheet_editor/shell/KuntenDlg.h"
#include "sheet_editor/shell/ManualFontSizeDlg.h"
#include "sheet_editor/view/KuntenSession.h"
#include "sheet_editor/view/ViewInputIds.h"

#include <QComboBox>
#include <QTimer>

#include <functional>

namespace {

using kanbuntest::KanbunViewTest;

const char kFirst[] = "「|/学|/ビテ|/マナ|/○|/レ|/」|";

typedef std::function<void(CKuntenDlg&)> STEP;

class KuntenDialogTest : public KanbunViewTest {
protected:
    CKuntenDlg* Dialog() {
        CKuntenSession* s = view->GetKuntenSession();
        return s ? dynamic_cast<CKuntenDlg*>(s->GetDialog()) : nullptr;
    }
    // Runs the command; each step runs inside the command's loop, once the dialog is up and the
    // loop has acted on what the step before did. The last step ends the dialog.
    void RunKunten(const std::vector<STEP>& steps) {
        size_t next = 0;
        int ticks = 0;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&]() {
            CKuntenDlg* dlg = Dialog();
            if (!dlg) return;
            if (++ticks > 2000) {
                ADD_FAILURE() << "the dialog is still open";
                dlg->SetResultCode(KUNTEN_RESULT_CANCEL);
                return;
            }
            if (dlg->GetResultCode() != KUNTEN_RESULT_NONE || next >= steps.size()) return;
            steps[next++](*dlg);
        });
        timer.start();
        view->SendMessage(WM_COMMAND, ID_VIEW_KUNTEN_FRAME);
        timer.stop();
        EXPECT_EQ(next, steps.size());
        EXPECT_EQ(view->GetKuntenSession(), nullptr);
    }
    static QWidget* Item(CKuntenDlg& dlg, int id) { return dlg.GetDlgItem(id)->GetWidget(); }
    static void Click(CKuntenDlg& dlg, int id) { QTest::mouseClick(Item(dlg, id), Qt::LeftButton); }
    // Esc where the text control does not have the focus.
    static void Escape(CKuntenDlg& dlg) { QTest::keyClick(Item(dlg, IDC_KUNTEN_NEXT), Qt::Key_Escape); }
    // The next item of a mark combo, as the arrow key chooses it.
    static void NextMark(CKuntenDlg& dlg, int id) { QTest::keyClick(Item(dlg, id), Qt::Key_Down); }
    static int Selected(CKuntenDlg& dlg, int id) { return dlg.GetCombo(id).GetCurSel(); }
    static bool Shown(CKuntenDlg& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowVisible(); }
    std::string Edited(CKuntenDlg& dlg) { return Parts(dlg.GetTextCtrl()->GetKanbun()); }
};

TEST_F(KuntenDialogTest, OpensOnTheBlockAtTheCaretWithItsMarksSelected) {
    OpenBlocks();
    PutCaret(Block(0)->GetPart1()->GetEditChild(0));
    doc->SetModifiedFlag(FALSE);
    const int before = UndoCount();
    EXPECT_TRUE(AfxQueryCommandState(view, ID_VIEW_KUNTEN_FRAME).m_bEnabled);
    RunKunten({[&](CKuntenDlg& dlg) {
        CKuntenTextCtrl* ctrl = dlg.GetTextCtrl();
        EXPECT_NE(ctrl->GetKanbun(), Block(0)); // a copy
        EXPECT_EQ(Edited(dlg), kFirst);
        EXPECT_EQ(ctrl->GetZoom(), 500);
        // The main text is selected.
        EXPECT_EQ(ctrl->GetCaret().m_pAnchor, ctrl->GetKanbun()->GetPart1()->GetEditChild(0));
        EXPECT_EQ(Selected(dlg, IDC_KUNTEN_OPEN), 1);
        EXPECT_EQ(Selected(dlg, IDC_KUNTEN_PUNCT), 1);
        EXPECT_EQ(Selected(dlg, IDC_KUNTEN_RETURN), 1);
        EXPECT_EQ(Selected(dlg, IDC_KUNTEN_CLOSE), 1);
        EXPECT_EQ(dlg.m_nHyphen, 0);
        EXPECT_TRUE(Shown(dlg, IDC_KUNTEN_RETURN));
        EXPECT_FALSE(Shown(dlg, IDC_KUNTEN_HYPHEN_RETURN));
        EXPECT_FALSE(Shown(dlg, IDC_KUNTEN_HYPHEN_SIGN));
        Escape(dlg);
    }});
    EXPECT_EQ(Parts(Block(0)), kFirst);
    EXPECT_EQ(UndoCount(), before);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(KuntenDialogTest, OnlyInVerticalWriting) {
    OpenText([](kanbuntest::CPartWriter& w) { w.Kanbun(false, u"学", u"ビ", u"", u"レ").EndLine(); }, false);
    PutCaret(Block(0));
    EXPECT_FALSE(AfxQueryCommandState(view, ID_VIEW_KUNTEN_FRAME).m_bEnabled);
    bool ran = false;
    QTimer::singleShot(0, [&]() { ran = Dialog() != nullptr; });
    view->SendMessage(WM_COMMAND, ID_VIEW_KUNTEN_FRAME);
    AfxPumpMessages();
    EXPECT_FALSE(ran);
}

TEST_F(KuntenDialogTest, MarksAndTheHyphenChangeTheBlockAndCloseCommitsItAsOneGroup) {
    OpenBlocks();
    CEditKan* original = Block(0);
    PutCaret(original);
    RunKunten({[&](CKuntenDlg& dlg) {
        NextMark(dlg, IDC_KUNTEN_OPEN); // 「 to 『
        EXPECT_EQ(Edited(dlg), "『|/学|/ビテ|/マナ|/○|/レ|/」|");
        CEditKan* edited = dlg.GetTextCtrl()->GetKanbun();
        // The mark takes the face of the main character.
        EXPECT_STREQ(edited->GetPart0()->GetEditChild(0)->m_Layout.lf.lfFaceName,
                     edited->GetPart1()->GetEditChild(0)->m_Layout.lf.lfFaceName);
        NextMark(dlg, IDC_KUNTEN_RETURN); // レ to 一
        EXPECT_EQ(Edited(dlg), "『|/学|/ビテ|/マナ|/○|/一|/」|");
        Click(dlg, IDC_KUNTEN_HYPHEN);
        EXPECT_EQ(dlg.m_nHyphen, 1);
        EXPECT_EQ(Edited(dlg), "『|/学|/ビテ|/マナ|/-/一|/-");
        EXPECT_FALSE(Shown(dlg, IDC_KUNTEN_RETURN));
        EXPECT_FALSE(Shown(dlg, IDC_KUNTEN_PUNCT));
        EXPECT_FALSE(Shown(dlg, IDC_KUNTEN_CLOSE));
        EXPECT_TRUE(Shown(dlg, IDC_KUNTEN_HYPHEN_RETURN));
        EXPECT_TRUE(Shown(dlg, IDC_KUNTEN_HYPHEN_SIGN));
        Click(dlg, IDOK);
    }});
    CEditKan* committed = Block(0);
    EXPECT_NE(committed, original);
    EXPECT_EQ(committed->m_nFrameMode, 1);
    EXPECT_EQ(Parts(committed), "『|/学|/ビテ|/マナ|/-/一|/-");
    // Locked again in the sheet.
    EXPECT_FALSE(committed->GetPart1()->GetEditChild(0)->IsCaretStop());
    CEditUndoList* group = NewestAction();
    ASSERT_EQ(group->GetCount(), 2);
    EXPECT_EQ(group->GetAt(0)->m_nOperation, UndoOp::RemovedAt);
    EXPECT_EQ(group->GetAt(0)->m_pNode, original);
    EXPECT_EQ(group->GetAt(1)->m_nOperation, UndoOp::InsertedAt);
    EXPECT_EQ(group->GetAt(1)->m_pNode, committed);
    EXPECT_EQ(view->GetCaret().m_pNode, committed->GetNextSibling());
    view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(Block(0), original);
    EXPECT_EQ(Parts(Block(0)), kFirst);
}

TEST_F(KuntenDialogTest, MovesCommitBlockByBlockAndEscLosesOnlyTheBlockOnScreen) {
    OpenBlocks();
    PutCaret(Block(0));
    CEditUndoList* before = NewestAction();
    RunKunten({
        [&](CKuntenDlg& dlg) {
            NextMark(dlg, IDC_KUNTEN_OPEN);
            Click(dlg, IDC_KUNTEN_NEXT);
        },
        [&](CKuntenDlg& dlg) {
            // The hyphenated block: its own combo.
            EXPECT_EQ(Edited(dlg), "|/而|/シテ|/|/-/二|/-");
            EXPECT_EQ(dlg.m_nHyphen, 1);
            EXPECT_EQ(Selected(dlg, IDC_KUNTEN_HYPHEN_RETURN), 1);
            NextMark(dlg, IDC_KUNTEN_HYPHEN_RETURN); // 二 to 三
            Click(dlg, IDC_KUNTEN_NEXT);
        },
        [&](CKuntenDlg& dlg) {
            EXPECT_EQ(Edited(dlg), "|/時|/ニ|/|/|/一|/|");
            EXPECT_EQ(dlg.m_nHyphen, 0);
            // A character typed one stop down from the main text stays in the control.
            QWidget* text = dlg.GetTextCtrl()->GetWidget();
            QTest::keyClick(text, Qt::Key_Down);
            TypeText(text, QString::fromUtf16(u"ト"));
            EXPECT_EQ(Edited(dlg), "|/時|/ニ|/|/ト|/一|/|");
            Escape(dlg);
        },
    });
    EXPECT_EQ(Parts(Block(0)), "『|/学|/ビテ|/マナ|/○|/レ|/」|");
    EXPECT_EQ(Parts(Block(1)), "|/而|/シテ|/|/-/三|/-");
    EXPECT_EQ(Parts(Block(2)), "|/時|/ニ|/|/|/一|/|");
    // Two groups, one a block.
    ASSERT_NE(NewestAction(), before);
    EXPECT_EQ(doc->GetHistory().GetAt(1) != before, true);
    EXPECT_EQ(doc->GetHistory().GetAt(2), before);
}

TEST_F(KuntenDialogTest, PreviousOnTheFirstBlockStaysAndChangesNothing) {
    OpenBlocks();
    CEditKan* first = Block(0);
    PutCaret(first);
    const int before = UndoCount();
    RunKunten({
        [&](CKuntenDlg& dlg) { Click(dlg, IDC_KUNTEN_PREV); },
        [&](CKuntenDlg& dlg) {
            EXPECT_EQ(Edited(dlg), kFirst);
            Escape(dlg);
        },
    });
    EXPECT_EQ(Block(0), first);
    EXPECT_EQ(UndoCount(), before);
}

TEST_F(KuntenDialogTest, PreviousGoesBackToTheCommittedBlock) {
    OpenBlocks();
    PutCaret(Block(0));
    CEditUndoList* before = NewestAction();
    RunKunten({
        [&](CKuntenDlg& dlg) {
            NextMark(dlg, IDC_KUNTEN_OPEN);
            Click(dlg, IDC_KUNTEN_NEXT);
        },
        [&](CKuntenDlg& dlg) { Click(dlg, IDC_KUNTEN_PREV); },
        [&](CKuntenDlg& dlg) {
            EXPECT_EQ(Edited(dlg), "『|/学|/ビテ|/マナ|/○|/レ|/」|");
            EXPECT_EQ(view->GetKuntenSession()->GetCurrentBlock(), Block(0));
            Escape(dlg);
        },
    });
    // Each move committed its block: two groups.
    EXPECT_EQ(doc->GetHistory().GetAt(2), before);
    EXPECT_EQ(Parts(Block(0)), "『|/学|/ビテ|/マナ|/○|/レ|/」|");
}

TEST_F(KuntenDialogTest, TheGaijiPaletteStaysShownFromOneRunToTheNext) {
    OpenBlocks();
    PutCaret(Block(0));
    RunKunten({[&](CKuntenDlg& dlg) {
        EXPECT_FALSE(dlg.GetPalette().IsWindowVisible());
        Click(dlg, IDC_KUNTEN_PALETTE);
        EXPECT_TRUE(dlg.GetPalette().IsWindowVisible());
        Click(dlg, IDOK);
    }});
    EXPECT_TRUE(view->IsKuntenPaletteShown());
    PutCaret(Block(0));
    RunKunten({[&](CKuntenDlg& dlg) {
        EXPECT_TRUE(dlg.GetPalette().IsWindowVisible());
        EXPECT_EQ(static_cast<CButton*>(dlg.GetDlgItem(IDC_KUNTEN_PALETTE))->GetCheck(), BST_CHECKED);
        // The palette's close box gives the button back.
        dlg.GetPalette().SendMessage(WM_CLOSE);
        AfxPumpMessages();
        EXPECT_FALSE(dlg.GetPalette().IsWindowVisible());
        Escape(dlg);
    }});
    EXPECT_FALSE(view->IsKuntenPaletteShown());
}

TEST_F(KuntenDialogTest, Pictures) {
    OpenBlocks();
    struct Shot {
        int block;
        const char* name;
    } shots[] = {{0, "kunten_dialog"}, {1, "kunten_dialog_hyphen"}};
    for (const Shot& s : shots) {
        PutCaret(Block(s.block));
        RunKunten({[&](CKuntenDlg& dlg) {
            AfxPumpMessages();
            EXPECT_TRUE(AfxSaveWindowImage(&dlg, (std::string(s.name) + ".png").c_str()));
            Escape(dlg);
        }});
    }
}

TEST_F(KuntenDialogTest, TheFontSizeButtonSizesTheEditedBlockOnly) {
    OpenBlocks();
    PutCaret(Block(0));
    int startCenter = 0, startLeft = 0, startRight = 0, focus = -1;
    RunKunten({[&](CKuntenDlg& dlg) {
        // From the left kana the dialog opens on the left size.
        CKuntenTextCtrl* ctrl = dlg.GetTextCtrl();
        ctrl->GetCaret().ClearAnchor();
        ctrl->SetCaretNode(ctrl->GetKanbun()->GetPart3()->GetEditChild(0));
        ui.AnswerModal(IDOK, [&](CWnd& w) {
            auto& sizes = static_cast<CManualFontSizeDlg&>(w);
            startCenter = sizes.m_nCenterSize;
            startLeft = sizes.m_nLeftSize;
            startRight = sizes.m_nRightSize;
            focus = sizes.m_nFocus;
            sizes.m_CenterBox.SetSize(PointsToUnits(20, 0));
            sizes.SetDlgItemText(1305, "8");
            sizes.SetDlgItemText(1306, "9");
        });
        Click(dlg, IDC_KUNTEN_FONT_SIZE);
        CEditKan* edited = ctrl->GetKanbun();
        EXPECT_EQ(edited->GetPart1()->GetEditChild(0)->m_Layout.lf.lfHeight, -PointsToUnits(20, 0));
        EXPECT_EQ(edited->GetPart3()->GetEditChild(0)->m_Layout.lf.lfHeight, -PointsToUnits(8, 0));
        EXPECT_EQ(edited->GetPart2()->GetEditChild(0)->m_Layout.lf.lfHeight, -PointsToUnits(9, 0));
        // The marks follow the main character.
        EXPECT_EQ(edited->GetPart0()->GetEditChild(0)->m_Layout.lf.lfHeight, -PointsToUnits(20, 0));
        // The focus goes back to the text control.
        EXPECT_EQ(dlg.GetWidget()->focusWidget(), ctrl->GetWidget());
        Escape(dlg);
    }});
    EXPECT_EQ(startCenter, 371);
    EXPECT_EQ(startLeft, PointsToUnits(5, 0)); // the kana of the sheet are 5 points
    EXPECT_EQ(startRight, PointsToUnits(5, 0));
    EXPECT_EQ(focus, 0);
    // Esc: the sheet's block keeps its sizes.
    EXPECT_EQ(Block(0)->GetPart1()->GetEditChild(0)->m_Layout.lf.lfHeight, -371);
}

TEST_F(KuntenDialogTest, ABlockThatLosesItsMainCharacterEndsTheRun) {
    OpenBlocks();
    CEditKan* block = Block(0);
    PutCaret(block);
    const int before = UndoCount();
    CEditNode* gone = nullptr;
    RunKunten({[&](CKuntenDlg&) {
        gone = block->GetPart1()->GetEditChild(0);
        gone->Detach();
    }});
    EXPECT_EQ(UndoCount(), before);
    EXPECT_EQ(Block(0), block);
    delete gone;
}

} // namespace
