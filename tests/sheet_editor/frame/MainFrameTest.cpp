// The main frame as a person meets it: its menu, toolbars, boxes, pickers, palette, the
// vertical-writing switch and the bar layout kept between runs; with pictures of the window and
// of each picker.
#include "tests/sheet_editor/frame/FrameTestUtil.h"

#include "gui/PickerTables.h"
#include "model/draw/FontList.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

TEST_F(FrameTest, MenuBarHoldsTheBuildsEightMenus) {
    CMainFrame* pFrame = MakeFrame();
    ASSERT_TRUE(pFrame);
    CMenu* pMenu = pFrame->GetMenu();
    ASSERT_TRUE(pMenu);
    EXPECT_EQ(pMenu->GetMenuItemCount(), 8);
    // RenderMenu gives the menu as text with each command's id before its caption, such as "379
    // 上寄せ" in the vertical-writing test, so a changed id or caption fails here as well as a lost
    // item. The count above covers the top level only.
    EXPECT_EQ(RenderMenu(pMenu), kBuildMenu);
    EXPECT_EQ(pMenu->GetSafeHmenu(),
              pFrame->GetIconMenu().GetSafeHmenu()); // the owner-drawn menu replaced the plain one
}

TEST_F(FrameTest, ToolbarsHoldTheirButtonsAfterTheRemovals) {
    CMainFrame* pFrame = MakeFrame();
    ASSERT_TRUE(pFrame);
    // A 0 in these lists is a plain separator. The places kept for the boxes and large buttons are
    // separators too, but they carry a command id, so 33006 and 32779 show up here by number.
    EXPECT_EQ(ButtonIds(pFrame->GetStandardBar()),
              (std::vector<UINT>{57600, 57601, 57603, 0, 33006, 0, 57607, 57609, 0, 57635, 57634, 57637, 0,
                                 57643, 57644, 0, 32774, 32779, 57666}));
    EXPECT_EQ(ButtonIds(pFrame->GetFormatBar()),
              (std::vector<UINT>{32777, 32778, 0,     32787, 32788, 32789, 32855, 0,
                                 32853, 32854, 32860, 32861, 0,     32858, 32859, 32790,
                                 32862, 0,     377,   382,   378,   381,   0,     32970}));
    EXPECT_EQ(ButtonIds(pFrame->GetQuestionBar()),
              (std::vector<UINT>{32884, 0, 32893, 32894, 0, 32895, 32896, 0, 32875, 32876, 32899, 0, 32880,
                                 32991, 0, 32882, 32877}));
    // Only the number of items is checked here. The picker test further down looks up fourteen of
    // this bar's commands by id.
    EXPECT_EQ(pFrame->GetMathBar().GetCount(), 15);

    // The boxes and the large buttons sit on their placeholders.
    struct Placed {
        CToolBar* bar;
        UINT id;
        CWnd* control;
    };
    const Placed placed[] = {
        {&pFrame->GetStandardBar(), 32779, &pFrame->GetStandardBar().GetZoomCombo()},
        {&pFrame->GetStandardBar(), 33006, &pFrame->GetStandardBar().GetSaveButton()},
        {&pFrame->GetFormatBar(), 32777, &pFrame->GetFormatBar().GetFontNameBox()},
        {&pFrame->GetFormatBar(), 32778, &pFrame->GetFormatBar().GetFontSizeBox()},
        {&pFrame->GetQuestionBar(), 32884, &pFrame->GetQuestionBar().GetResearchButton()},
    };
    for (const Placed& p : placed) {
        // CommandToIndex gives -1 for an id the bar does not have. The assertion after it stops
        // the test before that value is used as an index.
        const int index = p.bar->CommandToIndex(p.id);
        ASSERT_GE(index, 0) << p.id;
        // The placeholder must stay a separator: an ordinary button there would be drawn and could
        // be pressed under the control that covers it.
        EXPECT_TRUE(p.bar->GetButtonStyle(index) & TBBS_SEPARATOR) << p.id;
        CRect item, control;
        p.bar->GetItemRect(index, &item);
        p.control->GetWindowRect(&control);
        // GetItemRect answers in the bar's client coordinates and GetWindowRect in screen
        // coordinates, so the control's rectangle is converted before the two are compared. Only
        // the left edge and the width have to match; the top and the height are left free.
        p.bar->ScreenToClient(&control);
        EXPECT_EQ(control.left, item.left) << p.id;
        EXPECT_EQ(control.Width(), item.Width()) << p.id;
    }
}

