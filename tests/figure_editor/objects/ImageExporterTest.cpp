// Saving a figure picture through the save dialog, with scripted UI services that choose the
// dialog's filter too.
#include "figure_editor/objects/ImageExporter.h"

#include "platform/afxwin/FileDialog.h"
#include "platform/afxwin/ScriptedUiServices.h"
#include "platform/imaging/Imaging.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>

namespace {

// Runs CImageExporter against a scripted save dialog and checks the files and messages that
// result. A test queues a path and a filter number, the exporter opens its dialog, and the
// override answers from the queue while noting the title, filters and mode it was shown. The
// fixture installs these services, empties a folder and paints a small bitmap before each test.
// Written files are then loaded again to learn their real format and size, and failures are read
// from the recorded message boxes.
class CExportUi : public CScriptedUiServices {
public:
    void Choose(const std::string& path, DWORD nFilterIndex) { m_answers.push_back({path, nFilterIndex}); }
    // With nothing queued the base class answers, which is how a scripted cancel gets through.
    INT_PTR RunFileDialog(CFileDialog& dialog) override {
        m_title = dialog.m_ofn.lpstrTitle ? dialog.m_ofn.lpstrTitle : "";
        m_filters = dialog.GetFilters();
        m_bSave = !dialog.m_bOpenFileDialog;
        if (m_answers.empty()) return CScriptedUiServices::RunFileDialog(dialog);
        // Copied, not referenced, because pop_front destroys the element before its path is used.
        const auto answer = m_answers.front();
        m_answers.pop_front();
        // The filter number counts from 1, so 1 selects m_filters[0], the JPEG entry.
        dialog.SetResult({CString(answer.first.c_str())}, answer.second);
        // The base class is bypassed on this path, so the request is logged here by hand.
        m_requests.push_back(
            {CRequest::FileDialog, CString(), CString(), dialog.m_ofn.Flags, 0, CString(), IDOK});
        return IDOK;
    }
    CString m_title;
    std::vector<std::pair<CString, CString>> m_filters;
    bool m_bSave = false;

private:
    std::deque<std::pair<std::string, DWORD>> m_answers;
};

struct ExporterTest : ::testing::Test {
    void SetUp() override {
        AfxSetUiServices(&ui);
        const char* tmp = std::getenv("QM_TEST_TMP");
        // A folder of each test's own: the tests run side by side and empty it first.
        folder = std::string(tmp ? tmp : "/tmp") + "/image_export_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        // Files left by an earlier run would spoil the cancel test, which expects an empty folder.
        QDir(QString::fromStdString(folder)).removeRecursively();
        QDir().mkpath(QString::fromStdString(folder));
        // A 40 x 30 picture of the screen's depth with one red pixel.
        HDC screen = GetDC(nullptr);
        bitmap.Attach(CreateCompatibleBitmap(screen, 40, 30));
        ReleaseDC(nullptr, screen);
        CDC mem;
        mem.CreateCompatibleDC(nullptr);
        CBitmap* old = mem.SelectObject(&bitmap);
        mem.PatBlt(0, 0, 40, 30, WHITENESS);
        mem.SetPixel(3, 4, RGB(255, 0, 0));
        // A bitmap can be selected into only one device context at a time, so it is released here
        // before the exporter gets it.
        mem.SelectObject(old);
    }
    // The services are a member of the fixture and die with it, so the global pointer must be
    // cleared first.
    void TearDown() override { AfxSetUiServices(nullptr); }

    // The file's format as the kit reads it, with its size; 0 when it cannot be read.
    int ReadBack(const std::string& path, int* w = nullptr, int* h = nullptr) {
        IMAGE_BITMAP b{};
        IMAGE_FILE_INFO info;
        // On failure the sizes stay as the caller set them; starting from 0 makes the size checks
        // fail as well.
        if (ImageLoadFile(path.c_str(), &b, 0, IMAGE_ORDER_BGR, nullptr, &info) != IMAGE_SUCCESS) return 0;
        if (w) *w = ImageBitmapWidth(&b);
        if (h) *h = ImageBitmapHeight(&b);
        ImageFreeBitmap(&b);
        return info.Format;
    }

