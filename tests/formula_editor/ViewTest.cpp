// The formula view as a person uses it in the window a show opens: faces by character class,
// typing, Backspace, caret moves, clicks and drags, the context menu, scrolling, the caret and
// the input method, printing.
#include "tests/formula_editor/WindowTestUtil.h"
#include "tests/platform/gdi/PdfTestUtil.h"

#include "model/draw/DefaultFonts.h"
#include "model/edit/EditNode.h"
#include "model/formula/EditFrac.h"
#include "platform/afxwin/WndState.h"
#include "platform/gdi/print/Printer.h"
#include "platform/ime/Imm.h"

#include <QInputMethodEvent>
#include <QTest>

#include <cstring>

using namespace ole;

namespace {

// The tests send keys and mouse events to a real view and then read the formula row, the caret and
// the undo count. A caret is the node it stands before; with an anchor set, the nodes between the
// two are selected.
class NessikView : public NessikWindow {
protected:
    // An empty formula in the window.
    void OpenEmpty(int width = 900, int height = 520) {
        Load(FormulaText("", MathBlock("")));
        // ASSERT_TRUE can only be used in a function that returns void, so the helper hands
        // nothing back.
        ASSERT_TRUE(Show(-2, width, height));
    }
    void Open(const std::string& math, int width = 900, int height = 520) {
        Load(FormulaText("", MathBlock(math)));
        ASSERT_TRUE(Show(-2, width, height));
    }
    // The row's closing line break is the last child. A caret behind all the text stands on it.
    CEditNode* Closing() const { return Child(Formula()->GetChildCount() - 1); }
};

std::string Face(CEditNode* n) {
    return n->m_Layout.lf.lfFaceName;
}

TEST_F(NessikView, TypedCharactersTakeTheFaceOfTheirClass) {
    LOGFONTA letter, digit, wide;
    GetMathFont(&letter);
    GetMathNumericFont(&digit);
    GetMathOperatorFont(&wide);
    // If the letter and the operator face were the same, the checks below could not tell the
    // classes apart, so this has to hold first.
    ASSERT_STRNE(letter.lfFaceName, wide.lfFaceName);
    OpenEmpty();
    const LONG heightBefore = Caret().m_InputFont.lfHeight;
    Type("x2");
    Char(0x81); // ＋ in two bytes, lead byte first
    Char(0x7B);
    ASSERT_EQ(RowText(), "x2＋|");
    const struct {
        int index;
        const LOGFONTA* face;
        int italic;
    } cases[] = {{0, &letter, GetMathFontItalic()},
                 {1, &digit, GetMathNumericFontItalic()},
                 {2, &wide, GetMathOperatorFontItalic()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(Face(Child(c.index)), c.face->lfFaceName);
        // Any value but zero means italic in a LOGFONT, so both sides are reduced to 0 or 1.
        EXPECT_EQ(Child(c.index)->m_Layout.lf.lfItalic ? 1 : 0, c.italic ? 1 : 0);
    }
    // The class of a character changes the face but must leave the input height alone.
    EXPECT_EQ(Caret().m_InputFont.lfHeight, heightBefore);
    EXPECT_EQ(UndoCount(), 3); // one group a character, the two bytes one character
    EXPECT_FALSE(m_view->GetCaret().m_pAnchor);
}

TEST_F(NessikView, TypingOverASelectionReplacesItInOneGroup) {
    OpenEmpty();
    Type("abc");
    // Two steps back from the end select "bc", so "z" replaces two characters and "a" stays.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_TRUE(Caret().m_pAnchor);
    const int groups = UndoCount();
    Type("z");
    EXPECT_EQ(RowText(), "az|");
    // Removing the selection and inserting the new character share one group, so a single undo
    // would restore both letters.
    EXPECT_EQ(UndoCount(), groups + 1);
    EXPECT_FALSE(Caret().m_pAnchor);
}

TEST_F(NessikView, BackspaceAtTheStartChangesNothing) {
    OpenEmpty();
    Type("ab");
    Key(Qt::Key_Home);
    // Typing has marked the document as modified. The flag is cleared so that the check below
    // speaks for Backspace alone.
    m_doc->SetModifiedFlag(FALSE);
    const int groups = UndoCount();
    Key(Qt::Key_Backspace);
    EXPECT_EQ(RowText(), "ab|");
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(UndoCount(), groups);
    // Elsewhere it deletes, as one group.
    Key(Qt::Key_End);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(RowText(), "a|");
    EXPECT_EQ(UndoCount(), groups + 1);
}

TEST_F(NessikView, ShiftLeftStartsASelectionAtTheOldCaret) {
    OpenEmpty();
    Type("ab");
    CEditNode* before = Caret().m_pNode;
    ASSERT_EQ(before, Closing());
    Key(Qt::Key_Left, Qt::ShiftModifier);
    // The anchor takes the node the caret stood on before the step, here the closing break, and
    // the caret moves on to "b". Just "b" is selected.
    EXPECT_EQ(Caret().m_pAnchor, before);
    EXPECT_EQ(Caret().m_pNode, Child(1));
    // Without Shift the selection goes.
    Key(Qt::Key_Left);
    EXPECT_FALSE(Caret().m_pAnchor);
    // The step without Shift still moves on from the caret, from "b" to "a". It does not merely
    // drop the selection and stay.
    EXPECT_EQ(Caret().m_pNode, Child(0));
}

TEST_F(NessikView, ClicksPutTheCaretBeforeOrAfterTheCharacter) {
    Open("<mi>a</mi><mi>b</mi><mi>c</mi>");
    const struct {
        // How far across the character the click falls. At 0.2 of "b" the caret stands before it,
        // on index 1; at 0.8 it stands after it, which is before "c" on index 2.
        double fx;
        int caretIndex;
    } cases[] = {{0.2, 1}, {0.8, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fx);
        Click(At(Child(1), c.fx));
        EXPECT_EQ(Caret().m_pNode, Child(c.caretIndex));
        EXPECT_FALSE(Caret().m_pAnchor);
    }
}

TEST_F(NessikView, ADragOutOfANumeratorSelectsTheWholeFraction) {
    Open("<mi>y</mi><mo>=</mo><mfrac><mi>a</mi><mn>2</mn></mfrac><mi>p</mi><mi>q</mi>");
    ASSERT_EQ(RowText(), "y=[]pq|");
    CEditNode* frac = Child(2);
    CEditNode* numerator = frac->GetEditChild(0);
    ASSERT_TRUE(numerator);
    // The drag begins inside the numerator and ends behind "q" in the outer row.
    Drag(At(numerator, 0.3), At(Child(4), 0.8));
    ASSERT_TRUE(Caret().m_pAnchor);
    // The anchor is lifted from the numerator to the fraction, so that both ends of the selection
    // lie in the same row.
    EXPECT_EQ(Caret().m_pAnchor, frac);
    EXPECT_EQ(Caret().m_pNode->GetParent(), Formula());
    int first = -1, last = -1;
    // The range includes both ends: 2 is the fraction, 3 is "p" and 4 is "q". "y" and "=" stay
    // outside.
    ASSERT_TRUE(Caret().m_pNode->GetSelectionRange(&Caret(), &first, &last));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 4);
    m_view->Invalidate();
    SavePng(m_frame, "formula_window_selection.png");
}

TEST_F(NessikView, ShiftDragExtendsFromTheLastPlainDragsStart) {
    Open("<mi>a</mi><mi>b</mi><mi>c</mi><mi>d</mi><mi>e</mi>");
    Drag(At(Child(0), 0.2), At(Child(1), 0.8));
    ASSERT_EQ(Caret().m_pAnchor, Child(0));
    // The button goes down on "d", yet the anchor stays on "a", where the plain drag began. The
    // caret ends on index 5, the closing break behind "e".
    Drag(At(Child(3), 0.2), At(Child(4), 0.8), Qt::ShiftModifier);
    EXPECT_EQ(Caret().m_pAnchor, Child(0));
    EXPECT_EQ(Caret().m_pNode, Child(5));
    // A Shift click without moving leaves only the caret.
    Click(At(Child(2), 0.2), Qt::ShiftModifier);
    EXPECT_FALSE(Caret().m_pAnchor);
    EXPECT_EQ(Caret().m_pNode, Child(2));
}

TEST_F(NessikView, RightClicksKeepASelectionUnderThemAndMoveTheCaretElsewhere) {
    Open("<mi>a</mi><mi>b</mi><mi>c</mi><mi>d</mi>");
    const std::vector<UINT> menu316 = {57635, 57634, 57637};
    // The answer for the menu is queued before the click, as the menu is asked for while the click
    // is handled. Without a menu the result is an empty list, which matches no expected one.
    auto rightClick = [&](QPoint at) {
        ui.AnswerPopupMenu(0);
        QTest::mouseClick(m_view->GetWidget(), Qt::RightButton, Qt::NoModifier, at);
        AfxPumpMessages();
        const auto* r = ui.Last(CScriptedUiServices::CRequest::PopupMenu);
        return r ? r->ids : std::vector<UINT>();
    };
    // Selects "a" and "b" directly: the caret stands before "c", which is therefore outside.
    Caret().m_pAnchor = Child(0);
    Caret().m_pNode = Child(2);
    EXPECT_EQ(rightClick(At(Child(1))), menu316);
    EXPECT_EQ(Caret().m_pAnchor, Child(0));
    EXPECT_EQ(Caret().m_pNode, Child(2));
    // A click on "d", outside the selection, drops the selection and takes the caret there, while
    // the menu stays the same.
    EXPECT_EQ(rightClick(At(Child(3))), menu316);
    EXPECT_FALSE(Caret().m_pAnchor);
    EXPECT_EQ(Caret().m_pNode, Child(3));
}

TEST_F(NessikView, ADoubleClickOnAFormulaCharacterDoesNotSelect) {
    Open("<mi>a</mi><mi>b</mi>");
    DoubleClick(At(Child(0), 0.7));
    EXPECT_FALSE(Caret().m_pAnchor);
}

TEST_F(NessikView, NoScrollBarsAndNothingScrollsTheView) {
    OpenEmpty(300, 260);
    Type("abcdefghijklmnopqrstuvwxyz");
    // Home brings the caret back to the start before the origin is read, so the origin does not
    // depend on where the typing left off.
    Key(Qt::Key_Home);
    const POINT origin{m_view->GetMapper().m_nOriginX, m_view->GetMapper().m_nOriginY};
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        ASSERT_TRUE(m_view->GetScrollInfo(bar, &si, SIF_ALL));
        // Zero for both the range and the page leaves a scroll bar nothing to show, even though
        // the formula is typed into a narrow window.
        EXPECT_EQ(si.nMax, 0);
        EXPECT_EQ(si.nPage, 0u);
    }
    // An angle of -120 is one notch of a wheel turned down. Page Down and a scroll message follow,
    // and none of the three may move the origin.
    QWheelEvent wheel(QPointF(50, 50), m_view->GetWidget()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_view->GetWidget(), &wheel);
    Key(Qt::Key_PageDown);
    m_view->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    AfxPumpMessages();
    EXPECT_EQ(m_view->GetMapper().m_nOriginX, origin.x);
    EXPECT_EQ(m_view->GetMapper().m_nOriginY, origin.y);
}

