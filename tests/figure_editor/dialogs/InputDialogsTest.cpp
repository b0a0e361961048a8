// The four input dialogs through their widgets, with scripted message boxes: each accepts its
// bounds and refuses one past each with its message, the field focused and the dialog open. The
// pictures go to screens/input_*.png.
#include "figure_editor/dialogs/AngleMarkDlg.h"
#include "figure_editor/dialogs/MatrixDlg.h"
#include "figure_editor/dialogs/NumberInputDlg.h"
#include "figure_editor/dialogs/TriangleDlg.h"
#include "tests/figure_editor/dialogs/FigureDialogTestUtil.h"

#include "platform/afxwin/AfxRes.h"
#include "platform/afxwin/Edit.h"
#include "platform/win/MulDiv.h"

#include <QImage>

#include <string>

using namespace dialogtest;

namespace {

typedef CScriptedUiServices::CRequest Req;

// Builds the expected text from the framework's own range message, so the tests compare against
// the same resource. The low bound fills the first placeholder and the high bound the second.
std::string RangeText(int lo, int hi) {
    return Utf8(
        AfxFormatString2(AFX_IDP_PARSE_INT_RANGE, std::to_string(lo).c_str(), std::to_string(hi).c_str()));
}

// The field has the focus with all its text selected, as a refusal leaves it.
void ExpectFocusedSelected(CWnd& d, int id) {
    EXPECT_EQ(FocusId(), id);
    auto* edit = static_cast<CEdit*>(d.GetDlgItem(id));
    // Stops this helper only; the script that called it carries on.
    ASSERT_NE(edit, nullptr);
    int start = -1, end = -1;
    edit->GetSel(start, end);
    EXPECT_EQ(start, 0) << id;
    // The end of the selection must equal the text length, so a caret merely placed in the field
    // does not pass.
    EXPECT_EQ(end, (int)Text(d, id).size()) << id;
}

// Types over the selected text, as a person does: the field is never empty on the way, which the
// angle-mark dialog would report at once.
void TypeOver(CWnd& d, int id, const char* utf8) {
    QWidget* w = Item(d, id);
    auto* e = qobject_cast<QLineEdit*>(w);
    ASSERT_NE(e, nullptr) << id;
    // Focus comes before the selection, so nothing that happens on gaining focus can undo the
    // selection. The first character typed then replaces the old text.
    w->setFocus();
    e->selectAll();
    TypeText(w, QString::fromUtf8(utf8));
}

// Presses OK in the running dialog; TRUE when the dialog stayed open.
bool PressOkStaysOpen(CWnd& d) {
    Click(d, IDOK);
    AfxPumpMessages();
    // The script still runs inside the modal loop after an accepted OK, so the dialog object
    // exists either way. Asking whether the loop has been told to end tells the two apart. The
    // cast requires d to be a CDialog.
    return !static_cast<CDialog&>(d).IsModalEnded();
}

// The colour of the dialog's picture at a point of a control's client area.
QRgb PixelIn(CWnd& d, int id, CPoint at) {
    // Grabs the whole dialog, not just the control, so whatever is painted over the control counts
    // too; the point is mapped to match. Every call renders the dialog anew, so sample few points.
    QWidget* w = Item(d, id);
    const QImage image = d.GetWidget()->grab().toImage();
    const QPoint p = w->mapTo(d.GetWidget(), QPoint(at.x, at.y));
    return image.pixel(p) & 0xFFFFFF;
}

bool InkAlong(CWnd& d, int id, CPoint from, CPoint to) {
    // Any non-background pixel on the segment's middle third.
    for (int i = 3; i <= 6; ++i) {
        // Steps 3 to 6 of 9 run from one third to two thirds of the way: on a segment from 0 to 90
        // they are 30, 40, 50 and 60. Multiplying before dividing keeps the integer division from
        // losing the position.
        const CPoint p(from.x + (to.x - from.x) * i / 9, from.y + (to.y - from.y) * i / 9);
        // One pixel of slack up and down suits lines that are nearly level; a steep line gets no
        // slack sideways.
        for (int dy = -1; dy <= 1; ++dy)
            if (PixelIn(d, id, CPoint(p.x, p.y + dy)) != 0xEAEAEA) return true;
    }
    return false;
}

class InputDialogsTest : public AfxTest {};

TEST_F(InputDialogsTest, NumberInputShowsTheCallersTextsAndChecksItsRange) {
    // Both bounds of the range and the first value past the upper one.
    struct Case {
        const char* typed;
        bool accepted;
    } const cases[] = {{"0", true}, {"359", true}, {"360", false}};
    for (const Case& c : cases) {
        CNumberInputDlg dlg;
        dlg.SetCaption(CString(u"回転（角度入力）"));
        dlg.SetHint(CString(u"反時計回りに回転させる角度を入力してください"));
        dlg.SetPrompt(CString(u"回転角度"));
        dlg.SetUnit(CString(u"°"));
        dlg.SetRange(0, 359);
        dlg.SetValue(90);
        // The script runs first and IDOK is answered after it. An accepted case can therefore just
        // type and return, while a refused one is expected to end with IDCANCEL.
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            Settle(d);
            EXPECT_EQ(Text(d, 1131), "90");
            EXPECT_EQ(Text(d, 1128), "回転角度");
            EXPECT_EQ(Text(d, 1129), "°");
            EXPECT_EQ(Text(d, 1130), "反時計回りに回転させる角度を入力してください");
            CString caption;
            d.GetWindowText(caption);
            EXPECT_EQ(Utf8(caption), "回転（角度入力）");
            // Taken before anything is typed, so the picture shows the caller's value of 90. The
            // condition holds for the first case only.
            if (c.accepted && c.typed[0] == '0') Screenshot(d, "input_number_rotation");
            Type(d, 1131, c.typed);
            if (!c.accepted) {
                EXPECT_TRUE(PressOkStaysOpen(d));
                const Req* box = LastBox(ui);
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(Utf8(box->text), "0 から 359 までの整数を入力してください");
                EXPECT_EQ(Utf8(box->caption), "入力チェック");
                EXPECT_EQ(box->nType, (UINT)(MB_OK | MB_ICONEXCLAMATION));
                ExpectFocusedSelected(d, 1131);
                EXPECT_EQ(Text(d, 1131), c.typed); // what was typed stays
            }
        });
        // The script registered above runs inside this call; its checks come before this result is
        // known.
        EXPECT_EQ(dlg.DoModal(), c.accepted ? IDOK : IDCANCEL) << c.typed;
        // After a refusal the dialog was cancelled, so its value is checked only for accepted
        // input.
        if (c.accepted) {
            EXPECT_EQ(dlg.GetValue(), std::atoi(c.typed));
        }
    }
    ScreenshotBox(CString(u"0 から 359 までの整数を入力してください"), CString(u"入力チェック"),
                  "input_number_refusal");
}

