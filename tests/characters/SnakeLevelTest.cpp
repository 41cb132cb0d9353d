#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "characters/Snake.h"
#include "characters/SnakePart.h"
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
#include "physics/Rope.h"
#include "world/Hornet.h"
#include "world/MagnetPlanet.h"
#include "world/Shield.h"
#include "world/Portal.h"
#include "world/PortalTunnel.h"
#include "world/RotatorPlanet.h"
#include "world/ZepaPod.h"

namespace {

// The first live object of the kind in the level, or null.
template <class Kind>
Kind* FirstLiveOf(GameEngine& engine, int32_t type) {
    auto all = MakeMessage<MsgGetObjectsOfType>();
    all.type = type;
    engine.Bus().Broadcast(all);
    for (int32_t i = 0; i < all.count; ++i) {
        if (auto* found = dynamic_cast<Kind*>(all.objects[i]); found != nullptr && !found->IsDead()) return found;
    }
    return nullptr;
}

// The snake's own level played from the Overworld with the pad the test
// holds; the files the game writes go to a scratch copy.
class SnakeLevel : public PlayFixture {
protected:
    void SetUp() override {
        CopyShippedFolders(scratch, {"Assets/Levels", "Assets/GameObjects", "Data"});
        StartOnScratch(engine, scratch, &pad);
    }
    template <class Kind>
    Kind* FirstOf(int32_t type) {
        return FirstLiveOf<Kind>(engine, type);
    }

    // On Coil's lower ground (its top at y = -500) past the magnet, clear of
    // the tube by the pod and of every planet, where the snake settles flat:
    // the body (108 to either side of x = -4000, dropped from 60 over the
    // floor) passes 65 under the magnet's circle, whose bottom is at y = -440
    // right under its centre at x = -3750, and 170 short of the exit pod's
    // entrance.
    void LayOnLowerGround(Snake& snake) {
        snake.SetPosition(-4000.0f, -440.0f, snake.m_position.z, snake.m_position.w);
        if (Rope* rope = snake.GetRope()) rope->SetVelocity(0.0f, 0.0f, 0.0f);
        Frames(90);
    }

    // Coil started, the snake out of its pod and settled on the lower ground.
    void StartOnLowerGround(Snake*& snake) {
        engine.RunFrame();
        Go("Coil");
        engine.RunFrame();
        ASSERT_TRUE(RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Active); }, 600));
        snake = dynamic_cast<Snake*>(Player());
        ASSERT_NE(snake, nullptr);
        ASSERT_TRUE(RunUntil([&] { return !snake->m_inPod; }, 300));
        LayOnLowerGround(*snake);
        ASSERT_FALSE(snake->m_inAir);
    }
};

