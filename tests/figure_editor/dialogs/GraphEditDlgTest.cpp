// The graph editor through its widgets, with scripted UI services playing the expression
// dialog, the wizard, the message boxes and the save dialog, and the test playing the caller.
// Pictures of its pages and boxes go to screens/graph_edit_*.png.
#include "figure_editor/graphs/dialogs/GraphEditDlg.h"
#include "figure_editor/graphs/dialogs/GraphWizardDlg.h"

#include "figure_editor/graphs/GraphText.h"
#include "platform/afxwin/FileDialog.h"
#include "tests/figure_editor/graphs/GraphTestUtil.h"
#include "tests/gui/DialogTestUtil.h"

#include <QAbstractButton>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>

#include <cstring>
#include <string>

using namespace dialogtest;

namespace {

// Scripted services that also answer the save dialog with a path and a filter.
class CEditorUi : public CScriptedUiServices {
public:
    // The path works once. It is cleared as it is handed over, so a later save dialog falls back
    // to the scripted base class unless a test sets it again.
    INT_PTR RunFileDialog(CFileDialog& dialog) override {
        if (m_savePath.empty()) return CScriptedUiServices::RunFileDialog(dialog);
        dialog.SetResult({CString(m_savePath.c_str())}, 2); // PNG
        m_savePath.clear();
        return IDOK;
    }
    // UTF-8 path for the next save dialog, set by a test just before the click that opens it.
    // While it is empty, the base class answers.
    std::string m_savePath;
};

// The Qt widget behind a list, needed for mouse and key events, while List below gives the same
// control as the dialog's code sees it. The result is null if the control is not a QListWidget.
QListWidget* ListWidget(CWnd& d, int id) {
    return qobject_cast<QListWidget*>(Item(d, id));
}

// The cast is unchecked, so the id must belong to one of the check lists, 1086 for graphs or 1088
// for fills.
CCheckListBox* List(CWnd& d, int id) {
    return static_cast<CCheckListBox*>(d.GetDlgItem(id));
}

std::string ItemText(CWnd& d, int id, int i) {
    CString s;
    List(d, id)->GetText(i, s);
    return Utf8(s);
}

// A click on an item's check box, or on its text.
void ClickItem(CWnd& d, int id, int i, bool onBox) {
    QListWidget* l = ListWidget(d, id);
    // This ASSERT leaves just the helper. The calling test carries on and fails at its own
    // expectations.
    ASSERT_NE(l, nullptr);
    // The rectangle is in viewport coordinates and follows the scroll position, which is why the
    // click goes to the viewport and not to the list itself.
    const QRect r = l->visualItemRect(l->item(i));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                      QPoint(onBox ? r.left() + 8 : r.left() + 40, r.center().y()));
}

// Returns 0 when no window has the focus, so a comparison with a control id then fails instead of
// crashing.
int FocusId() {
    CWnd* focus = CWnd::GetFocus();
    return focus ? focus->GetDlgCtrlID() : 0;
}

// A control that does not exist counts as hidden, so EXPECT_FALSE(Shown(...)) cannot tell the two
// apart.
bool Shown(CWnd& d, int id) {
    CWnd* w = d.GetDlgItem(id);
    return w && w->IsWindowVisible();
}

// The preview frame sized to a client area of w x h at its place, and its picture as shown.
void SizeFrame(CWnd& d, int w, int h) {
    CWnd* frame = d.GetDlgItem(1039);
    CRect rc;
    frame->GetWindowRect(&rc);
    // GetWindowRect gives screen coordinates but MoveWindow takes the parent's, so the corner is
    // converted first and the frame stays at its place.
    d.ScreenToClient(&rc);
    frame->MoveWindow(rc.left, rc.top, w, h);
    Settle(d);
}
QImage FrameImage(CWnd& d) {
    QWidget* w = Item(d, 1039);
    // repaint() paints at once where update() would only queue it, so the picture shows the state
    // left by the step just before.
    w->repaint();
    return w->grab().toImage();
}
QRgb Pixel(const QImage& img, int x, int y) {
    // Drops the alpha byte, leaving 0xRRGGBB. A COLORREF has the opposite order: RGB(255, 0, 0) is
    // 0x0000FF as a COLORREF and 0xFF0000 here.
    return img.pixel(x, y) & 0xFFFFFF;
}

// A press in the preview at (x, y) of its client area.
void PressPreview(CWnd& d, int x, int y) {
    QTest::mouseClick(Item(d, 1039), Qt::LeftButton, {}, QPoint(x, y));
}

// Shows a message box the dialog asked for through the real services and takes its picture.
void ScreenshotBox(const CScriptedUiServices::CRequest& box, const char* name) {
    const std::string path = ScreenshotPath(name);
    bool saved = false;
    // The timer must be set before MessageBox is called, because that call blocks. It fires inside
    // the box's own event loop, and since the function cannot return before the box closes,
    // capturing the locals by reference holds.
    QTimer::singleShot(0, [&]() {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        saved = shown->grab().save(QString::fromStdString(path));
        // Closes the box and so ends the blocking call below. Which button it is does not matter,
        // as the answer is dropped.
        shown->buttons().front()->click();
    });
    // Goes to the real services directly and not through the scripted ones, so showing the box
    // uses up none of the test's prepared answers.
    AfxGetQtUiServices()->MessageBox(nullptr, box.text, box.caption, box.nType);
    EXPECT_TRUE(saved) << path;
}

