// Typing into the sheet view: the class fonts, the editing keys, the cp932 lead bytes, the
// palette's characters and the arrows as the writing direction turns them.
#include "model/draw/DefaultFonts.h"
#include "model/formula/EditMath.h"
#include "sheet_editor/view/ViewInputIds.h"
#include "tests/sheet_editor/view/ViewInputTest.h"

#include <QTest>

#include <cstring>

namespace {

using printsample::CPartWriter;
using viewtest::ViewInputTest;

std::string Face(const LOGFONTA& lf) {
    return sheetdump::Utf8(lf.lfFaceName);
}

void SetFace(DEFAULT_FONT_ENTRY& e, const char* face, int italic) {
    std::memset(e.lf.lfFaceName, 0, LF_FACESIZE);
    std::strcpy(e.lf.lfFaceName, face);
    e.italic = italic;
}

// Every class of character with a face of its own, so that a test sees which one a character took.
class TypingTest : public ViewInputTest {
protected:
    void SetUp() override {
        ViewInputTest::SetUp();
        m_saved = g_DefaultFonts;
        DEFAULT_FONT_ENTRY* e = g_DefaultFonts.m_Entries;
        SetFace(e[DEFAULT_FONT_TEXT], "Text Face", 0);
        SetFace(e[DEFAULT_FONT_HANKAKU], "Hankaku Face", 1);
        SetFace(e[DEFAULT_FONT_NUMERIC], "Digit Face", 0);
        SetFace(e[DEFAULT_FONT_TEXT_VERTICAL], "@Text Face", 0);
        SetFace(e[DEFAULT_FONT_MATH], "Math Face", 1);
        SetFace(e[DEFAULT_FONT_MATH_NUMERIC], "Math Digit Face", 0);
        SetFace(e[DEFAULT_FONT_MATH_OPERATOR], "Math Operator Face", 0);
    }
    void TearDown() override {
        g_DefaultFonts = m_saved;
        ViewInputTest::TearDown();
    }
    // "ab12", a formula "x+1", "終".
    void OpenMixed() {
        OpenText([](CPartWriter& t) {
            t.Text(u"ab12").Formula(u"<mi>x</mi><mo>+</mo><mn>1</mn>").Text(u"終").EndLine();
        });
    }
    CDefaultFonts m_saved;
};

TEST_F(TypingTest, EachCharacterTakesTheFaceOfItsClass) {
    struct Case {
        bool inFormula;
        std::u16string typed, inserted;
        const char* face;
        int italic;
        bool caretTakesIt; // the input format afterwards is the new character's
    } cases[] = {
        {false, u"字", u"字", "Text Face", 0, true},
        {false, u"7", u"7", "Digit Face", 0, true},
        {false, u"q", u"q", "Hankaku Face", 1, true},
        {false, u"=", u"=", "Hankaku Face", 1, true},
        {true, u"x", u"x", "Math Face", 1, true},
        {true, u"'", u"'", "Math Face", 1, true},
        {true, u"2", u"2", "Math Digit Face", 0, true},
        {true, u"(", u"(", "Math Digit Face", 0, true},
        {true, u"=", u"＝", "Math Operator Face", 0, false},
        {true, u"-", u"－", "Math Operator Face", 0, false},
        {true, u"α", u"α", "Math Operator Face", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sheetdump::Utf8(c.typed) + (c.inFormula ? " in a formula" : " in text"));
        OpenMixed();
        CEditNode* at = c.inFormula ? FindChar(u"+") : FindChar(u"b");
        PutCaret(at);
        const LOGFONTA before = view->GetCaret().m_InputFont;
        Type(c.typed);
        CEditNode* added = static_cast<CEditNode*>(at->GetPrevSibling());
        ASSERT_TRUE(added);
        EXPECT_EQ(sheetdump::Utf8(c.inserted), sheetdump::Utf8(added->GetText()));
        EXPECT_EQ(c.inFormula ? NodeCode::EditMathChar : NodeCode::EditChar, NodeTypeOf(added));
        EXPECT_EQ(c.face, Face(added->m_Layout.lf));
        EXPECT_EQ(c.italic, added->m_Layout.lf.lfItalic);
        // Only the face changes: the size is the input format's.
        EXPECT_EQ(before.lfHeight, added->m_Layout.lf.lfHeight);
        EXPECT_EQ(at, view->GetCaretNode());
        EXPECT_EQ(c.caretTakesIt ? c.face : Face(before), Face(view->GetCaret().m_InputFont));
        CloseWindow();
    }
}

TEST_F(TypingTest, TheNextCharacterAfterAnOperatorStillHasTheFormatFromBefore) {
    OpenMixed();
    CEditNode* at = FindChar(u"+");
    PutCaret(at);
    Type(u"=y");
    CEditNode* y = static_cast<CEditNode*>(at->GetPrevSibling());
    CEditNode* eq = static_cast<CEditNode*>(y->GetPrevSibling());
    EXPECT_EQ("＝", sheetdump::Utf8(eq->GetText()));
    EXPECT_EQ("Math Operator Face", Face(eq->m_Layout.lf));
    EXPECT_EQ("Math Face", Face(y->m_Layout.lf));
    EXPECT_EQ(1, y->m_Layout.lf.lfItalic);
}

TEST_F(TypingTest, EditingKeysChangeTheTextWithOneUndoActionEach) {
    struct Case {
        const char* name;
        std::function<void(CTolvaView*)> keys;
        std::string text; // the paragraph afterwards, without the score mark
        int actions;
    } cases[] = {
        {"two characters", [this](CTolvaView*) { Type(u"xy"); }, "axyb12", 2},
        {"backspace", [](CTolvaView* v) { v->SendMessage(WM_CHAR, 0x08, 1); }, "b12", 1},
        {"delete", [](CTolvaView* v) { v->SendMessage(WM_COMMAND, ID_VIEW_EDIT_CLEAR); }, "a12", 1},
        {"enter", [](CTolvaView* v) { v->SendMessage(WM_CHAR, 0x0D, 1); }, "a|b12", 1},
        {"tab and line feed are ignored",
         [](CTolvaView* v) {
             v->SendMessage(WM_CHAR, 0x09, 1);
             v->SendMessage(WM_CHAR, 0x0A, 1);
         },
         "ab12", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenText([](CPartWriter& t) { t.Text(u"ab12").EndLine(); });
        PutCaret(FindChar(u"b"));
        c.keys(view);
        std::string text = Text(Paragraph());
        EXPECT_EQ(c.text + "|", text);
        EXPECT_EQ(c.actions, UndoCount());
        EXPECT_EQ(c.actions > 0, (bool)doc->IsModified());
        // Undo takes every action back.
        for (int i = 0; i < c.actions; ++i) view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_UNDO);
        EXPECT_EQ("ab12|", Text(Paragraph()));
        CloseWindow();
    }
}

TEST_F(TypingTest, TypingOverASelectionReplacesItInOneAction) {
    OpenText([](CPartWriter& t) { t.Text(u"ab12").EndLine(); });
    CEditCaret& caret = view->GetCaret();
    caret.m_pAnchor = FindChar(u"a");
    view->SetCaretNode(FindChar(u"1"));
    Type(u"字");
    EXPECT_EQ("字12|", Text(Paragraph()));
    EXPECT_FALSE(caret.m_pAnchor);
    ASSERT_EQ(1, UndoCount());
    EXPECT_EQ(3, NewestAction()->GetCount()); // two removals, one insertion
    // The new character has its class face, not the face of the text it replaced.
    EXPECT_EQ("Text Face", Face(FindChar(u"字")->m_Layout.lf));
    view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_UNDO);
    EXPECT_EQ("ab12|", Text(Paragraph()));
}

