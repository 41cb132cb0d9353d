/*
 * Checks the overlap and intersection helpers mostly at their borders, where it matters whether
 * touching counts.
 */
#include "engine/Geometry.h"

#include <gtest/gtest.h>

TEST(GeometryTest, SmallTestsTable) {
    // The margin of 1 extends the half width of 10 to 11, and a point exactly on that edge is
    // inside.
    EXPECT_TRUE(PointInOrientedBox(Vector4(11, 0, 0, 0), 1.0f, Vector4(), 10, 2, 0));
    EXPECT_FALSE(PointInOrientedBox(Vector4(11.5f, 0, 0, 0), 1.0f, Vector4(), 10, 2, 0));
    EXPECT_TRUE(PointInOrientedBoxXZ(Vector4(0, 99, 9, 0), 0.0f, Vector4(), 1, 10, 0));
    EXPECT_TRUE(PointInOrientedBoxYZ(Vector4(99, 0, 9, 0), 0.0f, Vector4(), 1, 10, 0));
    EXPECT_TRUE(CircleOverlapsOrientedBox(5, 10, 2, 0, Vector4(14, 0, 0, 0), 0, 0));
    EXPECT_TRUE(CirclesOverlap(5, 5, Vector4(9.9f, 0, 0, 0), Vector3()));
    // Circles that only touch, 5 + 5 = 10 apart, do not overlap, whereas the rectangles below do
    // at that distance.
    EXPECT_FALSE(CirclesOverlap(5, 5, Vector4(10, 0, 0, 0), Vector3()));
    EXPECT_TRUE(RectsOverlap(5, 5, 5, 5, 0, 0, 10, 10));
    EXPECT_FALSE(RectsOverlap(5, 5, 5, 5, 0, 0, 10.5f, 0));

    // A hit lies between 0 and 1, so -7 shows whether t was written.
    float t = -7.0f;
    Vector3 point;
    ASSERT_TRUE(IntersectSegmentPlane(t, point, Vector3(0, 0, 10), Vector3(0, 0, -10), Vector3(), Vector3(0, 0, 1)));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_TRUE(point == Vector3(0, 0, 0));
    // Parallel to the plane: no point, no division by zero.
    t = -7.0f;
    EXPECT_FALSE(IntersectSegmentPlane(t, point, Vector3(0, 0, 10), Vector3(5, 0, 10), Vector3(), Vector3(0, 0, 1)));
    EXPECT_FLOAT_EQ(t, -7.0f);
}
