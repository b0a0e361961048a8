// The input method's text reaching the sheet through the window: a committed result is one undo
// action, the open state is remembered per kind of input.
#include "gui/ImmContextProvider.h"
#include "sheet_editor/view/ViewInputIds.h"
#include "tests/sheet_editor/view/ViewInputTest.h"

#include <QInputMethodEvent>

namespace {

using printsample::CPartWriter;
using viewtest::ViewInputTest;

class InputMethodTest : public ViewInputTest {
protected:
    void SetUp() override {
        ViewInputTest::SetUp();
        SetImeContextProvider(GetImmContextProvider());
    }
    void TearDown() override {
        SetImeContextProvider(nullptr);
        ViewInputTest::TearDown();
    }
    // What an input method sends while a person composes and then commits.
    void Compose(const QString& preedit, const QString& commit) {
        QWidget* w = view->GetWidget();
        QInputMethodEvent composing(preedit, {});
        QApplication::sendEvent(w, &composing);
        QInputMethodEvent done;
        done.setCommitString(commit);
        QApplication::sendEvent(w, &done);
    }
};

TEST_F(InputMethodTest, ACommittedResultIsOneActionAtTheCaret) {
    OpenText([](CPartWriter& t) { t.Text(u"ab").EndLine(); });
    EXPECT_TRUE(view->IsImeOpen()); // opened for text at the initial update
    PutCaret(FindChar(u"b"));
    Compose(QStringLiteral("すうがく"), QStringLiteral("数学"));
    EXPECT_EQ("a数学b|", Text(Paragraph()));
    ASSERT_EQ(1, UndoCount());
    EXPECT_EQ(2, NewestAction()->GetCount());
    EXPECT_EQ(FindChar(u"b"), view->GetCaretNode());
    // A character outside cp932 arrives whole.
    Compose(QString(), QString::fromUtf16(u"𠮷"));
    EXPECT_EQ(2, UndoCount());
    view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_UNDO);
    view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_UNDO);
    EXPECT_EQ("ab|", Text(Paragraph()));
    // A composition that is not committed changes nothing.
    Compose(QStringLiteral("か"), QString());
    EXPECT_EQ("ab|", Text(Paragraph()));
}

TEST_F(InputMethodTest, TheOpenStateIsRememberedForTextAndForFormulas) {
    OpenText([](CPartWriter& t) { t.Text(u"ab").Formula(u"<mi>x</mi>").EndLine(); });
    PutCaret(FindChar(u"b"));
    view->SetImeOpen(FALSE); // the person closes it: the notification tells the view
    EXPECT_FALSE(view->GetImeOpenForText());
    PutCaret(FindChar(u"x"));
    view->SetImeOpen(TRUE);
    EXPECT_TRUE(view->GetImeOpenForMath());
    EXPECT_FALSE(view->GetImeOpenForText());
    view->SetImeOpen(FALSE);
    EXPECT_FALSE(view->GetImeOpenForMath());
}

} // namespace
