/*
 * Checks the geometry of PolygonShape directly, with no engine or physics step. The tests build an
 * outline by adding points in order and then closing it, which yields the edges, their normals and
 * the centre that later queries and edits rely on. Most start from one 100 by 100 square, so
 * expected numbers can be worked out by hand. Each test owns its polygons and shares only the
 * constant point lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/PolygonShape.h"

namespace {

// The fix flag goes to Close, so it has no effect when close is false.
PolygonShape MakePolygon(const std::vector<Vector3>& points, bool close = true, bool fix = true) {
    PolygonShape polygon;
    for (const Vector3& p : points) polygon.AddPoint(p);
    if (close) polygon.Close(fix);
    return polygon;
}

// This order runs up the left side first, and a fixing Close keeps it; tests that index points or
// edges depend on that.
const std::vector<Vector3> kSquare = {{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}};
const std::vector<Vector3> kSquareOtherWay = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};

}  // namespace

TEST(PolygonShapeTest, CloseWithFixOrientsBothWindingsOutward) {
    PolygonShape kept = MakePolygon(kSquare);
    EXPECT_TRUE(kept.m_points[1] == kSquare[1]);
    // Edge 0 runs from (0,0) to (0,100), the left side, so its outward normal points to -x.
    EXPECT_NEAR(kept.m_edges[0].m_normal.x, -1.0f, 1e-6f);

    PolygonShape reversed = MakePolygon(kSquareOtherWay);
    // The last input point now comes first, which shows the order was reversed to turn the normals
    // outward.
    EXPECT_TRUE(reversed.m_points[0] == kSquareOtherWay[3]);
    for (PolygonShape* polygon : {&kept, &reversed}) {
        EXPECT_EQ(polygon->m_edges.size(), 4u);
        EXPECT_TRUE(polygon->m_closed);
        EXPECT_TRUE(polygon->ContainsPoint(Vector4(50, 50, 0, 0)));
        EXPECT_FALSE(polygon->ContainsPoint(Vector4(150, 50, 0, 0)));
    }
}

TEST(PolygonShapeTest, OpenPathKeepsItsOrder) {
    PolygonShape polygon;
    // Must be set before Close: with it, even a fixing Close leaves this winding alone, where a
    // plain outline would be reversed.
    polygon.m_openPath = 1;
    for (const Vector3& p : kSquareOtherWay) polygon.AddPoint(p);
    polygon.Close(true);
    EXPECT_TRUE(polygon.m_points[0] == kSquareOtherWay[0]);
}

TEST(PolygonShapeTest, ClosingRecentresAndReclosingKeepsThePosition) {
    PolygonShape polygon = MakePolygon(kSquare);
    EXPECT_FLOAT_EQ(polygon.m_position.x, 50.0f);
    EXPECT_FLOAT_EQ(polygon.m_position.y, 50.0f);
    // A value the centre could not produce, so the check after the split would notice a
    // recentring.
    polygon.m_position.x = 7.0f;
    polygon.SplitEdge(polygon.m_edges[0]);
    EXPECT_FLOAT_EQ(polygon.m_position.x, 7.0f);
}

TEST(PolygonShapeTest, SignedDistanceSnapsNearEdgesAndIgnoresFarPoints) {
    PolygonShape polygon = MakePolygon(kSquare);
    struct Row {
        Vector3 point;
        float expected;
    };
    // Distance is negative inside and positive outside. A point 0.05 from the left side snaps to
    // 0, and (200,200), beyond the ends of all four sides, gives the 1e9 sentinel.
    const Row rows[] = {{{0.05f, 50, 0}, 0.0f}, {{200, 200, 0}, 1e9f}, {{50, 10, 0}, -10.0f}, {{-20, 50, 0}, 20.0f}};
    for (const Row& row : rows) EXPECT_NEAR(polygon.SignedDistance(row.point), row.expected, 1e-3f);
    // Geometrically just inside, but its distance snapped to 0 and so does not count as contained.
    EXPECT_FALSE(polygon.ContainsPoint(Vector4(0.05f, 50, 0, 0)));
}

TEST(PolygonShapeTest, OutlineEditing) {
    PolygonShape square = MakePolygon(kSquare);
    // The returned 1 is the index at which the midpoint (0,50) now stands among the points.
    EXPECT_EQ(square.SplitEdge(square.m_edges[0]), 1);
    EXPECT_EQ(square.m_points.size(), 5u);
    EXPECT_EQ(square.m_edges.size(), 5u);
    EXPECT_TRUE(square.m_closed);
    EXPECT_TRUE(square.m_points[1] == Vector3(0, 50, 0));

    LineShape stranger;
    EXPECT_EQ(square.SplitEdge(stranger), -1);

    square.RemovePoint(1);
    EXPECT_EQ(square.m_points.size(), 4u);
    EXPECT_EQ(square.m_edges.size(), 4u);
    // An index past the end is ignored.
    square.RemovePoint(9);
    EXPECT_EQ(square.m_points.size(), 4u);
    // The closing edge's end point is past the last point: nothing to remove.
    square.RemoveEdge(square.m_edges.back());
    EXPECT_EQ(square.m_points.size(), 4u);
    square.RemoveEdge(square.m_edges[0]);
    EXPECT_EQ(square.m_points.size(), 3u);

    PolygonShape triangle = MakePolygon({{0, 0, 0}, {0, 10, 0}, {10, 0, 0}});
    // Three points are the minimum: removing an edge from a triangle changes nothing.
    triangle.RemoveEdge(triangle.m_edges[0]);
    EXPECT_EQ(triangle.m_points.size(), 3u);

    // True asks for the following edge and false for the preceding one, both wrapping round the
    // ends. An edge that is not part of the polygon comes back itself.
    EXPECT_EQ(&triangle.AdjacentEdge(triangle.m_edges.back(), true), &triangle.m_edges[0]);
    EXPECT_EQ(&triangle.AdjacentEdge(triangle.m_edges[0], false), &triangle.m_edges.back());
    EXPECT_EQ(&triangle.AdjacentEdge(stranger, true), &stranger);
}

TEST(PolygonShapeTest, ResizeMovesRotatesAndFindsPoints) {
    PolygonShape polygon = MakePolygon(kSquare);
    // The width grows from 100 to 200 about the centre at x = 50, giving -50 to 150; the zero
    // leaves the height as it was.
    polygon.Resize(1000.0f, 0.0f);
    EXPECT_FLOAT_EQ(polygon.m_points[0].x, -50.0f);
    EXPECT_FLOAT_EQ(polygon.m_points[2].x, 150.0f);
    EXPECT_FLOAT_EQ(polygon.m_points[2].y, 100.0f);
    EXPECT_FLOAT_EQ(polygon.GetWidth(), 200.0f);

    polygon.Move(10, 0, 0);
    EXPECT_FLOAT_EQ(polygon.m_points[0].x, -40.0f);
    EXPECT_FLOAT_EQ(polygon.m_edges[0].m_begin.x, -40.0f);
    // The probe is about 1.41 from the corner (-40,0), so radius 2 finds it and radius 1 does not.
    EXPECT_EQ(polygon.FindPointNear(Vector3(-39, 1, 0), 2.0f), &polygon.m_points[0]);
    EXPECT_EQ(polygon.FindPointNear(Vector3(-39, 1, 0), 1.0f), nullptr);

    polygon.Rotate(90.0f);
    EXPECT_FLOAT_EQ(polygon.m_angle, 90.0f);
    // A quarter turn makes the former width of 200 the height.
    EXPECT_NEAR(polygon.GetHeight(), 200.0f, 1e-3f);
}

TEST(PolygonShapeTest, PerimeterMeasures) {
    PolygonShape polygon = MakePolygon(kSquare);
    EXPECT_TRUE(polygon.PointAtFraction(0.0f) == kSquare[0]);
    // Half of the 400 perimeter is 200: up the left side and along the top to (100,100).
    Vector3 half = polygon.PointAtFraction(0.5f);
    EXPECT_NEAR(half.x, 100.0f, 2.0f);
    EXPECT_NEAR(half.y, 100.0f, 2.0f);
    // 50 of 400 units from the first point is 0.125.
    EXPECT_NEAR(polygon.PerimeterFraction(Vector3(0, 50, 0)), 0.125f, 0.01f);
    // The stretch along the left side is 40; the other way round would be 360.
    EXPECT_NEAR(polygon.PerimeterDistance(Vector3(0, 20, 0), Vector3(0, 60, 0), true), 40.0f, 1.5f);
}

TEST(PolygonShapeTest, DegenerateOutlinesGiveNumbersAndEnd) {
    // Duplicate points and an outline with no extent: no division by a zero
    // perimeter, no endless walk.
    const std::vector<std::vector<Vector3>> outlines = {
        {{5, 5, 0}, {5, 5, 0}, {5, 5, 0}},
        {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}},
        {{3, 3, 0}},
    };
    for (const auto& outline : outlines) {
        PolygonShape polygon = MakePolygon(outline);
        EXPECT_TRUE(std::isfinite(polygon.PerimeterFraction(Vector3(5, 5, 0))));
        Vector3 p = polygon.PointAtFraction(0.5f);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        Vector3 c = polygon.ClosestPointOnEdge(Vector3(1, 1, 0));
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
        EXPECT_TRUE(std::isfinite(polygon.PerimeterDistance(Vector3(0, 0, 0), Vector3(9, 0, 0), false)));
    }
}

TEST(PolygonShapeTest, NearestEdgeIsForgottenWhenTheEdgesChange) {
    PolygonShape polygon = MakePolygon(kSquare);
    // This call also stores the edge it finds, which GetNearestEdge and ClosestPointOnEdge are
    // checked against below.
    ASSERT_NE(polygon.NearestEdge(Vector3(-1, 50, 0)), nullptr);
    // Growing the edge list may move it in memory: the old reference must not
    // be read again.
    for (int i = 0; i < 64; ++i) polygon.AddPoint(Vector3(200.0f + i, 0, 0));
    EXPECT_EQ(polygon.GetNearestEdge(), nullptr);
    // With no edge remembered, a point this far away yields the default vector.
    EXPECT_TRUE(polygon.ClosestPointOnEdge(Vector3(1e6f, 1e6f, 0)) == Vector3());
    polygon.Clear();
    EXPECT_EQ(polygon.NearestEdge(Vector3(0, 0, 0)), nullptr);
    EXPECT_FALSE(polygon.m_closed);
}

TEST(PolygonShapeTest, CopyFromAppendsAndCloses) {
    PolygonShape source = MakePolygon(kSquare);
    PolygonShape copy;
    // The target starts empty and is never closed here; CopyFrom itself leaves it closed with its
    // edges built.
    copy.CopyFrom(source);
    EXPECT_EQ(copy.m_points.size(), 4u);
    EXPECT_EQ(copy.m_edges.size(), 4u);
    EXPECT_TRUE(copy.m_closed);
    EXPECT_TRUE(copy.ContainsPoint(Vector4(50, 50, 0, 0)));
}
