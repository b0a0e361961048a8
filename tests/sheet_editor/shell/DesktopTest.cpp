// What a teacher sees of the program on a desktop: a sheet as the editor saves one, its menus,
// dialogs, preview, status bar and keys, through the real widgets. Pictures to look at go into
// the test's working folder.
#include "tests/sheet_editor/shell/AppTestUtil.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QWidgetAction>

#include "model/edit/NodeCodes.h"
#include "platform/afxwin/print/PrintInfo.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditTable.h"
#include "sheet_editor/view/TolvaView.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using apptest::AppTest;
using printsample::CPartWriter;
using printsample::N;

// Blanks are U+3000, the full-width space, so each is as wide as a Japanese character in the text
// beside it. The count must not be negative, because it is cast to size_t.
std::u16string Spaces(int n) {
    return std::u16string((size_t)n, u'\u3000');
}

// A sheet as the editor saves one: the name field's default table on page 1, then on every
// page bold and shaded text, formulas with operators and a script, and a table.
printsample::CPrintFileBuilder TeacherSheet(int pages) {
    printsample::CPrintFileBuilder b;
    b.m_pages = pages;
    b.m_namePages = {1};
    CPartWriter name;
    name.Table(
        1, 3,
        [](CPartWriter& c, int, int k) {
            // The column picks the contents: 0 is the title, 1 the year, class, number and name, 2
            // the score. The row goes unnamed because the table has only one. The name field test
            // fetches the score as GetCell(0, 2), so a change of the column order must be made
            // there too.
            if (k == 0) {
                c.EndLine().EndLine().Text(Spaces(6) + u"テスト" + Spaces(4)).EndLine();
            } else if (k == 1) {
                c.EndLine().EndLine();
                c.Text(Spaces(6) + u"年" + Spaces(6) + u"組" + Spaces(6) + u"番（名前）" + Spaces(27))
                    .EndLine();
            } else {
                c.Text(u"得点" + Spaces(7)).EndLine().EndLine().Text(Spaces(7) + u"／１００").EndLine();
            }
        },
        u"border-style=\"solid\" border-width=\"0.5pt\"");
    name.EndLine().EndLine();
    b.NameField(name);
    for (int page = 1; page <= pages; ++page) {
        // A fresh writer for each page, so that no text of the page before is carried along.
        CPartWriter text;
        text.BigNumber()
            .Text(u"次の")
            .Text(u"太字の語", u"font-weight=\"bold\"")
            .Text(u"と")
            .Text(u"平行線の錯角", u"background-image=\"fdiagonal\"")
            .Text(u"に注意して答えなさい。")
            .EndLine();
        text.Formula(u"<mn>1</mn><mo>+</mo><msqrt><mn>5</mn></msqrt>")
            .Text(u"、")
            .Formula(u"<mn>4</mn><mo>+</mo><mn>18</mn>")
            .Text(u"、")
            .Formula(u"<mn>5</mn><mi>x</mi><mo>+</mo><mn>6</mn>")
            .Text(u"、")
            .Formula(u"<msup><mi>x</mi><mn>2</mn></msup>")
            .EndLine();
        // The first row holds the headings and the second numbers that tell the pages apart: page
        // 1 gets 10, 11, 12 and page 2 gets 20, 21, 22.
        text.Table(2, 3, [&](CPartWriter& c, int r, int k) {
            c.Text(r == 0 ? std::u16string(k == 0   ? u"x"
                                           : k == 1 ? u"y"
                                                    : u"合計")
                          : N(page * 10 + k))
                .EndLine();
        });
        text.EndLine();
        // Filler that gives the page height, so the caret has a long way to walk before it reaches
        // the next page.
        for (int line = 0; line < 40; ++line)
            text.Text(u"問題文の続き。Line " + N(line + 1) + u".").EndLine();
        b.Part(page, 0, 1, text);
        // Breaks stand only between pages: three pages take two breaks, and the last page is not
        // followed by an empty one.
        if (page < pages) b.PageBreak();
    }
    return b;
}