    CExportUi ui;
    std::string folder;
    CBitmap bitmap;
};

TEST_F(ExporterTest, TheChosenFilterGivesTheFormat) {
    const struct {
        const char* name;
        DWORD filter;
        const char* written;
        int format;
    } cases[] = {
        {"figure.png", 2, "figure.png", IMAGE_FORMAT_PNG},
        {"figure.jpeg", 1, "figure.jpeg", IMAGE_FORMAT_JPEG},
        {"plain", 1, "plain.jpg", IMAGE_FORMAT_JPEG},
        {"plain", 2, "plain.png", IMAGE_FORMAT_PNG},
        {"plain", 3, "plain.bmp", IMAGE_FORMAT_BMP},
        {"odd.bmp", 2, "odd.bmp", IMAGE_FORMAT_PNG},
    };
    // A bare name gets its extension from the filter: "plain" with filter 3 becomes plain.bmp. A
    // name that has one keeps it, and the filter still decides the contents, so odd.bmp holds a
    // PNG.
    for (const auto& c : cases) {
        ui.Choose(folder + c.name, c.filter);
        EXPECT_TRUE(CImageExporter().SaveImage(nullptr, &bitmap)) << c.name;
        int w = 0, h = 0;
        EXPECT_EQ(ReadBack(folder + c.written, &w, &h), c.format) << c.written;
        EXPECT_EQ(w, 40);
        EXPECT_EQ(h, 30);
    }
    EXPECT_TRUE(ui.m_bSave);
    EXPECT_STREQ(ui.m_title, CString(u"名前を付けて保存"));
    ASSERT_EQ(ui.m_filters.size(), 3u);
    EXPECT_STREQ(ui.m_filters[0].first, CString(u"JPEG 形式 ( *.jpg ; *.jpeg )"));
    EXPECT_STREQ(ui.m_filters[1].first, CString(u"PNG 形式 ( *.png )"));
    EXPECT_STREQ(ui.m_filters[2].first, CString(u"BMP 形式 ( *.bmp )"));
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0);

    // The pixels travel: the red pixel of the picture is red in the PNG.
    EXPECT_EQ(QImage(QString::fromStdString(folder + "figure.png")).pixel(3, 4) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(ExporterTest, ACancelShowsNothing) {
    // Nothing is queued with Choose, so the dialog falls through to the base class and its cancel.
    ui.CancelFileDialog();
    EXPECT_FALSE(CImageExporter().SaveImage(nullptr, &bitmap));
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0);
    EXPECT_TRUE(QDir(QString::fromStdString(folder)).isEmpty());
}

TEST_F(ExporterTest, AFailedSaveTellsTheCodeAndTheName) {
    // SetUp creates only the test's own folder, so the "missing" directory does not exist and the
    // write fails.
    const std::string path = folder + "missing/figure.png";
    ui.Choose(path, 2);
    EXPECT_FALSE(CImageExporter().SaveImage(nullptr, &bitmap));
    const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
    ASSERT_NE(box, nullptr);
    CString want;
    // The message names the error code first and then the full path as chosen.
    want.Format(CString(u"ｴﾗｰ %d ｲﾒｰｼﾞﾌｧｲﾙの保存に失敗 %s."), IMAGE_ERROR_FILE_WRITE, path.c_str());
    EXPECT_STREQ(box->text, want);
    EXPECT_STREQ(box->caption, CString(u"ｴﾗｰ"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));

    // A picture that cannot be read is reported the same way when it is saved.
    CBitmap none;
    // The folder exists this time, so the failure comes from the bitmap, which has nothing
    // attached.
    ui.Choose(folder + "empty.png", 2);
    EXPECT_FALSE(CImageExporter().SaveImage(nullptr, &none));
    // One box for each of the two failed saves.
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 2);
}

} // namespace
