#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "characters/Frog.h"
#include "data/DataTestSupport.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"
#include "engine/PlayTestSupport.h"
#include "engine/HandPad.h"
#include "engine/Window.h"
#include "logic/GameLogic.h"
#include "logic/GameStateManager.h"
#include "logic/LevelState.h"
#include "objects/ObjectType.h"
#include "platform/Pad.h"
#include "world/Battle.h"
#include "world/BattleGate.h"
#include "world/DeathBall.h"
#include "world/DeathBallBehavior.h"
#include "world/Snail.h"
#include "world/Switch.h"
#include "world/SwitchGate.h"
#include "world/Tiger.h"
#include "world/Vulture.h"
#include "world/VultureSpawner.h"
#include "world/ZepaPod.h"

namespace {

// The real engine in Hollow, played from its pod to its exit by a pad the
// test holds, as a player would.
class HollowRoute : public HollowPlay {
protected:
    HollowRoute() : HollowPlay(true) {}

    struct Threat {
        const Object* object;
        float x;
        bool walker;
    };
    std::vector<Threat> GroundThreats() {
        std::vector<Threat> xs;
        auto all = MakeMessage<MsgGetAllObjects>();
        engine.Bus().Broadcast(all);
        for (int32_t i = 0; i < all.count; ++i) {
            Object* object = all.objects[i];
            if (object == nullptr || object->IsDead() || !object->HasFlag(ObjectFlags::Visible)) continue;
            const int32_t type = object->GetType();
            // The battle's snails are fought with the tongue, not passed.
            if (type == ObjectType::Snail && static_cast<Snail*>(object)->m_battleId >= 0) continue;
            if (type == ObjectType::Snail || type == ObjectType::Tiger || type == ObjectType::DeathTrigger) {
                xs.push_back({object, object->m_position.x, type != ObjectType::DeathTrigger});
            }
        }
        return xs;
    }

