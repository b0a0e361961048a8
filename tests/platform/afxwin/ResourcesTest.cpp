// Resource scripts: strings with the class library's fallbacks, dialog templates with their
// default styles, menus, accelerators and toolbars, and a clear message for a broken script.
#include <QDir>
#include <QFile>
#include <QImage>
#include "tests/platform/afxwin/AfxTestUtil.h"

// Checks that resource scripts become the strings, templates and pictures the lookup functions
// return. Some tests read the scripts built into the program, others add script text at run time
// and look its ids up again. The tables are shared by the whole process, so a test that redefines
// a built-in id has to reset them when it is done.
TEST_F(AfxTest, ScriptsCompiledIntoTheProgramAreFound) {
    EXPECT_EQ(Utf8(AfxLoadString(100)), "テスト");
    EXPECT_EQ(Utf8(AfxLoadString(AFX_IDP_PARSE_INT)), "整数を入力してください。"); // the library's own
    EXPECT_TRUE(AfxLoadString(4242).IsEmpty());
    const CDialogTemplate* t = AfxFindDialogTemplate(200);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->caption, QString::fromUtf8("数値"));
    EXPECT_EQ(t->pointSize, 9);
    long v = 0;
    EXPECT_TRUE(AfxLookupResourceSymbol("IDC_NUMBER", &v));
    EXPECT_EQ(v, 1001);
    EXPECT_EQ(AfxLoadBitmapImage(300).size(), QSize(20, 10));
    EXPECT_TRUE(AfxLoadBitmapImage(399).isNull());
}

TEST_F(AfxTest, ControlKeywordsGiveTheirDefaultStyles) {
    // Menu, accelerators and toolbar share the number 501, since an id need only be unique within
    // its kind of resource.
    ASSERT_TRUE(AfxAddResourceText(R"rc(
500 DIALOG 0, 0, 100, 50
CAPTION "x"
BEGIN
    EDITTEXT 1, 0, 0, 10, 10, ES_AUTOHSCROLL | NOT WS_BORDER
    COMBOBOX 2, 0, 0, 10, 10, CBS_DROPDOWN
    AUTORADIOBUTTON "r", 3, 0, 0, 10, 10, WS_GROUP
    CONTROL "c", 4, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 1, 2, 3, 4
    LTEXT "t", -1, 0, 0, 10, 10
END
501 MENU
BEGIN
    POPUP "ファイル(&F)"
    BEGIN
        MENUITEM "開く(&O)...\tCtrl+O", 57601
        MENUITEM SEPARATOR
        MENUITEM "終了(&X)", 57665, GRAYED
    END
END
501 ACCELERATORS
BEGIN
    "O", 57601, VIRTKEY, CONTROL
    VK_DELETE, 57632, VIRTKEY
END
501 TOOLBAR 16, 15
BEGIN
    BUTTON 57600
    SEPARATOR
    BUTTON 57601
END
)rc"));
    const CDialogTemplate* t = AfxFindDialogTemplate(500);
    ASSERT_NE(t, nullptr);
    // The script has no STYLE line, so these are the defaults, with WS_CAPTION coming from the
    // CAPTION statement.
    EXPECT_EQ(t->style, (DWORD)(WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION));
    ASSERT_EQ(t->items.size(), 5u);
    const DWORD base = WS_CHILD | WS_VISIBLE;
    // NOT WS_BORDER takes away the border an EDITTEXT has by default and leaves its default tab
    // stop.
    EXPECT_EQ(t->items[0].style, base | ES_AUTOHSCROLL | WS_TABSTOP);
    EXPECT_EQ(t->items[1].style, base | CBS_DROPDOWN | WS_TABSTOP);
    // A radio button gets no tab stop by default; the WS_GROUP here was written in the script.
    EXPECT_EQ(t->items[2].style, base | BS_AUTORADIOBUTTON | WS_GROUP);
    EXPECT_EQ(t->items[3].style, base | BS_AUTOCHECKBOX | WS_TABSTOP);
    EXPECT_EQ(t->items[3].cls, QStringLiteral("Button"));
    EXPECT_EQ(t->items[4].id, -1);
    // The script gives LTEXT no style at all, so WS_GROUP is the keyword's own default.
    EXPECT_EQ(t->items[4].style, base | SS_LEFT | WS_GROUP);
    const CMenuTemplate* m = AfxFindMenuTemplate(501);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->items.size(), 1u);
    ASSERT_EQ(m->items[0].children.size(), 3u);
    EXPECT_EQ(m->items[0].children[0].text, QString::fromUtf8("開く(&O)...\tCtrl+O"));
    EXPECT_TRUE(m->items[0].children[1].separator);
    EXPECT_EQ(m->items[0].children[2].flags, (UINT)QM_MENU_GRAYED);
    const CAcceleratorTemplate* a = AfxFindAcceleratorTemplate(501);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->entries.size(), 2u);
    EXPECT_EQ(a->entries[0].key, 'O');
    EXPECT_EQ(a->entries[0].fVirt, FVIRTKEY | FCONTROL);
    EXPECT_EQ(a->entries[1].key, VK_DELETE);
    const CToolBarTemplate* tb = AfxFindToolBarTemplate(501);
    ASSERT_NE(tb, nullptr);
    // A separator keeps its place in the list as a 0, so positions match the script's order.
    EXPECT_EQ(tb->buttons, (std::vector<UINT>{57600, 0, 57601}));
}

TEST_F(AfxTest, ABrokenScriptIsRefusedWithItsLineAndAddsNothing) {
    CString error;
    // The bad entry stands on the fourth line. Entry 600 before it is well formed, yet must not be
    // kept either, because a script is added whole or not at all.
    EXPECT_FALSE(AfxAddResourceText("STRINGTABLE\nBEGIN\n 600 \"ok\"\n 601 oops\nEND\n", nullptr, &error));
    EXPECT_NE(error.Find("text:4:"), -1) << error.GetString();
    EXPECT_FALSE(AfxHasString(600));
}

TEST_F(AfxTest, APictureDecodedAheadIsTheOneItsLoadReads) {
    const QImage fromFile = AfxLoadBitmapImage(300);
    ASSERT_FALSE(fromFile.isNull());
    AfxDecodeBitmapAhead(300);
    EXPECT_EQ(AfxLoadBitmapImage(300), fromFile); // the one decoded ahead
    EXPECT_EQ(AfxLoadBitmapImage(300), fromFile); // and from the file again
    AfxDecodeBitmapAhead(399);                    // none: nothing is kept
    EXPECT_TRUE(AfxLoadBitmapImage(399).isNull());

    // Scripts read afresh drop what was decoded ahead from the old ones.
    const QString other = QDir::temp().filePath("qm-ahead-picture.png");
    QImage small(7, 5, QImage::Format_RGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(other));
    // Decodes the old picture 300 and leaves it unread. If the reset kept it, the load below would
    // give 20 by 10 instead of 7 by 5.
    AfxDecodeBitmapAhead(300);
    AfxResetResources();
    ASSERT_TRUE(AfxAddResourceText(("300 BITMAP \"" + other.toStdString() + "\"\n").c_str()));
    EXPECT_EQ(AfxLoadBitmapImage(300).size(), QSize(7, 5));
    // Forgets the script that names the temporary picture before the file is deleted.
    AfxResetResources();
    QFile::remove(other);
}
