// A selection copied in the formula editor pastes into the sheet editor's view, and one copied
// there pastes back, through the one clipboard both programs use: the same characters, faces and
// sizes both ways.
// The sheet's headers first: the picture library names a type that a window header's
// constant shadows.
#include "tests/sheet_editor/view/ViewWindowTest.h"
#include "tests/storage/support/SampleFiles.h"

#include "tests/formula_editor/WindowTestUtil.h"

#include "model/edit/EditNode.h"
#include "sheet_editor/view/ViewInputIds.h"

#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// What a node list carries of each node that matters to a teacher.
struct Look {
    DWORD type;
    std::u16string text;
    std::string face;
    LONG height;
    LONG weight;
    bool operator==(const Look& o) const {
        return type == o.type && text == o.text && face == o.face && height == o.height && weight == o.weight;
    }
};

std::vector<Look> Looks(const std::vector<CEditNode*>& nodes) {
    std::vector<Look> out;
    std::function<void(CEditNode*)> walk = [&](CEditNode* n) {
        out.push_back(Look{(DWORD)n->GetType(), n->GetText().str(), n->m_Layout.lf.lfFaceName,
                           n->m_Layout.lf.lfHeight, n->m_Layout.lf.lfWeight});
        for (int i = 0; i < n->GetChildCount(); ++i) walk(n->GetEditChild(i));
    };
    for (CEditNode* n : nodes) walk(n);
    return out;
}

class NessikSabrelExchange : public NessikWindow {
protected:
    void SetUp() override {
        NessikWindow::SetUp();
        m_folder = storagetest::FreshFolder();
        SetSheetViewHost(&m_host);
        m_sheetDoc.reset(new viewtest::CViewTestDoc(m_folder));
    }
    void TearDown() override {
        if (m_sheetView && m_sheetView->GetSafeHwnd()) m_sheetView->DestroyWindow();
        if (m_top.GetSafeHwnd()) m_top.DestroyWindow();
        m_sheetDoc.reset();
        SetSheetViewHost(nullptr);
        NessikWindow::TearDown();
    }
    // A sheet of one question whose text holds "s", a formula "y" and "t", in its own window.
    void OpenSheet() {
        ASSERT_TRUE(m_top.CreateEx(0, "QmExchangeTop", "sheet", WS_OVERLAPPEDWINDOW, 0, 0, 700, 400, nullptr,
                                   nullptr));
        m_sheetView = new CTolvaView;
        m_sheetView->SetTolvaDocument(m_sheetDoc.get());
        ASSERT_TRUE(
            m_sheetView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 400), &m_top, 1));
        m_top.ShowWindow(SW_SHOW);
        printsample::CSampleSheet sample;
        printsample::CPartWriter text;
        text.Text(u"s").Formula(u"<mi>y</mi>").Text(u"t").EndLine();
        sample.builder.Part(1, 0, 1, text);
        const std::string path = storagetest::WriteSample(m_folder, sample);
        ASSERT_TRUE(m_sheetDoc->OnOpenDocument(path.c_str()));
        m_sheetView->OnInitialUpdate();
        AfxPumpMessages();
    }
    CEditNode* SheetFormulaRow() {
        auto* math =
            static_cast<CEditNode*>(m_sheetDoc->GetEditPrint()->FindDescendant((int)NodeCode::EditMath));
        return math;
    }

    std::string m_folder;
    viewtest::CRecordingHost m_host;
    std::unique_ptr<viewtest::CViewTestDoc> m_sheetDoc;
    CWnd m_top;
    CTolvaView* m_sheetView = nullptr;
};

TEST_F(NessikSabrelExchange, ASelectionGoesToTheSheetAndBackWithItsCharactersFacesAndSizes) {
    Load(FormulaText("", MathBlock("<mi>a</mi><mfrac><mi>b</mi><mn>2</mn></mfrac><mn>3</mn>")));
    ASSERT_TRUE(Show(-2));
    // One character bold and one larger, so that the format has something to carry.
    Child(0)->SetBold(TRUE, nullptr);
    Child(2)->SetFontSize(SIZE{0, -600}, nullptr);
    std::vector<CEditNode*> original{Child(0), Child(1), Child(2)};
    const std::vector<Look> looks = Looks(original);
    Caret().m_pAnchor = Child(0);
    Caret().m_pNode = Child(3);
    Key(Qt::Key_C, Qt::ControlModifier);

    // Into the sheet's formula, before its "y".
    OpenSheet();
    CEditNode* row = SheetFormulaRow();
    ASSERT_TRUE(row);
    CEditNode* y = row->GetEditChild(0);
    m_sheetView->GetCaret().ClearAnchor();
    m_sheetView->SetCaretNode(y);
    m_sheetView->SendMessage(WM_COMMAND, ID_VIEW_EDIT_PASTE);
    AfxPumpMessages();
    ASSERT_EQ(row->GetChildCount(), 5); // a, the fraction, 3, y and the row's end
    std::vector<CEditNode*> inSheet{row->GetEditChild(0), row->GetEditChild(1), row->GetEditChild(2)};
    EXPECT_TRUE(Looks(inSheet) == looks);

    // Copied in the sheet, back into a new formula of the formula editor.
    m_sheetView->GetCaret().m_pAnchor = row->GetEditChild(0);
    m_sheetView->SetCaretNode(row->GetEditChild(3));
    m_sheetView->SendMessage(WM_COMMAND, ID_VIEW_EDIT_COPY);
    Load(FormulaText("", MathBlock("<mi>z</mi>")));
    ASSERT_TRUE(Show(-2));
    Caret().ClearAnchor();
    Caret().m_pNode = Child(0);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Formula()->GetChildCount(), 5);
    std::vector<CEditNode*> back{Child(0), Child(1), Child(2)};
    EXPECT_TRUE(Looks(back) == looks);
    EXPECT_EQ(RowText(), "a[]3z|");
}

} // namespace
