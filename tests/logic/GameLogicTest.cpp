/*
 * Drives the game logic from outside: requests go out as messages on the engine's bus, and the
 * outcome is read from the `GameLogic` object or from the reply fields of the same message. Timers
 * are borrowed and given back by message, and interactables are listed and unlisted by message, so
 * the tests pin down what each message does to the lists that `Update` walks. Overlays and prompts
 * are created through the fixture instead, and the tests check their lists after the manager's own
 * update has followed the kill.
 */
#include <gtest/gtest.h>

#include "characters/Character.h"
#include "engine/FrameTimer.h"
#include "logic/GameLogic.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "objects/Interactable.h"
#include "objects/Record.h"
#include "screens/Overlay.h"
#include "characters/Character.h"

namespace {

class GameLogicTest : public ObjectFixture {
protected:
    GameLogic& Logic() { return Engine().GetGameLogic(); }

    // The reply travels in the message itself: a listener fills in `timer` during the broadcast,
    // so the field can be read as soon as `Broadcast` returns.
    FrameTimer* Borrow() {
        auto create = MakeMessage<MsgCreateTimer>();
        Engine().Bus().Broadcast(create);
        return create.timer;
    }
    void GiveBack(FrameTimer* timer) {
        auto destroy = MakeMessage<MsgDestroyTimer>();
        destroy.timer = timer;
        Engine().Bus().Broadcast(destroy);
    }
};

TEST_F(GameLogicTest, BorrowedTimersStartZeroedEvenWhenTheBlockWasUsedBefore) {
    FrameTimer* used = Borrow();
    ASSERT_NE(used, nullptr);
    // The timer is started and its fields are given non-zero values, so any field left over from
    // this use shows up in the checks below.
    used->Start(1000);
    used->m_counter = 7;
    used->m_limit = 9;
    used->m_millisecondLimit = 11;
    used->m_elapsed = 13;
    GiveBack(used);
    FrameTimer* fresh = Borrow();
    // The same block has to come back, otherwise the zero checks would only prove that unused
    // memory is zero.
    EXPECT_EQ(fresh, used);
    EXPECT_EQ(fresh->m_mode, FrameTimer::kOff);
    EXPECT_EQ(fresh->m_inUse, 1);
    EXPECT_EQ(fresh->m_start, 0);
    EXPECT_EQ(fresh->m_elapsed, 0u);
    EXPECT_EQ(fresh->m_counter, 0);
    EXPECT_EQ(fresh->m_limit, 0u);
    EXPECT_EQ(fresh->m_millisecondLimit, 0);
}

TEST_F(GameLogicTest, EachUpdateAdvancesEveryBorrowedTimer) {
    FrameTimer* countdown = Borrow();
    FrameTimer* idle = Borrow();
    // Limit in milliseconds, updates in seconds: two updates of 0.016 reach 32, which still counts
    // as running, and the third goes past it to 48.
    countdown->Start(32);
    Logic().Update(0.016f);
    Logic().Update(0.016f);
    EXPECT_FALSE(countdown->HasExpired());
    Logic().Update(0.016f);
    EXPECT_TRUE(countdown->HasExpired());
    // This timer was never started, so its elapsed value counts updates, not milliseconds: three
    // updates give 3.
    EXPECT_EQ(idle->m_elapsed, 3u);
    EXPECT_EQ(Logic().TimerCount(), 2u);
}

TEST_F(GameLogicTest, GivingBackATimerTwiceOrOneNeverLentIsHarmless) {
    FrameTimer* timer = Borrow();
    GiveBack(timer);
    GiveBack(timer);
    FrameTimer stranger{};
    GiveBack(&stranger);
    GiveBack(nullptr);
    EXPECT_EQ(Logic().TimerCount(), 0u);
    // If the second return had put the block on offer twice, these two borrowers would receive the
    // same timer.
    FrameTimer* a = Borrow();
    FrameTimer* b = Borrow();
    EXPECT_NE(a, b);
}

// An interactable that counts the updates it is given.
class CountingObject : public Interactable {
public:
    explicit CountingObject(GameEngine& engine) : Interactable(engine) {}
    void Update(float) override { ++updates; }
    int updates = 0;
};

TEST_F(GameLogicTest, UpdatesOnlyListedObjectsThatAreActiveAndNeitherDeadNorCulled) {
    CountingObject live(Engine()), inactive(Engine()), culled(Engine()), dead(Engine());
    for (CountingObject* object : {&live, &inactive, &culled, &dead}) {
        auto created = MakeMessage<MsgObjectCreated>();
        created.object = object;
        Engine().Bus().Broadcast(created);
    }
    // A record is not a game-logic object (no 0x80 flag): it is never listed.
    auto* record = CreateAs<Record>(ObjectType::Record);
    // Each of these three objects fails exactly one condition, while `live` meets them all, so a
    // zero count points at the one check that caused it.
    inactive.SetActive(false);
    culled.SetCulled(true);
    dead.SetFlag(ObjectFlags::Dead, true);
    Logic().Update(0.016f);
    Logic().Update(0.016f);
    EXPECT_EQ(live.updates, 2);
    EXPECT_EQ(inactive.updates, 0);
    EXPECT_EQ(culled.updates, 0);
    EXPECT_EQ(dead.updates, 0);
    EXPECT_EQ(record->m_currentIndex, 0);
    // The objects live on this test's stack, so they are unlisted while they still exist. The
    // record is still alive here, so a count of zero also shows that it was not listed.
    for (CountingObject* object : {&live, &inactive, &culled, &dead}) {
        auto off = MakeMessage<MsgInteractableDisabled>();
        off.object = object;
        Engine().Bus().Broadcast(off);
    }
    EXPECT_EQ(Logic().ListedObjectCount(), 0u);
}

// An update that unlists itself and the next object in the list: the walk goes
// on to the objects after them and never visits the removed one.
TEST_F(GameLogicTest, AnUpdateMayUnlistItselfAndItsNeighbour) {
    struct Killer : CountingObject {
        using CountingObject::CountingObject;
        Interactable* victim = nullptr;
        // Counts first and then broadcasts from inside the logic's own walk, so the list shrinks
        // while it is being traversed.
        void Update(float dt) override {
            CountingObject::Update(dt);
            for (Interactable* object : {static_cast<Interactable*>(this), victim}) {
                auto off = MakeMessage<MsgInteractableDisabled>();
                off.object = object;
                Engine().Bus().Broadcast(off);
            }
        }
    };
    Killer first(Engine());
    CountingObject second(Engine()), third(Engine());
    first.victim = &second;
    for (Object* object : {static_cast<Object*>(&first), static_cast<Object*>(&second), static_cast<Object*>(&third)}) {
        auto created = MakeMessage<MsgObjectCreated>();
        created.object = object;
        Engine().Bus().Broadcast(created);
    }
    // One pass must give 1, 0, 1: `second` is gone before its turn and `third` is still reached.
    // The next pass only adds to `third`.
    Logic().Update(0.016f);
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 0);
    EXPECT_EQ(third.updates, 1);
    Logic().Update(0.016f);
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(third.updates, 2);
    auto off = MakeMessage<MsgInteractableDisabled>();
    off.object = &third;
    Engine().Bus().Broadcast(off);
}

