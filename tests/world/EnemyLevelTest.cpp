#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "characters/Frog.h"
#include "characters/Pelican.h"
#include "characters/Snake.h"
#include "data/DataTestSupport.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"
#include "engine/PlayTestSupport.h"
#include "engine/HandPad.h"
#include "engine/SoundEntry.h"
#include "engine/Window.h"
#include "logic/GameLogic.h"
#include "logic/GameStateManager.h"
#include "logic/LevelState.h"
#include "logic/SplashEffect.h"
#include "objects/ObjectType.h"
#include "physics/CircleShape.h"
#include "physics/Mass.h"
#include "platform/Pad.h"
#include "world/DeathBall.h"
#include "world/DeathTrigger.h"
#include "world/Hornet.h"
#include "world/LogicalDeathTrigger.h"
#include "world/Shield.h"
#include "world/Snail.h"
#include "world/Tiger.h"
#include "world/Vulture.h"
#include "world/VultureSpawner.h"
#include "world/ZepaBall.h"

namespace {

// The real engine in Hollow, the hazards level the Overworld leads to; the
// frog is let out of its pod and then held where each case needs it.
class EnemyLevel : public HollowPlay {
protected:
    // Into Hollow and out of its pod; the frog then floats where it is put.
    Frog* EnterHollow() {
        engine.RunFrame();
        auto go = MakeMessage<MsgGoToLevelNamed>();
        go.name = "Hollow";
        engine.Bus().Broadcast(go);
        engine.RunFrame();
        LevelState* level = engine.GetGameStateManager().CurrentState();
        if (level == nullptr || level->GetName() != "Hollow") return nullptr;
        if (!RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Active); })) return nullptr;
        auto* frog = dynamic_cast<Frog*>(Player());
        if (frog == nullptr) return nullptr;
        frog->m_inverseMass = 0.0f;
        HoldAt(*frog, Vector3(-700.0f, 150.0f, -200.0f));
        return frog;
    }
    // The shield up, and a body held where it touches each frame until the
    // touch takes the shield down; false when thirty frames pass first.
    template <class Where>
    bool ShieldTakesTheTouch(Shield& shield, RigidBody& body, Where where) {
        shield.m_isUp = true;
        return RunUntil(
            [&] {
                HoldAt(body, where());
                return !shield.m_isUp;
            },
            30);
    }
    // A body held away for five frames, so that the next touch is a new one.
    void HoldAway(RigidBody& body, const Vector3& at) {
        for (int frame = 0; frame < 5; ++frame) {
            HoldAt(body, at);
            engine.RunFrame();
        }
    }
    // The spike: the last death trigger of the plain kind, not one of the
    // kinds built on it.
    DeathTrigger* Spike() {
        DeathTrigger* spike = nullptr;
        for (DeathTrigger* trigger : All<DeathTrigger>()) {
            if (trigger->GetType() == ObjectType::DeathTrigger) spike = trigger;
        }
        return spike;
    }
    Mass* MakeMass(const Vector3& at) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::Mass;
        engine.Bus().Broadcast(create);
        auto* mass = dynamic_cast<Mass*>(create.object);
        if (mass == nullptr) return nullptr;
        mass->SetSize(10.0f, 10.0f, 10.0f);
        mass->SetPosition(at.x, at.y, at.z, 1.0f);
        mass->Init();
        mass->m_inverseMass = 0.0f;
        mass->RemoveGravity();
        // Sensors meet the triggers, as the tongue's tip does.
        mass->SetFlag(ObjectFlags::Sensor, true);
        return mass;
    }
    void ResetLevel() {
        auto reset = MakeMessage<MsgResetLevel>();
        engine.Bus().Broadcast(reset);
    }
    bool Playing(const char* name) {
        auto sound = MakeMessage<MsgGetSound>();
        sound.name = name;
        engine.Bus().Broadcast(sound);
        // Asked to play and not stopped since: a short sound may have ended
        // already when a loaded machine draws slowly.
        return sound.sound != nullptr && !sound.sound->m_stopped;
    }

    // The pelican in Hollow, hovering high over the route, with the hornet
    // held wherever a case needs it.
    bool EnterAsPelican() {
        if (EnterHollow() == nullptr) return false;
        Logic().SwitchCharacter(ObjectType::Pelican);
        m_pelican = dynamic_cast<Pelican*>(Player());
        m_hornet = First<Hornet>();
        if (m_pelican == nullptr || m_pelican->m_shapes.size() < 8 || m_hornet == nullptr || m_hornet->m_shapes.empty()) {
            return false;
        }
        const auto* circle = dynamic_cast<const CircleShape*>(m_hornet->m_shapes.front());
        if (circle == nullptr) return false;
        m_hornetRadius = circle->m_radius;
        Place();
        Frames(10);
        return ClearOfProbes(BehindBody());
    }
    void Place() { HoldAt(*m_pelican, Vector3(-700.0f, 1000.0f, -200.0f)); }
    Vector3 ShapeAt(std::size_t j) const { return m_pelican->m_shapes[j]->m_position.Xyz(); }
    float ShapeRadius(std::size_t j) const {
        const auto* circle = dynamic_cast<const CircleShape*>(m_pelican->m_shapes[j]);
        return circle != nullptr ? circle->m_radius : 0.0f;
    }
    // Behind the body, on the side away from the first front probe: the body
    // circle meets the hornet there, the front and ground probes do not.
    Vector3 BehindBody() const {
        const Vector3 body = ShapeAt(3);
        const Vector3 back = body - ShapeAt(0);
        return body + back * (ShapeRadius(3) / back.Length());
    }
    bool ClearOfProbes(const Vector3& at) const {
        for (std::size_t j : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
            if ((ShapeAt(j) - at).Length() <= ShapeRadius(j) + m_hornetRadius) return false;
        }
        return (ShapeAt(3) - at).Length() < ShapeRadius(3) + m_hornetRadius;
    }
    // Balls flung and flying to the player, each on its small circle, half
    // its height, with the sensor's own radius kept for after.
    int FlungBalls() {
        int flung = 0;
        for (ZepaBall* ball : All<ZepaBall>()) {
            if (!ball->m_spawned || !ball->m_attracting) continue;
            const auto* circle =
                ball->m_shapes.empty() ? nullptr : dynamic_cast<const CircleShape*>(ball->m_shapes.front());
            const bool small = circle != nullptr && std::fabs(circle->m_radius - ball->GetHeight() / 2.0f) < 1e-3f &&
                               ball->m_keptSensorRadius > 0.0f;
            flung += small ? 1 : 0;
        }
        return flung;
    }

    Pelican* m_pelican = nullptr;
    Hornet* m_hornet = nullptr;
    float m_hornetRadius = 0.0f;
};

