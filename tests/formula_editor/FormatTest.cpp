// The format commands of the formula view: bold and italic from the input format, lines,
// colours and hatching by kind of node, face and size from the format bar, the font defaults,
// and the numbered underline with its dialog.
#include "tests/formula_editor/WindowTestUtil.h"
#include "tests/gui/DialogTestUtil.h"

#include "model/core/Units.h"
#include "model/draw/DefaultFonts.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditNode.h"
#include "model/formula/EditMathChar.h"
#include "platform/afxwin/CmdTarget.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Black, silver, gray, white, maroon, red, purple, fuchsia, green, lime, olive, yellow, navy,
// blue, teal, aqua: both colour menus in their order.
const int kColours[16] = {0x000000, 0xC0C0C0, 0x808080, 0xFFFFFF, 0x000080, 0x0000FF, 0x800080, 0xFF00FF,
                          0x008000, 0x00FF00, 0x008080, 0x00FFFF, 0x800000, 0xFF0000, 0x808000, 0xFFFF00};

class NessikFormats : public NessikWindow {
protected:
    // The children from..to-1 of the row selected, the caret at `to`.
    void Select(int from, int to) {
        Caret().m_pAnchor = Child(from);
        Caret().m_pNode = Child(to);
    }
    // A plain text character of the sheet's kind in the row, as a paste from a text leaves none
    // but an older formula may hold.
    CEditNode* PutPlainChar(int at, char16_t c) {
        auto* plain = new CEditChar;
        const char16_t text[2] = {c, 0};
        plain->SetText(text);
        plain->m_Layout.lf = Child(0)->m_Layout.lf;
        Formula()->InsertChild(at, plain);
        return plain;
    }
    // Picks the face in the format bar's box as a person does: the entry, then its notification.
    void PickFace(const char* face) {
        CFrameFormatBar& bar = m_frame->GetFormatBar();
        ASSERT_GE(bar.SelectFontName(face), 0) << face;
        m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(IDW_FONT_NAME_BOX, CBN_SELCHANGE),
                             (LPARAM)bar.GetFontNameBox().GetSafeHwnd());
        AfxPumpMessages();
    }
    // Picks a size from the size box's list.
    void PickSize(const char* text) {
        auto* combo = qobject_cast<QComboBox*>(m_frame->GetFormatBar().GetFontSizeBox().GetWidget());
        ASSERT_TRUE(combo);
        const int i = combo->findText(QString::fromUtf8(text));
        ASSERT_GE(i, 0) << text;
        combo->setFocus();
        AfxPumpMessages();
        combo->setCurrentIndex(i);
        emit combo->activated(i);
        AfxPumpMessages();
    }
    // Types into the size box's edit field and presses Enter.
    void TypeSize(const char* text) {
        CFontSizeCombo& box = m_frame->GetFormatBar().GetFontSizeBox();
        box.SetCurSel(-1);
        auto* combo = qobject_cast<QComboBox*>(box.GetWidget());
        ASSERT_TRUE(combo && combo->lineEdit());
        box.SetFocus();
        AfxPumpMessages();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), QString::fromUtf8(text));
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        AfxPumpMessages();
    }
};

TEST_F(NessikFormats, BoldTakesItsDirectionFromTheInputFormatAndIsUndone) {
    OpenMath("<mi>a</mi><mi>b</mi>");
    Child(0)->SetBold(TRUE, nullptr); // the selection starts bold
    Caret().m_InputFont.lfWeight = FW_NORMAL;
    Select(0, 2);
    Command(32787);
    EXPECT_EQ(Child(0)->m_Layout.lf.lfWeight, FW_BOLD);
    EXPECT_EQ(Child(1)->m_Layout.lf.lfWeight, FW_BOLD);
    EXPECT_EQ(Caret().m_InputFont.lfWeight, FW_BOLD);
    EXPECT_EQ(AfxQueryCommandState(m_frame, 32787).m_nCheck, 1);
    Command(32787);
    EXPECT_EQ(Child(0)->m_Layout.lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(Undoable(), 2);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Child(1)->m_Layout.lf.lfWeight, FW_BOLD);
    // Italic the same way, on the caret's input format.
    Caret().ClearAnchor();
    const BYTE italic = Caret().m_InputFont.lfItalic;
    Command(32788);
    EXPECT_NE(Caret().m_InputFont.lfItalic, italic);
    EXPECT_EQ(AfxQueryCommandState(m_frame, 32788).m_nCheck, italic ? 0 : 1);
}

