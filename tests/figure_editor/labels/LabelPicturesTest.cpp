// Pictures of a formula label edited in Gorvan's real main window: at zoom 100 and 200 with its
// caret and a selection (the label keeps its own mapper at zoom 100, so only its window grows),
// and with the formula bar beside it and one of its popups open.
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanGlobals.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/ToolState.h"
#include "figure_editor/app/frames/FigureBars.h"
#include "figure_editor/app/frames/MainFrm.h"
#include "figure_editor/app/tools/DrawTool.h"
#include "figure_editor/objects/DrawObj.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "platform/afxwin/Menu.h"
#include "tests/figure_editor/app/SampleFigures.h"
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace {

QString Out(const char* name) {
    return QString(QM_LABELS_TEST_OUT) + "/" + name;
}

class LabelPictures : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        ZoomPer = 100;
        CDrawTool::Abandon();
        g_ToolState = CToolState();
        m_doc.m_bAutoDelete = FALSE;
        m_doc.SetEmbedded(TRUE);
        m_doc.OnNewDocument();
        m_label = RectFigure(kGroupText, 2, CRect(30, 30, 330, 110));
        m_label->m_strMath = "<math><mi>y</mi><mo>=</mo><mfrac><mrow><mi>a</mi></mrow><mrow><mn>2</mn></mrow>"
                             "</mfrac><msup><mrow><mi>x</mi></mrow><mrow><mn>2</mn></mrow></msup></math>";
        m_doc.Add(m_label);
        m_frame = CMainFrame::OpenFor(&m_doc);
        ASSERT_NE(m_frame, nullptr);
        m_frame->MoveWindow(0, 0, 760, 520);
        m_frame->ShowWindow(SW_SHOW);
        m_view = m_frame->GetFigureView();
        ASSERT_NE(m_view, nullptr);
        m_view->OnActivateView(TRUE, m_view, nullptr);
        AfxPumpMessages();
    }
    void TearDown() override {
        CDrawTool::Abandon();
        if (m_label && m_label->m_mathCtrl.GetSafeHwnd()) m_label->m_mathCtrl.DestroyWindow();
        if (m_frame) m_frame->DestroyWindow();
        AfxPumpMessages();
        m_doc.DeleteContents();
        g_ToolState = CToolState();
        ZoomPer = 100;
        AfxTest::TearDown();
    }
    // Opens the label as its edit command does, then selects "=" and the fraction by keys.
    void OpenAndSelect() {
        m_view->SelectFigure(m_label, FALSE);
        CDrawTool::StartInPlaceEdit(m_view);
        ASSERT_NE(m_label->m_mathCtrl.GetSafeHwnd(), nullptr);
        m_label->m_mathCtrl.SetFocus();
        QWidget* w = m_label->m_mathCtrl.GetWidget();
        QTest::keyClick(w, Qt::Key_Home);
        QTest::keyClick(w, Qt::Key_Right);
        QTest::keyClick(w, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(w, Qt::Key_Right, Qt::ShiftModifier);
        AfxPumpMessages();
    }
    QImage Frame() {
        AfxPumpMessages();
        QApplication::processEvents();
        return m_frame->GetWidget()->grab().toImage();
    }

    CGorvanDoc m_doc;
    CMainFrame* m_frame = nullptr;
    CGorvanView* m_view = nullptr;
    CDrawObj* m_label = nullptr;
};

} // namespace

TEST_F(LabelPictures, ALabelEditedAtZoom100And200) {
    OpenAndSelect();
    const QImage at100 = Frame();
    EXPECT_TRUE(at100.save(Out("label-zoom-100.png")));
    m_label->m_mathCtrl.DestroyWindow();

    ZoomPer = 200;
    m_view->OnUpdate(nullptr, kHintZoom, nullptr);
    AfxPumpMessages();
    OpenAndSelect();
    CRect box;
    m_label->m_mathCtrl.GetWindowRect(&box);
    const QImage at200 = Frame();
    EXPECT_TRUE(at200.save(Out("label-zoom-200.png")));
    // The window lies over the label's box at twice its 300 object units.
    EXPECT_NEAR(box.Width(), 600, 2);
}

TEST_F(LabelPictures, TheFormulaBarBesideALabelWithAPopupOpen) {
    OpenAndSelect();
    m_view->ShowFormulaBar(TRUE);
    CFigureBars& bars = m_frame->Bars();
    ASSERT_NE(bars.GetFormulaBar(), nullptr);
    AfxPumpMessages();
    EXPECT_TRUE(bars.GetFormulaBar()->IsFloating());
    QWidget* barWindow = bars.GetFormulaBar()->GetWidget()->window();
    if (barWindow == m_frame->GetWidget()) barWindow = bars.GetFormulaBar()->GetWidget();
    // The second group (the braces): toolbar 248 and menu 163.
    ASSERT_TRUE(bars.MathMenu().LoadToolBar(248));
    ASSERT_TRUE(bars.MathMenu().LoadMenu(163));
    QMenu* menu = QmBuildPopup(bars.MathMenu().GetSubMenu(0)->GetSafeHmenu(), m_frame, nullptr);
    menu->popup(QPoint(0, 0));
    AfxPumpMessages();
    QApplication::processEvents();
    const QImage frame = Frame();
    const QImage bar = barWindow->grab().toImage();
    const QImage popup = menu->grab().toImage();
    menu->close();
    delete menu;
    bars.MathMenu().DestroyMenu();

    // The window, the bar beside it at its right and the popup under the bar's second button.
    QImage sheet(frame.width() + bar.width() + 8, std::max(frame.height(), bar.height() + popup.height() + 8),
                 QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.drawImage(0, 0, frame);
    p.drawImage(frame.width() + 8, 0, bar);
    p.drawImage(frame.width() + 8 + 24, bar.height() + 4, popup);
    p.end();
    EXPECT_GT(popup.height(), 20);
    EXPECT_TRUE(sheet.save(Out("label-formula-bar-popup.png")));
    m_view->ShowFormulaBar(FALSE);
}