// A body that is not the player does nothing to the hornet; the frog's tongue
// tip defeats it and three balls come out on a circle around it; a level
// reset brings it back; with its shield up the frog loses the shield and
// lives; its bare body gets the death pause and the frog's death sound.
TEST_F(EnemyLevel, TheHornetMeetsEachTouchByItsRule) {
    Frog* frog = EnterHollow();
    ASSERT_NE(frog, nullptr);
    Hornet* hornet = First<Hornet>();
    ASSERT_NE(hornet, nullptr);
    ASSERT_FALSE(hornet->m_shapes.empty());
    EXPECT_NE(hornet->FindItem(LogicItemType::Levitation), nullptr);
    const auto hornetAt = [&] { return hornet->m_position.Xyz(); };

    Mass* loose = MakeMass(hornetAt());
    ASSERT_NE(loose, nullptr);
    for (int frame = 0; frame < 10; ++frame) {
        HoldAt(*loose, hornetAt());
        engine.RunFrame();
    }
    EXPECT_TRUE(hornet->HasFlag(ObjectFlags::Visible));
    EXPECT_FALSE(hornet->m_defeated);
    EXPECT_FALSE(Logic().IsDeathPause());
    loose->Kill();

    Mass* tip = MakeMass(Vector3(-700.0f, 400.0f, -200.0f));
    ASSERT_NE(tip, nullptr);
    frog->m_tongueTip = tip;
    Vector3 defeatedAt;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (hornet->m_defeated) return true;
            defeatedAt = hornetAt();
            HoldAt(*tip, defeatedAt);
            tip->m_velocity = Vector3(250.0f, 0.0f, 0.0f);
            return false;
        },
        30));
    EXPECT_FALSE(hornet->HasFlag(ObjectFlags::Visible));
    EXPECT_FALSE(hornet->HasFlag(ObjectFlags::Active));
    EXPECT_FALSE(Logic().IsDeathPause());
    std::vector<ZepaBall*> flung;
    for (ZepaBall* ball : All<ZepaBall>()) {
        if (ball->m_spawned) flung.push_back(ball);
    }
    ASSERT_EQ(flung.size(), 3u);
    for (ZepaBall* ball : flung) {
        EXPECT_TRUE(ball->m_attracting);
        const float r = (ball->m_position.Xyz() - hornet->m_position.Xyz()).Length();
        EXPECT_NEAR(r, hornet->GetWidth() / 1.5f, 2.0f);
    }
    // The splash goes along the tongue's motion.
    auto* splash = dynamic_cast<SplashEffect*>(hornet->m_splashEffect);
    ASSERT_NE(splash, nullptr);
    EXPECT_NEAR(splash->m_direction.x, 1.0f, 1e-4f);
    EXPECT_EQ(splash->m_textureName, "EnemyDeathSplash");
    EXPECT_TRUE(Playing("EnemyDeath"));
    frog->m_tongueTip.Reset();
    tip->Kill();
    // The flung balls fly into the frog and its touch collects them.
    for (ZepaBall* ball : flung) EXPECT_FALSE(ball->m_shapes.empty());
    const int32_t balls = Logic().Balls();
    EXPECT_TRUE(RunUntil([&] { return Logic().Balls() == balls + 3; }, 300)) << Logic().Balls() - balls;

    ResetLevel();
    engine.RunFrame();
    EXPECT_TRUE(hornet->HasFlag(ObjectFlags::Visible));
    EXPECT_TRUE(hornet->HasFlag(ObjectFlags::Active));
    EXPECT_FALSE(hornet->m_defeated);
    frog->m_inverseMass = 0.0f;

    Shield* shield = frog->GetShield();
    ASSERT_NE(shield, nullptr);
    ASSERT_TRUE(ShieldTakesTheTouch(*shield, *frog, hornetAt));
    EXPECT_FALSE(Logic().IsDeathPause());
    EXPECT_TRUE(hornet->HasFlag(ObjectFlags::Visible));

    HoldAway(*frog, Vector3(-700.0f, 150.0f, -200.0f));
    EXPECT_FALSE(Logic().IsDeathPause());
    ASSERT_TRUE(RunUntil(
        [&] {
            HoldAt(*frog, hornetAt());
            return Logic().IsDeathPause();
        },
        30));
    EXPECT_TRUE(Playing("FrogDeath"));
    EXPECT_TRUE(hornet->HasFlag(ObjectFlags::Visible));
}