// Builds a fill record with its seed at (x, y) in graph coordinates. A negative hatch means a
// solid brush. The last argument goes to grppaint: 1 is a checked fill and 0 an unchecked one that
// still keeps its place in the list.
GraphPaint Fill(double x, double y, COLORREF color, int hatch = -1, int applied = 1) {
    GraphPaint p;
    InitGraphPaint(p);
    p.grppaint = applied;
    p.posx = x;
    p.posy = y;
    p.logbrush.lbStyle = hatch < 0 ? BS_SOLID : BS_HATCHED;
    p.logbrush.lbColor = color;
    p.logbrush.lbHatch = (decltype(p.logbrush.lbHatch))hatch;
    return p;
}

class GraphEditDlgTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        // Comes after the base set-up so that eui is the one in force when the test body starts.
        AfxSetUiServices(&eui);
        axis = graph_test::Axis();
        // Items and paints start out as unused records, so a test fills in just the leading ones
        // it needs and the rest mark the end of the list.
        for (GraphItem& i : items) InitGraphItem(i);
        for (GraphPaint& p : paints) InitGraphPaint(p);
        font.face = CString(u"ＭＳ Ｐゴシック");
        // The runner outlives a single test. Clearing it makes the wizard button open the real
        // wizard unless the test installs its own.
        SetGraphWizardRunner(nullptr);
    }
    void TearDown() override {
        // A runner set by a test may hold references to that test's locals, so it must be gone
        // before the next test.
        SetGraphWizardRunner(nullptr);
        AfxTest::TearDown();
    }
    // Runs the editor on the records as a caller does; on OK the records are read back.
    INT_PTR Run(const std::function<void(CWnd&)>& script, INT_PTR answer = IDOK) {
        // Each run gets a fresh dialog loaded from the fixture's records. They are overwritten on
        // IDOK alone, so a second Run in a test starts from what the first one returned, and a
        // cancelled run leaves them as they were.
        CGraphEditDlg dlg;
        dlg.SetCharFont(font);
        dlg.SetAxis(axis);
        for (int n = 0; n < kGraphItemCount; ++n) dlg.SetGraphItem(n, items[n]);
        for (int n = 0; n < kGraphPaintCount; ++n) dlg.SetGraphPaint(n, paints[n]);
        // Has to be queued before DoModal, which does not return until the dialog closes. The
        // script runs while the dialog is open, and the answer then ends it.
        eui.AnswerModal(answer, [&](CWnd& d) {
            Settle(d);
            script(d);
        });
        const INT_PTR result = dlg.DoModal();
        if (result == IDOK) {
            dlg.GetAxis(axis);
            for (int n = 0; n < kGraphItemCount; ++n) dlg.GetGraphItem(n, items[n]);
            for (int n = 0; n < kGraphPaintCount; ++n) dlg.GetGraphPaint(n, paints[n]);
            font = dlg.GetCharFont();
        }
        return result;
    }
    // The next expression dialog: the formula typed, then OK (or cancel).
    void AnswerExpr(const char* formula, INT_PTR answer = IDOK) {
        // Call this before the click that opens the expression dialog, since that click returns
        // after the dialog has closed. A null formula leaves the text the dialog opened with. The
        // pointer is kept until then, so pass a literal.
        eui.AnswerModal(answer, [formula](CWnd& e) {
            Settle(e);
            if (formula) Type(e, 1042, formula);
        });
    }
    // Null when no message box has been asked for, so tests assert on it before reading the
    // request.
    const CScriptedUiServices::CRequest* LastBox() {
        return eui.Last(CScriptedUiServices::CRequest::MessageBox);
    }

    CEditorUi eui;
    // The caller's side of the exchange: Run copies these into the dialog and, on OK, back out
    // again.
    GraphAxis axis{};
    // Used records come first, and the first with mode kGraphUnused ends the list. Ten fit.
    GraphItem items[kGraphItemCount]{};
    // Works like items, with grppaint equal to kGraphPaintEnd as the end mark. Ninety-nine fit.
    GraphPaint paints[kGraphPaintCount]{};
    CCharFont font;
};

