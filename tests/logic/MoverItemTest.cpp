/*
 * Drives line, circle, curve and polygon movers frame by frame and checks where their owners end
 * up. Owner places a prop, Add gives it a mover with a movement type and a speed, and Frames
 * updates the owner, which runs its items. A mover steers by setting the owner's velocity, and its
 * m_direction turns from 0 to 1 when the far end is reached. Expected frame counts come from the
 * path length divided by speed times kDt.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "logic/CircleMoverItem.h"
#include "logic/CurveMoverItem.h"
#include "logic/LineMoverItem.h"
#include "logic/LinePathEffect.h"
#include "logic/PolygonMoverItem.h"
#include "objects/Interactable.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"

namespace {

constexpr float kDt = 0.016f;

// An art prop is scenery: Physics does not step it, so its items do, and an
// update of the owner is a whole frame of its motion.
class MoverItemTest : public ObjectFixture {
protected:
    // The depth of -200 matches the line, curve and polygon paths laid by the tests, so an owner
    // starts in the plane of its path.
    Interactable* Owner(float x, float y) {
        auto* owner = CreateAs<Interactable>(ObjectType::ArtProp);
        owner->SetPosition(x, y, -200.0f, 0.0f);
        return owner;
    }
    // Kind must be the class built for the kind number, or a base of it: the static_cast checks
    // nothing.
    template <class Kind>
    Kind* Add(Interactable* owner, int32_t kind, int32_t type, float speed) {
        auto* mover = static_cast<Kind*>(owner->GetOrAddItem(kind));
        mover->SetMovementType(type);
        mover->m_speed = speed;
        return mover;
    }
    static void Frames(Interactable* owner, int frames) {
        for (int i = 0; i < frames; ++i) owner->Update(kDt);
    }
    // Hands the mover back so that the call can be wrapped around Add.
    static LineMoverItem* Line(LineMoverItem* mover, Vector3 begin, Vector3 end) {
        mover->m_line.SetEndPoints(begin, end);
        return mover;
    }
};

// A 500-unit line at 100 units a second takes five seconds of frames; the
// ForthBack kinds then hold the owner at the end, BackForth comes back.
TEST_F(MoverItemTest, LineMoverReachesItsEndInFiveSecondsAndBackForthReturns) {
    for (int32_t type : {MovementType::ForthBack, MovementType::ForthStop, MovementType::BackForth}) {
        SCOPED_TRACE(type);
        Interactable* owner = Owner(0.0f, 0.0f);
        auto* mover = Line(Add<LineMoverItem>(owner, LogicItemType::LineMover, type, 100.0f), {0, 0, -200},
                           {500, 0, -200});
        int frames = 0;
        // The turn of m_direction marks the arrival. The limit of 1000 frames makes a mover that
        // never arrives fail the test instead of hanging it.
        while (mover->m_direction == 0 && frames < 1000) {
            Frames(owner, 1);
            ++frames;
        }
        // A frame covers 100 * 0.016 = 1.6 units. The first 480 units take 300 frames, and the
        // last 20, run at 95 percent or 1.52 units a frame, take about 13 more.
        EXPECT_NEAR(frames, 313, 4) << "about 5 s of frames";
        EXPECT_NEAR(owner->m_position.x, 500.0f, 2.0f);
        if (type == MovementType::BackForth) {
            int back = 0;
            while (mover->m_direction == 1 && back < 1000) {
                Frames(owner, 1);
                ++back;
            }
            EXPECT_NEAR(back, 316, 4);
            EXPECT_EQ(mover->m_direction, 0);
            EXPECT_NEAR(owner->m_position.x, 0.0f, 3.0f);
        } else {
            // The place where it stopped is remembered rather than taken as 500, because the stop
            // may be up to 2 units off. At full speed 60 frames would carry it 96 units, so the
            // tolerance of 1 does show whether it is held.
            const float x = owner->m_position.x;
            Frames(owner, 60);
            EXPECT_NEAR(owner->m_position.x, x, 1.0f) << "held at the end";
            EXPECT_FLOAT_EQ(owner->m_velocity.x, 0.0f);
        }
        owner->Kill();
    }
}

TEST_F(MoverItemTest, TheLastTwentyUnitsOfALineRunAtNinetyFivePercent) {
    Interactable* owner = Owner(0.0f, 0.0f);
    auto* mover =
        Line(Add<LineMoverItem>(owner, LogicItemType::LineMover, MovementType::ForthStop, 100.0f), {0, 0, -200},
             {100, 0, -200});
    Frames(owner, 1);
    EXPECT_FLOAT_EQ(owner->m_velocity.x, 100.0f);
    // Jumping to 85 leaves 15 units to go, inside the slow stretch of 20. The speed follows from
    // the owner's present position, so one update is enough to show it.
    owner->SetPosition(85.0f, 0.0f, -200.0f, 0.0f);
    Frames(owner, 1);
    EXPECT_FLOAT_EQ(owner->m_velocity.x, 95.0f);
    EXPECT_FLOAT_EQ(owner->m_velocity.z, 0.0f);
    (void)mover;
}

TEST_F(MoverItemTest, CircleMoverHoldsItsRadiusAndStaysInThePlane) {
    Interactable* owner = Owner(100.0f, 0.0f);
    auto* mover = Add<CircleMoverItem>(owner, LogicItemType::CircleMover, MovementType::ForthBack, 150.0f);
    mover->m_circle.m_radius = 100.0f;
    // The centre lies 100 units deeper than the owner. The mover has to work in x and y alone:
    // counting depth would spoil the radius, and following it would change the owner's z.
    mover->m_circle.SetPosition(Vector4(0.0f, 0.0f, -300.0f, 0.0f));
    float angleTravelled = 0.0f;
    float last = std::atan2(owner->m_position.y, owner->m_position.x);
    for (int frame = 0; frame < 300; ++frame) {
        Frames(owner, 1);
        const float rho = std::hypot(owner->m_position.x, owner->m_position.y);
        // A straight step of 2.4 units along the tangent ends slightly outside the circle, at
        // sqrt(100² + 2.4²), or 100.029. The drift adds up over the frames until the mover pulls
        // the owner back, so the radius may stray a little, but not beyond this bound.
        ASSERT_NEAR(rho, 100.0f, 2.1f) << "frame " << frame;
        ASSERT_FLOAT_EQ(owner->m_position.z, -200.0f);
        ASSERT_FLOAT_EQ(owner->m_velocity.z, 0.0f);
        const float now = std::atan2(owner->m_position.y, owner->m_position.x);
        // atan2 jumps between -pi and pi on the left side of the circle; remainder folds the
        // difference back into that range, so the crossing counts as the small step it is.
        angleTravelled += std::remainder(now - last, 2.0f * 3.14159265f);
        last = now;
    }
    // 300 frames of 2.4 units make 720 units, or 7.2 radians at radius 100. The sign is negative
    // because atan2 grows counterclockwise.
    EXPECT_LT(angleTravelled, -6.0f) << "clockwise, about a turn and more";

    // Strayed 2.5 units: pulled back in the same frame; 1.5: left alone.
    owner->SetPosition(102.5f, 0.0f, -200.0f, 0.0f);
    // The velocity left from the last frame is cleared so that it cannot move the owner, and any
    // change of position comes from the correction alone.
    owner->m_velocity = Vector3();
    mover->Update(kDt);
    EXPECT_NEAR(owner->m_position.x, 100.0f, 1e-3f);
    owner->SetPosition(101.5f, 0.0f, -200.0f, 0.0f);
    owner->m_velocity = Vector3();
    mover->Update(kDt);
    EXPECT_NEAR(owner->m_position.x, 101.5f, 1e-3f);

    // On the centre there is no tangent: no velocity at all that frame.
    owner->SetPosition(0.0f, 0.0f, -200.0f, 0.0f);
    owner->m_velocity = Vector3();
    mover->Update(kDt);
    EXPECT_FLOAT_EQ(owner->m_velocity.Length(), 0.0f);
    // The second update shows that the owner stays put, and that no division by a zero distance
    // has left a NaN in its position.
    mover->Update(kDt);
    EXPECT_FLOAT_EQ(owner->m_position.x, 0.0f);
    EXPECT_TRUE(std::isfinite(owner->m_position.x));
}

TEST_F(MoverItemTest, PolygonWrapAroundCountsALapAPassAndForwardStopsBeforeTheClosingEdge) {
    const Vector3 square[] = {{0, 0, -200}, {100, 0, -200}, {100, 100, -200}, {0, 100, -200}};
    Interactable* owner = Owner(0.0f, 0.0f);
    auto* wrap = Add<PolygonMoverItem>(owner, LogicItemType::PolygonMover, MovementType::WrapAround, 100.0f);
    for (const Vector3& p : square) wrap->m_polygon->AddPoint(p);
    wrap->m_polygon->Close(false);
    ASSERT_EQ(wrap->m_polygon->m_edges.size(), 4u);
    // The same Close(false) leaves the path closed here and open for the ForthStop mover below, so
    // the flag follows the movement type. It decides whether the edge from (0, 100) back to the
    // start is travelled.
    EXPECT_EQ(wrap->m_polygon->m_openPath, 0);
    // A lap of 400 units takes 250 frames. 280 leave room for the corners, and the 560 frames of
    // both runs are still well short of the 750 a third lap would need.
    Frames(owner, 280);
    EXPECT_EQ(wrap->m_laps, 1) << "400 units in about four seconds";
    Frames(owner, 280);
    EXPECT_EQ(wrap->m_laps, 2);

    Interactable* forward = Owner(0.0f, 0.0f);
    auto* stop = Add<PolygonMoverItem>(forward, LogicItemType::PolygonMover, MovementType::ForthStop, 100.0f);
    for (const Vector3& p : square) stop->m_polygon->AddPoint(p);
    stop->m_polygon->Close(false);
    EXPECT_EQ(stop->m_polygon->m_openPath, 1);
    // Three edges are 300 units, or about 188 frames, so the mover has long been standing when it
    // is checked.
    Frames(forward, 400);
    EXPECT_EQ(stop->m_direction, 1);
    EXPECT_NEAR(forward->m_position.x, 0.0f, 0.01f) << "the start of the closing edge";
    EXPECT_NEAR(forward->m_position.y, 100.0f, 0.01f);
}

// A ForthBack curve mover pauses itself at its end; the returning state a
// released pole gives it takes it home, and Reset makes it ForthBack again.
TEST_F(MoverItemTest, CurveMoverPausesAtItsEndAndTheReturningStateTakesItHome) {
    Interactable* owner = Owner(0.0f, 0.0f);
    auto* mover = Add<CurveMoverItem>(owner, LogicItemType::CurveMover, MovementType::ForthBack, 100.0f);
    // Evenly spaced control points on one line make the curve a straight run of 300 units at an
    // even pace, so x tells directly how far along it the owner is. 400 frames are about twice
    // what the way needs.
    mover->m_curve.AddSegment(BezierSegment({0, 0, -200}, {100, 0, -200}, {200, 0, -200}, {300, 0, -200}));
    Frames(owner, 400);
    EXPECT_EQ(mover->m_paused, 1);
    EXPECT_EQ(mover->m_direction, 1);
    EXPECT_NEAR(owner->m_position.x, 300.0f, 3.0f);
    mover->m_movementType = MovementType::Returning;
    Frames(owner, 400);
    EXPECT_EQ(mover->m_paused, 0);
    EXPECT_EQ(mover->m_direction, 0);
    EXPECT_NEAR(owner->m_position.x, 0.0f, 3.0f);
    mover->Reset();
    EXPECT_EQ(mover->m_movementType, MovementType::ForthBack);
    EXPECT_EQ(mover->m_laps, 0);
}

// Paths that lead nowhere hold the owner still instead of sending it off.
TEST_F(MoverItemTest, PathsWithNowhereToGoHaltTheOwner) {
    struct Case {
        const char* name;
        int32_t kind;
        int32_t type;
    };
    // Start and end coincide in these paths, or there is no path at all, so no direction can be
    // derived: normalising a zero-length vector would give NaN. The wrapping cases add a restart
    // that lands on the very spot where the path ended.
    const Case cases[] = {
        {"zero-length line", LogicItemType::LineMover, MovementType::ForthBack},
        {"zero-length line wrapping", LogicItemType::LineMover, MovementType::WrapAround},
        {"curve without segments", LogicItemType::CurveMover, MovementType::BackForth},
        {"polygon of one edge", LogicItemType::PolygonMover, MovementType::ForthStop},
        {"polygon of one edge wrapping", LogicItemType::PolygonMover, MovementType::WrapAround},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Interactable* owner = Owner(10.0f, 10.0f);
        // The cases differ in class, so the mover is held by its base type and cast down only
        // after its kind has been checked.
        auto* mover = Add<MoverItem>(owner, c.kind, c.type, 100.0f);
        if (c.kind == LogicItemType::LineMover) {
            static_cast<LineMoverItem*>(mover)->m_line.SetEndPoints({10, 10, -200}, {10, 10, -200});
        }
        if (c.kind == LogicItemType::PolygonMover) static_cast<PolygonMoverItem*>(mover)->m_polygon->AddPoint({0, 0, -200});
        // In the first frame the owner still moves with this velocity, by 7 * 0.016 = 0.112 units,
        // before the mover sets it to zero; the other two frames must add nothing.
        owner->m_velocity = Vector3(7.0f, 7.0f, 0.0f);
        Frames(owner, 3);
        EXPECT_NEAR(owner->m_position.x, 10.0f + 7.0f * kDt, 1e-4f) << "only the velocity it had moves it";
        EXPECT_FLOAT_EQ(owner->m_velocity.Length(), 0.0f);
        EXPECT_TRUE(std::isfinite(owner->m_position.x));
        owner->Kill();
    }
}

TEST_F(MoverItemTest, RemovingAMoverUnbindsThePathEffectsOnIt) {
    Interactable* owner = Owner(0.0f, 0.0f);
    auto* mover = Line(Add<LineMoverItem>(owner, LogicItemType::LineMover, MovementType::BackForth, 10.0f),
                       {0, 0, -200}, {100, 0, -200});
    auto* path = static_cast<LinePathEffect*>(owner->GetOrAddItem(LogicItemType::LinePathEffect));
    ASSERT_TRUE(path->BindToMover());
    EXPECT_EQ(path->m_path, &mover->m_line);
    EXPECT_EQ(MoverItem::GetPathEffectType(mover), LogicItemType::LinePathEffect);
    // The effect holds the address of the mover's own line. Removing the mover has to clear that
    // pointer, or the effect would go on reading an item that has been given back; the Emit below
    // then finds no path.
    owner->RemoveItem(LogicItemType::LineMover);
    EXPECT_EQ(path->m_path, nullptr);
    path->Emit();
    EXPECT_EQ(path->ParticleCount(), 0);
}

}  // namespace
