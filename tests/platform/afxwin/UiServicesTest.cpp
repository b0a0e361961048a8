// The UI services: real message boxes and file dialogs on Qt, the clipboard, and the console
// services of runs where nobody is there to answer.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QClipboard>
#include <QFileDialog>
#include <QMimeData>
#include <QMessageBox>
#include <QPushButton>

#include <cstring>
#include <fstream>

// Runs the same dialog, message box and clipboard calls over different UI services, chosen with
// AfxSetUiServices at the start of a test. The Qt tests open real modal dialogs, so the code that
// answers them is queued first and runs inside the dialog's own event loop. The clipboard tests
// follow the Win32 order of open, empty, set and close, then open again to read. The console
// services answer at once without an event loop.
TEST_F(AfxTest, TheQtMessageBoxShowsTheButtonsOfItsTypeAndAnswersTheOneClicked) {
    AfxSetUiServices(nullptr);
    QString seenTitle;
    QStringList seenButtons;
    // Queued before MessageBox blocks: the timer fires inside the box's loop, when the box is the
    // active modal widget. The captured locals stay alive because the test is still waiting in
    // that call.
    QTimer::singleShot(0, [&]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenTitle = box->windowTitle();
        for (QAbstractButton* b : box->buttons()) seenButtons << b->text();
        // Only the start of the label is compared, so a mnemonic after the word does not matter.
        for (QAbstractButton* b : box->buttons())
            if (b->text().startsWith(QString::fromUtf8("いいえ"))) b->click();
    });
    EXPECT_EQ(
        AfxGetUiServices()->MessageBox(nullptr, CString(u"保存しますか?"), CString(u"題"), MB_YESNOCANCEL),
        IDNO);
    EXPECT_EQ(seenTitle, QString::fromUtf8("題"));
    EXPECT_EQ(seenButtons.size(), 3);
}

TEST_F(AfxTest, TheQtFileDialogFillsThePath) {
    AfxSetUiServices(nullptr);
    const std::string path = Tmp("a.tst");
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // dialog, which demands an existing file, looks for it.
    std::ofstream(path) << "x";
    // Filters are pairs of description and pattern split by bars, with a double bar at the end;
    // this string holds two.
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    "Test (*.tst)|*.tst|All (*.*)|*.*||");
    QTimer::singleShot(0, [&]() {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->nameFilters().size(), 2);
        fd->selectFile(QString::fromStdString(path));
        // accept is protected in QFileDialog, so it is called by name through the meta-object. The
        // direct connection runs it before the callback returns.
        QMetaObject::invokeMethod(fd, "accept", Qt::DirectConnection);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), CString(path.c_str()));
    EXPECT_EQ(dlg.GetFileExt(), CString("tst"));
}

