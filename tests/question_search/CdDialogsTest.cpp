/*
 * Plays the user of the data CD prompts: the tests queue answers with the scripted ui, then call
 * LocateDataCd, which opens the dialogs and returns only when they have closed. The queued
 * handlers run inside that call, so they copy captions, messages and list entries into locals that
 * the test checks afterwards. The path manager carries the state between the steps: InitPaths
 * picks the first CD root, and the drive dialog can replace it. The last two tests check the
 * splash window and the string resources on their own.
 */
#include "question_search/data/MDlgInsertCD.h"
#include "question_search/data/MDlgSelCDDrive.h"
#include "question_search/data/MDlgSplash.h"
#include "tests/question_search/SearchTestUtil.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

using namespace searchtest;

namespace {

class CdDialogsTest : public SearchTest {
protected:
    CPathManager* Paths() { return CPathManager::GetInstance(); }

    // The cast gives null when the control is not a combo box; the loop then ends at once and the
    // list comes back empty.
    static std::vector<std::string> Entries(CWnd& dlg) {
        std::vector<std::string> entries;
        auto* list = qobject_cast<QComboBox*>(dlg.GetDlgItem(CMDlgSelCDDrive::IDC_DRIVE_LIST)->GetWidget());
        for (int i = 0; list && i < list->count(); ++i) entries.push_back(list->itemText(i).toStdString());
        return entries;
    }
    static std::string Message(CWnd& dlg) {
        CString s;
        dlg.GetDlgItemText(CMDlgInsertCD::IDC_MESSAGE, s);
        return Utf8(s);
    }
    static std::string Caption(CWnd& dlg) {
        CString s;
        dlg.GetWindowText(s);
        return Utf8(s);
    }
};

TEST_F(CdDialogsTest, CancellingThePromptGivesUp) {
    Install();
    // The trailing slash matters, as the prompt shows the root with it and the expected message
    // below is built from this string.
    const std::string empty = Tmp("empty") + "/";
    std::filesystem::create_directories(empty);
    setenv("QM_CD_ROOTS", empty.c_str(), 1);
    ASSERT_TRUE(Paths()->InitPaths());
    std::string message, caption;
    // RunModal leaves the closing to the handler, so the click on Cancel is what ends the prompt
    // and lets LocateDataCd return false.
    ui.RunModal([&](CWnd& dlg) {
        Settle(dlg);
        caption = Caption(dlg);
        message = Message(dlg);
        Screenshot(dlg, "insert_cd_dialog");
        Click(dlg, IDCANCEL);
    });
    EXPECT_FALSE(Paths()->LocateDataCd(12, CString(u"データCD 12")));
    EXPECT_EQ(caption, "CD-ROMをセットしてください");
    EXPECT_EQ(message, "ドライブ " + empty + " に\n\n「データCD 12」\n\nをセットしてください。");
    EXPECT_EQ(ui.Last(CScriptedUiServices::CRequest::Modal)->nTemplateId, 801u);
    EXPECT_EQ(ui.m_nUnexpected, 0);
}

TEST_F(CdDialogsTest, ChangingTheDriveFindsTheCdOnTheOther) {
    Install();
    const std::string empty = Tmp("empty") + "/";
    std::filesystem::create_directories(empty);
    const std::string cd = MakeCd("cd", 12);
    // Of these two mounts just the nfs one becomes an entry: /mnt/q is listed as "[/mnt/q/] Remote
    // Drive", with a slash added, while the ext4 root is left out.
    std::ofstream(Tmp("mounts")) << "/dev/sda1 / ext4 rw 0 0\nsrv:/q /mnt/q nfs rw 0 0\n";
    setenv("QM_CD_ROOTS", (empty + ":" + cd).c_str(), 1);
    ASSERT_TRUE(Paths()->InitPaths());
    // Of the two roots joined by a colon the first becomes the current one. It holds no CD, which
    // is what brings up the prompt.
    ASSERT_EQ(std::string(Paths()->GetCdRoot()), empty);

    std::vector<std::string> entries;
    std::string selected, changedMessage, caption;
    ui.AnswerModal(IDOK, [&](CWnd& insert) {
        Settle(insert);
        // Must be queued before the click on the change button below: that click opens the second
        // dialog and comes back only after this handler has closed it.
        ui.RunModal([&](CWnd& choose) {
            Settle(choose);
            caption = Caption(choose);
            entries = Entries(choose);
            auto* list =
                qobject_cast<QComboBox*>(choose.GetDlgItem(CMDlgSelCDDrive::IDC_DRIVE_LIST)->GetWidget());
            // Taken before the key press, so it shows which drive the dialog preselects: the
            // current root, entry 0.
            selected = list->currentText().toStdString();
            // The second drive, picked as a person does: open the list, go down one, take it.
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down);
            Screenshot(choose, "select_drive_dialog");
            Click(choose, IDOK);
        });
        Click(insert, CMDlgInsertCD::IDC_CHANGE_DRIVE);
        // Read after the inner dialog has closed, while the prompt is still open, to see that its
        // text now names the newly chosen drive.
        changedMessage = Message(insert);
    });
    EXPECT_TRUE(Paths()->LocateDataCd(12, CString(u"データCD 12")));
    EXPECT_EQ(caption, "CDドライブ選択");
    const std::vector<std::string> want = {"[" + empty + "] CD-ROM", "[" + cd + "] CD-ROM",
                                           "[/mnt/q/] Remote Drive"};
    EXPECT_EQ(entries, want);
    EXPECT_EQ(selected, want[0]);
    EXPECT_EQ(changedMessage, "ドライブ " + cd + " に\n\n「データCD 12」\n\nをセットしてください。");
    // The choice outlasts the dialogs: the path manager keeps the new root and derives the path of
    // the CD's data database from it.
    EXPECT_EQ(std::string(Paths()->GetCdRoot()), cd);
    EXPECT_EQ(std::string(Paths()->GetCdDataDbPath()), cd + "DATA/UlmarcDAT.mdb");
    // One prompt and one drive choice. Once the CD is found on the new drive, the prompt does not
    // come up again.
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::Modal), 2);
    EXPECT_EQ(ui.m_nUnexpected, 0);
}

