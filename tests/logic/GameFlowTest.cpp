#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "data/DataTestSupport.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"
#include "engine/PlayTestSupport.h"
#include "engine/SoundEntry.h"
#include "logic/GameLogic.h"
#include "logic/GameStateManager.h"
#include "logic/LevelState.h"
#include "objects/ObjectType.h"
#include "physics/Physics.h"
#include "platform/Pad.h"
#include "rendering/Camera.h"
#include "world/Light.h"
#include "world/ZepaPod.h"

namespace {

// The real engine on the shipped levels, played by a pad the test holds.
// The files the game writes while it plays (the save file, the level-pod
// camera) go to a scratch copy of the data, never to the shipped tree.
class GameFlow : public PlayFixture {
protected:
    void SetUp() override {
        CopyShippedFolders(scratch, {"Assets/Levels", "Data"});
        // Model shape files are read from the data root too: the frog stands on its own.
        CopyShippedShapeFiles(scratch);
        StartOnScratch(engine, scratch, &pad);
        // The game opens on its title; these tests begin in the first level.
        Go("Meadow");
    }

    GameStateManager& States() { return engine.GetGameStateManager(); }
    // The first frame reads the start level; then the entry pod lets the
    // frog out.
    void StartAndRelease() {
        engine.RunFrame();
        ASSERT_TRUE(RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Active); }));
    }
    void KeyUp(uint16_t key) {
        auto up = MakeMessage<MsgKeyUp>();
        up.key = key;
        engine.Bus().Broadcast(up);
    }
    void Place(Character& character, const Vector3& at) {
        character.SetPosition(at.x, at.y, at.z, character.m_position.w);
        character.m_velocity = Vector3();
    }
    Camera* ViewCamera() {
        auto get = MakeMessage<MsgGetCamera>();
        engine.Bus().Broadcast(get);
        return get.camera;
    }

};

TEST_F(GameFlow, TheLevelStartsInItsPodAndTheFrogWalksOutOntoSolidLand) {
    engine.RunFrame();
    ASSERT_EQ(LevelName(), "Meadow");
    LevelState* meadow = States().CurrentState();
    ZepaPod* entry = meadow->m_entryPod;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Logic().GetCheckpoint(), entry);
    EXPECT_TRUE(entry->m_startedHere);
    // Three characters, all hidden and inactive, and none in play yet.
    for (int32_t kind : {ObjectType::Pelican, ObjectType::Frog, ObjectType::Snake}) {
        Character* character = Logic().CharacterOfKind(kind);
        ASSERT_NE(character, nullptr) << kind;
        EXPECT_FALSE(character->HasFlag(ObjectFlags::Visible)) << kind;
        EXPECT_FALSE(character->HasFlag(ObjectFlags::Active)) << kind;
    }
    EXPECT_EQ(Logic().PlayerKind(), 0);
    auto current = MakeMessage<MsgGetCharacter>();
    engine.Bus().Broadcast(current);
    EXPECT_EQ(current.character, nullptr) << "kind 0 answers the character in play, or nothing";
    // The camera, when one is up, looks at the pod.
    if (Camera* camera = ViewCamera()) {
        EXPECT_NEAR(camera->m_position.x, entry->m_position.x, 25.0f);
        EXPECT_NEAR(camera->m_position.y, entry->m_position.y, 25.0f);
    }

    // The door opens, the level starts, and the frog is let out at the pod.
    ASSERT_TRUE(RunUntil([&] { return Logic().IsLevelStarted(); }));
    EXPECT_TRUE(entry->m_doorOpening || entry->m_releasing);
    ASSERT_TRUE(RunUntil([&] { return Player() != nullptr; }, 5));
    Character* frog = Player();
    EXPECT_EQ(frog->GetType(), ObjectType::Frog);
    EXPECT_TRUE(frog->HasFlag(ObjectFlags::Visible));
    EXPECT_NEAR(frog->m_position.x, entry->m_position.x, 1.0f);
    EXPECT_TRUE(entry->m_releasing);

    // It comes to rest on the ground (the land's top is at y = -80 there).
    Frames(90);
    const float restY = frog->m_position.y;
    Frames(30);
    EXPECT_NEAR(frog->m_position.y, restY, 2.0f) << "the frog rests";
    EXPECT_GT(frog->m_position.y, -80.0f - 5.0f) << "the frog stands on the land, not in it";
    EXPECT_LT(frog->m_position.y, -80.0f + Character::kBodyRadius + 10.0f);

    // The stick walks it out of the pod, which shuts behind it.
    pad.leftStickX = 32767;
    ASSERT_TRUE(RunUntil([&] { return entry->m_done; }, 120));
    pad.leftStickX = 0;
    EXPECT_GT(frog->m_position.x, entry->m_position.x + 80.0f);
    EXPECT_FALSE(entry->m_releasing);
}

