#include "physics/ContactResolver.h"

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace {

class ContactResolverTest : public PhysicsFixture {
protected:
    static Contact Touch(RigidBody* a, RigidBody* b, float penetration, Vector3 normal, float restitution = 0.0f,
                         float friction = 0.0f) {
        Contact contact;
        contact.bodyA = a;
        contact.bodyB = b;
        contact.penetration = penetration;
        contact.normal = normal;
        contact.restitution = restitution;
        contact.friction = friction;
        return contact;
    }

    ContactResolver resolver;
    std::vector<Contact> contacts;
};

}  // namespace

TEST_F(ContactResolverTest, PositionPassMovesOnlyBeyondTheSlop) {
    struct Row {
        float penetration;
        float moved;
    };
    const Row rows[] = {{0.01f, 0.0f}, {0.02f, 0.02f}, {1.0f, 1.0f}};
    for (const Row& row : rows) {
        PlainBody& ball = AddCircleBody(0, 0, 5, 1);
        contacts = {Touch(&ball, nullptr, row.penetration, Vector3(0, 1, 0))};
        resolver.ResolveInterpenetrations(contacts);
        EXPECT_FLOAT_EQ(ball.m_position.y, row.moved) << row.penetration;
        // The shape moved with the body.
        EXPECT_FLOAT_EQ(ball.m_shapes.front()->m_position.y, row.moved);
    }
}

TEST_F(ContactResolverTest, EqualMassesShareThePush) {
    PlainBody& a = AddCircleBody(0, 0, 5, 1);
    PlainBody& b = AddCircleBody(0, 0, 5, 1);
    contacts = {Touch(&a, &b, 1.0f, Vector3(1, 0, 0))};
    resolver.ResolveInterpenetrations(contacts);
    EXPECT_FLOAT_EQ(a.m_position.x, 0.5f);
    EXPECT_FLOAT_EQ(b.m_position.x, -0.5f);
    EXPECT_NEAR(contacts[0].penetration, 0.0f, 1e-6f);
    EXPECT_EQ(resolver.m_iterationLimit, 3u);
}

TEST_F(ContactResolverTest, ResolvingOneContactUpdatesThePenetrationOfItsNeighbours) {
    PlainBody& a = AddCircleBody(0, 0, 5, 1);
    PlainBody& b = AddCircleBody(0, 0, 5, 1);
    PlainBody& c = AddCircleBody(0, 0, 5, 1);
    PlainBody& d = AddCircleBody(0, 0, 5, 1);
    // Contact 0 moves a by +1 and b by -1 along x. Contact 1 has b as its A:
    // -(movement B . its normal); contact 2 has a as its B: +(movement A . its
    // normal). Both normals point along -x, so both end below the slop.
    contacts = {Touch(&a, &b, 2.0f, Vector3(1, 0, 0)), Touch(&b, &c, 0.005f, Vector3(-1, 0, 0)),
                Touch(&d, &a, 0.005f, Vector3(-1, 0, 0))};
    resolver.ResolveInterpenetrations(contacts);
    EXPECT_EQ(resolver.m_iterationsUsed, 1u);
    EXPECT_NEAR(contacts[0].penetration, 0.0f, 1e-6f);
    EXPECT_NEAR(contacts[1].penetration, 0.005f - 1.0f, 1e-5f);
    EXPECT_NEAR(contacts[2].penetration, 0.005f - 1.0f, 1e-5f);
}

TEST_F(ContactResolverTest, ContactsThatCannotMoveAnythingDoNotStarveThePass) {
    PlainBody& wall = AddCircleBody(0, 0, 5, 0);
    PlainBody& post = AddCircleBody(0, 0, 5, 0);
    PlainBody& ball = AddCircleBody(0, 0, 5, 1);
    contacts = {Touch(&wall, &post, 5.0f, Vector3(1, 0, 0)), Touch(&ball, nullptr, 1.0f, Vector3(0, 1, 0))};
    resolver.ResolveInterpenetrations(contacts);
    EXPECT_FLOAT_EQ(ball.m_position.y, 1.0f);
    EXPECT_EQ(resolver.m_iterationsUsed, 1u);
    EXPECT_FLOAT_EQ(wall.m_position.x, 0.0f);

    wall.m_velocity = Vector3(-10, 0, 0);
    ball.m_velocity = Vector3(0, -10, 0);
    contacts[1].restitution = 0.5f;
    resolver.ResolveVelocities(contacts, Physics::kStep);
    EXPECT_FLOAT_EQ(ball.m_velocity.y, 5.0f);
    EXPECT_FLOAT_EQ(wall.m_velocity.x, -10.0f);
}