TEST_F(NessikFormats, UnderlineOnASelectedFractionUnderlinesTheFractionAsAWhole) {
    OpenMath("<mi>a</mi><mfrac><mi>b</mi><mn>2</mn></mfrac>");
    CEditNode* frac = Child(1);
    Select(1, 2);
    Command(32939); // double
    EXPECT_EQ(frac->m_ShadingAttr.m_afterKind, 2);
    EXPECT_EQ(frac->m_ShadingAttr.m_afterWidth, 1);
    EXPECT_EQ(frac->m_DecorationAttr.m_underlineKind, 0);
    EXPECT_EQ(frac->GetEditChild(0)->m_DecorationAttr.m_underlineKind, 0);
    EXPECT_EQ(Undoable(), 0); // no group
}

TEST_F(NessikFormats, EachLineColourAndHatchCommandSetsItsValue) {
    OpenMath("<mi>a</mi>");
    CEditNode* plain = PutPlainChar(1, u'p');
    const struct {
        UINT first, last;
        std::function<int(CEditNode*)> value;
        std::function<int(UINT)> expected;
        bool plainOnly;
    } families[] = {
        {32937, 32945,
         [](CEditNode* n) {
             return n->m_DecorationAttr.m_underlineKind * 10 + n->m_DecorationAttr.m_underlineWidth;
         },
         [](UINT id) {
             static const int v[] = {0, 11, 21, 13, 31, 41, 51, 61, 71};
             return v[id - 32937];
         },
         false},
        {32946, 32954,
         [](CEditNode* n) {
             return n->m_DecorationAttr.m_lineThroughKind * 10 + n->m_DecorationAttr.m_lineThroughWidth;
         },
         [](UINT id) {
             static const int v[] = {0, 11, 21, 13, 31, 41, 51, 61, 71};
             return v[id - 32946];
         },
         true},
        {32955, 32963,
         [](CEditNode* n) { return n->m_ShadingAttr.m_borderKind * 10 + n->m_ShadingAttr.m_borderWidth; },
         [](UINT id) {
             static const int v[] = {1, 11, 21, 13, 31, 41, 51, 61, 71};
             return v[id - 32955];
         },
         true},
        {32818, 32833, [](CEditNode* n) { return (int)n->m_ColorAttr.m_color; },
         [](UINT id) { return kColours[id - 32818]; }, false},
        {32800, 32815, [](CEditNode* n) { return (int)n->m_ShadingAttr.m_shadingColor; },
         [](UINT id) { return kColours[id - 32800]; }, false},
        {32863, 32869, [](CEditNode* n) { return n->m_ShadingAttr.m_shadingPattern; },
         [](UINT id) {
             static const int v[] = {255, 4, 5, 6, 3, 1, 2};
             return v[id - 32863];
         },
         true},
    };
    CEditNode* math = Child(0);
    for (const auto& f : families) {
        for (UINT id = f.first; id <= f.last; ++id) {
            SCOPED_TRACE(id);
            const int mathBefore = f.value(math);
            Select(0, 2);
            Command(id);
            EXPECT_EQ(f.value(plain), f.expected(id));
            // A formula character keeps its own where only plain characters take it.
            if (f.plainOnly) {
                EXPECT_EQ(f.value(math), mathBefore);
            } else {
                EXPECT_EQ(f.value(math), f.expected(id));
            }
        }
    }
    EXPECT_EQ(Undoable(), 0);
    // The frame line and the colours are the input format's too.
    Caret().ClearAnchor();
    Command(32957);
    EXPECT_EQ(Caret().m_InputShading.m_borderKind, 2);
    EXPECT_EQ(AfxQueryCommandState(m_frame, 32858).m_nCheck, 1);
    Command(32831);
    EXPECT_EQ(Caret().m_InputColor.m_color, (COLORREF)0xFF0000);
}

