// What the layout tests share: pictures in the test's build folder and a look at a sheet's page.
#pragma once
#include "tests/question_search/SearchTestUtil.h"

#include "platform/afxwin/PropertySheet.h"

#include <string>

namespace layouttest {

inline std::string Picture(const char* name) {
    return std::string(QM_LAYOUT_PICTURES) + "/" + name + ".png";
}

inline void Shoot(CWnd& window, const char* name) {
    AfxPumpMessages();
    EXPECT_TRUE(AfxSaveWindowImage(&window, Picture(name).c_str())) << name;
}

// A window's rectangle in its parent's client coordinates.
inline CRect InParent(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    w.GetParent()->ScreenToClient(&r);
    return r;
}

inline CString GetText(CWnd& w) {
    CString s;
    w.GetWindowText(s);
    return s;
}

} // namespace layouttest