TEST_F(SnakeLevel, FromItsPodTheSnakeRidesTheTubePortalRotatorAndMagnetToTheExitPod) {
    engine.RunFrame();
    Go("Overworld");
    engine.RunFrame();
    ASSERT_EQ(LevelName(), "Overworld");
    ASSERT_TRUE(RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Active); }, 600));
    ZepaPod* snakePod = nullptr;
    for (ZepaPod* pod : LiveObjectsOf<ZepaPod>(engine)) {
        if (pod->m_levelPod && pod->m_nextLevel == "Coil") snakePod = pod;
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

    // Let go over the drop, the snake falls to the lower floor and crawls on
    // to the left, under the magnet planet that hangs over it; there it
    // dances up into the planet, which catches it and holds every segment
    // that touches it.
    auto* magnet = FirstOf<MagnetPlanet>(ObjectType::MagnetPlanet);
    ASSERT_NE(magnet, nullptr);
    std::ostringstream toMagnet;
    frame = 0;
    pad.leftStickX = -32767;
    const bool caught = RunUntil([&] {
        auto* now = dynamic_cast<Snake*>(Player());
        RigidBody* head = now != nullptr ? now->MassAt(0) : nullptr;
        if (head == nullptr) return false;
        if (++frame % 30 == 0) {
            toMagnet << "(" << static_cast<int>(head->m_position.x) << "," << static_cast<int>(head->m_position.y)
                     << "," << now->m_planetKind << ")";
        }
        // Under the planet the snake stops and dances up into it.
        if (head->m_position.x < magnet->m_position.x + 40.0f) {
            pad.leftStickX = 0;
            pad.leftStickY = 32767;
        }
        return now->m_planetKind == ObjectType::MagnetPlanet && magnet->m_isHolding;
    }, 900);
    pad = RawPadState{};
    ASSERT_TRUE(caught) << "the magnet planet catches the snake: " << toMagnet.str();
    EXPECT_LT(Player()->m_position.x, rotator->m_position.x) << "on past the rotator, not back";
    // Held under the planet, the snake leaps: the magnet lets go and the
    // snake drops clear of it to the floor.
    RunUntil([&] { return magnet->HeldCount() >= 4; }, 120);
    pad = RawPadState{};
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
    EXPECT_TRUE(leftMagnet) << "the leap frees the snake from the magnet";
    EXPECT_EQ(LevelName(), "Coil");

    // Off the magnet, the stick crawls the snake on to the left along the
    // lower floor until the exit pod takes it in.
    LevelState* coil = engine.GetGameStateManager().CurrentState();
    ASSERT_NE(coil, nullptr);
    ZepaPod* exit = coil->m_exitPod;
    ASSERT_NE(exit, nullptr);
    std::ostringstream toExit;
    frame = 0;
    pad.leftStickX = -32767;
    const bool entered = RunUntil([&] {
        if (LevelName() != "Coil") return true;
        auto* now = dynamic_cast<Snake*>(Player());
        RigidBody* head = now != nullptr ? now->MassAt(0) : nullptr;
        if (head != nullptr && ++frame % 30 == 0) {
            toExit << "(" << static_cast<int>(head->m_position.x) << "," << static_cast<int>(head->m_position.y)
                   << "," << now->m_planetKind << ")";
        }
        return exit->m_entering || exit->m_doorClosing;
    }, 1500);
    pad = RawPadState{};
    ASSERT_TRUE(entered) << "the exit pod takes the snake in: " << toExit.str();
    // The pod draws the snake in by its head; the win screen then leads back
    // to the Overworld.
    bool back = false;
    for (int i = 0; i < 1500 && !back; ++i) {
        back = LevelName() == "Overworld";
        if (i % 10 == 9) {
            SDL_Event event{};
            event.type = SDL_KEYUP;
            event.key.keysym.sym = SDLK_RETURN;
            SDL_PushEvent(&event);
        }
        engine.RunFrame();
    }
    EXPECT_TRUE(back) << "the win screen leads back to the Overworld; in " << LevelName() << " door closing "
                      << exit->m_doorClosing << " entering " << exit->m_entering;
}

// A switch away from the snake in the middle of a flip resets it, and the
// reset ends the flip: back in play the parts are not rolled on, and the
// snake lies upright on the flat ground.
TEST_F(SnakeLevel, AResetEndsAFlipUnderWay) {
    Snake* snake = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartOnLowerGround(snake));
    ASSERT_FALSE(snake->m_flipping) << "no flip on flat ground";
    snake->m_flipping = true;
    snake->m_flipFrames = 0;
    for (int i = 0; i < 5; ++i) engine.RunFrame();
    ASSERT_TRUE(snake->m_flipping) << "the flip is under way";
    ASSERT_GT(snake->m_flipFrames, 0);
    engine.GetGameLogic().SwitchCharacter(ObjectType::Frog);
    EXPECT_FALSE(snake->m_flipping) << "the reset ends the flip";
    EXPECT_EQ(snake->m_flipFrames, 0);
    engine.GetGameLogic().SwitchCharacter(ObjectType::Snake);
    ASSERT_EQ(Player(), snake);
    for (int i = 0; i < 30; ++i) {
        engine.RunFrame();
        ASSERT_FALSE(snake->m_flipping) << "frame " << i;
    }
    EXPECT_FALSE(snake->m_inAir);
    ASSERT_FALSE(snake->m_parts.empty());
    EXPECT_GT(snake->m_parts.front()->m_up.y, 0.5f) << "the head's up points off the ground";
}

