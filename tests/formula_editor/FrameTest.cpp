// The formula editor's window as a show opens it: its bars and boxes, the pickers, the palette,
// the font defaults, closing and updating, and the container seeing every edit.
#include "tests/formula_editor/WindowTestUtil.h"

#include "formula_editor/view/FontDefaultSheet.h"
#include "gui/PaletteGeometry.h"
#include "gui/PickerTables.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"
#include "model/edit/EditNode.h"
#include "platform/afxwin/Menu.h"
#include "platform/registry/Registry.h"
#include "model/formula/EditMath.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <fstream>
#include <sstream>

using namespace ole;

namespace {

// Loads a formula document into the editor's session, shows its window, and drives it with window
// messages and Qt events as a user would. What comes back is read from the controls, the undo
// count, the registry, saved pictures, or the messages to the container that Drain hands over.
// Scripted answers for dialogs and menus are set before the command that opens them, and
// AfxPumpMessages runs after a command so that posted work is finished before the checks. Tests
// that need a certain formula pass their own bytes; the others share one default document.
class NessikFrame : public NessikWindow {
protected:
    void Open(const std::string& bytes = FractionRootMatrix()) {
        Load(bytes);
        ASSERT_TRUE(Show());
    }
};

TEST_F(NessikFrame, AShowOpensTheWindowWithItsFourBarsAndStatusPanes) {
    Open();
    EXPECT_TRUE(m_frame->IsWindowVisible());
    EXPECT_EQ(m_frame->GetControlBar(IDW_STANDARD_BAR), &m_frame->GetStandardBar());
    EXPECT_EQ(m_frame->GetControlBar(135), &m_frame->GetFormatBar());
    EXPECT_EQ(m_frame->GetControlBar(131), &m_frame->GetMathBar());
    EXPECT_EQ(m_frame->GetControlBar(133), &m_frame->GetPaletteBar());
    EXPECT_EQ(m_frame->GetControlBar(IDW_STATUS_BAR), &m_frame->GetStatusBar());
    // The palette starts hidden and floating; the toolbars docked.
    EXPECT_FALSE(m_frame->GetPaletteBar().IsWindowVisible());
    EXPECT_TRUE(m_frame->GetPaletteBar().IsFloating());
    // The casts give the braced list one element type, which a range-for over an initializer list
    // needs.
    for (CControlBar* bar : {static_cast<CControlBar*>(&m_frame->GetStandardBar()),
                             static_cast<CControlBar*>(&m_frame->GetFormatBar()),
                             static_cast<CControlBar*>(&m_frame->GetMathBar())}) {
        EXPECT_TRUE(bar->IsWindowVisible());
        EXPECT_FALSE(bar->IsFloating());
    }
    EXPECT_EQ(m_frame->GetMathBar().GetCount(), 14);
    EXPECT_EQ(m_frame->GetMathBar().GetItemID(0), 32839u);
    CStatusBar& status = m_frame->GetStatusBar();
    // The array index is the pane index, so the order counts as well as the ids.
    const UINT panes[] = {ID_SEPARATOR, 59142, 59137, 59138, 59139};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(status.GetItemID(i), panes[i]) << i;
    // The menu is menu 5; the caret waits at the end of the formula's first row.
    CMenu* menu = m_frame->GetMenu();
    ASSERT_TRUE(menu);
    // GetMenuState answers (UINT)-1 for a command the menu lacks, so this tests presence and not
    // whether the item is enabled or checked.
    EXPECT_NE(menu->GetMenuState(57610, MF_BYCOMMAND), (UINT)-1);
    // The end of a row is a node of its own, the line break; a caret at the end therefore points
    // at that node and not at the last character.
    EXPECT_EQ(Caret().m_pNode, static_cast<CEditMath*>(Formula())->GetFirstMathLineBreak());
    SavePng(m_frame, "formula_window.png");
}

TEST_F(NessikFrame, TheVerbsThatWouldActivateInPlaceFreeTheStoredSize) {
    // These are OLE's verb numbers: 0 is the primary verb, -1 shows and -2 opens in a separate
    // window. Only -2 keeps the size that came with the data.
    const struct {
        int verb;
        BOOL fixedAfter;
    } cases[] = {{0, FALSE}, {-1, FALSE}, {-2, TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verb);
        Load(FormulaText(" width='30mm' height='12mm' id='converted'", MathBlock("<mi>a</mi>")));
        // Makes sure the stored width and height did fix the size; otherwise a FALSE after the
        // show would prove nothing.
        ASSERT_TRUE(m_doc->m_bSizeFixed);
        ASSERT_TRUE(Show(c.verb));
        EXPECT_EQ(m_doc->m_bSizeFixed, c.fixedAfter);
        // −3 hides the window; the next show brings it back.
        std::vector<BYTE> hide;
        // The verb travels as 32 unsigned bits, so -3 is written as 0xFFFFFFFD.
        PutU32(hide, (uint32_t)-3);
        EXPECT_EQ(Ask(kShow, hide).kind, (uint32_t)kDone);
        EXPECT_FALSE(m_frame->IsWindowVisible());
        // The hide verb leaves the window in existence, so it is destroyed here and the next case
        // starts from a fresh load and show.
        m_frame->DestroyWindow();
        AfxPumpMessages();
    }
}

TEST_F(NessikFrame, TheFaceBoxListsTheInstalledFacesWithTheirPictures) {
    Open();
    CFontNameComboEx& names = m_frame->GetFormatBar().GetFontNameBox();
    const int fonts = GetInstalledFontCount();
    // Index 2 is selected further down, so the list has to be longer than that for the test to
    // mean anything.
    ASSERT_GT(fonts, 3);
    ASSERT_EQ(names.GetCount(), fonts);
    for (int i = 0; i < fonts; ++i) {
        LOGFONTA lf{};
        NEWTEXTMETRICEXA tm{};
        GetInstalledFont(i, &lf);
        GetInstalledFontMetric(i, &tm);
        char text[LF_FACESIZE + 8] = {0};
        COMBOBOXEXITEM item{};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        item.iItem = i;
        item.pszText = text;
        // One less than the zero-filled buffer, so the last byte stays a terminator even for the
        // longest face name.
        item.cchTextMax = (int)sizeof text - 1;
        ASSERT_TRUE(names.GetItem(&item));
        EXPECT_STREQ(text, lf.lfFaceName);
        // One bit of the font's flags chooses the picture: set gives image 1, clear gives image 0,
        // the two images counted below.
        EXPECT_EQ(item.iImage, (tm.ntmTm.ntmFlags & 0x40000) ? 1 : 0);
        EXPECT_EQ(item.iSelectedImage, item.iImage);
    }
    ASSERT_TRUE(names.GetImageList());
    EXPECT_EQ(names.GetImageList()->GetImageCount(), 2);
    // The size box: 48 pixels at 96 dots per inch, 64 above, wider where the desktop's arrow
    // would leave "10.5" cut; its edit field shows the whole text.
    CRect size;
    m_frame->GetFormatBar().GetFontSizeBox().GetWindowRect(&size);
    EXPECT_GE(size.Width(), 48);
    auto* sizeBox = qobject_cast<QComboBox*>(m_frame->GetFormatBar().GetFontSizeBox().GetWidget());
    ASSERT_TRUE(sizeBox && sizeBox->lineEdit());
    EXPECT_GE(sizeBox->lineEdit()->width(), sizeBox->lineEdit()->fontMetrics().horizontalAdvance("10.5"));
    // The width is a step and not a scale: 48 * 120 / 96 would be 60, but 120 dots per inch gives
    // 64. The function is asked directly because the real box may be wider.
    EXPECT_EQ(FormatBarSizeBoxWidth(96), 48);
    EXPECT_EQ(FormatBarSizeBoxWidth(120), 64);
    // Selecting a face by name, and one that is not installed.
    LOGFONTA first{};
    GetInstalledFont(2, &first);
    // SelectFontName answers the index in the list, which is also the installed font's index, as
    // the loop above has shown item by item.
    EXPECT_EQ(m_frame->GetFormatBar().SelectFontName(first.lfFaceName), 2);
    LOGFONTA picked{};
    m_frame->GetFormatBar().SetFontSize(371);
    int shown = 0;
    ASSERT_TRUE(m_frame->GetFormatBar().GetFontSize(&shown));
    EXPECT_EQ(m_frame->GetFormatBar().GetSelectedFontChecked(&picked), 2);
    EXPECT_STREQ(picked.lfFaceName, first.lfFaceName);
    // The height is compared with what the size box reads back, not with 371, since the box may
    // show a rounded size.
    EXPECT_EQ(picked.lfHeight, shown);
    EXPECT_EQ(m_frame->GetFormatBar().SelectFontName("No Such Face"), -1);

    // The boxes open, to look at.
    for (CWnd* box :
         {static_cast<CWnd*>(&names), static_cast<CWnd*>(&m_frame->GetFormatBar().GetFontSizeBox())}) {
        // findChild looks only below a widget, so a box whose own widget is the combo needs the
        // cast that follows.
        QComboBox* combo = box->GetWidget()->findChild<QComboBox*>();
        if (!combo) combo = qobject_cast<QComboBox*>(box->GetWidget());
        ASSERT_TRUE(combo);
        combo->showPopup();
        AfxPumpMessages();
        // The open list sits in a popup window of its own; grabbing the combo would give only the
        // closed box.
        const QImage list = combo->view()->window()->grab().toImage();
        EXPECT_GT(list.height(), 20);
        const char* name = box == &names ? "format_bar_face_list.png" : "format_bar_size_list.png";
        list.save(QString::fromStdString(OutPath(name)));
        combo->hidePopup();
    }
    SavePng(&m_frame->GetFormatBar(), "format_bar.png");
}

TEST_F(NessikFrame, EnterInABoxNotifiesTheFrameAndTheIdleUpdateSyncsTheBoxes) {
    Open();
    struct Notify {
        UINT code;
        UINT id;
    };
    std::vector<Notify> seen;
    const HWND frame = m_frame->GetSafeHwnd();
    AfxSetMessageSpy([&](const MSG& msg, BOOL) {
        // lParam points at the sender's header, which need not outlive the message, so the code
        // and id are copied out at once. Only notifications to the frame itself are kept.
        if (msg.hwnd == frame && msg.message == WM_NOTIFY) {
            const NMHDR* nm = reinterpret_cast<const NMHDR*>(msg.lParam);
            seen.push_back(Notify{nm->code, (UINT)nm->idFrom});
        }
    });
    CFrameFormatBar& bar = m_frame->GetFormatBar();
    for (CWnd* box : {static_cast<CWnd*>(&bar.GetFontSizeBox()), static_cast<CWnd*>(&bar.GetFontNameBox())}) {
        const UINT id = (UINT)box->GetDlgCtrlID();
        SCOPED_TRACE(id);
        box->SetFocus();
        AfxPumpMessages();
        ASSERT_EQ(bar.GetFocusBox(), (int)id);
        // Moving the focus may have sent notifications too; dropping them lets the count of one
        // below stand for Enter alone.
        seen.clear();
        // The key goes to whatever Qt says has the focus, as this can be an edit field inside the
        // box and not the box's own widget.
        QWidget* target = QApplication::focusWidget();
        ASSERT_TRUE(target);
        QTest::keyClick(target, Qt::Key_Return);
        AfxPumpMessages();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].code, (UINT)NM_FORMAT_ENTER);
        EXPECT_EQ(seen[0].id, id);
        // Enter in the size box sets the size and gives the view the focus back.
        if (id == IDW_FONT_SIZE_BOX) {
            EXPECT_EQ(::GetFocus(), m_view->GetSafeHwnd());
            // The idle check below needs a box with the focus, and Enter has just handed it to the
            // view.
            box->SetFocus();
            AfxPumpMessages();
        }
        // While a box has the focus the idle update leaves them alone.
        seen.clear();
        theApp.OnIdle(0);
        for (const Notify& n : seen) EXPECT_NE(n.code, (UINT)NM_FORMAT_SYNC);
        // The key stops at the bar.
        MSG enter{};
        enter.hwnd = box->GetSafeHwnd();
        enter.message = WM_KEYDOWN;
        enter.wParam = VK_RETURN;
        // TRUE means the message was consumed, so Enter is not dispatched any further.
        EXPECT_TRUE(bar.PreTranslateMessage(&enter));
    }
    Focus();
    ASSERT_EQ(bar.GetFocusBox(), 0);
    seen.clear();
    // With no box focused the same update must send the sync that was held back above. Only the
    // last notification is looked at, and it has to name the size box.
    bar.OnUpdateCmdUI(m_frame, TRUE);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().code, (UINT)NM_FORMAT_SYNC);
    EXPECT_EQ(seen.back().id, (UINT)IDW_FONT_SIZE_BOX);
    // The spy refers to locals of this test, so it is taken off before they go out of scope.
    AfxSetMessageSpy(nullptr);
}