TEST_F(GameFlow, SticksAndTriggersFillTheInputBytesOfAllThreeCharacters) {
    StartAndRelease();
    struct Case {
        int16_t leftX, leftY, rightX, rightY;
        uint8_t leftTrigger, rightTrigger;
        bool leftStick, rightStick, leftHeld, rightHeld;
    };
    const Case cases[] = {
        {7848, -7848, 8688, -8688, 30, 30, false, false, false, false},
        {7849, 0, 0, 8689, 31, 31, true, true, true, true},
        {0, -7849, -8689, 0, 0, 255, true, true, false, true},
        {-7848, 7848, 0, 0, 31, 0, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftX);
        pad = RawPadState{};
        Frames(2);  // everything released first
        pad.leftStickX = c.leftX;
        pad.leftStickY = c.leftY;
        pad.rightStickX = c.rightX;
        pad.rightStickY = c.rightY;
        pad.leftTrigger = c.leftTrigger;
        pad.rightTrigger = c.rightTrigger;
        engine.RunFrame();
        for (int32_t kind : {ObjectType::Pelican, ObjectType::Frog, ObjectType::Snake}) {
            Character* character = Logic().CharacterOfKind(kind);
            EXPECT_EQ(character->m_leftStickHeld, c.leftStick) << kind;
            EXPECT_EQ(character->m_leftStickPressed, c.leftStick) << kind;
            EXPECT_EQ(character->m_rightStickHeld, c.rightStick) << kind;
            EXPECT_EQ(character->m_rightStickPressed, c.rightStick) << kind;
            EXPECT_EQ(character->m_leftTriggerHeld, c.leftHeld) << kind;
            EXPECT_EQ(character->m_leftTriggerPressed, c.leftHeld) << kind;
            EXPECT_EQ(character->m_rightTriggerHeld, c.rightHeld) << kind;
            EXPECT_EQ(character->m_rightTriggerPressed, c.rightHeld) << kind;
        }
        if (c.leftStick) {
            const float length = std::hypot(Logic().LeftStick().x, Logic().LeftStick().y);
            EXPECT_NEAR(length, 1.0f, 1e-5f) << "outside the dead zone the stick is a unit vector";
        } else {
            EXPECT_EQ(Logic().LeftStick().x, 0.0f);
        }
        // Held on: pressed for the first frame only; then let go: released once.
        engine.RunFrame();
        Character* frog = Logic().CharacterOfKind(ObjectType::Frog);
        EXPECT_FALSE(frog->m_leftStickPressed);
        EXPECT_FALSE(frog->m_rightTriggerPressed);
        EXPECT_EQ(frog->m_rightTriggerHeld, c.rightHeld);
        pad = RawPadState{};
        engine.RunFrame();
        EXPECT_EQ(frog->m_rightTriggerReleased, c.rightHeld);
        EXPECT_EQ(frog->m_leftStickReleased, c.leftStick);
        engine.RunFrame();
        EXPECT_FALSE(frog->m_rightTriggerReleased);
    }
    // With input disabled the sticks read zero and the bytes stay as they were.
    pad.rightTrigger = 255;
    engine.RunFrame();
    auto off = MakeMessage<MsgSetInputDisabled>();
    off.on = 1;
    engine.Bus().Broadcast(off);
    pad = RawPadState{};
    pad.leftStickX = 30000;
    engine.RunFrame();
    Character* frog = Logic().CharacterOfKind(ObjectType::Frog);
    EXPECT_TRUE(frog->m_rightTriggerHeld);
    EXPECT_FALSE(frog->m_leftStickHeld);
    EXPECT_EQ(Logic().LeftStick().x, 0.0f);
}