TEST_F(GraphEditDlgTest, LoadingShowsTheRecordsAndOkReturnsTheEditedCopies) {
    items[0] = graph_test::Explicit("x");
    items[1] = graph_test::Item(kGraphPolar, "2", "0", "2PI");
    // An unchecked graph still has to be listed. Its check is clear, but it keeps its place
    // between the other two.
    items[1].grpdisp = 0;
    // The blanks around the formula are deliberate: the list text expected below has none.
    items[2] = graph_test::Item(kGraphParametric, " cos(s) ", "0", "2PI", "sin(s)");
    paints[0] = Fill(2.5, 1, 0x0000FF);
    paints[1] = Fill(-2, -3.25, 0x00FF00, 2, 0);
    ASSERT_EQ(Run([&](CWnd& d) {
                  EXPECT_EQ(List(d, 1086)->GetCount(), 3);
                  EXPECT_EQ(ItemText(d, 1086, 0), "y=x");
                  EXPECT_EQ(ItemText(d, 1086, 1), "r=2");
                  EXPECT_EQ(ItemText(d, 1086, 2), "x=cos(s), y=sin(s)");
                  EXPECT_EQ(List(d, 1086)->GetCheck(1), 0);
                  // After loading, the last graph is the selected one.
                  EXPECT_EQ(List(d, 1086)->GetCurSel(), 2);
                  // The scrolled width is the widest text's in the list's font and 30 pixels.
                  {
                      CClientDC dc(List(d, 1086));
                      // A new DC carries the default font, so the list's own must be selected for
                      // the measured width to match. The old font goes back before the DC is
                      // released.
                      CFont* old = dc.SelectObject(List(d, 1086)->GetFont());
                      // 18 is the length of the string in characters.
                      const int width = dc.GetTextExtent("x=cos(s), y=sin(s)", 18).cx;
                      dc.SelectObject(old);
                      EXPECT_EQ(List(d, 1086)->GetHorizontalExtent(), width + 30);
                  }
                  EXPECT_EQ(ItemText(d, 1088, 1), "x=-2.00 y=-3.25");
                  // The fills are loaded along with the graphs, so their list can be read while
                  // its page is still hidden.
                  EXPECT_EQ(List(d, 1088)->GetCheck(0), 1);
                  EXPECT_FALSE(Shown(d, 1088));
                  EXPECT_EQ(Text(d, 1002), "-5");
                  EXPECT_EQ(Text(d, 1031), "1");
                  EXPECT_TRUE(Checked(d, 1006));
                  EXPECT_TRUE(Enabled(d, 1194));
                  // A click on the box turns the check, a click on the text only selects.
                  ClickItem(d, 1086, 0, true);
                  ClickItem(d, 1086, 1, false);
                  EXPECT_EQ(List(d, 1086)->GetCheck(0), 0);
                  EXPECT_EQ(List(d, 1086)->GetCheck(1), 0);
                  EXPECT_EQ(List(d, 1086)->GetCurSel(), 1);
                  // The space bar acts on the item selected by the click before it, so graph 1
                  // goes from unchecked to checked.
                  QTest::keyClick(ListWidget(d, 1086), Qt::Key_Space);
                  EXPECT_EQ(List(d, 1086)->GetCheck(1), 1);
                  Type(d, 1003, "8");
                  Click(d, 1030);
                  // The fill list must be on screen before it can be clicked, hence the switch to
                  // its page and back around the next step.
                  Click(d, 1040);
                  ClickItem(d, 1088, 1, true);
                  Click(d, 1040);
              }),
              IDOK);
    EXPECT_EQ(items[0].grpdisp, 0);
    // Loaded as 0 and turned on with the space bar, while graph 0 went the other way with a click
    // on its box.
    EXPECT_EQ(items[1].grpdisp, 1);
    EXPECT_EQ(items[2].grpdisp, 1);
    EXPECT_EQ(items[3].mode, kGraphUnused);
    EXPECT_EQ(paints[0].grppaint, 1);
    // Loaded unchecked and turned on by the click on the fill page.
    EXPECT_EQ(paints[1].grppaint, 1);
    EXPECT_EQ(paints[2].grppaint, kGraphPaintEnd);
    EXPECT_EQ(axis.maxx, 8);
    EXPECT_EQ(axis.griddisp, 0);
    EXPECT_EQ(axis.axisdisp, 1);
    EXPECT_EQ(Utf8(font.face), "ＭＳ Ｐゴシック");
}

TEST_F(GraphEditDlgTest, CancelChangesNothing) {
    items[0] = graph_test::Explicit("x");
    const GraphItem before = items[0];
    const GraphAxis axisBefore = axis;
    EXPECT_EQ(Run(
                  [&](CWnd& d) {
                      ClickItem(d, 1086, 0, true);
                      Type(d, 1002, "-9");
                  },
                  IDCANCEL),
              IDCANCEL);
    // Run reads nothing back on cancel, so these comparisons can fail only if the dialog wrote
    // through to the caller's records instead of working on copies.
    EXPECT_TRUE(IsSameGraphItem(items[0], before));
    EXPECT_TRUE(IsSameGraphAxis(axis, axisBefore));
}

