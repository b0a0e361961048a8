/*
 * Runs the shell's small dialogs as a person would and checks what they show and return: the
 * start-up splash, the about box, the file-in-use question, and a small dialog that exercises the
 * data exchange. The splash is created without a modal loop and inspected directly. The others are
 * modal, so each test first queues a handler with the scripted `ui`; it runs inside DoModal, and
 * what it collects is checked afterwards. Tests that add resource text reset the resources at the
 * end, because the added templates would otherwise stay for the tests that follow.
 */
#include "sheet_editor/shell/FileInUseDlg.h"
#include "sheet_editor/shell/StartupSplashDlg.h"
#include "sheet_editor/shell/TolvaAboutDlg.h"
#include "sheet_editor/shell/TolvaAppServices.h"
#include "tests/gui/DialogTestUtil.h"

#include <QLabel>
#include <QPushButton>

#include "platform/afxwin/DataExchange.h"
#include "platform/afxwin/Resources.h"

using namespace dialogtest;

namespace {

const char kTitle[] = "Lumvik　数学 - 問題作成エディタ";

// Right and bottom are built from the width and height because QRect::right() and bottom() are one
// less than the edge a CRect holds: a screen 1920 wide starting at 0 has right() 1919.
CRect ScreenGeometry() {
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

TEST_F(AfxTest, SplashIsExactlyItsPictureCentredOnTheScreen) {
    const QImage picture = AfxLoadBitmapImage(143);
    ASSERT_FALSE(picture.isNull());
    CStartupSplashDlg splash;
    ASSERT_TRUE(splash.Create(nullptr));
    Settle(splash);
    EXPECT_TRUE(splash.IsWindowVisible());
    CRect window;
    splash.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), picture.width());
    EXPECT_EQ(window.Height(), picture.height());
    // The template is smaller than the picture: the window grew from the corner the centred
    // template had.
    CRect units(0, 0, 160, 133);
    splash.MapDialogRect(&units);
    // The position check below means something only if the two sizes differ. With equal sizes, a
    // window that grew from the template's corner and one centred by the picture's size would
    // stand in the same place.
    ASSERT_NE(units.Size(), CSize(picture.width(), picture.height()));
    const CRect screen = ScreenGeometry();
    // The left edge follows from the template's width, not the picture's. On a screen 1920 wide, a
    // template of 240 pixels puts it at (1920 - 240) / 2 = 840, and it stays there however wide
    // the picture is. The tolerance of 2 takes up rounding.
    EXPECT_NEAR(window.left, screen.left + (screen.Width() - units.Width()) / 2, 2);
    EXPECT_NEAR(window.top, screen.top + (screen.Height() - units.Height()) / 2, 2);
    CRect pictureRect;
    splash.m_Picture.GetWindowRect(&pictureRect);
    EXPECT_EQ(pictureRect, window);
    Screenshot(splash, "startup_splash");
    splash.DestroyWindow();
    EXPECT_EQ(splash.GetSafeHwnd(), nullptr);
}

// The start reads the splash's picture ahead: the splash shows the very same pixels.
TEST_F(AfxTest, SplashReadAheadShowsTheSamePicture) {
    // Both runs go through the same steps, so only the reading ahead can make a difference. The
    // image is grabbed before DestroyWindow, while the picture's widget still exists.
    auto shown = [] {
        CStartupSplashDlg splash;
        EXPECT_TRUE(splash.Create(nullptr));
        Settle(splash);
        const QImage image = splash.m_Picture.GetWidget()->grab().toImage();
        splash.DestroyWindow();
        return image;
    };
    // This run has to come before ReadSplashAhead, or there would be no image of the ordinary path
    // to compare with.
    const QImage plain = shown();
    tolvaapp::ReadSplashAhead();
    const QImage ahead = shown();
    // Two null images would compare equal, so the first must be a real one before the comparison
    // counts.
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(ahead, plain);
    EXPECT_EQ(ahead.size(), AfxLoadBitmapImage(143).size());
}

