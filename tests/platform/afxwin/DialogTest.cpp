// Dialogs from templates: dialog units, data exchange with the range messages, Enter and Esc,
// EndDialog codes, modeless dialogs.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>

namespace {

// The dialog of template 200 that most tests here run. Its members start with values the tests
// expect to find in the controls, and after OK they hold what was read back.
class CNumberDlg : public CDialog {
public:
    CNumberDlg() : CDialog(200) {}
    int m_nNumber = 15;
    CString m_strName = "ab";
    int m_bBold = 1;
    int m_nAlign = 2;
    int m_nList = 1;
    CString m_strFace = "Sans";
    // Counts the runs of OnInitDialog, so tests can check that creating the dialog initialises it
    // once.
    int inits = 0;

    // Both lists are filled before the base call, because that call moves the members into the
    // controls: index 1 and the text "Sans" can only be selected once the items exist.
    BOOL OnInitDialog() override {
        ++inits;
        auto* list = static_cast<CComboBox*>(GetDlgItem(1007));
        for (const char16_t* s : {u"一", u"二", u"三"}) list->AddString(CString(s));
        auto* faces = static_cast<CComboBox*>(GetDlgItem(1008));
        for (const char* s : {"Serif", "Sans", "Mono"}) faces->AddString(s);
        return CDialog::OnInitDialog();
    }
    // Runs in both directions, and the checks matter when reading back. Each DDV call must
    // directly follow the DDX call of its control, since a failed check puts the focus on the
    // control exchanged last. A failure also ends the exchange, so later members keep their old
    // values.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 1001, m_nNumber);
        DDV_MinMaxInt(pDX, m_nNumber, 10, 20);
        DDX_Text(pDX, 1002, m_strName);
        DDV_MaxChars(pDX, m_strName, 4);
        DDX_Check(pDX, 1003, m_bBold);
        // The member is the index within the group that starts at 1004: 0 stands for 1004 and 2
        // for 1006.
        DDX_Radio(pDX, 1004, m_nAlign);
        DDX_CBIndex(pDX, 1007, m_nList);
        DDX_CBString(pDX, 1008, m_strFace);
    }
    // Ends the dialog with its own code and without a data exchange, so the members are not read
    // back.
    afx_msg void OnRetry() { EndDialog(IDRETRY); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CNumberDlg, CDialog)
ON_BN_CLICKED(1009, OnRetry)
END_MESSAGE_MAP()

QWidget* Item(CWnd& dlg, int id) {
    CWnd* w = dlg.GetDlgItem(id);
    return w ? w->GetWidget() : nullptr;
}

// Types into an edit or an editable combo box, over what it holds.
void Type(CWnd& dlg, int id, const char* text) {
    QWidget* w = Item(dlg, id);
    auto* e = qobject_cast<QLineEdit*>(w);
    // A combo box is not a line edit itself, so its inner one is used; a combo that cannot be
    // edited has none and fails the assertion below.
    if (auto* c = qobject_cast<QComboBox*>(w)) e = c->lineEdit();
    ASSERT_NE(e, nullptr);
    w->setFocus();
    e->selectAll();
    // An empty text sends no keys, which would leave the selected old text standing, so it is
    // deleted explicitly.
    if (!*text) QTest::keyClick(e, Qt::Key_Backspace);
    TypeText(w, QString::fromUtf8(text));
}

} // namespace