TEST_F(GraphEditDlgTest, NewModifyAndDeleteGraphs) {
    items[0] = graph_test::Explicit("x");
    items[1] = graph_test::Explicit("x^2");
    items[2] = graph_test::Explicit("x^3");
    ASSERT_EQ(Run([&](CWnd& d) {
                  // A new graph through the expression dialog: appended, checked, selected.
                  AnswerExpr("2*x");
                  Click(d, 1033);
                  ASSERT_EQ(List(d, 1086)->GetCount(), 4);
                  EXPECT_EQ(ItemText(d, 1086, 3), "y=2*x");
                  EXPECT_EQ(List(d, 1086)->GetCheck(3), 1);
                  EXPECT_EQ(List(d, 1086)->GetCurSel(), 3);
                  // A cancelled one adds nothing.
                  AnswerExpr(nullptr, IDCANCEL);
                  Click(d, 1033);
                  EXPECT_EQ(List(d, 1086)->GetCount(), 4);

                  // Modify keeps the place and the check.
                  ClickItem(d, 1086, 1, true);
                  ClickItem(d, 1086, 1, false);
                  AnswerExpr("x+1");
                  Click(d, 1034);
                  EXPECT_EQ(ItemText(d, 1086, 1), "y=x+1");
                  EXPECT_EQ(List(d, 1086)->GetCheck(1), 0);
                  EXPECT_EQ(List(d, 1086)->GetCurSel(), 1);

                  // Delete asks first; No keeps the graph.
                  ClickItem(d, 1086, 0, false);
                  eui.AnswerMessageBox(IDNO);
                  Click(d, 1032);
                  const CScriptedUiServices::CRequest* box = LastBox();
                  ASSERT_NE(box, nullptr);
                  // The brackets hold the formula as typed, here the x of graph 0.
                  EXPECT_EQ(Utf8(box->text), "選択されている式 [x] が削除されます\n"
                                             "一旦削除すると元に戻すことはできません\n\n削除しますか？");
                  EXPECT_EQ(Utf8(box->caption), "削除確認");
                  // MB_DEFBUTTON2 puts the default on No, so pressing Enter by habit does not
                  // delete.
                  EXPECT_EQ(box->nType, (UINT)(MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION));
                  EXPECT_EQ(List(d, 1086)->GetCount(), 4);
                  ScreenshotBox(*box, "graph_edit_delete_question");
                  eui.AnswerMessageBox(IDYES);
                  Click(d, 1032);
                  EXPECT_EQ(List(d, 1086)->GetCount(), 3);
                  // The graphs behind the deleted one move up by one, keeping their order.
                  EXPECT_EQ(ItemText(d, 1086, 0), "y=x+1");
              }),
              IDOK);
    EXPECT_EQ(graph_test::Utf8(std::u16string()), "");
    // x, x^2 and x^3 became x, x+1, x^3 and 2*x. With x deleted, the records run x+1, x^3, 2*x
    // without a gap.
    EXPECT_EQ(Utf8(GetTypedFormula(items[0].formula1)), "x+1");
    // The cleared check moved along with its graph from index 1 to 0.
    EXPECT_EQ(items[0].grpdisp, 0);
    EXPECT_EQ(Utf8(GetTypedFormula(items[1].formula1)), "x^3");
    EXPECT_EQ(Utf8(GetTypedFormula(items[2].formula1)), "2*x");
    // A record holds the formula twice, as typed in formula1 and in normalised, bracketed form in
    // formuladst1. An edit has to renew both.
    EXPECT_EQ(Utf8(GetNormalFormula(items[2].formuladst1)), "((2*x))");
    EXPECT_EQ(items[3].mode, kGraphUnused);
    EXPECT_EQ(eui.m_nUnexpected, 0);
}

TEST_F(GraphEditDlgTest, ButtonsFollowTheNumberOfGraphs) {
    struct Case {
        int graphs;
        // add is for the buttons that need a free record, change for those that need a graph to
        // work on.
        bool add, change;
    } cases[] = {{0, true, false}, {1, true, true}, {10, false, true}};
    for (const Case& c : cases) {
        // Every record is set anew in each round, because the run before has written its results
        // back into them.
        for (int n = 0; n < kGraphItemCount; ++n)
            if (n < c.graphs)
                items[n] = graph_test::Explicit("x");
            else
                InitGraphItem(items[n]);
        Run([&](CWnd& d) {
            EXPECT_EQ(Enabled(d, 1033), c.add) << c.graphs;
            EXPECT_EQ(Enabled(d, 1036), c.add) << c.graphs; // the wizard too: no eleventh record
            EXPECT_EQ(Enabled(d, 1032), c.change) << c.graphs;
            EXPECT_EQ(Enabled(d, 1034), c.change) << c.graphs;
            if (c.graphs == 0) {
                EXPECT_EQ(FocusId(), 1033);
                // The button type sits in the low four bits of the style. With an empty list, New
                // is the default button, so Enter starts the first graph.
                EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(1033))->GetButtonStyle() & 0xF,
                          (UINT)BS_DEFPUSHBUTTON);
            }
        });
    }
}

TEST_F(GraphEditDlgTest, TheWizardButtonOpensTheGraphCreationWizard) {
    items[0] = graph_test::Explicit("x");
    bool opened = false;
    ASSERT_EQ(Run([&](CWnd& d) {
                  // SetUp left no runner installed, so the click opens the real wizard dialog,
                  // which the cast recognises by its class.
                  eui.AnswerModal(IDCANCEL,
                                  [&](CWnd& w) { opened = dynamic_cast<CGraphWizardDlg*>(&w) != nullptr; });
                  Click(d, 1036);
                  // A cancelled wizard adds no graph and does not lead on to the expression
                  // dialog.
                  EXPECT_EQ(List(d, 1086)->GetCount(), 1);
              }),
              IDOK);
    EXPECT_TRUE(opened);
    EXPECT_EQ(items[1].mode, kGraphUnused);
}

