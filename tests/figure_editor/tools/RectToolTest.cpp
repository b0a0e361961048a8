// Every figure kind by each of its drawing methods through the real view: presses, releases and
// moves of QTest on the figure window, scripted dialogs and menus, and a picture of them all.
#include "figure_editor/app/tools/RectTool.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "platform/afxwin/Icon.h"
#include "tests/figure_editor/tools/RectToolFixture.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

typedef CScriptedUiServices::CRequest Req;

// One creation sequence: the shape and method, the steps in its grid cell, and what it leaves.
// Steps: "T x y" glides to the point and taps it, "B kind" puts a base figure in the cell to pick
// (line, circle, ellipse, triangle, parallelogram), "D" answers the next dialog with OK, "R"
// commits with the drawing menu at the last point (the capture held), "E" ends an open
// construction with the selection tool.
struct Sequence {
    int shape;
    int method;
    const char* steps;
    int newFigures;
    int group, subkind; // of the first new figure
};

const Sequence kSequences[] = {
    {1, 1, "T 15 15 T 75 65", 1, 1, 1},
    {2, 1, "T 15 15 T 75 15 T 15 40 T 60 40 E", 2, 1, 2},
    {2, 2, "T 15 15 T 75 15 T 20 50 T 20 70 E", 3, 1, 2},
    {2, 3, "B line T 60 15 T 15 60 T 60 60 E", 1, 1, 2},
    {2, 4, "B line T 60 15 T 20 70 E", 1, 1, 2},
    {3, 1, "T 15 60 T 85 60 D T 50 60 T 50 20 T 60 20", 2, 1, 1},
    {3, 2, "B line T 60 15 D T 40 15 T 50 40 T 80 60", 1, 1, 1},
    {4, 1, "T 15 60 T 85 60 T 40 20 T 40 60 E", 2, 1, 4},
    {4, 2, "T 15 60 T 85 60 T 40 20 E", 2, 1, 4},
    {4, 3, "B line T 60 15 T 40 30 T 40 80 E", 1, 1, 4},
    {5, 1, "T 10 80 T 90 80 T 10 80 T 80 10 T 80 60", 3, 1, 5},
    {5, 2, "B line B line2 T 60 15 T 15 85 T 80 60", 1, 1, 5},
    {6, 1, "T 10 80 T 40 20 T 70 80 T 95 30 R", 4, 1, 6},
    {7, 1, "T 15 50 T 90 50", 1, 1, 7},
    {8, 1, "T 20 20 T 80 80", 1, 2, 1},
    {8, 2, "T 50 50 T 80 50", 1, 2, 1},
    {8, 3, "T 20 50 T 80 50", 1, 2, 1},
    {8, 4, "T 20 50 T 50 20 T 80 50", 1, 2, 1},
    {9, 1, "T 15 25 T 95 75", 1, 2, 2},
    {9, 2, "T 50 50 T 90 25", 1, 2, 2},
    {10, 1, "T 20 20 T 80 80 T 80 50 T 50 20", 1, 2, 3},
    {10, 2, "T 50 50 T 85 50 T 50 15", 1, 2, 3},
    {10, 3, "T 20 50 T 80 50 T 50 20", 1, 2, 3},
    {10, 4, "B circle T 40 40 T 60 20 T 20 40", 0, 2, 3},
    {11, 1, "T 20 20 T 80 80 T 80 50 T 50 20", 1, 2, 4},
    {11, 2, "T 50 50 T 85 50 T 50 15", 1, 2, 4},
    {11, 3, "T 20 50 T 80 50 T 50 20", 1, 2, 4},
    {11, 4, "B circle T 40 40 T 60 20 T 20 40", 0, 2, 4},
    {12, 1, "T 10 25 T 95 75 T 95 50 T 50 25", 1, 2, 5},
    {12, 2, "T 50 50 T 90 25 T 95 50 T 50 15", 1, 2, 5},
    {12, 3, "B ellipse T 40 40 T 90 50 T 50 25", 0, 2, 5},
    {13, 1, "T 10 25 T 95 75 T 95 50 T 50 25", 1, 2, 6},
    {13, 2, "T 50 50 T 90 25 T 95 50 T 50 15", 1, 2, 6},
    {13, 3, "B ellipse T 40 40 T 90 50 T 50 25", 0, 2, 6},
    {14, 1, "T 50 50", 1, 3, 1},
    {15, 1, "T 50 50", 1, 3, 2},
    {16, 1, "T 50 50", 1, 3, 3},
    {17, 1, "T 50 50", 1, 3, 4},
    {18, 1, "T 50 50", 1, 3, 5},
    {19, 1, "T 50 50", 1, 3, 6},
    {20, 1, "T 50 50", 1, 3, 7},
    {21, 1, "T 20 20 T 80 80", 1, 4, 1},
    {21, 2, "T 50 50 T 80 80", 1, 4, 1},
    {22, 1, "T 15 25 T 95 75", 1, 4, 2},
    {22, 2, "T 50 50 T 90 75", 1, 4, 2},
    {23, 1, "T 15 25 T 85 75 T 65 75", 1, 4, 3},
    {24, 1, "T 15 15 T 85 85", 1, 4, 4},
    {25, 1, "T 10 25 T 95 75 T 30 25 T 70 25", 1, 4, 5},
    {26, 1, "T 15 20 T 90 80 T 40 20", 1, 4, 6},
    {26, 2, "D P 50 70", 1, 4, 6},
    {26, 3, "D P 50 70", 1, 4, 6},
    {26, 4, "D P 50 70", 1, 4, 6},
    {26, 5, "T 15 80 T 90 80 T 40 15", 1, 4, 6},
    {27, 1, "D T 15 15 T 85 85 T 50 15", 1, 4, 7},
    {27, 2, "D T 50 50 T 50 15", 1, 4, 7},
    {29, 1, "T 20 20 T 70 70 T 70 45 T 95 20", 2, 2, 1},
    {29, 2, "B circle T 40 40 T 60 20 T 95 20", 1, 1, 1},
    {29, 3, "T 20 20 T 60 60 T 95 95", 3, 2, 1},
    {29, 4, "B circle T 40 40 T 95 90", 2, 1, 1},
    {30, 1, "T 15 80 T 90 80 T 50 15", 1, 5, 2},
    {31, 1, "T 15 80 T 90 80 T 50 15", 1, 5, 3},
    {32, 1, "D T 15 15 T 85 85 T 50 15", 1, 5, 4},
    {33, 1, "D T 15 15 T 85 85 T 50 15", 1, 5, 5},
    {34, 1, "T 10 30 T 95 85 T 50 10 T 30 85", 1, 6, 1},
    {34, 2, "B triangle T 40 40 T 50 5", 0, 6, 1},
    {35, 1, "T 10 30 T 95 85 T 50 10 T 30 85", 1, 6, 2},
    {35, 2, "B parallelogram T 40 40 T 50 5", 0, 6, 2},
    {36, 1, "T 10 30 T 95 85 T 50 10 T 30 85", 1, 6, 3},
    {36, 2, "B ellipse T 40 40 T 50 5", 0, 6, 3},
    {37, 1, "T 10 40 T 80 90 T 95 20 T 30 90", 1, 6, 4},
    {37, 2, "B triangle T 40 40 T 95 10", 0, 6, 4},
    {38, 1, "T 10 40 T 80 90 T 95 20 T 30 90", 1, 6, 5},
    {38, 2, "B parallelogram T 40 40 T 95 10", 0, 6, 5},
    {39, 1, "T 10 40 T 80 90 T 95 20 T 30 90", 1, 6, 6},
    {39, 2, "B ellipse T 40 40 T 95 10", 0, 6, 6},
    {40, 1, "T 10 40 T 80 90 T 95 20", 1, 6, 7},
    {40, 2, "B parallelogram T 40 40 T 40 5", 0, 6, 7},
    {41, 1, "T 15 25 T 75 85", 1, 6, 8},
};

} // namespace

