// Which format the caret takes when the view places it, case by case: each node of a paragraph
// carries its own face, so the face the input format ends with names the source.
#include "model/draw/Caret.h"
#include "model/draw/DefaultFonts.h"
#include "model/edit/EditChar.h"
#include "model/formula/EditMath.h"
#include "model/sheet/EditMonno.h"
#include "model/sheet/EditSentence.h"
#include "model/textparts/EditFloat.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditKunten.h"
#include "sheet_editor/view/CaretFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

void Name(CEditNode* n, const char* face, COLORREF color = 0) {
    std::strcpy(n->m_Layout.lf.lfFaceName, face);
    n->m_ColorAttr.m_color = color;
}

CEditNode* Char(const char* face, COLORREF color = 0) {
    CEditNode* c = new CEditChar(CStringW(u"字"));
    Name(c, face, color);
    return c;
}

// A paragraph built from a pattern, one letter per child: c a character, r a line break,
// k a kanbun block, m a formula, p a picture, n a big-question number, h a hidden character.
// Every child is named by its letter and its index ("c0", "r1" ...).
struct Paragraph {
    std::unique_ptr<CEditSentence> s{new CEditSentence};
    explicit Paragraph(const char* pattern) {
        for (int i = 0; pattern[i]; ++i) {
            const std::string name = std::string(1, pattern[i]) + std::to_string(i);
            CEditNode* n = nullptr;
            switch (pattern[i]) {
            case 'c':
                n = Char(name.c_str());
                break;
            case 'h':
                n = Char(name.c_str());
                n->m_Layout.nHidden = 1;
                break;
            case 'r':
                n = new CEditCR;
                Name(n, name.c_str());
                break;
            case 'k': {
                CEditKan* kan = new CEditKan;
                kan->BuildFrameFromText(CStringW(u"学"), FALSE, nullptr);
                Name(kan, name.c_str());
                if (CEditNode* leaf = kan->GetPart1()->GetFirstLeafStop()) Name(leaf, "kanbun main text");
                n = kan;
                break;
            }
            case 'm':
                n = new CEditMath;
                break;
            case 'p':
                n = new CEditGraphic;
                break;
            case 'n':
                n = new CEditDmonno(1);
                break;
            }
            if (pattern[i] == 'm' || pattern[i] == 'p' || pattern[i] == 'n') Name(n, name.c_str());
            s->AppendChild(n);
        }
    }
    CEditNode* At(int i) { return s->GetEditChild(i); }
};

const char kInputFace[] = "input before";

CEditCaret CaretAt(CEditNode* node) {
    CEditCaret caret;
    caret.m_pNode = node;
    std::strcpy(caret.m_InputFont.lfFaceName, kInputFace);
    caret.m_InputColor.m_color = RGB(1, 2, 3);
    return caret;
}

TEST(CaretFormat, SourceOfTheInputFormat) {
    LOGFONTA horizontal, vertical;
    GetDefaultFont(&horizontal, 0);
    GetDefaultFont(&vertical, 1);
    struct Case {
        const char* pattern;
        int caret;
        BOOL vertical;
        std::string face; // of the input format afterwards
    } cases[] = {
        // A character caret node.
        {"ccr", 1, FALSE, "c0"},                   // after a character: that character
        {"ccr", 0, FALSE, "c0"},                   // paragraph start: the caret node itself
        {"ccr", 2, FALSE, "c1"},                   // the paragraph's line break after text
        {"r", 0, FALSE, "r0"},                     // an empty paragraph: its own line break
        {"crcr", 2, FALSE, "c2"},                  // right after a line break: itself
        {"nccr", 1, FALSE, "c1"},                  // after a question number: no carrier before
        {"cmcr", 2, FALSE, "m1"},                  // after a formula: the formula
        {"chcr", 2, FALSE, "h1"},                  // after a hidden character: it still carries
        {"ckcr", 2, FALSE, horizontal.lfFaceName}, // after a kanbun block: the default text font
        {"ckcr", 2, TRUE, vertical.lfFaceName},
        // A caret node that is not a character: only what is not a plain character before it.
        {"cpr", 1, FALSE, kInputFace},
        {"pr", 0, FALSE, kInputFace},
        {"crpr", 2, FALSE, kInputFace},
        {"cmpr", 2, FALSE, "m1"},
        {"ckpr", 2, FALSE, "kanbun main text"},
        {"cnpr", 2, FALSE, "c0"},
        {"nmr", 1, FALSE, kInputFace},
    };
    for (const Case& c : cases) {
        Paragraph p(c.pattern);
        CEditCaret caret = CaretAt(p.At(c.caret));
        VIEW_CARET_BOX box{};
        ASSERT_TRUE(SyncCaretState(&caret, TRUE, c.vertical, &box)) << c.pattern;
        EXPECT_EQ(c.face, caret.m_InputFont.lfFaceName) << c.pattern << " caret at " << c.caret;
    }
}

