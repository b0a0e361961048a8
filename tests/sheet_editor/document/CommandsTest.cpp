/*
 * Runs the document's page setup, spacing, answer display, name field and field size commands on a
 * sample sheet and checks what each leaves behind. A test queues an answer with AnswerDialog, runs
 * the command, and then looks at the sheet, the modified flag, the hints sent to the views and the
 * undo history. The answer has to be queued first, because the dialog opens and closes inside the
 * command. Requests, hints and history pile up between commands, so loops clear what they count.
 * Sheet sizes are in hundredths of a millimetre, those of the page setup in whole millimetres.
 */
#include "model/core/Units.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditSentence.h"
#include "platform/afxwin/WinApp.h"
#include "sheet_editor/document/DocumentTexts.h"
#include "sheet_editor/shell/AnswerDisplayDlg.h"
#include "sheet_editor/shell/CharSpacingDlg.h"
#include "sheet_editor/shell/LineSpacingDlg.h"
#include "sheet_editor/shell/NameFieldDlg.h"
#include "sheet_editor/shell/PageSetupSheet.h"
#include "tests/sheet_editor/document/DocumentTestUtil.h"

#include <gtest/gtest.h>

using doctest::CSampleDocTest;

namespace {

std::string Text(const WCHAR* s) {
    return doctest::Utf8(s);
}

using doctest::AnswerDialog;
using doctest::CheckColumn;
using doctest::Click;
using doctest::Pick;
using doctest::TextOf;
using doctest::Type;

// Switches to the page before handing it out, since GetActivePage knows just the current one. The
// tests finish with a page before they ask for the next.
CPropertyPage& Page(CPageSetupSheet& dialog, int index) {
    dialog.SetActivePage(index);
    return *dialog.GetActivePage();
}

struct Geometry {
    SIZE paper;
    RECT margins;
    // Comparing field by field lets EXPECT_EQ check paper and margins in one step.
    bool operator==(const Geometry& o) const {
        return paper.cx == o.paper.cx && paper.cy == o.paper.cy && margins.left == o.margins.left &&
               margins.top == o.margins.top && margins.right == o.margins.right &&
               margins.bottom == o.margins.bottom;
    }
};

Geometry GeometryOf(CEditPrint* sheet) {
    Geometry g;
    g.paper = sheet->GetPageSize(nullptr);
    sheet->GetMargins(&g.margins);
    return g;
}

// Pages count from 1, so element 0 is the flag of page 1; 1 means that the page has a name field.
std::vector<int> Placements(CEditPrint* sheet, int pages) {
    std::vector<int> flags;
    for (int p = 1; p <= pages; ++p) flags.push_back(sheet->GetPageNameField(p));
    return flags;
}

using PageSetupTest = CSampleDocTest;

// A main window that keeps the commands posted to it.
class CPostRecorder : public CWnd {
public:
    // The window registers itself as the main window of its own CWinApp, which is where the
    // document's posted commands are expected to arrive.
    CPostRecorder() {
        CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr);
        m_app.m_pMainWnd = this;
    }
    // The pointer is cleared while m_app is still alive, as members are destroyed after the
    // destructor's body.
    ~CPostRecorder() override { m_app.m_pMainWnd = nullptr; }
    // The low word of wParam is the command id. TRUE marks the command as handled, so it goes no
    // further.
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        m_commands.push_back((UINT)LOWORD(wParam));
        return TRUE;
    }
    std::vector<UINT> m_commands;

private:
    CWinApp m_app;
};

} // namespace