TEST_F(GameFlow, EscapePausesTheWorldAndASecondEscapeRestoresMusicAndLightExactly) {
    StartAndRelease();
    Frames(60);  // let the frog settle
    const int32_t before = Logic().LevelTime();
    Frames(10);
    EXPECT_EQ(Logic().LevelTime(), before + 160) << "16 ms for every played frame";

    auto music = MakeMessage<MsgGetLevelMusic>();
    engine.Bus().Broadcast(music);
    ASSERT_NE(music.sound, nullptr);
    const float volume = music.sound->m_volume;
    Light* light = States().CurrentState()->m_light;
    ASSERT_NE(light, nullptr);
    const Vector3 direction = light->m_lightDirection;

    Character* frog = Player();
    frog->m_velocity = Vector3(300.0f, 0.0f, 0.0f);
    const Vector4 held = frog->m_position;
    KeyUp(27);
    EXPECT_TRUE(Logic().IsPaused());
    EXPECT_TRUE(engine.GetPhysics().IsPaused());
    EXPECT_FLOAT_EQ(music.sound->m_volume, GameLogic::kPausedMusicVolume);
    EXPECT_EQ(light->m_lightDirection.z, 1.0f);
    const int32_t paused = Logic().LevelTime();
    Frames(20);
    EXPECT_EQ(Logic().LevelTime(), paused) << "no level time while paused";
    EXPECT_EQ(frog->m_position.x, held.x) << "the world stands still";

    // Leaving: the pause menu's business when one is listed (it sends the
    // unpause); without one, a second Escape leaves the pause.
    if (Logic().FindOverlay(ObjectType::PauseMenu) != nullptr) {
        KeyUp(27);
        EXPECT_TRUE(Logic().IsPaused()) << "with a pause menu up, Escape leaves it to the menu";
        auto resume = MakeMessage<MsgSetPaused>();
        engine.Bus().Broadcast(resume);
    } else {
        KeyUp(27);
    }
    EXPECT_FALSE(Logic().IsPaused());
    EXPECT_FALSE(engine.GetPhysics().IsPaused());
    EXPECT_EQ(music.sound->m_volume, volume);
    EXPECT_EQ(light->m_lightDirection.x, direction.x);
    EXPECT_EQ(light->m_lightDirection.y, direction.y);
    EXPECT_EQ(light->m_lightDirection.z, direction.z);
    engine.RunFrame();
    EXPECT_EQ(Logic().LevelTime(), paused + 16);

    // The pad's Start pauses too, when it is let go.
    pad.buttons = PadButtons::kStart;
    engine.RunFrame();
    EXPECT_FALSE(Logic().IsPaused());
    pad.buttons = 0;
    engine.RunFrame();
    EXPECT_TRUE(Logic().IsPaused());
    EXPECT_FLOAT_EQ(music.sound->m_volume, GameLogic::kPausedMusicVolume);
}

TEST_F(GameFlow, ADeathRunsTheGameOverAndRestartsAtTheCheckpoint) {
    StartAndRelease();
    ZepaPod* entry = States().CurrentState()->m_entryPod;
    pad.leftStickX = 32767;
    ASSERT_TRUE(RunUntil([&] { return entry->m_done; }, 120));
    pad.leftStickX = 0;
    Character* frog = Player();
    const float walkedTo = frog->m_position.x;
    const int deaths = Logic().Deaths();

    auto death = MakeMessage<MsgSetPaused>();
    death.on = 1;
    death.death = 1;
    engine.Bus().Broadcast(death);
    EXPECT_TRUE(Logic().IsDeathPause());
    EXPECT_TRUE(frog->m_isGameOver);
    EXPECT_FALSE(Logic().IsPauseMenuUp()) << "a death shows no pause menu";

    // The pulse ends in the burst: hidden, inactive, dead.
    ASSERT_TRUE(RunUntil([&] { return frog->m_isDead; }, 300));
    EXPECT_FALSE(frog->HasFlag(ObjectFlags::Visible));
    // Then the level restarts at the checkpoint: one death more, and the frog
    // comes out of the entry pod again.
    ASSERT_TRUE(RunUntil([&] { return !Logic().IsPaused() && Logic().Deaths() == deaths + 1; }, 300));
    EXPECT_FALSE(frog->m_isGameOver);
    EXPECT_EQ(Logic().GetCheckpoint(), entry);
    ASSERT_TRUE(RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Visible); }, 300));
    EXPECT_NEAR(Player()->m_position.x, entry->m_position.x, 1.0f);
    EXPECT_GT(walkedTo, entry->m_position.x + 80.0f);
    EXPECT_EQ(LevelName(), "Meadow");
}

