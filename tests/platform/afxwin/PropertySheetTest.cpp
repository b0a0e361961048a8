// Property sheets: pages made on first show, every made page validated on OK, OK and Cancel only.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Drives a two-page property sheet through its modal loop. Each test gives ui.AnswerModal a button
// and a function that works the sheet while DoModal is up, then checks the pages' members after
// DoModal returns. A page holds one integer limited to 1 to 9 and counts its OnOK calls, which
// shows the pages the sheet committed. The fixture adds both pages before any window exists.
class CWidthPage : public CPropertyPage {
public:
    explicit CWidthPage(UINT id, int edit) : CPropertyPage(id), m_nEdit(edit) {}
    int m_nValue = 5;
    int m_nEdit;
    int m_nOK = 0, m_nShown = 0;
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, m_nEdit, m_nValue);
        // Must follow DDX_Text, which has just put the typed number into m_nValue: "12" arrives as
        // 12 and fails the maximum of 9.
        DDV_MinMaxInt(pDX, m_nValue, 1, 9);
    }
    BOOL OnSetActive() override {
        ++m_nShown;
        return CPropertyPage::OnSetActive();
    }
    void OnOK() override { ++m_nOK; }
};

void Retype(CWnd& page, int id, const char* text) {
    auto* e = qobject_cast<QLineEdit*>(page.GetDlgItem(id)->GetWidget());
    // Selecting everything makes the first key replace the old number instead of adding to it.
    e->selectAll();
    QTest::keyClicks(e, text);
}

class SheetTest : public AfxTest {
protected:
    // Declared before the sheet and so destroyed after it, which keeps the page pointers given to
    // AddPage valid for the sheet's whole life.
    CWidthPage one{201, 1101}, two{202, 1201};
    CPropertySheet sheet{"設定"};
    void SetUp() override {
        AfxTest::SetUp();
        sheet.AddPage(&one);
        sheet.AddPage(&two);
    }
    QTabBar* Tabs(CWnd& s) { return s.GetWidget()->findChild<QTabWidget*>()->tabBar(); }
};

} // namespace

TEST_F(SheetTest, PagesAreMadeWhenFirstShownAndTheSheetHasOnlyOKAndCancel) {
    ui.AnswerModal(IDOK, [&](CWnd& s) {
        EXPECT_NE(one.m_hWnd, nullptr);
        EXPECT_EQ(two.m_hWnd, nullptr);
        EXPECT_EQ(one.GetParent(), &s);
        QStringList buttons;
        for (QPushButton* b : s.GetWidget()->findChildren<QPushButton*>()) buttons << b->text();
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{"OK", QString::fromUtf8("キャンセル")}));
        EXPECT_EQ(Tabs(s)->tabText(0), QString::fromUtf8("一"));
        ASSERT_TRUE(AfxSaveWindowImage(&s, Tmp("sheet.png").c_str()));
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(one.m_nOK, 1);
    EXPECT_EQ(two.m_nOK, 0); // never shown, never asked
    EXPECT_EQ(one.m_hWnd, nullptr);
}

TEST_F(SheetTest, OKValidatesEveryPageThatWasShownAndStopsOnTheFirstThatRefuses) {
    bool stayed = false;
    ui.AnswerModal(IDOK, [&](CWnd& s) {
        Retype(one, 1101, "12"); // out of range, on the page being left
        QTest::mouseClick(Tabs(s), Qt::LeftButton, Qt::NoModifier, Tabs(s)->tabRect(1).center());
        EXPECT_EQ(sheet.GetActiveIndex(), 0); // leaving the page validated it
        Retype(one, 1101, "3");
        QTest::mouseClick(Tabs(s), Qt::LeftButton, Qt::NoModifier, Tabs(s)->tabRect(1).center());
        ASSERT_EQ(sheet.GetActiveIndex(), 1);
        // Page one's window outlives the tab change, so its edit can still be typed into; 0 is
        // below the minimum of 1.
        Retype(one, 1101, "0"); // a hidden page goes wrong again
        Retype(two, 1201, "7");
        QTest::mouseClick(s.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
        // Read before the scripted IDOK is given, which succeeds because the edit then holds 4.
        stayed = !sheet.IsModalEnded();
        EXPECT_EQ(sheet.GetActiveIndex(), 0); // the refusing page comes to the front
        Retype(one, 1101, "4");
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(one.m_nValue, 4);
    EXPECT_EQ(two.m_nValue, 7);
    // OK was tried twice but counted once: the refused attempt called no OnOK.
    EXPECT_EQ(one.m_nOK, 1);
    EXPECT_EQ(two.m_nOK, 1);
    // One box for the 12 on the tab change, one for the 0 on OK.
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 2);
    EXPECT_EQ(Utf8(ui.Last(CScriptedUiServices::CRequest::MessageBox)->text),
              "1 から 9 までの整数を入力してください。");
}

TEST_F(SheetTest, CancelKeepsTheMembers) {
    sheet.SetActivePage(1);
    ui.AnswerModal(IDCANCEL, [&](CWnd&) {
        EXPECT_EQ(one.m_hWnd, nullptr);
        Retype(two, 1201, "8");
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // 8 is within the range, so only the cancelling can have kept the 5.
    EXPECT_EQ(two.m_nValue, 5);
    EXPECT_EQ(two.m_nOK, 0);
}
