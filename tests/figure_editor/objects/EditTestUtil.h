// The editing tests' set-up: figures over a box of the test's choosing, a view that counts the
// repaint requests a figure makes, a document that counts its modified marks, and the modifier
// keys held down as a test says.
#pragma once
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/objects/DrawObj.h"
#include "figure_editor/objects/FigureKeys.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "platform/afxwin/WinUser.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const POINT& p) {
    return os << "(" << p.x << ", " << p.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const SIZE& s) {
    return os << s.cx << " x " << s.cy;
}
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

namespace edit_test {

// An upright figure of a group and subkind over (l, t)-(r, b), drawn by method howto.
inline std::unique_ptr<CDrawObj> MakeBox(int group, int subkind, int l, int t, int r, int b, int howto = 1) {
    const CRect box(l, t, r, b);
    std::unique_ptr<CDrawObj> obj;
    if (group == kGroupPolygons && subkind == 8)
        obj.reset(new CDrawPoly(box, CPoint(l, t), CPoint(r, t), CPoint(l, b), CPoint(r, b)));
    else
        obj.reset(new CDrawRect(box, CPoint(l, t), CPoint(r, t), CPoint(l, b), CPoint(r, b)));
    obj->m_nGroup = group;
    obj->m_nSubkind = subkind;
    obj->m_nHowto = howto;
    return obj;
}

// A line from TL to BR of its box.
inline std::unique_ptr<CDrawObj> MakeLine(int l, int t, int r, int b, int subkind = 1) {
    auto line = MakeBox(kGroupLines, subkind, l, t, r, b);
    line->m_nStHandle = 1;
    line->m_nEdHandle = 5;
    return line;
}

inline CRect Box(const CDrawObj& o) {
    return CRect(o.m_ptTopLeft.x, o.m_ptTopLeft.y, o.m_ptBottomRight.x, o.m_ptBottomRight.y);
}

// Both diagonal corners and the other two of an upright box.
inline void ExpectUpright(const CDrawObj& o, const CRect& r) {
    EXPECT_EQ(o.m_ptTopLeft, CPoint(r.left, r.top));
    EXPECT_EQ(o.m_ptTopRight, CPoint(r.right, r.top));
    EXPECT_EQ(o.m_ptBottomLeft, CPoint(r.left, r.bottom));
    EXPECT_EQ(o.m_ptBottomRight, CPoint(r.right, r.bottom));
}

// The view's two repaint requests, counted.
class CCountingGorvanView : public CGorvanView {
public:
    void InvalidateObject(CDrawObj*) override { ++m_nObject; }
    void InvalidateClient() override { ++m_nClient; }
    int m_nObject = 0;
    int m_nClient = 0;
};

// A document that counts its modified marks and the figure repaints it sends its views.
class CCountingDoc : public CGorvanDoc {
public:
    void SetModifiedFlag(BOOL bModified = TRUE) override {
        if (bModified) ++m_nModified;
        CGorvanDoc::SetModifiedFlag(bModified);
    }
    int m_nModified = 0;
};

class CHintView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM lHint, CObject*) override {
        if (lHint == 1) ++m_nHints;
    }
    int m_nHints = 0;
};

// A document with a hint-counting view and a counting figure view; the figures the test adds
// belong to the document.
struct EditDoc {
    EditDoc() {
        doc.m_bAutoDelete = FALSE;
        doc.AddView(&hints);
        doc.AddView(&view);
    }
    ~EditDoc() {
        doc.RemoveView(&view);
        doc.RemoveView(&hints);
    }
    // Adds the figure and forgets what that counted.
    CDrawObj* Add(std::unique_ptr<CDrawObj> obj) {
        CDrawObj* p = obj.release();
        doc.Add(p);
        Reset();
        return p;
    }
    void Reset() {
        doc.m_nModified = 0;
        hints.m_nHints = 0;
        view.m_nObject = view.m_nClient = 0;
    }
    CCountingDoc doc;
    CHintView hints;
    CCountingGorvanView view;
};

// The modifier keys the figures read while it lives.
class HeldKeys {
public:
    explicit HeldKeys(bool shift, bool ctrl = false) {
        s_shift = shift;
        s_ctrl = ctrl;
        SetFigureKeyState(&State);
    }
    ~HeldKeys() { SetFigureKeyState(nullptr); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;
    static void Set(bool shift, bool ctrl = false) {
        s_shift = shift;
        s_ctrl = ctrl;
    }

private:
    static SHORT State(int vk) {
        const bool down = (vk == VK_SHIFT && s_shift) || (vk == VK_CONTROL && s_ctrl);
        return down ? (SHORT)0x8000 : 0;
    }
    static inline bool s_shift = false;
    static inline bool s_ctrl = false;
};

} // namespace edit_test
