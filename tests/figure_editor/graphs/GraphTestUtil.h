// Graph records and a recording device for the renderer tests. The fixed-metrics device in
// MM_TEXT records device units, which are the renderer's drawing units.
#pragma once
#include "figure_editor/graphs/ExprParser.h"
#include "figure_editor/graphs/GraphRenderer.h"
#include "figure_editor/graphs/GraphText.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace graph_test {

// The plane of a new graph figure, with other ranges when given.
inline GraphAxis Axis(int minx = -5, int maxx = 5, int miny = -5, int maxy = 5) {
    GraphAxis a;
    InitGraphAxis(a);
    a.minx = minx, a.maxx = maxx, a.miny = miny, a.maxy = maxy;
    return a;
}

// A shown graph of its formulas as the expression dialog stores them.
inline GraphItem Item(int mode, const char* formula1, const char* defmin, const char* defmax,
                      const char* formula2 = nullptr) {
    GraphItem item;
    InitGraphItem(item);
    item.mode = mode;
    item.grpdisp = 1;
    SetBoundText(item.defmin, defmin);
    SetBoundText(item.defmax, defmax);
    SetTypedFormula(item.formula1, formula1);
    CExprParser p1(formula1);
    EXPECT_TRUE(p1.Check()) << formula1;
    SetNormalFormula(item.formuladst1, p1.GetNormalized());
    if (formula2) {
        SetTypedFormula(item.formula2, formula2);
        CExprParser p2(formula2);
        EXPECT_TRUE(p2.Check()) << formula2;
        SetNormalFormula(item.formuladst2, p2.GetNormalized());
    }
    return item;
}
inline GraphItem Explicit(const char* f) {
    return Item(kGraphExplicit, f, "-Inf", "Inf");
}

// A fixed-metrics context that records what is drawn on it.
struct RecordingDC {
    CDC dc;
    RecordingDC() { dc.Attach(CreateFixedMetricsDC(96)); }
    const std::vector<GdiRecord>& Records() const { return GetDCRecords(dc.m_hDC); }
    void Clear() { ClearDCRecords(dc.m_hDC); }
    std::vector<GdiRecord> Of(GdiRecordKind kind) const {
        std::vector<GdiRecord> v;
        for (const GdiRecord& r : Records())
            if (r.kind == kind) v.push_back(r);
        return v;
    }
};

inline std::string Utf8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 0x80 ? (char)c : '?';
    return out;
}

inline bool SamePoint(const POINT& a, int x, int y) {
    return a.x == x && a.y == y;
}

} // namespace graph_test