TEST_F(GameLogicTest, PlayerSlotIsStableAndThereIsNoCharacterYet) {
    auto slot = MakeMessage<MsgGetPlayerSlot>();
    Engine().Bus().Broadcast(slot);
    // The slot itself exists from the start and keeps its address; only its content is null while
    // there is no player.
    EXPECT_EQ(slot.slot, Logic().GetPlayerSlot());
    ASSERT_NE(slot.slot, nullptr);
    EXPECT_EQ(slot.slot->Get(), nullptr);
    auto character = MakeMessage<MsgGetCharacter>();
    Engine().Bus().Broadcast(character);
    EXPECT_EQ(character.character, nullptr);
}

// A killed overlay or prompt leaves its list whatever else dies beside it.
TEST_F(GameLogicTest, KilledOverlaysAndPromptsLeaveTheirLists) {
    Object* first = Create(ObjectType::Hud);
    Object* second = Create(ObjectType::Hud);
    Object* prompt = Create(ObjectType::TriggerDirective);
    Object* ball = Create(ObjectType::ZepaBall);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(prompt, nullptr);
    // Counts are compared with this baseline, so overlays or prompts listed by other means don't
    // affect the result.
    const std::size_t overlays = Logic().ListedOverlayCount();
    const std::size_t prompts = Logic().ListedDirectiveCount();
    // With two overlays of one type the lookup returns the first one, which is why killing `first`
    // must make `second` the answer.
    ASSERT_EQ(static_cast<Object*>(Logic().FindOverlay(ObjectType::Hud)), first);
    first->Kill();
    // The ball belongs to neither list; it dies in the same update to show that its removal
    // doesn't disturb them.
    ball->Kill();
    Manager().Update(0.016f);
    EXPECT_EQ(Logic().ListedOverlayCount(), overlays - 1);
    EXPECT_EQ(Logic().ListedDirectiveCount(), prompts);
    EXPECT_EQ(static_cast<Object*>(Logic().FindOverlay(ObjectType::Hud)), second);
    second->Kill();
    prompt->Kill();
    Manager().Update(0.016f);
    EXPECT_EQ(Logic().ListedOverlayCount(), overlays - 2);
    EXPECT_EQ(Logic().ListedDirectiveCount(), prompts - 1);
    EXPECT_EQ(Logic().FindOverlay(ObjectType::Hud), nullptr);
}

}  // namespace
