// The preview: the library's picture of a print file in the viewer, the notice pictures, the
// scrolling by the scroll bars, the wheel and the keys, the library's loading and its failures,
// and the detail view.
#include "tests/question_search/SearchTestUtil.h"

#include "question_search/MDlgPreview.h"
#include "tests/storage/support/SampleFiles.h"

#include <filesystem>

namespace {

std::string Pictures(const char* name) {
    std::filesystem::create_directories(QM_WIZARD_PICTURES);
    return std::string(QM_WIZARD_PICTURES) + "/" + name;
}

using searchtest::ImageOf;
using searchtest::Ink;

class PreviewTest : public searchtest::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, 0));
        const std::string folder = Tmp("sheet") + "/";
        std::filesystem::create_directories(folder);
        sheet = storagetest::WriteSample(folder, printsample::SampleSheet(2), "preview.qmp", 80, 60);
    }
    void TearDown() override {
        host.DestroyWindow();
        SearchTest::TearDown();
    }
    void Make(QmpViewer& viewer, const CRect& rect = CRect(10, 10, 310, 210)) {
        viewer.SetLibraryFolder(QM_TOLVAPV_FOLDER);
        ASSERT_TRUE(viewer.Create(252, rect, &host));
    }
    CWnd host;
    std::string sheet;
};

} // namespace

TEST_F(PreviewTest, ViewerShowsThePageWithInkWhereItsTextStands) {
    QmpViewer viewer;
    Make(viewer);
    EXPECT_EQ(viewer.GetShownBitmap(), nullptr); // nothing to show yet
    viewer.ShowFile(sheet.c_str());
    const QImage page = ImageOf(viewer.GetShownBitmap());
    ASSERT_FALSE(page.isNull());
    // A4 at 96 dots per inch, portrait.
    EXPECT_NEAR(page.width(), 794, 3);
    EXPECT_NEAR(page.height(), 1123, 3);
    // The margins are paper (the question marks stand in the left one); the first question's
    // lines stand in the top part of the page.
    EXPECT_EQ(Ink(page, QRect(0, 0, page.width(), 20)), 0);
    EXPECT_EQ(Ink(page, QRect(page.width() - 40, 0, 40, page.height())), 0);
    EXPECT_EQ(Ink(page, QRect(0, page.height() - 40, page.width(), 40)), 0);
    EXPECT_GT(Ink(page, QRect(0, 0, page.width(), page.height() / 3)), 500);
    EXPECT_TRUE(page.save(Pictures("preview_page.png").c_str()));
    EXPECT_TRUE(AfxSaveWindowImage(&viewer, Pictures("preview_viewer.png").c_str()));

    // A sheet in vertical writing previews as the sheet view shows it: the page turned, its
    // lines standing from the right edge leftwards.
    printsample::CSampleSheet down = printsample::SampleSheet(1);
    down.builder.m_vertical = true;
    viewer.ShowFile(storagetest::WriteSample(Tmp("sheet") + "/", down, "down.qmp", 80, 60).c_str());
    const QImage turned = ImageOf(viewer.GetShownBitmap());
    ASSERT_FALSE(turned.isNull());
    EXPECT_NEAR(turned.width(), 1123, 3);
    EXPECT_NEAR(turned.height(), 794, 3);
    EXPECT_GT(Ink(turned, QRect(turned.width() * 2 / 3, 0, turned.width() / 3, turned.height())), 500);
    EXPECT_EQ(Ink(turned, QRect(0, 0, turned.width() / 3, turned.height())), 0);
    EXPECT_EQ(Ink(turned, QRect(0, turned.height() - 40, turned.width(), 40)), 0);
    EXPECT_TRUE(turned.save(Pictures("preview_page_vertical.png").c_str()));

    viewer.ShowFile(nullptr);
    EXPECT_EQ(viewer.GetShownBitmap(), nullptr);
    EXPECT_EQ(viewer.GetImageRect(), CRect(0, 0, 0, 0));
}

