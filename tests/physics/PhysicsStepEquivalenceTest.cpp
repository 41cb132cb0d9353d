// The step's results do not depend on how the broad phase finds its pairs or
// how the resolver picks its contacts: the pair lists match an all-pairs walk,
// and the bodies' states after a number of steps hash to the values the
// all-pairs step gave.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "PhysicsTestSupport.h"
#include "physics/Collision.h"
#include "physics/ContactResolver.h"
#include "physics/LineShape.h"
#include "physics/StepHash.h"

namespace {

class StepEquivalence : public PhysicsFixture {
protected:
    PlainBody& AddStaticLine(const Vector3& begin, const Vector3& end) {
        PlainBody& body = AddBody(ObjectFlags::Solid);
        SetUpStaticLine(body, begin, end);
        return body;
    }

    void AddBox(float halfWidth, float height) {
        AddStaticLine(Vector3(-halfWidth, 0, 0), Vector3(halfWidth, 0, 0));
        AddStaticLine(Vector3(-halfWidth, height, 0), Vector3(-halfWidth, 0, 0));
        AddStaticLine(Vector3(halfWidth, 0, 0), Vector3(halfWidth, height, 0));
    }

    // Circles in a grid falling freely onto the box's floor; every seventh a
    // sensor, every eleventh a step deeper.
    void BuildFreeFall() {
        const int columns = 17;
        AddBox(columns * 6.0f + 5.0f, 600.0f);
        for (int i = 0; i < 300; ++i) {
            float x = -columns * 6.0f + 11.0f + (i % columns) * 12.0f + ((i / columns) % 2 == 1 ? 1.0f : 0.0f);
            float y = 40.0f + (i / columns) * 12.0f;
            uint32_t flags = i % 7 == 3 ? ObjectFlags::Sensor : ObjectFlags::Solid;
            AddCircleBody(x, y, 5.0f, 1.0f, flags, i % 11 == 5 ? -1.0f : 0.0f);
        }
    }

    // Circles packed closer than their diameters, resting on the floor from
    // the first step; some bounce and some weigh more.
    void BuildPile() {
        AddBox(105.0f, 400.0f);
        for (int i = 0; i < 220; ++i) {
            int column = i % 22;
            int row = i / 22;
            float x = -100.0f + 4.8f + column * 9.5f + (row % 2 == 1 ? 2.0f : 0.0f);
            float y = 4.8f + row * 9.4f;
            PlainBody& body = AddCircleBody(x, y, 5.0f, i % 5 == 2 ? 0.5f : 1.0f);
            if (i % 9 == 4) body.SetRestitution(0.4f);
        }
    }

    // The pile with what its plain form leaves out: friction on some circles,
    // immovable circles inside it (their contacts with each other are never
    // chosen), and a second depth.
    void BuildMixedPile() {
        AddBox(105.0f, 400.0f);
        for (int i = 0; i < 200; ++i) {
            int column = i % 20;
            int row = i / 20;
            float x = -100.0f + 5.5f + column * 9.6f + (row % 2 == 1 ? 2.5f : 0.0f);
            float y = 4.8f + row * 9.3f;
            float inverseMass = i % 23 == 11 ? 0.0f : (i % 4 == 1 ? 0.25f : 1.0f);
            PlainBody& body = AddCircleBody(x, y, 5.0f, inverseMass, ObjectFlags::Solid, i % 37 == 8 ? -1.0f : 0.0f);
            if (i % 3 == 0) body.SetFriction(0.3f);
            if (i % 7 == 2) body.SetRestitution(0.6f);
        }
    }

    uint64_t HashAfterSteps(int steps) {
        std::size_t contacts = 0;
        for (int i = 0; i < steps; ++i) {
            Step();
            contacts += physics.LastContactCount();
        }
        return StepHash(StepHash::Fields::MotionAndTurn).AddAll(bodies).AddContacts(contacts).Value();
    }