TEST_F(GraphEditDlgTest, WizardResultGoesThroughTheExpressionDialog) {
    int runs = 0;
    // Stands in for the wizard and returns TRUE with a finished result, so the test covers what
    // the editor does with it afterwards.
    SetGraphWizardRunner([&](CWnd* parent, GraphWizardResult& r) {
        EXPECT_NE(parent, nullptr);
        ++runs;
        r.formula1 = "x^2-1";
        r.mode = kGraphExplicit;
        r.defmin = "-2";
        r.defmax = "2";
        return TRUE;
    });
    items[0] = graph_test::Explicit("x");
    ASSERT_EQ(Run([&](CWnd& d) {
                  // Cancelled in the expression dialog: the prepared record is unused again.
                  eui.AnswerModal(IDCANCEL, [](CWnd& e) {
                      Settle(e);
                      EXPECT_EQ(Text(e, 1042), "x^2-1");
                      EXPECT_EQ(Text(e, 1169), "-2");
                  });
                  Click(d, 1036);
                  EXPECT_EQ(List(d, 1086)->GetCount(), 1);
                  // Accepts the prefilled formula unchanged, so what is listed next came from the
                  // wizard.
                  AnswerExpr(nullptr);
                  Click(d, 1036);
                  EXPECT_EQ(List(d, 1086)->GetCount(), 2);
                  EXPECT_EQ(ItemText(d, 1086, 1), "y=x^2-1");
              }),
              IDOK);
    // Counted before the last run below, which calls the runner a third time.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(items[1].mode, kGraphExplicit);
    EXPECT_EQ(Utf8(GetBoundText(items[1].defmax)), "2");
    EXPECT_EQ(items[2].mode, kGraphUnused);

    // The cancelled run alone leaves nothing behind.
    ASSERT_EQ(Run([&](CWnd& d) {
                  eui.AnswerModal(IDCANCEL);
                  Click(d, 1036);
              }),
              IDOK);
    EXPECT_EQ(items[2].mode, kGraphUnused);
}

TEST_F(GraphEditDlgTest, RangeAndPitchEdits) {
    ASSERT_EQ(Run([&](CWnd& d) {
                  // A reversed pair is swapped at once.
                  Type(d, 1002, "8");
                  EXPECT_EQ(Text(d, 1002), "5");
                  EXPECT_EQ(Text(d, 1003), "8");
                  // "-" and an empty text wait for the rest.
                  Type(d, 1004, "-");
                  EXPECT_EQ(Text(d, 1004), "-");
                  EXPECT_EQ(eui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0);
                  Type(d, 1004, "-3");
                  // A lone point is completed to "0." while the user is still typing.
                  Type(d, 1031, ".");
                  EXPECT_EQ(Text(d, 1031), "0.");
                  // Start and end are both 2, an empty selection behind the point. Were the caret
                  // elsewhere, the next digit would land in the wrong place.
                  EXPECT_EQ(static_cast<CEdit*>(d.GetDlgItem(1031))->GetSel(), MAKELONG(2, 2));
                  TypeText(Item(d, 1031), "5");
                  EXPECT_EQ(Text(d, 1031), "0.5");
              }),
              IDOK);
    EXPECT_EQ(axis.minx, 5);
    EXPECT_EQ(axis.maxx, 8);
    EXPECT_EQ(axis.miny, -3);
    EXPECT_DOUBLE_EQ(axis.pitch, 0.5);
    EXPECT_EQ(eui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0);
}

TEST_F(GraphEditDlgTest, OutOfRangeValuesGetTheLayersMessages) {
    struct Case {
        int id;
        const char* text;
        // Built from the same string resources as the dialog's own message, so the test does not
        // depend on their wording.
        std::string message;
    } cases[] = {{1003, "100", Utf8(AfxFormatString2(AFX_IDP_PARSE_INT_RANGE, "-99", "99"))},
                 {1031, "0.05", Utf8(AfxFormatString2(AFX_IDP_PARSE_REAL_RANGE, "0.1", "99"))}};
    for (const Case& c : cases) {
        // The refusal keeps the dialog open: the run ends by cancel.
        Run([&](CWnd& d) {
            // 100 is one above the largest whole number allowed, and 0.05 lies below the smallest
            // pitch, 0.1. The box has come by the time this returns, with no press of OK.
            Type(d, c.id, c.text);
            const CScriptedUiServices::CRequest* box = LastBox();
            ASSERT_NE(box, nullptr) << c.text;
            EXPECT_EQ(Utf8(box->text), c.message);
            // The focus returns to the refused edit so that the user can correct it.
            EXPECT_EQ(FocusId(), c.id);
            if (c.id == 1003) ScreenshotBox(*box, "graph_edit_range_refused");
        });
    }
}