namespace {

// The columns of ink in the right half of a turned page between its margins, from the right:
// each the span of x that holds ink, apart from the next by blank paper.
std::vector<QRect> InkColumns(const QImage& page, int margin) {
    std::vector<QRect> columns;
    QRect open;
    for (int x = page.width() - 1; x >= page.width() / 2; --x) {
        int top = -1, bottom = -1;
        for (int y = margin; y < page.height() - margin; ++y)
            if (qGray(page.pixel(x, y)) < 200) {
                if (top < 0) top = y;
                bottom = y;
            }
        if (top >= 0)
            open |= QRect(x, top, 1, bottom - top + 1);
        else if (!open.isNull())
            columns.push_back(open), open = QRect();
    }
    if (!open.isNull()) columns.push_back(open);
    return columns;
}

// The run drawn down the page by the drawing layer itself, as the sheet draws a line in vertical
// writing (escapement 2700) at 36 pt on the screen: the box of its ink.
QRect DirectRunInk(const char16_t* face, const std::u16string& text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(200, 300, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 200, 300, WHITENESS);
    LOGFONTW lf{};
    lf.lfHeight = -48;
    lf.lfEscapement = lf.lfOrientation = 2700;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::char_traits<char16_t>::copy(reinterpret_cast<char16_t*>(lf.lfFaceName), face,
                                     std::char_traits<char16_t>::length(face));
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 100, 10, reinterpret_cast<LPCWSTR>(text.c_str()), (int)text.size());
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    const QImage image = ImageOf(bitmap);
    DeleteObject(bitmap);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST_F(PreviewTest, VerticalRunsStandAsTheDrawingLayerSetsThem) {
    // Two lines of the same strokes down a vertical page: the first in the vertical form of the
    // face, whose full-width characters stand upright (a row of short bars across the line), the
    // second in the plain face, whose characters lie on their sides (one bar along the line).
    const std::u16string strokes = u"一一一一";
    printsample::CPrintFileBuilder b;
    b.m_vertical = true;
    b.m_program = u"Ulmarc";
    b.m_info = u"[0]1,2";
    printsample::CPartWriter text;
    text.Text(strokes, u"font-family=\"@ＭＳ 明朝\" font-size=\"36pt\"").EndLine();
    text.Text(strokes, u"font-family=\"ＭＳ 明朝\" font-size=\"36pt\"").EndLine();
    b.Part(1, 0, 1, text);
    b.m_ids.push_back({{1, 1, 0, 0, 0, 0}, 2001, 0, 0});
    printsample::CSampleSheet strokesSheet{b, {}};

    QmpViewer viewer;
    Make(viewer);
    viewer.ShowFile(storagetest::WriteSample(Tmp("sheet") + "/", strokesSheet, "strokes.qmp").c_str());
    const QImage page = ImageOf(viewer.GetShownBitmap());
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(page.save(Pictures("preview_page_vertical_strokes.png").c_str()));
    const std::vector<QRect> columns = InkColumns(page, 40);
    ASSERT_EQ(columns.size(), 2u);
    const QRect upright = DirectRunInk(u"@ＭＳ 明朝", strokes),
                sideways = DirectRunInk(u"ＭＳ 明朝", strokes);
    ASSERT_GT(upright.width(), 3 * sideways.width()); // the measure tells the two apart
    // The preview's lines are as wide and as long as the layer draws those runs.
    EXPECT_NEAR(columns[0].width(), upright.width(), 1);
    EXPECT_NEAR(columns[0].height(), upright.height(), 2);
    EXPECT_NEAR(columns[1].width(), sideways.width(), 1);
    EXPECT_NEAR(columns[1].height(), sideways.height(), 2);
}

TEST_F(PreviewTest, DamagedFileGivesTheImageMessage) {
    const std::string bad = Tmp("bad.qmp");
    storagetest::WriteBytes(bad, "\xFF\xFE<\0p\0r\0");
    // A page far beyond any paper: refused before a bitmap of its size is made.
    std::ifstream in(sheet, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string text((const char16_t*)(bytes.data() + 2), (bytes.size() - 2) / 2);
    for (size_t at = text.find(u"page-width=\""); at != std::u16string::npos;
         at = text.find(u"page-width=\"", at + 1))
        text.replace(at, text.find(u'"', at + 12) - at + 1, u"page-width=\"99999mm\"");
    const std::string huge = Tmp("sheet/huge.qmp");
    storagetest::WriteUtf16File(huge, text);
    QmpViewer viewer;
    Make(viewer);
    for (const std::string& path : {bad, Tmp("missing.qmp"), huge}) {
        try {
            viewer.ShowFile(path.c_str());
            ADD_FAILURE() << path;
        } catch (QmpViewerException& e) {
            EXPECT_EQ(e.GetCode(), 1);
            e.ShowMessage();
        }
        EXPECT_EQ(viewer.GetShownBitmap(), nullptr);
    }
    const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, CString(u"プレビューイメージの作成に失敗しました。"));
    EXPECT_EQ(box->caption, CString("Lumvik"));
}

TEST_F(PreviewTest, NoticePicturesAcrossAndDown) {
    for (BOOL vertical : {FALSE, TRUE}) {
        QmpViewer viewer;
        viewer.SetVertical(vertical);
        Make(viewer, CRect(10, 10, 390, 290));
        viewer.ShowUnregisteredNotice();
        EXPECT_EQ(viewer.GetImageRect(), vertical ? CRect(0, 0, 50, 300) : CRect(0, 0, 300, 50));
        const QImage notice = ImageOf(viewer.GetShownBitmap());
        EXPECT_GT(Ink(notice, notice.rect().adjusted(2, 2, -2, -2)), 200) << vertical; // its text
        EXPECT_TRUE(notice.save(Pictures(vertical ? "notice_down.png" : "notice_across.png").c_str()));
        EXPECT_TRUE(AfxSaveWindowImage(
            &viewer, Pictures(vertical ? "viewer_notice_down.png" : "viewer_notice_across.png").c_str()));
        viewer.ShowFile(nullptr); // the notice goes with its own object
        EXPECT_EQ(viewer.GetShownBitmap(), nullptr);
    }
}

TEST_F(PreviewTest, ScrollingByBarsWheelAndKeys) {
    QmpViewer viewer;
    Make(viewer);
    viewer.ShowFile(sheet.c_str());
    CRect client;
    viewer.GetClientRect(&client);
    const CRect image = viewer.GetImageRect();
    const int maxX = image.Width() - client.Width(), maxY = image.Height() - client.Height();
    ASSERT_GT(maxX, 100);
    ASSERT_GT(maxY, 100);
    auto h = [&](UINT code, UINT pos = 0) { viewer.SendMessage(WM_HSCROLL, MAKEWPARAM(code, pos), 0); };
    auto v = [&](UINT code, UINT pos = 0) { viewer.SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos), 0); };
    struct Case {
        const char* what;
        std::function<void()> act;
        CPoint expected;
    } cases[] = {
        {"line down", [&] { v(SB_LINEDOWN); }, {0, 20}},
        {"line right", [&] { h(SB_LINERIGHT); }, {20, 20}},
        {"page down", [&] { v(SB_PAGEDOWN); }, {20, 20 + client.Height()}},
        {"page left clamps at 0", [&] { h(SB_PAGELEFT); }, {0, 20 + client.Height()}},
        {"thumb beyond the range", [&] { h(SB_THUMBPOSITION, 5000); }, {maxX, 20 + client.Height()}},
        {"line right at the end", [&] { h(SB_LINERIGHT); }, {maxX, 20 + client.Height()}},
        {"end of scroll keeps", [&] { v(SB_ENDSCROLL); }, {maxX, 20 + client.Height()}},
        {"top", [&] { v(SB_TOP); }, {maxX, 0}},
        {"bottom", [&] { v(SB_BOTTOM); }, {maxX, maxY}},
        {"track", [&] { v(SB_THUMBTRACK, 300); }, {maxX, 300}},
        {"wheel 60 does not move",
         [&] { viewer.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0); },
         {maxX, 300}},
        {"wheel 240 moves 120 up",
         [&] { viewer.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0); },
         {maxX, 180}},
        {"wheel down",
         [&] { viewer.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0); },
         {maxX, 240}},
        {"key up", [&] { QTest::keyClick(viewer.GetWidget(), Qt::Key_Up); }, {maxX, 220}},
        {"key left", [&] { QTest::keyClick(viewer.GetWidget(), Qt::Key_Left); }, {maxX - 20, 220}},
        {"space", [&] { QTest::keyClick(viewer.GetWidget(), Qt::Key_Space); }, {maxX - 20, 240}},
        {"shift space",
         [&] { QTest::keyClick(viewer.GetWidget(), Qt::Key_Space, Qt::ShiftModifier); },
         {maxX - 20, 220}},
        {"home", [&] { QTest::keyClick(viewer.GetWidget(), Qt::Key_Home); }, {0, 0}},
    };
    viewer.SetFocus();
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(viewer.GetScrollPosition(), c.expected) << c.what;
        EXPECT_EQ(viewer.GetScrollPos(SB_VERT), c.expected.y) << c.what;
    }
    // Enlarged while at the bottom right: the image's far edges stay at the window's far edges.
    v(SB_BOTTOM);
    h(SB_RIGHT);
    viewer.MoveWindow(10, 10, 400, 280);
    CRect bigger;
    viewer.GetClientRect(&bigger);
    EXPECT_EQ(viewer.GetScrollPosition(),
              CPoint(image.Width() - bigger.Width(), image.Height() - bigger.Height()));
}