TEST_F(NessikFrame, TheBarCommandsToggleTheirBarsWithChecks) {
    Open();
    const struct {
        UINT id;
        CControlBar* bar;
        BOOL shownFirst;
    } cases[] = {{ID_VIEW_PALETTE, &m_frame->GetPaletteBar(), FALSE},
                 {ID_VIEW_FORMATBAR, &m_frame->GetFormatBar(), TRUE},
                 {ID_VIEW_MATHBAR, &m_frame->GetMathBar(), TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Each pass checks the state and then toggles. For the palette that is hidden, shown,
        // hidden, with a command after each check.
        for (BOOL shown : {c.shownFirst, (BOOL)!c.shownFirst, c.shownFirst}) {
            EXPECT_EQ(CMainFrame::IsBarShown(c.bar), shown);
            const CCmdUIState state = AfxQueryCommandState(m_frame, c.id);
            EXPECT_TRUE(state.m_bEnabled);
            EXPECT_EQ(state.m_nCheck, shown ? 1 : 0);
            m_frame->SendMessage(WM_COMMAND, c.id, 0);
            AfxPumpMessages();
        }
        // Three toggles leave the bar opposite to how it began, so a fourth puts it back for the
        // cases that follow.
        if (c.shownFirst != CMainFrame::IsBarShown(c.bar)) m_frame->SendMessage(WM_COMMAND, c.id, 0);
    }
}

TEST_F(NessikFrame, TheDropDownsOpenTheSheetEditorsPickers) {
    Open();
    const struct {
        UINT id;
        std::vector<UINT> expected;
    } cases[] = {{32790, {}}, {32862, {}}, {32789, {}}, {32835, {}}, {32847, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ui.AnswerPopupMenu(0);
        const size_t before = ui.m_requests.size();
        m_frame->SendMessage(WM_COMMAND, c.id, 0);
        AfxPumpMessages();
        // Without a new request, Last could return the menu of an earlier case and the check below
        // would pass on old data.
        ASSERT_GT(ui.m_requests.size(), before);
        const auto* r = ui.Last(CScriptedUiServices::CRequest::PopupMenu);
        ASSERT_TRUE(r);
        EXPECT_GE(r->ids.size(), 3u);
    }
}

TEST_F(NessikFrame, ThePaletteHasTenTabsAndACellGoesInAtTheCaretInItsFace) {
    // A single letter keeps the row short enough to compare as a whole once the cell has gone in.
    Open(FormulaText("", MathBlock("<mi>a</mi>")));
    CPaletteBar& palette = m_frame->GetPaletteBar();
    m_frame->SendMessage(WM_COMMAND, ID_VIEW_PALETTE, 0);
    AfxPumpMessages();
    ASSERT_TRUE(CMainFrame::IsBarShown(&palette));
    CPaletteTabCtrl& tabs = palette.GetTabCtrl();
    ASSERT_EQ(tabs.GetItemCount(), 10);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    auto title = [&](int i) {
        char text[64] = {0};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text - 1;
        tabs.GetItem(i, &item);
        return CString(text);
    };
    EXPECT_EQ(title(0), CString(u"矢印記号"));
    EXPECT_EQ(title(9), CString(u"その他３"));
    for (int i = 0; i < 10; ++i) {
        tabs.SetCurSel(i);
        // SetCurSel changes the tab without sending the selection notification, so the handler is
        // called by hand to make the grid follow.
        tabs.OnSelChange();
        AfxPumpMessages();
        SavePng(&palette, ("formula_palette_tab" + std::to_string(i) + ".png").c_str());
    }
    // The loop ended on the last tab; the cell looked up and clicked below belongs to the first.
    tabs.SetCurSel(0);
    tabs.OnSelChange();
    AfxPumpMessages();

    // The first cell of the arrows, clicked: one character before the caret, in the cell's face.
    Focus();
    const int groups = UndoCount();
    CPaletteGrid& grid = palette.GetGrid();
    const PaletteCell* cell = grid.GetCategories().GetCurrentCell(0);
    ASSERT_TRUE(cell);
    CRect client;
    grid.GetClientRect(&client);
    // The cell's place is worked out from the grid's present client size, so the click in its
    // middle hits whatever size the bar has.
    const RECT r = PaletteCellRect(0, client.Width(), client.Height());
    // Empties the queue, so that the kinds checked after the click were caused by it.
    const std::vector<Message> before = Drain();
    QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    AfxPumpMessages();
    // The bar in the row text marks the caret: the new character stands after the a and before the
    // caret.
    ASSERT_EQ(RowText(), "a⇒|");
    // The whole insertion is one undo group, so a single undo is enough to take it back.
    EXPECT_EQ(UndoCount(), groups + 1);
    const std::vector<uint32_t> kinds = Kinds(Drain());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), (uint32_t)kChanged), kinds.end());
}

