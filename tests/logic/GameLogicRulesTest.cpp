#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/Character.h"
#include "characters/Frog.h"
#include "engine/ConsoleCapture.h"
#include "engine/FrameTimer.h"
#include "logic/GameLogic.h"
#include "logic/GameStateManager.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "physics/Mass.h"
#include "physics/Shape.h"
#include "physics/Rope.h"
#include "physics/RopeComponent.h"
#include "platform/Pad.h"
#include "screens/Overlay.h"
#include "world/ZepaPod.h"

namespace {

// The game rules on an engine that is not started: pods, characters and the
// messages between them, without a window or a level file.
class GameLogicRules : public ObjectFixture {
protected:
    GameLogic& Logic() { return Engine().GetGameLogic(); }
    template <MessageId Id>
    MessageOf<Id> Send() {
        auto message = MakeMessage<Id>();
        Engine().Bus().Broadcast(message);
        return message;
    }
    void SendPod(MessageId id, ZepaPod* pod) {
        auto message = MakeMessage<MsgSetCheckpoint>();
        message.id = id;
        message.object = pod;
        Engine().Bus().Broadcast(message);
    }
    ZepaPod* Pod(const char* next = "") {
        auto* pod = CreateAs<ZepaPod>(ObjectType::ZepaPod);
        pod->m_nextLevel = next;
        return pod;
    }
};

TEST_F(GameLogicRules, TheCheckpointKeepsTheCountersARestartTakesBack) {
    ZepaPod* starter = Pod();
    starter->m_entryPod = true;
    ZepaPod* other = Pod();
    ZepaPod* exit = Pod();
    exit->m_exitPod = true;
    struct Step {
        ZepaPod* pod;
        int32_t balls, diamonds, time;  // the counters when the pod becomes the checkpoint
        int32_t resumedBalls, resumedDiamonds, resumedTime;
    };
    // The starter zeroes balls and time (diamonds stay) and resumes from its
    // own kept nothing; another pod keeps the counters; an exit pod resumes
    // from nothing.
    const Step steps[] = {
        {starter, 7, 2, 5000, 0, 0, 0},
        {other, 9, 3, 8000, 9, 3, 8000},
        {exit, 4, 1, 3000, 0, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.balls);
        Send<MsgReadLevel>();  // counters zeroed
        auto balls = MakeMessage<MsgAddBalls>();
        balls.value = step.balls;
        Engine().Bus().Broadcast(balls);
        for (int i = 0; i < step.diamonds; ++i) Send<MsgAddDiamond>();
        // Level time grows only in played frames; set it by playing them.
        for (int frame = 0; frame < step.time / GameLogic::kFrameMs; ++frame) Logic().Update(0.016f);
        SendPod(MsgSetCheckpoint, step.pod);
        EXPECT_TRUE(step.pod->m_isCheckpoint);
        if (step.pod == starter) {
            auto now = Send<MsgGetLevelCounters>();
            EXPECT_EQ(now.balls, 0);
            EXPECT_EQ(now.timeMs, 0);
            EXPECT_EQ(now.diamonds, step.diamonds) << "the starter keeps the diamonds found so far";
        }
        // More is collected after the checkpoint; a restart drops it.
        Engine().Bus().Broadcast(balls);
        Send<MsgAddDeath>();
        Send<MsgResumeFromCheckpoint>();
        auto counters = Send<MsgGetLevelCounters>();
        EXPECT_EQ(counters.balls, step.resumedBalls);
        EXPECT_EQ(counters.diamonds, step.resumedDiamonds);
        EXPECT_EQ(counters.timeMs, step.resumedTime);
        EXPECT_EQ(counters.deaths, 1) << "deaths stay";
    }
    EXPECT_FALSE(starter->m_isCheckpoint) << "the old checkpoint loses its byte";
}

TEST_F(GameLogicRules, AKilledCheckpointIsForgottenNotUsed) {
    ZepaPod* pod = Pod();
    SendPod(MsgSetCheckpoint, pod);
    EXPECT_EQ(Send<MsgGetCheckpoint>().object, pod);
    pod->Kill();
    EXPECT_EQ(Send<MsgGetCheckpoint>().object, nullptr);
    Send<MsgResumeFromCheckpoint>();  // nothing to take back, no crash
    EXPECT_EQ(Send<MsgGetLevelCounters>().balls, 0);
}

TEST_F(GameLogicRules, ChallengePodsLinkInPairsAndKeepBothSidesOfEveryLink) {
    ZepaPod* a = Pod("Cave");
    ZepaPod* b = Pod("Cave");
    ZepaPod* c = Pod("Cave");
    ZepaPod* lone = Pod("");
    for (ZepaPod* pod : {a, b, c, lone}) pod->m_challengePod = true;
    a->Init();
    b->Init();
    EXPECT_EQ(a->m_partner.Get(), b);
    EXPECT_EQ(b->m_partner.Get(), a);
    c->Init();
    lone->Init();
    EXPECT_EQ(Logic().ChallengePodCount(), 4u);
    // The third links with the first of the list; the first's old partner
    // keeps no dangling half-link and becomes both ends of its challenge.
    EXPECT_EQ(c->m_partner.Get(), a);
    EXPECT_EQ(a->m_partner.Get(), c);
    EXPECT_EQ(b->m_partner.Get(), nullptr);
    EXPECT_TRUE(b->m_challengeEntrance && b->m_challengeExit);
    EXPECT_EQ(lone->m_partner.Get(), nullptr) << "an empty NextLevel is registered, not linked";
    lone->Kill();
    EXPECT_EQ(Logic().ChallengePodCount(), 3u);
    Send<MsgLevelChanged>();
    EXPECT_EQ(Logic().ChallengePodCount(), 0u);
}

TEST_F(GameLogicRules, APodRegistersByItsFirstKindAndUnregistersTheSame) {
    ZepaPod* both = Pod("Cave");
    both->m_challengePod = true;
    both->m_levelPod = true;
    both->Init();
    ZepaPod* level = Pod("Meadow");
    level->m_levelPod = true;
    level->Init();
    EXPECT_EQ(Logic().ChallengePodCount(), 1u);
    EXPECT_EQ(Logic().LevelPodCount(), 1u);
    both->Kill();
    EXPECT_EQ(Logic().ChallengePodCount(), 0u);
    EXPECT_EQ(Logic().LevelPodCount(), 1u) << "the level-pod list is left alone";
    level->Kill();
    EXPECT_EQ(Logic().LevelPodCount(), 0u);
}

TEST_F(GameLogicRules, MsgLoadLevelWhileTheLoadingScreenIsUpIsIgnoredWhole) {
    // A listed loading screen is raised by the first request.
    Create(ObjectType::LoadingScreen);
    auto load = MakeMessage<MsgLoadLevel>();
    load.level = 3;
    Engine().Bus().Broadcast(load);
    EXPECT_TRUE(Logic().IsLoadingScreenUp());
    EXPECT_EQ(Logic().LevelGoneTo(), 3);
    load.level = 7;
    Engine().Bus().Broadcast(load);
    EXPECT_EQ(Logic().LevelGoneTo(), 3);
    EXPECT_EQ(Logic().PreviousLevelId(), 5000);
    Send<MsgHideLoadingScreen>();
    Engine().Bus().Broadcast(load);
    EXPECT_EQ(Logic().LevelGoneTo(), 7);
}

TEST_F(GameLogicRules, WithoutALoadingScreenALevelChangeGoesStraightToTheStateManager) {
    std::vector<int32_t> asked;
    m_spy->m_handler = [&](Message& m) {
        if (m.id == MsgGoToLevel) asked.push_back(As<MsgGoToLevel>(m).value);
    };
    auto load = MakeMessage<MsgLoadLevel>();
    load.level = 2;
    Engine().Bus().Broadcast(load);
    EXPECT_EQ(asked, std::vector<int32_t>{2});
    EXPECT_FALSE(Logic().IsLoadingScreenUp());
}

// The level left is the state manager's current one, however it was
// reached (a switch asked of the state manager alone among them), and the
// level asked for is kept apart as the one being gone to.
TEST_F(GameLogicRules, ALevelRequestLeavesTheStateManagersCurrentLevel) {
    int32_t current = 4;
    m_spy->m_handler = [&](Message& m) {
        if (m.id == MsgGetCurrentLevelId) As<MsgGetCurrentLevelId>(m).value = current;
    };
    EXPECT_EQ(Logic().CurrentLevelId(), 4);
    auto load = MakeMessage<MsgLoadLevel>();
    load.level = 2;
    Engine().Bus().Broadcast(load);
    EXPECT_EQ(Logic().PreviousLevelId(), 4);
    EXPECT_EQ(Logic().LevelGoneTo(), 2);
    EXPECT_EQ(Logic().CurrentLevelId(), 4) << "the switch itself is the state manager's";
    current = 2;
    load.level = 1;
    Engine().Bus().Broadcast(load);
    EXPECT_EQ(Logic().PreviousLevelId(), 2);
    EXPECT_EQ(Logic().LevelGoneTo(), 1);
}

// Message 68 is the game logic's alone: it answers from the listed overlays
// and leaves the answer as it was when none is of the type.
TEST_F(GameLogicRules, MsgFindOverlayAnswersTheListedOverlayOrLeavesTheAnswer) {
    Object* hud = Create(ObjectType::Hud);
    ASSERT_NE(hud, nullptr);
    auto find = MakeMessage<MsgFindOverlay>();
    find.type = ObjectType::Hud;
    Engine().Bus().Broadcast(find);
    EXPECT_EQ(static_cast<Object*>(find.overlay), hud);
    find.type = ObjectType::PauseMenu;
    Engine().Bus().Broadcast(find);
    EXPECT_EQ(static_cast<Object*>(find.overlay), hud) << "no pause menu is listed";
}

TEST_F(GameLogicRules, TheRosterMakesThreeHiddenCharactersAndASwitchHandsOverThePlace) {
    Send<MsgCreateCharacters>();
    Character* frog = Logic().CharacterOfKind(ObjectType::Frog);
    Character* snake = Logic().CharacterOfKind(ObjectType::Snake);
    ASSERT_NE(frog, nullptr);
    ASSERT_NE(snake, nullptr);
    EXPECT_EQ(Send<MsgGetCharacter>().character, nullptr) << "no character in play yet";

    auto change = MakeMessage<MsgSwitchCharacter>();
    change.value = ObjectType::Frog;
    Engine().Bus().Broadcast(change);
    EXPECT_EQ(frog->m_position.x, 0.0f) << "from no character the new one starts at the origin";
    frog->SetPosition(320.0f, 45.0f, -200.0f, 0.0f);
    change.value = ObjectType::Snake;
    Engine().Bus().Broadcast(change);
    EXPECT_EQ(Send<MsgGetCharacter>().character, snake);
    EXPECT_EQ(snake->m_position.x, 320.0f);
    EXPECT_EQ(snake->m_position.y, 45.0f);
    EXPECT_TRUE(snake->HasFlag(ObjectFlags::Visible) && snake->HasFlag(ObjectFlags::Active));
    EXPECT_FALSE(frog->HasFlag(ObjectFlags::Visible) || frog->HasFlag(ObjectFlags::Active));

    // A level clear empties the slot before anything dies.
    auto slot = Send<MsgGetPlayerSlot>();
    ASSERT_NE(slot.slot, nullptr);
    EXPECT_EQ(slot.slot->Get(), snake);
    Send<MsgLevelClearing>();
    EXPECT_EQ(slot.slot->Get(), nullptr);
    EXPECT_EQ(Send<MsgGetCharacter>().character, nullptr);
    // And a killed character reads null wherever it was kept.
    change.value = ObjectType::Frog;
    Engine().Bus().Broadcast(change);
    EXPECT_EQ(slot.slot->Get(), frog);
    frog->Kill();
    EXPECT_EQ(slot.slot->Get(), nullptr);
    EXPECT_EQ(Logic().CharacterOfKind(ObjectType::Frog), nullptr);
}

TEST_F(GameLogicRules, TheGameOverPulseEndsAtHalfATurnWhateverTheGlow) {
    Send<MsgCreateCharacters>();
    auto* frog = static_cast<Frog*>(Logic().CharacterOfKind(ObjectType::Frog));
    ASSERT_NE(frog, nullptr);
    struct Case {
        float bloom;
        int burstFrame;  // the frame on which the pulse ends in Die
    };
    // DeathSpeed 10: with Bloom 1.3 the window [-1.35, -1.25] is first met
    // at 170 degrees (cos 170 x 1.3 = -1.280); a dim character bursts at 180.
    const Case cases[] = {{1.3f, 17}, {0.0f, 18}, {1.0f, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bloom);
        frog->m_bloom = c.bloom;
        frog->m_deathSpeed = 10.0f;
        frog->m_explosionTime = -50;  // a negative time from a file waits nothing
        frog->m_isDead = false;
        frog->GameOver();
        frog->m_waitingForCamera = false;
        int frame = 0;
        while (!frog->m_isDead && frame < 100) {
            frog->UpdateGameOver();
            ++frame;
        }
        EXPECT_EQ(frame, c.burstFrame + 1);
        ASSERT_NE(frog->m_deathTimer, nullptr);
        EXPECT_EQ(frog->m_deathTimer->m_start, 63) << "Die gets ExplosionTime + 1000, never below 1000";
    }
}

TEST_F(GameLogicRules, CharactersGiveTheirTimersBackWhenTheyDie) {
    const std::size_t before = Logic().TimerCount();
    const std::size_t items = Logic().LogicItemCount();
    Send<MsgCreateCharacters>();
    // A death timer each, the snake's own five, the frog's five movement timers
    // and the pelican's ten flight timers.
    EXPECT_EQ(Logic().TimerCount(), before + 3 + 5 + 5 + 10);
    EXPECT_GT(Logic().LogicItemCount(), items);
    for (int32_t kind : {ObjectType::Pelican, ObjectType::Frog, ObjectType::Snake}) {
        Logic().CharacterOfKind(kind)->Kill();
    }
    EXPECT_EQ(Logic().TimerCount(), before);
    EXPECT_EQ(Logic().LogicItemCount(), items) << "the shields' and effects' items go back too";
}

TEST_F(GameLogicRules, AHangingRopeStillDampsOnceAFrame) {
    auto* rope = CreateAs<Rope>(ObjectType::Rope);
    rope->Build(0.0f, 0.0f, -200.0f, 41.0f, 0.0f, 0.0f);
    ASSERT_FALSE(rope->m_links.empty());
    RigidBody* end = rope->m_links.back()->m_endMass;
    ASSERT_NE(end, nullptr);
    end->m_velocity = Vector3(100.0f, 0.0f, 0.0f);
    Logic().Update(0.016f);
    EXPECT_NEAR(end->m_velocity.x, 100.0f * Rope::kFrameDamping, 1e-3f);
}

TEST_F(GameLogicRules, OnlyTheCharacterInPlayCountsAsThePlayersTouch) {
    Send<MsgCreateCharacters>();
    auto change = MakeMessage<MsgSwitchCharacter>();
    change.value = ObjectType::Frog;
    Engine().Bus().Broadcast(change);
    Character* frog = Logic().CharacterOfKind(ObjectType::Frog);
    Character* snake = Logic().CharacterOfKind(ObjectType::Snake);
    ASSERT_FALSE(frog->m_shapes.empty());
    ASSERT_FALSE(snake->m_shapes.empty());
    auto* stone = CreateAs<RigidBody>(ObjectType::RigidBody);
    Shape* rock = stone->AddShape(ShapeKind::Circle);
    Character* player = Logic().GetCurrentCharacter();
    EXPECT_TRUE(Character::IsPlayerContact(player, frog->m_shapes.front()));
    EXPECT_FALSE(Character::IsPlayerContact(player, snake->m_shapes.front())) << "a hidden character is no player";
    EXPECT_FALSE(Character::IsPlayerContact(player, rock));
    EXPECT_FALSE(Character::IsPlayerContact(nullptr, frog->m_shapes.front()));
    EXPECT_FALSE(Character::IsPlayerContact(player, nullptr));
}

TEST(PadScript, LinesBecomeStepsAndThePadReadsZeroAfterTheLast) {
    ScopedConsoleCapture capture;
    ScriptedPadSource pad = ScriptedPadSource::FromText(
        "# walk right, then jump\n"
        "2 32767 0 0 0 0 0\n"
        "1 0 -32768 100 200 31 255 A Start RB\n"
        "oops\n"
        "1 0 0 0 0 0 0 Jump\n");
    ASSERT_EQ(pad.Steps().size(), 3u);
    RawPadState state{};
    pad.Read(state);
    EXPECT_EQ(state.leftStickX, 32767);
    pad.Read(state);
    EXPECT_EQ(state.leftStickX, 32767);
    pad.Read(state);
    EXPECT_EQ(state.leftStickY, -32768);
    EXPECT_EQ(state.rightStickX, 100);
    EXPECT_EQ(state.rightStickY, 200);
    EXPECT_EQ(state.leftTrigger, 31);
    EXPECT_EQ(state.rightTrigger, 255);
    EXPECT_EQ(state.buttons, PadButtons::kA | PadButtons::kStart | PadButtons::kRightShoulder);
    pad.Read(state);
    EXPECT_EQ(state.buttons, 0);
    pad.Read(state);
    EXPECT_EQ(state.leftStickX, 0);
    EXPECT_EQ(state.buttons, 0);
    EXPECT_EQ(capture.Lines().size(), 2u) << capture.Text();
}

}  // namespace
