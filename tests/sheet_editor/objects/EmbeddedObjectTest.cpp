// Embedded objects in the sheet against the box server: the insert-object dialog, the change
// notifications that resize the node, a server that fails, and the object saved, reloaded and
// drawn without its server.
#include "model/core/Switches.h"
#include "platform/afx/Archive.h"
#include "platform/afx/File.h"
#include "platform/afxwin/print/PrintInfo.h"
#include "platform/ole/dialogs/OleInsertDialog.h"
#include "sheet_editor/document/TolvaCntrItem.h"
#include "sheet_editor/view/ObjectTexts.h"
#include "tests/platform/gdi/PdfTestUtil.h"
#include "tests/sheet_editor/objects/ObjectTestUtil.h"

#include <QTest>
#include <QTimer>

#include <filesystem>

namespace {

using objecttest::ObjectTest;
using EmbeddedObjects = ObjectTest;

CTolvaCntrItem* ItemOf(CEditNode* node) {
    if (NodeTypeOf(node) != NodeCode::EditObject) return nullptr;
    return dynamic_cast<CTolvaCntrItem*>(static_cast<CEditObject*>(node)->GetItem());
}

SIZE SizeOf(const RECT& r) {
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The dialog as a person uses it: create new of the first class, or from a file.
CScriptedUiServices::Script ChooseNew(const char* screenshot = nullptr) {
    return [screenshot](CWnd& dlg) {
        if (screenshot) AfxSaveWindowImage(&dlg, screenshot);
    };
}
CScriptedUiServices::Script ChooseFile(const std::string& path) {
    return [path](CWnd& dlg) {
        QTest::mouseClick(dlg.GetDlgItem(IDC_IO_CREATE_FROM_FILE)->GetWidget(), Qt::LeftButton);
        QTest::keyClicks(dlg.GetDlgItem(IDC_IO_FILE)->GetWidget(), QString::fromStdString(path));
    };
}

class EmbeddedObjectsInView : public ObjectTest {
protected:
    // Inserts an object at a mid-line caret through the dialog; its node.
    CEditNode* InsertThroughDialog(CScriptedUiServices::Script script, bool vertical = false) {
        OpenWindow();
        Open(1, vertical);
        CEditNode* caret = MidLine();
        view->GetCaret().m_pNode = caret;
        Ui().AnswerModal(IDOK, std::move(script));
        Command(ID_OLE_INSERT_NEW);
        return static_cast<CEditNode*>(caret->GetPrevSibling());
    }
    // The colour the window shows in the middle of the node.
    COLORREF ShownColour(CEditNode* node) {
        view->OnUpdate(nullptr, HINT_RELAYOUT, nullptr);
        RECT rc = node->m_Layout.rcNode;
        view->DocToClient(&rc);
        const QImage shown = Grab();
        const QPoint mid((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 + 3);
        EXPECT_TRUE(shown.rect().contains(mid)) << rc;
        const QRgb p = shown.pixel(mid);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    }
};

TEST_F(EmbeddedObjectsInView, TheDialogListsTheRegistrysClassesAndMakesANewObjectThatOpens) {
    CEditNode* node = InsertThroughDialog(ChooseNew("insert_object_dialog.png"));
    ASSERT_EQ(Ui().Modals().size(), 1u);
    EXPECT_EQ(Ui().Modals()[0], "COleInsertDialog");
    CTolvaCntrItem* item = ItemOf(node);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetDocument(), doc.get());
    EXPECT_EQ(item->GetEditNode(), node);
    EXPECT_TRUE(item->IsOpen());                                  // a new object opens in its server
    EXPECT_EQ(SizeOf(node->m_Layout.rcNode), (SIZE{4000, 3000})); // the server's extent
    EXPECT_EQ(view->m_pSelection, item);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Actions(), 1);
    EXPECT_EQ(ShownColour(node), kBoxNew);
    item->Close(OLECLOSE_NOSAVE);
}

TEST_F(EmbeddedObjectsInView, RoundTripEditResizeSaveReloadAndDrawWithoutTheServer) {
    SetMode("edit-on-show"); // the user makes the box 60 x 20 mm as it opens
    CEditNode* node = InsertThroughDialog(ChooseNew());
    CTolvaCntrItem* item = ItemOf(node);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(SizeOf(node->m_Layout.rcNode), (SIZE{6000, 2000}));
    EXPECT_EQ(ShownColour(node), kBoxEdited);
    SavePng(Grab(), "sheet_with_object");
    item->Close(OLECLOSE_SAVEIFDIRTY);
    EXPECT_FALSE(item->IsRunning());

    doc->m_bStoreAsCabinet = FALSE;
    const std::string saved = m_folder + "saved.qmp";
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    std::vector<std::string> bins;
    for (const auto& e : std::filesystem::directory_iterator(m_folder))
        if (e.path().extension() == ".bin") bins.push_back(e.path().string());
    ASSERT_EQ(bins.size(), 1u);

    // Reopened where no server can be started: the object is drawn from what it stored.
    Register("/nonexistent/server");
    ASSERT_TRUE(doc->OnOpenDocument(saved.c_str()));
    view->OnInitialUpdate();
    CEditNode* reloaded =
        FindInParagraphs([](CEditNode* n) { return NodeTypeOf(n) == NodeCode::EditObject; });
    CTolvaCntrItem* again = ItemOf(reloaded);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetDocument(), doc.get()); // registered after the load emptied the document
    EXPECT_EQ(SizeOf(reloaded->m_Layout.rcNode), (SIZE{6000, 2000}));
    EXPECT_EQ(ShownColour(reloaded), kBoxEdited);
    EXPECT_TRUE(Ui().Messages().empty());