TEST_F(AfxTest, SplashWithoutItsPictureKeepsTheTemplatesSize) {
    // A program built without the picture still starts.
    ASSERT_TRUE(AfxAddResourceText("142 DIALOGEX 0, 0, 160, 133\n"
                                   "STYLE DS_SETFONT | DS_CENTER | WS_POPUP | WS_VISIBLE\n"
                                   "FONT 9, \"ＭＳ Ｐゴシック\"\n"
                                   "BEGIN\n"
                                   "    CONTROL 999, 1271, \"Static\", SS_BITMAP, 0, 0, 160, 133\n"
                                   "END\n"));
    // The template added above replaces the splash's own and names a bitmap, 999, that does not
    // load. Creation must succeed all the same, and the window keeps the template's 160 x 133
    // dialog units, converted to pixels for the dialog's font.
    CStartupSplashDlg splash;
    EXPECT_TRUE(splash.Create(nullptr));
    CRect window, units(0, 0, 160, 133);
    splash.GetWindowRect(&window);
    splash.MapDialogRect(&units);
    EXPECT_EQ(window.Size(), units.Size());
    splash.DestroyWindow();
    // Takes the replaced template away again; otherwise a later splash would be built without its
    // picture.
    AfxResetResources();
}

TEST_F(AfxTest, AboutBoxShowsTheProgramAndClosesWithOk) {
    std::vector<std::string> texts;
    bool iconShown = false;
    std::string caption;
    ui.AnswerModal(IDOK, [&](CWnd& dlg) {
        Settle(dlg);
        caption = Utf8([&] {
            CString s;
            dlg.GetWindowText(s);
            return s;
        }());
        // Texts and the icon are both labels in the widget tree, so one pass collects them. The
        // texts are copied into strings that outlive the dialog.
        for (QLabel* label : dlg.GetWidget()->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) texts.push_back(label->text().toStdString());
            if (!label->pixmap().isNull()) iconShown = true;
        }
        Screenshot(dlg, "about_box");
    });
    CTolvaAboutDlg about;
    EXPECT_EQ(about.DoModal(), IDOK);
    EXPECT_EQ(caption, "バージョン情報");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Lumvik　数学"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "問題作成エディタ Ver.2.10"), texts.end());
    EXPECT_TRUE(iconShown);
    EXPECT_EQ(ui.m_nUnexpected, 0);
}

// What a person does in the question, and the result the caller gets.
TEST_F(AfxTest, FileInUseAnswersRetryRenameOrCancel) {
    // Retrying returns 4, the value of IDRETRY, although the button itself is IDOK, so callers
    // must not compare with IDOK. Renaming returns its button's own id, 1311. The button, Esc and
    // closing the window must all give IDCANCEL, so that leaving the question never counts as a
    // retry.
    struct Case {
        const char* what;
        std::function<void(CWnd&)> act;
        INT_PTR result;
    };
    const Case cases[] = {
        {"Enter", [](CWnd& d) { QTest::keyClick(d.GetWidget(), Qt::Key_Return); }, 4},
        {"再試行", [](CWnd& d) { Click(d, IDOK); }, 4},
        {"ファイル名変更", [](CWnd& d) { Click(d, 1311); }, 1311},
        {"ｷｬﾝｾﾙ", [](CWnd& d) { Click(d, IDCANCEL); }, IDCANCEL},
        {"Esc", [](CWnd& d) { QTest::keyClick(d.GetWidget(), Qt::Key_Escape); }, IDCANCEL},
        {"close", [](CWnd& d) { d.GetWidget()->close(); }, IDCANCEL},
    };
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 100, 100, 600, 400, nullptr, 0));
    for (const Case& c : cases) {
        std::string caption;
        // RunModal takes no result to close with: the action of the case has to end the dialog
        // itself. The caption is read before that action, while the window still exists.
        ui.RunModal([&](CWnd& dlg) {
            Settle(dlg);
            CString s;
            dlg.GetWindowText(s);
            caption = Utf8(s);
            c.act(dlg);
        });
        CFileInUseDlg dlg(&main);
        dlg.m_strCaption = Ansi(kTitle);
        EXPECT_EQ(dlg.DoModal(), c.result) << c.what;
        EXPECT_EQ(caption, kTitle) << c.what;
    }
    main.DestroyWindow();
}