// Each test calls OpenTeacherSheet first, since frame and view are null until then. The windows
// belong to the running application and are closed by the base class's TearDown, so a test must
// not delete them.
class DesktopTest : public AppTest {
protected:
    // The teacher's sheet opened as a person opens it, in a window of a desktop's size.
    void OpenTeacherSheet(int pages = 3) {
        std::filesystem::create_directories(m_folder + "s");
        const std::string path = m_folder + "s/teacher.qmp";
        storagetest::WriteUtf16File(path, TeacherSheet(pages).Build());
        ASSERT_TRUE(Start({path}));
        frame = m_pApp->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        // A fixed size keeps the pictures and the on-screen checks independent of the size the
        // frame would start with. SWP_NOZORDER makes the null insert-after window irrelevant.
        frame->SetWindowPos(nullptr, 0, 0, 1100, 760, SWP_NOZORDER);
        view = dynamic_cast<CTolvaView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        Idle();
    }
    // The first pump handles what is already queued, the idle run then updates what depends on it,
    // and the second pump delivers whatever that idle work posted. Checks on the screen or the
    // status bar belong after this.
    void Idle() {
        AfxPumpMessages();
        m_pApp->RunIdle();
        AfxPumpMessages();
    }
    // SendMessage returns only after the command's handler has finished, so Idle sees all that the
    // handler posted.
    void Command(UINT id) {
        frame->SendMessage(WM_COMMAND, id, 0);
        Idle();
    }
    QMainWindow* Window() const { return qobject_cast<QMainWindow*>(frame->GetWidget()); }

    CMainFrame* frame = nullptr;
    CTolvaView* view = nullptr;
};

// Where the text of a node lies in the view's pixels.
QRect DeviceRect(CTolvaView* view, const RECT& doc) {
    RECT r = doc;
    view->GetMapper().DocToDeviceRect(&r);
    // A RECT's right and bottom lie just outside it, while a QRect built from two points includes
    // both. Hence the minus one: left 10 and right 30 become pixels 10 to 29, a width of 20.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)).normalized();
}

// The first node of the given type in the tree, depth first.
CEditNode* FindNode(CEditNode* root, DWORD type) {
    if (!root) return nullptr;
    // The root itself counts as a match, and a parent is found before its children. A null root or
    // child ends that branch without a result.
    if (NodeTypeOf(root) == type) return root;
    for (int i = 0; i < root->GetChildCount(); ++i)
        if (CEditNode* found = FindNode(root->GetEditChild(i), type)) return found;
    return nullptr;
}

// Counts the dark pixels: a gray value of 127 counts and 128 does not, so pale backgrounds and
// light gray shading add nothing. An empty image gives 0.
int Ink(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
}

TEST_F(DesktopTest, TheNameFieldFitsThePageAndTheTitleNamesTheFile) {
    OpenTeacherSheet();
    EXPECT_EQ(frame->GetWidget()->windowTitle(),
              QString::fromUtf8("teacher.qmp - Lumvik　数学 - 問題作成エディタ"));
    CEditPrint* sheet = Doc()->GetEditPrint();
    ASSERT_GT(sheet->m_NameLayer.GetChildCount(), 0);
    // The cast relies on the node's type code: FindNode returns either a node marked EditTable or
    // null, which the next line catches. The child count checked above makes child 0 available.
    auto* table = static_cast<CEditTable*>(FindNode(sheet->m_NameLayer.GetEditChild(0), NodeCode::EditTable));
    ASSERT_NE(table, nullptr);
    SIZE text{};
    sheet->GetTextAreaSize(&text);
    // Every cell stands inside the text area; the score cell is the last, at its right.
    const RECT& whole = table->m_Layout.rcNode;
    EXPECT_LE(whole.right - whole.left, text.cx);
    CEditNode* score = table->GetCell(0, 2);
    // The cell's right edge is its left edge plus rcRef.right, which is used here as an offset
    // within the cell. It may lie at most one text area's width from the table's left edge.
    EXPECT_LE(score->m_Layout.rcNode.left + score->m_Layout.rcRef.right, whole.left + text.cx);
    ASSERT_TRUE(AfxSaveWindowImage(frame, "teacher_sheet.png"));
    // The same limit once more in pixels, after the view's mapping: the table must also end inside
    // the visible widget.
    const QRect onScreen = DeviceRect(view, whole);
    EXPECT_LT(onScreen.right(), view->GetWidget()->width());
}

