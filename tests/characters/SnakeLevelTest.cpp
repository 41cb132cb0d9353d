#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "characters/Snake.h"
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
#include "physics/CircleShape.h"
#include "world/MagnetPlanet.h"
#include "world/Portal.h"
#include "world/PortalTunnel.h"
#include "world/RotatorPlanet.h"
#include "world/ZepaPod.h"

namespace {

// The snake's own level played from the Overworld with the pad the test
// holds; the files the game writes go to a scratch copy.
class SnakeLevel : public ::testing::Test {
protected:
    void SetUp() override {
        CopyShippedFolders(scratch, {"Assets/Levels", "Assets/GameObjects", "Data"});
        StartOnScratch(engine, scratch, &pad);
    }
    void TearDown() override { engine.Shutdown(); }

    Character* Player() { return engine.GetGameLogic().GetCurrentCharacter(); }
    std::string LevelName() {
        LevelState* level = engine.GetGameStateManager().CurrentState();
        return level != nullptr ? level->GetName() : std::string();
    }
    template <class Condition>
    bool RunUntil(Condition condition, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            engine.RunFrame();
        }
        return condition();
    }
    template <class Kind>
    Kind* FirstOf(int32_t type) {
        auto all = MakeMessage<MsgGetObjectsOfType>();
        all.type = type;
        engine.Bus().Broadcast(all);
        for (int32_t i = 0; i < all.count; ++i) {
            if (auto* found = dynamic_cast<Kind*>(all.objects[i]); found != nullptr && !found->IsDead()) return found;
        }
        return nullptr;
    }

    ScopedFatalHandler fatal;
    ScratchTree scratch;
    GameEngine engine;
    RawPadState pad{};
};