// The trigger that let go of a rotator does not jump again until the snake
// lands; a snake caught by a magnet has landed on it, though it never counted
// as in the air (it slid from the rotator on to the magnet), and its trigger
// jumps again.
TEST_F(SnakeLevel, AMagnetCatchIsTheLandingThatFreesTheTriggerAfterARotator) {
    Snake* snake = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartOnLowerGround(snake));
    auto* magnet = FirstOf<MagnetPlanet>(ObjectType::MagnetPlanet);
    ASSERT_NE(magnet, nullptr);
    // How high the head rises over the frames after a press.
    const auto press = [&] {
        const float before = snake->MassAt(0)->m_position.y;
        float highest = before;
        pad.rightTrigger = 255;
        for (int i = 0; i < 40; ++i) {
            if (i == 2) pad.rightTrigger = 0;
            engine.RunFrame();
            highest = std::max(highest, snake->MassAt(0)->m_position.y);
        }
        return highest - before;
    };
    snake->m_rotatorJumpUsed = true;
    EXPECT_LT(press(), 5.0f) << "the trigger does nothing while the rotator's leave is spent";
    auto enter = MakeMessage<MsgEnterPlanet>();
    enter.planet = magnet;
    enter.accepted = 1;
    snake->HandleMessage(enter);
    EXPECT_EQ(snake->m_planetKind, ObjectType::MagnetPlanet);
    EXPECT_FALSE(snake->m_rotatorJumpUsed) << "the magnet's catch is a landing";
    auto released = MakeMessage<MsgPlanetReleased>();
    snake->HandleMessage(released);
    EXPECT_GT(press(), 20.0f) << "the trigger jumps again";
}

// The snake in Hollow, where a hornet hovers over the tiger's floor.
class SnakeInHollow : public HollowPlay {
protected:
    template <class Kind>
    Kind* FirstOf(int32_t type) {
        return FirstLiveOf<Kind>(engine, type);
    }
    // The snake's masses among the shapes the hornet's sensor lists.
    static int MassesTouching(const Hornet& hornet, const Snake& snake) {
        int touching = 0;
        for (const Shape* shape : hornet.m_sensorContacts) {
            for (int i = 0; i < snake.MassCount(); ++i) {
                touching += shape != nullptr && shape->m_owner == snake.MassAt(i) ? 1 : 0;
            }
        }
        return touching;
    }
};

// A level reset leaves the snake's masses meeting the hornet: touch after
// touch, reset after reset, the hornet's sensor lists the snake's tail and
// takes its shield. (A reset puts every enemy back at its start: the tiger's
// is under the snake lying here, and its touch would kill it, and the death
// pause holds the whole world still, contacts and all. It is taken away.)
TEST_F(SnakeInHollow, AfterEachLevelResetTheHornetStillMeetsTheSnake) {
    engine.RunFrame();
    Go("Hollow");
    engine.RunFrame();
    RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Active); }, 600);
    ASSERT_NE(Player(), nullptr);
    engine.GetGameLogic().SwitchCharacter(ObjectType::Snake);
    auto* snake = dynamic_cast<Snake*>(Player());
    ASSERT_NE(snake, nullptr);
    if (Object* tiger = FirstOf<Object>(ObjectType::Tiger)) tiger->Kill();
    snake->SetPosition(-100.0f, -100.0f, -200.0f, snake->m_position.w);
    Frames(120);
    ASSERT_FALSE(snake->m_inAir);
    auto* hornet = FirstOf<Hornet>(ObjectType::Hornet);
    ASSERT_NE(hornet, nullptr);
    Shield* shield = snake->GetShield();
    ASSERT_NE(shield, nullptr);
    const auto tail = [&] { return snake->MassAt(snake->MassCount() - 1)->m_position.Xyz(); };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        shield->m_isUp = true;
        int most = 0;
        for (int frame = 0; frame < 10; ++frame) {
            HoldAt(*hornet, tail());
            engine.RunFrame();
            most = std::max(most, MassesTouching(*hornet, *snake));
        }
        EXPECT_GT(most, 0) << "the hornet's sensor lists the tail";
        EXPECT_FALSE(shield->m_isUp) << "and its touch takes the shield";
        EXPECT_FALSE(engine.GetGameLogic().IsDeathPause());
        for (int frame = 0; frame < 10; ++frame) {
            HoldAt(*hornet, Vector3(400.0f, 300.0f, -200.0f));
            engine.RunFrame();
        }
        EXPECT_EQ(MassesTouching(*hornet, *snake), 0) << "away from the snake it lists none";
        auto reset = MakeMessage<MsgResetLevel>();
        engine.Bus().Broadcast(reset);
        Frames(30);
        ASSERT_FALSE(engine.GetGameLogic().IsDeathPause());
    }
}

}  // namespace