// The snail creeps along the slope at its speed, turns at its path's end and
// ends the turn facing exactly the other way; the tiger stands still while it
// hisses at the start, runs, stops near its path's end and, when its hiss is
// over, stands exactly on that end.
TEST_F(EnemyLevel, SnailAndTigerPatrolTheirLand) {
    Frog* frog = EnterHollow();
    ASSERT_NE(frog, nullptr);
    Snail* snail = First<Snail>();
    Tiger* tiger = First<Tiger>();
    ASSERT_NE(snail, nullptr);
    ASSERT_NE(tiger, nullptr);
    ASSERT_TRUE(snail->HasParent());
    ASSERT_TRUE(tiger->HasParent());
    EXPECT_GT(snail->m_speed, 0.0f);

    const float startFacing = snail->m_direction.z;
    EXPECT_EQ(std::fabs(startFacing), 1.0f);
    bool sawFullSpeed = false;
    int framesToTurn = -1;
    Vector3 previous = snail->m_position.Xyz();
    for (int frame = 0; frame < 400 && framesToTurn < 0; ++frame) {
        HoldAt(*frog, Vector3(-700.0f, 150.0f, -200.0f));
        engine.RunFrame();
        const Vector3 now = snail->m_position.Xyz();
        const float step = (now - previous).Length() / 0.016f;
        EXPECT_LE(step, snail->m_speed * 1.05f) << "frame " << frame;
        if (std::fabs(step - snail->m_speed) < snail->m_speed * 0.05f) sawFullSpeed = true;
        previous = now;
        if (snail->m_isReturning) framesToTurn = frame;
    }
    EXPECT_TRUE(sawFullSpeed);
    ASSERT_GE(framesToTurn, 0) << "the snail never reached its path's end";
    EXPECT_NEAR(snail->m_position.x, snail->m_pathEnd.x, snail->m_speed * 0.016f * 2.0f + 1.0f);
    EXPECT_TRUE(snail->m_isTurning);
    ASSERT_TRUE(RunUntil(
        [&] {
            HoldAt(*frog, Vector3(-700.0f, 150.0f, -200.0f));
            return !snail->m_isTurning;
        },
        400));
    EXPECT_EQ(snail->m_direction, Vector4(0.0f, 0.0f, -startFacing, 0.0f));
    // Back along the slope toward its start.
    const float before = (snail->m_position.Xyz() - snail->m_pathStart).Length();
    Frames(10);
    EXPECT_LT((snail->m_position.Xyz() - snail->m_pathStart).Length(), before);

    // The tiger: reset, so that it begins its level again.
    ResetLevel();
    tiger->Start();
    frog->m_inverseMass = 0.0f;
    EXPECT_TRUE(tiger->m_isHissing);
    const Vector3 start = tiger->m_position.Xyz();
    Frames(3);
    EXPECT_EQ(tiger->m_position.Xyz(), start) << "a hissing tiger stands still";
    bool arrived = false;
    bool snapped = false;
    for (int frame = 0; frame < 600 && !snapped; ++frame) {
        HoldAt(*frog, Vector3(-700.0f, 150.0f, -200.0f));
        const bool wasHissing = tiger->m_isHissing;
        engine.RunFrame();
        if (tiger->m_isReturning && tiger->m_isTurning) arrived = true;
        if (arrived && wasHissing && !tiger->m_isHissing) {
            snapped = true;
            EXPECT_EQ(tiger->m_position.Xyz(), tiger->m_pathEnd);
        }
    }
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(snapped);
    EXPECT_FALSE(Logic().IsDeathPause());
}