TEST_F(NessikView, TheOriginFollowsTheCaretPastTheEdgeAndBack) {
    OpenEmpty(260, 240);
    CRect client;
    m_view->GetClientRect(&client);
    SIZE clientDoc{client.Width(), client.Height()};
    // The formula's width is in document units, so the client size is converted before the two are
    // compared.
    m_view->GetMapper().DeviceToDocSize(&clientDoc);
    for (int i = 0; i < 90; ++i) {
        Type("m");
        Drain();
        const int x = m_view->GetMapper().m_nOriginX;
        // The origin may go no further than needed to show the formula's end: a width of 5000 in a
        // client area of 3000 allows 2000. A formula that fits allows 0.
        const int limit = std::max<int>(0, Root()->m_Layout.nWidth - clientDoc.cx);
        ASSERT_GE(x, 0);
        ASSERT_LE(x, limit);
    }
    EXPECT_GT(m_view->GetMapper().m_nOriginX, 0)
        << Root()->m_Layout.nWidth << " " << clientDoc.cx << " " << m_view->GetCaretRect().left;
    // The caret at the formula's end stands at the client area's right edge at most.
    POINT caret{m_view->GetCaretRect().left, m_view->GetCaretRect().top};
    m_view->DocToClientPoint(&caret);
    // The caret must be in the right half, so the view has neither lost it nor jumped far beyond
    // it.
    EXPECT_GE(caret.x, client.Width() / 2);
    EXPECT_LE(caret.x, client.Width());
    Key(Qt::Key_Home);
    EXPECT_EQ(m_view->GetMapper().m_nOriginX, 0);
}