TEST_F(GameFlow, APodOnTheWayBecomesTheCheckpointAndAFallOutRespawnsThere) {
    StartAndRelease();
    ZepaPod* waypoint = nullptr;
    for (ZepaPod* pod : LiveObjectsOf<ZepaPod>(engine)) {
        if (!pod->m_entryPod && !pod->m_exitPod) waypoint = pod;
    }
    ASSERT_NE(waypoint, nullptr);
    auto balls = MakeMessage<MsgAddBalls>();
    balls.value = 5;
    engine.Bus().Broadcast(balls);
    auto diamond = MakeMessage<MsgAddDiamond>();
    engine.Bus().Broadcast(diamond);

    // The frog walks up to the pod's entrance, is drawn in and let out again.
    Character* frog = Player();
    Place(*frog, Vector3(waypoint->m_position.x + 60.0f, waypoint->m_position.y, -200.0f));
    ASSERT_TRUE(RunUntil([&] { return waypoint->m_entering || waypoint->m_doorClosing; }, 30));
    ASSERT_TRUE(RunUntil([&] { return Logic().GetCheckpoint() == waypoint; }, 400));
    const int32_t keptTime = waypoint->m_keptLevelTime;
    EXPECT_EQ(waypoint->m_keptBalls, 5);
    EXPECT_EQ(waypoint->m_keptDiamonds, 1);
    EXPECT_GT(keptTime, 0);

    // A fall-out: the respawn waits until the frog is off screen, then the
    // level restarts in the checkpoint pod with the counters it kept.
    pad.leftStickX = 32767;
    Frames(20);
    pad.leftStickX = 0;
    Frames(30);
    engine.Bus().Broadcast(balls);
    auto killed = MakeMessage<MsgPlayerKilled>();
    engine.Bus().Broadcast(killed);
    EXPECT_TRUE(Logic().IsPlayerKilled());
    engine.RunFrame();
    EXPECT_TRUE(frog->m_respawnArmed);
    frog->SetCulled(true);  // the renderer's call once it has left the view
    EXPECT_TRUE(frog->m_respawnReady);
    ASSERT_TRUE(RunUntil([&] { return Logic().Deaths() == 1; }, 300));
    EXPECT_FALSE(Logic().IsPlayerKilled());
    EXPECT_EQ(Logic().Balls(), 5);
    EXPECT_EQ(Logic().Diamonds(), 1);
    ASSERT_TRUE(RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Visible); }, 300));
    EXPECT_NEAR(Player()->m_position.x, waypoint->m_position.x, 1.0f);
}

TEST_F(GameFlow, TheExitPodTakesThePlayerToTheNextLevelWhichStartsInItsOwnPod) {
    StartAndRelease();
    ZepaPod* exit = States().CurrentState()->m_exitPod;
    ASSERT_NE(exit, nullptr);
    ASSERT_EQ(exit->m_nextLevel, "Hollow");
    Place(*Player(), Vector3(exit->m_position.x - 60.0f, exit->m_position.y, -200.0f));
    ASSERT_TRUE(ContinueUntil("Hollow"));
    LevelState* hollow = States().CurrentState();
    EXPECT_EQ(Logic().GetCheckpoint(), hollow->m_entryPod);
    EXPECT_TRUE(hollow->m_entryPod->m_startedHere);
    ASSERT_TRUE(RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Visible); }, 300));
    EXPECT_NEAR(Player()->m_position.x, hollow->m_entryPod->m_position.x, 1.0f);
    EXPECT_EQ(Logic().CurrentLevelId(), hollow->GetIndex());
}