TEST_F(NessikFormats, TheGaijiFaceIsRefusedForASelectionWithItsMessage) {
    OpenMath("<mi>a</mi><mi>b</mi>");
    const std::string before = Child(0)->m_Layout.lf.lfFaceName;
    Select(0, 2);
    // The message as the desktop shows it.
    AfxSetUiServices(AfxGetQtUiServices());
    std::string seen;
    QTimer::singleShot(0, [&] {
        for (int i = 0; i < 50 && !QApplication::activeModalWidget(); ++i) QTest::qWait(20);
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = box->text().toStdString();
            EXPECT_TRUE(box->grab().save(QString::fromStdString(OutPath("formula_gaiji_message.png"))));
            box->accept();
        }
    });
    PickFace("Orvane Gaiji");
    AfxSetUiServices(&ui);
    EXPECT_EQ(seen, "外字を入力する際は、外字パレットを使用して下さい。");
    EXPECT_EQ(Child(0)->m_Layout.lf.lfFaceName, before);
    EXPECT_EQ(Undoable(), 0);
    // The input format still takes it.
    EXPECT_STREQ(Caret().m_InputFont.lfFaceName, "Orvane Gaiji");
    // Another face goes onto the selection as one group.
    LOGFONTA other;
    GetDefaultFont(&other, 0);
    PickFace(other.lfFaceName);
    EXPECT_STREQ(Child(0)->m_Layout.lf.lfFaceName, other.lfFaceName);
    EXPECT_EQ(Undoable(), 1);
}

TEST_F(NessikFormats, TheSizeOfTheWholeFormulaBecomesTheTextDefault) {
    OpenMath("<mi>a</mi><mfrac><mi>b</mi><mn>2</mn></mfrac>");
    LOGFONTA textBefore;
    GetDefaultFont(&textBefore, 0);
    // Part of the formula: the default stays.
    Select(0, 1);
    PickSize("20");
    EXPECT_EQ(Child(0)->m_Layout.lf.lfHeight, -706);
    EXPECT_EQ(Caret().m_InputFont.lfHeight, -706);
    EXPECT_EQ(::GetFocus(), m_view->GetSafeHwnd()); // back to the view
    LOGFONTA text;
    GetDefaultFont(&text, 0);
    EXPECT_EQ(text.lfHeight, textBefore.lfHeight);
    // The whole formula, as select all leaves it in the root.
    Caret().m_pAnchor = Root()->GetEditChild(0);
    Caret().m_pNode = Root()->GetEditChild(1);
    PickSize("14");
    CEditNode* frac = Child(1);
    EXPECT_EQ(frac->m_Layout.lf.lfHeight, -494);
    EXPECT_EQ(frac->GetEditChild(0)->m_Layout.lf.lfHeight, -494); // its rows follow
    GetDefaultFont(&text, 0);
    EXPECT_EQ(text.lfHeight, -494);
    EXPECT_EQ(Root()->GetEditChild(1)->m_Layout.lf.lfHeight, -494);
    EXPECT_EQ(Undoable(), 2);
    // A size that is none is refused.
    TypeSize("abc");
    const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
    ASSERT_TRUE(box);
    EXPECT_EQ(Utf8(box->text), "数値が正しくありません。");
    EXPECT_EQ(Undoable(), 2);
    // A typed size goes in with Enter.
    TypeSize("12");
    EXPECT_EQ(Caret().m_InputFont.lfHeight, -423);
    SetDefaultFont(&textBefore, 0);
}

TEST_F(NessikFormats, TheFaceAndSizeBoxesFollowTheCaret) {
    OpenMath("<mi>a</mi><mn>2</mn>");
    Caret().m_pNode = Child(1);
    m_view->SyncCaret(TRUE);                              // after "a": the letter's face
    m_frame->GetFormatBar().OnUpdateCmdUI(m_frame, TRUE); // the idle update
    AfxPumpMessages();
    CFontNameComboEx& names = m_frame->GetFormatBar().GetFontNameBox();
    ASSERT_GE(names.GetCurSel(), 0);
    CString shown;
    names.GetLBText(names.GetCurSel(), shown);
    EXPECT_EQ(std::string(shown.GetString()), std::string(Child(0)->m_Layout.lf.lfFaceName));
    m_frame->GetFormatBar().GetFontSizeBox().GetWindowText(shown);
    EXPECT_EQ(std::string(shown.GetString()), "10.5");
}

TEST_F(NessikFormats, FontDefaultsComeFromTheViewAndSetTheInputFormat) {
    OpenMath("<mi>a</mi>");
    const LONG before = Child(0)->m_Layout.lf.lfHeight;
    ui.AnswerModal(IDOK);
    const int size = GetMathFontSize();
    SetMathFontSize(PointsToUnits(12, 0));
    Command(32969);
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::Modal), 1);
    EXPECT_EQ(Caret().m_InputFont.lfHeight, -std::abs(GetMathFontSize()));
    EXPECT_EQ(Child(0)->m_Layout.lf.lfHeight, before); // existing characters keep theirs
    EXPECT_TRUE(AfxQueryCommandState(m_frame, 32969).m_bEnabled);
    SetMathFontSize(size);
}