TEST_F(PreviewTest, VerticalFlagKeepsTheRightEdge) {
    // A picture narrower than the window stands against its right edge; scrolling is impossible.
    QmpViewer narrow;
    narrow.SetVertical(TRUE);
    Make(narrow, CRect(0, 0, 200, 360));
    narrow.ShowUnregisteredNotice();
    EXPECT_EQ(narrow.GetScrollPosition(), CPoint(0, 0));
    narrow.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
    EXPECT_EQ(narrow.GetScrollPosition(), CPoint(0, 0));
    const QImage shot = narrow.GetWidget()->grab().toImage();
    CRect client;
    narrow.GetClientRect(&client);
    EXPECT_EQ(Ink(shot, QRect(0, 0, client.Width() / 2, client.Height())), 0); // the left half is empty
    EXPECT_TRUE(narrow.GetWidget()->grab().save(Pictures("viewer_vertical.png").c_str()));
    narrow.DestroyWindow();

    // A wide picture starts at its right end and keeps the right edge in place on a resize.
    QmpViewer wide;
    wide.SetVertical(TRUE);
    Make(wide, CRect(0, 0, 300, 200));
    wide.ShowFile(sheet.c_str());
    CRect c1;
    wide.GetClientRect(&c1);
    const int right = wide.GetImageRect().Width();
    EXPECT_EQ(wide.GetScrollPosition().x + c1.Width(), right);
    wide.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 200), 0);
    wide.MoveWindow(0, 0, 360, 200);
    CRect c2;
    wide.GetClientRect(&c2);
    EXPECT_EQ(wide.GetScrollPosition().x + c2.Width(), 200 + c1.Width());
}

