// A figure from its insertion in a sheet to its print and reload, against the built Gorvan:
// the sheet editor inserts a figure, Gorvan shows its window and plays a script of a person's
// edits (a rectangle, a formula label typed "x+1", a click outside it, a picture, closing), and
// the sheet keeps, draws, prints, saves and reloads what came back, with no server once saved.
#include "gui/NodeClipboard.h"
#include "platform/afxwin/print/PrintInfo.h"
#include "platform/ole/OleClassRegistry.h"
#include "platform/xml/XmlDom.h"
#include "sheet_editor/document/TolvaCntrItem.h"
#include "sheet_editor/view/ObjectTexts.h"
#include "sheet_editor/view/ViewInputIds.h"
#include "tests/platform/gdi/PdfTestUtil.h"
#include "tests/sheet_editor/objects/ObjectTestUtil.h"

#include <QTest>

#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

using objecttest::ObjectTest;

CTolvaCntrItem* ItemOf(CEditNode* node) {
    if (NodeTypeOf(node) != NodeCode::EditObject) return nullptr;
    return dynamic_cast<CTolvaCntrItem*>(static_cast<CEditObject*>(node)->GetItem());
}

// Dark pixels of the image inside the rectangle.
int InkIn(const QImage& image, const QRect& r) {
    int ink = 0;
    const QRect inside = r.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ink += qGray(image.pixel(x, y)) < 160;
    return ink;
}

// The native data (cp932 XML) as a DOM.
IXMLDOMDocumentPtr ParseNative(const std::vector<BYTE>& native) {
    IXMLDOMDocumentPtr dom;
    if (FAILED(dom.CreateInstance(u"Msxml2.DOMDocument.4.0"))) return dom;
    dom->put_async(VARIANT_FALSE);
    const std::string bytes(native.begin(), native.end());
    const CStringW text(bytes.c_str());
    std::u16string source((const char16_t*)text.GetString(), (size_t)text.GetLength());
    // The declaration names the code page the bytes had; the text is UTF-16 now.
    // The document form starts with a line break before it.
    const size_t declaration = source.find(u"<?xml");
    if (declaration != std::u16string::npos && source.find_first_not_of(u"\r\n\t ") == declaration)
        source = source.substr(source.find(u"?>", declaration) + 2);
    if (!dom->loadXML(source.c_str())) return IXMLDOMDocumentPtr();
    return dom;
}

// The sheet's view as a person sees it, and the object's rectangle in it.
class FigureEndToEnd : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        RegisterGorvan(QM_GORVAN);
        m_script = m_folder + "edits.txt";
    }
    void TearDown() override {
        unsetenv("QM_GORVAN_SCRIPT");
        ObjectTest::TearDown();
    }
    void RegisterGorvan(const char* server) {
        COleClassInfo figure;
        CLSIDFromString(kFigureClassId, &figure.clsid);
        figure.strProgID = "Gorvan.Document";
        figure.strServerPath = server;
        ASSERT_TRUE(COleClassRegistry::Register(figure));
    }
    void WriteScript(const std::string& text) {
        std::ofstream(m_script) << text;
        setenv("QM_GORVAN_SCRIPT", m_script.c_str(), 1);
    }
    // Waits, pumping the sheet's events, until the server has ended.
    bool WaitForServerEnd(CTolvaCntrItem* item, int seconds = 40) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (item->IsRunning() && std::chrono::steady_clock::now() < end) {
            QTest::qWait(20);
            AfxPumpMessages();
        }
        return !item->IsRunning();
    }
    QRect ObjectRect(CEditNode* node) {
        view->OnUpdate(nullptr, HINT_RELAYOUT, nullptr);
        RECT rc = node->m_Layout.rcNode;
        view->DocToClient(&rc);
        return QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1));
    }
    // Prints the sheet to PDF and renders its first page; the object's place on the page in the
    // page's pixels at that resolution.
    QImage Print(const char* name) {
        const std::string pdf = m_folder + name + ".pdf";
        AfxGetPrinterDefaults().strOutput = pdf.c_str();
        Command(ID_FILE_PRINT_DIRECT);
        return pdftest::RenderPdfPage(QString::fromStdString(pdf), 1, 72, name);
    }
    CEditNode* FigureNode() {
        CEditNode* frame =
            FindInParagraphs([](CEditNode* n) { return NodeTypeOf(n) == NodeCode::EditFloat; });
        if (frame && frame->GetChildCount() > 0) return frame->GetEditChild(0);
        return FindInParagraphs([](CEditNode* n) { return NodeTypeOf(n) == NodeCode::EditObject; });
    }

    std::string m_script;
};

