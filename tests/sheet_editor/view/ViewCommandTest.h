// The sheet view's editing commands on small sheets of the test's own: questions given as their
// parts' texts, the commands sent as the menus send them, their update states, undo and redo, and
// an outline of the sheet to compare before and after.
#pragma once
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditSentence.h"
#include "platform/afxwin/CmdTarget.h"
#include "sheet_editor/view/EditCommandIds.h"
#include "tests/sheet_editor/view/ViewInputTest.h"

#include <string>
#include <tuple>
#include <vector>

namespace viewtest {

// One paragraph of a test sheet: its question, part kind and text (empty: a page break; a big
// index of 0: a text box).
struct PART {
    int big, small, kind;
    std::u16string text;
};

// An item's expected update state with the caret at the start of a paragraph.
struct ENABLED_CASE {
    const char* caretIn;
    UINT id;
    bool enabled;
};

class ViewCommandTest : public ViewInputTest {
public:
    void OpenParts(const std::vector<PART>& parts, bool vertical = false, int layoutMode = 0) {
        OpenWindow();
        printsample::CSampleSheet sample;
        sample.builder.m_vertical = vertical;
        sample.builder.m_layoutMode = layoutMode;
        for (const PART& p : parts) {
            if (p.text.empty()) {
                sample.builder.PageBreak();
                continue;
            }
            printsample::CPartWriter w;
            w.Text(p.text).EndLine();
            if (p.big == 0)
                sample.builder.TextBox(w);
            else
                sample.builder.Part(p.big, p.small, p.kind, w);
        }
        const std::string path = storagetest::WriteSample(m_folder, sample);
        ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
        view->OnInitialUpdate();
        Focus();
    }
    // The four parts of a question, their texts the tag after "Q", "F", "A" and "E".
    static std::vector<PART> Question(int big, int small, const std::u16string& tag) {
        return {{big, small, 1, u"Q" + tag},
                {big, small, 2, u"F" + tag},
                {big, small, 3, u"A" + tag},
                {big, small, 4, u"E" + tag}};
    }
    // The outline of a question as Outline() writes it.
    static std::string Outlined(int big, int small, const std::string& tag) {
        const std::string n = std::to_string(big) + "." + std::to_string(small) + ".";
        return n + "1:Q" + tag + "| " + n + "2:F" + tag + "| " + n + "3:A" + tag + "| " + n + "4:E" + tag +
               "|";
    }

protected:
    // Questions given as (big, small, tag), with all four parts each.
    void OpenQuestions(const std::vector<std::tuple<int, int, std::u16string>>& questions,
                       bool vertical = false) {
        std::vector<PART> parts;
        for (const auto& q : questions) {
            std::vector<PART> four = Question(std::get<0>(q), std::get<1>(q), std::get<2>(q));
            parts.insert(parts.end(), four.begin(), four.end());
        }
        OpenParts(parts, vertical);
    }
    // Two big questions, the first with two small questions.
    void OpenQuestions(bool vertical = false) {
        OpenQuestions({{1, 0, u"1"}, {1, 1, u"1-1"}, {1, 2, u"1-2"}, {2, 0, u"2"}}, vertical);
    }

    // Closes the window and takes a fresh document, for the next case of a table.
    void StartOver() {
        CloseWindow();
        doc.reset(new CViewTestDoc(m_folder));
    }
    void Command(UINT id) { view->SendMessage(WM_COMMAND, id); }
    CCmdUIState State(UINT id) { return AfxQueryCommandState(view, id); }
    void Undo() { Command(ID_VIEW_EDIT_UNDO); }
    void Redo() { Command(ID_VIEW_EDIT_REDO); }

    // The sheet's children in order: "big.small.kind:text" for a paragraph, "box:text" for a text
    // box, "break" for a page break.
    std::string Outline() {
        std::string out;
        for (int i = 0; i < Sheet()->GetChildCount(); ++i) {
            CEditNode* c = Sheet()->GetEditChild(i);
            if (!out.empty()) out += " ";
            switch (NodeTypeOf(c)) {
            case NodeCode::EditSentence: {
                auto* s = static_cast<CEditSentence*>(c);
                out += std::to_string(s->m_nBigIndex) + "." + std::to_string(s->m_nSmallIndex) + "." +
                       std::to_string(s->m_nPartKind) + ":" + Text(c);
                break;
            }
            case NodeCode::EditGai:
                out += "box:" + Text(c);
                break;
            case NodeCode::EditKaiPage:
                out += "break";
                break;
            default:
                out += "?";
            }
        }
        return out;
    }
    // The paragraph whose text begins with the characters.
    CEditNode* Part(const std::string& text) {
        for (int i = 0; i < Sheet()->GetChildCount(); ++i)
            if (Text(Sheet()->GetEditChild(i)).rfind(text, 0) == 0) return Sheet()->GetEditChild(i);
        return nullptr;
    }
    // Puts the caret at the start of the paragraph.
    void CaretIn(const std::string& text) {
        CEditNode* p = Part(text);
        ASSERT_NE(p, nullptr) << text;
        PutCaret(p->GetEditChild(0));
    }
    // Selects children first .. last (inclusive) of the container: the anchor on the first, the
    // caret on the node after the last.
    void Select(CEditNode* container, int first, int last) {
        view->GetCaret().m_pAnchor = container->GetEditChild(first);
        view->SetCaretNode(container->GetEditChild(last + 1));
    }
    void ExpectEnabled(const std::vector<ENABLED_CASE>& cases) {
        for (const ENABLED_CASE& c : cases) {
            SCOPED_TRACE(std::string(c.caretIn) + " " + std::to_string(c.id));
            CaretIn(c.caretIn);
            EXPECT_EQ(State(c.id).m_bEnabled, c.enabled ? TRUE : FALSE);
        }
    }
    // The caret node is part of the sheet's tree.
    bool CaretInSheet() {
        CEditNode* n = view->GetCaret().m_pNode;
        return n && Sheet()->HasDescendant(n);
    }
};

} // namespace viewtest
