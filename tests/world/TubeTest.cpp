/*
 * Checks how a booster tube lays out, keeps, discards and removes balls, and how a vacuum tube
 * scales its rings. Laid-out balls wait in a pending list; committing moves them to the committed
 * list, while discarding destroys them. Both tests get their tube from NewTube, which gives it a
 * simple curve to lay objects along.
 */
#include <gtest/gtest.h>

#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "physics/CurveShape.h"
#include "world/BoosterTube.h"
#include "world/VacuumTube.h"
#include "world/ZepaBall.h"

namespace {

// Tubes along one straight segment 2000 long.
class TubeTest : public ObjectFixture {
protected:
    // Returns null after a recorded failure, because ASSERT cannot be used in a function that
    // returns a value; callers assert on the result. Shapes are built before the curve is fetched,
    // and the bounds are computed once the segment is in.
    template <class Tube>
    Tube* NewTube(int32_t type) {
        auto* tube = CreateAs<Tube>(type);
        EXPECT_NE(tube, nullptr);
        if (tube == nullptr) return nullptr;
        tube->BuildShapes();
        tube->GetCurve()->AddSegment(BezierSegment(Vector3(0, 0, 0), Vector3(600, 0, 0), Vector3(1400, 0, 0),
                                                   Vector3(2000, 0, 0)));
        tube->GetCurve()->ComputeBounds(true);
        return tube;
    }
};

}  // namespace

// Balls tiled along a stretch are pending until kept: the template is the
// first of them, kept ones stand on their own in the level, marked as in
// the tube, and only kept ones are removed.
TEST_F(TubeTest, BoosterTubeTilesKeepsDiscardsAndRemovesObjects) {
    auto* tube = NewTube<BoosterTube>(ObjectType::BoosterTube);
    ASSERT_NE(tube, nullptr);
    auto* ball = CreateAs<ZepaBall>(ObjectType::ZepaBall);
    ASSERT_NE(ball, nullptr);
    tube->LayOutMembersInRange(ball, 300.0f, 0, 0, 0.4f, 0.9f);
    ASSERT_GE(tube->m_pendingObjects.size(), 2u);
    EXPECT_EQ(tube->m_pendingObjects.front().Get(), ball) << "the template is placed, not left loose";
    for (const auto& pending : tube->m_pendingObjects) {
        EXPECT_TRUE(static_cast<ZepaBall*>(pending.Get())->m_inBoosterTube);
        EXPECT_EQ(pending->m_parent, tube);
    }

    tube->CommitPendingObjects();
    EXPECT_TRUE(tube->m_pendingObjects.empty());
    ASSERT_GE(tube->m_committedObjects.size(), 2u);
    Object* kept = tube->m_committedObjects.front().Get();
    EXPECT_EQ(kept->m_parent, nullptr);
    EXPECT_FALSE(kept->m_locked);

    auto* other = CreateAs<ZepaBall>(ObjectType::ZepaBall);
    // This stretch, 0.1 to 0.3, does not overlap the first batch at 0.4 to 0.9.
    tube->LayOutMembersInRange(other, 300.0f, 0, 0, 0.1f, 0.3f);
    // A copy of the list, so its checked pointers can still be examined after the tube has dropped
    // its own.
    const std::vector<ObjectPtr<Object>> pending = tube->m_pendingObjects;
    ASSERT_FALSE(pending.empty());
    tube->RemoveObject(pending.front().Get());
    EXPECT_FALSE(pending.front()->IsDead()) << "only kept objects are removed";
    tube->DiscardPendingObjects();
    // Discarded balls are gone at once, without a frame having run.
    for (const auto& each : pending) EXPECT_EQ(each.Get(), nullptr);

    const std::size_t count = tube->m_committedObjects.size();
    tube->RemoveObject(kept);
    // Removal only marks the ball dead here; with no frame run since, the raw pointer can still be
    // read.
    EXPECT_TRUE(kept->IsDead());
    EXPECT_EQ(tube->m_committedObjects.size(), count - 1);
}

TEST_F(TubeTest, VacuumTubeRingsHaveHalfExtentsOfOnePointSeven) {
    auto* tube = NewTube<VacuumTube>(ObjectType::VacuumTube);
    ASSERT_NE(tube, nullptr);
    Object* ring = Create(ObjectType::Model);
    ASSERT_NE(ring, nullptr);
    tube->LayOutMembers(ring, 50.0f);
    // Also keeps the loop below from passing on an empty list.
    ASSERT_GT(tube->GetChildren().size(), 3u);
    for (Object* each : tube->GetChildren()) {
        EXPECT_FLOAT_EQ(each->m_scale.x, 1.7f);
        EXPECT_FLOAT_EQ(each->m_scale.z, 1.7f);
    }
}