TEST_F(NessikFormats, NumberedUnderlinesAreInsertedSetAndReleased) {
    OpenMath("<mi>a</mi><mi>b</mi><mi>c</mi>");
    CBangoAttr defaults;
    defaults.m_type = 1;
    defaults.m_size = 176;
    CDecorationAttr underline;
    underline.m_underlineKind = underline.m_underlineWidth = 1;
    CNessikView::s_pNumberFormat = &defaults;
    CNessikView::s_pNumberUnderline = &underline;
    EXPECT_FALSE(AfxQueryCommandState(m_frame, 32899).m_bEnabled); // no selection
    EXPECT_TRUE(AfxQueryCommandState(m_frame, 32993).m_bEnabled);
    Select(0, 2);
    EXPECT_TRUE(AfxQueryCommandState(m_frame, 32899).m_bEnabled);
    EXPECT_FALSE(AfxQueryCommandState(m_frame, 32994).m_bEnabled);
    Command(32899);
    for (int i : {0, 1}) {
        EXPECT_EQ(Child(i)->m_BangoAttr.m_type, 1) << i;
        EXPECT_EQ(Child(i)->m_DecorationAttr.m_underlineKind, 1) << i;
    }
    EXPECT_EQ(Child(2)->m_BangoAttr.m_type, 0);
    EXPECT_FALSE(Caret().m_pAnchor);

    // The settings start from the selection's numbering and change it.
    Select(0, 2);
    ui.AnswerModal(IDOK, [&](CWnd& d) {
        EXPECT_TRUE(dialogtest::Checked(d, 1219)); // kind 1, ①
        EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(1218))->GetCurSel(), 0);
        QWidget* second = dialogtest::Item(d, 1220); // kind 2, chosen from the keyboard
        ASSERT_TRUE(second);
        second->setFocus();
        QTest::keyClick(second, Qt::Key_Space);
        EXPECT_TRUE(dialogtest::Checked(d, 1220));
        dialogtest::Pick(d, 1218, 1); // double line
        SavePng(&d, "formula_numbering_dialog.png");
    });
    Command(32993);
    EXPECT_EQ(Child(0)->m_BangoAttr.m_type, 2);
    EXPECT_EQ(Child(0)->m_DecorationAttr.m_underlineKind, 2);
    EXPECT_EQ(defaults.m_type, 2); // the application's defaults follow
    EXPECT_EQ(underline.m_underlineKind, 2);
    EXPECT_EQ(defaults.m_fixedNumber, -1);

    // Release.
    Select(0, 2);
    EXPECT_TRUE(AfxQueryCommandState(m_frame, 32994).m_bEnabled);
    Command(32994);
    for (int i : {0, 1}) {
        EXPECT_EQ(Child(i)->m_BangoAttr.m_type, 0) << i;
        EXPECT_EQ(Child(i)->m_DecorationAttr.m_underlineKind, 0) << i;
    }
    EXPECT_EQ(Undoable(), 0);
    CNessikView::s_pNumberFormat = nullptr;
    CNessikView::s_pNumberUnderline = nullptr;
}

TEST_F(NessikFormats, APictureOfColoursLinesAFrameAndANumberedUnderline) {
    OpenMath("<mi>x</mi><mo>=</mo><mi>a</mi><mo>+</mo><mi>b</mi><mo>+</mo><mi>c</mi><mo>+</mo><mi>d</mi>");
    PutPlainChar(9, u'p');
    PutPlainChar(10, u'q');
    Select(0, 1);
    Command(32823); // red
    Select(2, 3);
    Command(32831); // blue
    Command(32938); // single underline
    Select(4, 5);
    Command(32945); // wavy underline
    Command(32809); // lime background
    Select(9, 10);
    Command(32956); // frame line
    Command(32947); // strike-through
    Select(10, 11);
    Command(32868); // horizontal hatch
    Select(6, 9);
    Command(32899); // numbered underline
    Caret().ClearAnchor();
    Caret().m_pNode = Child(Formula()->GetChildCount() - 1);
    m_doc->m_nZoom = 300;
    m_view->OnUpdate(nullptr, 0, nullptr);
    SavePng(m_view, "formula_formats.png");
}

} // namespace
