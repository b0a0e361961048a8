// What the figure editor's dialog tests share beyond the common dialog helpers: the focused
// control, the latest message box, and pictures of message boxes through the real services.
#pragma once
#include "tests/gui/DialogTestUtil.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace dialogtest {

inline int FocusId() {
    CWnd* focus = CWnd::GetFocus();
    return focus ? focus->GetDlgCtrlID() : 0;
}

inline bool Shown(CWnd& d, int id) {
    CWnd* w = d.GetDlgItem(id);
    return w && w->IsWindowVisible();
}

inline const CScriptedUiServices::CRequest* LastBox(CScriptedUiServices& ui) {
    return ui.Last(CScriptedUiServices::CRequest::MessageBox);
}

// Shows the message box that the dialog asked for through the real services and takes its picture.
inline void ScreenshotBox(const CString& text, const CString& caption, const char* name) {
    const std::string path = ScreenshotPath(name);
    bool saved = false;
    QTimer::singleShot(0, [&]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        saved = box->grab().save(QString::fromStdString(path));
        box->buttons().front()->click();
    });
    AfxGetQtUiServices()->MessageBox(nullptr, text, caption, MB_OK);
    EXPECT_TRUE(saved) << path;
}

} // namespace dialogtest
