/*
 * Drives the running engine frame by frame and checks how switches, gates, battles, area triggers
 * and on-screen prompts react to it. A scene is built in steps: Make broadcasts a create message
 * and places the object, the test sets its fields, and Ready builds its shapes and starts it.
 * Links are made by calling AddTrigger on the target, after the target is readied and before its
 * trigger is. After that the tests mostly move the player along x, or deactivate members, run
 * frames and read the objects' fields. The fixture keeps one pointer to the player, which the
 * placing helpers share.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "characters/Character.h"
#include "data/DataTestSupport.h"
#include "engine/CheckedPtr.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"
#include "engine/PlayTestSupport.h"
#include "engine/HandPad.h"
#include "engine/Window.h"
#include "logic/GameLogic.h"
#include "objects/ObjectType.h"
#include "physics/CircleShape.h"
#include "platform/Pad.h"
#include "rendering/QuadRenderable.h"
#include "world/AnalogDirective.h"
#include "world/Battle.h"
#include "world/BattleGate.h"
#include "world/CreateSwitch.h"
#include "world/CreateTrigger.h"
#include "world/DirectiveTrigger.h"
#include "world/MoveTrigger.h"
#include "world/Switch.h"
#include "world/SwitchGate.h"
#include "world/TriggerHoldDirective.h"
#include "world/ZepaBall.h"

namespace {

// The real engine on the shipped levels, the current character placed high
// above the start level where the test builds its triggers.
class ScriptedEvents : public MeadowPlay {
protected:
    // PlacePlayer and Make share this height and the same z, so the player and a made object
    // differ only in x and the tests can reason about distance in one dimension.
    static constexpr float kSkyY = 4000.0f;

    // Waits up to 900 frames for a current character that is active in a started level, since the
    // pointer is kept for the whole test. If the wait fails, the fatal assertion leaves SetUp and
    // the test body does not run.
    void SetUp() override {
        MeadowPlay::SetUp();
        ASSERT_TRUE(RunUntil([&] {
            Character* current = Logic().GetCurrentCharacter();
            return current != nullptr && current->HasFlag(ObjectFlags::Active) && Logic().IsLevelStarted();
        }, 900));
        player = Logic().GetCurrentCharacter();
        Away();
    }

    // The player held still at a place in the sky.
    void PlacePlayer(float x) {
        // The w component is carried over from the character, so only the place changes. Clearing
        // the velocity stops speed gained in earlier frames from carrying the player off the spot.
        player->SetPosition(x, kSkyY, -200.0f, player->m_position.w);
        player->m_velocity = Vector3();
    }
    // Far to the left of everything built here; the nearest object any test places is at x =
    // -6500, 13500 away.
    void Away() { PlacePlayer(-20000.0f); }
    template <class T>
    T* Make(int32_t type, float x, float halfSize = 100.0f) {
        // The handler hands the new object back in the message, so it can be read as soon as
        // Broadcast returns. A wrong type makes the cast null. EXPECT plus a null return is used
        // because ASSERT only works in functions returning void.
        auto create = MakeMessage<MsgCreateObject>();
        create.type = type;
        engine.Bus().Broadcast(create);
        auto* object = dynamic_cast<T*>(create.object);
        EXPECT_NE(object, nullptr) << type;
        if (object == nullptr) return nullptr;
        object->SetPosition(x, kSkyY, -200.0f, 0.0f);
        // Set before Ready builds the shapes, as are the fields a test changes between Make and
        // Ready.
        object->m_scale = Vector3(halfSize, halfSize, halfSize);
        return object;
    }
    template <class T>
    T* Ready(T* object) {
        // Null is passed through, so Ready can wrap Make directly. The order is fixed: shapes
        // first, then Init, then Start.
        if (object == nullptr) return nullptr;
        object->BuildShapes();
        object->Init();
        object->Start();
        return object;
    }
    void Level(int32_t) {
        auto message = MakeMessage<MsgResetLevel>();
        engine.Bus().Broadcast(message);
    }
    // Keeps the player inside a trigger for the frames (gravity pulls).
    void Hold(float x, int frames) {
        // The player is put back before each frame, not after it, so the last frame may still
        // leave it slightly off x.
        for (int i = 0; i < frames; ++i) {
            PlacePlayer(x);
            engine.RunFrame();
        }
    }

    Character* player = nullptr;
};

// ---- Switches -------------------------------------------------------------------------

TEST_F(ScriptedEvents, ASwitchWithResetTimeThreePopsUpInTheFirstFrameAfterThreeSeconds) {
    auto* item = Make<Switch>(ObjectType::Switch, 500.0f, 1.0f);
    item->SetMesh("DefaultSwitch");
    item->m_resetTime = 3;
    item->SetIsInAir(true);
    Ready(item);
    // front() on an empty vector is undefined, so an empty list becomes null here and fails the
    // next assertion instead.
    auto* shape = dynamic_cast<CircleShape*>(item->m_shapes.empty() ? nullptr : item->m_shapes.front());
    ASSERT_NE(shape, nullptr);
    // The object sits at z = -200, so the circle is expected 1.5 in front of it.
    EXPECT_FLOAT_EQ(shape->m_position.z, -198.5f) << "an in-air switch lies just in front of the plane";

    // Stops at the first frame that presses the switch, so the pressed time has barely begun when
    // the player is moved off.
    ASSERT_TRUE(RunUntil([&] {
        PlacePlayer(500.0f);
        return item->m_pressed != 0;
    }, 30));
    PlacePlayer(900.0f);  // off the switch, still in view
    // Pressed time counts from the press; the pop comes once it is above 3 s.
    int frames = 0;
    float before = 0.0f;
    while (item->m_pressed && frames < 400) {
        PlacePlayer(900.0f);
        // Read before the frame runs, so after the loop it holds the last pressed time seen while
        // the switch was still down. At 0.016 s a frame, 3 s takes about 188 frames, well inside
        // the limit of 400.
        before = item->m_pressedTime;
        engine.RunFrame();
        ++frames;
        EXPECT_TRUE(item->m_triggered) << "a pressed switch counts as triggered";
    }
    EXPECT_FALSE(item->m_pressed);
    // The pop comes in the first frame whose pressed time is past 3 s.
    EXPECT_GT(before, 3.0f);
    // Together with the check above this pins the pop to a single frame. Counting from zero, 187
    // frames give 2.992 s and 188 give 3.008 s; 3.008 is above 3, and one frame less is not. The
    // small tolerance absorbs float rounding in the sum.
    EXPECT_LE(before - 0.016f, 3.0f + 1e-4f);

    // Up again, and the player long gone: the next visit presses it again.
    PlacePlayer(900.0f);
    // This frame with the player off the switch is needed for the latch to drop before the second
    // press is tried.
    engine.RunFrame();
    EXPECT_FALSE(item->m_triggered) << "the latch lets go once nothing touches it";
    const bool again = RunUntil([&] {
        PlacePlayer(500.0f);
        return item->m_pressed != 0;
    }, 30);
    EXPECT_TRUE(again) << "a switch that popped up is pressed again";
}

TEST_F(ScriptedEvents, SwitchesStayDownWithoutAResetTimeAndUnlockTheirGateUntilReset) {
    // Zero and a negative value must behave alike, so the whole scene is run once for each.
    for (int32_t resetTime : {0, -1}) {
        SCOPED_TRACE(resetTime);
        auto* gate = Ready(Make<SwitchGate>(ObjectType::SwitchGate, 2000.0f, 1.0f));
        auto* item = Make<Switch>(ObjectType::Switch, 500.0f);
        item->m_resetTime = resetTime;
        item->SetIsInAir(true);
        gate->AddTrigger(item);
        Ready(item);
        EXPECT_TRUE(gate->m_locked);
        Hold(500.0f, 5);
        Away();
        // 300 frames are 4.8 s at 0.016 s each, time enough for a short reset time to have shown
        // itself.
        Frames(300);
        EXPECT_TRUE(item->m_pressed) << "no reset time: down until the level resets";
        EXPECT_FALSE(gate->m_locked);
        Level(0);
        Frames(1);
        EXPECT_FALSE(item->m_pressed);
        EXPECT_TRUE(gate->m_locked);
        // Both are removed, and a frame run, so the next pass does not find an old switch at the
        // same x = 500.
        gate->Kill();
        item->Kill();
        Frames(1);
    }
}

TEST_F(ScriptedEvents, ACreateSwitchShowsItsTargetAndHidesItAgainWhenItPopsUp) {
    auto* ball = Ready(Make<ZepaBall>(ObjectType::ZepaBall, 900.0f, 10.0f));
    auto* item = Make<CreateSwitch>(ObjectType::CreateSwitch, 500.0f);
    item->m_resetTime = 1;
    item->SetIsInAir(true);
    // The ball is already started when it is linked. No frame runs before the check below, so
    // setting up the link and starting the switch must be enough to hide it.
    ball->AddTrigger(item);
    Ready(item);
    EXPECT_FALSE(ball->HasFlag(ObjectFlags::Visible)) << "hidden until the switch is down";
    Hold(500.0f, 3);
    EXPECT_TRUE(ball->HasFlag(ObjectFlags::Visible));
    PlacePlayer(200.0f);
    ASSERT_TRUE(RunUntil([&] {
        // x = 200 is 300 from the centre of a switch with half size 100, so the player is clear of
        // it. One second is about 63 frames, and the limit of 200 leaves room.
        PlacePlayer(200.0f);
        return !item->m_pressed;
    }, 200));
    EXPECT_FALSE(ball->HasFlag(ObjectFlags::Visible)) << "popping up hides it again";
}

// ---- Battles and area triggers ----------------------------------------------------------------

TEST_F(ScriptedEvents, ABattleFiresWhenItsLastMemberIsGoneAndOpensItsGate) {
    auto* gate = Ready(Make<BattleGate>(ObjectType::BattleGate, 3000.0f, 1.0f));
    auto* battle = Make<Battle>(ObjectType::Battle, -5000.0f);
    auto* first = Ready(Make<ZepaBall>(ObjectType::ZepaBall, -6000.0f, 10.0f));
    auto* second = Ready(Make<ZepaBall>(ObjectType::ZepaBall, -6500.0f, 10.0f));
    battle->m_members = {first, second};
    gate->AddTrigger(battle);
    Ready(battle);
    Frames(3);
    EXPECT_TRUE(gate->m_locked);
    // Deactivating a member is enough to count it out of the battle; it need not be killed.
    first->SetActive(false);
    Frames(3);
    EXPECT_FALSE(battle->m_triggered) << "one member is still in the fight";
    second->SetActive(false);
    Frames(2);
    EXPECT_TRUE(battle->m_triggered);
    EXPECT_FALSE(gate->m_locked) << "the battle unlocked its gate";

    // Deleting the battle takes its members and unlinks it from the gate. The
    // members' blocks are freed after the kill, so only checked references
    // may look at them.
    const ObjectPtr<ZepaBall> firstMember = first;
    const ObjectPtr<ZepaBall> secondMember = second;
    battle->Kill();
    Frames(1);
    EXPECT_EQ(firstMember.Get(), nullptr);
    EXPECT_EQ(secondMember.Get(), nullptr);
    EXPECT_TRUE(gate->GetTriggers().empty());

    // With no members there is nobody left to wait for, so the battle must not hang untriggered.
    auto* empty = Ready(Make<Battle>(ObjectType::Battle, -5000.0f));
    Frames(2);
    EXPECT_TRUE(empty->m_triggered) << "a battle without members fires in its first update";
}

TEST_F(ScriptedEvents, CreateAndMoveTriggersActOnTheirTargetsAsThePlayerEnters) {
    auto* shown = Ready(Make<ZepaBall>(ObjectType::ZepaBall, 900.0f, 10.0f));
    auto* moved = Ready(Make<SwitchGate>(ObjectType::SwitchGate, 1500.0f, 1.0f));
    auto* create = Make<CreateTrigger>(ObjectType::CreateTrigger, 500.0f, 80.0f);
    // Same centre as the first trigger but half the size. At x = 580 the player's centre is 80
    // away: on the rim of the wide circle, yet 40 outside the small one.
    auto* second = Make<CreateTrigger>(ObjectType::CreateTrigger, 500.0f, 40.0f);
    auto* move = Make<MoveTrigger>(ObjectType::MoveTrigger, 1100.0f, 80.0f);
    shown->AddTrigger(create);
    shown->AddTrigger(second);
    moved->AddTrigger(move);
    Ready(create);
    Ready(second);
    Ready(move);
    EXPECT_FALSE(shown->HasFlag(ObjectFlags::Visible));
    EXPECT_FALSE(moved->HasFlag(ObjectFlags::Active)) << "a move trigger's target waits inactive";

    // The wide circle fires first; the target waits for the small one too.
    Hold(580.0f, 3);
    EXPECT_TRUE(create->m_triggered);
    EXPECT_FALSE(second->m_triggered);
    EXPECT_FALSE(shown->HasFlag(ObjectFlags::Visible)) << "both create triggers must fire";
    Hold(500.0f, 3);
    EXPECT_TRUE(shown->HasFlag(ObjectFlags::Visible));

    Hold(1100.0f, 3);
    EXPECT_TRUE(moved->HasFlag(ObjectFlags::Active));
    // The gate becomes active but stays locked, unlike a gate linked to a switch or a battle,
    // which is unlocked when they fire.
    EXPECT_TRUE(moved->m_locked) << "a move trigger does not call its targets";

    // The player leaves first, so the frame after the reset cannot fire the triggers again.
    Away();
    Level(0);
    Frames(1);
    EXPECT_TRUE(shown->HasFlag(ObjectFlags::Visible)) << "a reset shows a create trigger's targets";
    EXPECT_FALSE(create->m_triggered);
}

// ---- Directives -----------------------------------------------------------------------------

TEST_F(ScriptedEvents, AnAnalogDirectiveCyclesItsImagesAboveThePlayerAndHidesByItsRule) {
    auto* trigger = Make<DirectiveTrigger>(ObjectType::DirectiveTrigger, 500.0f, 80.0f);
    trigger->m_directiveType = ObjectType::AnalogDirective;
    Ready(trigger);
    // The prompt is not made by the test: the message asks for the one of this type and the answer
    // comes back in its directive field.
    auto find = MakeMessage<MsgFindDirective>();
    find.type = ObjectType::AnalogDirective;
    engine.Bus().Broadcast(find);
    auto* directive = dynamic_cast<AnalogDirective*>(find.directive);
    ASSERT_NE(directive, nullptr) << "the prompt templates are read";
    ASSERT_EQ(directive->m_images.size(), 4u);
    // Own timings make the count below predictable. The prompt hides once changes times frame time
    // exceeds the total: 6 x 0.5 = 3.0 is not past 3, 7 x 0.5 = 3.5 is, hence seven changes.
    directive->m_frameTime = 0.5f;
    directive->m_totalTime = 3.0f;

    Hold(500.0f, 2);
    ASSERT_TRUE(directive->m_showing);
    EXPECT_TRUE(directive->HasFlag(ObjectFlags::Visible));
    auto* quad = dynamic_cast<QuadRenderable*>(directive->GetRenderable());
    ASSERT_NE(quad, nullptr) << "the prompt is a quad";
    EXPECT_EQ(quad->m_texturePath, "Assets/UI/Leftanalog.png");
    EXPECT_GT(directive->m_position.y, player->m_position.y) << "above the player";

    std::vector<std::string> seen;
    int frames = 0;
    while (directive->m_showing && frames < 1000) {
        const uint32_t index = directive->m_imageIndex;
        // Moves one unit a frame, so a prompt that stayed where it was first shown would soon miss
        // the 0.5 tolerance below.
        PlacePlayer(500.0f + static_cast<float>(frames));
        engine.RunFrame();
        ++frames;
        // Recorded only when the index moves, so the list holds one path per change. The starting
        // image is left out, and the fourth entry is the wrap back to it.
        if (directive->m_imageIndex != index) seen.push_back(quad->m_texturePath);
        if (directive->m_showing) {
            EXPECT_NEAR(directive->m_position.x, player->m_position.x, 0.5f);
        }
    }
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], "Assets/UI/Normalanalog.png");
    EXPECT_EQ(seen[1], "Assets/UI/Rightanalog.png");
    EXPECT_EQ(seen[2], "Assets/UI/Normalanalog.png");
    EXPECT_EQ(seen[3], "Assets/UI/Leftanalog.png");
    EXPECT_EQ(directive->m_imageChanges, 7u) << "the product passes 3 s after the seventh change";
    EXPECT_FALSE(directive->HasFlag(ObjectFlags::Visible));

    // Touched again without a reset: it shows nothing more.
    Hold(500.0f, 5);
    EXPECT_FALSE(directive->m_showing);
    // A level start hides a showing directive and clears it.
    directive->Show();
    // No frame runs between the broadcast and the check, so handling the message must itself hide
    // the prompt.
    auto started = MakeMessage<MsgLevelStarted>();
    engine.Bus().Broadcast(started);
    EXPECT_FALSE(directive->m_showing);
}

TEST_F(ScriptedEvents, DirectiveEdgeCasesHideAndNeverDivide) {
    // Calls Show directly, with no trigger or player involved, so only the prompt's own timing is
    // tested.
    auto find = MakeMessage<MsgFindDirective>();
    find.type = ObjectType::TriggerHoldDirective;
    engine.Bus().Broadcast(find);
    auto* hold = dynamic_cast<TriggerHoldDirective*>(find.directive);
    ASSERT_NE(hold, nullptr);
    hold->m_frameTime = 0.2f;
    hold->m_totalTime = 1.0f;
    hold->Show();
    auto* quad = dynamic_cast<QuadRenderable*>(hold->GetRenderable());
    ASSERT_NE(quad, nullptr);
    int frames = 0;
    while (hold->m_showing && frames < 400) {
        engine.RunFrame();
        ++frames;
    }
    EXPECT_EQ(quad->m_texturePath, "Assets/UI/Triggerpressed.png");
    EXPECT_EQ(hold->m_imageChanges, 1u);
    // One change after 0.2 s, then 1.0 s held: 1.2 / 0.016 = 75 frames, give or take 3.
    EXPECT_NEAR(frames, (0.2f + 1.0f) / 0.016f, 3.0f) << "pressed image held for the total time";

    // FrameTime 0: the images turn every frame, the prompt still hides.
    hold->m_frameTime = 0.0f;
    hold->Show();
    EXPECT_TRUE(RunUntil([&] { return !hold->m_showing; }, 200));

    // No images: stays hidden when shown.
    hold->m_images.clear();
    hold->Show();
    EXPECT_FALSE(hold->m_showing);
    EXPECT_FALSE(hold->HasFlag(ObjectFlags::Visible));
}

}  // namespace