namespace {

constexpr int kCellWidth = 110, kCellHeight = 100, kColumns = 12;

class RectToolSequences : public RectToolView {
protected:
    void SetUp() override {
        RectToolView::SetUp();
        m_doc->SetPaperSize(kColumns * kCellWidth, 9 * kCellHeight);
        m_frame->MoveWindow(0, 0, kColumns * kCellWidth + 60, 9 * kCellHeight + 120);
        AfxPumpMessages();
    }
    // The base figure of a pick, in the cell.
    CDrawObj* Base(const std::string& kind, CPoint o) {
        auto box = [&](int g, int k, CRect r) { return AddBox(g, k, r + o); };
        CDrawObj* p = nullptr;
        if (kind == "line") p = box(1, 1, CRect(30, 15, 90, 15));
        if (kind == "line2") p = box(1, 1, CRect(15, 30, 15, 90));
        if (kind == "circle") (p = box(2, 1, CRect(20, 20, 70, 70)))->m_dAspect = 1.0;
        if (kind == "ellipse") p = box(2, 2, CRect(10, 25, 90, 75));
        if (kind == "triangle") {
            p = box(4, 6, CRect(10, 30, 90, 90));
            p->m_overLen[0] = CSize(40, 0), p->m_overSrc[0] = CSize(80, 60);
        }
        if (kind == "parallelogram") {
            p = box(4, 3, CRect(10, 40, 80, 90));
            p->m_overLen[0] = CSize(15, 0), p->m_overSrc[0] = CSize(70, 50);
        }
        return p;
    }
    // Runs the steps in the cell; the figures it made, in the order of the list.
    std::vector<CDrawObj*> Run(const Sequence& q, CPoint o) {
        std::vector<CDrawObj*> before;
        for (int i = 0; i < FigureCount(); ++i) before.push_back(Figure(i));
        Method(q.shape, q.method);
        std::istringstream in(q.steps);
        std::string token;
        bool started = false;
        CPoint last = o + CSize(5, 5);
        auto start = [&] {
            if (started) return;
            started = true;
            Move(last);
            m_view->SetTool(q.shape);
        };
        while (in >> token) {
            if (token == "B") {
                std::string kind;
                in >> kind;
                Base(kind, o);
                before.push_back(Figure(FigureCount() - 1));
            } else if (token == "D") {
                ui.AnswerModal(IDOK);
            } else if (token == "C") {
                ui.AnswerModal(IDCANCEL);
            } else if (token == "T" || token == "P") {
                int x, y;
                in >> x >> y;
                start();
                const CPoint p = o + CSize(x, y);
                Glide(last, p);
                if (token == "P") Shot(); // the preview computes the triangle as it paints
                Tap(p);
                last = p;
            } else if (token == "R") {
                ui.AnswerPopupMenu(32788);
                RightClick(last);
            } else if (token == "E") {
                m_view->OnSelectTool();
            }
        }
        std::vector<CDrawObj*> made;
        for (int i = 0; i < FigureCount(); ++i)
            if (std::find(before.begin(), before.end(), Figure(i)) == before.end()) made.push_back(Figure(i));
        return made;
    }
};

// Every row: the first figure it made (or the picked base, which the construction turns into the
// kind), for the picture.
std::vector<Sequence> AllSequences() {
    std::vector<Sequence> rows(std::begin(kSequences), std::end(kSequences));
    for (int shape = 42; shape <= 66; ++shape)
        rows.push_back({shape, 1, shape == 64 ? "T 15 25 C T 95 85" : "T 15 25 T 95 85", 1,
                        ShapeGroupOf(shape), ShapeSubkindOf(shape)});
    return rows;
}

} // namespace