TEST_F(PreviewTest, LibraryIsSharedAndAMissingOneIsReported) {
    {
        QmpViewer first, second;
        Make(first);
        Make(second, CRect(0, 0, 100, 100));
        EXPECT_EQ(QmpViewer::GetLibraryUseCount(), 2);
        first.DestroyWindow();
        EXPECT_TRUE(QmpViewer::IsLibraryLoaded());
        EXPECT_EQ(QmpViewer::GetLibraryUseCount(), 1);
    }
    EXPECT_FALSE(QmpViewer::IsLibraryLoaded());
    EXPECT_EQ(QmpViewer::GetLibraryUseCount(), 0);

    // No library in the folder, or a file that is none: the system's text under "Error", then
    // the viewer is not made and the caller shows code 0.
    std::filesystem::create_directories(Tmp("empty"));
    std::filesystem::create_directories(Tmp("broken"));
    storagetest::WriteBytes(Tmp("broken") + "/libtolvapv.so", "not a library");
    for (const std::string& folder : {Tmp("empty"), Tmp("broken"), std::string("relative")}) {
        ui.m_requests.clear();
        QmpViewer viewer;
        viewer.SetLibraryFolder(folder.c_str());
        try {
            viewer.Create(252, CRect(0, 0, 100, 100), &host);
            ADD_FAILURE() << folder;
        } catch (QmpViewerException& e) {
            EXPECT_EQ(e.GetCode(), 0);
            e.ShowMessage();
        }
        EXPECT_EQ(viewer.GetSafeHwnd(), nullptr);
        EXPECT_EQ(QmpViewer::GetLibraryUseCount(), 0);
        ASSERT_EQ(ui.m_requests.size(), 2u) << folder;
        EXPECT_EQ(ui.m_requests[0].caption, CString("Error"));
        EXPECT_EQ(ui.m_requests[1].text, CString(u"TolvaPV.dll の読込に失敗しました。"));
    }
    EXPECT_EQ(QmpViewerException(7).MessageOf(7), CString(u"プレビュー作成中にエラーが発生しました。"));
}

