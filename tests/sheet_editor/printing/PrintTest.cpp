// Printing the sample sheet to PDF through the print dialog: its pages on the sheet's paper, one
// page alone, the paper table, and the screen's layout untouched. The pages are rendered to
// <build>/tests/sheet_editor/printing/printed_page-N.png for a look.
#include <QApplication>
#include <QFile>
#include <QImage>

#include "platform/afxwin/print/PreviewView.h"
#include "sheet_editor/view/TolvaPvView.h"
#include "tests/platform/gdi/PdfTestUtil.h"
#include "tests/sheet_editor/document/DocumentTestUtil.h"
#include "tests/sheet_editor/view/ViewTestUtil.h"
#include "tests/sheet_editor/view/ViewWindowTest.h"

#include <cmath>
#include <vector>

namespace {

using pdftest::PdfInfo;

PdfInfo ReadPdfInfo(const std::string& file) {
    return pdftest::ReadPdfInfo(QString::fromStdString(file));
}

// A PDF point is 1/72 inch, so 210 mm gives about 595.3 points and 297 mm about 841.9.
double Points(int mm) {
    return mm / 25.4 * 72.0;
}

// Page n of the PDF as an image at 40 dots per inch, written to <name>.png.
QImage RenderPage(const std::string& pdf, int page, const std::string& name) {
    return pdftest::RenderPdfPage(QString::fromStdString(pdf), page, 40, QString::fromStdString(name));
}

// Counts the pixels darker than mid-grey. White paper and the pale edges of smoothed text do not
// count, so a blank page gives 0 and the tests can ask for a minimum of ink.
int InkPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++n;
    return n;
}

class Printing : public viewtest::ViewWindowTest {
protected:
    void SetUp() override {
        ViewWindowTest::SetUp();
        AfxSetUiServices(&m_ui);
        // The printer defaults are global and keep the last job's paper and output file. They are
        // reset here so that no test prints with what another one chose.
        AfxGetPrinterDefaults() = CPrinterDefaults();
    }

    // The print dialog as a person fills it: the PDF printer, the file, and the pages.
    void AnswerPrintDialog(const std::string& pdf, int from = 0, int to = 0,
                           const char* screenshot = nullptr) {
        // The lambda runs later, when the command opens the dialog and this method has returned,
        // so it captures by copy. The path is copied as a string, but `screenshot` is copied only
        // as a pointer and must still be valid then; a string literal is.
        m_ui.AnswerModal(IDOK, [=](CWnd& dlg) {
            // Each box's text is typed over what the dialog remembered.
            auto type = [&](int id, const QString& text) {
                QWidget* edit = dlg.GetDlgItem(id)->GetWidget();
                // Ctrl+A selects the old text so that the first key replaces it. Without it the
                // new path would be joined to the remembered one.
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, text);
            };
            type(IDC_PD_FILE, QString::fromStdString(pdf));
            // With `from` at 0 the page choice is left as the dialog opened, which prints the
            // whole sheet.
            if (from > 0) {
                QTest::mouseClick(dlg.GetDlgItem(IDC_PD_PAGES)->GetWidget(), Qt::LeftButton);
                type(IDC_PD_FROM, QString::number(from));
                type(IDC_PD_TO, QString::number(to));
            }
            if (screenshot) AfxSaveWindowImage(&dlg, screenshot);
        });
    }
    void Command(UINT id) { view->SendMessage(WM_COMMAND, id, 0); }

    // Where every paragraph and its boxes stand.
    std::vector<RECT> Layout() {
        // The rectangles go into one flat list, each paragraph followed by its direct children, so
        // two layouts compare with a single ==. Boxes nested deeper are not in it.
        std::vector<RECT> all;
        for (CQMXMLNode* c : Sheet()->GetChildren()) {
            all.push_back(static_cast<CEditNode*>(c)->m_Layout.rcNode);
            for (CQMXMLNode* k : c->GetChildren()) all.push_back(static_cast<CEditNode*>(k)->m_Layout.rcNode);
        }
        return all;
    }

    doctest::CDocumentUi m_ui;
};

