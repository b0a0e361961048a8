// What the commands leave on the sheet, drawn by the view: formula templates, a framed matrix, a
// table, furigana and shown score marks, in view_commands.png beside the test.
#include "model/draw/GdiResourceSet.h"
#include "sheet_editor/view/ViewCommandIds.h"
#include "tests/sheet_editor/view_commands/CommandTest.h"

namespace {

using commandtest::ClickOn;
using commandtest::CommandTest;
using commandtest::TypeInto;

class CommandsScreenshotTest : public CommandTest {};

TEST_F(CommandsScreenshotTest, TheSheetAfterTheCommands) {
    OpenText([](printsample::CPartWriter& w) {
        w.Text(u"次の計算をしなさい。").EndLine().Text(u"答え：").EndLine();
    });
    PutCaret(FindChar(u"。"));
    Type(u"　");
    for (UINT id : {180u, 184u}) {
        PutCaret(FindChar(u"。"));
        Command(id);
        Type(u"x");
    }
    PutCaret(FindChar(u"。"));
    Command(211);
    Type(u"k");
    PutCaret(FindChar(u"。"));
    ui.AnswerModal(IDOK, [](CWnd& d) {
        TypeInto(d, 1002, "2");
        TypeInto(d, 1003, "2");
    });
    Command(236);
    PutCaret(FindChar(u"。"));
    Command(159);
    Type(u"a+b");
    // Furigana over "計算".
    Select(FindChar(u"計"), FindChar(u"を"));
    Command(ID_FURIGANA_ADD);
    Type(u"けいさん");
    // A 2 x 3 table after "答え：".
    PutCaret(FindChar(u"："));
    ui.AnswerModal(IDOK, [](CWnd& d) {
        TypeInto(d, 1002, "2");
        TypeInto(d, 1003, "3");
    });
    Command(ID_INSERT_TABLE);
    Type(u"1");
    // The scores shown, in square brackets.
    ui.AnswerModal(IDOK, [](CWnd& d) {
        ClickOn(d, 1197);
        ClickOn(d, 1188);
    });
    Command(ID_SCORE_SETTINGS);
    const QImage image = Grab();
    const std::string path = SavePng(image, "view_commands");
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(ui.m_nUnexpected, 0);
    // Ink on the paper beyond the two lines of text: the structures are drawn.
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++ink;
    EXPECT_GT(ink, 500) << path;
}

} // namespace