TEST_F(FrameTest, BoxesStartWithTheirListsAndChoices) {
    CMainFrame* pFrame = MakeFrame();
    ASSERT_TRUE(pFrame);
    CComboBox& zoom = pFrame->GetStandardBar().GetZoomCombo();
    ASSERT_EQ(zoom.GetCount(), 5);
    const char* const zoomList[] = {"200%", "150%", "100%", "75%", "50%"};
    for (int i = 0; i < 5; ++i) {
        CString text;
        zoom.GetLBText(i, text);
        EXPECT_EQ(Utf8(text), zoomList[i]);
    }
    // Index 2 is "100%" in the list above, and GetZoomPercent must give the same choice as a
    // number.
    EXPECT_EQ(zoom.GetCurSel(), 2);
    EXPECT_EQ(pFrame->GetStandardBar().GetZoomPercent(), 100);

    CComboBox& size = pFrame->GetFormatBar().GetFontSizeBox();
    EXPECT_EQ(size.GetCount(), 17);
    EXPECT_EQ(size.GetCurSel(), 3); // "10.5"
    int units = 0;
    EXPECT_TRUE(pFrame->GetFormatBar().GetFontSize(&units));
    // 370 fits 10.5 points counted in hundredths of a millimetre: 10.5 / 72 * 2540 = 370.4, with
    // the fraction dropped.
    EXPECT_EQ(units, 370);
    // The expected count is asked of the font list and not written as a number, because the
    // installed faces differ from machine to machine.
    EXPECT_EQ(pFrame->GetFormatBar().GetFontNameBox().GetCount(), GetInstalledFontCount());
    // A face that is not in the list gives -1 and not an index, so a caller has to test the result
    // before using it.
    EXPECT_EQ(pFrame->GetFormatBar().SelectFontName("No Such Face"), -1);
    EXPECT_EQ(pFrame->GetFormatBar().SetFontSize(706), 9);
}

TEST_F(FrameTest, EnterInTheZoomBoxReachesTheView) {
    CMainFrame* pFrame = MakeFrame();
    ASSERT_TRUE(pFrame);
    CComboBox& zoom = pFrame->GetStandardBar().GetZoomCombo();
    // The keys below have to go to the Qt line edit inside the box, so the test needs the real
    // widget and stops if the box is not editable.
    QComboBox* box = qobject_cast<QComboBox*>(zoom.GetWidget());
    ASSERT_TRUE(box && box->lineEdit());
    box->setFocus();
    // The text loses its "%" in answer to the focus change, so the queued messages are handled
    // before the text is read.
    AfxPumpMessages();
    CString text;
    zoom.GetWindowText(text);
    EXPECT_EQ(Utf8(text), "100"); // the number alone while it is being edited
    // With everything selected, the first key replaces the old text. Of "1000" the characters 1, 0
    // and 0 then fit and the fourth is refused.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "1000"); // three characters at most
    zoom.GetWindowText(text);
    EXPECT_EQ(Utf8(text), "100");
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "20");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    AfxPumpMessages();
    // Exactly one notification means that neither the focus change nor the typed digits told the
    // view anything; only Enter did. The typed 20 lies below the smallest entry of the list and
    // arrives as 50.
    ASSERT_EQ(View()->zoomNotifies.size(), 1u);
    EXPECT_EQ(View()->zoomNotifies[0], 50);
    // Taking the focus away ends the editing, and the box shows its "%" again, now with the
    // corrected number.
    View()->SetFocus();
    AfxPumpMessages();
    zoom.GetWindowText(text);
    EXPECT_EQ(Utf8(text), "50%");
}

