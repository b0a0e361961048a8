// The ink of a glyph cut out of a picture, and the shapes that text drawing must keep: two bars
// of "=", the crossing strokes of "+", the one bar of "−", the crossbar of "t", pieces that
// stay whole.
#pragma once
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace glyph_shapes {

// The black pixels of one cell of a picture, cropped to their box.
struct Glyph {
    int w = 0, h = 0;
    std::vector<std::string> rows; // '#' ink, '.' white

    bool ink(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && rows[y][x] == '#'; }
    // Runs of ink along a row (across x) or a column (across y): first and last index.
    std::vector<std::pair<int, int>> runs(bool row, int at) const {
        std::vector<std::pair<int, int>> r;
        const int n = row ? w : h;
        for (int i = 0; i < n; ++i) {
            if (!(row ? ink(i, at) : ink(at, i))) continue;
            if (!r.empty() && r.back().second == i - 1)
                r.back().second = i;
            else
                r.push_back({i, i});
        }
        return r;
    }
    int widestRun(bool row, int at) const {
        int best = 0;
        for (auto [a, b] : runs(row, at)) best = std::max(best, b - a + 1);
        return best;
    }
    // Pieces of ink that touch at an edge or a corner.
    int components() const {
        std::vector<int> seen((size_t)(w * h), 0);
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!ink(x, y) || seen[(size_t)(y * w + x)]) continue;
                ++n;
                std::vector<std::pair<int, int>> stack{{x, y}};
                seen[(size_t)(y * w + x)] = 1;
                while (!stack.empty()) {
                    auto [cx, cy] = stack.back();
                    stack.pop_back();
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (ink(cx + dx, cy + dy) && !seen[(size_t)((cy + dy) * w + cx + dx)]) {
                                seen[(size_t)((cy + dy) * w + cx + dx)] = 1;
                                stack.push_back({cx + dx, cy + dy});
                            }
                }
            }
        return n;
    }
    std::string picture() const {
        std::string s;
        for (const std::string& r : rows) s += r + "\n";
        return s;
    }
};

inline Glyph Crop(const QImage& img, const QRect& cell) {
    QRect box;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == 0) box |= QRect(x, y, 1, 1);
    Glyph g;
    g.w = box.width(), g.h = box.height();
    for (int y = box.top(); y <= box.bottom() && !box.isEmpty(); ++y) {
        std::string r;
        for (int x = box.left(); x <= box.right(); ++x) r += (img.pixel(x, y) & 0xFFFFFF) == 0 ? '#' : '.';
        g.rows.push_back(r);
    }
    return g;
}

// "=": two bars, apart in every column of its middle.
inline void TwoBars(const Glyph& g) {
    EXPECT_EQ(g.components(), 2);
    for (int x = g.w / 4; x < g.w - g.w / 4; ++x) EXPECT_EQ(g.runs(false, x).size(), 2u) << "column " << x;
}

// "+": an upright across the whole height crossing a bar across the whole width.
inline void Cross(const Glyph& g) {
    EXPECT_EQ(g.components(), 1);
    int c = 0, r = 0;
    for (int x = 0; x < g.w; ++x)
        if (g.widestRun(false, x) > g.widestRun(false, c)) c = x;
    for (int y = 0; y < g.h; ++y)
        if (g.widestRun(true, y) > g.widestRun(true, r)) r = y;
    EXPECT_GE(g.widestRun(false, c), g.h - 1);
    EXPECT_GE(g.widestRun(true, r), g.w - 1);
    EXPECT_GT(r, 0);
    EXPECT_LT(r, g.h - 1); // the upright goes on above and below the bar
    EXPECT_GT(c, 0);
    EXPECT_LT(c, g.w - 1); // and the bar on both sides of the upright
}

// "−": one solid bar.
inline void OneBar(const Glyph& g) {
    EXPECT_EQ(g.components(), 1);
    EXPECT_LE(g.h, 3);
    for (int x = 0; x < g.w; ++x) EXPECT_EQ(g.runs(false, x).size(), 1u) << "column " << x;
}

// "t": in one piece, with a crossbar wider than its stem. A thin bar of a slanted letter may
// step between two rows, so the bar is the ink of two rows together.
inline void CrossedStem(const Glyph& g) {
    EXPECT_EQ(g.components(), 1);
    int bar = 0, stem = g.w;
    for (int y = 0; y + 1 < g.h / 2 + 1; ++y) {
        int left = g.w, right = -1;
        for (int x = 0; x < g.w; ++x)
            if (g.ink(x, y) || g.ink(x, y + 1)) left = std::min(left, x), right = std::max(right, x);
        bar = std::max(bar, right - left + 1);
    }
    for (int y = g.h / 2; y < g.h * 3 / 4; ++y) stem = std::min(stem, g.widestRun(true, y));
    EXPECT_GE(bar, stem + 2);
}

// "A": in one piece, standing on two legs.
inline void TwoLegs(const Glyph& g) {
    EXPECT_EQ(g.components(), 1);
    EXPECT_EQ(g.runs(true, g.h - 2).size(), 2u);
}

// "x": in one piece.
inline void Whole(const Glyph& g) {
    EXPECT_EQ(g.components(), 1);
}

} // namespace glyph_shapes
