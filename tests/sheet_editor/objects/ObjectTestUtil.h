// The object tests' set-up: the sheet view in its window over a sample sheet, a class registry
// of the test's own with the box server of the embedding tests, picture files, and ways to find
// caret places in the sheet.
#pragma once
#include <QDir>
#include <QImage>

#include "model/edit/EditChar.h"
#include "model/edit/EditObject.h"
#include "model/sheet/SheetTypes.h"
#include "model/textparts/EditFloat.h"
#include "platform/ole/OleClassRegistry.h"
#include "tests/platform/ole/OleTestUtil.h"
#include "tests/sheet_editor/document/DocumentTestUtil.h"
#include "tests/sheet_editor/view/ViewTestUtil.h"
#include "tests/sheet_editor/view/ViewWindowTest.h"

#include <sys/wait.h>

#include <functional>

inline bool operator==(const SIZE& a, const SIZE& b) {
    return a.cx == b.cx && a.cy == b.cy;
}
inline std::ostream& operator<<(std::ostream& os, const SIZE& s) {
    return os << s.cx << " x " << s.cy;
}

namespace objecttest {

class ObjectTest : public viewtest::ViewWindowTest {
protected:
    void SetUp() override {
        ViewWindowTest::SetUp();
        AfxSetUiServices(&m_ui);
        setenv("QM_OLE_CLASSES", (m_folder + "classes.json").c_str(), 1);
        unsetenv("QM_TEST_SERVER_MODE");
        Register(QM_TEST_OLE_SERVER);
    }
    void TearDown() override {
        doc->RemoveView(&m_hints);
        ViewWindowTest::TearDown();
        unsetenv("QM_TEST_SERVER_MODE");
        unsetenv("QM_OLE_CLASSES");
        int status;
        EXPECT_LE(waitpid(-1, &status, WNOHANG), 0); // no server left behind
    }

    static void Register(const char* server) { RegisterBoxServer(server); }
    static void SetMode(const char* mode) { setenv("QM_TEST_SERVER_MODE", mode, 1); }

    doctest::CDocumentUi& Ui() { return m_ui; }
    // The update hints the document sends its views from now on (a test without the sheet view).
    void RecordHints() { doc->AddView(&m_hints); }
    const std::vector<int>& Hints() const { return m_hints.m_hints; }

    doctest::CDocumentUi m_ui;
    doctest::CFakeView m_hints;

    // A picture file of w x h pixels.
    std::string WritePicture(const char* name, int w, int h, QRgb colour = qRgb(200, 40, 40)) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        const std::string path = m_folder + name;
        image.save(QString::fromStdString(path));
        return path;
    }

    // The first node of a paragraph for which the test holds, in document order.
    CEditNode* FindInParagraphs(const std::function<bool(CEditNode*)>& test) {
        for (CQMXMLNode* part : Sheet()->GetChildren()) {
            if (NodeTypeOf(part) != NodeCode::EditSentence) continue;
            for (CQMXMLNode* c : part->GetChildren())
                if (test(static_cast<CEditNode*>(c))) return static_cast<CEditNode*>(c);
        }
        return nullptr;
    }
    static bool HasText(CQMXMLNode* n) {
        return n && (NodeTypeOf(n) & NodeBits::Character) && !(NodeTypeOf(n) & NodeBits::LineBreak) &&
               static_cast<CEditChar*>(n)->m_nContentKind != 0;
    }
    // A character between two characters of text.
    CEditNode* MidLine() {
        return FindInParagraphs([](CEditNode* n) { return HasText(n) && HasText(n->GetPrevSibling()); });
    }
    // The first node of a line that follows a line break.
    CEditNode* LineStart() {
        return FindInParagraphs([](CEditNode* n) {
            CQMXMLNode* prev = n->GetPrevSibling();
            return HasText(n) && prev && NodeTypeOf(prev) == NodeCode::EditCR;
        });
    }
    void PutCaret(CEditNode* node) {
        ASSERT_NE(node, nullptr);
        view->GetCaret().m_pNode = node;
    }
    int Actions() { return doc->GetHistory().GetCount(); }
    void Command(UINT id) { view->SendMessage(WM_COMMAND, id, 0); }
};

} // namespace objecttest
