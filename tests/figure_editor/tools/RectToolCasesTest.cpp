// The creation tool's cases one by one: the circle's XML, the regular polygon's corner dialog,
// the five picks, the drawing menu, the pointer jumps, a picked figure read without reference
// sizes, and the constructions the tool finishes itself.
#include "figure_editor/app/tools/CreationGeometry.h"
#include "figure_editor/app/tools/RectTool.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "platform/afx/File.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/WinApp.h"
#include "tests/figure_editor/tools/RectToolFixture.h"

#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <cstdio>

namespace {

typedef CScriptedUiServices::CRequest Req;

// Fixture for tests that draw by a chain of presses. Step keeps the pointer's last place in
// m_last, so each glide starts where the previous press ended. A plain Tap does not update it, so
// a test that mixes Tap and Step sets m_last itself, or the next glide starts from a stale point.
class RectToolCase : public RectToolView {
protected:
    // Glides from the last tap to the point and taps it.
    void Step(CPoint p) {
        // The glide comes before the tap because the figure under construction follows pointer
        // moves; the tap then fixes what the glide has stretched.
        Glide(m_last, p);
        Tap(p);
        m_last = p;
    }
    // Stores the document into memory through its own Serialize and returns the bytes. The archive
    // is closed inside its own block, since it buffers its output and the file's length is only
    // right after the flush.
    std::string Xml() {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.m_pDocument = m_doc;
            m_doc->Serialize(ar);
            ar.Close();
        }
        std::string bytes((size_t)file.GetLength(), '\0');
        // Storing leaves the file position at the end, so without the rewind the read would get
        // nothing.
        file.SeekToBegin();
        if (!bytes.empty()) file.Read(&bytes[0], (UINT)bytes.size());
        return bytes;
    }
    // Reads figures back through the same Serialize. The memory file works on the vector's own
    // buffer, so the vector is declared first and outlives both file and archive. The caller
    // empties the document beforehand.
    void LoadXml(const std::string& text) {
        std::vector<BYTE> bytes(text.begin(), text.end());
        CMemFile file(bytes.data(), (UINT)bytes.size());
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = m_doc;
        m_doc->Serialize(ar);
        ar.Close();
    }
    // Direction from a to b in degrees, counterclockwise, between -180 and 180. Client y grows
    // downwards, hence the minus sign: from (0,0) to (10,-10) gives 45.
    static double Angle(CPoint a, CPoint b) {
        return std::atan2(-(double)(b.y - a.y), (double)(b.x - a.x)) * 180 / M_PI;
    }
    // A line figure's two ends, start first.
    static std::pair<CPoint, CPoint> Ends(const CDrawObj* p) {
        // The four corners alone do not tell which way a line was drawn; the stored start handle
        // does. With handle 3 the start is the top-right corner and the end the bottom-left one.
        const CCorners c{p->m_ptTopLeft, p->m_ptTopRight, p->m_ptBottomLeft, p->m_ptBottomRight};
        return {CornerAtHandle(c, p->m_nStHandle), OppositeCorner(c, p->m_nStHandle)};
    }
    // Distance to the endless line through a and b, not to the segment: the cross product divided
    // by the length. For p (0,5) and the line (0,0)-(10,0) it is 50 / 10 = 5. The points a and b
    // must differ, or the division is by zero.
    static double DistanceToLine(CPoint p, CPoint a, CPoint b) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        return std::fabs(dy * (p.x - a.x) - dx * (p.y - a.y)) / std::sqrt(dx * dx + dy * dy);
    }
    CPoint m_last{5, 5};
};

} // namespace

