// A figure view in its own window on a fresh document, driven by QTest's pointer and keys, with
// scripted services; the tool state starts afresh for each test.
#pragma once
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanGlobals.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/frames/MainFrm.h"
#include "figure_editor/app/tools/DrawTool.h"
#include "figure_editor/objects/DrawObj.h"
#include "platform/afxwin/DocumentFrames.h"
#include "tests/figure_editor/app/SampleFigures.h"
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

// The accelerators of the figure's own window: the view sees Escape, the arrows and Control+Z.
constexpr UINT kOpenWindowResource = 5;

class ToolView : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        ZoomPer = 100;
        CDrawTool::Abandon();
        g_ToolState = CToolState();
        m_doc = new CGorvanDoc;
        m_doc->m_bAutoDelete = FALSE;
        m_doc->InitPaperSize();
        m_doc->m_bSnap = 0;
        m_frame =
            OpenFrameFor<CMainFrame>(m_doc, ViewClass(), kOpenWindowResource, nullptr, [](CMainFrame*) {});
        ASSERT_NE(m_frame, nullptr);
        m_view = m_frame->GetFigureView();
        ASSERT_NE(m_view, nullptr);
        m_frame->MoveWindow(0, 0, 640, 520);
        m_frame->ShowWindow(SW_SHOW);
        m_view->OnActivateView(TRUE, m_view, nullptr);
        AfxPumpMessages();
    }
    void TearDown() override {
        CDrawTool::Abandon();
        if (m_frame) m_frame->DestroyWindow();
        AfxPumpMessages();
        if (m_doc) {
            m_doc->DeleteContents();
            delete m_doc;
        }
        g_ToolState = CToolState();
        AfxTest::TearDown();
    }

    // The class of the view the window holds.
    virtual CRuntimeClass* ViewClass() const { return RUNTIME_CLASS(CGorvanView); }
    QWidget* W() const { return m_view->GetWidget(); }
    static QPoint Q(CPoint p) { return QPoint(p.x, p.y); }
    void Press(CPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mousePress(W(), Qt::LeftButton, m, Q(p));
    }
    void Release(CPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mouseRelease(W(), Qt::LeftButton, m, Q(p));
    }
    void Move(CPoint p) { QTest::mouseMove(W(), Q(p)); }
    void Click(CPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mouseClick(W(), Qt::LeftButton, m, Q(p));
    }
    // As Windows reports one: a press and a release, then the double click and its release.
    void DoubleClick(CPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
        Click(p, m);
        QTest::mouseEvent(QTest::MouseDClick, W(), Qt::LeftButton, m, Q(p));
        Release(p, m);
    }
    void RightClick(CPoint p) { QTest::mouseClick(W(), Qt::RightButton, Qt::NoModifier, Q(p)); }
    // A press, moves in steps to the end point, and the release there.
    void Drag(CPoint from, CPoint to, Qt::KeyboardModifiers m = Qt::NoModifier, int steps = 4) {
        Press(from, m);
        for (int i = 1; i <= steps; ++i)
            Move(CPoint(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps));
        Release(to, m);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(W(), key, m); }

    CDrawObj* AddBox(int group, int subkind, const CRect& r) {
        CDrawObj* p = RectFigure(group, subkind, r);
        m_doc->Add(p);
        return p;
    }
    int FigureCount() { return m_doc->GetFigureList()->GetCount(); }
    CDrawObj* Figure(int i) {
        CObList* list = m_doc->GetFigureList();
        POSITION pos = list->FindIndex(i);
        return pos ? static_cast<CDrawObj*>(list->GetAt(pos)) : nullptr;
    }
    CObList& Selection() { return m_view->GetSelection(); }
    CDrawObj* Selected(int i = 0) {
        POSITION pos = Selection().FindIndex(i);
        return pos ? static_cast<CDrawObj*>(Selection().GetAt(pos)) : nullptr;
    }
    // The client area as the screen shows it, after the pending repaints.
    QImage Shot() {
        AfxPumpMessages();
        return W()->grab().toImage();
    }
    void SaveShot(const QImage& image, const std::string& name) {
        image.save(QString(QM_FIGURE_TOOLS_TEST_OUT) + "/" + QString::fromStdString(name) + ".png");
    }

    CGorvanDoc* m_doc = nullptr;
    CMainFrame* m_frame = nullptr;
    CGorvanView* m_view = nullptr;
};