    // It prints without its server too.
    const std::string pdf = m_folder + "with-object.pdf";
    AfxGetPrinterDefaults().strOutput = pdf.c_str();
    Command(ID_FILE_PRINT_DIRECT);
    const QImage printed = pdftest::RenderPdfPage(QString::fromStdString(pdf), 1, 40, "printed_object_page");
    int cyan = 0;
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x)
            if (printed.pixel(x, y) == qRgb(0, 255, 255)) ++cyan;
    EXPECT_GT(cyan, 100); // 60 x 20 mm at 40 dots per inch is some 1700 pixels

    // Opening it for editing needs the server: a clear message, and the picture stays.
    EXPECT_FALSE(view->OpenItem(again));
    ASSERT_EQ(Ui().Messages().size(), 1u);
    EXPECT_NE(Ui().Messages()[0].find("通信に失敗しました"), std::string::npos);
    EXPECT_EQ(ShownColour(reloaded), kBoxEdited);
}

// A placed object, closed: a click selects it, its tracker resizes it, a double click opens it
// again with its primary verb (the open verb with Ctrl), and so does the verb menu.
TEST_F(EmbeddedObjectsInView, AClickSelectsAPlacedObjectItsTrackerResizesItAndADoubleClickOpensIt) {
    CEditNode* node = InsertThroughDialog(ChooseNew());
    CTolvaCntrItem* item = ItemOf(node);
    ASSERT_NE(item, nullptr);
    item->Close(OLECLOSE_SAVEIFDIRTY);
    ASSERT_FALSE(item->IsRunning());
    view->OnUpdate(nullptr, HINT_RELAYOUT, nullptr);
    auto client = [this](CEditNode* n) {
        RECT rc = n->m_Layout.rcNode;
        view->DocToClient(&rc);
        return rc;
    };
    auto mid = [&](CEditNode* n) {
        const RECT rc = client(n);
        return MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    };
    CEditNode* text = LineStart();
    ASSERT_NE(text, nullptr);
    view->SendMessage(WM_LBUTTONDOWN, 0, mid(text));
    EXPECT_EQ(view->m_pSelection, nullptr);

    view->SendMessage(WM_LBUTTONDOWN, 0, mid(node));
    EXPECT_EQ(view->GetCaretNode(), node);
    EXPECT_EQ(view->m_pSelection, item);
    EXPECT_TRUE(view->IsSelected(item));

    // The tracker stands on the object; its corner drags the object larger.
    view->Invalidate(FALSE);
    PaintNow();
    const SIZE before = SizeOf(node->m_Layout.rcNode);
    const RECT rc = client(node);
    const QPoint corner(rc.right + 3, rc.bottom + 3);
    QWidget* w = view->GetWidget();
    QTimer::singleShot(0, w, [w, corner]() {
        QTest::mouseMove(w, corner + QPoint(20, 20));
        QTest::mouseMove(w, corner + QPoint(40, 30));
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, corner + QPoint(40, 30));
    });
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, corner);
    AfxPumpMessages();
    EXPECT_GT(SizeOf(node->m_Layout.rcNode).cx, before.cx);
    EXPECT_TRUE(doc->IsModified());

    view->SendMessage(WM_LBUTTONDOWN, 0, mid(node));
    view->SendMessage(WM_LBUTTONDBLCLK, 0, mid(node));
    EXPECT_TRUE(item->IsOpen());
    EXPECT_EQ(item->GetLastVerb(), OLEIVERB_PRIMARY);
    item->Close(OLECLOSE_SAVEIFDIRTY);
    view->SendMessage(WM_LBUTTONDOWN, MK_CONTROL, mid(node));
    view->SendMessage(WM_LBUTTONDBLCLK, MK_CONTROL, mid(node));
    EXPECT_TRUE(item->IsOpen());
    EXPECT_EQ(item->GetLastVerb(), OLEIVERB_OPEN);
    item->Close(OLECLOSE_SAVEIFDIRTY);

    // The verb menu: enabled on the object, where its first item is the primary verb.
    EXPECT_TRUE(AfxQueryCommandState(view, ID_OLE_VERB_FIRST).m_bEnabled);
    Command(ID_OLE_VERB_FIRST + 1);
    EXPECT_TRUE(item->IsOpen());
    EXPECT_EQ(item->GetLastVerb(), 1);
    item->Close(OLECLOSE_SAVEIFDIRTY);
    Command(ID_OLE_VERB_FIRST);
    EXPECT_TRUE(item->IsOpen());
    EXPECT_EQ(item->GetLastVerb(), OLEIVERB_PRIMARY);
    item->Close(OLECLOSE_SAVEIFDIRTY);
    EXPECT_TRUE(Ui().Messages().empty());
    // The right button selects it as well, then shows its menu.
    view->SendMessage(WM_LBUTTONDOWN, 0, mid(text));
    EXPECT_EQ(view->m_pSelection, nullptr);
    view->SendMessage(WM_RBUTTONDOWN, 0, mid(node));
    EXPECT_EQ(view->m_pSelection, item);
    // Away from the object the menu is grey and does nothing.
    view->SendMessage(WM_LBUTTONDOWN, 0, mid(text));
    EXPECT_EQ(view->m_pSelection, nullptr);
    EXPECT_FALSE(AfxQueryCommandState(view, ID_OLE_VERB_FIRST).m_bEnabled);
    Command(ID_OLE_VERB_FIRST);
    EXPECT_FALSE(item->IsRunning());
}

