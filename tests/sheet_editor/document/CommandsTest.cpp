#include "model/edit/EditUndo.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditSentence.h"
#include "platform/afxwin/WinApp.h"
#include "sheet_editor/document/DocumentTexts.h"
#include "tests/sheet_editor/document/DocumentTestUtil.h"

#include <gtest/gtest.h>

using doctest::CSampleDocTest;

namespace {

std::string Text(const WCHAR* s) {
    return doctest::Utf8(s);
}

using doctest::AnswerDialog;

struct Geometry {
    SIZE paper;
    RECT margins;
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

std::vector<int> Placements(CEditPrint* sheet, int pages) {
    std::vector<int> flags;
    for (int p = 1; p <= pages; ++p) flags.push_back(sheet->GetPageNameField(p));
    return flags;
}

using PageSetupTest = CSampleDocTest;

// A main window that keeps the commands posted to it.
class CPostRecorder : public CWnd {
public:
    CPostRecorder() {
        CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr);
        m_app.m_pMainWnd = this;
    }
    ~CPostRecorder() override { m_app.m_pMainWnd = nullptr; }
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        m_commands.push_back((UINT)LOWORD(wParam));
        return TRUE;
    }
    std::vector<UINT> m_commands;

private:
    CWinApp m_app;
};

} // namespace

TEST_F(PageSetupTest, AVerticalSheetIsShownTurnedAndComesBackInWholeMillimetres) {
    for (int vertical : {0, 1}) {
        SCOPED_TRACE(vertical);
        sheet->m_Layout.nVertical = vertical;
        sheet->SetPageSize(SIZE{21034, 29799});
        sheet->SetMargins(RECT{1234, 2050, 1599, 3001}); // left, top, right, bottom
        sheet->m_LineSpacingAttr.m_spacing = 89;
        sheet->m_DecorationAttr.m_letterSpacing = 35;
        CPageSetupValues v;
        AnswerDialog<CPageSetupValues>(doc.m_ui, IDOK, nullptr, &v);
        EXPECT_EQ(doc.DoPageSetup(0, nullptr), 1);
        EXPECT_EQ(doc.m_ui.Modals(), std::vector<std::string>(vertical + 1, "CPageSetupSheet"));
        if (vertical) {
            EXPECT_EQ(v.nPaperWidth, 297);
            EXPECT_EQ(v.nPaperHeight, 210);
            // The dialog's top is the sheet's left, its left the sheet's bottom, and so on.
            EXPECT_EQ((std::vector<int>{v.nMarginTop, v.nMarginLeft, v.nMarginBottom, v.nMarginRight}),
                      (std::vector<int>{12, 30, 15, 20}));
        } else {
            EXPECT_EQ(v.nPaperWidth, 210);
            EXPECT_EQ(v.nPaperHeight, 297);
            EXPECT_EQ((std::vector<int>{v.nMarginLeft, v.nMarginTop, v.nMarginRight, v.nMarginBottom}),
                      (std::vector<int>{12, 20, 15, 30}));
        }
        EXPECT_EQ(v.bVertical, vertical);
        EXPECT_EQ(v.nColumnIndex, 0);
        EXPECT_EQ(v.nLineSpacing, 178);
        EXPECT_EQ(v.nCharSpacing, 35);
        EXPECT_EQ(v.nLayoutMode, 0);
        EXPECT_EQ(GeometryOf(sheet), (Geometry{SIZE{21000, 29700}, RECT{1200, 2000, 1500, 3000}}));
        EXPECT_EQ(sheet->m_LineSpacingAttr.m_spacing, 89);
        EXPECT_EQ(sheet->m_DecorationAttr.m_letterSpacing, 35);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.Hints().back(), HINT_PAGE_SETUP);
        EXPECT_EQ(doctest::Utf8(doc.m_ui.Last(CScriptedUiServices::CRequest::Modal)->text), "ページ設定");
    }
}