    static bool TakesPart(const RigidBody& body) {
        return !body.HasFlag(ObjectFlags::Dead) && !body.HasFlag(ObjectFlags::Culled) &&
               body.HasFlag(ObjectFlags::Visible);
    }

    // Every ordered pair the all-pairs walk over the collision list finds:
    // moving bodies first, then the static ones, each moving body paired with
    // every later body of the same kind whose circle overlaps its own.
    std::vector<std::pair<RigidBody*, RigidBody*>> AllPairs() const {
        std::vector<RigidBody*> moving, statics;
        for (RigidBody* body : physics.CollisionList()) {
            if (body == nullptr || !TakesPart(*body)) continue;
            (body->m_static ? statics : moving).push_back(body);
        }
        moving.insert(moving.end(), statics.begin(), statics.end());
        std::vector<std::pair<RigidBody*, RigidBody*>> pairs;
        for (std::size_t b = 0; b < moving.size(); ++b) {
            RigidBody* first = moving[b];
            if (first->m_static) break;
            for (std::size_t i = b + 1; i < moving.size(); ++i) {
                RigidBody* other = moving[i];
                bool bothSolid = first->HasFlag(ObjectFlags::Solid) && other->HasFlag(ObjectFlags::Solid);
                bool bothSensors = first->HasFlag(ObjectFlags::Sensor) && other->HasFlag(ObjectFlags::Sensor);
                if (!bothSolid && !bothSensors) continue;
                Vector4 firstCentre = first->m_position;
                firstCentre.z = other->m_position.z;
                BoundingCircle circle{&firstCentre, first->m_boundingCircle.radius};
                if (BoundingCirclesOverlap(other->m_boundingCircle, circle)) pairs.emplace_back(first, other);
            }
        }
        return pairs;
    }

    // Runs the collision pass on the current state and compares its pairs
    // with the all-pairs walk's, then takes a whole step.
    void ExpectSamePairs(int steps) {
        for (int i = 0; i < steps; ++i) {
            auto expected = AllPairs();
            physics.Collide(Physics::kStep);
            ASSERT_EQ(physics.BroadPhasePairs(), expected) << "step " << i;
            Step();
        }
    }
};

// Computed by the all-pairs broad phase and the scanning resolver before
// either was replaced; a change of these values is a change of behaviour.
// Taken again when a body resting on another came to pass a resting push on
// to what it rests on, and two bodies to keep a hair of their overlap (the
// scan of ContactResolverTest makes the same choices), and again when a
// free body came to touch a line it rests on (or stands at) without depth,
// and when that touch came to reach more than a step's fall, and when a body
// resting on two others came to meet both at once, and when two free circles
// came to touch a hair apart.
constexpr uint64_t kFreeFallHash = 3522694199396865010ull;
constexpr uint64_t kPileHash = 15786799398037820917ull;
constexpr uint64_t kMixedPileHash = 10365203062404200731ull;

// The stored hashes with the resolver's two passes one after the other and,
// on a machine with more than one processor, side by side at every step.
class StoredHashes : public StepEquivalence, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        StepEquivalence::SetUp();
        m_from = ContactResolver::SideBySideFrom();
        ContactResolver::SideBySideFrom() = GetParam() ? 0u : std::numeric_limits<uint32_t>::max();
    }
    void TearDown() override {
        ContactResolver::SideBySideFrom() = m_from;
        StepEquivalence::TearDown();
    }
    // Whether the passes of a scene with contacts ran as the parameter asks.
    void ExpectPassesRanAsAsked() const {
        const bool side = physics.Resolver().SideProcessorSeconds() > 0.0;
        EXPECT_EQ(side, GetParam() && std::thread::hardware_concurrency() > 1);
    }

private:
    uint32_t m_from = 0;
};

TEST_P(StoredHashes, FreeFallAfterFortyStepsMatchesTheStoredHash) {
    BuildFreeFall();
    EXPECT_EQ(HashAfterSteps(40), kFreeFallHash);
}