TEST_F(TypingTest, DoubleByteCharactersComeInTwoMessages) {
    OpenText([](CPartWriter& t) { t.Text(u"ab").EndLine(); });
    PutCaret(FindChar(u"b"));
    view->SendMessage(WM_CHAR, 0x82, 1); // lead byte of あ
    EXPECT_TRUE(view->IsLeadBytePending());
    EXPECT_EQ("ab|", Text(Paragraph()));
    EXPECT_EQ(0, UndoCount());
    view->SendMessage(WM_CHAR, 0xA0, 1);
    EXPECT_FALSE(view->IsLeadBytePending());
    EXPECT_EQ("aあb|", Text(Paragraph()));
    EXPECT_EQ(1, UndoCount());
    // A byte that only trails, with no lead byte before it, is a character of its own.
    view->SendMessage(WM_CHAR, 0xB1, 1);
    EXPECT_EQ("aあｱb|", Text(Paragraph()));
    // Backspace between the two halves leaves the lead byte waiting.
    view->SendMessage(WM_CHAR, 0x88, 1); // lead byte of 亜
    view->SendMessage(WM_CHAR, 0x08, 1);
    EXPECT_TRUE(view->IsLeadBytePending());
    view->SendMessage(WM_CHAR, 0x9F, 1);
    EXPECT_EQ("aあ亜b|", Text(Paragraph()));
}

