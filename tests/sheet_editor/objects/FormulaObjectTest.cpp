// Formulas in the sheet made by the formula editor's server: a formula file inserted through
// the insert-object dialog shows the server's picture, a new formula object holds one empty row,
// and the sheet saved and reopened without the server still shows the same picture.
#include "model/formula/EditMath.h"
#include "model/mathml/MathMLReader.h"
#include "model/sheet/EditSentence.h"
#include "model/xml/ElementNodes.h"
#include "platform/ole/dialogs/OleInsertDialog.h"
#include "sheet_editor/document/TolvaCntrItem.h"
#include "sheet_editor/view/ObjectTexts.h"
#include "storage/PrintStorage.h"
#include "storage/SaveSupport.h"
#include "tests/sheet_editor/objects/ObjectTestUtil.h"

#include <QTest>

#include <memory>

namespace {

const CLSID kFormulaClass = {0xCE934F03, 0x09DA, 0x11D7, {0xBA, 0xFB, 0x00, 0x10, 0x4B, 0x1B, 0x11, 0xE3}};

void RegisterFormulaServer(const char* program) {
    COleClassInfo info;
    info.clsid = kFormulaClass;
    info.strProgID = "Nessik.Document";
    info.strUserType = CString(u"Orvane　数式エディタ");
    info.strServerPath = program;
    info.strExtension = ".qmi";
    info.dwMiscStatus = 32;
    ASSERT_TRUE(COleClassRegistry::Register(info));
}

CTolvaCntrItem* ItemOf(CEditNode* node) {
    if (NodeTypeOf(node) != NodeCode::EditObject) return nullptr;
    return dynamic_cast<CTolvaCntrItem*>(static_cast<CEditObject*>(node)->GetItem());
}

// Non-white pixels of the window inside the node's rectangle.
int InkIn(const QImage& shown, RECT rc) {
    int ink = 0;
    for (int y = std::max<LONG>(rc.top, 0); y < std::min<LONG>(rc.bottom, shown.height()); ++y)
        for (int x = std::max<LONG>(rc.left, 0); x < std::min<LONG>(rc.right, shown.width()); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++ink;
    return ink;
}

class FormulaObjects : public objecttest::ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        // A registry of the formula class alone: the dialog's first class is the formula's.
        setenv("QM_OLE_CLASSES", (m_folder + "formula-classes.json").c_str(), 1);
        RegisterFormulaServer(QM_NESSIK);
    }
    // A ".qmi" as the sheet editor's SaveMathFile writes it: fraction, root and matrix.
    std::string FormulaFile() {
        IXMLDOMDocument2Ptr dom = CreateXmlDocument();
        EXPECT_TRUE(dom->loadXML(u"<math><mfrac><mi>a</mi><mn>2</mn></mfrac><msqrt><mi>x</mi></msqrt>"
                                 u"<mtable><mtr><mtd><mn>1</mn></mtd><mtd><mn>0</mn></mtd></mtr>"
                                 u"<mtr><mtd><mn>0</mn></mtd><mtd><mn>1</mn></mtd></mtr></mtable></math>"));
        std::unique_ptr<CQMXMLNode> math(CreateXMLNode(ELEM_MATH));
        ReadMathDomTree(math.get(), dom->documentElement());
        CEditSentence paragraph;
        paragraph.AppendChild(BuildFormulaFromMathElement(math.get()));
        paragraph.AppendChild(new CEditCR);
        CFoBlockContainerNode tree;
        CWriteContext ctx;
        CPrintStorage storage;
        EXPECT_TRUE(storage.BuildElements(&paragraph, &tree, &ctx));
        const std::string path = m_folder + "formula.qmi";
        EXPECT_TRUE(storage.SaveMathFile(&tree, path.c_str()));
        return path;
    }
    CEditNode* Insert(CScriptedUiServices::Script script) {
        OpenWindow();
        Open(1);
        CEditNode* caret = MidLine();
        view->GetCaret().m_pNode = caret;
        Ui().AnswerModal(IDOK, std::move(script));
        Command(ID_OLE_INSERT_NEW);
        return static_cast<CEditNode*>(caret->GetPrevSibling());
    }
    int Shown(CEditNode* node, const char* screenshot) {
        view->OnUpdate(nullptr, HINT_RELAYOUT, nullptr);
        RECT rc = node->m_Layout.rcNode;
        view->DocToClient(&rc);
        const QImage shown = Grab();
        shown.save(QString(QM_FORMULA_SCREENS) + "/" + screenshot);
        return InkIn(shown, rc);
    }
};

} // namespace

TEST_F(FormulaObjects, AFormulaFileShowsTheServersPictureAndKeepsItWithoutTheServer) {
    const std::string file = FormulaFile();
    CEditNode* node = Insert([file](CWnd& dlg) {
        QTest::mouseClick(dlg.GetDlgItem(IDC_IO_CREATE_FROM_FILE)->GetWidget(), Qt::LeftButton);
        QTest::keyClicks(dlg.GetDlgItem(IDC_IO_FILE)->GetWidget(), QString::fromStdString(file));
    });
    CTolvaCntrItem* item = ItemOf(node);
    ASSERT_NE(item, nullptr) << (Ui().Messages().empty() ? "" : Ui().Messages()[0]);
    EXPECT_FALSE(item->IsRunning());
    SIZE extent;
    ASSERT_TRUE(item->GetCachedExtent(&extent));
    EXPECT_EQ(node->m_Layout.rcNode.right - node->m_Layout.rcNode.left, extent.cx);
    EXPECT_EQ(node->m_Layout.rcNode.bottom - node->m_Layout.rcNode.top, extent.cy);
    const int ink = Shown(node, "sheet_with_formula.png");
    EXPECT_GT(ink, 50);

    // Saved as a sheet, reopened where the formula editor cannot be started.
    const std::string saved = m_folder + "with-formula.qmd";
    doc->m_bStoreAsCabinet = TRUE;
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    RegisterFormulaServer("/nonexistent/nessik");
    ASSERT_TRUE(doc->OnOpenDocument(saved.c_str()));
    view->OnInitialUpdate();
    CEditNode* reloaded =
        FindInParagraphs([](CEditNode* n) { return NodeTypeOf(n) == NodeCode::EditObject; });
    ASSERT_NE(ItemOf(reloaded), nullptr);
    // The same picture, give or take the edge pixels of its scaling.
    EXPECT_NEAR(Shown(reloaded, "sheet_with_formula_reopened.png"), ink, ink / 20);
    EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(FormulaObjects, ANewFormulaObjectHoldsOneEmptyRow) {
    CEditNode* node = Insert([](CWnd&) {});
    CTolvaCntrItem* item = ItemOf(node);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsRunning()); // a new object stays open for its window
    const std::vector<BYTE>& data = item->GetNativeData();
    const std::string native(data.begin(), data.end());
    EXPECT_NE(native.find("<math"), std::string::npos);
    EXPECT_EQ(native.find("<mi"), std::string::npos); // nothing typed yet
    item->Close(OLECLOSE_NOSAVE);
    EXPECT_FALSE(item->IsRunning());
}