TEST_F(FrameTest, VerticalWritingSwapsIdsAndDoingItTwiceChangesNothingMore) {
    CMainFrame* pFrame = MakeFrame();
    ASSERT_TRUE(pFrame);
    // The horizontal state is recorded before the switch. It is the base for the expected vertical
    // lists and, at the end, the measure for the way back.
    const std::vector<UINT> formatH = ButtonIds(pFrame->GetFormatBar());
    const std::vector<UINT> standardH = ButtonIds(pFrame->GetStandardBar());
    const std::string menuH = RenderMenu(pFrame->GetMenu());
    ASSERT_TRUE(AfxSaveWindowImage(pFrame, "main_frame_horizontal.png"));

    pFrame->SetVerticalWriting(TRUE);
    const std::vector<UINT> formatV = ButtonIds(pFrame->GetFormatBar());
    std::vector<UINT> expected = formatH;
    // Replacing ids in a copy of the horizontal list also fixes the order: 377 must become 379 and
    // 378 become 380 in the same places, while the separators and the other buttons stay as they
    // were.
    std::replace(expected.begin(), expected.end(), 377u, 379u);
    std::replace(expected.begin(), expected.end(), 378u, 380u);
    EXPECT_EQ(formatV, expected);
    expected = standardH;
    std::replace(expected.begin(), expected.end(), 32774u, 433u);
    EXPECT_EQ(ButtonIds(pFrame->GetStandardBar()), expected);
    const std::string menuV = RenderMenu(pFrame->GetMenu());
    EXPECT_NE(menuV.find("379 上寄せ"), std::string::npos);
    EXPECT_NE(menuV.find("380 下寄せ"), std::string::npos);
    EXPECT_NE(menuV.find("433 外字パレット"), std::string::npos);
    // The space ends the id, so a longer number that starts with 377 would not count as a match.
    EXPECT_EQ(menuV.find("377 "), std::string::npos);

    // A switch that merely toggled would bring 377 and 378 back on this second call.
    // SetVerticalWriting has to follow the value it is given, whatever the state before.
    pFrame->SetVerticalWriting(TRUE);
    EXPECT_EQ(ButtonIds(pFrame->GetFormatBar()), formatV);
    EXPECT_EQ(RenderMenu(pFrame->GetMenu()), menuV);
    AfxPumpMessages();
    ASSERT_TRUE(AfxSaveWindowImage(pFrame, "main_frame_vertical.png"));

    pFrame->SetVerticalWriting(FALSE);
    EXPECT_EQ(ButtonIds(pFrame->GetFormatBar()), formatH);
    EXPECT_EQ(ButtonIds(pFrame->GetStandardBar()), standardH);
    EXPECT_EQ(RenderMenu(pFrame->GetMenu()), menuH);
}

TEST_F(FrameTest, EachPickerPopsUnderItsButtonAndSendsItsChoice) {
    CMainFrame* pFrame = MakeFrame();
    ASSERT_TRUE(pFrame);
    struct Picker {
        UINT command;
        bool format; // on the format bar, else the math bar
        UINT choice;
        size_t items;
    };
    // Each row holds the command that opens the picker, the bar it is on, the id chosen from it
    // and the number of entries it must offer. For 32845 that is the math bar, 220 and 2.
    const Picker pickers[] = {
        {32790, true, 32823, 16}, {32862, true, 32805, 16}, {32859, true, 32866, 7}, {32789, true, 32945, 9},
        {32855, true, 32946, 9},  {32858, true, 32956, 8},  {32839, false, 171, 21}, {32835, false, 181, 3},
        {32838, false, 183, 2},   {32840, false, 187, 3},   {32841, false, 200, 10}, {32842, false, 204, 7},
        {32843, false, 213, 6},   {32844, false, 218, 5},   {32845, false, 220, 2},  {32846, false, 228, 8},
        {32847, false, 236, 8},   {32848, false, 249, 13},  {32999, false, 432, 2},  {32998, false, 393, 3},
    };
    for (const Picker& p : pickers) {
        CToolBar& bar = p.format ? static_cast<CToolBar&>(pFrame->GetFormatBar()) : pFrame->GetMathBar();
        const int index = bar.CommandToIndex(p.command);
        ASSERT_GE(index, 0) << p.command;
        CRect button;
        bar.GetItemRect(index, &button);
        bar.ClientToScreen(&button);
        // The picker opens at the lower left corner of its button in screen coordinates, which is
        // why the button's rectangle was converted above.
        EXPECT_EQ(pFrame->PickerPosition(bar, p.command), CPoint(button.left, button.bottom)) << p.command;

        // The record is emptied for each picker, so the count of one below speaks for this round
        // alone.
        View()->commands.clear();
        // The answer has to be ready before the command is sent, because the popup menu is asked
        // for while the command is being handled.
        ui.AnswerPopupMenu(p.choice);
        pFrame->SendMessage(WM_COMMAND, p.command, 0);
        AfxPumpMessages();
        const auto* request = ui.Last(CScriptedUiServices::CRequest::PopupMenu);
        ASSERT_TRUE(request) << p.command;
        EXPECT_EQ(request->ids.size(), p.items) << p.command;
        // One entry, equal to the choice, also shows that the command which opened the picker was
        // not recorded by the view as well.
        ASSERT_EQ(View()->commands.size(), 1u) << p.command;
        EXPECT_EQ(View()->commands[0], p.choice) << p.command;
    }
    // The further formats: the three save commands under the large button.
    ui.AnswerPopupMenu(461);
    pFrame->SendMessage(WM_COMMAND, ID_SAVE_OTHER_FORMAT, 0);
    AfxPumpMessages();
    const auto* request = ui.Last(CScriptedUiServices::CRequest::PopupMenu);
    ASSERT_TRUE(request);
    // Here the ids themselves are compared, so the order of the three entries matters too.
    EXPECT_EQ(request->ids, (std::vector<UINT>{32996, 33004, 461}));
}