TEST_F(AfxTest, TemplateSizesAreDialogUnitsOfTheDialogFont) {
    CNumberDlg dlg;
    // The callback is handed over before DoModal, which does not return until the dialog has
    // ended. The callback therefore has to call EndDialog itself.
    ui.RunModal([](CWnd& w) {
        auto& d = static_cast<CDialog&>(w);
        const CSize base = d.GetBaseUnits();
        EXPECT_GT(base.cx, 2);
        EXPECT_GT(base.cy, 8);
        EXPECT_EQ(base, AfxDialogBaseUnits(Ansi("ＭＳ Ｐゴシック"), 9));
        CRect client;
        d.GetClientRect(&client);
        CRect want(0, 0, 180, 120);
        d.MapDialogRect(&want);
        EXPECT_EQ(client, want);
        CRect ok(67, 99, 67 + 50, 99 + 14);
        d.MapDialogRect(&ok);
        CRect got;
        d.GetDlgItem(IDOK)->GetWindowRect(&got);
        // GetWindowRect gives screen coordinates, while the mapped template rectangle is relative
        // to the client area.
        d.ScreenToClient(&got);
        EXPECT_EQ(got, ok);
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// The units of a template are those of the font its controls lay their texts out in, at every
// size the templates use: a text that fits its control in units fits it on the screen.
TEST_F(AfxTest, DialogUnitsAreTheControlsOwnFontsMeasure) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, 0));
    struct Case {
        int points;
        const char* face;
    } cases[] = {
        {9, "ＭＳ Ｐゴシック"}, {10, "ＭＳ Ｐゴシック"}, {12, "ＭＳ Ｐゴシック"}, {12, "ＭＳ ゴシック"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " " + c.face);
        // Each pass defines the same id 7350 with another font; the resources are reset at the end
        // of the pass, before the id is used again.
        ASSERT_TRUE(AfxAddResourceText((std::string("7350 DIALOGEX 0, 0, 100, 60\n"
                                                    "STYLE DS_SETFONT | DS_CONTROL | WS_CHILD\nFONT ") +
                                        std::to_string(c.points) + ", \"" + c.face +
                                        "\"\nBEGIN\n    LTEXT \"x\", 1001, 4, 4, 40, 10\nEND\n")
                                           .c_str()));
        CDialog child;
        ASSERT_TRUE(child.Create(7350, &host));
        const CSize base = child.GetBaseUnits();
        EXPECT_EQ(base, AfxDialogBaseUnits(Ansi(c.face), c.points));
        const QFontMetrics metrics(Item(child, 1001)->font());
        const int letters =
            metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        // The average width of the 52 letters, rounded: a total of 312 pixels gives 312 / 26 = 12
        // and (12 + 1) / 2 = 6, a total of 338 gives 7.
        EXPECT_EQ(base.cx, (letters / 26 + 1) / 2);
        EXPECT_EQ(base.cy, metrics.height());
        child.DestroyWindow();
        AfxResetResources();
    }
    host.DestroyWindow();
}

TEST_F(AfxTest, DataExchangeFillsTheControlsAndReadsThemBackOnOK) {
    CNumberDlg dlg;
    // The callback first checks what the members put into the controls, then changes them; the
    // answer IDOK makes the dialog read them back.
    ui.AnswerModal(IDOK, [](CWnd& d) {
        CString s;
        d.GetDlgItemText(1001, s);
        EXPECT_EQ(s, CString("15"));
        EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(1006))->GetCheck(), BST_CHECKED);
        EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(1007))->GetCurSel(), 1);
        Type(d, 1001, "12");
        Type(d, 1002, "xyz");
        QTest::mouseClick(Item(d, 1003), Qt::LeftButton); // unchecks
        QTest::mouseClick(Item(d, 1004), Qt::LeftButton);
        // "Mo" is only the beginning of the item "Mono". The member must receive the text as
        // typed, not the completed item.
        Type(d, 1008, "Mo");
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nNumber, 12);
    EXPECT_EQ(dlg.m_strName, CString("xyz"));
    EXPECT_EQ(dlg.m_bBold, 0);
    EXPECT_EQ(dlg.m_nAlign, 0);
    EXPECT_EQ(dlg.m_strFace, CString("Mo"));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(AfxTest, DialogButtonsAreCheckedAndReadById) {
    CNumberDlg dlg;
    ui.AnswerModal(IDCANCEL, [](CWnd& d) {
        // m_nAlign starts as 2, which checks the third button of the group, 1006.
        EXPECT_EQ(d.GetCheckedRadioButton(1004, 1006), 1006);
        d.CheckRadioButton(1004, 1006, 1005);
        EXPECT_EQ(d.GetCheckedRadioButton(1004, 1006), 1005);
        EXPECT_EQ(d.IsDlgButtonChecked(1006), (UINT)BST_UNCHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(1005), (UINT)BST_CHECKED);
        d.CheckDlgButton(1003, BST_UNCHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(1003), (UINT)BST_UNCHECKED);
        EXPECT_EQ(d.GetCheckedRadioButton(1001, 1003), 0); // two edits and a clear check box
        d.CheckDlgButton(1003, BST_CHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(1003), (UINT)BST_CHECKED);
        // No control has this id; the query then reports an unchecked button.
        EXPECT_EQ(d.IsDlgButtonChecked(4711), (UINT)BST_UNCHECKED);
    });
    dlg.DoModal();
}

TEST_F(AfxTest, AnEditKeepsItsSelectionWhenItLosesTheFocus) {
    CNumberDlg dlg;
    ui.AnswerModal(IDCANCEL, [](CWnd& d) {
        auto* edit = static_cast<CEdit*>(d.GetDlgItem(1002));
        Type(d, 1002, "abcd"); // four characters at most
        // Selects "bc", the characters from 1 up to but not including 3. If that survives the loss
        // of focus, replacing it with "X" gives "aXd".
        edit->SetSel(1, 3);
        d.GetDlgItem(1001)->SetFocus();
        QApplication::processEvents();
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(1001));
        int start = -1, end = -1;
        edit->GetSel(start, end);
        EXPECT_EQ(start, 1);
        EXPECT_EQ(end, 3);
        edit->ReplaceSel("X", TRUE);
        CString text;
        edit->GetWindowText(text);
        EXPECT_EQ(text, CString("aXd"));
    });
    dlg.DoModal();
}

