// The view's relayout after each edit against the whole layout of the same tree, on the screen's
// device: the sample sheets horizontal and vertical and a sheet of running text, edited through
// the view's keys and commands.
#include "sheet_editor/view/EditCommandIds.h"
#include "sheet_editor/view/ViewCommandIds.h"
#include "sheet_editor/view/ViewInputIds.h"
#include "tests/model/sheet/LayoutSnapshot.h"
#include "tests/sheet_editor/view/ViewInputTest.h"

#include "platform/gdi/FixedDevice.h"

#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace {

using printsample::CPartWriter;
using viewtest::ViewInputTest;

// Each edit runs through the view's messages on a real window, and then two things are compared:
// the pixels the edit repainted against a repaint of the whole client, and the layout it left
// against LayoutSheet over the same tree. CheckEveryEdit drives this for a list of edits that
// share one sheet and one caret, so each starts from what the one before left behind. Later tests
// look at the cost instead: how many paragraphs were measured, which rectangle was invalidated and
// which moves are still owed. Those need PaintNow just before the edit, or older invalidation
// would be counted as the edit's own.
class ViewRelayoutTest : public ViewInputTest {
protected:
    // Running text without page breaks over about three pages.
    void OpenRunningText() {
        OpenWindow();
        const char16_t line[] =
            u"次の方程式を解きなさい。ただし、xは実数とする。2x+3=11のとき、xの値を求めよ。";
        printsample::CSampleSheet sample;
        // Each part ends seven lines: the big number's, five with an underlined tail, and one with
        // ruby and a formula. Sixteen parts make 112.
        for (int big = 1; big <= 16; ++big) {
            CPartWriter text;
            text.BigNumber().Text(line).EndLine();
            for (int l = 0; l < 5; ++l)
                text.Text(line).Text(u"下線", u"text-decoration=\"underline\"").EndLine();
            text.Ruby(u"方程式", u"ほうていしき").Formula(u"<mi>x</mi><mo>=</mo><mn>4</mn>").EndLine();
            sample.builder.Part(big, 0, 1, text);
        }
        const std::string path = storagetest::WriteSample(m_folder, sample);
        ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
        view->OnInitialUpdate();
        Focus();
    }
    // A plain character in the middle of the first visible paragraph at or after index from that
    // holds one.
    CEditNode* MidText(int from) {
        for (int i = from; i < Sheet()->GetChildCount(); ++i) {
            CEditNode* p = Sheet()->GetEditChild(i);
            if (!p->IsVisible() || NodeTypeOf(p) != NodeCode::EditSentence) continue;
            std::vector<CEditNode*> chars;
            // Only direct EditChar children count, so characters inside a formula are passed over.
            // With six of them the result is chars[3], which leaves plain text on both sides of
            // the caret.
            for (int k = 0; k < p->GetChildCount(); ++k)
                if (NodeTypeOf(p->GetEditChild(k)) == NodeCode::EditChar) chars.push_back(p->GetEditChild(k));
            if (chars.size() >= 6) return chars[chars.size() / 2];
        }
        return nullptr;
    }
    // MidText looks only forward, so going back from the end the first index that yields a
    // character is the last paragraph with enough text. Null when no paragraph has.
    CEditNode* LastText() {
        for (int i = Sheet()->GetChildCount() - 1; i >= 0; --i)
            if (Sheet()->GetEditChild(i)->IsVisible() && MidText(i) &&
                MidText(i)->GetEditParent() == Sheet()->GetEditChild(i))
                return MidText(i);
        return nullptr;
    }
    // SendMessage returns after the handler has run, so the sheet can be checked on the next line.
    void Command(UINT id) { view->SendMessage(WM_COMMAND, id); }
    void Key(UINT ch) { view->SendMessage(WM_CHAR, ch, 1); }

