#include <gtest/gtest.h>

#include <cmath>

#include "characters/Frog.h"
#include "engine/ConsoleCapture.h"
#include "engine/FrameTimer.h"
#include "logic/BehaviorPool.h"
#include "logic/GameLogic.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "physics/CircleShape.h"
#include "world/ArtProp.h"
#include "world/Bat.h"
#include "world/DeathBall.h"
#include "world/Hornet.h"
#include "world/Land.h"
#include "world/Snail.h"
#include "world/Tiger.h"
#include "world/Vulture.h"
#include "world/VultureSpawner.h"
#include "world/ZepaBall.h"

namespace {

bool Finite(const Vector4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// The enemy rules on objects made by type id, without a window: the game
// logic lends the timers and behaviours.
class EnemyRules : public ObjectFixture {
protected:
    GameLogic& Logic() { return Engine().GetGameLogic(); }
    int CountBalls() {
        int count = 0;
        for (Object* o = Manager().First(); o != Manager().End(); o = o->m_next) {
            if (o->GetType() == ObjectType::ZepaBall && !o->IsDead()) ++count;
        }
        return count;
    }
    // A square land of side 400 about the origin.
    Land* MakeLand() {
        auto* land = CreateAs<Land>(ObjectType::Land);
        if (land == nullptr) return nullptr;
        for (const Vector3& p : {Vector3(-200, -200, 0), Vector3(200, -200, 0), Vector3(200, 200, 0),
                                 Vector3(-200, 200, 0)}) {
            land->AddVertex(p.x, p.y, p.z);
        }
        land->ClosePolygon(true);
        return land;
    }
};

// A turn with a rotate speed of 20 ends after 9 steps facing exactly the
// other way; a fast turn that passes the opposite facing before its
// countdown ends goes on round to it again instead of ending where it began.
TEST_F(EnemyRules, ATurnEndsOnlyFacingTheOtherWay) {
    const struct {
        float speed;
        int steps;
    } cases[] = {{20.0f, 9}, {45.0f, 12}, {90.0f, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        auto* snail = CreateAs<Snail>(ObjectType::Snail);
        ASSERT_NE(snail, nullptr);
        snail->Init();
        ASSERT_NE(snail->m_turnAroundTimer, nullptr);
        snail->m_rotationSpeed = c.speed;
        snail->m_direction = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
        snail->StartTurn();
        EXPECT_TRUE(snail->m_isReturning);
        int steps = 0;
        while (snail->m_isTurning && steps < 100) {
            snail->TurnStep();
            snail->m_turnAroundTimer->Advance(0);
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(snail->m_direction, Vector4(0.0f, 0.0f, -1.0f, 0.0f));
        snail->Kill();
    }
}

// A tiger's negative hiss lasts no time; a snail of no speed on its land
// stands still without a NaN; a snail whose parent is no land is not walked
// and says so once.
TEST_F(EnemyRules, PatrolValuesThatLeadNowhereAreHarmless) {
    auto* tiger = CreateAs<Tiger>(ObjectType::Tiger);
    ASSERT_NE(tiger, nullptr);
    tiger->Init();
    tiger->m_hissDuration = -250;
    tiger->StartHiss();
    ASSERT_NE(tiger->m_hissTimer, nullptr);
    tiger->m_hissTimer->Advance(0);
    EXPECT_TRUE(tiger->m_hissTimer->HasExpired());

    Land* land = MakeLand();
    ASSERT_NE(land, nullptr);
    auto* snail = CreateAs<Snail>(ObjectType::Snail);
    ASSERT_NE(snail, nullptr);
    snail->m_pathStart = Vector3(-100.0f, 230.0f, 0.0f);
    snail->m_pathEnd = Vector3(100.0f, 230.0f, 0.0f);
    snail->Init();
    snail->SetParent(land);
    snail->m_speed = 0.0f;
    for (int frame = 0; frame < 20; ++frame) snail->Update(0.016f);
    EXPECT_TRUE(Finite(snail->m_position));
    EXPECT_TRUE(Finite(snail->m_direction));
    EXPECT_FALSE(snail->m_isTurning);
    EXPECT_EQ(snail->m_velocity.Length(), 0.0f);

    auto* prop = CreateAs<ArtProp>(ObjectType::ArtProp);
    ASSERT_NE(prop, nullptr);
    auto* stray = CreateAs<Snail>(ObjectType::Snail);
    ASSERT_NE(stray, nullptr);
    stray->m_pathStart = Vector3(0.0f, 0.0f, 0.0f);
    stray->m_pathEnd = Vector3(300.0f, 0.0f, 0.0f);
    stray->Init();
    stray->SetParent(prop);
    stray->m_speed = 100.0f;
    ScopedConsoleCapture capture;
    for (int frame = 0; frame < 5; ++frame) stray->Update(0.016f);
    EXPECT_EQ(stray->m_velocity.Length(), 0.0f);
    EXPECT_EQ(capture.Lines().size(), 1u) << capture.Text();
}

// Without a character in the slot a touch fires nothing; an enemy without
// balls (-1) flings none; a defeat flings the count and hides the enemy,
// which a reset shows again.
TEST_F(EnemyRules, TouchesWithoutAPlayerAndDefeatsByBallCount) {
    auto* hornet = CreateAs<Hornet>(ObjectType::Hornet);
    ASSERT_NE(hornet, nullptr);
    hornet->Init();
    CircleShape other;
    hornet->m_sensorContacts = {&other};
    hornet->m_inSensorContact = 1;
    *Logic().GetPlayerSlot() = nullptr;
    EXPECT_FALSE(hornet->TestCondition());
    hornet->Update(0.016f);
    EXPECT_EQ(hornet->m_triggered, 0);
    EXPECT_FALSE(Logic().IsDeathPause());
    hornet->m_sensorContacts.clear();

    for (int32_t count : {-1, 0, 3}) {
        SCOPED_TRACE(count);
        const int before = CountBalls();
        hornet->m_ballCount = count;
        hornet->Defeat(Vector3());
        EXPECT_EQ(CountBalls() - before, count > 0 ? count : 0);
        EXPECT_FALSE(hornet->HasFlag(ObjectFlags::Visible));
        hornet->Reset();
        EXPECT_TRUE(hornet->HasFlag(ObjectFlags::Visible));
        EXPECT_TRUE(hornet->HasFlag(ObjectFlags::Active));
    }
}

// A cannon with no path sends nothing; a vulture at rest keeps its banking;
// a defeated vulture dies.
TEST_F(EnemyRules, CannonAndVultureEdges) {
    auto* cannon = CreateAs<VultureSpawner>(ObjectType::VultureSpawner);
    ASSERT_NE(cannon, nullptr);
    cannon->m_vultureType = -1;
    cannon->m_spawnTime = 0.0f;
    cannon->Init();
    for (int frame = 0; frame < 10; ++frame) cannon->Update(0.016f);
    EXPECT_TRUE(cannon->m_isSpawning);
    EXPECT_EQ(cannon->m_vulturesFired, 0);
    EXPECT_EQ(cannon->SpawnVulture(), nullptr);

    cannon->m_vultureType = 0;
    cannon->m_linePath->SetEndPoints(Vector3(0, 0, 0), Vector3(-500, 0, 0));
    cannon->m_speed = 0.0f;
    Object* spawned = cannon->SpawnVulture();
    auto* vulture = dynamic_cast<Vulture*>(spawned);
    ASSERT_NE(vulture, nullptr);
    EXPECT_EQ(vulture->m_ballCount, 0);
    vulture->Rotate(30.0f);
    const Vector4 up = vulture->m_up;
    for (int frame = 0; frame < 5; ++frame) vulture->Update(0.016f);
    EXPECT_TRUE(Finite(vulture->m_up));
    EXPECT_EQ(vulture->m_up, up);
    vulture->Defeat(Vector3());
    EXPECT_TRUE(vulture->IsDead());
}

// A bat with no hits per stun is never stunned; a boss without stages waits.
TEST_F(EnemyRules, BossesWithoutValuesWait) {
    auto* bat = CreateAs<Bat>(ObjectType::Bat);
    ASSERT_NE(bat, nullptr);
    bat->Init();
    bat->Start();
    for (int frame = 0; frame < 5; ++frame) bat->Update(0.016f);
    EXPECT_TRUE(bat->m_isWaiting);
    EXPECT_FALSE(bat->m_isRunning);

    auto* frog = CreateAs<Frog>(ObjectType::Frog);
    ASSERT_NE(frog, nullptr);
    *Logic().GetPlayerSlot() = frog;
    bat->QueryPlayer();
    frog->SetPosition(100.0f, 0.0f, 0.0f, 1.0f);
    bat->m_chaseSpeed = 50.0f;
    bat->m_giveUpDistance = 1000.0f;
    CircleShape hit;
    for (int32_t perStun : {0, -2}) {
        SCOPED_TRACE(perStun);
        bat->m_hitsPerStun = perStun;
        for (int i = 0; i < 6; ++i) {
            bat->m_sensorContacts = {&hit};
            bat->Chase();
        }
        EXPECT_FALSE(bat->m_isStunned);
        EXPECT_FALSE(bat->m_isDefeated);
    }
    bat->m_sensorContacts.clear();
    *Logic().GetPlayerSlot() = nullptr;
}

// A destroyed death ball gives its behaviour back; a follow ball whose
// player sits on it steers by no NaN.
TEST_F(EnemyRules, DeathBallsGiveTheirBehaviourBackAndSteerSafely) {
    auto* frog = CreateAs<Frog>(ObjectType::Frog);
    ASSERT_NE(frog, nullptr);
    *Logic().GetPlayerSlot() = frog;
    auto* ball = CreateAs<DeathBall>(ObjectType::DeathBall);
    ASSERT_NE(ball, nullptr);
    ball->Init();
    const std::size_t lent = Logic().Behaviors().LentCount();
    ball->SetBehavior(DeathBallBehavior::Kind::Follow);
    ASSERT_NE(ball->m_behavior, nullptr);
    EXPECT_EQ(Logic().Behaviors().LentCount(), lent + 1);
    ball->m_behavior->m_attackRadius = 100.0f;
    ball->m_behavior->m_speedOrForce = 200.0f;
    frog->SetPosition(ball->m_position.x, ball->m_position.y, ball->m_position.z, 1.0f);
    for (int frame = 0; frame < 3; ++frame) ball->Update(0.016f);
    EXPECT_TRUE(ball->m_behavior->m_engaged);
    EXPECT_TRUE(std::isfinite(ball->m_velocity.x) && std::isfinite(ball->m_velocity.y));
    ball->Kill();
    EXPECT_EQ(Logic().Behaviors().LentCount(), lent);
    *Logic().GetPlayerSlot() = nullptr;
}

// An attack ball whose dash is stopped short of its aim point brakes and
// rests there instead of pressing on for good.
TEST_F(EnemyRules, AnAttackDashStoppedShortOfItsAimPointEnds) {
    auto* frog = CreateAs<Frog>(ObjectType::Frog);
    ASSERT_NE(frog, nullptr);
    *Logic().GetPlayerSlot() = frog;
    auto* ball = CreateAs<DeathBall>(ObjectType::DeathBall);
    ASSERT_NE(ball, nullptr);
    ball->Init();
    ball->SetBehavior(DeathBallBehavior::Kind::Attack);
    auto* attack = static_cast<AttackBehavior*>(ball->m_behavior);
    ASSERT_NE(attack, nullptr);
    attack->m_attackRadius = 1000.0f;
    attack->m_speedOrForce = 300.0f;
    attack->m_prepareTime = 0.1f;
    frog->SetPosition(ball->m_position.x + 500.0f, ball->m_position.y, ball->m_position.z, 1.0f);
    attack->Update(0.016f);  // the player is near: the rumble starts
    for (int frame = 0; frame < 10 && !attack->m_engaged; ++frame) attack->Update(0.016f);
    ASSERT_TRUE(attack->m_engaged) << "the dash has started";
    // Something in the way stops the ball well before the aim point.
    ball->m_velocity = Vector3();
    attack->Update(0.016f);
    EXPECT_FALSE(attack->m_engaged) << "the stopped dash is over";
    ball->Kill();
    *Logic().GetPlayerSlot() = nullptr;
}

}  // namespace