TEST_F(TypingTest, APaletteCharacterTakesThePalettesFaceOnly) {
    OpenText([](CPartWriter& t) { t.Text(u"ab").EndLine(); });
    PutCaret(FindChar(u"b"));
    CEditCaret& caret = view->GetCaret();
    caret.m_InputFont.lfWeight = FW_BOLD;
    caret.m_InputFont.lfItalic = 1;
    caret.m_InputFont.lfUnderline = 1;
    const LOGFONTA before = caret.m_InputFont;
    LOGFONTA palette{};
    std::strcpy(palette.lfFaceName, "Times New Roman");
    view->SendMessage(WM_VIEW_INSERT_STRING, u'∮', (LPARAM)&palette);
    CEditNode* added = FindChar(u"∮");
    ASSERT_TRUE(added);
    EXPECT_EQ("Times New Roman", Face(added->m_Layout.lf));
    EXPECT_EQ(FW_NORMAL, added->m_Layout.lf.lfWeight);
    EXPECT_EQ(0, added->m_Layout.lf.lfItalic);
    EXPECT_EQ(0, added->m_Layout.lf.lfUnderline);
    EXPECT_EQ(before.lfHeight, added->m_Layout.lf.lfHeight);
    EXPECT_EQ(0, std::memcmp(&before, &caret.m_InputFont, sizeof before));
    // Without a font the character has the input format as it is.
    view->SendMessage(WM_VIEW_INSERT_STRING, u'★', 0);
    EXPECT_EQ(FW_BOLD, FindChar(u"★")->m_Layout.lf.lfWeight);
    EXPECT_EQ(2, UndoCount());
}

// Ctrl with a letter arrives as a control code, and the palette and the input method can hand
// over anything: no character that a print file cannot hold goes into the sheet.
TEST_F(TypingTest, NoCharacterThatAPrintFileCannotHoldIsTypedIn) {
    OpenText([](CPartWriter& t) { t.Text(u"ab12").EndLine(); });
    PutCaret(FindChar(u"b"));
    for (UINT code : {0x02u, 0x0Bu, 0x0Cu, 0x1Bu, 0x1Fu, 0x7Fu}) view->SendMessage(WM_CHAR, code, 1);
    for (WPARAM code : {(WPARAM)0x0B, (WPARAM)0x01, (WPARAM)0xFFFE, (WPARAM)0xFFFF, (WPARAM)0xD800})
        view->SendMessage(WM_VIEW_INSERT_STRING, code, 0);
    EXPECT_EQ("ab12|", Text(Paragraph()));
    EXPECT_EQ(0, UndoCount());
    EXPECT_FALSE(doc->IsModified());
    // The input method's result keeps its other characters, a surrogate pair among them.
    EXPECT_EQ(4, view->InsertImeResult(CStringW(u"x\x0B\x0C\xFFFEy\xD83D\xDE00\xDC00")));
    EXPECT_EQ("axy😀b12|", Text(Paragraph()));
    EXPECT_EQ(1, UndoCount());
}

} // namespace

