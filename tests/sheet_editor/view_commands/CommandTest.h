// The sheet view with a small sheet of the test's own, for the editing commands: sending a
// command, reading its update state, selecting, and scripting the dialogs it opens.
#pragma once
#include "tests/sheet_editor/view/ViewInputTest.h"

#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/Button.h"
#include "platform/afxwin/CmdTarget.h"

#include <QComboBox>
#include <QLineEdit>

#include <string>

namespace commandtest {

inline std::string Utf8(const CString& s) {
    return QStringFromAnsi(s).toStdString();
}

// A dialog's control as a person uses it: typing over an edit's text, clicking, reading.
inline void TypeInto(CWnd& dialog, int id, const char* ascii) {
    CWnd* item = dialog.GetDlgItem(id);
    QWidget* w = item ? item->GetWidget() : nullptr;
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (auto* combo = qobject_cast<QComboBox*>(w)) edit = combo->lineEdit();
    ASSERT_NE(edit, nullptr) << id;
    w->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, ascii);
}
inline void ClickOn(CWnd& dialog, int id) {
    CWnd* item = dialog.GetDlgItem(id);
    ASSERT_NE(item, nullptr) << id;
    QTest::mouseClick(item->GetWidget(), Qt::LeftButton);
}
inline std::string TextOf(CWnd& dialog, int id) {
    CString s;
    dialog.GetDlgItemText(id, s);
    return Utf8(s);
}
inline bool IsChecked(CWnd& dialog, int id) {
    auto* button = static_cast<CButton*>(dialog.GetDlgItem(id));
    return button && button->GetCheck() == BST_CHECKED;
}

class CommandTest : public viewtest::ViewInputTest {
protected:
    void Command(UINT id) { view->SendMessage(WM_COMMAND, id); }
    CCmdUIState State(UINT id) { return AfxQueryCommandState(view, id); }
    // The selection from one child of the caret's container to another (the caret on the last).
    void Select(CEditNode* from, CEditNode* to) {
        view->GetCaret().m_pAnchor = from;
        view->GetCaret().m_nAnchorSide = 0;
        view->SetCaretNode(to);
    }
    // The first paragraph's children written as text ("|" a line break), with other nodes as
    // "<code>" for the ones the test names.
    std::string Children(CEditNode* container) {
        std::string out;
        for (int i = 0; i < container->GetChildCount(); ++i) {
            CEditNode* c = container->GetEditChild(i);
            const DWORD t = NodeTypeOf(c);
            if (t == NodeCode::EditMath)
                out += "<math>";
            else if (t == NodeCode::EditRuby)
                out += "<ruby:" + Text(c) + ">";
            else if (t == NodeCode::EditHaiten)
                out += c->m_Layout.nHidden ? "" : "<score>"; // the load gives every question one
            else if (t == NodeCode::EditTable)
                out += "<table>";
            else if (t & (NodeBits::Character | NodeBits::LineBreak))
                out += Text(c);
            else
                out += "<?>";
        }
        return out;
    }
    int Messages() { return ui.CountRequests(CScriptedUiServices::CRequest::MessageBox); }
    std::string LastMessage() {
        const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
        return box ? Utf8(box->text) : std::string();
    }
};

} // namespace commandtest
