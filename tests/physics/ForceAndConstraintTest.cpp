/*
 * Tests the parts of the physics step that push and tie bodies, mostly by calling them directly
 * instead of running a whole step. Gravity turns into force on a body, the registry decides which
 * bodies receive it, and constraints are solved over a fixed number of passes. Rods correct
 * positions and feed the correction back into velocity, so their expected values depend on the
 * step length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "physics/Constraint.h"
#include "physics/ForceRegistry.h"
#include "physics/GravityGenerator.h"
#include "physics/RodConstraint.h"

namespace {

class ForceAndConstraintTest : public PhysicsFixture {};

// Counts the passes it is solved in.
class CountingConstraint : public Constraint {
public:
    // The result is always true, so the pass limit alone decides how often this is called.
    bool Solve(float, int) override {
        ++solved;
        return true;
    }
    int32_t GetType() const override { return 99; }
    int solved = 0;
};

}  // namespace

// Gravity is an acceleration, so the force is divided by the inverse mass: -100.8 / 0.5 = -201.6.
// Integration multiplying by the inverse mass again makes heavy and light bodies fall alike.
TEST_F(ForceAndConstraintTest, GravityForceScalesWithMass) {
    GravityGenerator gravity(Vector3(0, -100.8f, 0));
    PlainBody& heavy = AddBody();
    heavy.m_inverseMass = 0.5f;
    gravity.UpdateForce(heavy, Physics::kStep);
    EXPECT_FLOAT_EQ(heavy.m_force.y, -201.6f);
    PlainBody& fixed = AddBody();
    gravity.UpdateForce(fixed, Physics::kStep);
    EXPECT_TRUE(fixed.m_force == Vector3());
}

// Adding the same pair twice stores it once, so a single removal is enough to empty the registry.
TEST_F(ForceAndConstraintTest, RegistryKeepsPairsOnceAndSkipsCulledOrInactiveBodies) {
    ForceRegistry registry;
    GravityGenerator gravity(Vector3(0, -10, 0));
    PlainBody& body = AddBody();
    body.m_inverseMass = 1;
    registry.AddForceRegistration(&body, &gravity);
    registry.AddForceRegistration(&body, &gravity);
    EXPECT_EQ(registry.Registrations().size(), 1u);
    registry.RemoveForceRegistration(&body, &gravity);
    EXPECT_TRUE(registry.Registrations().empty());

    registry.AddForceRegistration(&body, &gravity);
    body.SetCulled(true);
    registry.UpdateForces(Physics::kStep);
    body.SetCulled(false);
    body.SetActive(false);
    registry.UpdateForces(Physics::kStep);
    // One check covers both updates above: neither the culled nor the inactive body may have
    // gathered anything.
    EXPECT_TRUE(body.m_force == Vector3());
    body.SetActive(true);
    // Frozen bodies still gather force; only their integration is skipped.
    body.SetFrozen(true);
    registry.UpdateForces(Physics::kStep);
    // Exactly one update's worth: had the culled or inactive pass left force behind, this would be
    // -20 or -30.
    EXPECT_FLOAT_EQ(body.m_force.y, -10.0f);
}

TEST(ConstraintTest, PassLimitTable) {
    struct Row {
        int limit;
        int passes;
    };
    // A limit of 0 still gets one pass, and a limit of 40 gets 25 because the loop runs no
    // further. The limits in between are taken as they stand.
    const Row rows[] = {{25, 25}, {5, 5}, {1, 1}, {0, 1}, {40, 25}};
    for (const Row& row : rows) {
        // Made afresh for each row so that the count starts from zero.
        CountingConstraint constraint;
        constraint.m_passLimit = row.limit;
        std::vector<Constraint*> list = {&constraint};
        for (int pass = 0; pass < Physics::kConstraintPasses; ++pass) SolveConstraints(list, Physics::kStep, pass);
        EXPECT_EQ(constraint.solved, row.passes) << row.limit;
    }
}

// The bodies are 12 apart with a rest length of 10. Equal inverse masses split the error of 2
// evenly, moving a from 12 to 11 and b from 0 to 1. The move of 1 in one step of 0.016 is added to
// the velocity as 62.5, towards the other body.
TEST_F(ForceAndConstraintTest, RodPullsEqualBodiesTogetherAndAddsTheMoveToTheirVelocity) {
    PlainBody& a = AddCircleBody(12, 0, 5, 1);
    PlainBody& b = AddCircleBody(0, 0, 5, 1);
    RodConstraint rod;
    rod.Init(&a, &b, &a.m_rodAnchor, &b.m_rodAnchor, 10.0f);
    EXPECT_TRUE(a.m_rodMember && b.m_rodMember);
    rod.Solve(Physics::kStep, 0);
    EXPECT_FLOAT_EQ(a.m_position.x, 11.0f);
    EXPECT_FLOAT_EQ(b.m_position.x, 1.0f);
    // The shape has to move along with its body in the same pass, or later collision tests would
    // use its old place.
    EXPECT_FLOAT_EQ(a.m_shapes.front()->m_position.x, 11.0f);
    EXPECT_NEAR(a.m_velocity.x, -1.0f / Physics::kStep, 1e-3f);
    EXPECT_NEAR(b.m_velocity.x, 1.0f / Physics::kStep, 1e-3f);
}

TEST_F(ForceAndConstraintTest, RestLengthZeroTakesTheDistanceInXAndY) {
    // Body a lies 5 deeper than b. A distance in three dimensions would be about 11.18, so a rest
    // length of 10 shows that depth is left out.
    PlainBody& a = AddCircleBody(10, 0, 5, 1, ObjectFlags::Solid, 5.0f);
    PlainBody& b = AddCircleBody(0, 0, 5, 1);
    RodConstraint rod;
    rod.Init(&a, &b, &a.m_rodAnchor, &b.m_rodAnchor, 0.0f);
    EXPECT_FLOAT_EQ(rod.m_restLength, 10.0f);
    // The anchors are read at every pass.
    a.m_rodAnchor = Vector3(0, 0, 0);
    b.m_rodAnchor = Vector3(-2, 0, 0);
    // The rod keeps the address of the body's own anchor, not a copy, so the body must outlive the
    // rod's use of it.
    EXPECT_EQ(rod.m_anchorB, &b.m_rodAnchor);
}

// Both inverse masses are 0, so their sum is 0 and cannot be used to share out the error. Dividing
// by it would put non-finite values into the bodies.
TEST_F(ForceAndConstraintTest, RodBetweenTwoImmovableBodiesMovesNothing) {
    PlainBody& a = AddCircleBody(12, 0, 5, 0);
    PlainBody& b = AddCircleBody(0, 0, 5, 0);
    RodConstraint rod;
    rod.Init(&a, &b, &a.m_rodAnchor, &b.m_rodAnchor, 10.0f);
    rod.Solve(Physics::kStep, 0);
    EXPECT_FLOAT_EQ(a.m_position.x, 12.0f);
    EXPECT_TRUE(std::isfinite(a.m_velocity.x) && std::isfinite(b.m_velocity.x));
    EXPECT_TRUE(a.m_velocity == Vector3());
}
