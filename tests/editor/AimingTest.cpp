#include <gtest/gtest.h>

#include <cmath>

#include "editor/Aiming.h"

namespace {

struct AimCase {
    Vector3 to;
    AimTurn turn;
    Vector3 expected;
};

}  // namespace

TEST(AimingTest, TurnsTheLineTowardThePointAsAsked) {
    const Vector3 from(100.0f, 50.0f, -200.0f);
    const AimCase cases[] = {
        // Cursor to the right: a pod stands up, a launch pole points down.
        {{300.0f, 50.0f, -200.0f}, AimTurn::CounterClockwise, {0.0f, 1.0f, 0.0f}},
        {{300.0f, 50.0f, -200.0f}, AimTurn::Clockwise, {0.0f, -1.0f, 0.0f}},
        {{300.0f, 50.0f, -200.0f}, AimTurn::None, {1.0f, 0.0f, 0.0f}},
        // Cursor above: a pod leans left, a pole right.
        {{100.0f, 80.0f, -200.0f}, AimTurn::CounterClockwise, {-1.0f, 0.0f, 0.0f}},
        {{100.0f, 80.0f, -200.0f}, AimTurn::Clockwise, {1.0f, 0.0f, 0.0f}},
        // Along the diagonal the answer is a unit vector.
        {{103.0f, 54.0f, -200.0f}, AimTurn::None, {0.6f, 0.8f, 0.0f}},
    };
    for (const AimCase& c : cases) {
        Vector3 out(9.0f, 9.0f, 9.0f);
        ASSERT_TRUE(AimToward(from, c.to, c.turn, out));
        EXPECT_NEAR(out.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(out.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(out.z, c.expected.z, 1e-6f);
    }
}

TEST(AimingTest, APointOnThePositionGivesNoDirectionAndKeepsTheOldOne) {
    const Vector3 from(100.0f, 50.0f, -200.0f);
    for (AimTurn turn : {AimTurn::None, AimTurn::Clockwise, AimTurn::CounterClockwise}) {
        Vector3 out(0.0f, 1.0f, 0.0f);
        EXPECT_FALSE(AimToward(from, from, turn, out));
        EXPECT_EQ(out.x, 0.0f);
        EXPECT_EQ(out.y, 1.0f);
        EXPECT_FALSE(std::isnan(out.z));
    }
}

TEST(AimingTest, AnglesOfUnitVectorsThatRoundPastOneStayDefined) {
    // Normalising can leave a dot product a hair beyond 1: acos would be NaN.
    const Vector3 a(0.6f, 0.8f, 0.0f);
    const Vector3 b(0.6000001f, 0.8000001f, 0.0f);
    EXPECT_FALSE(std::isnan(AngleBetweenDegrees(a, b)));
    EXPECT_NEAR(AngleBetweenDegrees(a, b), 0.0f, 0.05f);
    EXPECT_NEAR(AngleBetweenDegrees(Vector3(1, 0, 0), Vector3(0, 1, 0)), 90.0f, 1e-4f);
    EXPECT_NEAR(AngleBetweenDegrees(Vector3(1, 0, 0), Vector3(-1.0000001f, 0, 0)), 180.0f, 1e-3f);
}