TEST_F(AfxTest, AValueOutOfRangeIsRefusedWithTheRangeMessageAndTheDialogStays) {
    struct Case {
        const char* typed;
        const char* message;
    } cases[] = {
        {"25", "10 から 20 までの整数を入力してください。"},
        {"1x", "整数を入力してください。"},
        {"", "整数を入力してください。"},
    };
    for (const Case& c : cases) {
        CNumberDlg dlg;
        // Requests of the previous case are dropped, because each case expects exactly one message
        // box.
        ui.m_requests.clear();
        bool stayed = false;
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            Type(d, 1001, c.typed);
            QTest::mouseClick(Item(d, IDOK), Qt::LeftButton);
            // Has to be noted here, while the dialog is still running; after DoModal the window is
            // gone.
            stayed = d.IsWindowVisible() && !static_cast<CDialog&>(d).IsModalEnded();
            EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(1001)) << c.typed;
            // 20 is the upper limit itself and is accepted, so the final OK closes the dialog
            // without a second message.
            Type(d, 1001, "20");
        });
        EXPECT_EQ(dlg.DoModal(), IDOK) << c.typed;
        EXPECT_TRUE(stayed) << c.typed;
        ASSERT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 1) << c.typed;
        EXPECT_EQ(Utf8(ui.Last(CScriptedUiServices::CRequest::MessageBox)->text), c.message);
        EXPECT_EQ(dlg.m_nNumber, 20);
    }
}

TEST_F(AfxTest, TheTextLimitOfDataExchangeCountsBytes) {
    CNumberDlg dlg;
    // The limit of 4 allows two characters of two bytes each. It is not counted in UTF-8, where
    // each of these takes three.
    ui.AnswerModal(IDOK, [](CWnd& d) { Type(d, 1002, "あいう"); }); // 6 bytes: only "あい" fits
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Utf8(dlg.m_strName), "あい");
}

TEST_F(AfxTest, EnterPressesTheDefaultButtonAndEscCancels) {
    struct Case {
        int focus;
        Qt::Key key;
        INT_PTR result;
    } cases[] = {
        {1001, Qt::Key_Return, IDOK},
        {1001, Qt::Key_Escape, IDCANCEL},
        {1009, Qt::Key_Return, IDRETRY}, // a focused push button is pressed instead
    };
    for (const Case& c : cases) {
        CNumberDlg dlg;
        ui.RunModal([&](CWnd& d) {
            d.GetDlgItem(c.focus)->SetFocus();
            // The key goes to whichever widget really has the focus, so the result also depends on
            // SetFocus having worked.
            QTest::keyClick(QApplication::focusWidget(), c.key);
        });
        EXPECT_EQ(dlg.DoModal(), c.result) << c.key;
    }
}

TEST_F(AfxTest, ClosingTheWindowIsCancel) {
    CNumberDlg dlg;
    ui.RunModal([](CWnd& d) { d.GetWidget()->close(); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(AfxTest, AModalDialogRunsInTheRealLoopWithTheQtServices) {
    // Drops the scripted services, so nothing answers the dialog for the test. The click is queued
    // before DoModal because that call blocks; the timer fires once the dialog's loop runs, and
    // the button is looked up only then.
    AfxSetUiServices(nullptr);
    CNumberDlg dlg;
    QTimer::singleShot(0, [&]() { QTest::mouseClick(Item(dlg, 1009), Qt::LeftButton); });
    EXPECT_EQ(dlg.DoModal(), IDRETRY);
    EXPECT_EQ(dlg.inits, 1);
}

TEST_F(AfxTest, AModelessDialogLivesUntilItIsDestroyed) {
    CNumberDlg dlg;
    ASSERT_TRUE(dlg.Create(200));
    // Create has already run OnInitDialog when it returns, even though the window is not yet
    // shown.
    EXPECT_EQ(dlg.inits, 1);
    EXPECT_FALSE(dlg.IsWindowVisible()); // the template has no WS_VISIBLE
    dlg.ShowWindow(SW_SHOW);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.GetDlgItem(IDOK)->GetParent(), &dlg);
    ASSERT_TRUE(AfxSaveWindowImage(&dlg, Tmp("number.png").c_str()));
    EXPECT_TRUE(QImage(QString::fromStdString(Tmp("number.png"))).width() > 100);
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(AfxTest, AMissingTemplateMakesNoDialog) {
    CDialog dlg(9999);
    // A failed creation is told by -1, which is none of the button codes; the modeless way reports
    // it as FALSE.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_FALSE(dlg.Create(9999));
}
