// What the window tests share: a Qt application before the first test, scripted UI services
// and a private registry store for each test, and pictures written into the build folder.
#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/afxwin/AfxWin.h"
#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/ScriptedUiServices.h"

#include <cstdlib>
#include <string>

class AfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("QM_TEST_TMP");
        m_tmp = std::string(tmp && *tmp ? tmp : "/tmp") + "/" +
                ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string cmd = "rm -rf '" + m_tmp + "' && mkdir -p '" + m_tmp + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        setenv("QM_REGISTRY_FILE", (m_tmp + "/registry").c_str(), 1);
        AfxSetUiServices(&ui);
    }
    void TearDown() override {
        AfxSetUiServices(nullptr);
        AfxPumpMessages();
    }
    // A file name in the test's own folder.
    std::string Tmp(const char* name) const { return m_tmp + "/" + name; }

    CScriptedUiServices ui;
    std::string m_tmp;
};

// Opens a new document of a single-document template with the given classes: its frame, shown.
inline CFrameWnd* OpenNewDocument(CWinApp& app, UINT nIDResource, CRuntimeClass* pDoc, CRuntimeClass* pFrame,
                                  CRuntimeClass* pView) {
    app.AddDocTemplate(new CSingleDocTemplate(nIDResource, pDoc, pFrame, pView));
    app.m_nCmdShow = SW_SHOW;
    app.OnFileNew();
    return static_cast<CFrameWnd*>(app.m_pMainWnd);
}

// Types text as key presses that carry it (what an input method's plain characters look like);
// QTest's own typing knows only ASCII.
inline void TypeText(QWidget* w, const QString& s) {
    for (QChar c : s) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// cp932 bytes of a UTF-8 literal.
inline CString Ansi(const char* utf8) {
    return AnsiFromQString(QString::fromUtf8(utf8));
}
inline std::string Utf8(const CString& s) {
    return QStringFromAnsi(s).toStdString();
}