TEST_F(GameFlow, MsgLoadLevelFromMeadowReachesHollow) {
    StartAndRelease();
    const int32_t meadow = States().CurrentState()->GetIndex();
    auto load = MakeMessage<MsgLoadLevel>();
    load.level = States().FindLevel("Hollow")->GetIndex();
    engine.Bus().Broadcast(load);
    EXPECT_EQ(Logic().PreviousLevelId(), meadow);
    // The loading screen covers the switch before the level changes.
    ASSERT_TRUE(RunUntil([&] { return LevelName() == "Hollow"; }, 300));
    EXPECT_EQ(Logic().PlayerKind(), 0) << "the new level's characters are not in play until its pod opens";
    ASSERT_TRUE(RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Active); }));
    EXPECT_EQ(Player()->GetType(), ObjectType::Frog);
}

TEST_F(GameFlow, LeavingALevelPutsThePlayerBackInItsOverworldPod) {
    engine.RunFrame();
    Go("Overworld");
    engine.RunFrame();
    ASSERT_EQ(LevelName(), "Overworld");
    EXPECT_EQ(Logic().LevelPodCount(), 0u) << "the registries hold the pods only while the level loads";
    ASSERT_TRUE(RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Active); }));

    ZepaPod* hollowPod = nullptr;
    for (ZepaPod* pod : LiveObjectsOf<ZepaPod>(engine)) {
        if (pod->m_levelPod && pod->m_nextLevel == "Hollow") hollowPod = pod;
    }
    ASSERT_NE(hollowPod, nullptr);
    const float podX = hollowPod->m_position.x;
    Place(*Player(), Vector3(podX - 60.0f, hollowPod->m_position.y, -200.0f));
    ASSERT_TRUE(RunUntil([&] { return LevelName() == "Hollow"; }, 300));
    auto back = MakeMessage<MsgGetReturnCharacter>();
    engine.Bus().Broadcast(back);
    EXPECT_EQ(back.value, ObjectType::Frog);

    ASSERT_TRUE(RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Active); }));
    ZepaPod* exit = States().CurrentState()->m_exitPod;
    Place(*Player(), Vector3(exit->m_position.x - 60.0f, exit->m_position.y, -200.0f));
    ASSERT_TRUE(ContinueUntil("Overworld"));
    ZepaPod* start = Logic().GetCheckpoint();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->m_levelPod);
    EXPECT_EQ(start->m_nextLevel, "Hollow");
    EXPECT_NE(States().CurrentState()->m_entryPod, start);
    EXPECT_TRUE(States().CurrentState()->m_entryPod->m_done) << "the entry pod is shut when a return pod starts";
    ASSERT_TRUE(RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Visible); }, 300));
    EXPECT_NEAR(Player()->m_position.x, podX, 1.0f);
    EXPECT_EQ(Player()->GetType(), ObjectType::Frog);
    // Letting the player out of a level pod saved where the game goes on.
    EXPECT_NE(scratch.Read("Data/SaveFile.xml").find("Hollow"), std::string::npos);
}

TEST_F(GameFlow, LevelLoadsGiveEveryTimerBack) {
    engine.RunFrame();
    Go("Hollow");
    engine.RunFrame();
    const std::size_t timers = Logic().TimerCount();
    const std::size_t items = Logic().LogicItemCount();
    for (int load = 0; load < 10; ++load) {
        Go(load % 2 == 0 ? "Meadow" : "Hollow");
        engine.RunFrame();
        Go("Hollow");
        engine.RunFrame();
        ASSERT_EQ(LevelName(), "Hollow");
        EXPECT_EQ(Logic().TimerCount(), timers) << "load " << load;
        EXPECT_EQ(Logic().LogicItemCount(), items) << "load " << load;
    }
}

}  // namespace