TEST_F(GraphEditDlgTest, FillPageSwitchAndPlacing) {
    ASSERT_EQ(Run([&](CWnd& d) {
                  Click(d, 1040);
                  // The two lists of ids check the page switch both ways: the fill controls
                  // appear, and the graph controls go away together with OK and Cancel.
                  for (int id : {1088, 1219, 1220, 1035, 1037, 1217, 1222}) EXPECT_TRUE(Shown(d, id)) << id;
                  for (int id : {1086, 1036, 1032, 1002, 1031, 1030, 1038, IDOK, IDCANCEL})
                      EXPECT_FALSE(Shown(d, id)) << id;
                  EXPECT_EQ(Text(d, 1218), "◆塗潰し一覧");
                  EXPECT_EQ(Text(d, 1040), "前画面に戻る");
                  EXPECT_EQ(Text(d, 1210), "パレット");
                  EXPECT_EQ(Text(d, 1211), "色");
                  EXPECT_EQ(Text(d, 1213), "パターン");
                  // With no fill in the list there is nothing to delete.
                  EXPECT_FALSE(Enabled(d, 1035));

                  // At 400 x 400 the plane from -5 to 5 takes 40 pixels to the unit with the
                  // origin at (200, 200). The press at (300, 100) is then x = 100 / 40 = 2.5 and y
                  // = 100 / 40 = 2.5, since y grows upwards.
                  SizeFrame(d, 400, 400);
                  PressPreview(d, 300, 100);
                  ASSERT_EQ(List(d, 1088)->GetCount(), 1);
                  EXPECT_EQ(ItemText(d, 1088, 0), "x=2.50 y=2.50");
                  EXPECT_EQ(List(d, 1088)->GetCheck(0), 1);
                  EXPECT_EQ(List(d, 1088)->GetCurSel(), 0);
                  EXPECT_TRUE(Enabled(d, 1035));
                  // Near the plot area's edge, nothing.
                  PressPreview(d, 1, 200);
                  PressPreview(d, 200, 395);
                  EXPECT_EQ(List(d, 1088)->GetCount(), 1);
                  // The second colour with a hatch.
                  Pick(d, 1219, 1);
                  // Entry 0 of the patterns is the solid brush and entry n the hatch style n - 1,
                  // so picking 3 is stored as lbHatch 2.
                  Pick(d, 1220, 3);
                  PressPreview(d, 100, 300);
                  EXPECT_EQ(ItemText(d, 1088, 1), "x=-2.50 y=-2.50");
                  // A third fill, at the origin. It brings the count to the 3 expected at the end.
                  PressPreview(d, 200, 200);
                  Screenshot(d, "graph_edit_fill_page");
                  Click(d, 1040);
                  EXPECT_EQ(Text(d, 1218), "◆グラフ一覧");
                  EXPECT_EQ(Text(d, 1040), "塗潰し指定...");
                  EXPECT_EQ(Text(d, 1211), "Ｘ軸");
                  EXPECT_TRUE(Shown(d, IDOK));
                  EXPECT_FALSE(Shown(d, 1088));
                  // On the graph page a press places nothing.
                  PressPreview(d, 300, 300);
                  EXPECT_EQ(List(d, 1088)->GetCount(), 3);
              }),
              IDOK);
    EXPECT_EQ(paints[0].grppaint, 1);
    EXPECT_DOUBLE_EQ(paints[0].posx, 2.5);
    EXPECT_EQ(paints[0].logbrush.lbStyle, (UINT)BS_SOLID);
    // The colour chosen when the page first opens. In COLORREF order, blue in the high byte, it is
    // dark blue.
    EXPECT_EQ(paints[0].logbrush.lbColor, 0x800000u);
    EXPECT_EQ(paints[1].logbrush.lbStyle, (UINT)BS_HATCHED);
    EXPECT_EQ((int)paints[1].logbrush.lbHatch, 2);
    EXPECT_EQ(paints[1].logbrush.lbColor, 0xC0C0C0u);
    EXPECT_EQ(paints[3].grppaint, kGraphPaintEnd);
}

TEST_F(GraphEditDlgTest, FillLimitDeleteAndDeleteAll) {
    // Uses up all the records. The x values 0, 0.1, 0.2 and so on make each fill recognisable
    // after a deletion.
    for (int i = 0; i < kGraphPaintCount; ++i) paints[i] = Fill(i / 10.0, 1, 0x800000);
    ASSERT_EQ(Run([&](CWnd& d) {
                  Click(d, 1040);
                  SizeFrame(d, 400, 400);
                  // A spot that takes a fill in the test above, so here the full list alone is the
                  // reason for the refusal.
                  PressPreview(d, 300, 100);
                  const CScriptedUiServices::CRequest* box = LastBox();
                  ASSERT_NE(box, nullptr);
                  EXPECT_EQ(Utf8(box->text), "塗潰し指定は 99 件までです");
                  EXPECT_EQ(Utf8(box->caption), "確認");
                  EXPECT_EQ(box->nType, (UINT)MB_OK);
                  EXPECT_EQ(List(d, 1088)->GetCount(), 99);
                  // Deleting the first closes the gap.
                  List(d, 1088)->SetCurSel(0);
                  Click(d, 1035);
                  EXPECT_EQ(List(d, 1088)->GetCount(), 98);
                  EXPECT_EQ(ItemText(d, 1088, 0), "x=0.10 y=1.00");
                  Click(d, 1040);
              }),
              IDOK);
    EXPECT_DOUBLE_EQ(paints[0].posx, 0.1);
    // 98 fills remain at indexes 0 to 97, and the freed record at the end becomes the end mark.
    EXPECT_EQ(paints[97].grppaint, 1);
    EXPECT_EQ(paints[98].grppaint, kGraphPaintEnd);

    ASSERT_EQ(Run([&](CWnd& d) {
                  Click(d, 1040);
                  // Any selection will do: the button below clears the whole list, not the
                  // selected fill.
                  List(d, 1088)->SetCurSel(3);
                  Click(d, 1037);
                  EXPECT_EQ(List(d, 1088)->GetCount(), 0);
                  EXPECT_FALSE(Enabled(d, 1035));
                  EXPECT_FALSE(Enabled(d, 1037));
                  Click(d, 1040);
              }),
              IDOK);
    // Goes through all 99 records, since resetting just the first would also empty the list but
    // leave old positions behind it.
    for (const GraphPaint& p : paints) {
        EXPECT_EQ(p.grppaint, kGraphPaintEnd);
        EXPECT_EQ(p.posx, 0);
        EXPECT_EQ(p.logbrush.lbColor, 0x800000u); // the brush is kept
    }
}