TEST_F(CdDialogsTest, WithNoDriveAtAllThePromptEndsWithNothing) {
    Install();
    ASSERT_TRUE(Paths()->InitPaths());
    ASSERT_EQ(Paths()->GetCdRoot(), "");
    // The "?" is there to be overwritten: an empty list at the end proves that the inner handler
    // ran and found no drives, not that it was skipped.
    std::vector<std::string> entries{"?"};
    ui.AnswerModal(IDOK, [&](CWnd& insert) {
        ui.AnswerModal(IDOK, [&](CWnd& choose) { entries = Entries(choose); });
        Click(insert, CMDlgInsertCD::IDC_CHANGE_DRIVE);
    });
    // Both dialogs were answered with IDOK, yet the result is false: without a root there is
    // nowhere to look, and the prompt is not repeated endlessly.
    EXPECT_FALSE(Paths()->LocateDataCd(12, "CD"));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(ui.m_nUnexpected, 0);
}

TEST_F(CdDialogsTest, TheSplashIsItsPictureAroundTheTemplatesCentre) {
    CMDlgSplash splash;
    ASSERT_TRUE(splash.Show(nullptr));
    Settle(splash);
    EXPECT_TRUE(splash.IsWindowVisible());
    CRect window, units(0, 0, 187, 127);
    splash.GetWindowRect(&window);
    splash.MapDialogRect(&units);
    EXPECT_EQ(window.Width(), 280);
    EXPECT_EQ(window.Height(), 190);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The tolerance of two pixels takes up the rounding of halved sizes, here and in the window's
    // own placing.
    EXPECT_NEAR(window.CenterPoint().x, screen.left() + screen.width() / 2, 2);
    EXPECT_NEAR(window.CenterPoint().y, screen.top() + screen.height() / 2, 2);
    CRect picture;
    splash.GetDlgItem(CMDlgSplashBase::IDC_PICTURE)->GetWindowRect(&picture);
    // Equal screen rectangles mean that the picture fills the window, with no border or caption
    // around it.
    EXPECT_EQ(picture, window);
    const QImage bitmap = AfxLoadBitmapImage(1042);
    EXPECT_EQ(bitmap.size(), QSize(280, 190));
    std::set<QRgb> colours;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) colours.insert(bitmap.pixel(x, y));
    EXPECT_LE(colours.size(), 256u); // an 8-bit picture
    Screenshot(splash, "splash");
    // Destroying the window leaves the object to its owner.
    splash.DestroyWindow();
    EXPECT_EQ(splash.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(splash.m_Bitmap.GetSafeHandle() != nullptr);
}

TEST_F(CdDialogsTest, TheSearchsStringsAreThere) {
    EXPECT_EQ(Utf8(AfxLoadString(101)), "ﾊﾞｰｼﾞｮﾝ情報(&A)...");
    EXPECT_EQ(Utf8(AfxLoadString(102)), "Lumvik");
    EXPECT_EQ(Utf8(AfxLoadString(103)), "数学");
    // The wording of this string is left open; only its presence is checked.
    EXPECT_FALSE(AfxLoadString(105).IsEmpty());
}

} // namespace