// The dialog works in whole millimetres and the rest is cut off: 21034 shows as 210 and is stored
// as 21000, and a margin of 3001 ends as 3000. A vertical sheet is turned for the dialog, 210 x
// 297 showing as 297 x 210, and turned back on OK, so both passes end with the same geometry.
TEST_F(PageSetupTest, AVerticalSheetIsShownTurnedAndComesBackInWholeMillimetres) {
    for (int vertical : {0, 1}) {
        SCOPED_TRACE(vertical);
        sheet->m_Layout.nVertical = vertical;
        sheet->SetPageSize(SIZE{21034, 29799});
        sheet->SetMargins(RECT{1234, 2050, 1599, 3001}); // left, top, right, bottom
        // Shown as 5 and 2 points (half points): taken back untouched, they stay as they were.
        sheet->m_LineSpacingAttr.m_spacing = 89;
        sheet->m_DecorationAttr.m_letterSpacing = 72;
        std::vector<int> paper, margins, rest, shown;
        AnswerDialog<CPageSetupSheet>(doc.m_ui, IDOK, [&](CPageSetupSheet& d) {
            const CPageSizePage& s = d.m_SizePage;
            const CPageMarginPage& m = d.m_MarginPage;
            paper = {s.m_nPaperWidth, s.m_nPaperHeight};
            margins = {(int)m.m_nLeft, (int)m.m_nTop, (int)m.m_nRight, (int)m.m_nBottom};
            // The sheet keeps half the line spacing, so its 89 reaches the dialog as 178, shown as
            // 5 points. Columns are passed as an index, where 0 is one column.
            rest = {s.m_nVertical,    d.m_FieldPage.m_nVertical, s.m_nColumns,
                    s.m_nLineSpacing, s.m_nCharSpacing,          d.m_FieldPage.m_nPattern};
            CPropertyPage& p = *d.GetActivePage();
            shown = {d.GetActiveIndex(), doctest::Selection(p, 1004), doctest::IsChecked(p, 1014)};
            EXPECT_EQ(TextOf(p, 1278), "5");
            EXPECT_EQ(TextOf(p, 1025), "2");
        });
        // 1 reports an accepted setup; a cancelled or refused one gives 2.
        EXPECT_EQ(doc.DoPageSetup(0, nullptr), 1);
        // The ui keeps its requests over both passes, so the second pass finds two entries.
        EXPECT_EQ(doc.m_ui.Modals(), std::vector<std::string>(vertical + 1, "CPageSetupSheet"));
        if (vertical) {
            EXPECT_EQ(paper, (std::vector<int>{297, 210}));
            // The dialog's top is the sheet's left, its left the sheet's bottom, and so on.
            EXPECT_EQ(margins, (std::vector<int>{30, 12, 20, 15}));
        } else {
            EXPECT_EQ(paper, (std::vector<int>{210, 297}));
            EXPECT_EQ(margins, (std::vector<int>{12, 20, 15, 30}));
        }
        EXPECT_EQ(rest, (std::vector<int>{vertical, vertical, 0, 178, 72, 0}));
        EXPECT_EQ(shown, (std::vector<int>{0, 0, vertical})); // A4, landscape when turned
        EXPECT_EQ(GeometryOf(sheet), (Geometry{SIZE{21000, 29700}, RECT{1200, 2000, 1500, 3000}}));
        EXPECT_EQ(sheet->m_LineSpacingAttr.m_spacing, 89);
        EXPECT_EQ(sheet->m_DecorationAttr.m_letterSpacing, 72);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.Hints().back(), HINT_PAGE_SETUP);
        EXPECT_EQ(doctest::Utf8(doc.m_ui.Last(CScriptedUiServices::CRequest::Modal)->text), "ページ設定");
    }
}

// Edits 1005 to 1008 are top, bottom, left and right, while RECT lists left, top, right, bottom.
// The typed 5, 7, 6 and 8 therefore end up as 600, 500, 800, 700.
TEST_F(PageSetupTest, TheValuesTypedOnEveryPageAreApplied) {
    int firstPage = -1;
    AnswerDialog<CPageSetupSheet>(doc.m_ui, IDOK, [&](CPageSetupSheet& d) {
        firstPage = d.GetActiveIndex();
        CPropertyPage& size = Page(d, 0);
        Pick(size, 1004, 1); // B4, portrait
        Click(size, 1035);   // two columns
        Type(size, 1278, "2.8");
        Type(size, 1025, "2");
        CPropertyPage& margins = Page(d, 1);
        Type(margins, 1005, "5");
        Type(margins, 1006, "7");
        Type(margins, 1007, "6");
        Type(margins, 1008, "8");
    });
    // Cleared so that the flag checked at the end can come from this command alone.
    doc.SetModifiedFlag(FALSE);
    ASSERT_TRUE(doc.OnCmdMsg(ID_FORMAT_SEPARATE_ANSWERS, CN_COMMAND, nullptr, nullptr));
    // This command opens the sheet on its third page, yet the values typed on the first two must
    // count as well.
    EXPECT_EQ(firstPage, 2);
    EXPECT_EQ(GeometryOf(sheet), (Geometry{SIZE{25700, 36400}, RECT{600, 500, 800, 700}}));
    EXPECT_EQ(sheet->GetColumnCount(), 2);
    // An odd value makes the halving drop half a unit, which an even one would not show.
    EXPECT_EQ(PointsToUnits(2, 8) % 2, 1);
    EXPECT_EQ(sheet->m_LineSpacingAttr.m_spacing, PointsToUnits(2, 8) / 2); // halved, whole units
    EXPECT_EQ(sheet->m_DecorationAttr.m_letterSpacing, PointsToUnits(2, 0));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0); // no wide table
}