TEST_F(AfxTest, TheQtFileDialogSpeaksJapaneseAndShowsEachFilterOnce) {
    AfxSetUiServices(nullptr);
    ASSERT_TRUE(AfxLoadLibraryTranslations("ja_JP"));
    CFileDialog dlg(TRUE, "qmd", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    CString(u"プリントファイル(*.qmd)|*.qmd|すべて|*.*||"));
    QStringList filters, labels;
    QTimer::singleShot(0, [&]() {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(fd, nullptr);
        // Filters and labels are copied out while the dialog is open, because its widgets belong
        // to it.
        filters = fd->nameFilters();
        for (QAbstractButton* b : fd->findChildren<QAbstractButton*>()) labels << b->text();
        labels << fd->labelText(QFileDialog::LookIn) << fd->labelText(QFileDialog::FileName);
        fd->reject();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    AfxLoadLibraryTranslations(nullptr);
    // The description that carries its pattern stands as it is; the other gets its pattern.
    EXPECT_EQ(filters,
              (QStringList{QString::fromUtf8("プリントファイル(*.qmd)"), QString::fromUtf8("すべて (*.*)")}));
    EXPECT_TRUE(labels.contains(QString::fromUtf8("キャンセル"))) << labels.join('|').toStdString();
    EXPECT_FALSE(labels.contains(QStringLiteral("Cancel")));
    EXPECT_FALSE(labels.contains(QStringLiteral("Look in:")));
    EXPECT_FALSE(labels.contains(QStringLiteral("File name:")));
}

TEST_F(AfxTest, TheClipboardCarriesRegisteredFormatsAndText) {
    // The scripted services must pass the same round trip as the Qt ones, so other tests can rely
    // on their clipboard.
    for (CUiServices* s : {AfxGetQtUiServices(), static_cast<CUiServices*>(&ui)}) {
        AfxSetUiServices(s);
        const UINT fmt = RegisterClipboardFormat("QM_CF_LIST_CHAR");
        // Format names are compared without regard to case, so the second registration returns the
        // first number.
        EXPECT_EQ(RegisterClipboardFormat("qm_cf_list_char"), fmt);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 3);
        std::memcpy(GlobalLock(h), "\x01\x02\x03", 3);
        GlobalUnlock(h);
        // The clipboard owns the block from here on, so the test does not free it.
        SetClipboardData(fmt, h);
        const CString text(u"数式");
        // Text on the clipboard ends with a zero, so one byte is added for it; GetLength counts
        // bytes here, not characters.
        HGLOBAL t = GlobalAlloc(GMEM_MOVEABLE, (size_t)text.GetLength() + 1);
        std::memcpy(GlobalLock(t), text.GetString(), (size_t)text.GetLength() + 1);
        GlobalUnlock(t);
        SetClipboardData(CF_TEXT, t);
        CloseClipboard();
        EXPECT_TRUE(IsClipboardFormatAvailable(fmt));
        ASSERT_TRUE(OpenClipboard(nullptr));
        // The handle still belongs to the clipboard, so its bytes are read before CloseClipboard
        // and it is not freed.
        HGLOBAL got = static_cast<HGLOBAL>(GetClipboardData(fmt));
        ASSERT_NE(got, nullptr);
        ASSERT_EQ(GlobalSize(got), 3u);
        EXPECT_EQ(std::memcmp(GlobalLock(got), "\x01\x02\x03", 3), 0);
        GlobalUnlock(got);
        HGLOBAL gt = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
        ASSERT_NE(gt, nullptr);
        EXPECT_EQ(CString(static_cast<const char*>(GlobalLock(gt))), text);
        GlobalUnlock(gt);
        CloseClipboard();
    }
}

TEST_F(AfxTest, TheConsoleServicesNeverWaitAndAnswerTheDefaultButton) {
    CConsoleUiServices console;
    AfxSetUiServices(&console);
    // Without an MB_DEFBUTTON flag the first button is the default. With one the number counts
    // along the type's buttons: the second of Yes and No is No, the third of Yes, No and Cancel is
    // Cancel.
    struct Case {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK | MB_ICONERROR, IDOK},     {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO}, {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const Case& c : cases) EXPECT_EQ(AfxMessageBox("m", c.type), c.answer) << c.type;
    EXPECT_EQ(console.m_nMessages, 5);
    CDialog dlg(200);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    CFileDialog fd(TRUE);
    EXPECT_EQ(fd.DoModal(), IDCANCEL);
    char tmp[260];
    EXPECT_GT(GetTempPath(sizeof tmp, tmp), 0u);
    // The path ends with a slash, so a file name can be appended directly.
    EXPECT_EQ(tmp[std::strlen(tmp) - 1], '/');
}

// A registered name with a space or other signs still makes a valid MIME type on the system
// clipboard, one that no other name gives, and its data comes back.
TEST_F(AfxTest, RegisteredNamesMakeValidMimeTypes) {
    AfxSetUiServices(AfxGetQtUiServices());
    const UINT spaced = RegisterClipboardFormat("Gorvan Object");
    // This name is spelled just as the first one looks once its space is written as +20. The two
    // stay apart only if the plus sign is escaped as well.
    const UINT plus = RegisterClipboardFormat("Gorvan+20Object");
    ASSERT_NE(spaced, plus);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 2);
    std::memcpy(GlobalLock(h), "\x07\x08", 2);
    GlobalUnlock(h);
    SetClipboardData(spaced, h);
    CloseClipboard();
    const QStringList formats = QApplication::clipboard()->mimeData()->formats();
    EXPECT_TRUE(formats.contains(QStringLiteral("application/x-qm-Gorvan+20Object"))) << formats.join('|').toStdString();
    for (const QString& f : formats) EXPECT_FALSE(f.contains(' ')) << f.toStdString();
    EXPECT_TRUE(IsClipboardFormatAvailable(spaced));
    // Only the spaced name was set, so finding the other would mean both had turned into one MIME
    // type.
    EXPECT_FALSE(IsClipboardFormatAvailable(plus));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL got = static_cast<HGLOBAL>(GetClipboardData(spaced));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::memcmp(GlobalLock(got), "\x07\x08", 2), 0);
    GlobalUnlock(got);
    CloseClipboard();
}
