// Pictures from files, inline and in a floating frame of their own, and the picture-resize mode.
#include "model/edit/EditUndo.h"
#include "sheet_editor/view/ObjectTexts.h"
#include "tests/sheet_editor/objects/ObjectTestUtil.h"

#include "platform/afxwin/CmdTarget.h"

namespace {

using objecttest::ObjectTest;
using PictureCommands = ObjectTest;

TEST_F(PictureCommands, InlinePictureGoesBeforeTheCaretWithItsSizeInSheetUnits) {
    OpenWindow();
    Open(1);
    // The caret node and its left neighbour are kept as pointers, because the checks compare
    // identity: the picture must land between these two nodes, and undo must make them neighbours
    // again.
    CEditNode* caret = MidLine();
    PutCaret(caret);
    CEditNode* before = static_cast<CEditNode*>(caret->GetPrevSibling());
    // The answer is queued before the command is sent. The file dialog opens and closes inside
    // SendMessage, so there is no later moment to supply the file.
    Ui().AnswerFileDialog(WritePicture("red.png", 96, 48), 1);
    Command(ID_INSERT_IMAGE_INLINE);

    ASSERT_EQ(Ui().m_fileDialogs.size(), 1u);
    EXPECT_EQ(Ui().m_fileDialogs[0].filters.size(), 2u);
    EXPECT_EQ(Ui().m_fileDialogs[0].filters[0].second, "*.bmp; *.jpg; *.png");
    auto* picture = static_cast<CEditNode*>(caret->GetPrevSibling());
    ASSERT_EQ(NodeTypeOf(picture), NodeCode::EditGraphic);
    EXPECT_EQ(picture->GetPrevSibling(), before);
    EXPECT_EQ(view->GetCaret().m_pNode, caret); // after the picture
    // Sheet units are hundredths of a millimetre, 2540 to the inch. The width is 96 / 96 x 2540 =
    // 2540 and the height 48 / 96 x 2540 = 1270.
    EXPECT_EQ(picture->m_Layout.nWidth, 2540);  // 96 pixels at 96 dots per inch
    EXPECT_EQ(picture->m_Layout.nHeight, 1270);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Actions(), 1);

    Command(ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(caret->GetPrevSibling(), before);
}

TEST_F(PictureCommands, AFloatingPictureStandsInAFrameOnALineOfItsOwn) {
    // A frame needs a line to itself. In the middle of a line a break must first end the text
    // before it; at a line start the break already there does that, so the command adds none.
    struct Case {
        const char* name;
        bool midLine;
        int breaksBefore; // line breaks the command puts before the frame
    } cases[] = {{"mid-line", true, 1}, {"line start", false, 0}};
    OpenWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the sheet again, so the nodes, the child count and the index taken below
        // belong to this case alone.
        Open(1);
        CEditNode* caret = c.midLine ? MidLine() : LineStart();
        PutCaret(caret);
        CEditNode* parent = caret->GetEditParent();
        const int children = parent->GetChildCount();
        // The index is taken before the insertion and serves as the base for the checks. Mid-line
        // the order becomes break at `at`, frame at `at + 1`, break at `at + 2`, caret node at `at
        // + 3`. At a line start the frame itself is at `at` and the caret node at `at + 2`.
        const int at = caret->GetIndexInParent();
        Ui().AnswerFileDialog(WritePicture("red.png", 40, 30), 1);
        Command(ID_INSERT_IMAGE);

        // The frame and the break after it always come in, hence 2, plus the break before it when
        // the caret was mid-line: 3 new children there, 2 at a line start.
        ASSERT_EQ(parent->GetChildCount(), children + 2 + c.breaksBefore);
        for (int i = 0; i < c.breaksBefore; ++i)
            EXPECT_EQ(NodeTypeOf(parent->GetEditChild(at + i)), NodeCode::EditCR);
        // The cast checks nothing by itself. The assertion on the node type has to pass before
        // GetWrapSide is called on the result.
        auto* frame = static_cast<CEditFloat*>(parent->GetEditChild(at + c.breaksBefore));
        ASSERT_EQ(NodeTypeOf(frame), NodeCode::EditFloat);
        EXPECT_EQ(frame->GetWrapSide(), 2);
        EXPECT_EQ(NodeTypeOf(parent->GetEditChild(at + c.breaksBefore + 1)), NodeCode::EditCR);
        EXPECT_EQ(parent->GetEditChild(at + c.breaksBefore + 2), caret);
        // Inside: the picture, then the frame's own line break, where the caret stands.
        ASSERT_EQ(frame->GetChildCount(), 2);
        EXPECT_EQ(NodeTypeOf(frame->GetEditChild(0)), NodeCode::EditGraphic);
        EXPECT_EQ(NodeTypeOf(frame->GetEditChild(1)), NodeCode::EditCR);
        EXPECT_EQ(view->GetCaret().m_pNode, frame->GetEditChild(1));

        // One action: undo takes the frame and the line breaks away.
        EXPECT_EQ(Actions(), 1);
        Command(ID_VIEW_EDIT_UNDO);
        EXPECT_EQ(parent->GetChildCount(), children);
        EXPECT_EQ(parent->GetEditChild(at), caret);
    }
}