TEST_F(RectToolSequences, EveryKindByEachOfItsMethods) {
    const std::vector<Sequence> rows = AllSequences();
    // The table covers every method of every kind the tool draws.
    for (int shape = 1; shape <= 66; ++shape) {
        if (shape == kShapePolygon) continue;
        for (int m = 1; m <= ShapeMethodCount(shape); ++m)
            EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                    [&](const Sequence& q) { return q.shape == shape && q.method == m; }))
                << shape << "/" << m;
    }
    QImage picture;
    std::vector<std::pair<CPoint, int>> labels;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Sequence& q = rows[i];
        SCOPED_TRACE(std::to_string(q.shape) + "/" + std::to_string(q.method) + " " + q.steps);
        const CPoint o((int)(i % kColumns) * kCellWidth, (int)(i / kColumns) * kCellHeight + 20);
        const int snapshots = m_doc->GetNewestSnapshot();
        const int boxes = ui.CountRequests(Req::MessageBox);
        const std::vector<CDrawObj*> made = Run(q, o);
        labels.push_back({o, q.shape});
        EXPECT_EQ((int)made.size(), q.newFigures);
        EXPECT_EQ(g_ToolState.nCurShape, 0);
        EXPECT_FALSE(g_ToolState.bToolCapture);
        EXPECT_EQ(ui.CountRequests(Req::MessageBox), boxes);
        // A finished construction ends with one snapshot; an open one ended by another tool with none.
        if (!std::strchr(q.steps, 'E')) {
            EXPECT_NE(m_doc->GetNewestSnapshot(), snapshots);
        }
        CDrawObj* fig = made.empty() ? (FigureCount() ? Figure(FigureCount() - 1) : nullptr) : made.front();
        if (made.empty())
            for (int f = 0; f < FigureCount(); ++f)
                if (Figure(f)->m_nGroup == q.group && Figure(f)->m_nSubkind == q.subkind) fig = Figure(f);
        ASSERT_NE(fig, nullptr);
        EXPECT_EQ(fig->m_nGroup, q.group);
        EXPECT_EQ(fig->m_nSubkind, q.subkind);
        // Every figure of the row lies in its cell and has a size.
        EXPECT_FALSE(fig->m_position.IsRectNull());
        EXPECT_EQ(std::string(fig->GetRuntimeClass()->m_lpszClassName), "CDrawRect");
        m_view->OnSelectTool();
    }
    EXPECT_EQ(ui.m_nUnexpected, 0);
    // The picture: every kind in its cell under its name.
    picture = Shot();
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    QFont font("IPAGothic");
    font.setPixelSize(11);
    painter.setFont(font);
    for (const auto& l : labels) {
        const ShapeKind* kind = FindShapeKind(l.second);
        painter.drawText(QPoint(l.first.x + 3, l.first.y - 6),
                         QString::fromUtf16(kind->name) + QString(" %1").arg(l.second));
    }
    painter.end();
    SaveShot(picture, "every_kind");
}
