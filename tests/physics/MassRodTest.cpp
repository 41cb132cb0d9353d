/*
 * Tests masses and the rods that join them, as objects created in the engine and registered with
 * its Physics. Attaching or switching a rod sends messages that put its constraint into Physics or
 * take it out. The tests therefore compare three things: the order of messages the spy saw, the
 * constraints Physics lists, and the rod's own pointer. One test runs many steps to see the
 * constraint hold under gravity.
 */
#include <gtest/gtest.h>

#include <vector>

#include "objects/ObjectType.h"
#include "physics/CircleShape.h"
#include "physics/Mass.h"
#include "physics/PhysicsObjectFixture.h"
#include "physics/Rod.h"
#include "physics/RodConstraint.h"

namespace {

class MassRodTest : public PhysicsObjectFixture {
protected:
    // Size and position are given before Init, and the tests expect the circle to match both of
    // them. The shared depth of -200 keeps masses from differing in z.
    Mass* NewMass(float x, float y) {
        auto* mass = CreateAs<Mass>(ObjectType::Mass);
        mass->SetSize(5.0f, 5.0f, 5.0f);
        mass->SetPosition(x, y, -200.0f, 0.0f);
        mass->Init();
        return mass;
    }

    // Keeps the order and repeats of the rod messages and drops the rest, so a test can compare
    // the exact sequence, including a message sent once too often.
    std::vector<MessageId> RodMessages() {
        std::vector<MessageId> ids;
        for (MessageId id : Spy().m_ids) {
            if (id == MsgAddRod || id == MsgRemoveRod) ids.push_back(id);
        }
        return ids;
    }
};

TEST_F(MassRodTest, AMassGetsOneCircleOfHalfItsWidthAtItsPosition) {
    Mass* mass = NewMass(12.0f, 34.0f);
    EXPECT_TRUE(mass->HasFlag(ObjectFlags::Solid));
    EXPECT_FALSE(mass->HasFlag(ObjectFlags::Sensor));
    ASSERT_EQ(mass->m_shapes.size(), 1u);
    ASSERT_EQ(mass->m_circle, mass->m_shapes.front());
    EXPECT_FLOAT_EQ(mass->m_circle->m_radius, 5.0f);
    EXPECT_FLOAT_EQ(mass->m_circle->m_position.x, 12.0f);
    EXPECT_FLOAT_EQ(mass->m_circle->m_position.y, 34.0f);
    EXPECT_FLOAT_EQ(mass->m_inverseMass, 30.0f);
    // Compares addresses, so it proves that this very mass is registered and not just one like it.
    EXPECT_NE(GetPhysics().Bodies().FindIf([mass](RigidBody* body) { return body == mass; }), nullptr);
}

TEST_F(MassRodTest, ARodStartsHiddenInactiveAndUnattached) {
    auto* rod = CreateAs<Rod>(ObjectType::Rod);
    EXPECT_EQ(rod->m_flags, 0u);
    EXPECT_EQ(rod->m_constraint, nullptr);
    rod->SetActive(false);
    rod->Kill();
    EXPECT_TRUE(RodMessages().empty()) << "a rod never attached sends nothing";
}

// The rod must leave its old pair before joining the new one, hence add, remove, add. The rest
// length is measured anew: a to c is 20, where a to b was 10.
TEST_F(MassRodTest, AttachingAgainMovesTheRodToTheNewPair) {
    Mass* a = NewMass(0.0f, 0.0f);
    Mass* b = NewMass(10.0f, 0.0f);
    Mass* c = NewMass(0.0f, 20.0f);
    auto* rod = CreateAs<Rod>(ObjectType::Rod);
    rod->Attach(a, b, 0.0f);
    rod->Attach(a, c, 0.0f);
    EXPECT_EQ(RodMessages(), (std::vector<MessageId>{MsgAddRod, MsgRemoveRod, MsgAddRod}));
    EXPECT_EQ(GetPhysics().Constraints().size(), 1u);
    EXPECT_TRUE(HasConstraint(rod->m_constraint));
    EXPECT_FLOAT_EQ(rod->m_constraint->m_restLength, 20.0f);
    EXPECT_EQ(rod->m_constraint->m_passLimit, 25);
    // The old partner must forget the rod as well, or b would still count a as joined to it.
    EXPECT_TRUE(b->m_rodPartners.empty());
    ASSERT_EQ(c->m_rodPartners.size(), 1u);
    EXPECT_EQ(c->m_rodPartners[0].Get(), a);
    EXPECT_EQ(rod->m_flags, ObjectFlags::Visible | ObjectFlags::Active);
}

TEST_F(MassRodTest, SwitchingARodOffAndOnKeepsItsConstraint) {
    Mass* a = NewMass(0.0f, 0.0f);
    Mass* b = NewMass(10.0f, 0.0f);
    auto* rod = CreateAs<Rod>(ObjectType::Rod);
    rod->Attach(a, b, 0.0f);
    RodConstraint* constraint = rod->m_constraint;
    rod->SetActive(false);
    EXPECT_FALSE(HasConstraint(constraint));
    // Asking for the state the rod already has must send nothing. A repeated add would list the
    // constraint twice.
    rod->SetActive(false);
    rod->SetActive(true);
    rod->SetActive(true);
    EXPECT_EQ(rod->m_constraint, constraint);
    EXPECT_TRUE(HasConstraint(constraint));
    EXPECT_EQ(RodMessages(), (std::vector<MessageId>{MsgAddRod, MsgRemoveRod, MsgAddRod}));

    rod->Kill();
    // The constraint has left the rod by now, but HasConstraint only compares the address and does
    // not read through it.
    EXPECT_FALSE(HasConstraint(constraint));
    EXPECT_EQ(rod->m_constraint, nullptr);
}

TEST_F(MassRodTest, ARodOfRestLengthZeroKeepsTheDistanceItFound) {
    Mass* a = NewMass(0.0f, 0.0f);
    Mass* b = NewMass(10.0f, 0.0f);
    // An inverse mass of 0 keeps gravity and the rod from moving this end.
    a->m_inverseMass = 0.0f;  // pinned
    auto* rod = CreateAs<Rod>(ObjectType::Rod);
    rod->Attach(a, b, 0.0f);
    Step(200);
    EXPECT_NEAR(a->m_position.Xyz().DistanceTo(b->m_position.Xyz()), 10.0f, 0.05f);
    // The free mass starts level with the pin at a distance of 10, so being 5 below it means it
    // has swung through more than 30 degrees. A rod that froze both ends would also keep its
    // length, and this rules it out.
    EXPECT_LT(b->m_position.y, -5.0f) << "the free mass swung down under gravity";
}

TEST_F(MassRodTest, AttachingWithoutABodyIsRefused) {
    Mass* a = NewMass(0.0f, 0.0f);
    auto* rod = CreateAs<Rod>(ObjectType::Rod);
    // The rest length is a valid 5, so the missing body is the only reason for the refusal.
    // Nothing may be announced to Physics.
    rod->Attach(a, nullptr, 5.0f);
    EXPECT_EQ(rod->m_constraint, nullptr);
    EXPECT_TRUE(RodMessages().empty());
}

}  // namespace
