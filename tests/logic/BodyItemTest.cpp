/*
 * Runs the logic items that act on an owner body: one swings it, one pushes it up and down, one
 * decides whether it can be targeted. Each test attaches an item with GetOrAddItem, sets its
 * fields and then steps time in fixed frames. The swing and the push are read back from the
 * owner's up vector and force, while targeting is asked of the item directly. Item fields are set
 * before Start, which passes at least the damping on to the owner.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/FrameTimer.h"
#include "logic/LevitationItem.h"
#include "logic/RotationItem.h"
#include "logic/TargetItem.h"
#include "objects/Interactable.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"

namespace {

// Seconds per frame; 2 s is 125 frames.
constexpr float kDt = 0.016f;

class BodyItemTest : public ObjectFixture {
protected:
    Interactable* Owner() {
        auto* owner = CreateAs<Interactable>(ObjectType::ArtProp);
        owner->SetPosition(0.0f, 0.0f, -200.0f, 0.0f);
        return owner;
    }
};

// Total angle 90 at 45 degrees a second: about 2 s out, 2 s back, a snap to
// the start; the clockwise flag turns the first swing the other way.
TEST_F(BodyItemTest, RotationSwingsOutAndBackInAboutTwoSecondsEach) {
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise);
        Interactable* owner = Owner();
        auto* rotation = static_cast<RotationItem*>(owner->GetOrAddItem(LogicItemType::Rotation));
        rotation->m_totalAngle = 90.0f;
        rotation->m_angularSpeed = 45.0f;
        rotation->m_clockWise = clockwise;
        owner->Start();
        int frames = 0;
        float widest = 0.0f;
        // The limit of 1000 frames, or 16 s, ends the loop if the phase never changes, and the
        // time check below then fails.
        while (rotation->m_phase == 0 && frames < 1000) {
            owner->Update(kDt);
            ++frames;
            // Frame 10 is 0.16 s into a swing of about 2 s, early enough that the body is still on
            // its way out. A positive x of the up vector means it leans clockwise.
            if (frames == 10) {
                EXPECT_EQ(owner->m_up.x > 0.0f, clockwise) << "the first swing's way";
            }
            widest = std::max(widest, std::fabs(owner->m_angle));
        }
        EXPECT_NEAR(frames * kDt, 2.0f, 0.1f);
        int back = 0;
        while (rotation->m_phase == 1 && back < 1000) {
            owner->Update(kDt);
            ++back;
        }
        EXPECT_NEAR(back * kDt, 2.0f, 0.15f);
        EXPECT_EQ(rotation->m_phase, 2);
        EXPECT_NEAR(owner->m_up.x, 0.0f, 1e-4f) << "snapped to the start";
        EXPECT_NEAR(owner->m_up.y, 1.0f, 1e-4f);
        // Phase 2 is not the end: updates go on from the snapped pose, and two are enough to show
        // the lean to the first side again.
        owner->Update(kDt);
        owner->Update(kDt);
        EXPECT_EQ(owner->m_up.x > 0.0f, clockwise) << "swinging out again";
        rotation->Reset();
        EXPECT_EQ(rotation->m_phase, 0);
        EXPECT_FLOAT_EQ(owner->m_angularVelocity, 0.0f);
        owner->Kill();
    }
}

// With a frequency of pi, half a period lasts 1 s, which is 62.5 frames of 0.016 s. The 125 frames
// therefore cover one full period, split 63 up and 62 down, with one frame of tolerance for
// rounding at the turn.
TEST_F(BodyItemTest, LevitationPushesUpForHalfAPeriodAndDownForTheOther) {
    Interactable* owner = Owner();
    auto* levitation = static_cast<LevitationItem*>(owner->GetOrAddItem(LogicItemType::Levitation));
    levitation->m_force = 50.0f;
    levitation->m_frequency = 3.14159265f;
    levitation->m_damping = 0.9f;
    owner->Start();
    EXPECT_FLOAT_EQ(owner->m_damping, 0.9f);
    int up = 0, down = 0;
    for (int frame = 0; frame < 125; ++frame) {
        owner->Update(kDt);
        (owner->m_force.y > 0.0f ? up : down) += 1;
        // Frames 30 and 90 lie inside the two halves, about 0.5 s and 1.46 s in. Both expect the
        // full 50, so the push has constant strength and only its sign changes.
        if (frame == 30) {
            EXPECT_FLOAT_EQ(owner->m_force.y, 50.0f);
        }
        if (frame == 90) {
            EXPECT_FLOAT_EQ(owner->m_force.y, -50.0f);
        }
        // Cleared after each reading, so that the next one shows a single frame's push and not a
        // running sum.
        owner->ClearAccumulators();
    }
    EXPECT_NEAR(up, 63, 1);
    EXPECT_NEAR(down, 62, 1);
}

TEST_F(BodyItemTest, TargetCandidateTestAndItsBlock) {
    Interactable* owner = Owner();
    owner->SetPosition(100.0f, 0.0f, -200.0f, 0.0f);
    auto* target = static_cast<TargetItem*>(owner->GetOrAddItem(LogicItemType::Target));
    ASSERT_NE(target->m_timer, nullptr) << "a frame timer borrowed at Init";
    EXPECT_EQ(target->m_priority, 0);
    // The eye looks from x 0 at an owner at x 100, and the box centre lies between them at x 50.
    // The owner is thus 50 from the centre along x.
    const Vector3 eye(0, 0, -200);
    const Vector3 centre(50, 0, -200);
    struct Case {
        const char* name;
        float halfWidth;
        Vector3 aim;
        bool keep;
        bool expected;
    };
    // The box has a margin of 1: a half width of 49 reaches 50 and accepts the owner, 48.99
    // reaches 49.99 and refuses it. An aim exactly 90 degrees off is refused with a limit of 90,
    // so the limit itself is outside. The keep flag lets a target pass even at 180 degrees.
    const Case cases[] = {
        {"straight ahead", 100.0f, {1, 0, 0}, false, true},
        {"on the box edge plus 1", 49.0f, {1, 0, 0}, false, true},
        {"1.01 beyond the edge", 48.99f, {1, 0, 0}, false, false},
        {"at 90 degrees", 100.0f, {0, 1, 0}, false, false},
        {"behind, kept", 100.0f, {-1, 0, 0}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(target->IsCandidate(c.halfWidth, 100.0f, centre, eye, c.aim, c.keep, 90.0f), c.expected);
    }
    EXPECT_NEAR(target->m_angle, 180.0f, 1e-3f) << "the angle of the kept candidate is stored";

    target->Block();
    EXPECT_FALSE(target->IsCandidate(100.0f, 100.0f, centre, eye, {1, 0, 0}, false, 90.0f));
    // Only the item is updated here, not its owner, so its timer is stepped by hand before each
    // update. The block still holds at the top of the 15th pass and is gone after that pass's
    // update.
    for (int frame = 0; frame < 15; ++frame) {
        EXPECT_EQ(target->m_blocked, 1) << frame;
        target->m_timer->Advance(0);
        target->Update(kDt);
    }
    EXPECT_EQ(target->m_blocked, 0) << "free on the update after the 15 frames";
    EXPECT_TRUE(target->IsCandidate(100.0f, 100.0f, centre, eye, {1, 0, 0}, false, 90.0f));

    // Its timer goes back with it.
    const std::size_t timers = Engine().GetGameLogic().TimerCount();
    owner->Kill();
    EXPECT_EQ(Engine().GetGameLogic().TimerCount(), timers - 1);
}

}  // namespace