TEST_F(PictureCommands, AFileThatIsNoPictureIsRefusedWithAMessageAndNothingGoesIn) {
    OpenWindow();
    Open(1);
    // The name and the first four bytes are those of a PNG, but the rest of the signature is
    // wrong, so the refusal has to come from reading the contents. The file is closed before the
    // commands run so that its bytes are on disk.
    FILE* f = std::fopen((m_folder + "broken.png").c_str(), "wb");
    std::fputs("\x89PNG but not really", f);
    std::fclose(f);
    for (UINT id : {ID_INSERT_IMAGE_INLINE, ID_INSERT_IMAGE}) {
        PutCaret(MidLine());
        CEditNode* parent = view->GetCaret().m_pNode->GetEditParent();
        const int children = parent->GetChildCount();
        // The requests are cleared for each command. Otherwise the second pass would also count
        // the first one's message and find two.
        Ui().m_requests.clear();
        Ui().AnswerFileDialog(m_folder + "broken.png", 1);
        Command(id);
        ASSERT_EQ(Ui().Messages().size(), 1u);
        EXPECT_NE(Ui().Messages()[0].find("画像ファイルを読み込めませんでした。"), std::string::npos);
        EXPECT_NE(Ui().Messages()[0].find("broken.png"), std::string::npos);
        EXPECT_EQ(parent->GetChildCount(), children);
        // A refused file must not leave an empty step in the undo history or mark the document as
        // changed.
        EXPECT_EQ(Actions(), 0);
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(PictureCommands, ResizeModeIsOfferedOnAPictureAndTheCommandTurnsItOnAndOff) {
    OpenWindow();
    Open(1);
    // The sample sheet must hold a picture as a direct child of a paragraph; pictures nested
    // deeper are not searched for.
    CEditNode* picture =
        FindInParagraphs([](CEditNode* n) { return NodeTypeOf(n) == NodeCode::EditGraphic; });
    ASSERT_NE(picture, nullptr);
    PutCaret(MidLine());
    // Only the caret differs between the two queries, so the change of state comes from the node
    // it stands on.
    EXPECT_FALSE(AfxQueryCommandState(view, ID_IMAGE_SIZE).m_bEnabled);
    PutCaret(picture);
    EXPECT_TRUE(AfxQueryCommandState(view, ID_IMAGE_SIZE).m_bEnabled);

    Command(ID_IMAGE_SIZE);
    EXPECT_EQ(view->GetEditMode(), VIEW_MODE_PICTURE);
    // The view holds the picture only while the mode is on. The second command must drop the
    // pointer as well as the mode, or the view would keep pointing at a node that a later edit may
    // remove.
    EXPECT_EQ(view->m_pResizedPicture, picture);
    SavePng(Grab(), "picture_resize_mode");
    Command(ID_IMAGE_SIZE);
    EXPECT_EQ(view->GetEditMode(), VIEW_MODE_TEXT);
    EXPECT_EQ(view->m_pResizedPicture, nullptr);
}

TEST_F(PictureCommands, NothingGoesInlineInAFormulaNorFloatsOutsideAParagraph) {
    OpenWindow();
    Open(1);
    CEditNode* inFormula = nullptr;
    // A std::function is used because the lambda calls itself through the captured name. The walk
    // is depth first and tests the parent, so the result is the first child of the first formula
    // that has one; the `!inFormula` test keeps later formulas from replacing it.
    std::function<void(CQMXMLNode*)> find = [&](CQMXMLNode* n) {
        for (CQMXMLNode* c : n->GetChildren()) {
            if (!inFormula && (NodeTypeOf(n) & NodeBits::Formula)) inFormula = static_cast<CEditNode*>(c);
            find(c);
        }
    };
    find(Sheet());
    ASSERT_NE(inFormula, nullptr);
    // No answer is queued for any of the four commands. The checks stand after the loop and cover
    // them all together: a single dialog or undo step from any one fails the test.
    for (UINT id : {ID_INSERT_IMAGE_INLINE, ID_INSERT_IMAGE, ID_INSERT_OBJECT, ID_INSERT_FIGURE}) {
        PutCaret(inFormula);
        Command(id);
    }
    EXPECT_TRUE(Ui().m_fileDialogs.empty()); // not even asked
    EXPECT_EQ(Ui().Modals().size(), 0u);
    EXPECT_EQ(Actions(), 0);
}

TEST_F(PictureCommands, TheInsertCommandsAreOffered) {
    OpenWindow();
    Open(1);
    PutCaret(MidLine());
    // The commands are only queried, not run, so one caret position serves them all. A failure
    // prints the number of the command concerned.
    for (UINT id : {ID_INSERT_IMAGE_INLINE, ID_INSERT_IMAGE, ID_OLE_INSERT_NEW, ID_INSERT_OBJECT,
                    ID_INSERT_FIGURE_INLINE, ID_INSERT_FIGURE})
        EXPECT_TRUE(AfxQueryCommandState(view, id).m_bEnabled) << id;
}

TEST_F(PictureCommands, ACancelledFileDialogChangesNothing) {
    OpenWindow();
    Open(1);
    PutCaret(MidLine());
    // Unlike in the tests above, no file is queued as an answer, so the commands get no file name
    // to work with. They must then end quietly, without the message that a bad file gives.
    for (UINT id : {ID_INSERT_IMAGE_INLINE, ID_INSERT_IMAGE}) Command(id);
    EXPECT_EQ(Actions(), 0);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(Ui().Messages().empty());
}

} // namespace