TEST(CaretFormat, CopiesFontColourAndShadingButNothingFromAKanbunBlock) {
    Paragraph p("ccr");
    p.At(0)->m_Layout.lf.lfHeight = -500;
    p.At(0)->m_Layout.lf.lfWeight = 700;
    p.At(0)->m_ColorAttr.m_color = RGB(255, 0, 0);
    p.At(0)->m_ShadingAttr.m_shadingColor = RGB(0, 255, 0);
    p.At(0)->m_ShadingAttr.m_borderKind = 1;
    CEditCaret caret = CaretAt(p.At(1));
    ASSERT_TRUE(SyncCaretState(&caret, TRUE, FALSE, nullptr));
    EXPECT_EQ(-500, caret.m_InputFont.lfHeight);
    EXPECT_EQ(700, caret.m_InputFont.lfWeight);
    EXPECT_EQ(RGB(255, 0, 0), caret.m_InputColor.m_color);
    EXPECT_EQ(RGB(0, 255, 0), caret.m_InputShading.m_shadingColor);
    EXPECT_EQ(1, caret.m_InputShading.m_borderKind);

    Paragraph k("ckcr");
    CEditCaret after = CaretAt(k.At(2));
    ASSERT_TRUE(SyncCaretState(&after, TRUE, FALSE, nullptr));
    EXPECT_EQ(RGB(1, 2, 3), after.m_InputColor.m_color); // only the font changes
}

TEST(CaretFormat, BoxAndTypeFromTheCaretNode) {
    Paragraph p("cpr");
    p.At(1)->m_Layout.rcNode = RECT{300, 400, 1300, 900};
    CEditCaret caret = CaretAt(p.At(1));
    VIEW_CARET_BOX box{};
    ASSERT_TRUE(SyncCaretState(&caret, FALSE, FALSE, &box));
    EXPECT_EQ(300, box.x);
    EXPECT_EQ(400, box.y);
    EXPECT_EQ(1000, box.cx);
    EXPECT_EQ(500, box.cy);
    EXPECT_EQ((int)NodeCode::EditGraphic, caret.m_nLastFormatType);
    EXPECT_STREQ(kInputFace, caret.m_InputFont.lfFaceName); // without take format

    Paragraph q("ccr");
    CEditCaret keep = CaretAt(q.At(1));
    ASSERT_TRUE(SyncCaretState(&keep, FALSE, FALSE, nullptr));
    EXPECT_STREQ(kInputFace, keep.m_InputFont.lfFaceName);
}

TEST(CaretFormat, NoCaretNodeChangesNothing) {
    CEditCaret caret = CaretAt(nullptr);
    caret.m_nLastFormatType = 77;
    VIEW_CARET_BOX box{1, 2, 3, 4};
    EXPECT_FALSE(SyncCaretState(&caret, TRUE, FALSE, &box));
    EXPECT_EQ(1, box.x);
    EXPECT_EQ(4, box.cy);
    EXPECT_EQ(77, caret.m_nLastFormatType);
    EXPECT_STREQ(kInputFace, caret.m_InputFont.lfFaceName);
}

} // namespace