TEST_F(EmbeddedObjectsInView, AServerThatFailsLeavesTheLastGoodPictureAndSaysSo) {
    // Short limits for the server that hangs; the next test gets the usual ones back.
    struct Impatient {
        Impatient() { COleClientItem::SetDefaultServerTimeouts(COleClientItem::Timeouts{1500, 1000, 1000}); }
        ~Impatient() { COleClientItem::SetDefaultServerTimeouts(COleClientItem::Timeouts()); }
    } impatient;
    for (const char* mode : {"crash-on-show", "hang-on-show", "garbage-length-on-show", "bad-picture-on-show",
                             "cut-short-on-show"}) {
        SCOPED_TRACE(mode);
        CloseWindow();
        SetMode(mode);
        Ui().m_requests.clear();
        CEditNode* node = InsertThroughDialog(ChooseNew());
        CTolvaCntrItem* item = ItemOf(node);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->IsRunning());
        ASSERT_EQ(Ui().Messages().size(), 1u);
        EXPECT_NE(Ui().Messages()[0].find("通信に失敗しました"), std::string::npos);
        EXPECT_EQ(SizeOf(node->m_Layout.rcNode), (SIZE{4000, 3000}));
        EXPECT_EQ(ShownColour(node), kBoxNew);
    }
}