// The paper and column choices are valid in both cases, so they would show up in the sheet if a
// refusal still applied part of the input. The second case is answered with IDOK, but 11 points
// are not accepted, and the result is the same 2 as for a cancelled sheet.
TEST_F(PageSetupTest, CancelOrARefusedEntryChangesNothing) {
    const Geometry before = GeometryOf(sheet);
    struct Case {
        const char* what;
        INT_PTR answer;
        const char* lineSpacing;
        int messages;
    } cases[] = {{"cancelled", IDCANCEL, "3", 0}, {"refused spacing", IDOK, "11", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The messages are counted per case, so the requests of the case before must go.
        doc.m_ui.m_requests.clear();
        AnswerDialog<CPageSetupSheet>(doc.m_ui, c.answer, [&](CPageSetupSheet& d) {
            CPropertyPage& size = Page(d, 0);
            Pick(size, 1004, 2);
            Click(size, 1035);
            Type(size, 1278, c.lineSpacing);
        });
        EXPECT_EQ(doc.DoPageSetup(0, nullptr), 2);
        EXPECT_EQ(doc.m_ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), c.messages);
        EXPECT_EQ(GeometryOf(sheet), before);
        EXPECT_EQ(sheet->GetColumnCount(), 1);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_TRUE(doc.Hints().empty());
    }
}