TEST_F(AfxTest, FileInUseShowsTheCallersCaptionItsTextsAndTheInformationIcon) {
    ui.AnswerModal(IDCANCEL, [](CWnd& dlg) {
        Settle(dlg);
        EXPECT_EQ(Text(dlg, IDOK), "再試行");
        EXPECT_EQ(Text(dlg, 1311), "ファイル名変更");
        EXPECT_EQ(Text(dlg, IDCANCEL), "ｷｬﾝｾﾙ");
        auto* def = qobject_cast<QPushButton*>(Item(dlg, IDOK));
        // A failed ASSERT inside the handler returns from the lambda only. It keeps the null
        // pointer from being used, while the test itself goes on after DoModal.
        ASSERT_NE(def, nullptr);
        EXPECT_TRUE(def->isDefault());
        // The cast relies on this being the only dialog the test opens while the handler is
        // queued.
        auto& self = static_cast<CFileInUseDlg&>(dlg);
        EXPECT_NE(self.m_Icon.GetIcon(), nullptr);
        bool message = false;
        for (QLabel* label : dlg.GetWidget()->findChildren<QLabel*>())
            message = message || label->text() == QString::fromUtf8("ファイルが使用中です。");
        EXPECT_TRUE(message);
        Screenshot(dlg, "file_in_use");
    });
    CFileInUseDlg dlg;
    dlg.m_strCaption = Ansi(kTitle);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// The data exchange a dialog of the shell relies on: a typed value checked against its range,
// refused with the library's message and the dialog staying open, then taken.
class CRetryCountDlg : public CDialog {
public:
    // The template 9460 exists only once the test has added it as resource text, so that must
    // happen before DoModal.
    CRetryCountDlg() : CDialog(9460, nullptr) {}
    int m_nCount = 3;

protected:
    // The same method fills the box when the dialog opens and reads it back on OK. The range check
    // must follow the transfer of its own value, since it tests the member that DDX_Text has just
    // set.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 1001, m_nCount);
        DDV_MinMaxInt(pDX, m_nCount, 1, 9);
    }
};

TEST_F(AfxTest, TypedValuesGoThroughTheDataExchange) {
    ASSERT_TRUE(AfxAddResourceText("9460 DIALOGEX 0, 0, 120, 50\n"
                                   "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION\n"
                                   "CAPTION \"回数\"\n"
                                   "FONT 9, \"ＭＳ Ｐゴシック\"\n"
                                   "BEGIN\n"
                                   "    EDITTEXT 1001, 10, 10, 40, 12\n"
                                   "    DEFPUSHBUTTON \"OK\", IDOK, 60, 30, 50, 14\n"
                                   "END\n"));
    bool stayedOpen = false;
    std::string shown;
    // Queued for the message that the value 12 brings up. It must be ready beforehand, because the
    // message box opens while the handler below is still running.
    ui.AnswerMessageBox(IDOK);
    ui.RunModal([&](CWnd& dlg) {
        Settle(dlg);
        shown = Text(dlg, 1001);
        Type(dlg, 1001, "12");
        QTest::keyClick(dlg.GetWidget(), Qt::Key_Return);
        // Enter presses OK, but 12 lies outside 1 to 9, so the exchange fails and the dialog must
        // still be there. It is read at once, before the 7 that follows is accepted and closes the
        // dialog.
        stayedOpen = dlg.IsWindowVisible() != FALSE;
        Type(dlg, 1001, "7");
        QTest::keyClick(dlg.GetWidget(), Qt::Key_Return);
    });
    CRetryCountDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, "3");
    EXPECT_TRUE(stayedOpen);
    // The member goes from 3, shown at the start, to the accepted 7; the refused 12 must not
    // survive.
    EXPECT_EQ(dlg.m_nCount, 7);
    const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Utf8(box->text), "1 から 9 までの整数を入力してください。");
    AfxResetResources();
}

} // namespace