TEST_F(GraphEditDlgTest, ColourChangeRedrawsThePatternSamples) {
    Run([&](CWnd& d) {
        Click(d, 1040);
        // The pattern is picked before the colour, so the check below also shows that a change of
        // colour keeps the chosen pattern.
        Pick(d, 1220, 4);
        Pick(d, 1219, 1);
        auto* patterns = static_cast<CStyleCombo*>(d.GetDlgItem(1220));
        ASSERT_EQ(patterns->GetCount(), 7);
        EXPECT_EQ(patterns->GetCurSel(), 4);
        // A hatch entry's sample is drawn in the newly chosen colour.
        CDC mem;
        mem.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        CClientDC screen(&d);
        // Made compatible with the screen, not with mem: a new memory DC holds a monochrome
        // bitmap, and one made to match it could not show colours.
        bmp.CreateCompatibleBitmap(&screen, 100, 20);
        CBitmap* old = mem.SelectObject(&bmp);
        mem.PatBlt(0, 0, 100, 20, WHITENESS);
        // Plays the owner-draw request for entry 6, whose item data is the hatch style, with the
        // memory DC as the target.
        DRAWITEMSTRUCT dis{
            ODT_COMBOBOX,           1220, 6, ODA_DRAWENTIRE, 0, nullptr, mem.m_hDC, {0, 0, 100, 20},
            (ULONG_PTR)HS_DIAGCROSS};
        patterns->DrawItem(&dis);
        int inColour = 0;
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 20; ++y) inColour += mem.GetPixel(x, y) == (COLORREF)0xC0C0C0;
        // Of 2000 white pixels, more than 100 must have taken the new colour, enough for hatch
        // lines without depending on their exact course.
        EXPECT_GT(inColour, 100);
        // GDI cannot delete a bitmap that is still selected, and bmp is destroyed before mem.
        mem.SelectObject(old);
    });
}

TEST_F(GraphEditDlgTest, PreviewPixels) {
    items[0] = graph_test::Explicit("x");
    // With 40 pixels to the unit the seed (2.5, 1) is at (300, 160), below the line y = x.
    paints[0] = Fill(2.5, 1, RGB(255, 0, 0));
    Run([&](CWnd& d) {
        SizeFrame(d, 400, 400);
        QImage img = FrameImage(d);
        ASSERT_EQ(img.width(), 400);
        // y = x through (1, 1), 40 pixels to the unit from the centre.
        const QRgb ink = Pixel(img, 240, 160);
        EXPECT_LT(qRed(ink) + qGreen(ink) + qBlue(ink), 200) << std::hex << ink;
        // x = 1.25 and y = 1.75, above the line and between the grid lines, so the background must
        // show.
        EXPECT_EQ(Pixel(img, 250, 130), 0xFFFFFFu);
        // The fill below the line in the first quadrant, in its colour; above the line, none.
        EXPECT_EQ(Pixel(img, 300, 160), 0xFF0000u);
        EXPECT_EQ(Pixel(img, 230, 100), 0xFFFFFFu);
        EXPECT_EQ(Pixel(img, 0, 399) & 0xFFFFFF, 0xFFFFFFu);
        // On the fill page the selected fill's seed is marked in green, the seed itself free.
        Click(d, 1040);
        img = FrameImage(d);
        EXPECT_EQ(Pixel(img, 300, 160), 0xFF0000u);
        // The mark lies on the diagonals, three pixels from the seed, so the colour at the seed
        // itself can still be read.
        EXPECT_EQ(Pixel(img, 297, 157), 0x00FF00u);
        EXPECT_EQ(Pixel(img, 303, 163), 0x00FF00u);
        // Unchecking the fill takes its colour away at once.
        ClickItem(d, 1088, 0, true);
        img = FrameImage(d);
        // x = 2.75 and y = 1.25, inside the filled area but clear of the seed mark and the grid
        // lines, so neither can be mistaken for the fill.
        EXPECT_EQ(Pixel(img, 310, 150), 0xFFFFFFu);
        Click(d, 1040);
    });
}

TEST_F(GraphEditDlgTest, CurveSitsOnItsAxesInANonSquareFrame) {
    items[0] = graph_test::Explicit("x");
    Run([&](CWnd& d) {
        SizeFrame(d, 280, 300);
        const QImage img = FrameImage(d);
        // Thirty pixels to the unit from the height: the axes cross at (150, 150), and the
        // curve passes through it and through (180, 120).
        const auto dark = [&](int x, int y) {
            const QRgb p = Pixel(img, x, y);
            // The three channels add up to 765 for white, so a sum below 200 means ink and leaves
            // out pale lines.
            return qRed(p) + qGreen(p) + qBlue(p) < 200;
        };
        EXPECT_TRUE(dark(150, 50));  // the y axis
        EXPECT_TRUE(dark(50, 150));  // the x axis
        EXPECT_TRUE(dark(180, 120)); // the curve
        EXPECT_TRUE(dark(120, 180));
        // Five pixels to the right of the curve at the same height. It guards against a picture
        // that is simply dark all over.
        EXPECT_FALSE(dark(185, 120));
    });
}

