// What the label tests share: a shown top window with a label's edit window in it, the label
// fonts as start-up sets them, and short texts of the edited tree.
#pragma once
#include "figure_editor/labels/FormulaLabelCtrl.h"
#include "model/core/Switches.h"
#include "model/draw/ImmContextProvider.h"
#include "model/edit/EditNode.h"
#include "model/edit/NodeCodes.h"
#include "model/figure/LabelFonts.h"
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QString>

#include <string>

namespace label_test {

inline CEditNode* Formula(CFormulaLabelCtrl& c) {
    return c.m_root.GetChildCount() > 0 ? c.m_root.GetEditChild(0) : nullptr;
}

inline std::string Text(const CStringW& s) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(s.GetString()), s.GetLength()).toStdString();
}

// A node as a short text: a formula line break "/", a character its text, a layout its class
// name without "CEdit" with its children in brackets.
inline std::string Sig(CQMXMLNode* n) {
    if (!n) return "?";
    const DWORD type = (DWORD)n->GetType();
    if (type == NodeCode::EditMathCR) return "/";
    if (type & NodeBits::Character) return Text(n->GetText());
    std::string s = std::string(n->GetRuntimeClass()->m_lpszClassName).substr(5) + "[";
    for (int i = 0; i < n->GetChildCount(); ++i) s += Sig(n->GetChildAt(i));
    return s + "]";
}

// The formula's row, without the formula's own brackets.
inline std::string Row(CFormulaLabelCtrl& c) {
    CEditNode* f = Formula(c);
    std::string s;
    for (int i = 0; f && i < f->GetChildCount(); ++i) s += Sig(f->GetChildAt(i));
    return s;
}

// Child indices from the formula down to the node, "2.1"; "" for the formula, "-" outside it.
inline std::string Path(CFormulaLabelCtrl& c, CQMXMLNode* n) {
    std::string p;
    CQMXMLNode* f = Formula(c);
    while (n && n != f) {
        CQMXMLNode* parent = n->GetParent();
        if (!parent) return "-";
        int i = 0;
        while (i < parent->GetChildCount() && parent->GetChildAt(i) != n) ++i;
        p = std::to_string(i) + (p.empty() ? "" : "." + p);
        n = parent;
    }
    return n ? p : "-";
}

class LabelTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        UseWideTextOut = 0;
        StartLabelFonts();
        SetImeContextProvider(GetImmContextProvider());
        ASSERT_TRUE(top.CreateEx(0, "QmLabelTop", "label", WS_OVERLAPPEDWINDOW, 0, 0, 420, 200, nullptr, nullptr));
        top.ShowWindow(SW_SHOW);
        Open(ctrl);
    }
    void TearDown() override {
        for (CFormulaLabelCtrl* c : {&ctrl, &other})
            if (c->GetSafeHwnd()) c->DestroyWindow();
        if (top.GetSafeHwnd()) top.DestroyWindow();
        SetImeContextProvider(nullptr);
        AfxTest::TearDown();
    }
    // Opened as a tool opens a label: created over its box, loaded, focused.
    void Open(CFormulaLabelCtrl& c, const char* xml = "", CRect box = CRect(10, 10, 400, 90)) {
        ASSERT_TRUE(c.Create(box, &top, 1));
        c.SetMathXml(xml);
        c.SetFocus();
        AfxPumpMessages();
    }
    QWidget* W(CFormulaLabelCtrl& c) { return c.GetWidget(); }
    QWidget* W() { return ctrl.GetWidget(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(W(), key, mods); }
    void Type(const char* ascii) { QTest::keyClicks(W(), ascii); }
    std::string CaretPath() { return Path(ctrl, ctrl.m_caret.m_pNode); }
    // The middle of a node in client pixels.
    QPoint Center(CEditNode* n) {
        const RECT& r = n->m_Layout.rcNode;
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ctrl.DocToClient(&p);
        return QPoint(p.x, p.y);
    }

    // A press at `from` and a release at `to`, the release sent from within the band's own loop.
    void Drag(QPoint from, QPoint to, QWidget* w = nullptr) {
        if (!w) w = W();
        QTimer::singleShot(0, w, [w, to]() {
            QTest::mouseMove(w, to);
            QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to);
        });
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
        AfxPumpMessages();
    }

    CWnd top;
    CFormulaLabelCtrl ctrl, other;
};

} // namespace label_test