TEST_F(NessikView, TheCaretGoesWithTheFocusAndComesBack) {
    OpenEmpty();
    Type("a");
    EXPECT_EQ(AfxGetCaretOwner(), m_view);
    // Any other control that takes the focus would do. The view must give up the caret then and
    // claim it again when the focus returns.
    m_frame->GetFormatBar().GetFontSizeBox().SetFocus();
    AfxPumpMessages();
    EXPECT_NE(AfxGetCaretOwner(), m_view);
    Focus();
    EXPECT_EQ(AfxGetCaretOwner(), m_view);
    POINT expected{m_view->GetCaretRect().left, m_view->GetCaretRect().top};
    // The view keeps its caret rectangle in document units, while GetCaretPos answers in client
    // coordinates.
    m_view->DocToClientPoint(&expected);
    EXPECT_EQ(CWnd::GetCaretPos(), CPoint(expected));
}

TEST_F(NessikView, ACaretLeftInTheRootMovesIntoTheFormula) {
    Open("<mi>a</mi><mi>b</mi>");
    // The formula is a caret stop of its own in the root: the caret goes past it into the row.
    const struct {
        int rootIndex;
        int rowIndex;
    } cases[] = {{1, 2}, {0, 0}};
    // Behind the formula, on the root's closing break, the caret must end up behind "ab", on index
    // 2 of the row. On the formula itself it must go to the row's start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rootIndex);
        Caret().m_pNode = Root()->GetEditChild(c.rootIndex);
        // Typing is refused there.
        const std::string before = RowText();
        Char('z');
        EXPECT_EQ(RowText(), before);
        // Placed again, so that the check of UpdateCaret does not depend on what the refused key
        // did to the caret.
        Caret().m_pNode = Root()->GetEditChild(c.rootIndex);
        m_view->UpdateCaret();
        EXPECT_EQ(Caret().m_pNode, Child(c.rowIndex));
        EXPECT_EQ(Caret().m_pNode->GetEditParent(), Formula());
    }
    // The last case left the caret before "a", now inside the row, so the same key is accepted and
    // "z" comes first.
    Char('z');
    EXPECT_EQ(RowText(), "zab|");
}