TEST_F(GraphEditDlgTest, ExportedImageIsThePreviewOnWhiteWithoutSeedMark) {
    items[0] = graph_test::Explicit("x");
    paints[0] = Fill(2.5, 1, RGB(255, 0, 0));
    const std::string path = Tmp("graph.png");
    Run([&](CWnd& d) {
        SizeFrame(d, 300, 260);
        // The seed is selected on the fill page, then the graph page is shown again because the
        // export button is hidden on the other one. The selection stays in the hidden list, so a
        // mark could still slip into the image.
        Click(d, 1040);
        List(d, 1088)->SetCurSel(0);
        Click(d, 1040);
        // Set right before the click, because the next file dialog uses it up.
        eui.m_savePath = path;
        Click(d, 1038);
    });
    const QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull()) << path;
    EXPECT_EQ(img.width(), 300);
    EXPECT_EQ(img.height(), 260);
    EXPECT_EQ(Pixel(img, 299, 5), 0xFFFFFFu); // white, not the preview's grey, beside the plot area
    // s = 26: the seed (2.5, 1) is at (195, 104), filled, with no mark about it.
    EXPECT_EQ(Pixel(img, 195, 104), 0xFF0000u);
    // The preview draws its mark three pixels out on the diagonals. Looking from 2 to 4 allows for
    // a small shift.
    for (int k = 2; k <= 4; ++k) EXPECT_NE(Pixel(img, 195 - k, 104 - k), 0x00FF00u) << k;
}

TEST_F(GraphEditDlgTest, PlaneWithEqualEndsDrawsItsBackgroundAndTakesNoFill) {
    // Both ends of x are 3, so the plane has no width and no scale can be worked out by dividing
    // by it.
    axis = graph_test::Axis(3, 3, -5, 5);
    items[0] = graph_test::Explicit("x");
    Run([&](CWnd& d) {
        SizeFrame(d, 400, 400);
        Click(d, 1040);
        PressPreview(d, 200, 200);
        EXPECT_EQ(List(d, 1088)->GetCount(), 0);
        // Only the white background: no axes, grid or curve.
        const QImage img = FrameImage(d);
        EXPECT_EQ(Pixel(img, 200, 200), 0xFFFFFFu);
        EXPECT_EQ(Pixel(img, 200, 40), 0xFFFFFFu);
        Click(d, 1040);
    });
}

TEST_F(GraphEditDlgTest, AxisSettingsReadBack) {
    axis.logpen.lopnWidth = {2, 2};
    font.point = 105;
    ASSERT_EQ(Run([&](CWnd& d) {
                  eui.AnswerModal(IDOK, [](CWnd& w) {
                      auto& sheet = static_cast<CPropertySheet&>(w);
                      Settle(w);
                      // A property page creates its controls when it is first shown, so it must be
                      // made active before they are read or clicked.
                      sheet.SetActivePage(1);
                      CWnd& page = *sheet.GetPage(1);
                      Settle(page);
                      EXPECT_EQ(Text(page, 1158), "10");
                      // The entries start at width 1, so index 2 gives the 3 expected below.
                      Pick(page, 1010, 2);
                      Click(page, 1154); // the automatic font
                  });
                  Click(d, 1194);
                  // Ticks off: no details.
                  Click(d, 1006);
                  EXPECT_FALSE(Enabled(d, 1194));
                  // Turns the ticks on again, so the record is read back with them as they were.
                  Click(d, 1006);
              }),
              IDOK);
    // The width is written to both x and y of the pen, which also started out equal at 2.
    EXPECT_EQ(axis.logpen.lopnWidth.x, 3);
    EXPECT_EQ(axis.logpen.lopnWidth.y, 3);
    // The automatic font is stored as size 0 with its own face and normal weight, replacing the
    // size and face set before the run.
    EXPECT_EQ(font.point, 0);
    EXPECT_EQ(Utf8(font.face), "ＭＳ Ｐ明朝");
    EXPECT_EQ(font.weight, 400);
}

TEST_F(GraphEditDlgTest, GraphPageScreenshot) {
    // A parabola with its lowest point at (0, -2), crossed by an ellipse with half axes 4 and 3.
    // The seeds lie in different areas between them, one of them hatched. Nothing is asserted: the
    // picture is the result.
    items[0] = graph_test::Explicit("x^2/2-2");
    items[1] = graph_test::Item(kGraphParametric, "4cos(s)", "0", "2PI", "3sin(s)");
    paints[0] = Fill(1, 0.5, RGB(255, 200, 0));
    paints[1] = Fill(-4.5, 4.5, RGB(0, 128, 255), HS_DIAGCROSS);
    paints[2] = Fill(3, -3.5, RGB(0, 160, 0));
    Run([&](CWnd& d) {
        Settle(d);
        Screenshot(d, "graph_edit_graph_page");
    });
}

} // namespace