// The cannon is silent until the frog passes its checkpoint trigger; then it
// fires every SpawnTime, each vulture flies its line upright and dies at the
// end of one lap; a level reset silences it again.
TEST_F(EnemyLevel, TheVultureCannonFiresOnceItsTriggerIsPassed) {
    Frog* frog = EnterHollow();
    ASSERT_NE(frog, nullptr);
    VultureSpawner* cannon = First<VultureSpawner>();
    ASSERT_NE(cannon, nullptr);
    ASSERT_NE(cannon->m_activationTrigger.Get(), nullptr);
    Frames(20);
    EXPECT_FALSE(cannon->m_isSpawning);
    EXPECT_EQ(cannon->m_vulturesFired, 0);

    auto* trigger = dynamic_cast<RigidBody*>(cannon->m_activationTrigger.Get());
    ASSERT_NE(trigger, nullptr);
    ASSERT_TRUE(RunUntil(
        [&] {
            HoldAt(*frog, trigger->m_position.Xyz());
            return cannon->m_isSpawning;
        },
        30));
    const Vector3 safe(-700.0f, 300.0f, -200.0f);
    ObjectPtr<Vulture> first;
    int spawnFrame = -1, deathFrame = -1;
    std::vector<int> shots;
    for (int frame = 0; frame < 500 && (deathFrame < 0 || shots.size() < 2); ++frame) {
        HoldAt(*frog, safe);
        const int fired = cannon->m_vulturesFired;
        engine.RunFrame();
        if (cannon->m_vulturesFired != fired) shots.push_back(frame);
        if (spawnFrame < 0 && cannon->m_vulturesFired > 0) {
            first = dynamic_cast<Vulture*>(cannon->m_lastVulture.Get());
            spawnFrame = frame;
        }
        if (first && frame == spawnFrame + 60) {
            EXPECT_LT(first->m_velocity.x, 0.0f);
            EXPECT_NEAR(first->m_up.y, 1.0f, 1e-3f) << "a vulture flying left keeps its back up";
        }
        if (spawnFrame >= 0 && deathFrame < 0 && !first) deathFrame = frame;
    }
    ASSERT_GE(spawnFrame, 0);
    ASSERT_GE(shots.size(), 2u);
    const int spawnFrames = static_cast<int>(std::lround(cannon->m_spawnTime / 0.016f));
    EXPECT_NEAR(shots[1] - shots[0], spawnFrames, 2);
    ASSERT_GE(deathFrame, 0) << "the vulture never ended its lap";
    const float lap = cannon->m_linePath->m_length / cannon->m_speed / 0.016f;
    EXPECT_NEAR(deathFrame - spawnFrame, lap, 4.0f);
    EXPECT_FALSE(Logic().IsDeathPause());

    ResetLevel();
    frog->m_inverseMass = 0.0f;
    const int fired = cannon->m_vulturesFired;
    EXPECT_TRUE(All<Vulture>().empty()) << "a reset removes the vultures in flight";
    for (int frame = 0; frame < 60; ++frame) {
        HoldAt(*frog, safe);
        engine.RunFrame();
    }
    EXPECT_EQ(cannon->m_vulturesFired, fired);
}