TEST_F(PreviewTest, DetailViewShowsTheFileAndRemembersWhereItWas) {
    Install(false); // the preview library in the installation folder with it
    CPathManager::GetInstance()->ReadInstPath();
    CMDlgPreview detail(&host);
    detail.CreatePreviewSelection();
    ASSERT_TRUE(detail.GetPreviewSelection());
    detail.SetFilePath(sheet.c_str());
    CRect first;
    ui.AnswerModal(IDOK, [&](CWnd& dlg) {
        Settle(dlg);
        CRect hostRect, r;
        host.GetWindowRect(&hostRect);
        dlg.GetWindowRect(&first);
        EXPECT_EQ(first.left, hostRect.left + 10);
        EXPECT_EQ(first.right, hostRect.right - 10);
        QmpViewer& viewer = detail.GetViewer();
        ASSERT_TRUE(viewer.GetShownBitmap());
        CRect client, view, button;
        dlg.GetClientRect(&client);
        viewer.GetWindowRect(&view);
        dlg.ScreenToClient(&view);
        EXPECT_EQ(view, CRect(0, 0, client.Width(), client.Height() - 50));
        dlg.GetDlgItem(IDOK)->GetWindowRect(&button);
        dlg.ScreenToClient(&button);
        EXPECT_EQ(button.TopLeft(), CPoint(client.Width() - 120, client.Height() - 35));
        EXPECT_EQ(CWnd::GetFocus(), &viewer);
        MINMAXINFO mmi{};
        dlg.SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
        EXPECT_EQ(mmi.ptMinTrackSize.x, 320);
        EXPECT_EQ(mmi.ptMinTrackSize.y, 240);
        EXPECT_TRUE(AfxSaveWindowImage(&dlg, Pictures("detail_view.png").c_str()));
        dlg.MoveWindow(first.left + 5, first.top + 5, 500, 380);
    });
    detail.DoModal();
    ui.AnswerModal(IDOK, [&](CWnd& dlg) {
        Settle(dlg);
        CRect again;
        dlg.GetWindowRect(&again);
        EXPECT_EQ(again.Width(), 500);
        EXPECT_EQ(again.left, first.left + 5);
    });
    detail.DoModal();
}
