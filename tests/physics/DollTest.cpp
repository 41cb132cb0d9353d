/*
 * Checks how dolls lay out their point masses and rods, and how they read their own motion back
 * from those points. Each test makes a doll in the engine's pools, and the layout, position,
 * heading and force checks rely on Assemble having run first, since a fresh doll has nothing to
 * measure. Points can then be moved behind the doll's back or by stepping Physics, and Update
 * turns their new places into position, velocity and angle. The later tests cover rebuilding,
 * death and the order in which Physics and the frame's game logic touch a doll.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "objects/ObjectType.h"
#include "physics/CircleShape.h"
#include "physics/Mass.h"
#include "physics/PhysicsObjectFixture.h"
#include "physics/RigidHexagon.h"
#include "physics/RigidRectangle.h"
#include "physics/RigidTriangle.h"
#include "physics/Rod.h"
#include "logic/GameLogic.h"

namespace {

class DollTest : public PhysicsObjectFixture {
protected:
    // Kind and type are passed separately, so the caller has to keep the class and the object type
    // matched.
    template <class Kind>
    Kind* NewDoll(int32_t type) {
        return CreateAs<Kind>(type);
    }

    // Compares points by index, so the order of a layout is part of what is checked, not only the
    // set of places. The depth z is shared by the whole doll.
    static void ExpectPoints(const Doll& doll, const float (*expected)[2], int count, float z) {
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            Mass* mass = doll.PointMass(i);
            // A failed ASSERT returns from this helper only; the calling test goes on with its
            // remaining checks. Here it keeps the lines below from reading through a null mass.
            ASSERT_NE(mass, nullptr);
            EXPECT_NEAR(mass->m_position.x, expected[i][0], 1e-4f);
            EXPECT_NEAR(mass->m_position.y, expected[i][1], 1e-4f);
            EXPECT_FLOAT_EQ(mass->m_position.z, z);
            // The circle goes with its point.
            ASSERT_NE(mass->m_circle, nullptr);
            EXPECT_NEAR(mass->m_circle->m_position.x, expected[i][0], 1e-4f);
        }
    }
};

// The fifth argument of Assemble reaches along y and the sixth along x: 20 and 10 give corners at
// x = ±10, y = ±20, with a midpoint on each side. Points run counter-clockwise from the top right
// corner.
TEST_F(DollTest, RectangleLaysOutEightPointsAndThirteenRods) {
    auto* doll = NewDoll<RigidRectangle>(ObjectType::RigidRectangle);
    // A doll has no flags until Assemble has given it points; only then does it become visible and
    // active.
    EXPECT_EQ(doll->m_flags, 0u);
    doll->Assemble(0.0f, 0.0f, -200.0f, 1.0f, 20.0f, 10.0f);
    const float expected[][2] = {{10, 20}, {0, 20}, {-10, 20}, {-10, 0}, {-10, -20}, {0, -20}, {10, -20}, {10, 0}};
    ExpectPoints(*doll, expected, 8, -200.0f);
    EXPECT_EQ(doll->PointCount(), 8u);
    EXPECT_EQ(doll->LinkCount(), 13u);
    EXPECT_EQ(doll->m_flags, ObjectFlags::Visible | ObjectFlags::Active);

    // Update derives the heading from where the points stand. The direction (1, 0) reads as 0
    // degrees, while the triangle's (0, 1) reads as 90.
    doll->Update(0.016f);
    EXPECT_NEAR(doll->m_position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(doll->m_position.y, 0.0f, 1e-5f);
    EXPECT_NEAR(doll->m_direction.x, 1.0f, 1e-6f);
    EXPECT_NEAR(doll->m_direction.y, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(doll->m_angle, 0.0f);
}

// Even indices are the corners and odd ones the midpoints of the sides: point 1 at (5, 0) lies
// halfway between (10, -20) and (0, 20).
TEST_F(DollTest, TriangleLaysOutSixPointsAndHeadsUp) {
    auto* doll = NewDoll<RigidTriangle>(ObjectType::RigidTriangle);
    doll->Assemble(0.0f, 0.0f, 0.0f, 0.0f, 20.0f, 10.0f);
    const float expected[][2] = {{10, -20}, {5, 0}, {0, 20}, {-5, 0}, {-10, -20}, {0, -20}};
    ExpectPoints(*doll, expected, 6, 0.0f);
    EXPECT_EQ(doll->LinkCount(), 9u);
    EXPECT_NEAR(doll->m_direction.y, 1.0f, 1e-6f);
    doll->Update(0.016f);
    EXPECT_NEAR(doll->m_angle, 90.0f, 1e-4f);
}

// The class is named for a hexagon but lays out eight points. With both extents 30, each corner of
// the square is cut off at a third of the half side, which gives the pairs of 10 and 30.
TEST_F(DollTest, HexagonLaysOutAnOctagon) {
    auto* doll = NewDoll<RigidHexagon>(ObjectType::RigidHexagon);
    doll->Assemble(0.0f, 0.0f, 0.0f, 0.0f, 30.0f, 30.0f);
    const float expected[][2] = {{10, -30}, {30, -10}, {30, 10}, {10, 30}, {-10, 30}, {-30, 10}, {-30, -10}, {-10, -30}};
    ExpectPoints(*doll, expected, 8, 0.0f);
    EXPECT_EQ(doll->LinkCount(), 12u);
    doll->Update(0.016f);
    EXPECT_NEAR(doll->m_position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(doll->m_angle, 90.0f, 1e-4f);
}

TEST_F(DollTest, HeadingAnglesComeFromTheDirection) {
    auto* doll = NewDoll<RigidRectangle>(ObjectType::RigidRectangle);
    doll->Assemble(0.0f, 0.0f, 0.0f, 0.0f, 20.0f, 10.0f);
    const struct {
        float degrees;  // the heading the doll is turned to
        float angle;
    } cases[] = {{300.0f, 300.0f}, {359.95f, 0.0f}, {180.0f, 180.0f}};
    float turned = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        // Rotate adds to the present heading, so only the difference is passed: 300, then 59.95,
        // then -179.95.
        doll->Rotate(c.degrees - turned);
        turned = c.degrees;
        doll->Update(0.016f);
        EXPECT_NEAR(doll->m_angle, c.angle, 2e-2f);
        EXPECT_TRUE(std::isfinite(doll->m_angularVelocity));
    }
}

// The points are shifted by 0.16 within a step of 0.016, and 0.16 / 0.016 = 10 is the expected
// velocity.
TEST_F(DollTest, VelocityIsTheCentresMovePerStep) {
    auto* doll = NewDoll<RigidTriangle>(ObjectType::RigidTriangle);
    doll->Assemble(0.0f, 0.0f, 0.0f, 0.0f, 20.0f, 10.0f);
    // A first Update with the points unmoved sets the place from which the next one measures.
    doll->Update(0.016f);
    // The points move, as Physics moves them; the doll finds out in Update.
    for (const DollPoint& point : doll->m_points) point.mass->Translate(0.16f, 0.0f, 0.0f);
    doll->Update(0.016f);
    EXPECT_NEAR(doll->m_velocity.x, 10.0f, 1e-3f);
    EXPECT_NEAR(doll->m_velocity.y, 0.0f, 1e-3f);
    EXPECT_NEAR(doll->m_angularVelocity, 0.0f, 1e-3f) << "no turn, no angular velocity";
}

// An inverse mass is shared out among the points, while damping and force reach each point
// undivided.
TEST_F(DollTest, SettingsReachEveryPoint) {
    auto* rectangle = NewDoll<RigidRectangle>(ObjectType::RigidRectangle);
    rectangle->Assemble(0.0f, 0.0f, 0.0f, 0.0f, 20.0f, 10.0f);
    rectangle->SetInverseMass(8.0f);
    rectangle->SetDamping(0.992f);
    for (const DollPoint& point : rectangle->m_points) {
        // The inverse mass of 8 over eight points leaves 1 for each.
        EXPECT_FLOAT_EQ(point.mass->m_inverseMass, 1.0f);
        EXPECT_FLOAT_EQ(point.mass->m_damping, 0.992f);
    }

    auto* triangle = NewDoll<RigidTriangle>(ObjectType::RigidTriangle);
    triangle->Assemble(0.0f, 0.0f, 0.0f, 0.0f, 20.0f, 10.0f);
    triangle->AddForce(0.0f, -50.0f, 0.0f);
    for (const DollPoint& point : triangle->m_points) EXPECT_FLOAT_EQ(point.mass->m_force.y, -50.0f);

    // A plain Doll lays out no points, so sharing an inverse mass out has to cope with a count of
    // zero.
    auto* empty = NewDoll<Doll>(ObjectType::Doll);
    empty->SetInverseMass(8.0f);
    empty->Assemble(0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(empty->PointCount(), 0u);
}

TEST_F(DollTest, AssemblingAgainLeavesOneLayoutAndDeathKillsIt) {
    auto* doll = NewDoll<RigidRectangle>(ObjectType::RigidRectangle);
    doll->Assemble(0.0f, 0.0f, 0.0f, 0.0f, 20.0f, 10.0f);
    Mass* first = doll->PointMass(0);
    // The second Assemble must kill the old points and rods first. Otherwise Physics would hold 26
    // constraints here instead of 13.
    doll->Assemble(50.0f, 0.0f, 0.0f, 0.0f, 20.0f, 10.0f);
    EXPECT_TRUE(first->IsDead());
    EXPECT_EQ(doll->PointCount(), 8u);
    EXPECT_EQ(doll->LinkCount(), 13u);
    EXPECT_EQ(GetPhysics().Constraints().size(), 13u);

    // Taken before Kill, because the doll gives up its points when it dies and could not be asked
    // for this one afterwards.
    Mass* point = doll->PointMass(3);
    doll->Kill();
    EXPECT_TRUE(point->IsDead());
    EXPECT_EQ(doll->PointCount(), 0u);
    EXPECT_EQ(doll->m_assembled, 0);
    EXPECT_TRUE(GetPhysics().Constraints().empty());
}

TEST_F(DollTest, PhysicsStepsAnActiveDollAfterItsPoints) {
    auto* doll = NewDoll<RigidRectangle>(ObjectType::RigidRectangle);
    doll->Assemble(0.0f, 100.0f, -200.0f, 0.0f, 20.0f, 10.0f);
    Step(30);
    EXPECT_LT(doll->m_position.y, 100.0f) << "the doll falls with its points";
    EXPECT_LT(doll->m_velocity.y, 0.0f);
    EXPECT_NEAR(doll->m_angle, 0.0f, 0.5f);

    doll->SetActive(false);
    const float y = doll->m_position.y;
    Step(10);
    EXPECT_FLOAT_EQ(doll->m_position.y, y) << "an inactive doll rests";
}

// Velocity comes from how far the points moved since the last Update. A second full update in the
// same frame would find them unmoved and wipe the velocity to zero, so the game logic's pass must
// leave the step's result alone.
TEST_F(DollTest, TheFramesObjectUpdateLeavesTheStepsMotion) {
    auto* doll = NewDoll<RigidRectangle>(ObjectType::RigidRectangle);
    doll->Assemble(0.0f, 100.0f, -200.0f, 0.0f, 20.0f, 10.0f);
    Step(5);
    const Vector3 velocity = doll->m_velocity;
    const Vector3 acceleration = doll->m_acceleration;
    Engine().GetGameLogic().Update(0.016f);
    EXPECT_FLOAT_EQ(doll->m_velocity.y, velocity.y);
    EXPECT_FLOAT_EQ(doll->m_acceleration.y, acceleration.y);
    // Without this check the comparisons above could pass on a doll that never moved, with 0 equal
    // to 0.
    EXPECT_LT(velocity.y, 0.0f);
}

}  // namespace