TEST_F(FigureEndToEnd, AFigureDrawnAndLabelledInGorvanPrintsAndReloadsWithoutIt) {
    const std::string out = QM_EMBEDDING_TEST_OUT;
    // A construction's points are clicks: a press and release at each, the pointer gliding between.
    WriteScript("command 32838\n" // the rectangle tool
                "press 30 30\nrelease 30 30\nmove 70 55\nmove 110 80\npress 110 80\nrelease 110 80\n"
                "command 32881\n" // the formula label tool
                "press 130 30\nrelease 130 30\nmove 180 50\nmove 215 70\npress 215 70\nrelease 215 70\n"
                "type x+1\n"
                // The selection tool is current again: a click outside the label ends its editing.
                "press 60 180\nrelease 60 180\n"
                "screenshot " +
                out +
                "/gorvan-window.png\n"
                "close\n");
    OpenWindow();
    Open(1);
    view->GetCaret().m_pNode = LineStart();
    Command(ID_INSERT_FIGURE);
    CEditNode* node = FigureNode();
    CTolvaCntrItem* item = ItemOf(node);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(WaitForServerEnd(item));
    int status = 0;
    EXPECT_LE(waitpid(-1, &status, WNOHANG), 0); // the gorvan process has ended and been reaped

    // What came back: a rectangle (group 4) and a formula label (group 11) holding "＋".
    const std::vector<BYTE> native = item->GetNativeData();
    IXMLDOMDocumentPtr dom = ParseNative(native);
    ASSERT_TRUE(dom) << std::string(native.begin(), native.end());
    EXPECT_TRUE(dom->selectSingleNode(u"/gorvan/item[seltool/@no='4']"));
    IXMLDOMNodePtr plus = dom->selectSingleNode(u"/gorvan/item[seltool/@no='11']//math//mo");
    ASSERT_TRUE(plus);
    EXPECT_EQ(plus->text(), u"＋");

    // The sheet shows it and prints it.
    const QRect shownAt = ObjectRect(node);
    const QImage shown = Grab();
    SavePng(shown, out + "/sheet-with-figure");
    EXPECT_GT(InkIn(shown, shownAt), 30);
    const QImage printed = Print("printed");
    printed.save(QString::fromStdString(out + "/printed-page.png"));
    int ink = 0;
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x) ink += qGray(printed.pixel(x, y)) < 160;
    EXPECT_GT(ink, 0);

    // Saved, and reopened where the figure editor cannot start: the same picture and bytes,
    // no message and no process.
    doc->m_bStoreAsCabinet = FALSE;
    const std::string saved = m_folder + "with-figure.qmp";
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    RegisterGorvan("/nonexistent/gorvan");
    CloseWindow();
    OpenWindow();
    ASSERT_TRUE(doc->OnOpenDocument(saved.c_str()));
    view->OnInitialUpdate();
    CEditNode* reloaded = FigureNode();
    CTolvaCntrItem* again = ItemOf(reloaded);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetNativeData(), native);
    EXPECT_FALSE(again->IsRunning());
    const QImage reshown = Grab();
    SavePng(reshown, out + "/sheet-reloaded");
    EXPECT_EQ(InkIn(reshown, ObjectRect(reloaded)), InkIn(shown, shownAt));
    const QImage reprinted = Print("reprinted");
    ASSERT_EQ(reprinted.size(), printed.size());
    // The same drawing: the page's ink agrees but for the edge shading of its glyphs.
    auto pageInk = [](const QImage& page) { return InkIn(page, page.rect()); };
    EXPECT_NEAR(pageInk(reprinted), pageInk(printed), pageInk(printed) / 100);
    EXPECT_TRUE(Ui().Messages().empty());

    // With the figure editor back, opening the object and closing it unchanged keeps the bytes,
    // and the sheet has nothing new to save.
    RegisterGorvan(QM_GORVAN);
    WriteScript("close\n");
    const std::vector<BYTE> picture = again->GetPresentationData();
    ASSERT_FALSE(doc->IsModified());
    ASSERT_TRUE(view->OpenItem(again));
    ASSERT_TRUE(WaitForServerEnd(again));
    const std::vector<BYTE> closed = again->GetNativeData();
    EXPECT_EQ(std::string(closed.begin(), closed.end()), std::string(native.begin(), native.end()));
    EXPECT_TRUE(again->GetPresentationData() == picture);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(Ui().Messages().empty());
}

} // namespace

// F12 from the sheet's side: a formula label's node list, under its own clipboard name, never
// reaches the sheet's list reader; even bytes the sheet could read paste nothing there.
TEST_F(FigureEndToEnd, ALabelsNodeListPastesNothingInTheSheet) {
    OpenWindow();
    Open(1);
    PutCaret(MidLine());
    std::vector<BYTE> list;
    ASSERT_TRUE(StoreNodeList({view->GetCaret().m_pNode}, &list));
    const UINT labelFormat = RegisterClipboardFormatA("QM_CF_LIST_CHAR_FIGURE");
    ASSERT_NE(labelFormat, GetNodeListFormat());
    const int before = Actions();
    Ui().SetClipboard({{labelFormat, list}});
    EXPECT_EQ(view->PasteClipboard(), VIEW_PASTE_NOTHING);
    EXPECT_EQ(Actions(), before);
}