TEST_F(DesktopTest, BoldShadedFormulasAndTablesReadAtTwiceTheSize) {
    OpenTeacherSheet();
    // The zoom typed into its box, as a person does.
    QComboBox* zoom = nullptr;
    // The zoom box has no name to search by, so it is recognised as the editable combo box with
    // five items. Adding an item to it, or another editable box with five, breaks this search here
    // and in the zoom list test.
    for (QComboBox* c : Window()->findChildren<QComboBox*>())
        if (c->lineEdit() && c->count() == 5) zoom = c;
    ASSERT_NE(zoom, nullptr);
    QTest::mouseClick(zoom->lineEdit(), Qt::LeftButton);
    // With everything selected the typed digits replace the old value instead of joining it.
    // Return then commits the text.
    zoom->lineEdit()->selectAll();
    QTest::keyClicks(zoom->lineEdit(), "200");
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    Idle();
    EXPECT_EQ(view->GetMapper().m_nZoom, 200);
    // Formulas typed after the hand-written ones.
    view->SetFocus();
    QWidget* vw = view->GetWidget();
    QTest::keyClick(vw, Qt::Key_Down);
    QTest::keyClick(vw, Qt::Key_End);
    for (const char* typed : {"4+18", "5x+6"}) {
        view->SendMessage(WM_COMMAND, 252, 0); // formula input on
        QTest::keyClicks(vw, typed);
        // The same command switches formula input off again, so the comma below is typed as
        // ordinary text and keeps the two formulas apart.
        view->SendMessage(WM_COMMAND, 252, 0);
        QTest::keyClicks(vw, ",");
    }
    Idle();
    // Down to the table, so that the bold, the shading, the formulas and the table are in sight.
    for (int i = 0; i < 3; ++i) view->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    Idle();
    ASSERT_TRUE(AfxSaveWindowImage(frame, "teacher_sheet_200.png"));
    CEditNode* table = FindNode(Doc()->GetEditPrint(), NodeCode::EditTable);
    ASSERT_NE(table, nullptr);
    // The view's widget is grabbed, not the frame, because DeviceRect gives pixels of the view.
    const QImage shot = vw->grab().toImage();
    EXPECT_GT(Ink(shot.copy(DeviceRect(view, table->m_Layout.rcNode))), 100);
}