TEST_F(PageSetupTest, AWideTableAsksBeforeTheColumnsChange) {
    CEditNode* table = static_cast<CEditNode*>(sheet->FindDescendant((int)NodeCode::EditTable));
    ASSERT_NE(table, nullptr);
    // The width is set by hand, 15000 or 150 mm, so that the table is too wide for one of two
    // columns without a layout having run.
    table->m_Layout.rcNode = RECT{0, 0, 15000, 1000};
    struct Case {
        int answer;
        int columns;
    } cases[] = {{IDNO, 1}, {IDYES, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Both answers start from one column, so that choosing two is a change each time.
        sheet->m_PageSize.m_columns = 1;
        doc.m_ui.m_requests.clear();
        doc.m_ui.AnswerMessageBox(c.answer);
        AnswerDialog<CPageSetupSheet>(doc.m_ui, IDOK, [](CPageSetupSheet& d) {
            Click(Page(d, 0), 1035);
            Type(Page(d, 0), 1025, "2.8");
        });
        EXPECT_EQ(doc.DoPageSetup(0, nullptr), 1);
        const CScriptedUiServices::CRequest* asked = doc.m_ui.Last(CScriptedUiServices::CRequest::MessageBox);
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(doctest::Utf8(asked->text), Text(kOverflowingTable));
        EXPECT_EQ(doctest::Utf8(asked->caption), "確認");
        // No is the default button, so pressing Enter by mistake leaves the columns alone.
        EXPECT_EQ(asked->nType, (UINT)(MB_YESNO | MB_DEFBUTTON2));
        EXPECT_EQ(sheet->GetColumnCount(), c.columns);
        EXPECT_EQ(sheet->m_DecorationAttr.m_letterSpacing,
                  PointsToUnits(2, 8)); // the rest applies either way
    }
}

// The print buttons count as an acceptance: the typed 33 mm reach the sheet as 3300 and the result
// is 1, just as with OK. The only difference is the command posted to the main window.
TEST_F(PageSetupTest, ThePrintButtonsPostTheirCommands) {
    struct Case {
        int button; // pressed on the margin page; IDOK the sheet's own
        std::vector<UINT> posted;
    } cases[] = {{IDOK, {}}, {IDC_PAGE_PRINT, {57607}}, {IDC_PAGE_PREVIEW, {57609}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A new recorder for each case starts with an empty list.
        CPostRecorder main;
        AnswerDialog<CPageSetupSheet>(doc.m_ui, IDOK, [&](CPageSetupSheet& d) {
            Type(Page(d, 1), 1005, "33");
            if (c.button != IDOK) Click(Page(d, 1), c.button);
        });
        EXPECT_EQ(doc.DoPageSetup(0, nullptr), 1);
        EXPECT_EQ(doc.m_ui.m_requests.back().result, c.button);
        // Posted commands wait in the message queue, so the recorder has none of them before this
        // call.
        AfxPumpMessages();
        EXPECT_EQ(main.m_commands, c.posted);
        EXPECT_EQ(GeometryOf(sheet).margins.top, 3300);
    }
}

TEST_F(PageSetupTest, ANewLayoutModeRearrangesAndEndsTheHistory) {
    // An action that names paragraphs by their index in the sheet.
    CEditNode* first = sheet->GetEditChild(0);
    // AddUndo takes the action over, so the test does not delete it.
    auto* action = new CEditUndoList;
    action->AddIndexedRecord(UndoOp::InsertedAt, first, first, 0, sheet, 0, nullptr);
    doc.AddUndo(action);
    AnswerDialog<CPageSetupSheet>(doc.m_ui, IDOK,
                                  [](CPageSetupSheet& d) { Pick(*d.GetActivePage(), 1032, 1); });
    ASSERT_EQ(doc.DoPageSetup(2, nullptr), 1);
    EXPECT_EQ(sheet->m_nLayoutMode, 1);
    // The index-based record would now undo at a wrong position: it is gone with the history.
    EXPECT_EQ(doc.GetHistory().GetCount(), 0);
    EXPECT_EQ(doc.GetUndo(), nullptr);
    // The same mode again rearranges nothing and keeps the history.
    doc.AddUndo(new CEditUndoList);
    // No pattern has the value -1, so a callback that did not run would fail the check.
    int shownPattern = -1;
    AnswerDialog<CPageSetupSheet>(doc.m_ui, IDOK, [&](CPageSetupSheet& d) {
        shownPattern = doctest::Selection(*d.GetActivePage(), 1032);
    });
    ASSERT_EQ(doc.DoPageSetup(2, nullptr), 1);
    EXPECT_EQ(shownPattern, 1);
    EXPECT_EQ(doc.GetHistory().GetCount(), 1);
}

// The buttons of the field page run their commands on the document at once, inside the open sheet,
// so cancelling the sheet does not take them back. The answer for an inner dialog or message box
// is queued just before the click that brings it up.
TEST_F(PageSetupTest, TheSeparateAnswerPageEditsTheSheetWhileItIsOpen) {
    CEditSentence* sized = sheet->FindBigQuestionPart(1, 1);
    sized->m_FixedSize.m_first = 1500;
    // The undo records of the name fields refer to the caret's paragraph.
    doc.m_view.m_pCaret = sheet->GetEditChild(0);
    AnswerDialog<CPageSetupSheet>(doc.m_ui, IDCANCEL, [&](CPageSetupSheet& d) {
        CPropertyPage& page = *d.GetActivePage();
        doctest::AnswerNameFields(doc.m_ui, {0});
        Click(page, 1193);
        AnswerDialog<CAnswerDisplayDlg>(
            doc.m_ui, IDOK, [](CAnswerDisplayDlg& answers) { Click(answers, IDC_ANSWER_SHOW_EXPLANATIONS); });
        Click(page, 1192);
        doc.m_ui.AnswerMessageBox(IDOK);
        Click(page, 1314);
    });
    EXPECT_EQ(doc.DoPageSetup(2, nullptr), 2);
    EXPECT_EQ(doc.m_ui.Modals(),
              (std::vector<std::string>{"CPageSetupSheet", "CNameFieldDlg", "CAnswerDisplayDlg"}));
    EXPECT_EQ(doctest::Utf8(doc.m_ui.Last(CScriptedUiServices::CRequest::MessageBox)->text),
              "この操作を行うと、全てのフィールドのサイズがリセットされます。\n\n実行してよろしいですか？");
    // What those dialogs did stays, though the page setup itself was cancelled.
    EXPECT_EQ(Placements(sheet, 1), std::vector<int>{0});
    EXPECT_EQ(sheet->FindSmallQuestionPart(1, 1, 3)->m_Layout.nHidden, 0);
    EXPECT_EQ(sized->m_FixedSize.m_first, 0);
    // Three buttons were used but two actions remain: showing the explanations changed the sheet
    // without adding to the history.
    EXPECT_EQ(doc.GetHistory().GetCount(), 2); // the name fields, the sizes
}

// Each dialog edits a single value, and the line spacing is halved as in the page setup. The
// sheet's 71 shows as 4 points, and typing that 4 again must keep 71 instead of storing a newly
// converted value.
TEST_F(PageSetupTest, SpacingDialogsShowAndStoreTheirValues) {
    struct Case {
        const char* what;
        bool line;
        const char* typed;
        INT_PTR result;
        const char* shown;
        int stored;
        int messages;
    } cases[] = {
        {"line spacing", true, "5", IDOK, "4", PointsToUnits(5, 0) / 2, 0},
        {"line spacing, odd", true, "2.5", IDOK, "4", PointsToUnits(2, 5) / 2, 0},
        {"character spacing", false, "1.5", IDOK, "1", PointsToUnits(1, 5), 0},
        {"line spacing cancelled", true, "5", IDCANCEL, "4", 71, 0},
        {"character spacing cancelled", false, "5", IDCANCEL, "1", 35, 0},
        {"line spacing refused", true, "11", IDOK, "4", 71, 1},
        {"line spacing as shown", true, "4", IDOK, "4", 71, 0}, // 4 points would be 70
        {"line spacing retyped", true, "4.5", IDOK, "4", PointsToUnits(4, 5) / 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same values and an empty record, so a change left by the one
        // before cannot pass for its own.
        sheet->m_LineSpacingAttr.m_spacing = 71;
        sheet->m_DecorationAttr.m_letterSpacing = 35;
        doc.SetModifiedFlag(FALSE);
        doc.ClearHints();
        doc.m_ui.m_requests.clear();
        std::string shown;
        const int edit = c.line ? 1278 : 1025;
        // CDialog fits both dialogs, as the case decides which one opens.
        AnswerDialog<CDialog>(doc.m_ui, c.result, [&](CDialog& d) {
            shown = TextOf(d, edit);
            Type(d, edit, c.typed);
        });
        doc.OnCmdMsg(c.line ? ID_FORMAT_LINE_SPACING : ID_FORMAT_CHAR_SPACING, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(doc.m_ui.Modals(),
                  std::vector<std::string>{c.line ? "CLineSpacingDlg" : "CCharSpacingDlg"});
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(c.line ? sheet->m_LineSpacingAttr.m_spacing : sheet->m_DecorationAttr.m_letterSpacing,
                  c.stored);
        // An OK without a refusal marks the document modified and sends one relayout hint. This
        // holds for retyping the shown value too, although the stored number stays 71.
        const bool changed = c.result == IDOK && c.messages == 0;
        EXPECT_EQ(doc.m_ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), c.messages);
        EXPECT_EQ(doc.IsModified(), changed);
        EXPECT_EQ(doc.Hints(), changed ? std::vector<int>{HINT_RELAYOUT} : std::vector<int>{});
    }
}

namespace {

// Two pages of questions: big question 1 with two small questions, then big question 2.
class AnswerDisplayTest : public CSampleDocTest {
protected:
    AnswerDisplayTest() : CSampleDocTest(2) {}
};

} // namespace

// The grid has a row per question, a big one with small number 0 directly before its small ones.
// In a row 0 means shown and 2 hidden, so the boxes read the other way round: 0 gives a ticked box
// and 2 an empty one. On OK the boxes go back to the parts they came from.
TEST_F(AnswerDisplayTest, RowsComeInSheetOrderAndGoBackToTheirParts) {
    std::vector<std::vector<int>> shown;
    std::vector<std::vector<int>> checked;
    AnswerDialog<CAnswerDisplayDlg>(doc.m_ui, IDOK, [&](CAnswerDisplayDlg& d) {
        CAnswerDisplayPreview& grid = d.m_Preview;
        for (const AnswerDisplayRow& r : grid.m_Rows)
            shown.push_back({r.big, r.small, r.field, r.answer, r.explanation});
        for (int col = 0; col < 3; ++col) checked.push_back(CheckColumn(grid, col));
        doctest::DoubleClickHeading(grid, 0, -1); // every answer field hidden
        doctest::DoubleClickHeading(grid, 1, -1); // every answer shown
    });
    ASSERT_TRUE(doc.OnCmdMsg(ID_VIEW_ANSWER_DISPLAY, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(doc.m_ui.Modals(), std::vector<std::string>{"CAnswerDisplayDlg"});
    // Answers and explanations are hidden in the file; no part has an answer field (0).
    EXPECT_EQ(shown, (std::vector<std::vector<int>>{{1, 0, 0, 2, 2},
                                                    {1, 1, 0, 2, 0},
                                                    {1, 2, 0, 2, 0},
                                                    {2, 0, 0, 2, 2},
                                                    {2, 1, 0, 2, 0},
                                                    {2, 2, 0, 2, 0}}));
    EXPECT_EQ(checked,
              (std::vector<std::vector<int>>{{1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, {0, 1, 1, 0, 1, 1}}));
    EXPECT_EQ(sheet->FindBigQuestionPart(2, 3)->m_Layout.nHidden, 0);
    // The explanation column was not touched, so this part stays hidden.
    EXPECT_EQ(sheet->FindBigQuestionPart(2, 4)->m_Layout.nHidden, 2);
    EXPECT_EQ(sheet->FindSmallQuestionPart(1, 2, 3)->m_Layout.nHidden, 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Hints(), std::vector<int>{HINT_RELAYOUT});
}

// The relayout hint goes out whatever the answer is, but after Cancel the answers stay hidden and
// the document counts as unmodified.
TEST_F(AnswerDisplayTest, CancelStillUpdatesTheViews) {
    AnswerDialog<CAnswerDisplayDlg>(
        doc.m_ui, IDCANCEL, [](CAnswerDisplayDlg& d) { doctest::DoubleClickHeading(d.m_Preview, 1, -1); });
    doc.EditAnswerDisplay(nullptr);
    EXPECT_EQ(sheet->FindBigQuestionPart(1, 3)->m_Layout.nHidden, 2);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Hints(), std::vector<int>{HINT_RELAYOUT});
}

TEST_F(AnswerDisplayTest, PagesThatGoTakeTheirNameFieldsToTheHistory) {
    // Name fields on pages 1 and 3 of three, placed by the name-field command: its records name them.
    sheet->m_nPageCount = 3;
    doctest::AnswerNameFields(doc.m_ui, {1, 0, 1});
    doc.EditNameField(nullptr);
    ASSERT_EQ(sheet->m_NameLayer.GetChildCount(), 2);
    CQMXMLNode* onPage3 = sheet->m_NameLayer.GetChildAt(1);
    // Plays a layout that shrinks the sheet to one page; it takes effect when the answer display
    // command asks the views for a relayout.
    doc.m_view.m_Relayout = [](CEditPrint* s) { s->m_nPageCount = 1; };
    AnswerDialog<CAnswerDisplayDlg>(doc.m_ui, IDOK);
    doc.EditAnswerDisplay(nullptr);
    EXPECT_EQ(Placements(sheet, 3), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(sheet->m_NameLayer.GetChildCount(), 1);
    // Not freed: an earlier record still names it, and undo puts it back.
    const std::vector<CQMXMLNode*>& removed = doc.GetHistory().GetRemovedNodes();
    EXPECT_NE(std::find(removed.begin(), removed.end(), onPage3), removed.end());
    // Undo and redo replay the name field action, whose records point at the field of page 3.
    // Finding the same node in the layer again shows that it was kept and not copied.
    ASSERT_TRUE(doc.ReplayUndo(&doc.m_view));
    ASSERT_TRUE(doc.ReplayRedo(&doc.m_view));
    EXPECT_EQ(sheet->m_NameLayer.GetChildAt(1), onPage3);
    doc.ClearUndo();
    // Both fields are in the sheet again, so clearing the history must not free them.
    EXPECT_EQ(sheet->m_NameLayer.GetChildCount(), 2);
}

TEST_F(AnswerDisplayTest, ASheetWithoutQuestionsOpensAnEmptyGrid) {
    // Children are taken from the front until none is left. Each detached node goes to the
    // document, as nothing else holds it any more.
    while (sheet->GetChildCount() > 0) {
        CQMXMLNode* child = sheet->GetEditChild(0);
        child->Detach();
        doc.AddRemovedNode(child);
    }
    ASSERT_EQ(sheet->CountBigQuestions(), 0);
    // Tells an empty grid, 0 rows, from a callback that did not run.
    int rows = -1;
    AnswerDialog<CAnswerDisplayDlg>(doc.m_ui, IDOK, [&](CAnswerDisplayDlg& d) {
        rows = d.m_Preview.GetNumberRows();
        Click(d, IDC_ANSWER_SHOW_FIELDS);
    });
    doc.EditAnswerDisplay(nullptr);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(doc.Hints(), std::vector<int>{HINT_RELAYOUT});
}

namespace {

// Three pages; name fields stand on pages 1 and 3.
class NameFieldTest : public CSampleDocTest {
protected:
    // The sample starts with a name field on page 1, and the command then places fields on pages 1
    // and 3. This leaves one action in the history and one dialog request in the ui, which later
    // counts include, while the hints are cleared.
    void SetUp() override {
        CSampleDocTest::SetUp();
        sheet->m_nPageCount = 3;
        SetPlacements({1, 0, 1}, &m_firstShown);
        doc.EditNameField(nullptr);
        doc.ClearHints();
        doc.m_view.m_pCaret = sheet->GetEditChild(0);
    }
    // Queues the answer for the next name field dialog and changes nothing by itself. shown is
    // filled when that dialog runs, so it has to exist until then.
    void SetPlacements(std::vector<int> flags, std::vector<int>* shown = nullptr, INT_PTR answer = IDOK) {
        doctest::AnswerNameFields(doc.m_ui, std::move(flags), shown, answer);
    }
    // Returns the nodes themselves, so that a test can tell the same field from an equal copy.
    std::vector<CQMXMLNode*> Layer() { return sheet->m_NameLayer.GetChildren(); }
    std::vector<int> m_firstShown;
};

} // namespace

// An accepted dialog rebuilds the layer: both old fields go and two new copies come, even for page
// 3, whose flag was 1 before and after.
TEST_F(NameFieldTest, ThePlacementsBecomeCopiesOfTheTemplateOnTheirPages) {
    EXPECT_EQ(m_firstShown, (std::vector<int>{1, 0, 0})); // as the file had them
    const std::vector<CQMXMLNode*> before = Layer();
    std::vector<int> shown;
    SetPlacements({0, 1, 1}, &shown);
    doc.SetModifiedFlag(FALSE);
    ASSERT_TRUE(doc.OnCmdMsg(ID_INSERT_NAME_FIELD, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(doctest::Utf8(doc.m_ui.Last(CScriptedUiServices::CRequest::Modal)->text), "記名欄");
    EXPECT_EQ(shown, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(Placements(sheet, 3), (std::vector<int>{0, 1, 1}));
    ASSERT_EQ(sheet->m_NameLayer.GetChildCount(), 2);
    CStringW tmpl, copy;
    sheet->m_NameTemplate.GetAllText(tmpl);
    for (CQMXMLNode* f : Layer()) {
        EXPECT_EQ(std::find(before.begin(), before.end(), f), before.end()); // fresh copies
        EXPECT_EQ((DWORD)f->GetType(), NodeCode::EditKimeiran);
        f->GetAllText(copy);
        EXPECT_EQ(sheetdump::Utf8(copy), sheetdump::Utf8(tmpl));
    }
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Hints(), std::vector<int>{HINT_RELAYOUT});

    // The records number pages as the sheet does, from 1.
    CEditUndoList* action = doc.GetHistory().GetAt(0);
    std::vector<std::vector<int>> records;
    for (int i = 0; i < action->GetCount(); ++i) {
        CEditUndoRecord* r = action->GetAt(i);
        // The old value holds the page and the new value that page's new flag, 1 for page 3 and 0
        // for page 1. Removal runs from the back, index 1 and then 0, so taking one field out does
        // not shift the index of the next. The copies then fill 0 and 1 in page order.
        records.push_back({r->m_nOperation, r->m_nOldValue, (int)r->m_nNewValue, r->m_nIndex});
        EXPECT_EQ(r->m_pRef, sheet->GetEditChild(0));
        EXPECT_EQ(r->m_pParent, &sheet->m_NameLayer);
    }
    EXPECT_EQ(records, (std::vector<std::vector<int>>{{UndoOp::NameFieldRemoved, 3, 1, 1},
                                                      {UndoOp::NameFieldRemoved, 1, 0, 0},
                                                      {UndoOp::NameFieldPlaced, 2, 1, 0},
                                                      {UndoOp::NameFieldPlaced, 3, 1, 1}}));
}

// Comparing node pointers shows that undo brings back the original fields and redo the same
// copies, with none made anew. The second undo checks that the nodes survive being swapped in and
// out.
TEST_F(NameFieldTest, UndoGivesBackTheSameFieldsOnTheirPagesAndRedoTheCopies) {
    const std::vector<CQMXMLNode*> before = Layer();
    SetPlacements({0, 1, 0});
    doc.EditNameField(nullptr);
    const std::vector<CQMXMLNode*> after = Layer();
    ASSERT_EQ(after.size(), 1u);
    doc.SetModifiedFlag(FALSE);
    // With no caret set, the check after the undo proves that the record puts it back.
    doc.m_view.m_pCaret = nullptr;

    ASSERT_TRUE(doc.ReplayUndo(&doc.m_view));
    EXPECT_EQ(Layer(), before);
    EXPECT_EQ(Placements(sheet, 3), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(doc.m_view.m_pCaret, sheet->GetEditChild(0));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.ReplayRedo(&doc.m_view));
    EXPECT_EQ(Layer(), after);
    EXPECT_EQ(Placements(sheet, 3), (std::vector<int>{0, 1, 0}));
    ASSERT_TRUE(doc.ReplayUndo(&doc.m_view));
    EXPECT_EQ(Layer(), before);
    // Clearing frees what is out of the sheet and keeps what is in it.
    doc.ClearUndo();
    // The copies were out of the sheet after the last undo, so the pointers in after must not be
    // used from here on.
    EXPECT_EQ(Layer(), before);
    EXPECT_TRUE(doc.GetHistory().GetRemovedNodes().empty());
}

TEST_F(NameFieldTest, CancelOrNoViewChangesNothing) {
    const std::vector<CQMXMLNode*> before = Layer();
    const int actions = doc.GetHistory().GetCount();
    SetPlacements({0, 0, 0}, nullptr, IDCANCEL);
    doc.EditNameField(nullptr);
    doc.RemoveView(&doc.m_view);
    doc.EditNameField(nullptr); // without a view there is no dialog
    doc.AddView(&doc.m_view);
    // One request comes from SetUp and one from the cancelled dialog; the call without a view
    // added none.
    EXPECT_EQ(doc.m_ui.Modals(), std::vector<std::string>(2, "CNameFieldDlg"));
    EXPECT_EQ(Layer(), before);
    EXPECT_EQ(doc.GetHistory().GetCount(), actions);
    EXPECT_TRUE(doc.Hints().empty());
}

TEST_F(NameFieldTest, NoPlacementsAndNoFieldsRecordNothing) {
    SetPlacements({0, 0, 0});
    doc.EditNameField(nullptr);
    ASSERT_EQ(sheet->m_NameLayer.GetChildCount(), 0);
    const int actions = doc.GetHistory().GetCount();
    // The first command removed both fields and was recorded. This one finds neither a field to
    // remove nor a page to fill.
    SetPlacements({0, 0, 0});
    doc.EditNameField(nullptr);
    EXPECT_EQ(doc.GetHistory().GetCount(), actions); // an empty action is not pushed
}

using FieldSizeTest = CSampleDocTest;

// A fixed size of 0 means that none is set. Both sizes go into one action with a record each, so a
// single undo brings back 1500 and 800 together.
TEST_F(FieldSizeTest, ResetClearsEverySizeInOneUndoableAction) {
    CEditSentence* a = sheet->FindBigQuestionPart(1, 1);
    CEditSentence* b = sheet->FindSmallQuestionPart(1, 2, 3);
    a->m_FixedSize.m_first = 1500;
    b->m_FixedSize.m_first = 800;
    doc.SetModifiedFlag(FALSE);
    doc.ResetFieldSizes();
    EXPECT_EQ(a->m_FixedSize.m_first, 0);
    EXPECT_EQ(b->m_FixedSize.m_first, 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Hints(), std::vector<int>{HINT_RELAYOUT});
    ASSERT_EQ(doc.GetHistory().GetCount(), 1);
    EXPECT_EQ(doc.GetHistory().GetAt(0)->GetCount(), 2);
    ASSERT_TRUE(doc.ReplayUndo(&doc.m_view));
    EXPECT_EQ(a->m_FixedSize.m_first, 1500);
    EXPECT_EQ(b->m_FixedSize.m_first, 800);
    ASSERT_TRUE(doc.ReplayRedo(&doc.m_view));
    EXPECT_EQ(a->m_FixedSize.m_first, 0);

    // With no size set there is nothing to do.
    doc.SetModifiedFlag(FALSE);
    doc.ClearHints();
    doc.ResetFieldSizes();
    EXPECT_EQ(doc.GetHistory().GetCount(), 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.Hints().empty());
}

TEST_F(PageSetupTest, ScreenshotsOfTheDialogsAsTheDocumentOpensThem) {
    sheet->m_nPageCount = 2;
    struct Shot {
        UINT command;
        const char* name;
    } shots[] = {{ID_FILE_PAGE_SETUP, "document_page_setup"},
                 {ID_FORMAT_SEPARATE_ANSWERS, "document_separate_answers"},
                 {ID_FORMAT_LINE_SPACING, "document_line_spacing"},
                 {ID_FORMAT_CHAR_SPACING, "document_char_spacing"},
                 {ID_VIEW_ANSWER_DISPLAY, "document_answer_display"},
                 {ID_INSERT_NAME_FIELD, "document_name_field"}};
    for (const Shot& s : shots) {
        std::string png;
        // The commands open a property sheet or a dialog, so the callback takes their common base,
        // CWnd. Answering with Cancel keeps the sheet's content the same for the next picture.
        AnswerDialog<CWnd>(doc.m_ui, IDCANCEL, [&](CWnd& w) { png = doctest::Screenshot(w, s.name); });
        doc.OnCmdMsg(s.command, CN_COMMAND, nullptr, nullptr);
        EXPECT_TRUE(storagetest::Exists(png)) << s.name;
    }
    EXPECT_EQ(doc.m_ui.m_nUnexpected, 0);
}
