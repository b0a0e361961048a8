#include "tests/sheet_editor/shell/AppTestUtil.h"

#include "platform/automation/ProgIdRegistry.h"
#include "tests/sheet_editor/word_export/WordFake.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace {

using apptest::AppTest;

// Where the horizontal bar's thumb is drawn: its left and right ends against the groove's.
struct ThumbInGroove {
    QRect groove, thumb;
};

ThumbInGroove HorizontalThumb(CView* view) {
    for (QScrollBar* bar : view->GetWidget()->findChildren<QScrollBar*>()) {
        if (bar->orientation() != Qt::Horizontal || !bar->isVisible()) continue;
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.orientation = Qt::Horizontal;
        opt.state |= QStyle::State_Horizontal;
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = bar->sliderPosition();
        opt.sliderValue = bar->value();
        opt.pageStep = bar->pageStep();
        QStyle* style = bar->style();
        return {style->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, bar),
                style->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar)};
    }
    return {};
}

// The program's window with a sheet open, in both writing directions, to look at.
TEST_F(AppTest, MainWindowScreenshots) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        m_pApp.reset(new CTolvaApp);
        const std::string path = WriteSample(vertical ? "v" : "h", vertical);
        ASSERT_TRUE(Start({path}));
        CMainFrame* frame = m_pApp->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->IsVerticalWriting(), vertical ? TRUE : FALSE);
        frame->SetWindowPos(nullptr, 0, 0, 1100, 760, SWP_NOZORDER);
        AfxPumpMessages();
        m_pApp->RunIdle();
        AfxPumpMessages();
        const std::string png =
            m_folder + (vertical ? "main_window_vertical.png" : "main_window_horizontal.png");
        ASSERT_TRUE(AfxSaveWindowImage(frame, png.c_str()));
        QImage image(QString::fromStdString(png));
        EXPECT_EQ(image.width(), frame->GetWidget()->width());
        // The first column of a vertical sheet is on the right, and so is the thumb; the
        // horizontal sheet is narrower than the window and has no horizontal bar.
        const ThumbInGroove h = HorizontalThumb(frame->GetActiveView());
        EXPECT_EQ(vertical, !h.groove.isEmpty());
        if (vertical) {
            EXPECT_GE(h.thumb.right(), h.groove.right() - 1);
            EXPECT_GT(h.thumb.left(), h.groove.left());
        }
        Finish();
    }
}

// The progress window while Word saves the sheet, to look at: the program's caption, the
// message and the bar at its end.
TEST_F(AppTest, WordExportProgressScreenshot) {
    const std::string path = WriteSample("h");
    ASSERT_TRUE(Start({path}));
    CTolvaDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    CRecordingServer word;
    AddWordClasses(word);
    word.RegisterAs("Word.Application", u"Application");
    const std::string png = m_folder + "word_export_progress.png";
    QString title, message;
    word.Watch("Document.SaveAs", [&](const std::vector<const VARIANT*>&) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w == m_pApp->GetMainFrame()->GetWidget() || !w->findChild<QProgressBar*>())
                continue;
            title = w->windowTitle();
            for (QLabel* l : w->findChildren<QLabel*>())
                if (!l->text().isEmpty()) message = l->text();
            EXPECT_TRUE(w->grab().save(QString::fromStdString(png)));
        }
    });
    EXPECT_EQ(doc->ExportWord(nullptr, (m_folder + "out.docx").c_str()), 1);
    EXPECT_EQ(title.toStdString(), "Lumvik　数学 - 問題作成エディタ");
    EXPECT_EQ(message.toStdString(), "ワードへ変換中です．．．\n\nしばらくお待ち下さい．．．");
    EXPECT_TRUE(QImage(QString::fromStdString(png)).width() > 0);
    AfxRegisterAutomationFactory("Word.Application", nullptr);
    Finish();
}

} // namespace