TEST_F(PageSetupTest, TheValuesTakenBackAreApplied) {
    CPageSetupValues shown;
    AnswerDialog<CPageSetupValues>(
        doc.m_ui, IDOK,
        [](CPageSetupValues& v) {
            v.nPaperWidth = 257, v.nPaperHeight = 364;
            v.nMarginTop = 5, v.nMarginLeft = 6, v.nMarginBottom = 7, v.nMarginRight = 8;
            v.nColumnIndex = 1;
            v.nLineSpacing = 101; // halved, whole units
            v.nCharSpacing = 71;
        },
        &shown);
    doc.SetModifiedFlag(FALSE);
    ASSERT_TRUE(doc.OnCmdMsg(ID_FORMAT_SEPARATE_ANSWERS, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(shown.nFirstPage, 2);
    EXPECT_EQ(GeometryOf(sheet), (Geometry{SIZE{25700, 36400}, RECT{600, 500, 800, 700}}));
    EXPECT_EQ(sheet->GetColumnCount(), 2);
    EXPECT_EQ(sheet->m_LineSpacingAttr.m_spacing, 50);
    EXPECT_EQ(sheet->m_DecorationAttr.m_letterSpacing, 71);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0); // no wide table
}

TEST_F(PageSetupTest, CancelChangesNothing) {
    const Geometry before = GeometryOf(sheet);
    AnswerDialog<CPageSetupValues>(doc.m_ui, IDCANCEL, [](CPageSetupValues& v) {
        v.nPaperWidth = 1;
        v.nColumnIndex = 1;
    });
    EXPECT_EQ(doc.DoPageSetup(0, nullptr), 2);
    EXPECT_EQ(GeometryOf(sheet), before);
    EXPECT_EQ(sheet->GetColumnCount(), 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.Hints().empty());
}

TEST_F(PageSetupTest, AWideTableAsksBeforeTheColumnsChange) {
    CEditNode* table = static_cast<CEditNode*>(sheet->FindDescendant((int)NodeCode::EditTable));
    ASSERT_NE(table, nullptr);
    table->m_Layout.rcNode = RECT{0, 0, 15000, 1000};
    struct Case {
        int answer;
        int columns;
    } cases[] = {{IDNO, 1}, {IDYES, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        sheet->m_PageSize.m_columns = 1;
        doc.m_ui.m_requests.clear();
        doc.m_ui.AnswerMessageBox(c.answer);
        AnswerDialog<CPageSetupValues>(doc.m_ui, IDOK, [](CPageSetupValues& v) {
            v.nColumnIndex = 1;
            v.nCharSpacing = 99;
        });
        EXPECT_EQ(doc.DoPageSetup(0, nullptr), 1);
        const CScriptedUiServices::CRequest* asked = doc.m_ui.Last(CScriptedUiServices::CRequest::MessageBox);
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(doctest::Utf8(asked->text), Text(kOverflowingTable));
        EXPECT_EQ(doctest::Utf8(asked->caption), "確認");
        EXPECT_EQ(asked->nType, (UINT)(MB_YESNO | MB_DEFBUTTON2));
        EXPECT_EQ(sheet->GetColumnCount(), c.columns);
        EXPECT_EQ(sheet->m_DecorationAttr.m_letterSpacing, 99); // the rest applies either way
    }
}

TEST_F(PageSetupTest, ThePrintButtonsPostTheirCommands) {
    struct Case {
        INT_PTR result;
        std::vector<UINT> posted;
    } cases[] = {{IDOK, {}}, {IDC_PAGE_SETUP_PRINT, {57607}}, {IDC_PAGE_SETUP_PREVIEW, {57609}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        CPostRecorder main;
        AnswerDialog<CPageSetupValues>(doc.m_ui, c.result, [](CPageSetupValues& v) { v.nMarginTop = 33; });
        EXPECT_EQ(doc.DoPageSetup(0, nullptr), 1);
        AfxPumpMessages();
        EXPECT_EQ(main.m_commands, c.posted);
        EXPECT_EQ(GeometryOf(sheet).margins.top, 3300);
    }
}

TEST_F(PageSetupTest, ANewLayoutModeRearrangesAndEndsTheHistory) {
    // An action that names paragraphs by their index in the sheet.
    CEditNode* first = sheet->GetEditChild(0);
    auto* action = new CEditUndoList;
    action->AddIndexedRecord(UndoOp::InsertedAt, first, first, 0, sheet, 0, nullptr);
    doc.AddUndo(action);
    AnswerDialog<CPageSetupValues>(doc.m_ui, IDOK, [](CPageSetupValues& v) { v.nLayoutMode = 1; });
    ASSERT_EQ(doc.DoPageSetup(2, nullptr), 1);
    EXPECT_EQ(sheet->m_nLayoutMode, 1);
    // The index-based record would now undo at a wrong position: it is gone with the history.
    EXPECT_EQ(doc.GetHistory().GetCount(), 0);
    EXPECT_EQ(doc.GetUndo(), nullptr);
    // The same mode again rearranges nothing and keeps the history.
    doc.AddUndo(new CEditUndoList);
    AnswerDialog<CPageSetupValues>(doc.m_ui, IDOK);
    ASSERT_EQ(doc.DoPageSetup(0, nullptr), 1);
    EXPECT_EQ(doc.GetHistory().GetCount(), 1);
}

TEST_F(PageSetupTest, SpacingDialogsShowAndStoreTheirValues) {
    struct Case {
        const char* what;
        bool line;
        int typed;
        INT_PTR result;
        int shown, stored;
    } cases[] = {
        {"line spacing", true, 178, IDOK, 142, 89},
        {"character spacing", false, 53, IDOK, 35, 53},
        {"line spacing cancelled", true, 500, IDCANCEL, 142, 71},
        {"character spacing cancelled", false, 500, IDCANCEL, 35, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet->m_LineSpacingAttr.m_spacing = 71;
        sheet->m_DecorationAttr.m_letterSpacing = 35;
        doc.SetModifiedFlag(FALSE);
        doc.ClearHints();
        doc.m_ui.m_requests.clear();
        int shown = -1;
        AnswerDialog<int>(
            doc.m_ui, c.result, [&](int& v) { v = c.typed; }, &shown);
        doc.OnCmdMsg(c.line ? ID_FORMAT_LINE_SPACING : ID_FORMAT_CHAR_SPACING, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(doc.m_ui.Modals(),
                  std::vector<std::string>{c.line ? "CLineSpacingDlg" : "CCharSpacingDlg"});
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(c.line ? sheet->m_LineSpacingAttr.m_spacing : sheet->m_DecorationAttr.m_letterSpacing,
                  c.stored);
        EXPECT_EQ(doc.IsModified(), c.result == IDOK);
        EXPECT_EQ(doc.Hints(), c.result == IDOK ? std::vector<int>{HINT_RELAYOUT} : std::vector<int>{});
    }
}

namespace {

// Two pages of questions: big question 1 with two small questions, then big question 2.
class AnswerDisplayTest : public CSampleDocTest {
protected:
    AnswerDisplayTest() : CSampleDocTest(2) {}
};

} // namespace

TEST_F(AnswerDisplayTest, RowsComeInSheetOrderAndGoBackToTheirParts) {
    std::vector<AnswerDisplayRow> rows;
    AnswerDialog<std::vector<AnswerDisplayRow>>(
        doc.m_ui, IDOK,
        [](std::vector<AnswerDisplayRow>& rows) {
            for (AnswerDisplayRow& r : rows) r.answer = 0, r.explanation = r.small ? 0 : 2, r.field = 2;
        },
        &rows);
    ASSERT_TRUE(doc.OnCmdMsg(ID_VIEW_ANSWER_DISPLAY, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(doc.m_ui.Modals(), std::vector<std::string>{"CAnswerDisplayDlg"});
    std::vector<std::vector<int>> shown;
    for (const AnswerDisplayRow& r : rows)
        shown.push_back({r.big, r.small, r.field, r.answer, r.explanation});
    // Answers and explanations are hidden in the file; no part has an answer field (0).
    EXPECT_EQ(shown, (std::vector<std::vector<int>>{{1, 0, 0, 2, 2},
                                                    {1, 1, 0, 2, 0},
                                                    {1, 2, 0, 2, 0},
                                                    {2, 0, 0, 2, 2},
                                                    {2, 1, 0, 2, 0},
                                                    {2, 2, 0, 2, 0}}));
    EXPECT_EQ(sheet->FindBigQuestionPart(2, 3)->m_Layout.nHidden, 0);
    EXPECT_EQ(sheet->FindBigQuestionPart(2, 4)->m_Layout.nHidden, 2);
    EXPECT_EQ(sheet->FindSmallQuestionPart(1, 2, 3)->m_Layout.nHidden, 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Hints(), std::vector<int>{HINT_RELAYOUT});
}

TEST_F(AnswerDisplayTest, CancelStillUpdatesTheViews) {
    AnswerDialog<std::vector<AnswerDisplayRow>>(doc.m_ui, IDCANCEL, [](std::vector<AnswerDisplayRow>& rows) {
        for (AnswerDisplayRow& r : rows) r.answer = 0;
    });
    doc.EditAnswerDisplay(nullptr);
    EXPECT_EQ(sheet->FindBigQuestionPart(1, 3)->m_Layout.nHidden, 2);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Hints(), std::vector<int>{HINT_RELAYOUT});
}

TEST_F(AnswerDisplayTest, PagesThatGoTakeTheirNameFieldsToTheHistory) {
    // Name fields on pages 1 and 3 of three, placed by the name-field command: its records name them.
    sheet->m_nPageCount = 3;
    AnswerDialog<std::vector<int>>(doc.m_ui, IDOK, [](std::vector<int>& flags) { flags = {1, 0, 1}; });
    doc.EditNameField(nullptr);
    ASSERT_EQ(sheet->m_NameLayer.GetChildCount(), 2);
    CQMXMLNode* onPage3 = sheet->m_NameLayer.GetChildAt(1);
    doc.m_view.m_Relayout = [](CEditPrint* s) { s->m_nPageCount = 1; };
    AnswerDialog<std::vector<AnswerDisplayRow>>(doc.m_ui, IDOK);
    doc.EditAnswerDisplay(nullptr);
    EXPECT_EQ(Placements(sheet, 3), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(sheet->m_NameLayer.GetChildCount(), 1);
    // Not freed: an earlier record still names it, and undo puts it back.
    const std::vector<CQMXMLNode*>& removed = doc.GetHistory().GetRemovedNodes();
    EXPECT_NE(std::find(removed.begin(), removed.end(), onPage3), removed.end());
    ASSERT_TRUE(doc.ReplayUndo(&doc.m_view));
    ASSERT_TRUE(doc.ReplayRedo(&doc.m_view));
    EXPECT_EQ(sheet->m_NameLayer.GetChildAt(1), onPage3);
    doc.ClearUndo();
    EXPECT_EQ(sheet->m_NameLayer.GetChildCount(), 2);
}

namespace {

// Three pages; name fields stand on pages 1 and 3.
class NameFieldTest : public CSampleDocTest {
protected:
    void SetUp() override {
        CSampleDocTest::SetUp();
        sheet->m_nPageCount = 3;
        AnswerDialog<std::vector<int>>(
            doc.m_ui, IDOK,
            [](std::vector<int>& flags) {
                flags = {1, 0, 1};
            },
            &m_firstShown);
        doc.EditNameField(nullptr);
        doc.ClearHints();
        doc.m_view.m_pCaret = sheet->GetEditChild(0);
    }
    std::vector<CQMXMLNode*> Layer() { return sheet->m_NameLayer.GetChildren(); }
    std::vector<int> m_firstShown;
};

} // namespace

TEST_F(NameFieldTest, ThePlacementsBecomeCopiesOfTheTemplateOnTheirPages) {
    EXPECT_EQ(m_firstShown, (std::vector<int>{1, 0, 0})); // as the file had them
    const std::vector<CQMXMLNode*> before = Layer();
    std::vector<int> shown;
    AnswerDialog<std::vector<int>>(
        doc.m_ui, IDOK,
        [](std::vector<int>& flags) {
            flags = {0, 1, 1};
        },
        &shown);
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
        records.push_back({r->m_nOperation, r->m_nOldValue, (int)r->m_nNewValue, r->m_nIndex});
        EXPECT_EQ(r->m_pRef, sheet->GetEditChild(0));
        EXPECT_EQ(r->m_pParent, &sheet->m_NameLayer);
    }
    EXPECT_EQ(records, (std::vector<std::vector<int>>{{UndoOp::NameFieldRemoved, 3, 1, 1},
                                                      {UndoOp::NameFieldRemoved, 1, 0, 0},
                                                      {UndoOp::NameFieldPlaced, 2, 1, 0},
                                                      {UndoOp::NameFieldPlaced, 3, 1, 1}}));
}

TEST_F(NameFieldTest, UndoGivesBackTheSameFieldsOnTheirPagesAndRedoTheCopies) {
    const std::vector<CQMXMLNode*> before = Layer();
    AnswerDialog<std::vector<int>>(doc.m_ui, IDOK, [](std::vector<int>& flags) { flags = {0, 1, 0}; });
    doc.EditNameField(nullptr);
    const std::vector<CQMXMLNode*> after = Layer();
    ASSERT_EQ(after.size(), 1u);
    doc.SetModifiedFlag(FALSE);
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
    EXPECT_EQ(Layer(), before);
    EXPECT_TRUE(doc.GetHistory().GetRemovedNodes().empty());
}

TEST_F(NameFieldTest, CancelOrNoViewChangesNothing) {
    const std::vector<CQMXMLNode*> before = Layer();
    const int actions = doc.GetHistory().GetCount();
    AnswerDialog<std::vector<int>>(doc.m_ui, IDCANCEL, [](std::vector<int>& flags) { flags = {0, 0, 0}; });
    doc.EditNameField(nullptr);
    doc.RemoveView(&doc.m_view);
    doc.EditNameField(nullptr); // without a view there is no dialog
    doc.AddView(&doc.m_view);
    EXPECT_EQ(doc.m_ui.Modals(), std::vector<std::string>(2, "CNameFieldDlg"));
    EXPECT_EQ(Layer(), before);
    EXPECT_EQ(doc.GetHistory().GetCount(), actions);
    EXPECT_TRUE(doc.Hints().empty());
}

TEST_F(NameFieldTest, NoPlacementsAndNoFieldsRecordNothing) {
    auto none = [](std::vector<int>& flags) { flags.assign(flags.size(), 0); };
    AnswerDialog<std::vector<int>>(doc.m_ui, IDOK, none);
    doc.EditNameField(nullptr);
    ASSERT_EQ(sheet->m_NameLayer.GetChildCount(), 0);
    const int actions = doc.GetHistory().GetCount();
    AnswerDialog<std::vector<int>>(doc.m_ui, IDOK, none);
    doc.EditNameField(nullptr);
    EXPECT_EQ(doc.GetHistory().GetCount(), actions); // an empty action is not pushed
}

using FieldSizeTest = CSampleDocTest;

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

TEST_F(PageSetupTest, TheStandInDialogsShowTheirCaptions) {
    // Until the shell's dialogs are part of the program, a stand-in window runs in their place.
    const char* base = std::getenv("QM_TEST_TMP");
    const std::string png = std::string(base && *base ? base : "/tmp") + "/document_standin_dialog.png";
    doc.m_ui.RunModal([&](CWnd& window) {
        EXPECT_TRUE(AfxSaveWindowImage(&window, png.c_str()));
        static_cast<CDialog&>(window).EndDialog(IDCANCEL);
    });
    EXPECT_EQ(doc.DoPageSetup(0, nullptr), 2);
    EXPECT_TRUE(storagetest::Exists(png));
}
