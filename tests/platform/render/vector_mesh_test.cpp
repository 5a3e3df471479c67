// Triangulation of vector shapes and the visible slice of a long vertical layout.
#include "platform/render/vector_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/engine/ui/canvas.h"
#include "platform/render/ui_walk.h"

namespace oru::render {
namespace {

// Sums the unsigned area of every index triple, so a triangle's own winding does not matter.
// Compared with the outline's area, gaps make the sum too small, and overlapping or spilling
// triangles make it too large.
float TrianglesArea(const std::vector<Vec2>& p, const std::vector<std::uint32_t>& t) {
    float a = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        a += std::fabs(SignedArea({p[t[i]], p[t[i + 1]], p[t[i + 2]]}));
    return a;
}

TEST(VectorMesh, ConcavePolygonsFillExactlyTheirAreaInEitherWinding) {
    const std::vector<std::vector<Vec2>> shapes = {
        {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
        {{0, 0}, {1, 0}, {1, 0.3f}, {0.3f, 0.3f}, {0.3f, 1}, {0, 1}},  // an L
        {{0.5f, 0},
         {0.61f, 0.35f},
         {1, 0.38f},
         {0.69f, 0.6f},
         {0.8f, 1},
         {0.5f, 0.75f},
         {0.2f, 1},
         {0.31f, 0.6f},
         {0, 0.38f},
         {0.39f, 0.35f}},                                // a star
        {{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.2f}, {0, 1}},  // a deep notch
    };
    // Each shape is taken by copy because the second pass runs on the same points reversed.
    for (auto s : shapes) {
        for (int pass = 0; pass < 2; ++pass) {
            const auto t = Triangulate(s);
            // A simple polygon of n corners splits into n - 2 triangles: the ten-point star must
            // give 8 triangles, which is 24 indices.
            ASSERT_EQ(t.size(), (s.size() - 2) * 3);
            EXPECT_NEAR(TrianglesArea(s, t), std::fabs(SignedArea(s)), 1e-4f);
            std::reverse(s.begin(), s.end());
        }
    }
}

TEST(VectorMesh, DegenerateAndCrossingOutlinesEndWithoutHanging) {
    EXPECT_TRUE(Triangulate({}).empty());
    EXPECT_TRUE(Triangulate({{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(Triangulate({{0, 0}, {0, 0}, {0, 0}, {0, 0}}).empty());
    EXPECT_TRUE(Triangulate({{0, 0}, {0.5f, 0.5f}, {1, 1}}).empty());  // collinear: no area
    // Repeated points and a closing point equal to the first.
    const std::vector<Vec2> square = {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    // Area is compared here, not the index count, because the count would depend on how the two
    // repeated points are dropped.
    EXPECT_NEAR(TrianglesArea(square, Triangulate(square)), 1, 1e-5f);
    // A bow tie crosses itself: any triangles will do, but the call must return.
    EXPECT_FALSE(Triangulate({{0, 0}, {1, 1}, {1, 0}, {0, 1}}).empty());
    // A corner that is not a number must give no triangles at all.
    EXPECT_TRUE(Triangulate({{0, 0}, {NAN, 1}, {1, 0}}).empty());
}

TEST(VectorMesh, BezierChainsFlattenThroughTheirAnchorsAndClose) {
    // A circle-ish blob of four cubic segments, written both ways: ending on p0 or leaving it implied.
    const float k = 0.5523f * 0.5f;
    // One start anchor plus three points for each of the four segments makes 13 points. Without
    // the last one, 12 remain and the chain has to close itself.
    std::vector<Vec2> closed = {{1, 0.5f},     {1, 0.5f + k}, {0.5f + k, 1}, {0.5f, 1},     {0.5f - k, 1},
                                {0, 0.5f + k}, {0, 0.5f},     {0, 0.5f - k}, {0.5f - k, 0}, {0.5f, 0},
                                {0.5f + k, 0}, {1, 0.5f - k}, {1, 0.5f}};
    const auto a = FlattenBezierChain(closed, 8);
    closed.pop_back();
    const auto b = FlattenBezierChain(closed, 8);
    ASSERT_EQ(a.size(), b.size());
    // Four segments of 8 steps give 32 points, so the end anchor is not repeated in either form.
    EXPECT_EQ(a.size(), 32u);
    // Index 8 is where the second segment starts, so it must be the anchor (0.5, 1) exactly, with
    // no rounding from the curve.
    EXPECT_EQ(a[8].x, 0.5f);
    EXPECT_EQ(a[8].y, 1.0f);
    VectorShape s;
    s.kind = VectorShape::Kind::Bezier;
    s.points = closed;
    const ShapeMesh m = BuildShapeMesh(s);
    // The blob has radius 0.5, an area of about 0.785. A 32-sided polygon inside it covers about
    // 0.780, so the tolerance leaves room for flattening but not for a lost triangle.
    EXPECT_NEAR(TrianglesArea(m.outline, m.triangles), 3.14159f * 0.25f, 0.01f);
    const std::uint64_t before = ShapeHash(s);
    s.points[3].x += 0.01f;
    EXPECT_NE(ShapeHash(s), before);
}

TEST(VisibleRange, MatchesABruteForceScanOfTheRows) {
    VerticalLayout v;
    // The fixed seed gives the same rows and probes on each run.
    std::mt19937 rng(7);
    std::vector<float> heights;
    float y = 8;
    for (int i = 0; i < 500; ++i) {
        const float h = 20 + static_cast<float>(rng() % 200);
        v.childTops.push_back(y);
        v.childIndices.push_back(i);
        heights.push_back(h);
        y += h + 8;
    }
    const float layoutTop = -3000;
    for (int trial = 0; trial < 200; ++trial) {
        // Tops run from 1000 above the layout to far down the list, and windows are 1 to 900 tall.
        const float top = layoutTop + static_cast<float>(rng() % 80000) - 1000,
                    bottom = top + 1 + static_cast<float>(rng() % 900);
        auto [first, last] = VisibleRange(v, layoutTop, top, bottom);
        for (std::size_t i = 0; i < heights.size(); ++i) {
            const float rowTop = layoutTop + v.childTops[i], rowBottom = rowTop + heights[i];
            // Rows that only touch an edge of the window do not count as visible. The range may
            // hold extra rows; only a missing visible one fails.
            const bool visible = rowBottom > top && rowTop < bottom;
            if (visible) {
                EXPECT_TRUE(i >= first && i < last) << i << " in " << top << ".." << bottom;
            }
        }
        // Rows start at least 28 apart (20 high plus a gap of 8), so a window of 900 meets about
        // 33 at the very most. The subtraction is unsigned, so a reversed range would wrap to a
        // huge number and fail too.
        EXPECT_LE(last - first, 40u);  // a screenful, never the whole list
    }
    // A window of no height and a layout of no rows both give the range {0, 0}.
    EXPECT_EQ(VisibleRange(v, 0, 100, 100), (std::pair<std::size_t, std::size_t>{0, 0}));
    EXPECT_EQ(VisibleRange(VerticalLayout{}, 0, 0, 1000), (std::pair<std::size_t, std::size_t>{0, 0}));
}

}  // namespace
}  // namespace oru::render
