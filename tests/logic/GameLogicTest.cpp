#include <gtest/gtest.h>

#include "engine/FrameTimer.h"
#include "logic/GameLogic.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "objects/Record.h"

namespace {

class GameLogicTest : public ObjectFixture {
protected:
    GameLogic& Logic() { return Engine().GetGameLogic(); }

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
    used->Start(1000);
    used->m_counter = 7;
    used->m_limit = 9;
    used->m_millisecondLimit = 11;
    used->m_elapsed = 13;
    GiveBack(used);
    FrameTimer* fresh = Borrow();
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
    countdown->Start(32);
    Logic().Update(0.016f);
    Logic().Update(0.016f);
    EXPECT_FALSE(countdown->HasExpired());
    Logic().Update(0.016f);
    EXPECT_TRUE(countdown->HasExpired());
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
    FrameTimer* a = Borrow();
    FrameTimer* b = Borrow();
    EXPECT_NE(a, b);
}

TEST_F(GameLogicTest, UpdatesOnlyActiveObjectsThatAreNeitherDeadNorCulled) {
    // A record counts its updates in its index.
    auto* live = CreateAs<Record>(ObjectType::Record);
    auto* inactive = CreateAs<Record>(ObjectType::Record);
    auto* culled = CreateAs<Record>(ObjectType::Record);
    auto* dead = CreateAs<Record>(ObjectType::Record);
    inactive->SetActive(false);
    culled->SetCulled(true);
    dead->Kill();
    Logic().Update(0.016f);
    Logic().Update(0.016f);
    EXPECT_EQ(live->m_currentIndex, 2);
    EXPECT_EQ(inactive->m_currentIndex, 0);
    EXPECT_EQ(culled->m_currentIndex, 0);
    EXPECT_EQ(dead->m_currentIndex, 0);
}

TEST_F(GameLogicTest, PlayerSlotIsStableAndThereIsNoCharacterYet) {
    auto slot = MakeMessage<MsgGetPlayerSlot>();
    Engine().Bus().Broadcast(slot);
    EXPECT_EQ(slot.slot, Logic().GetPlayerSlot());
    ASSERT_NE(slot.slot, nullptr);
    EXPECT_EQ(*slot.slot, nullptr);
    auto character = MakeMessage<MsgGetCharacter>();
    Engine().Bus().Broadcast(character);
    EXPECT_EQ(character.character, nullptr);
}

}  // namespace