TEST_F(InputDialogsTest, NumberInputRefusesBelowTheMinimumAndEmptyText) {
    struct Case {
        const char* typed;
        // A std::string because the expected text for empty input is fetched from the resources at
        // run time: an empty field fails as not being an integer, not as out of range.
        std::string message;
    } const cases[] = {{"2", "3 から 99 までの整数を入力してください"},
                       {"100", "3 から 99 までの整数を入力してください"},
                       {"", Utf8(AfxFormatString2(AFX_IDP_PARSE_INT, "", ""))}};
    for (const Case& c : cases) {
        CNumberInputDlg dlg;
        dlg.SetCaption(CString(u"正多角形（角数入力）"));
        dlg.SetRange(3, 99);
        dlg.SetValue(5);
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            Settle(d);
            Type(d, 1131, c.typed);
            EXPECT_TRUE(PressOkStaysOpen(d)) << c.typed;
            EXPECT_EQ(Utf8(LastBox(ui)->text), c.message) << c.typed;
            // An empty field has no text to select, so the selection is checked only where
            // something was typed.
            if (c.typed[0]) ExpectFocusedSelected(d, 1131);
            // Corrects the entry in the same dialog to the lowest allowed value. The IDOK that
            // follows must then succeed, which shows that a refusal leaves the dialog usable.
            Type(d, 1131, "3");
        });
        EXPECT_EQ(dlg.DoModal(), IDOK) << c.typed;
        EXPECT_EQ(dlg.GetValue(), 3);
    }
}