TEST_F(ContactResolverTest, VelocityPassRestitutionTable) {
    struct Row {
        float restitution;
        float acceleration;
        float expected;
    };
    const Row rows[] = {{0.5f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, {0.5f, -100.0f, 4.2f}};
    for (const Row& row : rows) {
        PlainBody& ball = AddCircleBody(0, 0, 5, 1);
        ball.m_velocity = Vector3(0, -10, 0);
        ball.m_acceleration = Vector3(3, row.acceleration, 0);
        contacts = {Touch(&ball, nullptr, 0.0f, Vector3(0, 1, 0), row.restitution)};
        resolver.m_iterationLimit = 3;
        resolver.ResolveVelocities(contacts, Physics::kStep);
        EXPECT_NEAR(ball.m_velocity.y, row.expected, 1e-5f) << row.restitution << " " << row.acceleration;
        if (row.acceleration < 0.0f) {
            EXPECT_FLOAT_EQ(ball.m_acceleration.x, 0.0f);
            EXPECT_FLOAT_EQ(ball.m_acceleration.y, 0.0f);
        }
    }
}

TEST_F(ContactResolverTest, SeparatingOrRestingContactsAreLeftAlone) {
    PlainBody& ball = AddCircleBody(0, 0, 5, 1);
    for (float vy : {3.0f, 0.0f}) {
        ball.m_velocity = Vector3(1, vy, 0);
        contacts = {Touch(&ball, nullptr, 0.0f, Vector3(0, 1, 0), 1.0f, 0.5f)};
        resolver.m_iterationLimit = 3;
        resolver.ResolveVelocities(contacts, Physics::kStep);
        EXPECT_TRUE(ball.m_velocity == Vector3(1, vy, 0));
        EXPECT_EQ(resolver.m_iterationsUsed, 0u);
    }
}

TEST_F(ContactResolverTest, FrictionSlowsOnlyAlongTheSurface) {
    PlainBody& slider = AddCircleBody(0, 0, 5, 1);
    slider.m_velocity = Vector3(10, -1, 0);
    contacts = {Touch(&slider, nullptr, 0.0f, Vector3(0, 1, 0), 0.0f, 0.5f)};
    resolver.m_iterationLimit = 3;
    resolver.ResolveVelocities(contacts, Physics::kStep);
    EXPECT_NEAR(slider.m_velocity.x, 5.0f, 1e-5f);
    EXPECT_NEAR(slider.m_velocity.y, 0.0f, 1e-6f);

    PlainBody& dropped = AddCircleBody(0, 0, 5, 1);
    dropped.m_velocity = Vector3(0, -10, 0);
    contacts = {Touch(&dropped, nullptr, 0.0f, Vector3(0, 1, 0), 0.5f, 0.5f)};
    resolver.ResolveVelocities(contacts, Physics::kStep);
    EXPECT_NEAR(dropped.m_velocity.x, 0.0f, 1e-6f);
    EXPECT_NEAR(dropped.m_velocity.y, 5.0f, 1e-5f);
}

TEST_F(ContactResolverTest, RodPartnerAboveGetsTheTransferAndTheOneBelowNothing) {
    PlainBody& link = AddCircleBody(0, 0, 5, 1);
    PlainBody& above = AddCircleBody(0, 10, 5, 1);
    PlainBody& below = AddCircleBody(0, -10, 5, 1);
    link.m_rodPartners = {&above, &below};
    link.m_velocity = Vector3(0, -10, 0);
    contacts = {Touch(&link, nullptr, 0.0f, Vector3(0, 1, 0))};
    resolver.m_iterationLimit = 3;
    resolver.ResolveVelocities(contacts, Physics::kStep);
    EXPECT_NEAR(link.m_velocity.y, 0.0f, 1e-6f);
    EXPECT_NEAR(above.m_velocity.y, 1.2f * 10.0f, 1e-4f);
    EXPECT_TRUE(below.m_velocity == Vector3());
}

TEST_F(ContactResolverTest, ResolveEmptiesTheList) {
    PlainBody& ball = AddCircleBody(0, 0, 5, 1);
    contacts = {Touch(&ball, nullptr, 1.0f, Vector3(0, 1, 0))};
    resolver.Resolve(contacts, Physics::kStep);
    EXPECT_TRUE(contacts.empty());
}