    bool VultureNear(float x) {
        for (Vulture* vulture : All<Vulture>()) {
            const float ahead = vulture->m_position.x - x;
            if (ahead > -150.0f && ahead < 450.0f) return true;
        }
        return false;
    }
};

// The whole level with the pad, as a player plays it: low hops past the
// snail on the slope, the tiger waited for and jumped on its way back, the
// vultures let by, the spike jumped, the death balls woken and left behind;
// then on the flat the battle's two snails beaten with the tongue, which
// unlocks their battle gate, and the switch pressed on the way, which
// unlocks the switch gate before the exit pod. Each gate is read back shut
// and locked until its moment, then slid up out of the way.
TEST_F(HollowRoute, TheFrogCrossesFromItsPodToTheExitPastEveryHazard) {
    engine.RunFrame();
    Go("Hollow");
    engine.RunFrame();
    ASSERT_EQ(LevelName(), "Hollow");
    for (int i = 0; i < 600 && !(Logic().IsLevelStarted() && Player() != nullptr); ++i) engine.RunFrame();
    auto* frog = dynamic_cast<Frog*>(Player());
    ASSERT_NE(frog, nullptr);

    // The battle: two snails of one id, their battle, and its gate.
    Battle* battle = First<Battle>();
    BattleGate* battleGate = First<BattleGate>();
    SwitchGate* switchGate = First<SwitchGate>();
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battleGate, nullptr);
    ASSERT_NE(switchGate, nullptr);
    std::vector<Snail*> fighters;
    for (Snail* snail : All<Snail>()) {
        if (snail->m_battleId >= 0) fighters.push_back(snail);
    }
    ASSERT_EQ(fighters.size(), 2u);
    ASSERT_EQ(battle->m_members.size(), 2u);
    for (Snail* snail : fighters) {
        const auto member = [&](const ObjectPtr<Object>& entry) { return entry.Get() == snail; };
        EXPECT_TRUE(std::any_of(battle->m_members.begin(), battle->m_members.end(), member));
    }
    ASSERT_FALSE(battleGate->GetTriggers().empty());
    const Trigger* opener = battleGate->GetTriggers().front();
    EXPECT_EQ(opener, battle) << "the battle opens the gate";
    ASSERT_EQ(switchGate->m_switches.size(), 1u);
    auto* button = dynamic_cast<Switch*>(switchGate->m_switches.front().Get());
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->m_isInAir) << "the switch stands on the ground";
    // Both gates stand on the ground, so shut they bar the way.
    for (Gate* gate : {static_cast<Gate*>(battleGate), static_cast<Gate*>(switchGate)}) {
        EXPECT_NEAR(gate->m_position.y - gate->GetHeight() * 0.5f, -78.0f, 1.0f);
        EXPECT_GT(gate->GetHeight(), 400.0f);
    }
    const float battleGateY = battleGate->m_position.y;
    const float switchGateY = switchGate->m_position.y;
    std::vector<DeathBall*> balls;
    for (DeathBall* ball : All<DeathBall>()) {
        if (ball->m_behavior != nullptr) balls.push_back(ball);
    }
    ASSERT_EQ(balls.size(), 2u);

    const auto alive = [](const Snail* snail) { return !snail->m_defeated && snail->HasFlag(ObjectFlags::Active); };
    int deaths = 0;
    bool inExit = false;
    bool metTiger = false;
    bool cannonWoke = false;
    int vulturesBy = 0;
    std::map<const Vulture*, bool> vultureAhead;
    std::map<const DeathBall*, bool> ballWoke;
    std::map<const DeathBall*, bool> ballPassed;
    int flicks = 0;
    bool triggerHeld = false;
    int battleWonFrame = -1;
    int battleFiredFrame = -1;
    bool battleGateUp = false;
    float battleGateCrossedAt = -1.0f;
    int pressedFrame = -1;
    int switchGateOpenedFrame = -1;
    bool switchGateUp = false;
    float switchGateCrossedAt = -1.0f;
    std::map<const Object*, float> previous;
    for (int frame = 0; frame < 4000; ++frame) {
        pad = RawPadState{};
        // As a player plays it: the spike is jumped over high; an enemy on the
        // ground ahead that walks away is waited for, and one coming back is
        // jumped over high; elsewhere the frog hops on low.
        int move = 1;  // 0 wait, 1 hop, 2 high jump
        for (const Threat& threat : GroundThreats()) {
            const float ahead = threat.x - frog->m_position.x;
            if (ahead < -30.0f || ahead > 300.0f) continue;
            const float speed = threat.x - previous[threat.object];
            if (!threat.walker) {
                // Close to the spike the frog is committed and jumps it;
                // before that a vulture flying in is let by first.
                if (ahead < 220.0f) {
                    move = 2;
                } else if (VultureNear(frog->m_position.x) && ahead < 340.0f) {
                    move = 0;
                }
            } else if (speed < -0.5f) {
                if (ahead < 230.0f) move = 2;
            } else if (ahead < 260.0f && move != 2) {
                move = 0;
            }
        }
        for (const Threat& threat : GroundThreats()) previous[threat.object] = threat.x;
        // A snail of the battle within the tongue's reach ahead: stand and
        // flick at it (the stick still, the lock-on takes it).
        bool flick = false;
        for (Snail* snail : fighters) {
            const float ahead = snail->m_position.x - frog->m_position.x;
            if (alive(snail) && ahead > -40.0f && ahead < 330.0f) {
                move = 0;
                flick = true;
            }
        }
        // A gate ahead that is not up yet is waited for.
        for (Gate* gate : {static_cast<Gate*>(battleGate), static_cast<Gate*>(switchGate)}) {
            const float ahead = gate->m_position.x - frog->m_position.x;
            if (ahead > 0.0f && ahead < 280.0f && gate->Travelled() < 480.0f) move = 0;
        }
        const bool tap = flick && !triggerHeld && frog->IsTongueIdle();
        pad.rightTrigger = tap ? 255 : 0;
        triggerHeld = tap;
        flicks += tap ? 1 : 0;
        pad.leftStickX = static_cast<int16_t>(move == 0 ? 0 : move == 1 ? 30000 : 22000);
        pad.leftStickY = static_cast<int16_t>(move == 2 ? 22000 : 0);
        if (Tiger* tiger = First<Tiger>(); tiger != nullptr && std::fabs(tiger->m_position.x - frog->m_position.x) < 60.0f) {
            metTiger = true;
        }
        if (VultureSpawner* cannon = First<VultureSpawner>(); cannon != nullptr && cannon->m_vulturesFired > 0) {
            cannonWoke = true;
        }
        const bool foughtBefore = alive(fighters[0]) || alive(fighters[1]);
        const float frogXBefore = frog->m_position.x;
        engine.RunFrame();
        // Leaving the level kills the frog: read nothing of it from then on.
        if (LevelName() != "Hollow") break;
        if (Logic().IsDeathPause()) ++deaths;
        ASSERT_EQ(deaths, 0) << "the frog died at " << frog->m_position.x << ", " << frog->m_position.y
                             << " in frame " << frame;
        const float x = frog->m_position.x;

        // The vultures fly by the frog, from ahead of it to behind it.
        for (Vulture* vulture : All<Vulture>()) {
            const bool ahead = vulture->m_position.x > x;
            auto seen = vultureAhead.find(vulture);
            if (seen != vultureAhead.end() && seen->second && !ahead) ++vulturesBy;
            vultureAhead[vulture] = ahead;
        }
        // Each death ball wakes as the frog comes by, and is left behind.
        for (DeathBall* ball : balls) {
            const DeathBallBehavior& behaviour = *ball->m_behavior;
            const bool woke = behaviour.m_engaged != 0 ||
                              (behaviour.GetType() == DeathBallBehavior::Kind::Attack &&
                               static_cast<const AttackBehavior&>(behaviour).m_preparing != 0);
            if (woke) ballWoke[ball] = true;
            if (x > behaviour.m_home.x + 200.0f) ballPassed[ball] = true;
        }

        // The battle gate: shut and locked while a snail of the battle is
        // left, unlocked by the battle once both are beaten, then up.
        const bool fought = alive(fighters[0]) || alive(fighters[1]);
        if (fought) {
            EXPECT_TRUE(battleGate->m_locked) << "frame " << frame;
            EXPECT_EQ(battleGate->m_position.y, battleGateY) << "frame " << frame;
            EXPECT_FALSE(battle->m_triggered) << "frame " << frame;
        } else if (foughtBefore) {
            battleWonFrame = frame;
            EXPECT_TRUE(fighters[0]->m_defeated && fighters[1]->m_defeated) << "both beaten, by the tongue";
        }
        if (battleFiredFrame < 0 && battle->m_triggered) battleFiredFrame = frame;
        if (battleWonFrame >= 0 && !battleGate->m_locked && battleGate->Travelled() >= 499.0f &&
            battleGate->m_position.y > battleGateY + 450.0f) {
            battleGateUp = true;
        }
        if (frogXBefore < battleGate->m_position.x && x >= battleGate->m_position.x) {
            battleGateCrossedAt = battleGate->Travelled();
        }

        // The switch gate: shut and locked until the frog steps on its switch.
        if (!button->m_pressed) {
            EXPECT_TRUE(switchGate->m_locked) << "frame " << frame;
            EXPECT_EQ(switchGate->m_position.y, switchGateY) << "frame " << frame;
        } else if (pressedFrame < 0) {
            pressedFrame = frame;
        }
        if (switchGateOpenedFrame < 0 && switchGate->m_opened) switchGateOpenedFrame = frame;
        if (pressedFrame >= 0 && !switchGate->m_locked && switchGate->Travelled() >= 499.0f &&
            switchGate->m_position.y > switchGateY + 450.0f) {
            switchGateUp = true;
        }
        if (frogXBefore < switchGate->m_position.x && x >= switchGate->m_position.x) {
            switchGateCrossedAt = switchGate->Travelled();
        }

        if (frog->m_inPod && x > switchGate->m_position.x) inExit = true;
        // Through the win screen as a player goes on.
        if (inExit && frame % 10 == 9) {
            SDL_Event event{};
            event.type = SDL_KEYUP;
            event.key.keysym.sym = SDLK_RETURN;
            SDL_PushEvent(&event);
        }
    }
    EXPECT_TRUE(inExit) << "the frog went into the exit pod";
    EXPECT_EQ(LevelName(), "Overworld");
    EXPECT_TRUE(metTiger) << "the tiger's path was crossed";
    EXPECT_TRUE(cannonWoke) << "the vulture cannon fired on the way";
    EXPECT_GE(vulturesBy, 1) << "a vulture flew by the frog";
    // The level is gone: only what was read back during the run is looked at.
    for (std::size_t i = 0; i < balls.size(); ++i) {
        EXPECT_TRUE(ballWoke[balls[i]]) << "death ball " << i << " woke";
        EXPECT_TRUE(ballPassed[balls[i]]) << "death ball " << i << " was left behind";
    }
    EXPECT_GE(battleWonFrame, 0) << "both snails of the battle were beaten";
    EXPECT_GE(flicks, 2) << "with the tongue";
    EXPECT_GE(battleFiredFrame, battleWonFrame) << "the battle fired once its last snail was gone";
    EXPECT_LE(battleFiredFrame, battleWonFrame + 2);
    EXPECT_TRUE(battleGateUp) << "the battle gate slid up";
    EXPECT_GE(battleGateCrossedAt, 480.0f) << "the frog went under the raised battle gate";
    EXPECT_GE(pressedFrame, 0) << "the frog pressed the switch";
    EXPECT_GE(switchGateOpenedFrame, pressedFrame) << "the switch gate opened only once the switch was down";
    EXPECT_TRUE(switchGateUp) << "the switch gate slid up";
    EXPECT_GE(switchGateCrossedAt, 480.0f) << "the frog went under the raised switch gate";
    EXPECT_EQ(Logic().Deaths(), 0);
}

}  // namespace
