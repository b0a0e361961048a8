// What the dialog tests share: a Qt application before the first test, scripted UI services
// (AfxTest), typing and clicking in a dialog's controls, and screenshots in the build folder.
#pragma once
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "model/draw/GdiResourceSet.h"

#include <string>

namespace dialogtest {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char arg0[] = "dialog_tests";
        static char* argv[] = {arg0, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        CreateGdiResources();
    }
};
inline ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Lets the window be shown and painted as the event loop would before a person acts.
inline void Settle(CWnd& window) {
    if (QWidget* w = window.GetWidget()) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    QApplication::processEvents();
    AfxPumpMessages();
}

inline QWidget* Item(CWnd& dlg, int id) {
    CWnd* w = dlg.GetDlgItem(id);
    return w ? w->GetWidget() : nullptr;
}

// Types into an edit or an editable combo box, over what it holds.
inline void Type(CWnd& dlg, int id, const char* utf8) {
    QWidget* w = Item(dlg, id);
    auto* e = qobject_cast<QLineEdit*>(w);
    if (auto* c = qobject_cast<QComboBox*>(w)) e = c->lineEdit();
    ASSERT_NE(e, nullptr) << id;
    w->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    TypeText(w, QString::fromUtf8(utf8));
}

inline void Click(CWnd& dlg, int id) {
    QWidget* w = Item(dlg, id);
    ASSERT_NE(w, nullptr) << id;
    QTest::mouseClick(w, Qt::LeftButton);
}

// Picks an item of a drop-down list as a person does: the list's own signal, not a setter.
inline void Pick(CWnd& dlg, int id, int index) {
    auto* c = qobject_cast<QComboBox*>(Item(dlg, id));
    ASSERT_NE(c, nullptr) << id;
    c->setFocus();
    c->setCurrentIndex(index);
    emit c->activated(index);
}

inline std::string Text(CWnd& dlg, int id) {
    CString s;
    dlg.GetDlgItemText(id, s);
    return Utf8(s);
}

inline bool Checked(CWnd& dlg, int id) {
    auto* button = static_cast<CButton*>(dlg.GetDlgItem(id));
    return button && button->GetCheck() == BST_CHECKED;
}

inline bool Enabled(CWnd& dlg, int id) {
    CWnd* w = dlg.GetDlgItem(id);
    return w && w->IsWindowEnabled();
}

// Where the pictures go: screens/<name>.png in the test's working folder (its build folder).
inline std::string ScreenshotPath(const char* name) {
    EXPECT_EQ(std::system("mkdir -p screens"), 0);
    return std::string("screens/") + name + ".png";
}

// A picture of the window as it stands.
inline std::string Screenshot(CWnd& window, const char* name) {
    const std::string path = ScreenshotPath(name);
    EXPECT_TRUE(AfxSaveWindowImage(&window, path.c_str())) << path;
    return path;
}

} // namespace dialogtest
