/*
 * Checks how a rope is built, grown, attached, shortened and killed, and that it holds its length
 * while it swings. A rope is a row of links, each with an end mass and a rod whose constraint is
 * registered with the physics, so the tests compare the link count with the number of constraints.
 * Ropes come either from Build, which makes all the masses, or from AppendSegment and GrowStep,
 * which can tie in a body from outside. Much of the file guards that ownership rule: the rope may
 * change and kill its own masses but must leave an outside body alive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "objects/ObjectType.h"
#include "physics/Mass.h"
#include "physics/PhysicsObjectFixture.h"
#include "physics/Rod.h"
#include "physics/RodConstraint.h"
#include "physics/Rope.h"
#include "physics/RopeComponent.h"

namespace {

class RopeTest : public PhysicsObjectFixture {
protected:
    Rope* NewRope() { return CreateAs<Rope>(ObjectType::Rope); }

    // A rope of n links along +x from the origin at the play plane.
    Rope* NewBuiltRope(uint32_t links) {
        // The extra 1 keeps the division clear of a rounding error at a whole number: 3 links ask
        // for 16, and 16 / 5 = 3.2 gives 3.
        Rope* rope = NewRope();
        rope->Build(0.0f, 0.0f, -200.0f, 5.0f * links + 1.0f, 0.0f, 0.0f);
        return rope;
    }

    // A rope grown from an outside body: the body is the first link's start.
    Rope* NewRopeFrom(RigidBody* start, uint32_t links) {
        Rope* rope = NewRope();
        for (uint32_t i = 0; i < links; ++i) rope->AppendSegment(start, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        return rope;
    }

    // Stands for a body that belongs to someone else. The tests rely on its values after Init, a
    // damping of 1 and a width of 2, to show that the rope left it alone.
    Mass* NewBody() {
        auto* body = CreateAs<Mass>(ObjectType::Mass);
        body->Init();
        return body;
    }

    // n links join n + 1 masses, hence the <= in the loop. The rope needs at least one link, since
    // GetMass(0) throws on an empty one.
    static std::vector<RigidBody*> AllMasses(const Rope& rope) {
        std::vector<RigidBody*> masses;
        for (uint32_t i = 0; i <= rope.LinkCount(); ++i) masses.push_back(rope.GetMass(i));
        return masses;
    }
};

TEST_F(RopeTest, BuildMakesOneLinkPerWholeSegment) {
    Rope* rope = NewRope();
    EXPECT_EQ(rope->m_flags, 0u);
    // 23 / 5 = 4.6, so four links are made and the remainder is dropped, though m_length keeps the
    // full 23.
    rope->Build(0.0f, 0.0f, -200.0f, 23.0f, 0.0f, 0.0f);
    ASSERT_EQ(rope->LinkCount(), 4u);
    ASSERT_EQ(rope->m_links.size(), 4u);
    EXPECT_FLOAT_EQ(rope->m_length, 23.0f);
    EXPECT_EQ(rope->m_flags, ObjectFlags::Visible | ObjectFlags::Active);
    std::vector<RigidBody*> masses = AllMasses(*rope);
    for (std::size_t i = 0; i < masses.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(masses[i]->m_position.x, 5.0f * i, 1e-4f);
        EXPECT_FLOAT_EQ(masses[i]->m_position.z, -200.0f);
        EXPECT_FLOAT_EQ(masses[i]->GetWidth(), 3.0f);
        EXPECT_FLOAT_EQ(masses[i]->GetHeight(), 3.0f);
    }
    // Every pair among the five masses is told to ignore collisions: 5 × 4 / 2 = 10 messages.
    EXPECT_EQ(Spy().Count(MsgIgnoreCollision), 10);
    EXPECT_EQ(GetPhysics().Constraints().size(), 4u);
}

TEST_F(RopeTest, ShortOrUndividableLengthsMakeNoLink) {
    Rope* rope = NewRope();
    rope->Build(0.0f, 0.0f, 0.0f, 4.0f, 0.0f, 0.0f);
    EXPECT_EQ(rope->LinkCount(), 0u);
    // A rope too short for one segment still counts as built.
    EXPECT_EQ(rope->m_built, 1);
    EXPECT_THROW(rope->GetMass(0), std::out_of_range);

    // A segment length of 0 (or less) from a file must not divide the length.
    for (float segment : {0.0f, -5.0f}) {
        SCOPED_TRACE(segment);
        Rope* odd = NewRope();
        odd->m_segmentLength = segment;
        odd->Build(0.0f, 0.0f, 0.0f, 100.0f, 0.0f, 0.0f);
        EXPECT_EQ(odd->LinkCount(), 0u);
    }
}

TEST_F(RopeTest, GetMassWalksTheMassesAndThrowsPastTheEnd) {
    Rope* rope = NewBuiltRope(3);
    EXPECT_EQ(rope->GetMass(3), rope->GetEndMass());
    // Mass 0 is the start; from there on, mass i is the end of link i - 1.
    EXPECT_EQ(rope->GetMass(1), rope->m_links[0]->m_endMass);
    EXPECT_THROW(rope->GetMass(4), std::out_of_range);
}

TEST_F(RopeTest, InverseMassIsSharedAndPinnedMassesStayPinned) {
    Rope* rope = NewBuiltRope(4);
    rope->GetMass(0)->m_inverseMass = 0.0f;
    // The value is divided by the number of links, 12 / 4 = 3. An inverse mass of 0 marks a pinned
    // mass and is not overwritten.
    rope->SetInverseMass(12.0f);
    EXPECT_FLOAT_EQ(rope->GetMass(0)->m_inverseMass, 0.0f);
    for (uint32_t i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(rope->GetMass(i)->m_inverseMass, 3.0f);

    // From an outside body: every rope mass gets the share, the body keeps its own.
    Mass* body = NewBody();
    body->m_inverseMass = 7.0f;
    Rope* grown = NewRopeFrom(body, 2);
    EXPECT_EQ(grown->m_startIsOutside, 1);
    grown->SetInverseMass(10.0f);
    EXPECT_FLOAT_EQ(body->m_inverseMass, 7.0f);
    EXPECT_FLOAT_EQ(grown->GetMass(1)->m_inverseMass, 5.0f);
    EXPECT_FLOAT_EQ(grown->GetMass(2)->m_inverseMass, 5.0f);

    // With no links there is nothing to divide by; the value is just stored.
    Rope* empty = NewRope();
    empty->SetInverseMass(6.0f);
    EXPECT_FLOAT_EQ(empty->m_inverseMass, 6.0f);
}

TEST_F(RopeTest, RelaxationIsCappedAtTwentyFivePasses) {
    Rope* rope = NewBuiltRope(3);
    const struct {
        int32_t given, limit;
    } cases[] = {{40, 25}, {10, 10}, {25, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        rope->SetRelaxation(c.given);
        EXPECT_EQ(rope->m_relaxation, c.limit);
        // The capped value has to reach each link's constraint, where the pass limit is kept, and
        // not only the rope's own field.
        for (RopeComponent* link : rope->m_links) EXPECT_EQ(link->m_rod->m_constraint->m_passLimit, c.limit);
    }
}

TEST_F(RopeTest, UpdateDampsEveryMassOnceAFrame) {
    Rope* rope = NewBuiltRope(2);
    rope->GetMass(1)->m_velocity = Vector3(100.0f, 0.0f, 0.0f);
    rope->Update(0.016f);
    // Mass 1 belongs to both links. One damping gives 100 × 0.97 = 97; damping once per link would
    // give 94.09.
    EXPECT_FLOAT_EQ(rope->GetMass(1)->m_velocity.x, 97.0f);
}

TEST_F(RopeTest, SettersSpareOutsideBodies) {
    Mass* body = NewBody();
    Rope* rope = NewRopeFrom(body, 3);
    rope->SetDamping(0.5f);
    rope->SetThickness(8);
    EXPECT_FLOAT_EQ(body->m_damping, 1.0f);
    EXPECT_FLOAT_EQ(body->GetWidth(), 2.0f);
    EXPECT_FLOAT_EQ(rope->GetMass(2)->m_damping, 0.5f);
    // Thickness is halved on its way down: 8 on the link becomes a mass width of 4 and a rod
    // thickness of 4.
    EXPECT_FLOAT_EQ(rope->GetMass(2)->GetWidth(), 4.0f);
    EXPECT_EQ(rope->m_links[0]->m_thickness, 8);
    EXPECT_EQ(rope->m_links[0]->m_rod->m_thickness, 4);

    rope->SetActive(false);
    EXPECT_TRUE(body->HasFlag(ObjectFlags::Active)) << "the body is not the rope's to switch off";
    EXPECT_FALSE(rope->GetMass(1)->HasFlag(ObjectFlags::Active));
    // Switching the rope off takes its constraints out of the physics, and switching it on must
    // bring back all three.
    EXPECT_TRUE(GetPhysics().Constraints().empty());
    rope->SetActive(true);
    EXPECT_EQ(GetPhysics().Constraints().size(), 3u);

    // Translate moves every mass, the body too; the rope object stays.
    rope->Translate(0.0f, 10.0f, 0.0f);
    EXPECT_FLOAT_EQ(body->m_position.y, 10.0f);
    EXPECT_FLOAT_EQ(rope->GetEndMass()->m_position.y, 10.0f);
    EXPECT_FLOAT_EQ(rope->m_position.y, 0.0f);
}

TEST_F(RopeTest, DeathTakesTheRopesOwnMassesButNoOutsideBody) {
    Mass* body = NewBody();
    Rope* rope = NewRopeFrom(body, 3);
    // The pointers are collected before Kill, because afterwards the rope has no links left to
    // reach them through.
    std::vector<RigidBody*> own = {rope->GetMass(1), rope->GetMass(2), rope->GetMass(3)};
    Rod* rod = rope->m_links[0]->m_rod;
    rope->Kill();
    EXPECT_FALSE(body->IsDead());
    for (RigidBody* mass : own) EXPECT_TRUE(mass->IsDead());
    EXPECT_TRUE(rod->IsDead());
    EXPECT_TRUE(GetPhysics().Constraints().empty());
    EXPECT_EQ(rope->LinkCount(), 0u);
    // A manager update and a physics step are run after the death, so that a pointer still held to
    // a dead object has a chance to show.
    Manager().Update(0.0f);
    Step();
}

TEST_F(RopeTest, AttachingTheStartKillsTheFormerStartAndNeverTheNewOne) {
    Rope* rope = NewBuiltRope(3);
    RigidBody* former = rope->GetMass(0);
    Mass* pole = NewBody();
    pole->SetPosition(0.0f, 20.0f, -200.0f, 0.0f);
    rope->AttachStart(pole);
    EXPECT_TRUE(former->IsDead()) << "left alive, nothing would ever kill it";
    EXPECT_EQ(rope->GetMass(0), pole);
    EXPECT_EQ(rope->m_startIsOutside, 1);
    // The first link's end sits one segment from the pole, toward where it was.
    EXPECT_NEAR(rope->GetMass(1)->m_position.Xyz().DistanceTo(pole->m_position.Xyz()), 5.0f, 1e-4f);
    // Still three: the first link's old constraint must go when the new one comes.
    EXPECT_EQ(GetPhysics().Constraints().size(), 3u);

    rope->Kill();
    EXPECT_FALSE(pole->IsDead()) << "the attached object is not the rope's";
}

TEST_F(RopeTest, RemovingTheFirstSegmentKeepsTheStartMass) {
    Rope* rope = NewBuiltRope(3);
    RigidBody* start = rope->GetMass(0);
    RigidBody* second = rope->GetMass(1);
    // The mass after the start is the one that dies, and the first link then runs from the old
    // start to the next mass. Its rest length stays 5, although those two were built 10 apart.
    rope->RemoveFirstSegment();
    EXPECT_EQ(rope->LinkCount(), 2u);
    EXPECT_EQ(rope->GetMass(0), start);
    EXPECT_TRUE(second->IsDead());
    EXPECT_FLOAT_EQ(rope->m_length, 10.0f);
    EXPECT_FLOAT_EQ(rope->m_links[0]->m_rod->m_constraint->m_restLength, 5.0f);
    EXPECT_EQ(rope->m_links[0]->m_rod->m_bodyA, start);

    Rope* one = NewBuiltRope(1);
    // The last link is never removed this way.
    one->RemoveFirstSegment();
    EXPECT_EQ(one->LinkCount(), 1u);
}

TEST_F(RopeTest, RetractRemovesItsShareOfLinksPerCall) {
    const struct {
        // Links per call are links / duration, but at least 1: 10 / 1000 rounds down to 0 and
        // becomes 1, and 10 / 2 = 5. A duration of 0 acts like 1 and takes all ten at once.
        uint32_t duration, perCall;
    } cases[] = {{1000, 1}, {2, 5}, {1, 10}, {0, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        Rope* rope = NewBuiltRope(10);
        RopeGrowPath path;
        path.duration = c.duration;
        path.fromTheEnd = 1;
        rope->StartGrowing(path);
        EXPECT_EQ(rope->m_growPath.linksPerCall, c.perCall);
        rope->Retract();
        EXPECT_EQ(rope->LinkCount(), 10u - c.perCall);
        while (rope->LinkCount() > 0) rope->Retract();
        EXPECT_EQ(rope->m_built, 0);
        rope->Retract();  // empty: nothing
        Manager().Update(0.0f);
    }
    EXPECT_TRUE(GetPhysics().Constraints().empty());
}

TEST_F(RopeTest, RetractingToAnOutsideEndNeverKillsIt) {
    Mass* pole = NewBody();
    pole->SetPosition(0.0f, 0.0f, -200.0f, 0.0f);
    Rope* rope = NewRope();
    RopeGrowPath path;
    path.startPosition = Vector3(0.0f, -20.0f, -200.0f);
    path.directions = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    path.endBody = pole;
    rope->SetGrowPath(path);
    for (int i = 0; i < 3; ++i) rope->GrowStep();
    rope->GrowStep();  // every direction used: nothing more
    ASSERT_EQ(rope->LinkCount(), 3u);
    EXPECT_EQ(rope->GetEndMass(), pole);

    RopeGrowPath retract;
    retract.duration = 3;
    retract.fromTheEnd = 1;
    rope->StartGrowing(retract);
    // Three links over a duration of 3 go one per call, so three frames are enough; the bound of 5
    // stops the loop if the rope fails to shrink. Updating and stepping between calls exercises
    // the half-retracted rope too.
    for (int frame = 0; frame < 5 && rope->LinkCount() > 0; ++frame) {
        rope->Retract();
        Manager().Update(0.0f);
        Step();
    }
    EXPECT_EQ(rope->LinkCount(), 0u);
    EXPECT_FALSE(pole->IsDead());
    EXPECT_TRUE(GetPhysics().Constraints().empty());
}

TEST_F(RopeTest, GrowingOverAPathOfNoDirectionsOrNoDurationNeverDivides) {
    Rope* rope = NewRope();
    RopeGrowPath path;
    // No directions with a duration, then directions with a duration of 0, then an empty rope
    // retracting over 0: each has a zero where a share per call is worked out.
    path.duration = 10;
    rope->SetGrowPath(path);
    rope->GrowStep();
    EXPECT_EQ(rope->LinkCount(), 0u);
    path.duration = 0;
    path.directions = {{1, 0, 0}, {1, 0, 0}};
    rope->SetGrowPath(path);
    rope->GrowStep();
    rope->GrowStep();
    EXPECT_EQ(rope->LinkCount(), 2u);
    RopeGrowPath retract;
    retract.duration = 0;
    Rope* empty = NewRope();
    empty->StartGrowing(retract);
    empty->Retract();
    EXPECT_EQ(empty->LinkCount(), 0u);
}

TEST_F(RopeTest, AHangingRopeKeepsItsLinkLengthsOverThreeHundredSteps) {
    constexpr uint32_t kLinks = 20;
    Rope* rope = NewRope();
    rope->Build(0.0f, 0.0f, -200.0f, 5.0f * kLinks, 0.0f, 0.0f);
    ASSERT_EQ(rope->LinkCount(), kLinks);
    rope->GetMass(0)->m_inverseMass = 0.0f;  // pinned
    // The pinned start keeps its 0, and each other mass gets 20 / 20 = 1.
    rope->SetInverseMass(kLinks * 1.0f);
    float worst = 0.0f;
    for (int step = 0; step < 300; ++step) {
        Step();
        rope->Update(Physics::kStep);
        for (uint32_t i = 0; i < kLinks; ++i) {
            float d = rope->GetMass(i)->m_position.Xyz().DistanceTo(rope->GetMass(i + 1)->m_position.Xyz());
            // The largest error over all links and all steps is kept, so a brief stretch fails the
            // test even if the rope recovers by the end.
            worst = std::max(worst, std::fabs(d - 5.0f));
        }
    }
    EXPECT_LT(worst, 0.25f) << "every link stays within 5% of its length";
    EXPECT_FLOAT_EQ(rope->GetMass(0)->m_position.x, 0.0f);
    // The rope starts level at y = 0, so this drop shows that it really swung and did not keep its
    // lengths by standing still.
    EXPECT_LT(rope->GetEndMass()->m_position.y, -30.0f) << "the free end swung down";
}

}  // namespace
