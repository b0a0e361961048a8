/*
 * Runs the page setup sheet in scripted modal sessions and checks what its pages show, refuse and
 * hand back. A test fills the public members of the pages, queues a callback with the ui fixture
 * and calls DoModal, which runs the callback while the sheet is open; the members are read again
 * once DoModal returns. The callback must therefore be queued first. Controls are reached by id,
 * and spacings are typed in points but kept in units.
 */
#include "model/core/Units.h"
#include "platform/gdi/FixedDevice.h"
#include "sheet_editor/shell/PageSetupSheet.h"
#include "tests/gui/DialogTestUtil.h"

#include <string>
#include <vector>

using namespace dialogtest;

namespace {

// The cast is unchecked, so w must be the sheet itself, as the modal callbacks receive it, and not
// one of its pages.
CPropertySheet& Sheet(CWnd& w) {
    return static_cast<CPropertySheet&>(w);
}

// Follows the active page, so callers ask again after SetActivePage instead of keeping the
// reference.
CPropertyPage& Page(CWnd& w) {
    return *Sheet(w).GetActivePage();
}

// A picture as plain pixels, to compare pictures of any format.
QImage Pixels(HBITMAP bitmap) {
    // A missing bitmap gives a null image. Resource converts to RGB32 as well, because QImage's
    // equality also compares formats.
    const QImage* image = bitmap ? GetBitmapImage(bitmap) : nullptr;
    return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

QImage Resource(UINT id) {
    return AfxLoadBitmapImage(id).convertToFormat(QImage::Format_RGB32);
}

bool Ended(CWnd& w) {
    return Sheet(w).IsModalEnded() != FALSE;
}

// A document that records what the field page asks of it; it knows nothing of the page.
struct CFakeDocument {
    // Kept in call order; a passed window would show as +parent and break the expected list.
    std::vector<std::string> calls;
    void EditAnswerDisplay(CWnd* parent) { calls.push_back(parent ? "answers+parent" : "answers"); }
    void EditNameField(CWnd* parent) { calls.push_back(parent ? "names+parent" : "names"); }
    void ResetFieldSizes() { calls.push_back("reset"); }
};

} // namespace

// Paper is shown as a list entry plus an orientation and rebuilt from both on OK. Entry 0 is 210 x
// 297, entry 1 is 257 x 364 and entry 2 is 182 x 257, swapped for orientation 1. So 364 x 257
// opens as entry 1 turned, and choosing orientation 0 gives 257 x 364.
TEST_F(AfxTest, PageSetupPaperAndOrientation) {
    struct Case {
        int width, height;
        int index, orientation; // shown
        // Negative leaves the control alone. That is how 200 x 280, which matches no entry, comes
        // back as 210 x 297: entry 0 was shown and read.
        int pickIndex, pickOrientation;
        int backWidth, backHeight;
    } cases[] = {
        {297, 210, 0, 1, 2, 0, 182, 257},   {210, 297, 0, 0, -1, -1, 210, 297},
        {200, 280, 0, 0, -1, -1, 210, 297}, {364, 257, 1, 1, -1, 0, 257, 364},
        {182, 257, 2, 0, 1, 1, 364, 257},
    };
    for (const Case& c : cases) {
        CPageSetupSheet sheet(nullptr, 0);
        sheet.m_SizePage.m_nPaperWidth = c.width;
        sheet.m_SizePage.m_nPaperHeight = c.height;
        ui.AnswerModal(IDOK, [&](CWnd& w) {
            CWnd& p = Page(w);
            EXPECT_EQ(static_cast<CComboBox*>(p.GetDlgItem(1004))->GetCurSel(), c.index) << c.width;
            EXPECT_TRUE(Checked(p, c.orientation ? 1014 : 1013)) << c.width;
            if (c.pickIndex >= 0) Pick(p, 1004, c.pickIndex);
            if (c.pickOrientation >= 0) Click(p, c.pickOrientation ? 1014 : 1013);
        });
        ASSERT_EQ(sheet.DoModal(), IDOK);
        EXPECT_EQ(sheet.m_SizePage.m_nPaperWidth, c.backWidth) << c.width << " x " << c.height;
        EXPECT_EQ(sheet.m_SizePage.m_nPaperHeight, c.backHeight) << c.width << " x " << c.height;
    }
}

// A page that was never shown must not touch its members. The paper therefore stays 200 x 280
// here, while the test above gets 210 x 297 from the same input because the paper page is open.
TEST_F(AfxTest, PageSetupOpenedOnTheThirdPageKeepsEverythingAtOnceOK) {
    CPageSetupSheet sheet(nullptr, 2);
    sheet.m_SizePage.m_nPaperWidth = 200;
    sheet.m_SizePage.m_nPaperHeight = 280;
    sheet.m_SizePage.m_nColumns = 1;
    sheet.m_SizePage.m_nLineSpacing = 1234;
    sheet.m_SizePage.m_nCharSpacing = 77;
    sheet.m_MarginPage.m_nTop = 150; // outside the page's range, but the page is never shown
    sheet.m_FieldPage.m_nPattern = 3;
    ui.AnswerModal(IDOK, [](CWnd& w) {
        CString caption;
        w.GetWindowText(caption);
        EXPECT_EQ(Utf8(caption), "ページ設定");
        EXPECT_EQ(Sheet(w).GetActiveIndex(), 2);
        EXPECT_EQ(static_cast<CComboBox*>(Page(w).GetDlgItem(1032))->GetCurSel(), 3);
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.m_SizePage.m_nPaperWidth, 200);
    EXPECT_EQ(sheet.m_SizePage.m_nPaperHeight, 280);
    EXPECT_EQ(sheet.m_SizePage.m_nColumns, 1);
    EXPECT_EQ(sheet.m_SizePage.m_nLineSpacing, 1234);
    EXPECT_EQ(sheet.m_SizePage.m_nCharSpacing, 77);
    EXPECT_EQ(sheet.m_MarginPage.m_nTop, 150u);
    EXPECT_EQ(sheet.m_FieldPage.m_nPattern, 3);
}

// Text is read as points with one decimal: 2.54 gives the same 89 as 2.5, .5 is 0 points and 5
// tenths, and text without a number gives 0.
TEST_F(AfxTest, PageSetupSpacings) {
    struct Case {
        const char* line;
        const char* chars;
        const char* caption; // of the refusal, null when accepted
        int lineBack, charsBack;
    } cases[] = {
        {"2.5", ".5", nullptr, 89, PointsToUnits(0, 5)},
        {"2.54", "10.9", nullptr, 89, PointsToUnits(10, 9)},
        {"abc", "0", nullptr, 0, 0},
        {"11", "1", "行間", 0, 0},
        {"1", "-1", "文字間", 0, 0},
    };
    for (const Case& c : cases) {
        CPageSetupSheet sheet(nullptr, 0);
        sheet.m_SizePage.m_nLineSpacing = 89;
        sheet.m_SizePage.m_nCharSpacing = 0;
        ui.AnswerModal(IDOK, [&](CWnd& w) {
            EXPECT_EQ(Text(Page(w), 1278), "2.5");
            EXPECT_EQ(Text(Page(w), 1025), "0");
            Type(Page(w), 1278, c.line);
            Type(Page(w), 1025, c.chars);
            Sheet(w).SetActivePage(1); // OK from another page
            Click(w, IDOK);
            // OK must check the paper page although another page is active. A refusal brings that
            // page back to the front with the typed text still in it.
            EXPECT_EQ(Ended(w), c.caption == nullptr) << c.line << " " << c.chars;
            if (c.caption) {
                const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
                // A failing ASSERT returns from the callback, not from the test, so the checks
                // after DoModal still run.
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(Utf8(box->text), "数値が正しくありません。");
                EXPECT_EQ(Utf8(box->caption), c.caption);
                EXPECT_EQ(Sheet(w).GetActiveIndex(), 0); // back on the paper page
                EXPECT_EQ(Text(Page(w), 1278), c.line);
            }
        });
        const INT_PTR result = sheet.DoModal();
        // The queued answer is IDOK, but a refusal keeps the sheet from accepting it and the
        // session ends as IDCANCEL.
        EXPECT_EQ(result, c.caption ? IDCANCEL : IDOK) << c.line;
        if (!c.caption) {
            EXPECT_EQ(sheet.m_SizePage.m_nLineSpacing, c.lineBack) << c.line;
            EXPECT_EQ(sheet.m_SizePage.m_nCharSpacing, c.charsBack) << c.chars;
        }
    }
}

TEST_F(AfxTest, PageSetupSpacingSpins) {
    struct Case {
        const char* typed;
        Qt::Key key;
        const char* shown;
    } cases[] = {{"3.5", Qt::Key_Up, "4"}, {"3.5", Qt::Key_Down, "3"}, {"5", Qt::Key_Up, "6"}};
    for (const Case& c : cases) {
        CPageSetupSheet sheet;
        ui.AnswerModal(IDCANCEL, [&](CWnd& w) {
            for (int edit : {1278, 1025}) {
                Type(Page(w), edit, c.typed);
                QTest::keyClick(Item(Page(w), edit), c.key);
                EXPECT_EQ(Text(Page(w), edit), c.shown) << c.typed;
            }
        });
        sheet.DoModal();
    }
}

// The print buttons check and store the values like OK, but DoModal returns the button's own id.
// RunModal is given no answer, so each callback has to close the sheet itself.
TEST_F(AfxTest, PageSetupPrintButtons) {
    // From the margin page, with a margin typed.
    CPageSetupSheet sheet;
    sheet.m_MarginPage.m_nTop = 10;
    ui.RunModal([](CWnd& w) {
        Sheet(w).SetActivePage(1);
        EXPECT_EQ(Text(Page(w), 1005), "10");
        Type(Page(w), 1005, "30");
        Click(Page(w), 1207);
    });
    EXPECT_EQ(sheet.DoModal(), 1207);
    EXPECT_EQ(sheet.m_MarginPage.m_nTop, 30u);

    // A margin out of range keeps the sheet open on its page.
    CPageSetupSheet refused;
    ui.RunModal([&](CWnd& w) {
        Sheet(w).SetActivePage(1);
        Type(Page(w), 1008, "101");
        Click(Page(w), 1208);
        // 101 is just above the range, so neither the print button nor OK may end the sheet.
        EXPECT_FALSE(Ended(w));
        Click(w, IDOK);
        EXPECT_FALSE(Ended(w));
        EXPECT_EQ(Sheet(w).GetActiveIndex(), 1);
        EXPECT_EQ(Utf8(ui.Last(CScriptedUiServices::CRequest::MessageBox)->text),
                  "0 から 100 までの整数を入力してください。");
        Click(w, IDCANCEL);
    });
    EXPECT_EQ(refused.DoModal(), IDCANCEL);

    // From the paper page: its values are read first.
    CPageSetupSheet preview;
    preview.m_SizePage.m_nPaperWidth = 200;
    preview.m_SizePage.m_nPaperHeight = 280;
    ui.RunModal([](CWnd& w) {
        Pick(Page(w), 1004, 1);
        Type(Page(w), 1278, "1.5");
        Click(Page(w), 1208);
    });
    EXPECT_EQ(preview.DoModal(), 1208);
    EXPECT_EQ(preview.m_SizePage.m_nPaperWidth, 257);
    EXPECT_EQ(preview.m_SizePage.m_nLineSpacing, PointsToUnits(1, 5));

    // A refused spacing keeps the sheet open.
    CPageSetupSheet bad;
    ui.RunModal([](CWnd& w) {
        Type(Page(w), 1025, "12");
        Click(Page(w), 1207);
        EXPECT_FALSE(Ended(w));
        Click(w, IDCANCEL);
    });
    EXPECT_EQ(bad.DoModal(), IDCANCEL);
}

TEST_F(AfxTest, PageSetupFieldPagePicturesAndButtons) {
    for (int vertical = 0; vertical < 2; ++vertical) {
        CFakeDocument doc;
        // The template wraps the fake, which has no base class, in what m_pDoc accepts. Both
        // objects are declared before the sheet and so outlive the pointer it holds.
        CPageFieldDocumentOf<CFakeDocument> calls(&doc);
        CPageSetupSheet sheet(nullptr, 2);
        sheet.m_FieldPage.m_pDoc = &calls;
        sheet.m_FieldPage.m_nVertical = vertical;
        sheet.m_FieldPage.m_nPattern = 1;
        // Answers are used up in the order queued: the first click on 1314 meets Cancel and the
        // second OK, so a single reset is expected.
        ui.AnswerMessageBox(IDCANCEL);
        ui.AnswerMessageBox(IDOK);
        ui.AnswerModal(IDOK, [&](CWnd& w) {
            CWnd& p = Page(w);
            auto* picture = static_cast<CStatic*>(p.GetDlgItem(1033));
            const QImage one = Pixels(picture->GetBitmap());
            EXPECT_FALSE(one.isNull());
            EXPECT_EQ(one, Resource(CPageFieldPage::PatternBitmap(1, vertical)));
            Pick(p, 1032, 3);
            EXPECT_EQ(Pixels(picture->GetBitmap()), Resource(vertical ? 402 : 346));
            // If the two resources were equal, the comparison above would say nothing about the
            // writing direction.
            EXPECT_NE(Resource(402), Resource(346));
            Screenshot(w, vertical ? "page_setup_fields_vertical" : "page_setup_fields");
            Click(p, 1192);
            Click(p, 1193);
            Click(p, 1314); // answered Cancel
            Click(p, 1314); // answered OK
        });
        ASSERT_EQ(sheet.DoModal(), IDOK);
        EXPECT_EQ(sheet.m_FieldPage.m_nPattern, 3);
        EXPECT_EQ(doc.calls, (std::vector<std::string>{"answers", "names", "reset"}));
        const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(
            Utf8(box->text),
            "この操作を行うと、全てのフィールドのサイズがリセットされます。\n\n実行してよろしいですか？");
        EXPECT_EQ(box->nType, (UINT)(MB_OKCANCEL | MB_ICONINFORMATION));
    }
    // The vertical ids do not step by one: pattern 2 is 404 and pattern 3 is 402. Pattern 4 is
    // past the end and yields 0.
    EXPECT_EQ(CPageFieldPage::PatternBitmap(0, 0), 349u);
    EXPECT_EQ(CPageFieldPage::PatternBitmap(2, 1), 404u);
    EXPECT_EQ(CPageFieldPage::PatternBitmap(4, 0), 0u);

    // Without a document the buttons do nothing, but the reset still asks.
    CPageSetupSheet alone(nullptr, 2);
    ui.AnswerMessageBox(IDOK);
    // The ui still holds the requests of the earlier sheets, so the new box is counted from this
    // number.
    const int boxes = ui.CountRequests(CScriptedUiServices::CRequest::MessageBox);
    ui.AnswerModal(IDOK, [](CWnd& w) {
        Click(Page(w), 1192);
        Click(Page(w), 1193);
        Click(Page(w), 1314);
    });
    EXPECT_EQ(alone.DoModal(), IDOK);
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), boxes + 1);
    EXPECT_EQ(ui.m_nUnexpected, 0);
}

TEST_F(AfxTest, PageSetupScreenshots) {
    for (int vertical = 0; vertical < 2; ++vertical) {
        CPageSetupSheet sheet;
        sheet.m_SizePage.m_nVertical = vertical;
        sheet.m_SizePage.m_nLineSpacing = 89;
        sheet.m_MarginPage.m_nTop = sheet.m_MarginPage.m_nBottom = 20;
        sheet.m_MarginPage.m_nLeft = sheet.m_MarginPage.m_nRight = 15;
        ui.AnswerModal(IDCANCEL, [&](CWnd& w) {
            Screenshot(w, vertical ? "page_setup_paper_vertical" : "page_setup_paper");
            if (vertical) return;
            Sheet(w).SetActivePage(1);
            Screenshot(w, "page_setup_margins");
        });
        sheet.DoModal();
    }
}