TEST_P(StoredHashes, PileAfterFortyStepsMatchesTheStoredHash) {
    BuildPile();
    EXPECT_EQ(HashAfterSteps(40), kPileHash);
    ExpectPassesRanAsAsked();
}

TEST_P(StoredHashes, PileWithFrictionAndImmovablesMatchesTheStoredHash) {
    BuildMixedPile();
    EXPECT_EQ(HashAfterSteps(40), kMixedPileHash);
    ExpectPassesRanAsAsked();
}

INSTANTIATE_TEST_SUITE_P(Passes, StoredHashes, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& passes) {
                             return passes.param ? "SideBySide" : "OneAfterTheOther";
                         });

TEST_F(StepEquivalence, BroadPhasePairsMatchAllPairsOnFallAndPile) {
    BuildFreeFall();
    ExpectSamePairs(45);
    bodies.clear();
}

TEST_F(StepEquivalence, BroadPhasePairsMatchAllPairsOnPile) {
    BuildPile();
    ExpectSamePairs(20);
}

// Sizes from specks to bodies larger than the scene, bodies with no shape
// (whose circle covers everything), exact touches, sensors, hidden and culled
// bodies and several depths.
TEST_F(StepEquivalence, BroadPhasePairsMatchAllPairsOnAMixedScene) {
    std::mt19937 random(17);
    auto uniform = [&random](float low, float high) {
        return low + (high - low) * static_cast<float>(random() % 100000u) / 100000.0f;
    };
    AddBox(300.0f, 300.0f);
    for (int i = 0; i < 400; ++i) {
        float radius = i % 50 == 7 ? uniform(80.0f, 400.0f) : uniform(0.05f, 12.0f);
        uint32_t flags = i % 6 == 1 ? ObjectFlags::Sensor : ObjectFlags::Solid;
        if (i % 13 == 0) flags |= ObjectFlags::Sensor;
        PlainBody& body = AddCircleBody(uniform(-300.0f, 300.0f), uniform(-20.0f, 320.0f), radius,
                                        i % 8 == 0 ? 0.0f : 1.0f, flags, static_cast<float>(i % 3) * -2.0f);
        if (i % 17 == 3) body.m_static = true;
        if (i % 29 == 5) body.SetFlag(ObjectFlags::Visible, false);
        if (i % 31 == 6) body.SetFlag(ObjectFlags::Culled, true);
    }
    AddBody(ObjectFlags::Solid).Init();
    AddBody(ObjectFlags::Sensor).Init();
    // Two circles whose circles exactly touch do not overlap.
    PlainBody& left = AddCircleBody(1000.0f, 0.0f, 6.0f, 1.0f);
    PlainBody& right = AddCircleBody(1000.0f + 2.0f * left.m_boundingCircle.radius, 0.0f, 6.0f, 1.0f);
    left.RemoveGravity();
    right.RemoveGravity();
    ExpectSamePairs(12);
}

}  // namespace

namespace {

// The merge walk over ascending group lists answers what a search answers,
// and lists that are not ascending are still searched.
TEST_F(StepEquivalence, SharedNoCollideGroupsAreFoundAsASearchFindsThem) {
    PlainBody& a = AddBody();
    PlainBody& b = AddBody();
    struct Case {
        std::vector<int> first, second;
        bool shared;
    };
    const Case cases[] = {
        {{}, {1}, false},
        {{1, 4, 9}, {2, 3, 10}, false},
        {{1, 4, 9}, {9}, true},
        {{3}, {1, 2, 3}, true},
        {{9, 4, 1}, {2, 1}, true},
        {{9, 4, 1}, {2, 3}, false},
        {{1, 2}, {5, 2, 7}, true},
    };
    for (const Case& c : cases) {
        a.m_noCollideGroups = c.first;
        b.m_noCollideGroups = c.second;
        EXPECT_EQ(a.SharesNoCollideGroup(b), c.shared);
        EXPECT_EQ(b.SharesNoCollideGroup(a), c.shared);
    }
}

}  // namespace
