/*
 * Builds circles, boxes, lines and curves on their own, with no world or step around them, and
 * checks their geometry against values worked out by hand. Each test makes fresh shapes, changes
 * them through their methods or public fields and reads the results back, so the tests share no
 * state and can run in any order. A line has its derived values from construction on, while a
 * curve's bounds are asked for with ComputeBounds once its segments are in.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics/BoxShape.h"
#include "physics/CircleShape.h"
#include "physics/CurveShape.h"
#include "physics/LineShape.h"

TEST(CircleShapeTest, ResizeKeepsRadiusAtLeastOneAndContainsIsStrict) {
    CircleShape circle;
    circle.m_radius = 5.0f;
    EXPECT_TRUE(circle.ContainsPoint(Vector4(4.9f, 0.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(circle.ContainsPoint(Vector4(5.0f, 0.0f, 0.0f, 0.0f)));
    circle.Resize(-10.0f, 0.0f);
    EXPECT_FLOAT_EQ(circle.m_radius, 1.0f);
    EXPECT_FLOAT_EQ(circle.GetWidth(), 2.0f);
}

TEST(BoxShapeTest, ResizeAndRotateTables) {
    BoxShape box;
    box.m_halfWidth = 2.0f;
    box.m_halfHeight = 2.0f;
    box.Resize(-5.0f, -5.0f);
    EXPECT_FLOAT_EQ(box.m_halfWidth, 1.0f);
    EXPECT_FLOAT_EQ(box.m_halfHeight, 1.0f);

    struct Row {
        float start, turn, expected;
    };
    // One wrap at most: a turn above 360 can leave the angle above 360.
    const Row rows[] = {{350.0f, 30.0f, 20.0f}, {10.0f, -30.0f, 340.0f}, {0.0f, 800.0f, 440.0f}, {0.0f, 90.0f, 90.0f}};
    // 350 + 30 = 380 wraps down to 20, 10 - 30 = -20 wraps up to 340, and 800 loses 360 once to
    // give 440.
    for (const Row& row : rows) {
        box.m_angle = row.start;
        box.Rotate(row.turn);
        EXPECT_FLOAT_EQ(box.m_angle, row.expected) << row.start << " + " << row.turn;
    }
}

TEST(BoxShapeTest, ContainsPointWithMarginAndAngle) {
    BoxShape box;
    box.m_halfWidth = 10.0f;
    box.m_halfHeight = 2.0f;
    EXPECT_TRUE(box.ContainsPoint(Vector4(10.9f, 0.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(box.ContainsPoint(Vector4(11.5f, 0.0f, 0.0f, 0.0f)));
    // Setting the field is enough: ContainsPoint reads the angle, in degrees, when asked. The long
    // half of 10 now lies along y, so 9 up is inside and 9 across is outside.
    box.m_angle = 90.0f;
    EXPECT_TRUE(box.ContainsPoint(Vector4(0.0f, 9.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(box.ContainsPoint(Vector4(9.0f, 0.0f, 0.0f, 0.0f)));
}

TEST(LineShapeTest, DerivedValuesTable) {
    struct Row {
        Vector3 begin, end, direction, normal, midpoint;
        float slope, offset, length;
    };
    // The direction runs from end to begin and the normal is (direction.y, -direction.x), so
    // swapping the ends flips the side the line faces. For (3, 4) to (0, 0) the length is 5, the
    // direction (0.6, 0.8) and the normal (0.8, -0.6). The vertical first row expects a slope of
    // 2, a finite number where dy / dx would divide by zero.
    const Row rows[] = {
        {{0, 10, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 5, 0}, 2.0f, 0.0f, 10.0f},
        {{0, 0, 0}, {10, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {5, 0, 0}, 0.0f, 0.0f, 10.0f},
        {{0, 5, 0}, {10, 5, 0}, {-1, 0, 0}, {0, 1, 0}, {5, 5, 0}, 0.0f, 5.0f, 10.0f},
        {{3, 4, 0}, {0, 0, 0}, {0.6f, 0.8f, 0}, {0.8f, -0.6f, 0}, {1.5f, 2, 0}, 4.0f / 3.0f, 0.0f, 5.0f},
    };
    for (const Row& row : rows) {
        LineShape line(row.begin, row.end);
        EXPECT_NEAR(line.m_direction.x, row.direction.x, 1e-6f);
        EXPECT_NEAR(line.m_direction.y, row.direction.y, 1e-6f);
        EXPECT_NEAR(line.m_normal.x, row.normal.x, 1e-6f);
        EXPECT_NEAR(line.m_normal.y, row.normal.y, 1e-6f);
        EXPECT_FLOAT_EQ(line.m_normal.z, 0.0f);
        EXPECT_NEAR(line.m_slope, row.slope, 1e-6f);
        EXPECT_NEAR(line.m_planeOffset, row.offset, 1e-5f);
        EXPECT_FLOAT_EQ(line.m_length, row.length);
        EXPECT_TRUE(line.m_midpoint == row.midpoint);
        Vector4 position = line.GetPosition();
        EXPECT_TRUE(position == Vector4(row.midpoint.x, row.midpoint.y, row.midpoint.z, 0.0f));
        // The stored field stays where it was built; only GetPosition moves.
        EXPECT_TRUE(line.m_position == Vector4());
    }
}

TEST(LineShapeTest, ZeroLengthLineGivesNoNaNAndTouchesNothing) {
    LineShape line(Vector3(4, 4, 0), Vector3(4, 4, 0));
    EXPECT_FLOAT_EQ(line.m_length, 0.0f);
    EXPECT_TRUE(std::isfinite(line.m_slope));
    EXPECT_TRUE(line.m_normal == Vector3());
    EXPECT_FALSE(line.ContainsPoint(Vector4(4, 4, 0, 0)));
    // A zero normal gives every point a distance of 0 along it, so a check of that distance alone
    // would accept even this point, 96 units away.
    EXPECT_FALSE(line.ContainsPoint(Vector4(100, 4, 0, 0)));
}

TEST(LineShapeTest, MoveRotateAndContains) {
    LineShape line(Vector3(-10, 0, 0), Vector3(10, 0, 0));
    EXPECT_TRUE(line.ContainsPoint(Vector4(0, 0.5f, 0, 0)));
    EXPECT_FALSE(line.ContainsPoint(Vector4(0, 1.5f, 0, 0)));
    line.Move(0, 5, 0);
    EXPECT_FLOAT_EQ(line.m_midpoint.y, 5.0f);
    EXPECT_FLOAT_EQ(line.m_planeOffset, 5.0f);
    // The turn is about the midpoint (0, 5): begin (-10, 5) goes to (0, -5) and end to (0, 15). It
    // goes into the end points, so m_angle stays 0.
    line.Rotate(90.0f);
    EXPECT_NEAR(line.m_begin.x, 0.0f, 1e-4f);
    EXPECT_NEAR(line.m_begin.y, -5.0f, 1e-4f);
    EXPECT_NEAR(line.m_end.y, 15.0f, 1e-4f);
    EXPECT_FLOAT_EQ(line.m_angle, 0.0f);
}

namespace {

// A straight segment along x whose parameter is x / 10000.
BezierSegment StraightSegment(float x0, float x1) {
    // Control points at even thirds make x linear in the parameter; other spacing would draw the
    // same line but shift the parameters expected below.
    float third = (x1 - x0) / 3.0f;
    return BezierSegment(Vector3(x0, 0, 0), Vector3(x0 + third, 0, 0), Vector3(x0 + 2 * third, 0, 0),
                         Vector3(x1, 0, 0));
}

}  // namespace

TEST(CurveShapeTest, SegmentsControlPointsAndBounds) {
    CurveShape curve;
    curve.AddSegment(StraightSegment(0, 300));
    curve.AddSegment(BezierSegment(Vector3(300, 0, -5), Vector3(400, 100, -5), Vector3(500, 100, -5),
                                   Vector3(600, 0, -5)));
    // Four points for the first segment and three for the second, whose start is the shared joint.
    EXPECT_EQ(curve.m_controlPoints.size(), 7u);
    curve.ComputeBounds(true);
    EXPECT_FLOAT_EQ(curve.m_halfWidth, 300.0f);
    // The bounds enclose the control points, up to y = 100, not the curve itself, which peaks at
    // 75.
    EXPECT_FLOAT_EQ(curve.m_halfHeight, 50.0f);
    EXPECT_FLOAT_EQ(curve.m_position.x, 300.0f);
    EXPECT_FLOAT_EQ(curve.m_position.y, 50.0f);
    EXPECT_FALSE(curve.ContainsPoint(Vector4(300, 50, 0, 0)));

    curve.Clear();
    EXPECT_TRUE(curve.m_controlPoints.empty());
    // A position other than zero shows that ComputeBounds itself resets it on an empty curve.
    curve.m_position = Vector4(1, 2, 3, 4);
    curve.ComputeBounds(false);
    EXPECT_TRUE(curve.m_position == Vector4());
}

TEST(CurveShapeTest, ClosestSegmentEndRules) {
    CurveShape curve;
    curve.AddSegment(StraightSegment(-10000, 0));
    curve.AddSegment(StraightSegment(0, 10000));
    float t = -1.0f;
    // At t = 0.9995 the answer is 2, one past the last index, while 0.998 still gives 1; before
    // the start it is -1. Callers must check for both before indexing m_segments.
    EXPECT_EQ(curve.FindClosestSegment(Vector3(9995, 10, 0), t, true), 2);
    EXPECT_NEAR(t, 0.9995f, 2e-4f);
    EXPECT_EQ(curve.FindClosestSegment(Vector3(9980, 10, 0), t, true), 1);
    EXPECT_EQ(curve.FindClosestSegment(Vector3(-10000, 10, 0), t, false), -1);
    EXPECT_EQ(curve.FindClosestSegment(Vector3(-9000, 10, 0), t, false), 0);
}

TEST(CurveShapeTest, EmptyCurveAnswersNoSegment) {
    CurveShape curve;
    float t = 0.5f;
    EXPECT_EQ(curve.FindClosestSegment(Vector3(1, 2, 3), t, true), CurveShape::kNoSegment);
    EXPECT_EQ(curve.FindClosestSegment(Vector3(1, 2, 3), t, false), CurveShape::kNoSegment);
    // The parameter is overwritten even when there is no segment, so the 0.5 passed in is lost.
    EXPECT_FLOAT_EQ(t, 0.0f);
}

TEST(CurveShapeTest, RotateTurnsAboutThePositionAndCopyAppends) {
    CurveShape curve;
    curve.AddSegment(StraightSegment(-100, 100));
    curve.ComputeBounds(true);
    curve.Rotate(90.0f);
    // Rotate refreshes the bounds without another ComputeBounds: the half extents swap from 100 by
    // 0 to 0 by 100.
    EXPECT_NEAR(curve.m_halfWidth, 0.0f, 1e-3f);
    EXPECT_NEAR(curve.m_halfHeight, 100.0f, 1e-3f);
    EXPECT_EQ(curve.m_controlPoints.size(), 4u);

    CurveShape copy;
    copy.CopyFrom(curve);
    copy.CopyFrom(curve);
    EXPECT_EQ(copy.m_segments.size(), 2u);
    // The second copy adds three points, 4 + 3 = 7, although its start does not meet the first
    // copy's end.
    EXPECT_EQ(copy.m_controlPoints.size(), 7u);
}