TEST_F(EmbeddedObjectsInView, AnOpenObjectWhoseServerCrashesWhileSavingIsReportedOnce) {
    SetMode("crash-on-save");
    CEditNode* node = InsertThroughDialog(ChooseNew());
    CTolvaCntrItem* item = ItemOf(node);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsOpen());
    item->Close(OLECLOSE_SAVEIFDIRTY);
    EXPECT_FALSE(item->IsRunning());
    EXPECT_EQ(Ui().Messages().size(), 1u);
    EXPECT_EQ(ShownColour(node), kBoxNew);
}

// What an open object's server sends while the sheet waits reaches the sheet through the event
// loop: an edit repaints it, closing the window leaves it loaded, and nothing is asked.
TEST_F(EmbeddedObjectsInView, EditsAndClosingReportedByTheServerLaterReachTheSheet) {
    struct Case {
        const char* mode;
        COLORREF shown;
        bool stillOpen;
    } cases[] = {{"edit-later", kBoxEdited, true}, {"close-later", kBoxEdited, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CloseWindow();
        SetMode(c.mode);
        Ui().m_requests.clear();
        CEditNode* node = InsertThroughDialog(ChooseNew());
        CTolvaCntrItem* item = ItemOf(node);
        ASSERT_NE(item, nullptr);
        doc->SetModifiedFlag(FALSE);
        for (int i = 0; i < 200 && item->GetNativeData().size() < 20; ++i) {
            QTest::qWait(10);
            AfxPumpMessages();
        }
        for (int i = 0; i < 100 && !c.stillOpen && item->IsRunning(); ++i) QTest::qWait(10);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(item->IsOpen(), c.stillOpen);
        EXPECT_EQ(ShownColour(node), c.shown);
        EXPECT_TRUE(Ui().Messages().empty());
        item->Close(OLECLOSE_NOSAVE);
    }
}

TEST_F(EmbeddedObjectsInView, AMovedFrameStoresItsRectangleInTheNodeTurnedInVerticalWriting) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical);
        CloseWindow();
        CEditNode* node = InsertThroughDialog(ChooseNew(), vertical);
        CTolvaCntrItem* item = ItemOf(node);
        ASSERT_NE(item, nullptr);
        item->Close(OLECLOSE_NOSAVE);
        const int saved = SheetIsVertical;
        SheetIsVertical = vertical;
        doc->SetModifiedFlag(FALSE);
        const CRect moved(100, 50, 196, 98); // 96 x 48 pixels at 100 %
        EXPECT_TRUE(item->OnChangeItemPosition(moved));
        RECT expected = moved;
        view->GetMapper().DeviceToDocRect(&expected);
        if (vertical) expected = RECT{expected.top, expected.right, expected.bottom, expected.left};
        EXPECT_EQ(node->m_Layout.rcNode, expected);
        EXPECT_TRUE(doc->IsModified());
        CRect shown;
        item->OnGetItemPosition(shown);
        RECT client = node->m_Layout.rcNode;
        view->DocToClient(&client);
        EXPECT_EQ(RECT(shown), client);
        SheetIsVertical = saved;
    }
}