TEST_F(NessikFrame, AGaijiCharacterFromThePaletteGoesInAsTheTablesCharacter) {
    Open(FormulaText("", MathBlock("<mi>a</mi>")));
    LOGFONTA lf{};
    GetMathOperatorFont(&lf);
    // Sends the character and its font straight to the frame, with no palette involved.
    // SendMessage returns only after the handler has run, so the address of a local LOGFONTA is
    // good for the whole call.
    m_frame->SendMessage(WM_USER + 10, (WPARAM)u'ς', (LPARAM)&lf);
    AfxPumpMessages();
    // Child 0 is the a that was loaded; the new character follows it because the caret stood at
    // the row's end.
    CEditNode* put = Child(1);
    EXPECT_STREQ(put->m_Layout.lf.lfFaceName, "Orvane Gaiji");
    // The text has to differ from the character sent, yet still be one character: it was exchanged
    // for another, not spelled out.
    EXPECT_NE(put->GetText(), CStringW(u"ς"));
    EXPECT_EQ(put->GetText().GetLength(), 1);
}

TEST_F(NessikFrame, OkInTheFontDefaultsWritesTheTableAndTheProfileCancelNeither) {
    Open();
    const int italic = GetMathFontItalic();
    // Cancel: nothing changes.
    ui.AnswerModal(IDCANCEL, [](CWnd& dlg) {
        if (CButton* box = static_cast<CButton*>(dlg.GetDlgItem(1214))) box->SetCheck(BST_UNCHECKED);
    });
    m_frame->SendMessage(WM_COMMAND, ID_NESSIK_FONT_DEFAULTS);
    EXPECT_EQ(GetMathFontItalic(), italic);
    HKEY h = nullptr;
    const bool hadProfile =
        RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Orvane Pellomark\\Nessik\\Settings\\Font", 0, KEY_READ,
                      &h) == ERROR_SUCCESS;
    if (h) RegCloseKey(h);
    // The key itself must be absent after Cancel, not just its value. This holds only if nothing
    // wrote the key before this test.
    EXPECT_FALSE(hadProfile);
    // OK with the letters' italic box turned over.
    std::string shot = OutPath("font_defaults_sheet.png");
    ui.AnswerModal(IDOK, [italic, shot](CWnd& dlg) {
        // The letters' box is on a page and not on the sheet, so the sheet is cast to its own type
        // to reach the page.
        CPropertyPage& page = static_cast<nessik::CFontDefaultSheet&>(dlg).m_MathPage;
        CButton* box = static_cast<CButton*>(page.GetDlgItem(1214));
        ASSERT_TRUE(box);
        for (UINT id : {1004u, 1005u, 1006u}) EXPECT_TRUE(page.GetDlgItem(id)) << id;
        // Turning the box over, instead of setting a fixed state, makes OK change something
        // whichever default was in force.
        box->SetCheck(italic ? BST_UNCHECKED : BST_CHECKED);
        AfxSaveWindowImage(&dlg, shot.c_str());
    });
    m_frame->SendMessage(WM_COMMAND, ID_NESSIK_FONT_DEFAULTS);
    // The setting is an int, so both sides are reduced to 0 or 1 before they are compared.
    EXPECT_EQ(GetMathFontItalic() ? 1 : 0, italic ? 0 : 1);
    BYTE b[4] = {0};
    DWORD cb = sizeof b, type = 0;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Orvane Pellomark\\Nessik\\Settings\\Font", 0,
                            KEY_READ, &h),
              ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(h, "MathItalic", nullptr, &type, b, &cb), ERROR_SUCCESS);
    RegCloseKey(h);
    // The buffer has room for four bytes, but the flag is read from the first, which holds 0 or 1
    // for a single byte as well as for a little-endian DWORD.
    EXPECT_EQ(b[0], italic ? 0 : 1);
}