TEST_F(Printing, ThreePagesGoToAPdfOfTheSheetsPaperAndPageTwoAloneHoldsOnlyPageTwo) {
    OpenWindow();
    Open(3);
    ASSERT_EQ(Sheet()->m_nPageCount, 3);
    // Taken before printing, which lays the sheet out for another device; the same list is
    // compared once the job is done.
    const std::vector<RECT> before = Layout();
    const std::string all = m_folder + "all.pdf", second = m_folder + "second.pdf";
    AnswerPrintDialog(all, 0, 0, "print_dialog.png");
    Command(ID_FILE_PRINT);
    ASSERT_EQ(m_ui.Modals(), std::vector<std::string>{"CPrintDialog"});
    EXPECT_TRUE(m_ui.Messages().empty());
    const PdfInfo info = ReadPdfInfo(all);
    EXPECT_EQ(info.pages, 3);
    EXPECT_NEAR(info.w, Points(210), 1.0); // A4 portrait
    EXPECT_NEAR(info.h, Points(297), 1.0);
    EXPECT_EQ(Layout(), before); // the screen's layout is back

    AnswerPrintDialog(second, 2, 2);
    Command(ID_FILE_PRINT);
    EXPECT_EQ(ReadPdfInfo(second).pages, 1);
    std::vector<QImage> pages;
    for (int p = 1; p <= 3; ++p) pages.push_back(RenderPage(all, p, "printed_page-" + std::to_string(p)));
    const QImage alone = RenderPage(second, 1, "printed_page-2-alone");
    ASSERT_FALSE(alone.isNull());
    EXPECT_GT(InkPixels(alone), 500);
    // Both files are rendered at the same resolution, so the same page must match pixel for pixel.
    // The ink count rules out two blank pages being equal, and the two checks below rule out a
    // wrong page in the file.
    EXPECT_EQ(alone, pages[1]);
    EXPECT_NE(alone, pages[0]);
    EXPECT_NE(alone, pages[2]);
}

TEST_F(Printing, TheSheetsPaperChoosesThePrintersPaperByTheWritingDirection) {
    // The stored sizes are in hundredths of a millimetre: 18200 x 25700 is 182 x 257 mm, JIS B5.
    // In vertical writing the stored pair is read turned, so the same 18200 x 25700 that is B5
    // portrait in horizontal writing becomes B5 landscape.
    struct Case {
        SIZE stored;
        bool vertical;
        short code, orientation;
    } cases[] = {
        {{18200, 25700}, false, DMPAPER_B5, DMORIENT_PORTRAIT},
        {{25700, 18200}, false, DMPAPER_B5, DMORIENT_LANDSCAPE},
        {{21000, 29700}, false, DMPAPER_A4, DMORIENT_PORTRAIT},
        {{29700, 21000}, false, DMPAPER_A4, DMORIENT_LANDSCAPE},
        {{25700, 36400}, false, DMPAPER_B4, DMORIENT_PORTRAIT},
        {{36400, 25700}, false, DMPAPER_B4, DMORIENT_LANDSCAPE},
        {{25700, 18200}, true, DMPAPER_B5, DMORIENT_PORTRAIT},
        {{18200, 25700}, true, DMPAPER_B5, DMORIENT_LANDSCAPE},
        {{29700, 21000}, true, DMPAPER_A4, DMORIENT_PORTRAIT},
        {{21000, 29700}, true, DMPAPER_A4, DMORIENT_LANDSCAPE},
        {{36400, 25700}, true, DMPAPER_B4, DMORIENT_PORTRAIT},
        {{25700, 36400}, true, DMPAPER_B4, DMORIENT_LANDSCAPE},
        {{20000, 28000}, false, 0, 0}, // not in the table: the printer's own paper
    };
    for (const Case& c : cases) {
        // Both start at -1, a value no row expects. For the size that is not in the table, the
        // zeros then show that the function wrote its results and did not just leave them alone.
        short code = -1, orientation = -1;
        SheetPaperCode(c.stored, c.vertical, &code, &orientation);
        EXPECT_EQ(code, c.code) << c.stored.cx << " x " << c.stored.cy << " " << c.vertical;
        EXPECT_EQ(orientation, c.orientation) << c.stored.cx << " x " << c.stored.cy << " " << c.vertical;
    }
}

