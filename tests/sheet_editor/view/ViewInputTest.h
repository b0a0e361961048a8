// The sheet view with a small sheet of the test's own, for typing, selection, mouse and
// clipboard: helpers that find nodes, put the caret and read the text back.
#pragma once
#include "model/edit/EditChar.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/SheetTypes.h"
#include "tests/sheet_editor/view/ViewWindowTest.h"
#include "tests/storage/support/SheetDump.h"

#include <functional>
#include <string>

namespace viewtest {

class ViewInputTest : public ViewWindowTest {
protected:
    // A sheet of one question whose text the writer gives, shown in a window with the focus.
    void OpenText(const std::function<void(printsample::CPartWriter&)>& content, bool vertical = false) {
        OpenWindow();
        printsample::CSampleSheet sample;
        sample.builder.m_vertical = vertical;
        printsample::CPartWriter text;
        content(text);
        sample.builder.Part(1, 0, 1, text);
        const std::string path = storagetest::WriteSample(m_folder, sample);
        ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
        view->OnInitialUpdate();
        Focus();
    }
    void Focus() {
        top.SetActiveWindow();
        view->SetFocus();
        AfxPumpMessages();
    }
    CEditNode* Paragraph(int i = 0) { return Sheet()->GetEditChild(i); }
    // The first node of the type, depth first, under the node (the sheet by default).
    CEditNode* Find(DWORD type, CEditNode* under = nullptr) {
        return static_cast<CEditNode*>((under ? under : (CEditNode*)Sheet())->FindDescendant((int)type));
    }
    // The characters under the node in document order, a line break written "|" (score marks
    // and other nodes without the character bit are left out).
    std::string Text(CEditNode* n) {
        std::u16string out;
        std::function<void(CEditNode*)> walk = [&](CEditNode* e) {
            const DWORD t = NodeTypeOf(e);
            if (t & NodeBits::LineBreak)
                out += u"|";
            else if (t & NodeBits::Character)
                out += e->GetText().str();
            for (int i = 0; i < e->GetChildCount(); ++i) walk(e->GetEditChild(i));
        };
        walk(n);
        return sheetdump::Utf8(out);
    }
    void PutCaret(CEditNode* at) {
        view->GetCaret().ClearAnchor();
        view->SetCaretNode(at);
        view->SyncCaret(TRUE);
    }
    // The character (or line break) whose text is the given one, depth first.
    CEditNode* FindChar(const std::u16string& text, CEditNode* under = nullptr) {
        CEditNode* root = under ? under : (CEditNode*)Sheet();
        std::function<CEditNode*(CEditNode*)> walk = [&](CEditNode* n) -> CEditNode* {
            if ((NodeTypeOf(n) & NodeBits::Character) && n->GetText().str() == text) return n;
            for (int i = 0; i < n->GetChildCount(); ++i)
                if (CEditNode* f = walk(n->GetEditChild(i))) return f;
            return nullptr;
        };
        return walk(root);
    }
    // Sends typed bytes as WM_CHAR messages, as the window layer does for a key.
    void Type(const std::u16string& text) {
        for (char16_t c : text) {
            char bytes[4] = {0, 0, 0, 0};
            WCHAR w[2] = {(WCHAR)c, 0};
            const int n = WideCharToMultiByte(932, 0, w, 1, bytes, sizeof bytes, nullptr, nullptr);
            for (int i = 0; i < n; ++i) view->SendMessage(WM_CHAR, (BYTE)bytes[i], 1);
        }
    }
    int UndoCount() { return doc->GetHistory().GetCount(); }
    CEditUndoList* NewestAction() { return doc->GetHistory().GetAt(0); }
};

} // namespace viewtest
