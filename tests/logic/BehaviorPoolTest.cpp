/*
 * Checks how death balls borrow behaviours from a shared pool and give them back. Each test gets a
 * fresh ball from the fixture and drives the pool by SetBehavior, by Kill or by a broadcast
 * request. The results are read from two sides: the count of lent behaviours, and the free and
 * block counts of the item pool beneath it.
 */
#include <gtest/gtest.h>

#include "engine/BlockPool.h"
#include "engine/ConsoleCapture.h"
#include "logic/BehaviorPool.h"
#include "logic/GameLogic.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "world/DeathBall.h"
#include "world/DeathBallBehavior.h"

namespace {

class BehaviorPoolTest : public ObjectFixture {
protected:
    GameLogic& Logic() { return Engine().GetGameLogic(); }
    DeathBall* Ball() { return CreateAs<DeathBall>(ObjectType::DeathBall); }
};

TEST_F(BehaviorPoolTest, OnlyTheThreeKindsAreBuiltAndNoBlockIsTakenForOthers) {
    DeathBall* ball = Ball();
    for (int32_t kind : {0, 4, -1}) {
        SCOPED_TRACE(kind);
        // A non-null marker address inside the ball, never read through here. If a refused request
        // wrote even a null answer, the comparison below would notice.
        auto* sent = reinterpret_cast<DeathBallBehavior*>(&ball->m_deathBallScale);
        auto create = MakeMessage<MsgCreateBehavior>();
        create.kind = kind;
        create.owner = ball;
        create.behavior = sent;
        // Two counts are needed: the free count shows a block taken from the pool, the block count
        // shows the pool growing to serve the request.
        const std::size_t free = Logic().ItemPool().FreeCount();
        const std::size_t blocks = Logic().ItemPool().BlockCount();
        Engine().Bus().Broadcast(create);
        EXPECT_EQ(create.behavior, sent) << "the answer stays as sent";
        EXPECT_EQ(Logic().ItemPool().FreeCount(), free);
        EXPECT_EQ(Logic().ItemPool().BlockCount(), blocks);
    }
    for (int32_t kind : {1, 2, 3}) {
        ball->SetBehavior(kind);
        ASSERT_NE(ball->m_behavior, nullptr);
        EXPECT_EQ(ball->m_behavior->GetType(), kind);
        EXPECT_EQ(ball->m_behavior->m_owner.Get(), ball);
        EXPECT_EQ(ball->m_behavior->m_atHome, 1);
        EXPECT_EQ(ball->m_behavior->m_engaged, 0);
        EXPECT_FLOAT_EQ(ball->m_behavior->m_home.Length(), 0.0f);
        EXPECT_EQ(Logic().Behaviors().LentCount(), 1u) << "the old one went back";
    }
    ball->SetBehavior(0);
    EXPECT_EQ(ball->m_behavior, nullptr);
    EXPECT_EQ(Logic().Behaviors().LentCount(), 0u);
}

// Last in, first out: a behaviour given back is the next block handed out,
// and given back twice it is on the free list once.
TEST_F(BehaviorPoolTest, CreateReleaseCreateReusesOneBlockAndADoubleReleaseCountsOnce) {
    DeathBall* ball = Ball();
    ball->SetBehavior(DeathBallBehavior::Kind::Follow);
    DeathBallBehavior* first = ball->m_behavior;
    ball->SetBehavior(DeathBallBehavior::Kind::Stalk);
    EXPECT_EQ(ball->m_behavior, first) << "the same block";

    // Counted while one behaviour is still lent, so the two releases together must add exactly
    // one.
    const std::size_t free = Logic().ItemPool().FreeCount();
    DeathBallBehavior* lent = ball->m_behavior;
    ScopedConsoleCapture capture;
    Logic().Behaviors().Release(lent);
    Logic().Behaviors().Release(lent);
    EXPECT_EQ(Logic().ItemPool().FreeCount(), free + 1);
    EXPECT_FALSE(capture.Lines().empty()) << "the second give-back is reported";
    // The block is already back in the pool, so the ball must not keep naming it.
    ball->m_behavior = nullptr;
}

TEST_F(BehaviorPoolTest, AKilledBallGivesItsBehaviourBack) {
    DeathBall* ball = Ball();
    ball->SetBehavior(DeathBallBehavior::Kind::Attack);
    // Counted with the behaviour still lent, so killing the ball must raise it by one.
    const std::size_t free = Logic().ItemPool().FreeCount();
    ball->Kill();
    EXPECT_EQ(Logic().Behaviors().LentCount(), 0u);
    EXPECT_EQ(Logic().ItemPool().FreeCount(), free + 1);
}

}  // namespace