TEST_F(DesktopTest, EverySubmenuShowsItsCaptionAndOpens) {
    OpenTeacherSheet();
    CMenu* bar = frame->GetMenu();
    ASSERT_NE(bar, nullptr);
    QMenuBar* qbar = Window()->menuBar();
    const QList<QAction*> tops = qbar->actions();
    QStringList seen;
    std::vector<QImage> rows;
    for (int t = 0; t < tops.size(); ++t) {
        QMenu* menu = tops[t]->menu();
        CMenu* sub = bar->GetSubMenu(t);
        // The index t addresses both the Qt actions and the CMenu, so the two must list their
        // entries in the same order. Entries without a drop-down menu are skipped.
        if (!menu || !sub) continue;
        // The captions as the resources give them, before the menu is drawn by its owner.
        std::vector<QString> captions;
        for (int i = 0; i < sub->GetMenuItemCount(); ++i) {
            CString text;
            sub->GetMenuString((UINT)i, text, MF_BYPOSITION);
            captions.push_back(QStringFromAnsi(text));
        }
        // popup returns at once, unlike exec, so the test can go on while the menu stands open.
        menu->popup(QPoint(0, 0));
        AfxPumpMessages();
        const QList<QAction*> items = menu->actions();
        // From here on one index i serves the captions, the Qt actions and the CMenu, which holds
        // only if the counts agree.
        ASSERT_EQ(items.size(), (int)captions.size()) << t;
        std::vector<QImage> shots{menu->grab().toImage()};
        for (int i = 0; i < items.size(); ++i) {
            if (!(sub->GetMenuState((UINT)i, MF_BYPOSITION) & MF_POPUP)) continue;
            SCOPED_TRACE(captions[i].toStdString());
            // An owner-drawn entry is a QWidgetAction whose default widget paints the caption, so
            // the ink is measured on that widget and not read from the action's text.
            auto* item = qobject_cast<QWidgetAction*>(items[i]);
            ASSERT_NE(item, nullptr);
            ASSERT_NE(item->menu(), nullptr);
            QWidget* drawn = item->defaultWidget();
            ASSERT_NE(drawn, nullptr);
            // The caption's ink between the picture column and the arrow.
            const QImage face = drawn->grab().toImage();
            // Thirty pixels are cut off at either side: a face 200 wide is examined from x 30 to
            // 169. The lower bound of 1 keeps the crop's width positive for a very narrow face.
            EXPECT_GT(Ink(face.copy(30, 0, std::max(face.width() - 60, 1), face.height())), 20);
            QTest::mouseClick(drawn, Qt::LeftButton, Qt::NoModifier, QPoint(40, drawn->height() / 2));
            AfxPumpMessages();
            EXPECT_TRUE(item->menu()->isVisible());
            EXPECT_FALSE(item->menu()->actions().isEmpty());
            shots.push_back(item->menu()->grab().toImage());
            item->menu()->hide();
            seen << captions[i];
        }
        menu->hide();
        AfxPumpMessages();
        // The first shot is the menu itself, so a single shot means that it has no submenu and
        // gets no row in the picture.
        if (shots.size() < 2) continue;
        int w = 0, h = 0;
        // Shots stand side by side with 8 pixels after each: 200x300 and 150x120 give a row of
        // 366x300.
        for (const QImage& s : shots) w += s.width() + 8, h = std::max(h, s.height());
        QImage row(w, h, QImage::Format_RGB32);
        row.fill(Qt::white);
        QPainter p(&row);
        int x = 0;
        for (const QImage& s : shots) {
            p.drawImage(x, 0, s);
            x += s.width() + 8;
        }
        rows.push_back(row);
    }
    for (const char* name : {"その他の形式で保存", "標準コピー", "ツールバー", "図形・グラフ", "画像ファイル",
                             "オブジェクト", "行内配置"}) {
        bool found = false;
        // Only the start of the caption is compared, so whatever follows the name, such as an
        // access key, does not matter.
        for (const QString& c : seen) found = found || c.startsWith(QString::fromUtf8(name));
        EXPECT_TRUE(found) << name;
    }
    int w = 0, h = 0;
    for (const QImage& r : rows) w = std::max(w, r.width()), h += r.height() + 8;
    // The lower bound of 1 gives a valid image even when no row was collected.
    QImage all(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    all.fill(Qt::white);
    QPainter p(&all);
    int y = 0;
    for (const QImage& r : rows) {
        p.drawImage(0, y, r);
        y += r.height() + 8;
    }
    p.end();
    EXPECT_TRUE(all.save("menus_with_submenus.png"));
}

TEST_F(DesktopTest, ThePreviewOpensInFrontWithTheKeysAndGivesThemBack) {
    OpenTeacherSheet();
    // QApplication::focusWidget answers only for the active window, so the frame is activated
    // before the view takes the focus.
    QApplication::setActiveWindow(frame->GetWidget());
    view->SetFocus();
    Command(ID_FILE_PRINT_PREVIEW);
    // The preview is looked up as the active window, so finding it under its own title below also
    // proves that it came to the front.
    QWidget* preview = QApplication::activeWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QString::fromUtf8("印刷プレビュー"));
    EXPECT_EQ(preview->parentWidget(), frame->GetWidget()); // owned: it stays in front of it
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), preview);
    ASSERT_TRUE(AfxSaveWindowImage(CWnd::FromHandle(reinterpret_cast<HWND>(preview)), "teacher_preview.png"));
    // A window handle is here the widget's pointer, which is how the preview's CWnd is reached.
    // The close command goes to the preview itself, not to the frame.
    CWnd::FromHandle(reinterpret_cast<HWND>(preview))->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
    Idle();
    EXPECT_EQ(QApplication::activeWindow(), frame->GetWidget());
    EXPECT_EQ(QApplication::focusWidget(), view->GetWidget());
}