    struct Edit {
        const char* name;
        std::function<void()> run;
    };
    // The order matters: the backspace after the line break, and the forty at the end, rely on the
    // caret the entry before them left. The nodes are looked up when an entry runs, not when the
    // list is built, because earlier edits insert and remove nodes.
    std::vector<Edit> Edits() {
        return {
            {"a character mid-paragraph",
             [this] {
                 PutCaret(MidText(0));
                 Type(u"字");
             }},
            {"a line break",
             [this] {
                 PutCaret(MidText(1));
                 Key(0x0D);
             }},
            {"the line break taken out again", [this] { Key(0x08); }},
            {"a deletion across a paragraph end",
             [this] {
                 CEditNode* from = MidText(0);
                 // Searching from the paragraph after the one that holds from guarantees a
                 // paragraph end between anchor and caret.
                 CEditNode* to = MidText(Sheet()->IndexOfChild(from->GetEditParent()) + 1);
                 PutCaret(to);
                 view->GetCaret().m_pAnchor = from;
                 Command(ID_VIEW_EDIT_CLEAR);
             }},
            {"a page break",
             [this] {
                 const int before = Sheet()->GetChildCount();
                 PutCaret(MidText(2));
                 Command(ID_INSERT_PAGE_BREAK);
                 // Had the command done nothing, both comparisons would still pass; the count
                 // proves there was an edit to compare.
                 EXPECT_GT(Sheet()->GetChildCount(), before);
             }},
            {"a formula",
             [this] {
                 CEditNode* at = MidText(3);
                 PutCaret(at);
                 // The command is a toggle: the first sends the typing into a new formula, the
                 // second leaves it so that later edits type plain text again.
                 Command(ID_MATH_MODE);
                 Type(u"x+1");
                 Command(ID_MATH_MODE);
                 EXPECT_TRUE(Find(NodeCode::EditMath, at->GetEditParent()));
             }},
            {"a paragraph centred",
             [this] {
                 CEditNode* at = MidText(4);
                 PutCaret(at);
                 Command(ID_ALIGN_CENTER);
                 // Alignment is kept on the line break that ends the line, not on the characters.
                 EXPECT_EQ(1, static_cast<CEditCR*>(at->GetNextLineBreak())->GetAlignment());
             }},
            {"the first page",
             [this] {
                 PutCaret(MidText(0));
                 Type(u"初");
             }},
            {"the last page",
             [this] {
                 PutCaret(LastText());
                 Type(u"終");
             }},
            {"one line longer",
             [this] {
                 PutCaret(MidText(0));
                 Type(u"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
             }},
            {"one line shorter",
             [this] {
                 // Forty backspaces match the four runs of ten characters typed by the entry
                 // before.
                 for (int k = 0; k < 40; ++k) Key(0x08);
             }},
        };
    }
    // The window's own surface, without the caret drawn over it.
    QImage Surface() {
        // Pending invalidation is painted first, so the copy shows what the edit itself caused to
        // be redrawn.
        PaintNow();
        const SIZE size = view->GetClientSize();
        CClientDC screen(view);
        CDC memory;
        CBitmap copy;
        if (!memory.CreateCompatibleDC(&screen) || !copy.CreateCompatibleBitmap(&screen, size.cx, size.cy))
            return QImage();
        CBitmap* old = memory.SelectObject(&copy);
        memory.BitBlt(0, 0, size.cx, size.cy, &screen, 0, 0, SRCCOPY);
        memory.SelectObject(old);
        const QImage* image = GetBitmapImage((HBITMAP)copy.GetSafeHandle());
        return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
    }
    // What the edit repainted against a repaint of the whole client.
    void CheckPainting(const char* name) {
        // This copy has to come before Invalidate, which would paint over any stale pixels the
        // edit left.
        const QImage painted = Surface();
        view->Invalidate(FALSE);
        const QImage whole = Surface();
        // Two failed copies would both be null and compare equal, so a null image must fail here.
        ASSERT_FALSE(whole.isNull());
        if (painted != whole) {
            SavePng(painted, std::string("relayout_paint_") + name);
            SavePng(whole, std::string("relayout_paint_whole_") + name);
        }
        EXPECT_TRUE(painted == whole);
    }
    void CheckEveryEdit(const char* sheet) {
        PaintNow();
        for (const Edit& e : Edits()) {
            SCOPED_TRACE(e.name);
            e.run();
            CheckPainting(sheet);
            // The snapshot is taken before LayoutSheet, which lays out the same tree in place. The
            // next edit then starts from a whole layout, so one difference does not carry over
            // into the next.
            const std::vector<std::string> relayout = layoutsnapshot::Of(Sheet());
            view->LayoutSheet(nullptr);
            EXPECT_EQ("", layoutsnapshot::FirstDifference(relayout, layoutsnapshot::Of(Sheet())));
        }
    }
};

TEST_F(ViewRelayoutTest, SampleSheetHorizontal) {
    OpenWindow();
    Open(3);
    Focus();
    CheckEveryEdit("horizontal");
}

TEST_F(ViewRelayoutTest, SampleSheetVertical) {
    OpenWindow();
    Open(3, true);
    Focus();
    CheckEveryEdit("vertical");
}

TEST_F(ViewRelayoutTest, RunningTextOverPages) {
    OpenRunningText();
    // With fewer pages the edits would hardly push text across page ends.
    ASSERT_GE(Sheet()->m_nPageCount, 3);
    CheckEveryEdit("running");
}

TEST_F(ViewRelayoutTest, RunningTextAtTwiceTheSize) {
    OpenRunningText();
    view->GetMapper().SetZoom(200);
    view->OnUpdate(nullptr, 4, nullptr);
    CheckEveryEdit("zoomed");
}

// Typing that moves nothing measures one paragraph again.
TEST_F(ViewRelayoutTest, TypingMeasuresTheEditedParagraphOnly) {
    OpenRunningText();
    PutCaret(MidText(1));
    PaintNow();
    Type(u"字");
    EXPECT_EQ(1, Sheet()->GetLastMeasuredCount());
    // Only the paragraph's band of the screen is painted again: its boxes with 20 mm round
    // them for what it draws outside.
    RECT paragraph = view->GetCaret().m_pNode->GetEditParent()->m_Layout.rcNode;
    view->DocToClient(&paragraph);
    // Sheet units are hundredths of a millimetre, 2540 to the inch, at 96 pixels per inch: 2000 *
    // 96 / 2540 is 75, and 2 more for rounding gives 77.
    const int room = 2000 * 96 / 2540 + 2;
    const RECT rc = UpdateRect();
    EXPECT_GT(rc.bottom, rc.top);
    EXPECT_GE(rc.top, paragraph.top - room);
    EXPECT_LE(rc.bottom, paragraph.bottom + room);
    EXPECT_LT(rc.bottom, view->GetClientSize().cy);
}

// Typing leaves the paragraphs it pushed owing their move below the screen; any other message
// settles them before its handler reads a place, and the sheet is then the whole layout's.
TEST_F(ViewRelayoutTest, TypingLeavesMovesOwedThatOtherMessagesSettle) {
    OpenRunningText();
    // Children that are not sentences fail the cast and are skipped; one sentence with moves left
    // is enough.
    auto owed = [this] {
        for (int i = 0; i < Sheet()->GetChildCount(); ++i)
            if (auto* s = dynamic_cast<CEditSentence*>(Sheet()->GetEditChild(i)); s && s->HasUnsettledMoves())
                return true;
        return false;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> others = {
        {"a cursor key", [this] { view->SendMessage(WM_KEYDOWN, VK_RIGHT, 1); }},
        {"the mouse moved", [this] { view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(300, 300)); }},
        {"a click", [this] { view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 200)); }},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.first);
        PutCaret(MidText(0));
        PaintNow();
        Type(u"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
        // Painting must not settle the moves below the screen, so they are looked for after it.
        PaintNow();
        EXPECT_TRUE(owed());
        other.second();
        EXPECT_FALSE(owed());
        // Taken before LayoutSheet, which would hide a move settled to the wrong place.
        const std::vector<std::string> settled = layoutsnapshot::Of(Sheet());
        view->LayoutSheet(nullptr);
        EXPECT_EQ("", layoutsnapshot::FirstDifference(settled, layoutsnapshot::Of(Sheet())));
        // Releases the button the click pressed; the other rounds send it too.
        view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200, 200));
    }
}

// An edit off the screen (a command's, which does not scroll) paints nothing.
TEST_F(ViewRelayoutTest, AnEditBelowTheScreenPaintsNothing) {
    OpenRunningText();
    PutCaret(LastText());
    PaintNow();
    EXPECT_TRUE(view->RunEdit(
        [](CEditCaret* caret, CEditUndoList* group) {
            return caret->m_pNode->InsertChar(caret, CStringW(u"終"), group);
        },
        0));
    const RECT rc = UpdateRect();
    // A rectangle without width or without height counts as nothing to paint.
    EXPECT_TRUE(rc.right <= rc.left || rc.bottom <= rc.top);
}

} // namespace