TEST_F(RectToolCase, CircleByItsDiagonalWritesItsConstructionPoints) {
    Method(8, 1);
    m_view->SetTool(8);
    Tap(CPoint(100, 100));
    Glide(CPoint(100, 100), CPoint(160, 160));
    Tap(CPoint(160, 160));
    ASSERT_EQ(FigureCount(), 1);
    CDrawObj* c = Figure(0);
    EXPECT_EQ(c->m_position, CRect(100, 100, 160, 160));
    EXPECT_EQ(c->m_dAspect, 1.0);
    // The offsets count from the box's top-left corner. In the 60 x 60 box at (100,100), (60,30)
    // is the right end of the horizontal diameter, (160,130), and (0,30) its left end, (100,130).
    EXPECT_EQ(c->m_overLen[0], CSize(60, 30));
    EXPECT_EQ(c->m_overLen[1], CSize(0, 30));
    EXPECT_EQ(c->m_overLen[2], CSize(0, 30));
    // The reference size is the box size the offsets were measured in. It is written next to them
    // as srclenx and srcleny.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c->m_overSrc[i], CSize(60, 60)) << i;
    EXPECT_EQ(g_ToolState.nCurShape, 0);
    EXPECT_EQ(NewSnapshots(), 1);
    const std::string xml = Xml();
    EXPECT_NE(xml.find("<aspect frame='1.00000' />"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<overhandle1 srclenx='60' srcleny='60' lenx='60' leny='30' />"), std::string::npos)
        << xml;
}

TEST_F(RectToolCase, NewFiguresTakeTheDocumentsDefaults) {
    m_doc->m_defPen.lopnStyle = 2;
    m_doc->m_defPen.lopnWidth = POINT{3, 3};
    // A COLORREF holds red in its low byte, so this pen is red and the 0x00FF00 brush below is
    // green.
    m_doc->m_defPen.lopnColor = 0x0000FF;
    m_doc->m_defBrush.lbStyle = 0;
    m_doc->m_defBrush.lbColor = 0x00FF00;
    m_doc->m_defBrush.lbHatch = 2;
    m_doc->m_nDefPattern = 3;
    m_doc->m_nCorners = 6;
    // The rows hold the exceptions to the defaults: shape 7 gets pen style 0 instead of 2, and
    // shapes 62 and 63 are filled white instead of green. The other attributes checked in the loop
    // follow the document for all four shapes.
    struct Case {
        int shape;
        int penStyle;
        COLORREF fill;
    } const cases[] = {{22, 2, 0x00FF00}, {7, 0, 0x00FF00}, {62, 2, 0xFFFFFF}, {63, 2, 0xFFFFFF}};
    for (const Case& k : cases) {
        // The document is not emptied between rounds, so the count before drawing is also the
        // index of the figure about to be made.
        const int before = FigureCount();
        m_view->SetTool(k.shape);
        m_last = CPoint(20, 20);
        Tap(m_last);
        Step(CPoint(90, 80));
        ASSERT_EQ(FigureCount(), before + 1) << k.shape;
        CDrawObj* p = Figure(before);
        EXPECT_EQ(p->m_logpen.lopnStyle, (UINT)k.penStyle) << k.shape;
        EXPECT_EQ(p->m_logpen.lopnWidth.x, 3) << k.shape;
        EXPECT_EQ(p->m_logpen.lopnColor, 0x0000FFu) << k.shape;
        EXPECT_EQ(p->m_logbrush.lbColor, k.fill) << k.shape;
        EXPECT_EQ(p->m_logbrush.lbHatch, 2u) << k.shape;
        EXPECT_EQ(p->m_nPattern, 3) << k.shape;
        EXPECT_EQ(p->m_nCorners, 6) << k.shape;
        // The dragged corner ends at the last press (the drag's handle passing may move the first
        // corner's side to the pointer's first step, which is the figure's own rule).
        EXPECT_EQ(p->m_position.top, 20) << k.shape;
        EXPECT_EQ(p->m_position.right, 90) << k.shape;
    }
    // A mark is 5 x 5 about the press, black on white whatever the defaults.
    m_view->SetTool(14);
    Tap(CPoint(50, 50));
    CDrawObj* mark = Figure(FigureCount() - 1);
    // One press is enough for a mark. Its box starts two units before the press and is five wide,
    // 50 - 2 = 48 to 48 + 5 = 53, with the right and bottom edges exclusive.
    EXPECT_EQ(mark->m_position, CRect(48, 48, 53, 53));
    EXPECT_EQ(mark->m_logpen.lopnStyle, 0u);
    EXPECT_EQ(mark->m_logpen.lopnWidth.x, 1);
    EXPECT_EQ(mark->m_logpen.lopnColor, 0u);
    EXPECT_EQ(mark->m_logbrush.lbColor, 0xFFFFFFu);
    EXPECT_EQ(mark->m_nPattern, -1);
    EXPECT_EQ(g_ToolState.nCurShape, 0);
}

TEST_F(RectToolCase, RegularPolygonAsksItsCornersFirst) {
    // The corner count ends up in this application's profile when the document is given up, so the
    // object has to outlive m_doc; the last check of the test reads the value back from it.
    CWinApp app("Gorvan");
    app.SetRegistryKey("Orvane Pellomark");
    Method(27, 1);
    // 2 and 100 are refused with the range message and the dialog stays; 5 is taken.
    ui.AnswerModal(IDOK, [&](CWnd& d) {
        // This runs while the dialog is open. OK is clicked by hand for the refused values,
        // because the scripted IDOK is given only once the function returns.
        for (const char* refused : {"2", "100"}) {
            QLineEdit* edit = qobject_cast<QLineEdit*>(d.GetDlgItem(1131)->GetWidget());
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            // Selecting the text first makes the typed digits replace the old entry instead of
            // being added to it.
            edit->selectAll();
            QTest::keyClicks(edit, refused);
            QTest::mouseClick(d.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
            // A refused value must leave the modal loop running, otherwise the tool would start
            // with a count outside 3 to 99.
            EXPECT_FALSE(static_cast<CDialog&>(d).IsModalEnded()) << refused;
            const Req* box = ui.Last(Req::MessageBox);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(Utf8(box->text), "3 から 99 までの整数を入力してください");
        }
        QLineEdit* edit = qobject_cast<QLineEdit*>(d.GetDlgItem(1131)->GetWidget());
        // The refused 100 may still stand in the box; without the selection the 5 could be
        // appended to it.
        edit->selectAll();
        QTest::keyClicks(edit, "5");
    });
    // The dialog opens inside SetTool, so its answer has to be queued before this call.
    m_view->SetTool(27);
    const Req* dialog = ui.Last(Req::Modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->nTemplateId, 159u);
    EXPECT_EQ(m_doc->m_nCorners, 5);
    EXPECT_EQ(g_ToolState.nCurShape, 27);
    m_last = CPoint(20, 20);
    Tap(m_last);
    Step(CPoint(100, 100));
    // Two presses set the box (20,20)-(100,100); the third, at the middle of its top edge,
    // completes the polygon.
    Step(CPoint(60, 20));
    ASSERT_EQ(FigureCount(), 1);
    EXPECT_EQ(Figure(0)->m_nCorners, 5);
    EXPECT_EQ(g_ToolState.nCurShape, 0);
    EXPECT_NE(Xml().find("<rightpolygon angles='5' />"), std::string::npos);
    // The document keeps the count for the next figure editor.
    CDrawTool::Abandon();
    // Torn down from the outside in: the tool lets go of its figure first, then the window goes
    // and its pending messages are pumped, and the document comes last because the view still uses
    // it. Both pointers are cleared so that nothing later reaches the destroyed objects.
    m_frame->DestroyWindow();
    m_frame = nullptr;
    AfxPumpMessages();
    m_doc->DeleteContents();
    delete m_doc;
    m_doc = nullptr;
    // The fallback of -1 cannot be mistaken for a saved 5, so a missing entry fails the check.
    EXPECT_EQ((int)app.GetProfileInt("Defaults", "nRightPolygon", -1), 5);
}

TEST_F(RectToolCase, EachPickRefusesTheWrongKindAndTakesTheRightOne) {
    struct Case {
        int shape, method;
        const char* title;
        const char* text;
        int rightGroup, rightSubkind, rightHowto;
    } const cases[] = {
        {2, 3, "平行線", "直線を選択してください", 1, 1, 1},
        {10, 4, "扇形", "円を選択してください", 2, 1, 1},
        {12, 3, "楕円扇形", "楕円を選択してください", 2, 2, 1},
        {34, 2, "三角錐", "底辺が水平な三角形を選択してください", 4, 6, 1},
        {35, 2, "四角錐", "平行四辺形を選択してください", 4, 3, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        m_doc->DeleteAll();
        CDrawObj* wrong = AddBox(4, 2, CRect(20, 20, 80, 60)); // a rectangle is none of them
        CDrawObj* right = AddBox(k.rightGroup, k.rightSubkind, CRect(120, 20, 200, 80));
        right->m_nHowto = k.rightHowto;
        // The reference size equals the box, 200 - 120 = 80 by 80 - 20 = 60, so offsets need no
        // rescaling when the figure is picked.
        right->m_overSrc[0] = CSize(80, 60);
        Method(k.shape, k.method);
        m_view->SetTool(k.shape);
        // The requests pile up over the rounds, so the checks compare with this count instead of
        // an absolute number.
        const int boxes = ui.CountRequests(Req::MessageBox);
        Tap(CPoint(50, 40));
        ASSERT_EQ(ui.CountRequests(Req::MessageBox), boxes + 1);
        const Req* box = ui.Last(Req::MessageBox);
        EXPECT_EQ(Utf8(box->text), k.text);
        EXPECT_EQ(Utf8(box->caption), k.title);
        // The low four bits of a message box type hold its button set; the mask leaves the icon
        // bits out of the comparison.
        EXPECT_EQ(box->nType & 0xF, (UINT)MB_OK);
        // A refusal must leave no trace: no new figure, no counted click, and the refused
        // rectangle keeps its group and subkind.
        EXPECT_EQ(FigureCount(), 2);
        EXPECT_EQ(g_ToolState.nClickCount, 0);
        EXPECT_EQ(wrong->m_nGroup, 4);
        EXPECT_EQ(wrong->m_nSubkind, 2);
        // Nothing there: the press is ignored quietly.
        Tap(CPoint(300, 300));
        EXPECT_EQ(ui.CountRequests(Req::MessageBox), boxes + 1);
        EXPECT_EQ(g_ToolState.nClickCount, 0);
        // The right kind: the construction goes on from it.
        Tap(k.rightGroup == 1 ? CPoint(160, 50) : CPoint(160, 40));
        EXPECT_EQ(ui.CountRequests(Req::MessageBox), boxes + 1);
        EXPECT_EQ(g_ToolState.nClickCount, 1);
        // The picked figure is itself turned into the new shape. Its group and subkind become
        // those of the tool's shape code and its m_nHowto the chosen method.
        EXPECT_EQ(right->m_nGroup, ShapeGroupOf(k.shape) == 1 ? 1 : ShapeGroupOf(k.shape));
        EXPECT_EQ(right->m_nSubkind, ShapeSubkindOf(k.shape));
        EXPECT_EQ(right->m_nHowto, k.method);
        EXPECT_TRUE(m_view->IsSelected(right));
        // Ends the half-finished construction, so that the next round does not empty the document
        // under a tool still holding the picked figure.
        m_view->OnSelectTool();
    }
    // The second line of a bisector parallel to the first is refused.
    m_doc->DeleteAll();
    AddBox(1, 1, CRect(20, 20, 120, 20));
    // The ends differ by one unit in y. AreLinesParallel takes up to two units as level, so this
    // line counts as parallel to the first although its slope is not exactly zero.
    AddBox(1, 1, CRect(20, 60, 120, 61));
    Method(5, 2);
    m_view->SetTool(5);
    Tap(CPoint(60, 20));
    EXPECT_EQ(g_ToolState.nClickCount, 1);
    Tap(CPoint(60, 60));
    const Req* box = ui.Last(Req::MessageBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Utf8(box->text), "平行線に対して２等分線を描画できません");
    EXPECT_EQ(Utf8(box->caption), "確認");
    // Only the second pick is refused. The first line stays picked, and the user can go on with
    // another second line.
    EXPECT_EQ(g_ToolState.nClickCount, 1);
}

TEST_F(RectToolCase, TheDrawingMenuConfirmsAbortsOrContinues) {
    // The three commands are confirm, abort and continue, in that order. Continuing also adds a
    // snapshot, but it keeps shape 1 and the capture.
    struct Case {
        UINT command;
        int figures;
        int shapeAfter;
        BOOL capture;
        int snapshots;
    } const cases[] = {{32788, 1, 0, FALSE, 1}, {32789, 0, 0, FALSE, 0}, {32787, 1, 1, TRUE, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.command);
        m_doc->DeleteAll();
        m_doc->TakeSnapshot();
        // Moves the baseline to the snapshot just taken, so that the ones from earlier rounds are
        // not counted as new.
        m_nSnapshot = m_doc->GetNewestSnapshot();
        m_view->SetTool(1);
        Tap(CPoint(20, 20));
        Glide(CPoint(20, 20), CPoint(90, 60));
        // The menu is answered during the right click itself, so the command has to be queued
        // first.
        ui.AnswerPopupMenu(k.command);
        RightClick(CPoint(90, 60));
        const Req* menu = ui.Last(Req::PopupMenu);
        ASSERT_NE(menu, nullptr);
        EXPECT_NE(std::find(menu->ids.begin(), menu->ids.end(), 32788u), menu->ids.end());
        EXPECT_EQ(FigureCount(), k.figures);
        EXPECT_EQ(g_ToolState.nCurShape, k.shapeAfter);
        EXPECT_EQ(g_ToolState.bToolCapture, k.capture);
        // The abort leaves the list as the last snapshot had it, so none is added.
        EXPECT_EQ(NewSnapshots(), k.snapshots);
        if (k.capture) {
            // Continued: the line still follows the pointer and the next press ends it.
            Glide(CPoint(90, 60), CPoint(100, 80));
            Tap(CPoint(100, 80));
            EXPECT_EQ(Figure(0)->m_position, CRect(20, 20, 100, 80));
            EXPECT_EQ(g_ToolState.nCurShape, 0);
        }
    }
}

TEST_F(RectToolCase, PointerJumpsAreAskedForAndTheFigureNeedsNoMove) {
    // A triangle by its box: after the box the pointer goes to over-handle 1 within 3 pixels.
    Method(26, 1);
    // Draws the same triangle from scratch and returns the jump target with the figure's final
    // points. The flag decides whether the pointer really arrives there before the last press.
    auto draw = [&](bool moveThere) {
        m_doc->DeleteAll();
        // Clearing the requests here leaves only this round's jumps in the list.
        QmPointerRequests().clear();
        m_view->SetTool(26);
        m_last = CPoint(20, 20);
        Tap(m_last);
        Step(CPoint(100, 80));
        CDrawObj* p = Figure(0);
        const CPoint target = p->GetOverHandlePoint(1);
        // No move has been sent yet: the tool has to record the asked-for place as its last point
        // by itself, in case the system does not move the pointer.
        EXPECT_EQ(g_ToolState.ptLast, target);
        if (moveThere) Move(target);
        Tap(target);
        return std::make_pair(target, std::vector<CPoint>{p->m_ptTopLeft, p->m_ptTopRight, p->m_ptBottomLeft,
                                                          p->m_ptBottomRight, p->GetOverHandlePoint(1)});
    };
    const auto still = draw(false);
    // The target is in client coordinates while clip rectangles are in screen coordinates, so it
    // is converted before the comparison. The list is examined before the second draw, which
    // clears it.
    CPoint screen = still.first;
    m_view->ClientToScreen(&screen);
    const std::vector<QmPointerRequest>& asked = QmPointerRequests();
    bool clipped = false, freed = false;
    for (const QmPointerRequest& r : asked) {
        if (r.kind == QmPointerRequest::Clip)
            clipped = clipped || (r.rect.left == screen.x - 3 && r.rect.top == screen.y - 3 &&
                                  r.rect.right == screen.x + 3 && r.rect.bottom == screen.y + 3);
        // A release counts only after the clip around the target was seen, so this checks the
        // order of the two requests as well as their presence.
        if (r.kind == QmPointerRequest::Free) freed = clipped;
    }
    EXPECT_TRUE(clipped);
    EXPECT_TRUE(freed);
    const auto moved = draw(true);
    EXPECT_EQ(still.second, moved.second);
}

TEST_F(RectToolCase, AParallelogramReadWithoutReferenceSizesCanBePicked) {
    // An over-handle at (0, 0) is not written, so it reads back with a reference size of 0.
    AddBox(4, 3, CRect(20, 20, 100, 80));
    const std::string xml = Xml();
    // Makes sure of the starting condition: if the over-handle were written, it would read back
    // with a real reference size and the case would not be tested.
    ASSERT_EQ(xml.find("<overhandle1"), std::string::npos) << xml;
    m_doc->DeleteAll();
    LoadXml(xml);
    ASSERT_EQ(FigureCount(), 1);
    CDrawObj* base = Figure(0);
    ASSERT_EQ(base->m_nGroup, 4);
    // Scaling an offset by box size over reference size would divide by zero here.
    ASSERT_EQ(base->m_overSrc[0], CSize(0, 0));
    Method(38, 2);
    m_view->SetTool(38);
    Tap(CPoint(60, 50));
    EXPECT_EQ(g_ToolState.nClickCount, 1);
    EXPECT_EQ(base->m_nGroup, 6);
    EXPECT_EQ(base->m_nSubkind, 5);
    // The offset was kept as it was, then mirrored across the base: finite, inside the box.
    EXPECT_EQ(base->m_overLen[0], CSize(80, 0));
    // The mirrored x is the width less the old offset, 80 - 0 = 80. The reference size is now the
    // present box, (20,20)-(100,80), so later scaling has a divisor.
    EXPECT_EQ(base->m_overSrc[0], CSize(80, 60));
    EXPECT_EQ(base->m_overLen[1], base->m_overLen[0]);
    m_last = CPoint(60, 50);
    Step(CPoint(110, 10));
    EXPECT_EQ(g_ToolState.nCurShape, 0);
    const CPoint slant = base->GetOverHandlePoint(1);
    // The bounds are deliberately wide. They catch a coordinate blown up by a bad division, not a
    // small shift.
    EXPECT_GE(slant.x, -1000);
    EXPECT_LE(slant.x, 1000);
}

TEST_F(RectToolCase, TwoLinesAtThirtyDegreesAndTheCancelPath) {
    Method(3, 1);
    m_view->SetTool(3);
    m_last = CPoint(20, 100);
    Tap(m_last);
    Step(CPoint(200, 100)); // the base line
    // Queued before the press at the crossing, since that press opens the angle dialog.
    ui.AnswerModal(IDOK, [](CWnd& d) {
        QLineEdit* edit = qobject_cast<QLineEdit*>(d.GetDlgItem(1131)->GetWidget());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "30");
    });
    Step(CPoint(100, 100)); // the crossing, then the angle
    const Req* dialog = ui.Last(Req::Modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Utf8(dialog->text), "２直線（角度入力）");
    EXPECT_EQ(m_doc->nAngle, 30);
    // The pointer lies about 37 degrees above the crossing, 60 up and 80 across, so the check
    // below shows that the typed angle wins over the pointer's direction.
    Step(CPoint(180, 40));
    ASSERT_EQ(FigureCount(), 2);
    EXPECT_EQ(Figure(0)->m_nGroup, 1);
    EXPECT_EQ(Figure(0)->m_nSubkind, 1);
    const auto second = Ends(Figure(1));
    const double a = Angle(second.first, second.second);
    // Folds the direction into 0 to 180, since a line may be stored from either end: 30 gives 210
    // and then 30, and -150 gives 330 and then 150. Both 30 and 150 pass, within 2 degrees because
    // the ends are whole pixels.
    const double turned = std::fmod(std::fabs(a) + 180.0, 180.0);
    EXPECT_TRUE(std::fabs(turned - 30) < 2 || std::fabs(turned - 150) < 2) << a;
    EXPECT_EQ(g_ToolState.nCurShape, 0);

    // Cancelled: a drawn base line goes, a picked one stays with its reference cleared.
    m_doc->DeleteAll();
    m_view->SetTool(3);
    m_last = CPoint(20, 100);
    Tap(m_last);
    Step(CPoint(200, 100));
    ui.AnswerModal(IDCANCEL);
    Step(CPoint(100, 100));
    // The base line was drawn by this same construction, so the cancel takes it away too. The
    // picked line below existed before and has to survive.
    EXPECT_EQ(FigureCount(), 0);
    EXPECT_EQ(g_ToolState.nCurShape, 0);
    CDrawObj* picked = AddBox(1, 1, CRect(20, 150, 200, 150));
    Method(3, 2);
    m_view->SetTool(3);
    Tap(CPoint(100, 150));
    ui.AnswerModal(IDCANCEL);
    m_last = CPoint(100, 150);
    Step(CPoint(120, 150));
    EXPECT_EQ(FigureCount(), 1);
    EXPECT_EQ(picked->m_overSrc[0], CSize(0, 0));
    EXPECT_EQ(g_ToolState.nCurShape, 0);
}

TEST_F(RectToolCase, TangentsTouchTheirCircle) {
    // One tangent through a point of the circle, then two from a point outside.
    Method(29, 1);
    m_view->SetTool(29);
    m_last = CPoint(100, 100);
    Tap(m_last);
    // The circle's box gives the centre (150,150) and the radius 50. The next press, (200,150), is
    // its rightmost point, where the tangent is the vertical x = 200, exactly one radius from the
    // centre.
    Step(CPoint(200, 200));
    Step(CPoint(200, 150));
    Step(CPoint(260, 60));
    ASSERT_EQ(FigureCount(), 2);
    CDrawObj* circle = Figure(0);
    EXPECT_EQ(circle->m_nGroup, 2);
    EXPECT_EQ(circle->m_nSubkind, 1);
    const CPoint c = circle->GetCenter();
    const double r = circle->GetHalfSize().cx;
    auto ends = Ends(Figure(1));
    EXPECT_NEAR(DistanceToLine(c, ends.first, ends.second), r, 2.0);

    m_doc->DeleteAll();
    Method(29, 4);
    CDrawObj* picked = AddBox(2, 1, CRect(100, 100, 200, 200));
    // A circle drawn by the tool has this ratio; the one placed directly is given it here.
    picked->m_dAspect = 1.0;
    m_view->SetTool(29);
    Tap(CPoint(150, 150));
    m_last = CPoint(150, 150);
    // The press is 180 from the centre, well outside the radius of 50. The touching points lie 50
    // * 50 / 180, about 14, to the right of the centre and about 48 above and below it.
    Step(CPoint(330, 150));
    ASSERT_EQ(FigureCount(), 3);
    for (int i = 1; i <= 2; ++i) {
        ends = Ends(Figure(i));
        EXPECT_EQ(ends.first, CPoint(330, 150)) << i;
        EXPECT_NEAR(DistanceToLine(CPoint(150, 150), ends.first, ends.second), 50.0, 2.0) << i;
        // Together with the check before it this pins the line's end to the touching point: the
        // end is one radius from the centre, and so is the line itself.
        EXPECT_NEAR(std::hypot(ends.second.x - 150.0, ends.second.y - 150.0), 50.0, 2.0) << i;
    }
    // Both lines pass the checks above even if one tangent were drawn twice, so their ends are
    // compared as well.
    EXPECT_NE(Ends(Figure(1)).second, Ends(Figure(2)).second);
    EXPECT_EQ(g_ToolState.nCurShape, 0);
}

TEST_F(RectToolCase, TrianglesFromTypedValuesInTheirThreeModes) {
    struct Case {
        int method;
        int values[3];
    } const cases[] = {{2, {40, 60, 45}}, {3, {40, 30, 70}}, {4, {40, 30, 35}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.method);
        m_doc->DeleteAll();
        Method(26, k.method);
        // The document keeps three values for each typed mode in one array: method 2 uses entries
        // 0 to 2, method 3 entries 3 to 5 and method 4 entries 6 to 8.
        for (int i = 0; i < 3; ++i) m_doc->m_nTriangle[(k.method - 2) * 3 + i] = k.values[i];
        ui.AnswerModal(IDOK);
        m_view->SetTool(26);
        EXPECT_EQ(ui.Last(Req::Modal)->nTemplateId, 185u);
        Move(CPoint(200, 250));
        Shot(); // the preview places the triangle as it paints
        // Copied before the press, so that the finished figure is compared with what the preview
        // showed.
        const CPoint pts[3] = {m_doc->m_ptTriangle[0], m_doc->m_ptTriangle[1], m_doc->m_ptTriangle[2]};
        Tap(CPoint(200, 250));
        ASSERT_EQ(FigureCount(), 1);
        CDrawObj* t = Figure(0);
        EXPECT_EQ(t->m_nGroup, 4);
        EXPECT_EQ(t->m_nSubkind, 6);
        // Whichever mode was typed, the result is stored with method 1, the one used for a
        // triangle drawn by its box.
        EXPECT_EQ(t->m_nHowto, 1);
        const CRect box = t->m_position;
        // Points 0 and 1 are the ends of the base and point 2 is the apex, so the box takes its
        // top from the apex and its bottom from the base.
        EXPECT_EQ(box, CRect(pts[0].x, pts[2].y, pts[1].x, pts[0].y));
        EXPECT_EQ(t->m_overLen[0], CSize(pts[2].x - box.left, 0));
        // The ratio as its five-decimal text reads back.
        char text[32];
        // The ratio goes through text on purpose. A box of 80 by 60 gives 1.33333 and not 4/3, so
        // an exact comparison works only against the rounded value.
        std::snprintf(text, sizeof text, "%5.5f", (double)box.Width() / box.Height());
        EXPECT_EQ(t->m_dAspect, std::strtod(text, nullptr)) << text;
        EXPECT_EQ(g_ToolState.nCurShape, 0);
    }
}

TEST_F(RectToolCase, ALineAndItsEmptyPress) {
    m_view->SetTool(1);
    Tap(CPoint(100, 100));
    Glide(CPoint(100, 100), CPoint(200, 150));
    // Press and release are sent apart to show the order: the press already ends the tool, but the
    // undo snapshot is taken only on the release.
    Press(CPoint(200, 150));
    EXPECT_EQ(g_ToolState.nCurShape, 0);
    EXPECT_EQ(NewSnapshots(), 0);
    Release(CPoint(200, 150));
    ASSERT_EQ(FigureCount(), 1);
    EXPECT_EQ(Ends(Figure(0)), std::make_pair(CPoint(100, 100), CPoint(200, 150)));
    EXPECT_EQ(NewSnapshots(), 1);
    // A second press at the first one's point, before any move, drops the empty line and acts
    // as a selection press.
    m_view->SetTool(1);
    Tap(CPoint(300, 300));
    Tap(CPoint(300, 300));
    EXPECT_EQ(FigureCount(), 1);
    EXPECT_EQ(g_ToolState.nCurShape, 0);
    EXPECT_FALSE(g_ToolState.bToolCapture);
    // Still the snapshot of the first line; an empty line that was dropped must not add an undo
    // step.
    EXPECT_EQ(NewSnapshots(), 1);
}

TEST_F(RectToolCase, ACircleByCentreAndRadiusFixesItsCentreAtOnce) {
    Method(8, 2);
    m_view->SetTool(8);
    Tap(CPoint(100, 100));
    // The centre is settled by the first press and release, so the click is counted and the
    // capture given up before the pointer moves.
    EXPECT_EQ(g_ToolState.nClickCount, 1);
    EXPECT_FALSE(g_ToolState.bToolCapture);
    ASSERT_EQ(FigureCount(), 1);
    // The circle starts at 5 x 5 from the press, the start size InitialSize gives for shape 8 with
    // method 2.
    EXPECT_EQ(Figure(0)->m_position, CRect(100, 100, 105, 105));
    Glide(CPoint(100, 100), CPoint(140, 100));
    Tap(CPoint(140, 100));
    EXPECT_EQ(g_ToolState.nCurShape, 0);
    EXPECT_EQ(FigureCount(), 1);
    EXPECT_EQ(NewSnapshots(), 1);
}

TEST(RectToolTables, PicksCompletionsAndStartSizes) {
    // Every pick row is found again, and only at its click count.
    int n = 0;
    const CPickRule* picks = CRectTool::PickRules(&n);
    // A row added to or taken from the table has to be matched here.
    ASSERT_EQ(n, 17);
    for (int i = 0; i < n; ++i) {
        const CPickRule& r = picks[i];
        for (int m = 1; m <= 5; ++m) {
            // The row's methods are a bit mask, so one row can serve several methods and each of
            // them is looked up separately.
            if (r.methods & Method(m)) {
                // The lookup has to give back the row's own kind, so this also fails if another
                // row with the same shape, method and click count hides it.
                EXPECT_EQ(CRectTool::PickFor(r.nShape, m, r.nClickCount), r.kind) << r.nShape << "/" << m;
            }
        }
        EXPECT_STRNE(Utf8(CString(CRectTool::PickMessage(r.kind))).c_str(), "");
    }
    // The second line of the bisector is picked at click count 1. One click later the same shape
    // and method pick nothing.
    EXPECT_EQ(CRectTool::PickFor(5, 2, 1), kPickLine);
    EXPECT_EQ(CRectTool::PickFor(5, 2, 2), kPickNone);
    EXPECT_EQ(CRectTool::PickFor(29, 3, 0), kPickNone);
    EXPECT_EQ(CRectTool::PickFor(2, 1, 0), kPickNone);

    // The action depends on all three values together. Shape 8 with method 3 goes on after click 1
    // and is done after click 2, while with method 2 it is done after click 1.
    struct Case {
        int shape, method, clicks;
        Completion action;
    } const cases[] = {
        {0, 1, 0, kCompletionEnd},
        {2, 2, 3, kCompletionCopy},
        {2, 1, 1, kCompletionThrough},
        {3, 1, 1, kCompletionAskAngle},
        {3, 2, 2, kCompletionSecondLine},
        {3, 1, 0, kCompletionThrough},
        {4, 2, 5, kCompletionPerpendicular},
        {6, 1, 4, kCompletionEnd},
        {8, 2, 1, kCompletionDone},
        {8, 3, 1, kCompletionNext},
        {8, 3, 2, kCompletionDone},
        {8, 4, 3, kCompletionDone},
        {9, 1, 1, kCompletionNext},
        {10, 3, 2, kCompletionNext},
        {10, 3, 3, kCompletionDone},
        {11, 4, 2, kCompletionDone},
        {12, 2, 2, kCompletionNext},
        {13, 1, 2, kCompletionDone},
        {21, 2, 1, kCompletionDone},
        {22, 1, 1, kCompletionThrough},
        {25, 1, 1, kCompletionNext},
        {25, 1, 2, kCompletionDone},
        {26, 3, 0, kCompletionTypedTriangle},
        {26, 5, 2, kCompletionNext},
        {26, 5, 3, kCompletionDone},
        {26, 1, 1, kCompletionDone},
        {29, 4, 1, kCompletionTangents},
        {29, 2, 1, kCompletionNext},
        {29, 2, 2, kCompletionTangents},
        {31, 1, 2, kCompletionNext},
        {34, 1, 1, kCompletionSolidStep},
        {39, 2, 2, kCompletionDone},
        {40, 1, 1, kCompletionDone},
        {41, 1, 1, kCompletionThrough},
        {64, 1, 0, kCompletionThrough},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CRectTool::CompletionFor(k.shape, k.method, k.clicks), k.action)
            << k.shape << "/" << k.method << " c" << k.clicks;

    // The start size hangs on the method as well as the shape: shape 8 begins at 5 x 5 with method
    // 2 but as a bare point with method 1, and shape 10 appears in both lists too.
    const int big[][2] = {{8, 2},  {9, 3},  {12, 2}, {21, 2}, {27, 2}, {10, 2},
                          {11, 3}, {14, 1}, {20, 1}, {26, 5}, {30, 1}};
    const int point[][2] = {{8, 1}, {10, 1}, {10, 4}, {26, 1}, {27, 1}, {1, 1}, {29, 1}};
    for (const auto& b : big)
        EXPECT_EQ(CRectTool::InitialSize(b[0], b[1]), CSize(5, 5)) << b[0] << "/" << b[1];
    for (const auto& p : point)
        EXPECT_EQ(CRectTool::InitialSize(p[0], p[1]), CSize(0, 0)) << p[0] << "/" << p[1];
}

TEST_F(RectToolCase, NoTangentFromAPointInsideTheCircle) {
    Method(29, 4);
    CDrawObj* picked = AddBox(2, 1, CRect(100, 100, 200, 200));
    picked->m_dAspect = 1.0;
    m_view->SetTool(29);
    Tap(CPoint(150, 150));
    m_last = CPoint(150, 150);
    // The press is 10 across and 20 down from the centre, about 22 away and inside the radius of
    // 50, so no tangent exists.
    Step(CPoint(160, 170));
    // The circle stays a plain circle; no line runs to the paper's corner.
    ASSERT_EQ(FigureCount(), 1);
    // The construction ends without converting the picked figure or leaving a line behind.
    EXPECT_EQ(picked->m_nGroup, 2);
    EXPECT_EQ(picked->m_nSubkind, 1);
    EXPECT_EQ(g_ToolState.nCurShape, 0);
}