TEST_F(Printing, JisB4PrintsOnJisB4TurnedForVerticalWriting) {
    struct Case {
        bool vertical;
        double w, h; // mm
    } cases[] = {{false, 257, 364}, {true, 364, 257}};
    OpenWindow();
    for (const Case& c : cases) {
        Open(1, c.vertical);
        // The same stored pair: B4 portrait across, B4 landscape in vertical writing.
        Sheet()->SetPageSize(SIZE{25700, 36400});
        // The page size is changed directly on the sheet, so the view is told to update before the
        // job starts and before the page count is compared.
        view->OnUpdate(nullptr, 0, nullptr);
        const std::string pdf = m_folder + (c.vertical ? "b4v.pdf" : "b4h.pdf");
        AnswerPrintDialog(pdf);
        Command(ID_FILE_PRINT);
        const PdfInfo info = ReadPdfInfo(pdf);
        EXPECT_EQ(info.pages, Sheet()->m_nPageCount);
        // For horizontal writing, 257 x 364 mm is about 728.5 x 1031.8 points; for vertical
        // writing the two are exchanged. The table holds whole millimetres, so the cast to int
        // loses nothing.
        EXPECT_NEAR(info.w, Points((int)c.w), 1.0) << c.vertical;
        EXPECT_NEAR(info.h, Points((int)c.h), 1.0) << c.vertical;
        // The job leaves the paper it chose in the printer defaults, so the choice can be checked
        // apart from the size of the PDF page.
        const DEVMODEA& dm = AfxGetPrinterDefaults().devMode;
        EXPECT_EQ(dm.dmPaperSize, DMPAPER_B4);
        EXPECT_EQ(dm.dmOrientation, c.vertical ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
        if (c.vertical) RenderPage(pdf, 1, "printed_page-vertical-b4");
    }
}

TEST_F(Printing, WithoutASheetOrWithTheDialogCancelledNothingIsPrinted) {
    OpenWindow();
    Open(1);
    const std::string pdf = m_folder + "none.pdf";
    m_ui.AnswerModal(IDCANCEL);
    Command(ID_FILE_PRINT);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
    EXPECT_EQ(m_ui.Modals().size(), 1u);

    doc->DeleteContents();
    // The cancelled dialog above is still recorded. It has to be cleared, or the check below would
    // find it and not tell whether the second command opened one.
    m_ui.m_requests.clear();
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(m_ui.Modals().empty()); // no job, no dialog
}

TEST_F(Printing, PrintingWithoutTheDialogUsesThePrinterLastChosen) {
    OpenWindow();
    Open(2);
    const std::string pdf = m_folder + "direct.pdf";
    // The direct command shows no dialog in which a file could be typed, so the output comes from
    // the defaults, where an earlier print dialog would have left it.
    AfxGetPrinterDefaults().strOutput = pdf.c_str();
    Command(ID_FILE_PRINT_DIRECT);
    EXPECT_TRUE(m_ui.Modals().empty());
    EXPECT_EQ(ReadPdfInfo(pdf).pages, Sheet()->m_nPageCount);
}

TEST_F(Printing, AFileThatCannotBeWrittenGivesTheLibrarysMessage) {
    OpenWindow();
    Open(1);
    // The folder does not exist, so the file cannot be created whatever rights the tests run with.
    AnswerPrintDialog("/nonexistent/folder/out.pdf");
    Command(ID_FILE_PRINT);
    ASSERT_EQ(m_ui.Messages().size(), 1u);
    EXPECT_EQ(m_ui.Messages()[0], "印刷を開始できませんでした。");
}

// --- the preview ---

CTolvaPvView* OpenPreview() {
    // Window handles are widget pointers here, so each top-level widget can be looked up as a
    // window object. Widgets without one, or with one of another class, give null in the cast. A
    // closed preview may still be among the widgets and is passed over, so null means that no
    // preview is open.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* p = dynamic_cast<CTolvaPvView*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w)));
        if (p && !p->IsClosed()) return p;
    }
    return nullptr;
}

// The click may post messages instead of acting at once. They are pumped here so that a preview
// that closes or opens again has done so before the test looks.
void Click(CWnd* preview, UINT id) {
    QTest::mouseClick(preview->GetDlgItem((int)id)->GetWidget(), Qt::LeftButton);
    AfxPumpMessages();
}

// Pending painting is done first, so the image shows the current state. The fixed pixel format
// keeps the ink count independent of the format the grab returns.
QImage Shot(CWnd* preview, const char* name) {
    preview->UpdateWindow();
    const QImage image = preview->GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.save(QString(name) + ".png");
    return image;
}