TEST_F(NessikFrame, ClosingAnUnchangedFormulaSendsSavedThenClosed) {
    Open();
    ASSERT_FALSE(m_doc->IsModified());
    m_frame->SendMessage(WM_CLOSE);
    AfxPumpMessages();
    const std::vector<Message> sent = Drain();
    const std::vector<uint32_t> kinds = Kinds(sent);
    // The whole list is compared, so the order counts and a kChanged for the untouched formula
    // would fail the test.
    ASSERT_EQ(kinds, (std::vector<uint32_t>{kSaved, kClosed}));
    ObjectState s;
    std::string why;
    ASSERT_TRUE(DecodeState(sent[0].payload, s, why)) << why;
    EXPECT_FALSE(s.native.empty());
    EXPECT_FALSE(m_session->IsConnected());
    EXPECT_FALSE(CMainFrame::FrameOf(m_doc));
    // The window is gone after the close, so the pointer must not be used again.
    m_frame = nullptr;
}

TEST_F(NessikFrame, UpdateSendsSavedAndSaveCopyWritesTheNativeData) {
    Open();
    m_frame->SendMessage(WM_COMMAND, ID_FILE_UPDATE, 0);
    AfxPumpMessages();
    const std::vector<Message> sent = Drain();
    // Update sends the state but no kClosed: the session goes on, and the save below still uses
    // the same window.
    ASSERT_EQ(Kinds(sent), (std::vector<uint32_t>{kSaved}));
    ObjectState s;
    std::string why;
    ASSERT_TRUE(DecodeState(sent[0].payload, s, why)) << why;
    const std::string path = Tmp("copy.qmi");
    ui.AnswerFileDialog(path.c_str());
    m_frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_COPY_AS, 0);
    AfxPumpMessages();
    // Binary mode keeps line ends as written; the copy has to match the native data in the message
    // byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), std::string(s.native.begin(), s.native.end()));
}