TEST_F(InputDialogsTest, MatrixSizeTakesOneToNinetyNine) {
    // Each refused row has just one field out of range, first the rows and then the columns, so
    // both fields are shown to be checked.
    struct Case {
        const char* rows;
        const char* columns;
        bool accepted;
    } const cases[] = {{"1", "99", true}, {"0", "3", false}, {"3", "100", false}};
    for (const Case& c : cases) {
        CMatrixDlg dlg;
        dlg.m_nRows = 2;
        dlg.m_nColumns = 3;
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            // Before any typing the fields must show the members set by the caller.
            Settle(d);
            EXPECT_EQ(Text(d, 3001), "2");
            EXPECT_EQ(Text(d, 3002), "3");
            if (c.accepted) Screenshot(d, "input_matrix");
            Type(d, 3001, c.rows);
            Type(d, 3002, c.columns);
        });
        EXPECT_EQ(dlg.DoModal(), c.accepted ? IDOK : IDCANCEL) << c.rows << "x" << c.columns;
        if (c.accepted) {
            EXPECT_EQ(dlg.m_nRows, 1u);
            EXPECT_EQ(dlg.m_nColumns, 99u);
        } else {
            EXPECT_EQ(Utf8(LastBox(ui)->text), RangeText(1, 99));
        }
    }
}

TEST_F(InputDialogsTest, AngleMarkShowsTheRadiusOnlyForAMark) {
    CAngleMarkDlg dlg;
    dlg.SetType(0);
    dlg.SetRadius(10);
    ui.AnswerModal(IDOK, [&](CWnd& d) {
        Settle(d);
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(Utf8(caption), "角度記号の設定");
        EXPECT_EQ(Text(d, 1192), "角度記号の半径と角度位置を入力してください。");
        EXPECT_TRUE(Checked(d, 1191));
        // With no mark chosen the radius means nothing, so its controls are hidden until a side is
        // picked.
        EXPECT_FALSE(Shown(d, 1189));
        EXPECT_FALSE(Shown(d, 1190));
        Screenshot(d, "input_anglemark_none");

        Click(d, 1187); // inside
        Settle(d);
        EXPECT_TRUE(Shown(d, 1189));
        // Choosing a side not only shows the radius field but also moves the focus there with the
        // value selected, ready to be typed over.
        ExpectFocusedSelected(d, 1189);
        Screenshot(d, "input_anglemark_inside");
        Click(d, 1188); // outside
        Settle(d);
        Screenshot(d, "input_anglemark_outside");
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetType(), 11);
    // The radius set by the caller survives although its field was hidden at first and nobody
    // typed into it.
    EXPECT_EQ(dlg.GetRadius(), 10u);
    EXPECT_EQ(ui.CountRequests(Req::MessageBox), 0);
}

TEST_F(InputDialogsTest, AngleMarkTypesAndRadiusBounds) {
    // Type to position and back.
    const int types[][2] = {{0, 0}, {1, 1}, {11, 11}, {5, 0}};
    // No window is needed here, as the setter and getter convert by themselves. The known types 0,
    // 1 and 11 come back unchanged, and the unknown type 5 falls back to 0.
    for (const auto& t : types) {
        CAngleMarkDlg dlg;
        dlg.SetType(t[0]);
        EXPECT_EQ(dlg.GetType(), t[1]) << t[0];
    }
    // The type and the stored position are different numbers: type 1 is position 2 and type 11 is
    // position 1. Code that sets m_nPosition directly has to use the position and not the type.
    EXPECT_EQ(
        [] {
            CAngleMarkDlg d;
            d.SetType(1);
            return d.m_nPosition;
        }(),
        2);
    EXPECT_EQ(
        [] {
            CAngleMarkDlg d;
            d.SetType(11);
            return d.m_nPosition;
        }(),
        1);

    struct Case {
        const char* typed;
        bool accepted;
    } const cases[] = {{"0", true}, {"50", true}, {"51", false}};
    for (const Case& c : cases) {
        CAngleMarkDlg dlg;
        dlg.SetType(1);
        dlg.SetRadius(10);
        // Boxes are counted over the whole test, so each case compares with the number at its
        // start.
        const int boxes = ui.CountRequests(Req::MessageBox);
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            Settle(d);
            // Opened on a mark: the radius field is there with its value selected.
            EXPECT_TRUE(Checked(d, 1187));
            ExpectFocusedSelected(d, 1189);
            // TypeOver and not Type, because a field emptied on the way would raise a box of its
            // own and upset the counts. For "51" the first digit gives 5, which is in range, so
            // the message comes with the second.
            TypeOver(d, 1189, c.typed);
            Settle(d);
            if (!c.accepted) {
                // Typing past the bound says so at once; the diagram loses its arc.
                EXPECT_GE(ui.CountRequests(Req::MessageBox) - boxes, 1);
                EXPECT_EQ(Utf8(LastBox(ui)->text), RangeText(0, 50));
                Screenshot(d, "input_anglemark_too_large");
            }
        });
        EXPECT_EQ(dlg.DoModal(), c.accepted ? IDOK : IDCANCEL) << c.typed;
        if (c.accepted) {
            EXPECT_EQ(dlg.GetRadius(), (UINT)std::atoi(c.typed));
            // Accepted values must be quiet at each keystroke too: "50" passes through 5, which is
            // also allowed.
            EXPECT_EQ(ui.CountRequests(Req::MessageBox), boxes) << c.typed;
        }
    }
}

