// Tables, select all and the score settings through the view, with their dialogs scripted as a
// teacher fills them in.
#include "model/core/Units.h"
#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditSentence.h"
#include "model/sheet/EditTable.h"
#include "sheet_editor/shell/ScoringDisplayDlg.h"
#include "sheet_editor/view/ScoreSettings.h"
#include "sheet_editor/view/ViewCommandIds.h"
#include "tests/sheet_editor/view_commands/CommandTest.h"

#include <gmock/gmock.h>

#include <functional>
#include <vector>

namespace {

using commandtest::ClickOn;
using commandtest::CommandTest;
using commandtest::IsChecked;
using commandtest::TextOf;
using commandtest::TypeInto;

// Runs the table, select-all and score commands against a real view and document, then checks the
// node tree, the caret, the undo count and the modified flag. A test builds a sheet with OpenText
// or OpenSample, registers the dialog's answer with ui.AnswerModal and only then sends the
// command, because the dialog opens and closes inside it. The callback given to AnswerModal sees
// the dialog's opening state before it changes any field. Score tests find their nodes by question
// numbers through Part and MarkOf.
class TablesAndScoresTest : public CommandTest {
protected:
    void OpenSample(printsample::CSampleSheet& sample) {
        OpenWindow();
        ASSERT_TRUE(doc->OnOpenDocument(storagetest::WriteSample(m_folder, sample).c_str()));
        view->OnInitialUpdate();
        Focus();
    }
    CEditSentence* Part(int big, int small, int kind = 1) {
        return Sheet()->FindSmallQuestionPart(big, small, kind);
    }
    // Counts the marks at every depth below the part, not the part itself. The walk is a
    // std::function because a lambda cannot call itself by name.
    static int Marks(CEditNode* part) {
        int n = 0;
        std::function<void(CEditNode*)> walk = [&](CEditNode* e) {
            for (int i = 0; i < e->GetChildCount(); ++i) {
                if (NodeTypeOf(e->GetEditChild(i)) == NodeCode::EditHaiten) ++n;
                walk(e->GetEditChild(i));
            }
        };
        walk(part);
        return n;
    }
    static CEditHaiten* MarkOf(CEditNode* part) {
        return static_cast<CEditHaiten*>(part->FindDescendant((int)NodeCode::EditHaiten));
    }
    // The rows the score dialog was given, read back as it opened.
    std::vector<ScoreRow> RowsShown(CWnd& d, int count) {
        // The buffer needs its full size before the call, since the dialog fills it through a bare
        // pointer; count is the number of rows the test expects.
        std::vector<ScoreRow> rows((size_t)count);
        static_cast<CScoringDisplayDlg&>(d).GetScoreRows(rows.data(), count);
        return rows;
    }
};

// Compares the eight fields one by one. In the tests' braces, {1, 0, 2, 0, 3, 4, 12, 1} reads as
// big question 1, no small number, type 2, hidden, 3 points times 4, total 12, one small question.
MATCHER_P(IsRow, expected, "") {
    return arg.big == expected.big && arg.small == expected.small && arg.type == expected.type &&
           arg.visibility == expected.visibility && arg.unit == expected.unit &&
           arg.count == expected.count && arg.total == expected.total && arg.children == expected.children;
}

// --- tables ---

TEST_F(TablesAndScoresTest, InsertTableWithTheDefaultsPutsTheCaretInItsFirstCell) {
    OpenText([](printsample::CPartWriter& w) { w.Text(u"あい"); });
    // The caret stands before い, so the table must land between the two characters.
    PutCaret(FindChar(u"い"));
    std::string rows, columns;
    // The fields are read before the dialog is answered, so they show its defaults: 1002 holds the
    // rows and 1003 the columns.
    ui.AnswerModal(IDOK, [&](CWnd& d) {
        rows = TextOf(d, 1002);
        columns = TextOf(d, 1003);
    });
    Command(ID_INSERT_TABLE);
    EXPECT_EQ(rows, "2");
    EXPECT_EQ(columns, "2");
    EXPECT_EQ(Children(Paragraph()), "あ<table>い|");
    auto* table = static_cast<CEditTable*>(FindChar(u"い")->GetPrevSibling());
    EXPECT_EQ(table->m_nRows, 2);
    EXPECT_EQ(table->m_nColumns, 2);
    ASSERT_EQ(table->GetChildCount(), 4);
    // The table, its first cell and its last stand for all frames here; 2 rows by 2 columns make
    // children 0 to 3.
    for (CEditNode* frame : {(CEditNode*)table, table->GetEditChild(0), table->GetEditChild(3)}) {
        EXPECT_EQ(frame->m_ShadingAttr.m_borderKind, 1);
        EXPECT_EQ(frame->m_ShadingAttr.m_borderWidth, PointsToUnits(0, 5));
    }
    EXPECT_EQ(view->GetCaret().m_pNode, table->GetEditChild(0)->GetFirstCaretStop());
    EXPECT_TRUE(doc->IsModified());
    Command(ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(Children(Paragraph()), "あい|");
}

TEST_F(TablesAndScoresTest, InsertTableReplacesTheSelectionAndACancelKeepsTheDeletion) {
    OpenText([](printsample::CPartWriter& w) { w.Text(u"あいう"); });
    // The end of the selection is exclusive: あ and い are deleted and う stays.
    Select(FindChar(u"あ"), FindChar(u"う"));
    ui.AnswerModal(IDOK, [](CWnd& d) {
        TypeInto(d, 1002, "3");
        TypeInto(d, 1003, "1");
    });
    Command(ID_INSERT_TABLE);
    EXPECT_EQ(Children(Paragraph()), "<table>う|");
    EXPECT_EQ(static_cast<CEditTable*>(Find(NodeCode::EditTable))->m_nRows, 3);
    Command(ID_VIEW_EDIT_UNDO); // one action: the table and the deletion
    EXPECT_EQ(Children(Paragraph()), "あいう|");

    Select(FindChar(u"あ"), FindChar(u"う"));
    // The undo may leave the flag set, so it is cleared here; the check below then shows that the
    // cancelled command itself modified the document. The selection is gone although no table
    // came, and that deletion is an undo action of its own.
    doc->SetModifiedFlag(FALSE);
    ui.AnswerModal(IDCANCEL);
    Command(ID_INSERT_TABLE);
    EXPECT_EQ(Children(Paragraph()), "う|");
    EXPECT_TRUE(doc->IsModified());
    Command(ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(Children(Paragraph()), "あいう|");
}

TEST_F(TablesAndScoresTest, TableFormatSetsOrClearsTheLinesOfTheTableAndEveryCell) {
    OpenText([](printsample::CPartWriter& w) {
        // The cells hold a, b, c and d by rows: row 1, column 1 gives 'a' + 1 * 2 + 1, which is d,
        // the last cell.
        w.Text(u"あ").Table(2, 2, [](printsample::CPartWriter& c, int r, int k) {
            c.Text(std::u16string(1, (char16_t)(u'a' + r * 2 + k)));
        });
    });
    auto* table = static_cast<CEditTable*>(Find(NodeCode::EditTable));
    ASSERT_NE(table, nullptr);
    PutCaret(FindChar(u"あ"));
    // The command needs the caret inside a table; あ stands outside it in the same paragraph.
    EXPECT_FALSE(State(ID_TABLE_FORMAT).m_bEnabled);
    PutCaret(FindChar(u"d"));
    EXPECT_TRUE(State(ID_TABLE_FORMAT).m_bEnabled);
    // The order of the cases matters. The first keeps the lines and sets them to 1 point, the
    // second clears them, and both expect the box to open checked, so the second relies on what
    // the first left behind. A null width leaves the field as it is, and clearing the lines must
    // bring the width to 0 as well.
    struct Case {
        bool frame;
        const char* width;
        int kind, units;
    } cases[] = {{true, "1", 1, PointsToUnits(1, 0)}, {false, nullptr, 0, 0}};
    for (const Case& c : cases) {
        bool shownOn = false;
        const int actions = UndoCount();
        doc->SetModifiedFlag(FALSE);
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            shownOn = IsChecked(d, 1027);
            // A click toggles the box, so it is sent only when the state shown differs from the
            // one wanted.
            if (shownOn != c.frame) ClickOn(d, 1027);
            if (c.width) TypeInto(d, 1028, c.width);
        });
        Command(ID_TABLE_FORMAT);
        EXPECT_TRUE(shownOn); // the cell's lines, on since the load and the first change
        EXPECT_EQ(table->m_ShadingAttr.m_borderKind, c.kind);
        EXPECT_EQ(table->m_ShadingAttr.m_borderWidth, c.units);
        for (int i = 0; i < table->GetChildCount(); ++i) {
            EXPECT_EQ(table->GetEditChild(i)->m_ShadingAttr.m_borderKind, c.kind) << i;
            EXPECT_EQ(table->GetEditChild(i)->m_ShadingAttr.m_borderWidth, c.units) << i;
        }
        EXPECT_EQ(UndoCount(), actions); // no undo for frames
        EXPECT_TRUE(doc->IsModified());
    }
    // A cancelled dialog changes nothing.
    ui.AnswerModal(IDCANCEL);
    Command(ID_TABLE_FORMAT);
    EXPECT_EQ(table->m_ShadingAttr.m_borderKind, 0);
}

TEST_F(TablesAndScoresTest, SelectAllTakesTheCaretsParagraphOnly) {
    printsample::CSampleSheet sample;
    // The question and its answer are separate parts of the same big question, so a selection
    // running past the caret's paragraph would end in the wrong parent.
    printsample::CPartWriter text, answer;
    text.Text(u"問");
    answer.Text(u"答え");
    sample.builder.Part(1, 0, 1, text);
    sample.builder.Part(1, 0, 3, answer);
    OpenSample(sample);
    CEditSentence* part = Part(1, 0, 3);
    ASSERT_NE(part, nullptr);
    PutCaret(FindChar(u"え", part));
    ASSERT_TRUE(State(ID_SELECT_ALL).m_bEnabled);
    Command(ID_SELECT_ALL);
    // The anchor goes to the start and the caret to the end, both within the one part.
    EXPECT_EQ(view->GetCaret().m_pAnchor, part->GetFirstCaretStop());
    EXPECT_EQ(view->GetCaret().m_pNode, part->GetLastCaretStop());
    EXPECT_EQ(view->GetCaret().m_pNode->GetEditParent(), part);
    // Without a caret there is no paragraph to select, so the command is disabled.
    view->SetCaretNode(nullptr);
    EXPECT_FALSE(State(ID_SELECT_ALL).m_bEnabled);
}

// --- score settings ---

TEST_F(TablesAndScoresTest, ScoreRowsFollowTheStoredValuesOrTheirDefaults) {
    // With nothing stored the total is 10: a question without small ones shows 10 times 1, one
    // with four shows unit 2 and count 4, so unit times count need not equal the total. A stored
    // total of 20 leaves that 2 and 4 alone, but each small row then shows 20 / 4 = 5 instead of
    // 0.
    struct Case {
        int bigTotal; // stored p3 of the big question; 0: none stored
        int smalls;
        ScoreRow big;
        int smallTotal; // shown on each small question's row
    } cases[] = {
        // Without stored values a question is of type 1 (the record's own default).
        {0, 0, {1, 0, 1, 0, 10, 1, 10, 0}, 0},
        {0, 4, {1, 0, 1, 0, 2, 4, 10, 4}, 0},
        {20, 4, {1, 0, 1, 0, 2, 4, 20, 4}, 5},
    };
    for (const Case& c : cases) {
        // Gives the cases the distinct trace numbers 0, 4 and 204.
        SCOPED_TRACE(c.bigTotal * 10 + c.smalls);
        printsample::CSampleSheet sample;
        printsample::CPartWriter text;
        text.Text(u"問");
        // The first two cases must write no score at all, since a stored one would hide the
        // defaults under test.
        if (c.bigTotal) text.Score(1, 0, 0, c.bigTotal, false);
        sample.builder.Part(1, 0, 1, text);
        for (int j = 1; j <= c.smalls; ++j) {
            printsample::CPartWriter small;
            small.Text(u"小");
            sample.builder.Part(1, j, 1, small);
        }
        OpenSample(sample);
        SCORE_DIALOG_VALUES values;
        ASSERT_TRUE(ReadScoreRows(Sheet(), &values));
        // The big question's row comes first, followed by one row for each of its small questions.
        ASSERT_EQ(values.rows.size(), (size_t)(1 + c.smalls));
        EXPECT_THAT(values.rows[0], IsRow(c.big));
        for (int j = 1; j <= c.smalls; ++j)
            EXPECT_THAT(values.rows[(size_t)j], IsRow(ScoreRow{1, j, 1, 0, 0, 1, c.smallTotal, 0}));
        // The dialog opens on these rows; a cancel changes nothing.
        std::vector<ScoreRow> shown;
        ui.AnswerModal(IDCANCEL, [&](CWnd& d) { shown = RowsShown(d, 1 + c.smalls); });
        Command(ID_SCORE_SETTINGS);
        ASSERT_EQ(shown.size(), values.rows.size());
        EXPECT_THAT(shown[0], IsRow(c.big));
        EXPECT_FALSE(doc->IsModified());
        // Each round opens its own window, so the last one has to be closed first.
        CloseWindow();
    }
}

TEST_F(TablesAndScoresTest, ScoreRowsCarryTheBracketAndVisibilityOfTheBigQuestions) {
    printsample::CSampleSheet sample;
    printsample::CPartWriter big1, small1, big2;
    // The arguments of Score are the type, p1, p2, p3, the visibility and optionally the opening
    // bracket: here type 2 with 3 times 4 making 12, hidden.
    big1.Text(u"一").Score(2, 3, 4, 12, false);
    small1.Text(u"小").Score(4, 0, 0, 6, true);
    big2.Text(u"二").Score(1, 0, 0, 5, true, u"［");
    sample.builder.Part(1, 0, 1, big1);
    sample.builder.Part(1, 1, 1, small1);
    sample.builder.Part(2, 0, 1, big2);
    OpenSample(sample);
    SCORE_DIALOG_VALUES values;
    ASSERT_TRUE(ReadScoreRows(Sheet(), &values));
    ASSERT_EQ(values.rows.size(), 3u);
    EXPECT_THAT(values.rows[0], IsRow(ScoreRow{1, 0, 2, 0, 3, 4, 12, 1}));
    EXPECT_THAT(values.rows[1], IsRow(ScoreRow{1, 1, 4, 1, 0, 1, 6, 0}));
    // Only the total was stored as a value above 0, so the row shows 5 beside the default unit 10
    // and count 1.
    EXPECT_THAT(values.rows[2], IsRow(ScoreRow{2, 0, 1, 1, 10, 1, 5, 0}));
    // Question 1 is hidden and has no bracket, question 2 is shown and has one; the dialog-wide
    // settings come out on although the big questions differ.
    EXPECT_EQ(values.nBracket, 1);
    EXPECT_EQ(values.nVisibility, 1);
    // The start value -1 would remain if the dialog never opened.
    int bracket = -1, visibility = -1;
    ui.AnswerModal(IDCANCEL, [&](CWnd& d) {
        bracket = IsChecked(d, 1188) ? 1 : 0;
        visibility = IsChecked(d, 1197) ? 1 : 0;
    });
    Command(ID_SCORE_SETTINGS);
    EXPECT_EQ(bracket, 1);
    EXPECT_EQ(visibility, 1);
}

TEST_F(TablesAndScoresTest, ScoreSettingsWriteTheRowsBackAndEveryFirstParagraphKeepsOneMark) {
    printsample::CSampleSheet sample;
    printsample::CPartWriter big1, small1, small2, big2;
    big1.Text(u"一").Score(2, 3, 4, 12, false);
    small1.Text(u"小一").Score(4, 0, 0, 6, true);
    small2.Text(u"小二").Score(1, 0, 0, 6, false);
    big2.Text(u"二");
    sample.builder.Part(1, 0, 1, big1);
    sample.builder.Part(1, 1, 1, small1);
    sample.builder.Part(1, 2, 1, small2);
    sample.builder.Part(2, 0, 1, big2);
    OpenSample(sample);
    // One first paragraph without a mark: the command gives it one at the end of its first line.
    CEditHaiten* dropped = MarkOf(Part(1, 2));
    ASSERT_NE(dropped, nullptr);
    // The mark is taken out of the tree before it is deleted, so that the part keeps no link to
    // freed memory.
    dropped->Detach();
    delete dropped;
    ASSERT_EQ(Marks(Part(1, 2)), 0);

    std::vector<ScoreRow> shown;
    // The rows are read before the clicks and so show the opening state. Both boxes start off, so
    // one click each turns them on.
    ui.AnswerModal(IDOK, [&](CWnd& d) {
        shown = RowsShown(d, 4);
        ClickOn(d, 1197); // the scores are printed
        ClickOn(d, 1188); // in square brackets
    });
    Command(ID_SCORE_SETTINGS);
    ASSERT_EQ(shown.size(), 4u);
    // No big question is shown yet: the dialog opens with every score hidden.
    EXPECT_THAT(shown[0], IsRow(ScoreRow{1, 0, 2, 0, 3, 4, 12, 2}));
    // This small question was stored as shown, yet its row opens hidden: the big questions'
    // visibility decides for the dialog.
    EXPECT_THAT(shown[1], IsRow(ScoreRow{1, 1, 4, 0, 0, 1, 6, 0}));
    EXPECT_THAT(shown[2], IsRow(ScoreRow{1, 2, 1, 0, 0, 1, 6, 0}));
    EXPECT_THAT(shown[3], IsRow(ScoreRow{2, 0, 1, 0, 10, 1, 10, 0}));
    EXPECT_TRUE(doc->IsModified());
    // Score settings modify the document without recording an undo action.
    EXPECT_EQ(UndoCount(), 0);

    // The number counts the small questions within their big one and is 0 for the big question
    // itself. Rows that opened with unit 0 are written with the unit worked out: a total of 6
    // becomes p1 6 and p2 1. Question 2 had no score and is written with its defaults, 10 times 1.
    struct Expected {
        int big, small, type, number, visibility, p1, p2, p3;
    } written[] = {
        {1, 0, 2, 0, 1, 3, 4, 12},
        {1, 1, 4, 1, 1, 6, 1, 6},
        {1, 2, 1, 2, 0, 6, 1, 6}, // only type 4 shows a small question's score
        {2, 0, 1, 0, 1, 10, 1, 10},
    };
    // The file keeps what each type shows: p1 for types 2 and 3, p2 for type 2, no number.
    auto check = [&](const char* when, bool reloaded) {
        // Runs once on the sheet in memory and once after saving and loading. The parts are looked
        // up by number each time, so the second run works on the reopened sheet's nodes.
        for (const Expected& e : written) {
            SCOPED_TRACE(std::string(when) + " " + std::to_string(e.big) + "." + std::to_string(e.small));
            CEditSentence* part = Part(e.big, e.small);
            ASSERT_NE(part, nullptr);
            // The values live twice, on the paragraph and on its mark, and the two copies must
            // agree.
            for (const CHaitenAttr* h : {&part->m_Haiten, &MarkOf(part)->m_Haiten}) {
                EXPECT_EQ(h->m_type, e.type);
                EXPECT_EQ(h->m_visibility, e.visibility);
                EXPECT_EQ(h->m_p3, e.p3);
                if (!reloaded || e.type == 2 || e.type == 3) {
                    EXPECT_EQ(h->m_p1, e.p1);
                }
                if (!reloaded || e.type == 2) {
                    EXPECT_EQ(h->m_p2, e.p2);
                }
                if (!reloaded) {
                    EXPECT_EQ(h->m_second, e.number);
                }
                EXPECT_EQ(h->m_fence, CStringW(u"［"));
            }
            EXPECT_EQ(Marks(part), 1);
            // A hidden score still has its mark in the tree; only the layout flag keeps it from
            // showing, as for small question 1.2.
            EXPECT_EQ(MarkOf(part)->m_Layout.nHidden != 0, e.visibility == 0);
        }
    };
    check("set", false);
    // The replacement for the deleted mark belongs to the part directly and stands just before its
    // first line break.
    CEditHaiten* made = MarkOf(Part(1, 2));
    EXPECT_EQ(made->GetEditParent(), Part(1, 2));
    EXPECT_EQ(made->GetNextSibling(), Part(1, 2)->GetFirstLineBreak());

    // The marks are part of the file.
    const std::string path = m_folder + "scored.qmp";
    ASSERT_TRUE(doc->SaveFile(path.c_str()));
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    view->OnInitialUpdate();
    check("reloaded", true);
}

TEST_F(TablesAndScoresTest, ASheetWithoutBigQuestionsOpensAnEmptyDialogAndChangesNothing) {
    printsample::CSampleSheet sample;
    // A sheet with nothing but a text box has content but no question to score.
    printsample::CPartWriter box;
    box.Text(u"枠");
    sample.builder.TextBox(box);
    OpenSample(sample);
    ASSERT_EQ(Sheet()->CountBigQuestions(), 0);
    int opened = 0;
    // The counter proves that the dialog opens even without rows. Answering OK rather than Cancel
    // shows that an empty set of rows writes nothing and leaves the document unmodified.
    ui.AnswerModal(IDOK, [&](CWnd&) { ++opened; });
    Command(ID_SCORE_SETTINGS);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(State(ID_SCORE_SETTINGS).m_bEnabled);
}

} // namespace