// The container's picture after each edit: its ink grows with each character and shrinks with
// Delete.
TEST_F(NessikFrame, EveryEditReachesTheContainerAsChangedAndThePictureShowsIt) {
    Open(FormulaText("", MathBlock("<mi>a</mi>")));
    // Plays the picture onto a white 400 by 120 bitmap and measures from the leftmost to the
    // rightmost pixel that is not white; ink in columns 5 to 24 gives 20.
    auto inkWidth = [](const ObjectState& s) {
        HENHMETAFILE emf = SetEnhMetaFileBits((UINT)s.presentation.size(), s.presentation.data());
        EXPECT_TRUE(emf);
        const int w = 400, h = 120;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateBitmap(w, h, 1, 32, nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, w, h, WHITENESS);
        // The extent is in hundredths of a millimetre and 2540 of them make an inch, so an extent
        // of 1000 becomes 38 pixels at 96 dots per inch.
        RECT frame{0, 0, MulDiv(s.extent.cx, 96, 2540), MulDiv(s.extent.cy, 96, 2540)};
        PlayEnhMetaFile(dc, emf, &frame);
        DeleteEnhMetaFile(emf);
        // Starting with left beyond the edge and right at -1 makes an empty picture return 0,
        // since right never reaches left.
        int left = w, right = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF)
                    left = std::min(left, x), right = std::max(right, x);
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return right >= left ? right - left + 1 : 0;
    };
    // Takes all waiting messages and decodes each kChanged into the same state, so the last one
    // wins. Draining also means the next call sees only the messages of its own edit.
    auto lastChanged = [&](const char* what) {
        ObjectState s;
        const std::vector<Message> sent = Drain();
        int changed = 0;
        for (const Message& m : sent) {
            if (m.kind != kChanged) continue;
            ++changed;
            std::string why;
            EXPECT_TRUE(DecodeState(m.payload, s, why)) << why;
        }
        EXPECT_GE(changed, 1) << what;
        return s;
    };
    int width = 0;
    for (const char* key : {"b", "c", "d"}) {
        Type(key);
        const ObjectState s = lastChanged(key);
        const std::string native(s.native.begin(), s.native.end());
        EXPECT_NE(native.find(key), std::string::npos) << key;
        const int w = inkWidth(s);
        // The first letter is compared with 0 and so proves only that there is ink; each later one
        // has to be wider than the picture before it.
        EXPECT_GT(w, width) << key;
        width = w;
    }
    // Clear with no selection deletes the character after the caret, so the caret is moved ahead
    // of the row first.
    Key(Qt::Key_Home);
    m_view->SendMessage(WM_COMMAND, ID_EDIT_CLEAR, 0);
    AfxPumpMessages();
    EXPECT_LT(inkWidth(lastChanged("Delete")), width);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("xy"));
    QCoreApplication::sendEvent(m_view->GetWidget(), &commit);
    AfxPumpMessages();
    const ObjectState s = lastChanged("input method");
    // Both characters came in one commit and have to stand side by side in the native data.
    EXPECT_NE(std::string(s.native.begin(), s.native.end()).find("xy"), std::string::npos);
    SavePng(m_frame, "formula_window_edited.png");
}

TEST_F(NessikFrame, TheContextMenuOnTheScreen) {
    Open();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(316));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->GetMenuItemCount(), 3u);
    QMenu* shown = QmBuildPopup(popup->GetSafeHmenu(), m_view, nullptr);
    // popup() returns at once, unlike exec(), so the test can pump messages and take the picture
    // while the menu is open.
    shown->popup(QPoint(0, 0));
    AfxPumpMessages();
    const QImage image = shown->grab().toImage();
    EXPECT_GT(image.height(), 10);
    image.save(QString::fromStdString(OutPath("formula_context_menu.png")));
    shown->hide();
    delete shown;
}

} // namespace