// The spike ball kills the frog's body but not its tongue tip; the fall-out
// box reports the player killed; the follow ball chases the frog that comes
// near its home and goes back when the frog leaves.
TEST_F(EnemyLevel, DeathTrapsEndALifeTheirWay) {
    Frog* frog = EnterHollow();
    ASSERT_NE(frog, nullptr);
    DeathTrigger* spike = Spike();
    ASSERT_NE(spike, nullptr);
    LogicalDeathTrigger* fallOut = First<LogicalDeathTrigger>();
    ASSERT_NE(fallOut, nullptr);
    DeathBall* follower = nullptr;
    for (DeathBall* ball : All<DeathBall>()) {
        if (ball->m_behavior != nullptr && ball->m_behavior->GetType() == DeathBallBehavior::Kind::Follow) {
            follower = ball;
        }
    }
    ASSERT_NE(follower, nullptr);

    // The tongue tip alone touches the spike: nothing happens.
    Mass* tip = MakeMass(spike->m_position.Xyz());
    ASSERT_NE(tip, nullptr);
    frog->m_tongueTip = tip;
    for (int frame = 0; frame < 10; ++frame) {
        HoldAt(*frog, Vector3(-700.0f, 150.0f, -200.0f));
        HoldAt(*tip, spike->m_position.Xyz() + Vector3(0.0f, 45.0f, 0.0f));
        engine.RunFrame();
    }
    EXPECT_FALSE(Logic().IsDeathPause());

    // The follow ball: the frog comes within its reach of home.
    const Vector3 home = follower->m_position.Xyz();
    DeathBallBehavior& behaviour = *follower->m_behavior;
    const Vector3 near = home + Vector3(behaviour.m_attackRadius * 0.5f, 0.0f, 0.0f);
    ASSERT_TRUE(RunUntil(
        [&] {
            HoldAt(*frog, near);
            return behaviour.m_engaged != 0;
        },
        30));
    Frames(5);
    EXPECT_GT(follower->m_position.x, home.x) << "it chases the frog";
    // The frog leaves: the ball turns back and lands on its home.
    const Vector3 far = home + Vector3(-behaviour.m_attackRadius * 3.0f, 600.0f, 0.0f);
    ASSERT_TRUE(RunUntil(
        [&] {
            HoldAt(*frog, far);
            return behaviour.m_atHome != 0 && behaviour.m_goingHome == 0;
        },
        400));
    EXPECT_NEAR((follower->m_position.Xyz() - behaviour.m_home).Length(), 0.0f, 1e-3f);
    EXPECT_FALSE(Logic().IsDeathPause());

    // The fall-out box.
    ASSERT_TRUE(RunUntil(
        [&] {
            HoldAt(*frog, fallOut->m_position.Xyz());
            return Logic().IsPlayerKilled();
        },
        30));
    EXPECT_FALSE(Logic().IsDeathPause());
    frog->m_tongueTip.Reset();
    tip->Kill();
}

// The frog's body on the spike: the death pause.
TEST_F(EnemyLevel, TheSpikeBallKillsTheFrogsBody) {
    Frog* frog = EnterHollow();
    ASSERT_NE(frog, nullptr);
    DeathTrigger* spike = Spike();
    ASSERT_NE(spike, nullptr);
    ASSERT_TRUE(RunUntil(
        [&] {
            HoldAt(*frog, spike->m_position.Xyz() + Vector3(0.0f, 60.0f, 0.0f));
            return Logic().IsDeathPause();
        },
        30));
    EXPECT_EQ(spike->m_killed, 1);
}