TEST_F(Printing, PreviewShowsPagesAndReopensOnTheSamePageAfterPageSetup) {
    OpenWindow();
    Open(3);
    const std::vector<RECT> before = Layout();
    Command(ID_FILE_PRINT_PREVIEW);
    CTolvaPvView* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    // GetPageCount is the number of pages shown side by side, not the length of the sheet: it is 1
    // here although the sheet has 3 pages. GetCurrentPage counts from 1.
    EXPECT_EQ(preview->GetPageCount(), 1u);
    EXPECT_FALSE(view->IsWindowVisible()); // the preview takes its place
    // The page is drawn: white paper with the sheet's ink on it.
    const QImage one = Shot(preview, "print_preview_one_page");
    // The ink is counted inside the page's rectangle only. The dark text on the preview's buttons
    // would otherwise pass for a drawn page.
    const CRect paper = preview->GetPageRect(0);
    ASSERT_FALSE(paper.IsRectEmpty());
    EXPECT_GT(InkPixels(one.copy(paper.left, paper.top, paper.Width(), paper.Height())), 200);

    Click(preview, AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(preview->GetCurrentPage(), 2u);
    Click(preview, AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(preview->GetPageCount(), 2u);
    Shot(preview, "print_preview_two_pages");
    EXPECT_FALSE(preview->GetDlgItem(AFX_ID_PREVIEW_NEXT)->IsWindowEnabled()); // 2 and 3 of 3

    // Page setup from the preview: OK, and the preview opens again on page 2, two pages.
    m_ui.AnswerModal(IDOK);
    // Page setup closes this preview and opens a new one, so from here on the test works through
    // `again`. The old pointer is used only to compare addresses.
    Click(preview, ID_FILE_PAGE_SETUP);
    CTolvaPvView* again = OpenPreview();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, preview);
    EXPECT_EQ(again->GetCurrentPage(), 2u);
    EXPECT_EQ(again->GetPageCount(), 2u);
    // The restart flag must be down again, or the next ordinary preview would open on the
    // remembered page instead of the first.
    EXPECT_EQ(doc->m_bPreviewRestart, 0);

    Click(again, AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(OpenPreview(), nullptr);
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_EQ(Layout(), before);
}

TEST_F(Printing, APreviewWhoseViewWentClosesItself) {
    OpenWindow();
    Open(1);
    Command(ID_FILE_PRINT_PREVIEW);
    CTolvaPvView* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    CloseWindow();
    // The preview is made to paint and its messages are handled, which gives it the occasion to
    // notice that its view is gone and to close.
    preview->Invalidate(FALSE);
    preview->UpdateWindow();
    AfxPumpMessages();
    EXPECT_EQ(OpenPreview(), nullptr);
}

TEST_F(Printing, APreviewReopenedAfterPageSetupKeepsToTheNewPageCount) {
    OpenWindow();
    Open(1);
    // These three fields are what a page setup leaves for the next preview, set by hand here. Page
    // 5 no longer exists in the shorter sheet, so the preview must fall back to the last page.
    doc->m_bPreviewRestart = 1;
    doc->m_nPreviewPage = 5;
    doc->m_nPreviewPages = 1;
    Command(ID_FILE_PRINT_PREVIEW);
    // The flag was raised by hand, so it is also lowered by hand once the preview has read it.
    doc->m_bPreviewRestart = 0;
    CTolvaPvView* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetCurrentPage(), (UINT)Sheet()->m_nPageCount);
    Click(preview, AFX_ID_PREVIEW_CLOSE);
}

TEST_F(Printing, AScrolledSheetPrintsAndPreviewsAsTheSheetAtTheTop) {
    OpenWindow();
    Open(3);
    const std::string top = m_folder + "top.pdf", scrolled = m_folder + "scrolled.pdf";
    AnswerPrintDialog(top);
    Command(ID_FILE_PRINT);
    // To the last page, as the scroll bar takes a person there.
    for (int i = 0; i < 200; ++i) view->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    // Without this check the comparison would also pass if the sheet had never scrolled, since
    // both jobs would then start from the top.
    ASSERT_GT(Bar(SB_VERT).nPos, 0);
    AnswerPrintDialog(scrolled);
    Command(ID_FILE_PRINT);
    ASSERT_EQ(ReadPdfInfo(scrolled).pages, 3);
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const QImage page = RenderPage(scrolled, p, "printed_after_scrolling-" + std::to_string(p));
        EXPECT_GT(InkPixels(page), 500);
        // The reference pages go to the test's own folder, while those printed after scrolling are
        // kept beside the other images for a look. Equal pages mean that the scroll position has
        // not shifted the drawing.
        EXPECT_EQ(page, RenderPage(top, p, m_folder + "top-" + std::to_string(p)));
    }

    Command(ID_FILE_PRINT_PREVIEW);
    CTolvaPvView* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const QImage shown = Shot(preview, "print_preview_after_scrolling");
    const CRect paper = preview->GetPageRect(0);
    EXPECT_GT(InkPixels(shown.copy(paper.left, paper.top, paper.Width(), paper.Height())), 200);
    Click(preview, AFX_ID_PREVIEW_CLOSE);
}

} // namespace