TEST_F(NessikView, LeftAndRightReturnFromAFormulaWithoutCaretStops) {
    Open("<mi>a</mi>");
    // Nothing in the row is a stop any more: every step of the walk stays where it is.
    Formula()->SetCaretStopDeep(FALSE);
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right}) {
        // Starts once on the character and once on the closing break. The keys have no stop to
        // reach from either, so the test also fails if the walk does not end.
        for (int start : {0, 1}) {
            Caret().m_pNode = Child(start);
            Key(key);
            EXPECT_TRUE(Caret().m_pNode);
        }
    }
}

TEST_F(NessikView, AnInputMethodResultIsOneGroupAndItsWindowStandsAtTheCaret) {
    OpenEmpty();
    const int groups = UndoCount();
    // Text still being composed must not reach the formula. The undo count was taken before it, so
    // the single group below covers the composition and the commit together.
    QInputMethodEvent preedit(QStringLiteral("えっくす"), {});
    QCoreApplication::sendEvent(m_view->GetWidget(), &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("xyς"));
    QCoreApplication::sendEvent(m_view->GetWidget(), &commit);
    AfxPumpMessages();
    EXPECT_EQ(RowText(), "xyς|");
    EXPECT_EQ(Child(2)->GetText(), CStringW(u"ς"));
    // The third character gets a face of its own, although it arrives in the same commit as two
    // plain letters.
    EXPECT_EQ(Face(Child(2)), "Orvane Gaiji");
    EXPECT_EQ(UndoCount(), groups + 1);
    POINT caret{m_view->GetImePoint()};
    m_view->DocToClientPoint(&caret);
    const QRect r = m_view->GetWidget()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(r.topLeft(), QPoint(caret.x, caret.y));
    const QFont font = m_view->GetWidget()->inputMethodQuery(Qt::ImFont).value<QFont>();
    // The input method is not given the face of the character typed last.
    EXPECT_NE(font.family(), QStringLiteral("Orvane Gaiji"));
    SavePng(m_frame, "formula_window_gaiji_typed.png");
}

TEST_F(NessikView, PrintingShowsNeitherTheSelectionNorTheFrame) {
    Open("<mi>a</mi><mi>b</mi><mfrac><mi>c</mi><mn>2</mn></mfrac>");
    auto print = [&](const char* name) {
        const std::string pdf = OutPath(name) + ".pdf";
        CDC dc;
        EXPECT_TRUE(dc.Attach(CreateDCA(nullptr, PDF_PRINTER_NAME, pdf.c_str(), nullptr)));
        // Set before the view prepares and draws, so that both calls find a printing context.
        dc.m_bPrinting = TRUE;
        DOCINFOA di{sizeof di, "formula", nullptr, nullptr, 0};
        StartDocA(dc.GetSafeHdc(), &di);
        StartPage(dc.GetSafeHdc());
        // The view is called directly, without the framework's print loop, so the lambda starts
        // and ends the document and the page itself.
        m_view->OnPrepareDC(&dc, nullptr);
        m_view->OnDraw(&dc);
        EndPage(dc.GetSafeHdc());
        EndDoc(dc.GetSafeHdc());
        ::DeleteDC(dc.Detach());
        return pdftest::RenderPdfPage(QString::fromStdString(pdf), 1, 72,
                                      QString::fromStdString(OutPath(name)));
    };
    const QImage plain = print("formula_printed_plain");
    // Selects "a" and "b". The two printed pages must then agree in every pixel.
    Caret().m_pAnchor = Child(0);
    Caret().m_pNode = Child(2);
    const QImage selected = print("formula_printed_selected");
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(plain, selected);
    // Two blank pages would be equal as well, so some dark pixels are required to show that the
    // formula was printed at all.
    int ink = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) ink += qGray(plain.pixel(x, y)) < 128;
    EXPECT_GT(ink, 10);
}

} // namespace