// The snake in the air defeats the hornet it touches with any mass of its
// body; on the ground its shield takes the hit, and without one the touch is
// deadly with the snake's death sound.
TEST_F(EnemyLevel, TheSnakeDefeatsInTheAirAndDiesOnTheGround) {
    Frog* frog = EnterHollow();
    ASSERT_NE(frog, nullptr);
    Logic().SwitchCharacter(ObjectType::Snake);
    auto* snake = dynamic_cast<Snake*>(Player());
    ASSERT_NE(snake, nullptr);
    snake->SetPosition(-100.0f, -100.0f, -200.0f, snake->m_position.w);
    Frames(120);
    ASSERT_FALSE(snake->m_inAir);
    Hornet* hornet = First<Hornet>();
    ASSERT_NE(hornet, nullptr);
    const Vector3 away(400.0f, 300.0f, -200.0f);
    const auto tail = [&] { return snake->MassAt(snake->MassCount() - 1)->m_position.Xyz(); };

    pad.rightTrigger = 255;
    ASSERT_TRUE(RunUntil(
        [&] {
            HoldAt(*hornet, snake->m_inAir ? tail() : away);
            return hornet->m_defeated;
        },
        60));
    pad.rightTrigger = 0;
    EXPECT_FALSE(hornet->HasFlag(ObjectFlags::Visible));
    EXPECT_FALSE(Logic().IsDeathPause());
    ASSERT_TRUE(RunUntil([&] { return !snake->m_inAir; }, 400));
    Frames(30);
    // The hornet alone comes back, as a level reset brings it.
    hornet->Reset();
    engine.RunFrame();
    ASSERT_TRUE(hornet->HasFlag(ObjectFlags::Visible));
    ASSERT_FALSE(snake->m_inAir);

    Shield* shield = snake->GetShield();
    ASSERT_NE(shield, nullptr);
    ASSERT_TRUE(ShieldTakesTheTouch(*shield, *hornet, tail));
    EXPECT_FALSE(hornet->m_defeated);
    EXPECT_FALSE(Logic().IsDeathPause());
    HoldAway(*hornet, away);
    ASSERT_TRUE(RunUntil(
        [&] {
            HoldAt(*hornet, tail());
            return Logic().IsDeathPause();
        },
        30));
    EXPECT_TRUE(Playing("SnakeDeath"));
}

// Bursting, the pelican defeats the hornet with its body and opens its combo
// window.
TEST_F(EnemyLevel, ThePelicanBurstDefeatsItWithTheBody) {
    ASSERT_TRUE(EnterAsPelican());
    pad.leftStickX = 32767;
    Frames(3);
    pad.rightTrigger = 255;
    ASSERT_TRUE(RunUntil([&] { return m_pelican->m_isBursting != 0; }, 60));
    ASSERT_TRUE(RunUntil(
        [&] {
            if (m_hornet->m_defeated) return true;
            EXPECT_TRUE(m_pelican->m_isBursting);
            HoldAt(*m_hornet, BehindBody());
            return false;
        },
        30));
    EXPECT_FALSE(m_hornet->HasFlag(ObjectFlags::Visible));
    EXPECT_FALSE(m_hornet->HasFlag(ObjectFlags::Active));
    EXPECT_FALSE(Logic().IsDeathPause());
    EXPECT_TRUE(m_pelican->m_isReleased) << "the defeat opens the pelican's combo window";
    EXPECT_TRUE(Playing("EnemyDeath"));
    EXPECT_EQ(FlungBalls(), 3);
}

// Hovering, a touch of the body costs the shield when it is up, and the
// pelican lives.
TEST_F(EnemyLevel, ThePelicanBodyCostsTheShield) {
    ASSERT_TRUE(EnterAsPelican());
    Shield* shield = m_pelican->GetShield();
    ASSERT_NE(shield, nullptr);
    shield->m_isUp = true;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!shield->m_isUp) return true;
            Place();
            HoldAt(*m_hornet, BehindBody());
            return false;
        },
        30));
    EXPECT_FALSE(m_hornet->m_defeated);
    EXPECT_TRUE(m_hornet->HasFlag(ObjectFlags::Visible));
    EXPECT_FALSE(Logic().IsDeathPause());
}

