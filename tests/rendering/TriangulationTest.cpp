/*
 * Checks the ear clipping of flat outlines and the winding step that comes before it. Triangulate
 * uses up a list of point indices and writes three indices for each triangle; it needs
 * counter-clockwise order, which MakeCounterClockwise provides. Small outlines are compared with
 * exact index lists, larger ones by their triangle count, and the L shape by its area as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "rendering/Triangulation.h"

namespace {

std::vector<uint32_t> TriangulateAll(const std::vector<Vector3>& points) {
    std::vector<uint32_t> remaining(points.size());
    std::iota(remaining.begin(), remaining.end(), 0u);
    std::vector<uint32_t> output;
    Triangulate(remaining, output, points);
    // The list must end up empty even for outlines that give no triangles. This is EXPECT because
    // a fatal check cannot be used in a function that returns a value.
    EXPECT_TRUE(remaining.empty());
    return output;
}

float Area(const std::vector<Vector3>& points, const std::vector<uint32_t>& triangles) {
    float area = 0.0f;
    // Written as t + 2 < size because size - 2 would wrap round for an empty list.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector3& a = points[triangles[t]];
        const Vector3& b = points[triangles[t + 1]];
        const Vector3& c = points[triangles[t + 2]];
        // The area is signed, so a triangle with flipped winding lowers the sum and shows up in
        // the comparison.
        area += 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    return area;
}

}  // namespace

TEST(Triangulation, SmallOutlinesClipAsDocumented) {
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        std::vector<uint32_t> triangles;
    };
    // In the second case triangle 0, 1, 2 lies along the bottom edge with area 0, and the other
    // two cover the square. A single point comes back as one index three times, while a clockwise
    // triangle has no corner that can be clipped.
    const Case cases[] = {
        {"counter-clockwise square", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {0, 1, 2, 0, 2, 3}},
        // The point on the bottom edge makes a straight corner, clipped like a convex one.
        {"square with a point on an edge",
         {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
         {0, 1, 2, 0, 2, 3, 0, 3, 4}},
        {"one point", {{3, 4, 0}}, {0, 0, 0}},
        {"two points", {{0, 0, 0}, {1, 0, 0}}, {}},
        {"clockwise triangle", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}},
        {"no points", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(TriangulateAll(c.points), c.triangles) << c.what;
}

TEST(Triangulation, MakeCounterClockwiseReversesOnlyNegativeArea) {
    std::vector<Vector3> ccw = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    std::vector<Vector3> cw(ccw.rbegin(), ccw.rend());
    EXPECT_EQ(MakeCounterClockwise(ccw), ccw);
    // The whole list is turned round, so the result starts at the old last point.
    EXPECT_EQ(MakeCounterClockwise(cw), ccw);
    std::vector<Vector3> flat = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(MakeCounterClockwise(flat), flat);
}

TEST(Triangulation, ConcaveLShapeFillsExactlyItsArea) {
    // An L of area 3 x 1 + 1 x 2 = 5, both windings after MakeCounterClockwise.
    std::vector<Vector3> l = {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
    for (bool clockwise : {false, true}) {
        std::vector<Vector3> outline = l;
        if (clockwise) outline.assign(l.rbegin(), l.rend());
        std::vector<Vector3> points = MakeCounterClockwise(outline);
        std::vector<uint32_t> triangles = TriangulateAll(points);
        // Six points give 6 - 2 = 4 triangles. The corner at (1, 1) turns inward, and clipping it
        // would cover ground outside the L.
        EXPECT_EQ(triangles.size(), 12u);
        EXPECT_NEAR(Area(points, triangles), 5.0f, 1e-5f);
    }
}

TEST(Triangulation, ManyPointCircleFillsWithNTwoTriangles) {
    std::vector<Vector3> circle;
    const int n = 200;
    for (int i = 0; i < n; ++i) {
        // The float comes first, so i / n is not an integer division. The loop stops before n, so
        // the first point is not repeated.
        float a = 6.2831853f * i / n;
        circle.push_back({100.0f * std::cos(a), 100.0f * std::sin(a), 0.0f});
    }
    std::vector<uint32_t> triangles = TriangulateAll(circle);
    EXPECT_EQ(triangles.size(), 3u * (n - 2));
}