TEST_F(SnakeLevel, FromItsPodTheSnakeRidesTheTubeAndPortalThenTheRotatorDropsItOnToTheMagnet) {
    engine.RunFrame();
    auto go = MakeMessage<MsgGoToLevelNamed>();
    go.name = "Overworld";
    engine.Bus().Broadcast(go);
    engine.RunFrame();
    ASSERT_EQ(LevelName(), "Overworld");
    ASSERT_TRUE(RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Active); }, 600));
    ZepaPod* snakePod = nullptr;
    auto pods = MakeMessage<MsgGetObjectsOfType>();
    pods.type = ObjectType::ZepaPod;
    engine.Bus().Broadcast(pods);
    for (int32_t i = 0; i < pods.count; ++i) {
        auto* pod = dynamic_cast<ZepaPod*>(pods.objects[i]);
        if (pod != nullptr && pod->m_levelPod && pod->m_nextLevel == "Coil") snakePod = pod;
    }
    ASSERT_NE(snakePod, nullptr) << "the Overworld has a pod into the snake's level";
    EXPECT_EQ(snakePod->m_characterKind, ObjectType::Snake);
    Player()->SetPosition(snakePod->m_position.x - 60.0f, snakePod->m_position.y, -200.0f, Player()->m_position.w);
    Player()->m_velocity = Vector3();
    ASSERT_TRUE(RunUntil([&] { return LevelName() == "Coil"; }, 400));
    ASSERT_TRUE(RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Active); }, 600));
    auto* snake = dynamic_cast<Snake*>(Player());
    ASSERT_NE(snake, nullptr) << "the snake comes out of Coil's pod";
    ASSERT_NE(FirstOf<PortalTunnel>(ObjectType::PortalTunnel), nullptr);
    ASSERT_NE(FirstOf<RotatorPlanet>(ObjectType::RotatorPlanet), nullptr);

    // The snake leaves its pod to the left, and its level runs that way: the
    // stick crawls it into the tube, which lifts it over the wall.
    bool rodeTube = false;
    std::ostringstream trace;
    int frame = 0;
    pad.leftStickX = -32767;
    const bool overTheWall = RunUntil([&] {
        auto* now = dynamic_cast<Snake*>(Player());
        RigidBody* head = now != nullptr ? now->MassAt(0) : nullptr;
        if (head == nullptr) return false;
        rodeTube = rodeTube || now->m_ridingTube;
        if (++frame % 60 == 0) {
            trace << "(" << static_cast<int>(head->m_position.x) << "," << static_cast<int>(head->m_position.y) << ")";
        }
        return rodeTube && !now->m_ridingTube && head->m_position.x < -1300.0f;
    }, 900);
    pad = RawPadState{};
    EXPECT_TRUE(rodeTube) << trace.str();
    EXPECT_TRUE(overTheWall) << "the tube carries the snake past the wall: " << trace.str();
    EXPECT_EQ(LevelName(), "Coil");

    // On the far side of the wall the tube ends at portal A; the tunnel sends
    // the snake out of B, past the cliff, and the stick crawls it on to the
    // turning planet, which takes it.
    auto* tunnel = FirstOf<PortalTunnel>(ObjectType::PortalTunnel);
    ASSERT_NE(tunnel, nullptr);
    Portal* b = tunnel->PortalB();
    ASSERT_NE(b, nullptr);
    bool sentThrough = false;
    std::ostringstream onward;
    frame = 0;
    pad.leftStickX = -32767;
    const bool onTheRotator = RunUntil([&] {
        auto* now = dynamic_cast<Snake*>(Player());
        RigidBody* head = now != nullptr ? now->MassAt(0) : nullptr;
        if (head == nullptr) return false;
        sentThrough = sentThrough || (tunnel->m_teleporting && tunnel->m_lastWay == 0);
        if (++frame % 60 == 0) {
            onward << "(" << static_cast<int>(head->m_position.x) << "," << static_cast<int>(head->m_position.y) << ")";
        }
        return now->m_planetKind == ObjectType::RotatorPlanet;
    }, 900);
    pad = RawPadState{};
    EXPECT_TRUE(sentThrough) << "portal A sends the snake to B: " << onward.str();
    EXPECT_TRUE(onTheRotator) << "past the cliff the rotator takes the snake: " << onward.str();
    auto* snake2 = dynamic_cast<Snake*>(Player());
    ASSERT_NE(snake2, nullptr);
    EXPECT_LT(snake2->MassAt(0)->m_position.x, b->m_position.x - 200.0f) << "on past B, clear of the cliff";
    EXPECT_EQ(LevelName(), "Coil");
    if (!onTheRotator) return;

    // The planet carries the head round over its top and down its far side;
    // the trigger lets go as the head swings in under it, over the drop, so
    // the turn throws the head against the step and it falls to the lower
    // ground with the body after it. The stick held straight down crawls it
    // on to the left without turning it.
    auto* rotator = FirstOf<RotatorPlanet>(ObjectType::RotatorPlanet);
    ASSERT_NE(rotator, nullptr);
    std::ostringstream round;
    frame = 0;
    int pressedAt = -1;
    pad.leftStickY = -32767;
    const bool letGo = RunUntil([&] {
        auto* now = dynamic_cast<Snake*>(Player());
        RigidBody* head = now != nullptr ? now->MassAt(0) : nullptr;
        if (head == nullptr) return false;
        const float dx = head->m_position.x - rotator->m_position.x;
        const float dy = head->m_position.y - rotator->m_position.y;
        const float degrees = std::atan2(dy, dx) * 57.29578f;
        if (++frame % 20 == 0) round << static_cast<int>(degrees) << " ";
        if (pressedAt < 0 && now->m_planetKind == ObjectType::RotatorPlanet && degrees > -135.0f && degrees < -110.0f) {
            pressedAt = frame;
            pad.rightTrigger = 255;
        }
        if (pressedAt >= 0 && frame > pressedAt + 3) pad.rightTrigger = 0;
        return pressedAt >= 0 && frame > pressedAt + 3 && now->m_planetKind == 0;
    }, 900);
    pad.rightTrigger = 0;
    ASSERT_TRUE(letGo) << "the head comes over the top and the trigger lets go: " << round.str();
    EXPECT_FALSE(rotator->m_isHolding) << "the rotator lets the snake go";

    // Let go over the drop, the snake falls on to the magnet planet below,
    // which catches it and holds every segment that falls against it.
    auto* magnet = FirstOf<MagnetPlanet>(ObjectType::MagnetPlanet);
    ASSERT_NE(magnet, nullptr);
    std::ostringstream toMagnet;
    frame = 0;
    const bool caught = RunUntil([&] {
        auto* now = dynamic_cast<Snake*>(Player());
        RigidBody* head = now != nullptr ? now->MassAt(0) : nullptr;
        if (head == nullptr) return false;
        if (++frame % 30 == 0) {
            toMagnet << "(" << static_cast<int>(head->m_position.x) << "," << static_cast<int>(head->m_position.y)
                     << "," << now->m_planetKind << ")";
        }
        return now->m_planetKind == ObjectType::MagnetPlanet && magnet->m_isHolding;
    }, 900);
    ASSERT_TRUE(caught) << "the magnet planet catches the snake: " << toMagnet.str();
    EXPECT_LT(Player()->m_position.x, rotator->m_position.x) << "on past the rotator, not back";
    // Held on the planet, the snake leaps off it: the stick up and to the
    // left with the trigger.
    EXPECT_TRUE(RunUntil([&] { return magnet->HeldCount() >= 4; }, 120)) << "the body falls on to the planet and is held";
    pad.leftStickX = -16000;
    pad.leftStickY = 28000;
    pad.rightTrigger = 255;
    engine.RunFrame();
    engine.RunFrame();
    pad.rightTrigger = 0;
    pad.leftStickY = 0;
    pad.leftStickX = -32767;
    // The magnet lets go of every mass at the leap.
    bool leftMagnet = false;
    RunUntil([&] {
        auto* now = dynamic_cast<Snake*>(Player());
        leftMagnet = now != nullptr && now->m_planetKind == 0 && magnet->HeldCount() == 0;
        return leftMagnet;
    }, 30);
    pad = RawPadState{};
    EXPECT_TRUE(leftMagnet) << "the leap frees the snake from the magnet";
    EXPECT_EQ(LevelName(), "Coil");
}

}  // namespace