TEST_F(InputDialogsTest, AngleMarkDiagramDrawsTheArcOfTheChosenSide) {
    CAngleMarkDlg dlg;
    dlg.SetType(1);
    dlg.SetRadius(10);
    ui.AnswerModal(IDCANCEL, [&](CWnd& d) {
        Settle(d);
        CRect rc;
        d.GetDlgItem(1193)->GetClientRect(&rc);
        const int w = rc.Width(), h = rc.Height();
        // The corner A where the angle sits: a sixth of the width from the left and three quarters
        // of the way down. The base runs from here to the right at the same height.
        const CPoint a(w / 6, 3 * (h / 4));
        // Works in tenths of a millimetre, with 254 to the inch and 96 pixels per inch: 100 * 96 /
        // 254 is 37.8, which MulDiv rounds to 38 pixels.
        const int r = MulDiv(100, 96, 254); // 10 mm
        // Inside: ink on the arc between the sides; none on the far side of A.
        EXPECT_EQ(PixelIn(d, 1193, CPoint(w / 2, h / 2)), 0xEAEAEAu);
        // The factors are the cosine and sine of 28 degrees. With r = 38 the point lies 33 pixels
        // right of A and 17 above it; y grows downward, hence the minus.
        const CPoint inside(a.x + (int)(r * 0.883), a.y - (int)(r * 0.469)); // about 28 degrees
        const CPoint behind(a.x, a.y + r); // straight down, clear of the fields
        auto inkNear = [&](CPoint p) {
            // Searches a square of 5 by 5 pixels, so the rounding of the point and the thickness
            // of the line do not matter.
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy)
                    if (PixelIn(d, 1193, CPoint(p.x + dx, p.y + dy)) != 0xEAEAEAu) return true;
            return false;
        };
        EXPECT_TRUE(inkNear(inside));
        EXPECT_FALSE(inkNear(behind));
        Click(d, 1188); // outside: the long way round
        Settle(d);
        // The two results swap: the outer arc passes below A and leaves the space between the
        // sides free.
        EXPECT_TRUE(inkNear(behind));
        EXPECT_FALSE(inkNear(inside));
        // The base is black, the far side grey.
        EXPECT_TRUE(InkAlong(d, 1193, a, CPoint(5 * (w / 6), 3 * (h / 4))));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

struct TriangleCase {
    int mode;
    const char* caption;
    const char* hint;
    // The three fields, out of five, that the mode uses; the others must be hidden.
    int shown[3];
    const char* name;
};
const TriangleCase kTriangleModes[] = {
    {2,
     "１辺の長さ＋両端角度 指定",
     "底辺の長さと両端角度を入力してください。",
     {1181, 1182, 1184},
     "input_triangle_2"},
    {3,
     "２辺の長さ＋角度 指定",
     "２辺の長さと角度を入力してください。",
     {1181, 1174, 1182},
     "input_triangle_3"},
    {4, "３辺の長さ 指定", "３辺の長さを入力してください。", {1181, 1174, 1177}, "input_triangle_4"},
};

TEST_F(InputDialogsTest, TriangleShowsTheFieldsOfItsMode) {
    const int all[] = {1181, 1174, 1177, 1182, 1184};
    for (const TriangleCase& m : kTriangleModes) {
        CTriangleDlg dlg;
        dlg.SetMode(m.mode);
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            Settle(d);
            CString caption;
            d.GetWindowText(caption);
            EXPECT_EQ(Utf8(caption), m.caption);
            EXPECT_EQ(Text(d, 1176), m.hint);
            for (int id : all) {
                // The comparison works both ways, so a field wrongly shown fails just as one
                // wrongly hidden does.
                const bool used = id == m.shown[0] || id == m.shown[1] || id == m.shown[2];
                EXPECT_EQ(Shown(d, id), used) << m.mode << " " << id;
            }
            EXPECT_EQ(Text(d, 1181), "20");
            EXPECT_EQ(FocusId(), 1181);
            Screenshot(d, m.name);
        });
        // OK is answered without any typing, so the default values themselves have to pass the
        // checks of each mode.
        ASSERT_EQ(dlg.DoModal(), IDOK) << m.mode;
        EXPECT_EQ(dlg.GetSide1(), 20u);
        // The angle keeps its default in every mode, even in mode 4, where its field is hidden.
        EXPECT_EQ(dlg.GetAngle1(), 45u);
    }
}

