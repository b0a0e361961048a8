// Small formula trees built in code, and a fixed-metrics device to lay them out on.
#pragma once

#include "model/formula/EditFenced.h"
#include "model/formula/EditFrac.h"
#include "model/formula/EditIntegral.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "model/formula/EditMatrix.h"
#include "model/formula/EditSigma.h"
#include "model/formula/EditSub.h"
#include "model/formula/EditUnderover.h"

#include <string>

// Appends one row: a formula character per unit of the text, closed by a formula line break.
inline void AddRow(CEditMathContainer* pLayout, const std::u16string& text, LONG height = -371) {
    for (char16_t c : text) {
        CEditMathChar* pChar = new CEditMathChar((int)c);
        pChar->m_Layout.lf.lfHeight = height;
        pLayout->AppendChild(pChar);
    }
    CEditMathCR* pCR = new CEditMathCR;
    pCR->m_Layout.lf.lfHeight = height;
    pLayout->AppendChild(pCR);
}

// Appends a node before the row's closing break is added by AddRow-like helpers.
inline void AddNode(CEditMathContainer* pLayout, CEditNode* pNode) {
    pLayout->AppendChild(pNode);
}

// A closing break alone.
inline void CloseRow(CEditMathContainer* pLayout, LONG height = -371) {
    CEditMathCR* pCR = new CEditMathCR;
    pCR->m_Layout.lf.lfHeight = height;
    pLayout->AppendChild(pCR);
}

// A layout whose own font is given the height.
template <class T> T* MakeLayout(LONG height = -371) {
    T* p = new T;
    p->m_Layout.lf.lfHeight = height;
    return p;
}

#include "model/draw/Mapper.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

// Lays formulas out on the fixed-metrics device with one document unit to one device unit:
// a character of height h is h wide and h tall, its ascent is 4/5 of h, its average width h/2.
class FormulaTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dc.Attach(CreateFixedMetricsDC(96));
        m_mapper.SetResolution(2540, 2540, 100);
    }
    void TearDown() override {
        HDC h = m_dc.Detach();
        DeleteDC(h);
    }
    void Lay(CEditNode* pNode, int availWidth = 100000) {
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        ctx.nAvailWidth = ctx.nFullWidth = availWidth;
        ctx.nAvailHeight = 100000;
        pNode->Layout(&m_dc, &m_mapper, &ctx);
    }
    void Place(CEditNode* pNode, int x, int y, int lineAscent, int lineAxis) {
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        ctx.x = x;
        ctx.y = y;
        ctx.nLineAscent = lineAscent;
        ctx.nLineAxis = lineAxis;
        pNode->Arrange(&ctx, 0);
    }
    void Paint(CEditNode* pNode) {
        ClearDCRecords(m_dc.GetSafeHdc());
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        pNode->Draw(&m_dc, &m_mapper, &ctx);
    }
    const std::vector<GdiRecord>& Records() { return GetDCRecords(m_dc.GetSafeHdc()); }
    std::vector<GdiRecord> RecordsOf(GdiRecordKind kind) {
        std::vector<GdiRecord> out;
        for (const GdiRecord& r : Records())
            if (r.kind == kind) out.push_back(r);
        return out;
    }

    CDC m_dc;
    CEditMapper m_mapper;
};

#define EXPECT_MEASURES(node, w, h, a, c)                                                                    \
    do {                                                                                                     \
        const EDIT_LAYOUT_INFO& l_ = (node)->m_Layout;                                                       \
        EXPECT_EQ(l_.nWidth, w);                                                                             \
        EXPECT_EQ(l_.nHeight, h);                                                                            \
        EXPECT_EQ(l_.nAscent, a);                                                                            \
        EXPECT_EQ(l_.nAxis, c);                                                                              \
    } while (0)

inline RECT Rc(int l, int t, int r, int b) {
    return RECT{l, t, r, b};
}
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator==(const POINT& a, const POINT& b) {
    return a.x == b.x && a.y == b.y;
}
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
inline std::ostream& operator<<(std::ostream& os, const POINT& p) {
    return os << "(" << p.x << "," << p.y << ")";
}