TEST_F(DesktopTest, TabAndShiftTabStayInTheSheet) {
    OpenTeacherSheet();
    QApplication::setActiveWindow(frame->GetWidget());
    view->SetFocus();
    AfxPumpMessages();
    const BOOL modified = Doc()->IsModified();
    // The key goes to the native window, so that Qt chooses the receiver and applies its Tab
    // handling. Sent straight to the view's widget, it would not show whether the focus can move
    // away.
    QTest::keyClick(frame->GetWidget()->windowHandle(), Qt::Key_Tab);
    QTest::keyClick(frame->GetWidget()->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    AfxPumpMessages();
    EXPECT_EQ(QApplication::focusWidget(), view->GetWidget());
    EXPECT_EQ(Doc()->IsModified(), modified); // Tab types nothing
    QTest::keyClicks(view->GetWidget(), "a");
    EXPECT_TRUE(Doc()->IsModified()); // and the keys after it still reach the sheet
    // Coming back to a window that had lost its focus: the sheet has the keys, not the toolbars.
    QApplication::focusWidget()->clearFocus();
    QApplication::setActiveWindow(nullptr);
    AfxPumpMessages();
    QApplication::setActiveWindow(frame->GetWidget());
    AfxPumpMessages();
    EXPECT_EQ(QApplication::focusWidget(), view->GetWidget());
    // One more Tab after the return, to show that the sheet still keeps this key once it has been
    // activated again.
    QTest::keyClick(frame->GetWidget()->windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view->GetWidget());
}

TEST_F(DesktopTest, DownLeavesANumeratorForItsDenominatorAndCtrlEndEndsTheLine) {
    OpenTeacherSheet();
    QApplication::setActiveWindow(frame->GetWidget());
    view->SetFocus();
    QWidget* vw = view->GetWidget();
    // End of the second line, a fraction typed there: 1 over 2.
    QTest::keyClick(vw, Qt::Key_Down);
    QTest::keyClick(vw, Qt::Key_End);
    view->SendMessage(WM_COMMAND, 252, 0); // formula input on
    view->SendMessage(WM_COMMAND, 180, 0); // fraction
    QTest::keyClicks(vw, "1");
    // Down moves the caret from the numerator to the denominator, where the 2 goes. Up then leads
    // back behind the 1, and the 0 makes it 10.
    QTest::keyClick(vw, Qt::Key_Down);
    QTest::keyClicks(vw, "2");
    QTest::keyClick(vw, Qt::Key_Up);
    QTest::keyClicks(vw, "0");
    view->SendMessage(WM_COMMAND, 252, 0);
    Idle();
    CEditNode* frac = FindNode(Doc()->GetEditPrint(), NodeCode::EditFrac);
    ASSERT_NE(frac, nullptr);
    CStringW rows[2];
    int row = 0;
    for (int i = 0; i < frac->GetChildCount() && row < 2; ++i) {
        CEditNode* c = frac->GetEditChild(i);
        // A line break node separates the two parts, so the text before it is collected in rows[0]
        // and the text after it in rows[1]. The children 1, 0, break, 2 give "10" and "2". A
        // second break would end the loop before the index leaves the array.
        if (NodeTypeOf(c) & NodeBits::LineBreak)
            ++row;
        else
            rows[row] += c->GetText();
    }
    EXPECT_EQ(rows[0], CStringW(u"10"));
    EXPECT_EQ(rows[1], CStringW(u"2"));
    // Ctrl+End is End with Control held: the end of the caret's line.
    QTest::keyClick(vw, Qt::Key_Home);
    // Noted after Home, so that the line end asked for below belongs to the line on which Ctrl+End
    // is pressed.
    CEditNode* start = view->GetCaret().m_pNode;
    ASSERT_NE(start, nullptr);
    QTest::keyClick(vw, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->GetCaret().m_pNode, start->GetLineEnd());
    ASSERT_TRUE(AfxSaveWindowImage(frame, "typed_fraction.png"));
}

TEST_F(DesktopTest, TheStatusBarNamesThePageOfTheCaret) {
    OpenTeacherSheet();
    QApplication::setActiveWindow(frame->GetWidget());
    view->SetFocus();
    EXPECT_EQ(Utf8(frame->GetStatusBar().GetPaneText(1)), "  1ページ");
    // Down line by line to the third page; the view follows the caret there.
    for (int i = 0; i < 400 && Utf8(frame->GetStatusBar().GetPaneText(1)) != "  3ページ"; ++i) {
        // The limit of 400 presses makes a caret that gets stuck fail the checks below instead of
        // looping forever. The idle run after each key refreshes the pane that the loop's
        // condition reads.
        QTest::keyClick(view->GetWidget(), Qt::Key_Down);
        m_pApp->RunIdle();
    }
    Idle();
    EXPECT_EQ(Utf8(frame->GetStatusBar().GetPaneText(1)), "  3ページ");
    // The layout's page number confirms the pane's text from a second source; it counts from 1
    // like the pane.
    EXPECT_EQ(view->GetCaret().m_pNode->m_Layout.nPage, 3);
    ASSERT_TRUE(AfxSaveWindowImage(frame, "status_bar_page_3.png"));
}

TEST_F(DesktopTest, TheOpenAndSaveDialogsSpeakJapanese) {
    OpenTeacherSheet();
    // The scripted services would answer without showing anything, so the real Qt ones take their
    // place until the end of the test, where the scripted ones are put back.
    AfxSetUiServices(AfxGetQtUiServices());
    for (UINT id : {(UINT)ID_FILE_OPEN, (UINT)ID_FILE_SAVE_AS}) {
        SCOPED_TRACE(id);
        QStringList filters, texts;
        // The dialog is modal and holds SendMessage below until it closes, so its inspection is
        // queued beforehand and runs inside the dialog's own event loop. The captured locals are
        // still alive then.
        QTimer::singleShot(0, [&]() {
            auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(fd, nullptr);
            filters = fd->nameFilters();
            for (QAbstractButton* b : fd->findChildren<QAbstractButton*>()) texts << b->text();
            texts << fd->labelText(QFileDialog::LookIn) << fd->labelText(QFileDialog::FileName)
                  << fd->labelText(QFileDialog::FileType);
            fd->grab().save(id == ID_FILE_OPEN ? "open_dialog.png" : "save_dialog.png");
            // Rejecting ends the modal loop as a cancel would, so no file is opened or saved and
            // SendMessage can return.
            fd->reject();
        });
        frame->SendMessage(WM_COMMAND, id, 0);
        AfxPumpMessages();
        // An empty list means that the inspection found no file dialog, and the loop below would
        // then pass without checking anything.
        ASSERT_FALSE(filters.isEmpty());
        for (const QString& f : filters) {
            // A pattern is shown once.
            const int open = f.indexOf(QLatin1Char('('));
            EXPECT_EQ(f.indexOf(f.mid(open), open + 1), -1) << f.toStdString();
        }
        EXPECT_TRUE(texts.contains(QString::fromUtf8("キャンセル"))) << texts.join('|').toStdString();
        for (const char* english : {"Cancel", "Open", "Save", "Look in:", "File name:", "Files of type:"})
            EXPECT_FALSE(texts.contains(QString::fromLatin1(english))) << english;
    }
    AfxSetUiServices(&ui);
}

TEST_F(DesktopTest, TheZoomListShowsAllItsItems) {
    OpenTeacherSheet();
    QComboBox* zoom = nullptr;
    for (QComboBox* c : Window()->findChildren<QComboBox*>())
        if (c->lineEdit() && c->count() == 5) zoom = c;
    ASSERT_NE(zoom, nullptr);
    EXPECT_LT(zoom->height(), 40); // the box itself keeps its own height
    QStyleOptionComboBox o;
    o.initFrom(zoom);
    // The style tells where the arrow lies. A click in the middle of the box would land in its
    // edit field and not open the list.
    const QRect arrow =
        zoom->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxArrow, zoom);
    QTest::mouseClick(zoom, Qt::LeftButton, Qt::NoModifier, arrow.center());
    AfxPumpMessages();
    QAbstractItemView* list = zoom->view();
    ASSERT_TRUE(list->isVisible());
    // The list must be tall enough for every item without scrolling, taking the first row's height
    // for all: five rows of 20 pixels need at least 100.
    EXPECT_GE(list->height(), zoom->count() * list->sizeHintForRow(0));
    // The open list below the toolbar, as a person sees it.
    QImage shot = frame->GetWidget()->grab(QRect(0, 0, 640, 240)).toImage();
    QPainter p(&shot);
    // The open list is a window of its own and missing from the frame's picture, so it is painted
    // in at its offset from the frame: a list at (400, 130) over a frame at (100, 50) goes to
    // (300, 80).
    const QPoint at =
        list->window()->mapToGlobal(QPoint(0, 0)) - frame->GetWidget()->mapToGlobal(QPoint(0, 0));
    p.drawImage(at, list->window()->grab().toImage());
    p.end();
    EXPECT_TRUE(shot.save("zoom_list.png"));
    // Closed here so that no popup is still open when TearDown closes the frame.
    zoom->hidePopup();
}

} // namespace