TEST_F(EmbeddedObjectsInView, FromAFileTheObjectTakesItsExtentTurnedInVerticalWriting) {
    // The box's native data: the archive string "box <cx> <cy> <label>".
    const std::string path = m_folder + "three-by-one.box";
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        ar << CString("box 3000 1000 from a file");
    }
    struct Case {
        bool vertical, fromFile;
        SIZE expected;
    } cases[] = {
        {false, true, {3000, 1000}},
        {true, true, {1000, 3000}},
        {true, false, {5000, 5000}}, // a new one keeps the default square
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vertical) + std::to_string(c.fromFile));
        CloseWindow();
        CEditNode* node = InsertThroughDialog(c.fromFile ? ChooseFile(path) : ChooseNew(), c.vertical);
        CTolvaCntrItem* item = ItemOf(node);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(SizeOf(node->m_Layout.rcNode), c.expected);
        EXPECT_EQ(item->IsRunning(), !c.fromFile); // only a new object opens
        item->Close(OLECLOSE_NOSAVE);
    }
}

TEST_F(EmbeddedObjectsInView, AFloatingObjectWhoseDialogIsCancelledLeavesItsLineBreaks) {
    OpenWindow();
    Open(1);
    CEditNode* caret = MidLine();
    view->GetCaret().m_pNode = caret;
    CEditNode* parent = caret->GetEditParent();
    const int children = parent->GetChildCount();
    Ui().AnswerModal(IDCANCEL);
    Command(ID_INSERT_OBJECT);
    EXPECT_EQ(parent->GetChildCount(), children + 2); // the breaks before and after the frame
    for (CQMXMLNode* c : parent->GetChildren()) EXPECT_NE(NodeTypeOf(c), NodeCode::EditFloat);
    EXPECT_EQ(view->GetCaret().m_pNode, caret);
    EXPECT_EQ(Actions(), 2); // the frame inserted, the frame removed
}

TEST_F(EmbeddedObjectsInView, AFloatingObjectStandsInItsFrame) {
    OpenWindow();
    Open(1);
    view->GetCaret().m_pNode = LineStart();
    Ui().AnswerModal(IDOK, ChooseNew());
    Command(ID_INSERT_OBJECT);
    CEditNode* frame = FindInParagraphs([](CEditNode* n) { return NodeTypeOf(n) == NodeCode::EditFloat; });
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetChildCount(), 2);
    CTolvaCntrItem* item = ItemOf(frame->GetEditChild(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Actions(), 2); // the frame, then the object in it
    item->Close(OLECLOSE_NOSAVE);
}

TEST_F(EmbeddedObjectsInView, AnUnregisteredFigureClassGivesTheCreationMessageAndInsertsNothing) {
    OpenWindow();
    Open(1);
    CEditNode* caret = MidLine();
    view->GetCaret().m_pNode = caret;
    CEditNode* before = static_cast<CEditNode*>(caret->GetPrevSibling());
    for (UINT id : {ID_INSERT_FIGURE_INLINE, ID_OLE_INSERT_NEW}) {
        Ui().m_requests.clear();
        if (id == ID_OLE_INSERT_NEW) {
            Register("/nonexistent/server");
            Ui().AnswerModal(IDOK, ChooseNew());
        }
        Command(id);
        ASSERT_EQ(Ui().Messages().size(), 1u) << id;
        EXPECT_NE(Ui().Messages()[0].find("ｵﾌﾞｼﾞｪｸﾄの作成に失敗しました。"), std::string::npos);
        EXPECT_EQ(caret->GetPrevSibling(), before);
        EXPECT_EQ(doc->COleItemContainer::GetStartPosition(), nullptr);
    }
    EXPECT_EQ(Actions(), 0);
}

