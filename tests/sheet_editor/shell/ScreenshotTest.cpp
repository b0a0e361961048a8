#include "tests/sheet_editor/shell/AppTestUtil.h"

#include <QImage>

namespace {

using apptest::AppTest;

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
        const std::string png = m_folder + (vertical ? "main_window_vertical.png" : "main_window_horizontal.png");
        ASSERT_TRUE(AfxSaveWindowImage(frame, png.c_str()));
        QImage image(QString::fromStdString(png));
        EXPECT_EQ(image.width(), frame->GetWidget()->width());
        Finish();
    }
}

} // namespace