// Hovering without a shield, a touch of the body gets the death pause with the
// pelican's death sound.
TEST_F(EnemyLevel, ThePelicanBodyWithoutTheShieldIsDeadly) {
    ASSERT_TRUE(EnterAsPelican());
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Logic().IsDeathPause()) return true;
            Place();
            HoldAt(*m_hornet, BehindBody());
            return false;
        },
        30));
    EXPECT_FALSE(m_hornet->m_defeated);
    EXPECT_TRUE(Playing("PelicanDeath"));
}

// Hovering and not hit, the first front probe defeats the hornet and the
// pelican is thrown back from it.
TEST_F(EnemyLevel, ThePelicanFrontProbeDefeatsItAndBouncesThePelicanAway) {
    ASSERT_TRUE(EnterAsPelican());
    Vector3 hornetAt;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (m_hornet->m_defeated) return true;
            Place();
            hornetAt = ShapeAt(0);
            HoldAt(*m_hornet, hornetAt);
            return false;
        },
        30));
    EXPECT_FALSE(m_hornet->HasFlag(ObjectFlags::Visible));
    EXPECT_FALSE(Logic().IsDeathPause());
    EXPECT_EQ(FlungBalls(), 3);
    EXPECT_TRUE(m_pelican->m_isHit);
    Frames(2);
    EXPECT_GT((m_pelican->m_position.Xyz() - hornetAt).Dot(m_pelican->m_velocity), 0.0f)
        << "bounced away from the hornet";
}


// Hollow played with the frog's own tongue: the frog stands on the ground past
// the end of the snail's patrol, turns to it with the stick and flicks; the
// tongue tip flies out along the ground, strikes the snail and defeats it, the
// frog lives and the tongue comes home.
class EnemyTongue : public EnemyLevel {
protected:
    void SetUp() override {
        // The frog stands on the ground here, so it needs its own shape file.
        CopyShippedShapeFiles(scratch);
        EnemyLevel::SetUp();
    }
};

TEST_F(EnemyTongue, TheTongueTipFlickedAtTheSnailDefeatsIt) {
    engine.RunFrame();
    auto go = MakeMessage<MsgGoToLevelNamed>();
    go.name = "Hollow";
    engine.Bus().Broadcast(go);
    engine.RunFrame();
    ASSERT_TRUE(RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Active); }));
    auto* frog = dynamic_cast<Frog*>(Player());
    ASSERT_NE(frog, nullptr);
    Snail* snail = First<Snail>();
    ASSERT_NE(snail, nullptr);
    frog->SetPosition(-330.0f, -100.0f, -200.0f, frog->m_position.w);
    frog->m_velocity = Vector3();
    ASSERT_TRUE(RunUntil([&] { return frog->FeetTouching() && !frog->m_falling; }, 300));
    Frames(10);
    ASSERT_FALSE(snail->m_defeated);
    // Waited for on its patrol until it is well within the tongue's reach.
    const auto gap = [&] { return frog->m_position.x - snail->m_position.x; };
    ASSERT_TRUE(RunUntil([&] { return gap() > 100.0f && gap() < 200.0f; }, 1500))
        << "the snail comes within reach, to the frog's left";
    // The flick aimed along the ground at the snail with the stick.
    pad.leftStickX = -32767;
    pad.rightTrigger = 255;
    engine.RunFrame();
    pad.leftStickX = 0;
    ASSERT_TRUE(RunUntil([&] { return snail->m_defeated || Logic().IsDeathPause(); }, 90))
        << "the tongue tip reached the snail";
    EXPECT_TRUE(snail->m_defeated);
    EXPECT_FALSE(Logic().IsDeathPause()) << "the tip defeats, the frog lives";
    pad.rightTrigger = 0;
    Frames(2);
    EXPECT_FALSE(snail->HasFlag(ObjectFlags::Active));
    ASSERT_TRUE(RunUntil([&] { return frog->IsTongueIdle() && !frog->m_tongueRetracting; }, 300)) << "the tongue came home";
    EXPECT_FALSE(Logic().IsDeathPause());
}

}  // namespace