TEST_F(EmbeddedObjectsInView, AFigureIsMadeFromTheFigureClassAndOpensInlineOrInItsFrame) {
    // The box server stands in for the figure editor.
    COleClassInfo figure;
    CLSIDFromString(kFigureClassId, &figure.clsid);
    figure.strProgID = "Gorvan.Document";
    figure.strServerPath = QM_TEST_OLE_SERVER;
    ASSERT_TRUE(COleClassRegistry::Register(figure));
    SetMode("figure-class");
    struct Case {
        UINT id;
        bool framed;
    } cases[] = {{ID_INSERT_FIGURE_INLINE, false}, {ID_INSERT_FIGURE, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CloseWindow();
        OpenWindow();
        Open(1);
        view->GetCaret().m_pNode = LineStart();
        Command(c.id);
        EXPECT_TRUE(Ui().Modals().empty()); // no dialog
        CEditNode* node =
            FindInParagraphs([](CEditNode* n) { return NodeTypeOf(n) == NodeCode::EditObject; });
        CEditNode* frame =
            FindInParagraphs([](CEditNode* n) { return NodeTypeOf(n) == NodeCode::EditFloat; });
        if (c.framed) {
            ASSERT_NE(frame, nullptr);
            node = frame->GetEditChild(0);
        }
        CTolvaCntrItem* item = ItemOf(node);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(frame != nullptr, c.framed);
        CLSID clsid;
        item->GetClassID(&clsid);
        EXPECT_TRUE(clsid == figure.clsid);
        EXPECT_TRUE(item->IsOpen()); // the figure editor opens on it
        EXPECT_EQ(SizeOf(node->m_Layout.rcNode), (SIZE{4000, 3000}));
        EXPECT_EQ(Actions(), c.framed ? 2 : 1);
        item->Close(OLECLOSE_NOSAVE);
    }
}

// The item's own reactions, without a view: what the server reports resizes the node.
TEST_F(EmbeddedObjects, AReportedExtentResizesTheNodeFromItsTopLeftTurnedInVerticalWriting) {
    struct Case {
        int vertical;
        RECT expected;
    } cases[] = {{0, {1000, 2000, 5000, 5000}}, {1, {1000, 2000, 4000, 6000}}};
    const int saved = SheetIsVertical;
    RecordHints();
    for (const Case& c : cases) {
        SheetIsVertical = c.vertical;
        CEditObject node;
        auto* item = new CTolvaCntrItem(doc.get());
        node.AttachItem(item);
        ASSERT_TRUE(item->CreateNewItem(CLSID_TestBox)); // 40 x 30 mm
        item->Close(OLECLOSE_NOSAVE);
        node.m_Layout.rcNode = RECT{1000, 2000, 6000, 7000};
        doc->SetModifiedFlag(FALSE);
        m_hints.m_hints.clear();
        item->OnChange(OLE_CHANGED, DVASPECT_CONTENT);
        EXPECT_EQ(node.m_Layout.rcNode, c.expected);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(Hints(), (std::vector<int>{1, 1, 1}));
        // The same size again changes nothing.
        doc->SetModifiedFlag(FALSE);
        item->OnChange(OLE_CHANGED, DVASPECT_CONTENT);
        EXPECT_EQ(node.m_Layout.rcNode, c.expected);
        EXPECT_FALSE(doc->IsModified());
    }
    SheetIsVertical = saved;
}

TEST_F(EmbeddedObjects, UpdateExtentMovesOnlyTheRightAndBottom) {
    CTolvaCntrItem item(doc.get());
    RECT rc{100, 200, 5100, 5200};
    EXPECT_FALSE(item.UpdateExtent(&rc)); // no object yet
    ASSERT_TRUE(item.CreateNewItem(CLSID_TestBox));
    item.Close(OLECLOSE_NOSAVE);
    EXPECT_TRUE(item.UpdateExtent(&rc));
    EXPECT_EQ(rc, (RECT{100, 200, 4100, 3200}));
    EXPECT_FALSE(item.UpdateExtent(&rc));
}

} // namespace