namespace {

class ArrowTest : public TypingTest {
protected:
    void OpenLines(bool vertical) {
        // A face of one width, so that columns line up.
        OpenText(
            [](CPartWriter& t) {
                t.m_face = u"ＭＳ 明朝";
                t.Text(u"あいうえおか").EndLine().Text(u"きく").EndLine().Text(u"けこさしすせ").EndLine();
            },
            vertical);
    }
    std::string CaretText() {
        CEditNode* n = view->GetCaretNode();
        if (!n) return "(none)";
        if (NodeTypeOf(n) & NodeBits::LineBreak) return "|";
        return sheetdump::Utf8(n->GetText());
    }
    void Key(UINT vk) { view->SendMessage(WM_KEYDOWN, vk, 1); }
};

TEST_F(ArrowTest, ArrowsTurnWithTheWritingDirection) {
    struct Case {
        bool vertical;
        UINT key;
        const char* to; // the caret node after the key, from before "く"
    } cases[] = {
        {false, VK_LEFT, "き"}, {false, VK_RIGHT, "|"}, {false, VK_UP, "い"},   {false, VK_DOWN, "こ"},
        {true, VK_UP, "き"},    {true, VK_DOWN, "|"},   {true, VK_RIGHT, "い"}, {true, VK_LEFT, "こ"},
        {false, VK_HOME, "き"}, {false, VK_END, "|"},   {true, VK_HOME, "き"},  {true, VK_END, "|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vertical ? "vertical" : "horizontal") + " key " + std::to_string(c.key));
        OpenLines(c.vertical);
        PutCaret(FindChar(u"く"));
        Key(c.key);
        EXPECT_EQ(c.to, CaretText());
        EXPECT_FALSE(view->GetCaret().m_pAnchor);
        CloseWindow();
    }
}

} // namespace

TEST_F(ArrowTest, LineMovesKeepTheRememberedColumn) {
    struct Case {
        bool vertical;
        std::vector<UINT> keys;
        std::vector<const char*> stops; // the caret after each key, from before "お"
    } cases[] = {
        {false, {VK_DOWN, VK_DOWN, VK_UP, VK_UP}, {"|", "す", "|", "お"}},
        {true, {VK_LEFT, VK_LEFT, VK_RIGHT}, {"|", "す", "|"}},
        // Any other key forgets the column: End takes the short line's end as the new one.
        {false, {VK_DOWN, VK_END, VK_DOWN}, {"|", "|", "さ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertical ? "vertical" : "horizontal");
        OpenLines(c.vertical);
        PutCaret(FindChar(u"お"));
        for (size_t i = 0; i < c.keys.size(); ++i) {
            Key(c.keys[i]);
            EXPECT_EQ(c.stops[i], CaretText()) << "after key " << i;
        }
        CloseWindow();
    }
}

TEST_F(ArrowTest, ShiftExtendsTheSelection) {
    OpenLines(false);
    PutCaret(FindChar(u"い"));
    view->HandleCursorKey(VK_RIGHT, TRUE);
    view->HandleCursorKey(VK_RIGHT, TRUE);
    EXPECT_EQ(FindChar(u"い"), view->GetCaret().m_pAnchor);
    EXPECT_EQ("え", CaretText());
    // A move without Shift drops it.
    view->HandleCursorKey(VK_LEFT, FALSE);
    EXPECT_FALSE(view->GetCaret().m_pAnchor);
}

TEST_F(ArrowTest, PageKeysScrollAlongTheWriting) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        OpenWindow(400, 300);
        Open(3, vertical);
        Focus();
        // Down the pages; in vertical writing on to the columns on the left, which lie further
        // along sheet y.
        const int& along = vertical ? view->GetMapper().m_nOriginY : view->GetMapper().m_nOriginY;
        const int& across = vertical ? view->GetMapper().m_nOriginX : view->GetMapper().m_nOriginX;
        const int start = along, side = across;
        Key(VK_NEXT);
        EXPECT_GT(along, start);
        EXPECT_EQ(side, across);
        Key(VK_PRIOR);
        EXPECT_EQ(start, along);
        CloseWindow();
    }
}

// The keys as a person presses them on the window.
TEST_F(ArrowTest, KeysOnTheRealWidget) {
    OpenLines(false);
    PutCaret(FindChar(u"い"));
    QWidget* w = view->GetWidget();
    QTest::keyClicks(w, QStringLiteral("x"));
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QStringLiteral("字"), Qt::NoModifier);
    EXPECT_EQ("あx字いうえおか|きく|けこさしすせ|", Text(Paragraph()));
    QTest::keyClick(w, Qt::Key_Backspace);
    EXPECT_EQ("あxいうえおか|きく|けこさしすせ|", Text(Paragraph()));
    // From after the half-width x the next line is too short: its end.
    QTest::keyClick(w, Qt::Key_Down);
    EXPECT_EQ("|", CaretText());
    QTest::keyClick(w, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(view->GetCaret().m_pAnchor);
    EXPECT_EQ("く", CaretText());
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ("あxいうえおか|き|く|けこさしすせ|", Text(Paragraph()));
    EXPECT_EQ(4, UndoCount());
}

TEST_F(TypingTest, AnInputMethodResultIsOneActionAndInAFormulaLeavesTheFormatAfterARelation) {
    OpenMixed();
    PutCaret(FindChar(u"b"));
    EXPECT_EQ(3, view->InsertImeResult(CStringW(u"数学式")));
    EXPECT_EQ("a数学式b12x+1|終|", Text(Paragraph())); // the formula ends with its row end
    ASSERT_EQ(1, UndoCount());
    EXPECT_EQ(3, NewestAction()->GetCount());
    view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(FindChar(u"b"), FindChar(u"a")->GetNextSibling());

    PutCaret(FindChar(u"+"));
    const std::string before = Face(view->GetCaret().m_InputFont);
    EXPECT_EQ(3, view->InsertImeResult(CStringW(u"y=z")));
    EXPECT_EQ("Math Face", Face(FindChar(u"y")->m_Layout.lf));
    EXPECT_EQ("Math Operator Face", Face(FindChar(u"＝")->m_Layout.lf));
    EXPECT_EQ(before, Face(view->GetCaret().m_InputFont));
    EXPECT_EQ(0, view->InsertImeResult(CStringW()));
}