TEST_F(InputDialogsTest, TriangleRefusesImpossibleValues) {
    struct Case {
        int mode;
        const char* side1;
        const char* side2;
        const char* side3;
        const char* angle1;
        const char* angle2;
        bool accepted;
        std::string message;
        // The edit that must hold the focus after the refusal; 0 means that the row does not check
        // it.
        int focus;
    } const cases[] = {
        {2, "20", "20", "20", "100", "80", false, "両端角度の合計は１８０°未満で入力してください", 1182},
        {2, "20", "20", "20", "90", "90", false, "両端角度の合計は１８０°未満で入力してください", 1182},
        {2, "254", "20", "20", "89", "90", true, "", 0},
        {2, "1", "20", "20", "1", "178", true, "", 0},
        {2, "255", "20", "20", "45", "45", false, RangeText(1, 254), 0},
        {2, "20", "20", "20", "179", "45", false, RangeText(1, 178), 0},
        {2, "0", "20", "20", "45", "45", false, RangeText(1, 254), 0},
        {3, "20", "20", "20", "0", "45", false, RangeText(1, 178), 0},
        {3, "20", "30", "20", "178", "45", true, "", 0},
        {4, "3", "4", "8", "45", "45", false,
         "短２辺の長さの合計は長１辺の長さより大きい値を入力してください", 1181},
        {4, "10", "5", "5", "45", "45", false,
         "短２辺の長さの合計は長１辺の長さより大きい値を入力してください", 1174},
        {4, "5", "10", "5", "45", "45", false,
         "短２辺の長さの合計は長１辺の長さより大きい値を入力してください", 1181},
        {4, "3", "4", "5", "45", "45", true, "", 0},
    };
    for (const Case& c : cases) {
        CTriangleDlg dlg;
        dlg.SetMode(c.mode);
        const int boxes = ui.CountRequests(Req::MessageBox);
        bool shot = false;
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            Settle(d);
            const std::pair<int, const char*> typed[] = {
                {1181, c.side1}, {1174, c.side2}, {1177, c.side3}, {1182, c.angle1}, {1184, c.angle2}};
            // Only visible fields are typed into. The values a row gives for fields hidden in its
            // mode are fillers and have no effect.
            for (const auto& t : typed)
                if (Shown(d, t.first)) Type(d, t.first, t.second);
            // Returning here leaves OK to the answer given to AnswerModal, so an accepted row has
            // OK pressed once.
            if (c.accepted) return;
            EXPECT_TRUE(PressOkStaysOpen(d));
            if (c.focus) ExpectFocusedSelected(d, c.focus);
            if (c.mode == 4 && !shot) {
                shot = true;
                Screenshot(d, "input_triangle_refused");
            }
        });
        EXPECT_EQ(dlg.DoModal(), c.accepted ? IDOK : IDCANCEL) << c.mode << " " << c.side1 << " " << c.angle1;
        if (c.accepted) {
            EXPECT_EQ(ui.CountRequests(Req::MessageBox), boxes);
            EXPECT_EQ(dlg.GetSide1(), (UINT)std::atoi(c.side1));
        } else {
            // At least one new box, not exactly one: OK is pressed in the script and answered
            // again afterwards, and both may be refused.
            ASSERT_GT(ui.CountRequests(Req::MessageBox), boxes);
            EXPECT_EQ(Utf8(LastBox(ui)->text), c.message) << c.mode << " " << c.side1 << " " << c.angle1;
        }
    }
    ScreenshotBox(CString(u"短２辺の長さの合計は長１辺の長さより大きい値を入力してください"), CString(),
                  "input_triangle_refusal_box");
}

} // namespace