TEST_F(FrameTest, ThePaletteBarSendsItsCharactersToTheView) {
    CMainFrame* pFrame = MakeFrame();
    ASSERT_TRUE(pFrame);
    CPaletteBar& bar = pFrame->GetPaletteBar();
    EXPECT_FALSE(bar.IsWindowVisible());
    // Hidden, the bar has not made its tabs yet; shown, it has them.
    auto visibleTabs = [&bar] {
        // This counts every visible widget at any depth below the bar, not just tabs. That is
        // enough to tell a filled bar from an empty one.
        int n = 0;
        for (QWidget* w : bar.GetWidget()->findChildren<QWidget*>()) n += w->isVisible() ? 1 : 0;
        return n;
    };
    EXPECT_TRUE(bar.GetWidget()->findChildren<QWidget*>().isEmpty());
    EXPECT_FALSE(AfxQueryCommandState(pFrame, ID_VIEW_PALETTE).m_nCheck);
    pFrame->SendMessage(WM_COMMAND, ID_VIEW_PALETTE, 0);
    AfxPumpMessages();
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_GT(visibleTabs(), 0);
    EXPECT_TRUE(AfxQueryCommandState(pFrame, ID_VIEW_PALETTE).m_nCheck);
    EXPECT_TRUE(AfxQueryCommandState(pFrame, ID_VIEW_GAIJI_PALETTE).m_nCheck); // the same check

    CPaletteGrid& grid = bar.GetGrid();
    CRect client;
    grid.GetClientRect(&client);
    // The point is worked out from the client size, so it stays near the grid's top left corner
    // however large the bar is. The character expected there is the arrow below.
    QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(client.Width() / 20, client.Height() / 16));
    AfxPumpMessages();
    ASSERT_EQ(View()->inserts.size(), 1u);
    EXPECT_EQ(View()->inserts[0].ch, u'⇒');
    ASSERT_TRUE(AfxSaveWindowImage(&bar, "palette_bar.png"));

    // The bar was opened by ID_VIEW_PALETTE and is hidden by the other command: both switch the
    // same bar.
    pFrame->SendMessage(WM_COMMAND, ID_VIEW_GAIJI_PALETTE, 0);
    AfxPumpMessages();
    EXPECT_FALSE(bar.IsWindowVisible());
}

TEST_F(FrameTest, BarLayoutIsKeptAndAnUnknownBarIsSkipped) {
    CMainFrame* pFrame = MakeFrame();
    ASSERT_TRUE(pFrame);
    pFrame->SendMessage(WM_COMMAND, ID_VIEW_MATHBAR, 0); // hide the math bar
    AfxPumpMessages();
    EXPECT_FALSE(pFrame->GetMathBar().IsWindowVisible());
    CloseFrame(); // saves the layout

    // A saved layout that also names a bar this frame does not have.
    CDockState state;
    // The stranger is added to the layout just saved, not put in its place, so the entries of the
    // real bars are still there to be restored.
    state.LoadState("Bars\\");
    // In MFC the CDockState owns the entries of its array and deletes them, so this one is made
    // with new and not deleted here.
    auto* pStranger = new CControlBarInfo;
    pStranger->m_nBarID = 4711;
    pStranger->m_bVisible = TRUE;
    state.m_arrBarInfo.Add(pStranger);
    state.SaveState("Bars\\");

    pFrame = MakeFrame();
    ASSERT_TRUE(pFrame);
    EXPECT_FALSE(pFrame->GetMathBar().IsWindowVisible()); // restored as it was left
    // These two bars show that the unknown entry did not keep the known ones from being restored.
    EXPECT_TRUE(pFrame->GetFormatBar().IsWindowVisible());
    EXPECT_TRUE(pFrame->GetStandardBar().IsWindowVisible());
}

TEST_F(FrameTest, BatchRequestsCloseTheFrame) {
    CMainFrame* pFrame = MakeFrame();
    ASSERT_TRUE(pFrame);
    // The handle is taken beforehand because the frame object must not be relied on once the
    // window has closed.
    HWND hFrame = pFrame->GetSafeHwnd();
    pFrame->SendMessage(WM_BATCH_WORD, 0, 0);
    AfxPumpMessages();
    EXPECT_FALSE(::IsWindow(hFrame)); // closed after the export
    // The fixture must not go on holding a frame that has already closed itself.
    m_pFrame = nullptr;
    EXPECT_EQ(m_pApp->exports, std::vector<std::string>{"word"});
}

} // namespace
