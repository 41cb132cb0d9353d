/*
 * Drives triggers by hand and counts what reaches their targets, so the firing rules are tested
 * without a physics pass. A test links a target to a trigger, writes the contact or touched byte
 * that a mode reads, then calls Update. A firing sets m_triggered, which blocks further firings
 * until the condition drops or Reset clears it. Links run both ways between trigger and target, so
 * whichever side goes first has to cut them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "characters/Frog.h"
#include "logic/GameLogic.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "objects/Trigger.h"
#include "physics/CircleShape.h"
#include "physics/Mass.h"
#include "world/Gate.h"

namespace {

// A target that counts how often it is triggered. It lives on the test's
// stack, so it unlinks itself from its triggers when it goes.
class CountingTarget : public Interactable {
public:
    explicit CountingTarget(GameEngine& engine) : Interactable(engine) {}
    ~CountingTarget() override {
        for (Trigger* trigger : GetTriggers()) trigger->RemoveTarget(this);
    }
    // Counts a call from whichever linked trigger fires, and does not pass it on to the base
    // class.
    void OnTriggered(Trigger*) override { ++m_count; }
    int m_count = 0;
};

// A trigger of a chosen type id whose firing shows its targets, as the
// switch and battle kinds do.
class ShowingTrigger : public Trigger {
public:
    ShowingTrigger(GameEngine& engine, int32_t type) : Trigger(engine) { m_type = type; }
    // The base firing runs first. While a trigger fires, ShowTargets passes over a target that
    // still waits for another trigger of the same type.
    void Fire() override {
        Trigger::Fire();
        ShowTargets(false);
    }
};

class TriggerTest : public ObjectFixture {
protected:
    Trigger* NewTrigger(int32_t type = ObjectType::CreateTrigger) {
        auto* trigger = CreateAs<Trigger>(type);
        trigger->Init();
        return trigger;
    }

    // The contact mode reads the in-sensor-contact byte each frame.
    void Frame(Trigger* trigger, bool overlapped) {
        // The byte is written straight into the trigger, so no overlapping shape is needed; one
        // call stands for one frame.
        trigger->m_inSensorContact = overlapped ? 1 : 0;
        trigger->Update(0.016f);
    }
};

TEST_F(TriggerTest, FiresOncePerRisingEdgeOfItsCondition) {
    Trigger* trigger = NewTrigger();
    CountingTarget target(Engine());
    target.AddTrigger(trigger);
    ASSERT_TRUE(trigger->HasTarget(&target));
    // Frame drives only the contact byte, so the table below means something only in this mode.
    ASSERT_EQ(trigger->m_mode, TriggerMode::Contact);

    // The fired column is a running total. Ten overlapped frames in a row add one firing, and a
    // single clear frame is enough to re-arm: true, false, true takes the count from 1 to 2.
    const struct {
        bool overlapped;
        int fired;
    } frames[] = {{false, 0}, {true, 1}, {true, 1}, {true, 1}, {true, 1}, {true, 1}, {true, 1},
                  {true, 1},  {true, 1}, {true, 1}, {true, 1}, {false, 1}, {true, 2}, {false, 2}, {true, 3}};
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i);
        Frame(trigger, frames[i].overlapped);
        EXPECT_EQ(target.m_count, frames[i].fired);
    }
    // The last frame fired, so this also shows that the firing mark does not outlast Update.
    EXPECT_EQ(trigger->m_firing, 0);
}

TEST_F(TriggerTest, LockFreezesAndResetRearmsWithoutFiring) {
    Trigger* trigger = NewTrigger();
    CountingTarget target(Engine());
    target.AddTrigger(trigger);

    trigger->m_locked = 1;
    Frame(trigger, true);
    EXPECT_EQ(target.m_count, 0) << "a locked trigger never fires";
    trigger->m_locked = 0;
    // The overlap was already there while locked, yet it fires now: a locked frame does not use up
    // the rising edge.
    Frame(trigger, true);
    EXPECT_EQ(target.m_count, 1);
    trigger->m_locked = 1;
    // Unlocked, this clear frame would re-arm the trigger; under the lock m_triggered stays 1.
    Frame(trigger, false);
    EXPECT_EQ(trigger->m_triggered, 1) << "nor re-arms";

    // Reset works even while the lock is on, and the target hears nothing of it.
    trigger->Reset();
    EXPECT_EQ(trigger->m_triggered, 0);
    EXPECT_EQ(target.m_count, 1);
    trigger->m_locked = 0;
    Frame(trigger, true);
    EXPECT_EQ(target.m_count, 2);
}

TEST_F(TriggerTest, ModesOutsideTheThreeNeverFireAndTouchReadsTheTouchedByte) {
    Trigger* trigger = NewTrigger();
    CountingTarget target(Engine());
    target.AddTrigger(trigger);
    trigger->m_mode = 7;
    Frame(trigger, true);
    EXPECT_EQ(target.m_count, 0);
    // The overlap stays on, so a count still at 0 shows that this mode does not read the contact
    // byte.
    trigger->m_mode = TriggerMode::Touch;
    Frame(trigger, true);
    EXPECT_EQ(target.m_count, 0);
    trigger->m_touched = 1;
    trigger->Update(0.016f);
    EXPECT_EQ(target.m_count, 1);
}

TEST_F(TriggerTest, TriggersOfOneTypeOnOneTargetAreAnAnd) {
    auto* gate = CreateAs<Gate>(ObjectType::Gate);
    ShowingTrigger first(Engine(), ObjectType::MoveSwitch);
    ShowingTrigger second(Engine(), ObjectType::MoveSwitch);
    ShowingTrigger other(Engine(), ObjectType::CreateSwitch);
    gate->SetVisible(false);
    for (Trigger* trigger : {static_cast<Trigger*>(&first), static_cast<Trigger*>(&second),
                             static_cast<Trigger*>(&other)}) {
        gate->AddTrigger(trigger);
    }

    first.m_inSensorContact = 1;
    first.Update(0.016f);
    EXPECT_FALSE(gate->HasFlag(ObjectFlags::Visible)) << "the second switch of the kind is not pressed yet";
    // A trigger leaves itself out of this check. The first waits for the second, which has not
    // fired, while the second sees only the first, which has.
    EXPECT_FALSE(first.SameTypeTriggersDone(gate));
    EXPECT_TRUE(second.SameTypeTriggersDone(gate)) << "the first of its kind has fired";

    second.m_inSensorContact = 1;
    second.Update(0.016f);
    EXPECT_TRUE(gate->HasFlag(ObjectFlags::Visible)) << "the last of the kind acts";
    // A trigger of another type id takes no part in the test.
    EXPECT_TRUE(other.SameTypeTriggersDone(gate));

    // Outside firing the target operations act on every target.
    gate->SetVisible(false);
    // With the first marked as not fired, the same-type check would hold the second back if it
    // were firing. It is not, so the gate is shown.
    first.m_triggered = 0;
    second.ShowTargets(false);
    EXPECT_TRUE(gate->HasFlag(ObjectFlags::Visible));
    // Killed while the three triggers on the stack still exist, so the links are cut before either
    // side is destroyed.
    gate->Kill();
}

TEST_F(TriggerTest, KillingEitherSideUnlinksTheOther) {
    Trigger* trigger = NewTrigger();
    auto* targetA = CreateAs<Interactable>(ObjectType::ZepaBall);
    auto* targetB = CreateAs<Interactable>(ObjectType::ZepaBall);
    targetA->AddTrigger(trigger);
    targetB->AddTrigger(trigger);
    Trigger* second = NewTrigger(ObjectType::CreateTrigger);
    // A second link on the same target shows that killing one trigger removes that link alone: the
    // list goes from two entries to one.
    targetB->AddTrigger(second);

    targetA->Kill();
    EXPECT_FALSE(trigger->HasTarget(targetA));
    EXPECT_TRUE(trigger->HasTarget(targetB));

    trigger->Kill();
    ASSERT_EQ(targetB->GetTriggers().size(), 1u);
    EXPECT_EQ(targetB->GetTriggers().front(), second);
    // After the reaping nothing points at the dead.
    Manager().Update(0.016f);
    second->m_inSensorContact = 1;
    // Nothing is expected afterwards; the step is there to make the surviving trigger walk its
    // links once the dead are gone.
    second->Update(0.016f);
}

TEST_F(TriggerTest, ATriggerThatIgnoresTheTongueIsNotFiredByTheTongueTip) {
    Trigger* trigger = NewTrigger(ObjectType::CreateTrigger);
    ASSERT_EQ(trigger->m_ignoresTongue, 1);
    CountingTarget target(Engine());
    target.AddTrigger(trigger);

    // Without a current character there is no tongue to ignore.
    EXPECT_FALSE(trigger->TongueContact());

    auto* frog = CreateAs<Frog>(ObjectType::Frog);
    auto* tip = CreateAs<Mass>(ObjectType::Mass);
    tip->Init();
    frog->m_tongueTip = tip;
    *Engine().GetGameLogic().GetPlayerSlot() = frog;
    ASSERT_NE(tip->m_circle, nullptr);

    // The contact byte says overlapped, but the only shape listed is the tip's circle, so the
    // frame neither fires nor marks the trigger as triggered.
    trigger->m_sensorContacts = {tip->m_circle};
    Frame(trigger, true);
    EXPECT_EQ(target.m_count, 0) << "only the tongue tip overlaps";
    EXPECT_EQ(trigger->m_triggered, 0);

    CircleShape body;
    // Any circle other than the tip's serves here; this one belongs to no body.
    trigger->m_sensorContacts = {&body};
    Frame(trigger, true);
    EXPECT_EQ(target.m_count, 1) << "the frog's body fires it";
    // The listed circle is a local of this test and the trigger outlives it, so the pointer must
    // not stay behind.
    trigger->m_sensorContacts.clear();
}

TEST_F(TriggerTest, KindsSetTheirModesAndTongueFlags) {
    const struct {
        int32_t type;
        int32_t mode;
        uint8_t ignoresTongue;
    } kinds[] = {
        {ObjectType::Battle, TriggerMode::Condition, 0}, {ObjectType::CreateTrigger, TriggerMode::Contact, 1},
        {ObjectType::CreateTrigger, TriggerMode::Contact, 1}, {ObjectType::Portal, TriggerMode::Contact, 0},
        {ObjectType::CameraTrigger, TriggerMode::Contact, 0},
        // An enemy fires on the touch of the character in play alone.
        {ObjectType::Snail, TriggerMode::Condition, 0},
        {ObjectType::LaunchPole, TriggerMode::Contact, 0},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.type);
        // Init is not called here, so the mode and flags are checked as creation leaves them.
        auto* trigger = CreateAs<Trigger>(kind.type);
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->m_mode, kind.mode);
        EXPECT_EQ(trigger->m_ignoresTongue, kind.ignoresTongue);
        EXPECT_TRUE(trigger->HasFlag(ObjectFlags::Sensor));
        EXPECT_FALSE(trigger->HasFlag(ObjectFlags::Solid));
    }
}

}  // namespace
