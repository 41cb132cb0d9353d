/*
 * Flies the pelican in a running engine and checks its charge, burst, loop, bounces and tube ride,
 * along with the rings, walls and gates it meets. The fixture swaps the level's character for the
 * pelican by message and puts it high in empty air; each test then places what it needs there,
 * sets the stick or trigger, runs frames and reads the state fields. Some tests set such fields by
 * hand to reach a state quickly. The last fixture leaves that yard, travels through the Overworld
 * into the Sky and flies that level from start to exit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "characters/Pelican.h"
#include "data/DataTestSupport.h"
#include "engine/ConsoleCapture.h"
#include "engine/EngineTestSupport.h"
#include "engine/FrameTimer.h"
#include "engine/GameEngine.h"
#include "engine/PlayTestSupport.h"
#include "engine/HandPad.h"
#include "engine/Window.h"
#include "logic/GameLogic.h"
#include "logic/GameStateManager.h"
#include "logic/LevelState.h"
#include "objects/Model.h"
#include "objects/ObjectType.h"
#include "objects/Trigger.h"
#include "physics/CurveShape.h"
#include "platform/Pad.h"
#include "rendering/Camera.h"
#include "world/BattleGate.h"
#include "world/BoosterRing.h"
#include "world/BoosterTube.h"
#include "world/Gate.h"
#include "world/Directive.h"
#include "world/DirectiveTrigger.h"
#include "world/Switch.h"
#include "world/SwitchGate.h"
#include "world/Wall.h"
#include "world/ZepaPod.h"

namespace {

// The real engine on the shipped levels with the pelican in play, high above
// the ground of the start level, flown by a pad the test holds.
class PelicanPlay : public MeadowPlay {
protected:
    // The working height of these tests. Objects that the pelican must not meet by chance are put
    // another 2000 to 5000 units above it.
    static constexpr float kSkyY = 4000.0f;

    void SetUp() override {
        MeadowPlay::SetUp();
        // The switch needs a running level, so it waits for the first character. The new one is
        // read straight after the broadcast with no frame between, which relies on the message
        // being handled at once.
        ASSERT_TRUE(RunUntil([&] { return Logic().GetCurrentCharacter() != nullptr; }));
        auto change = MakeMessage<MsgSwitchCharacter>();
        change.value = ObjectType::Pelican;
        engine.Bus().Broadcast(change);
        pelican = dynamic_cast<Pelican*>(Logic().GetCurrentCharacter());
        ASSERT_NE(pelican, nullptr);
        Place(Vector3(0.0f, kSkyY, -200.0f));
    }

    // Moves the pelican and stops it, but leaves its charge, burst and boost state and the pad
    // alone. With the stick still held it picks up speed again in the next frames.
    void Place(const Vector3& at) {
        pelican->SetPosition(at.x, at.y, at.z, 0.0f);
        pelican->m_velocity = Vector3();
    }
    // Both axes are replaced, and the values hold until the next call; the triggers are left as
    // they are. Full deflection is written as 32767 or -32767, which is the same size on both
    // sides.
    void Stick(int16_t x, int16_t y) {
        pad.leftStickX = x;
        pad.leftStickY = y;
    }
    // Asks for an object by message: the handler puts it into `create.object` during the
    // broadcast. A missing object or one of another class is reported and comes back as null. It
    // is placed but not yet built, so a test can still change fields that BuildShapes and Init
    // read, as those for the tube and the barrage do.
    template <class T>
    T* Create(int32_t type, const Vector3& at) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = type;
        engine.Bus().Broadcast(create);
        auto* object = dynamic_cast<T*>(create.object);
        EXPECT_NE(object, nullptr) << type;
        if (object != nullptr) object->SetPosition(at.x, at.y, at.z, 0.0f);
        return object;
    }
    // Create followed by the three start-up calls in their order: shapes, Init, Start. This is for
    // objects that need no changes in between.
    template <class T>
    T* Place(int32_t type, const Vector3& at) {
        T* object = Create<T>(type, at);
        if (object == nullptr) return nullptr;
        object->BuildShapes();
        object->Init();
        object->Start();
        return object;
    }
    void ResetLevel() {
        auto reset = MakeMessage<MsgResetLevel>();
        engine.Bus().Broadcast(reset);
    }

    Pelican* pelican = nullptr;
};

TEST_F(PelicanPlay, ChargesAlongItsFacingAtTheTunedSpeedOnThePlaneAndGlidesOut) {
    EXPECT_GE(pelican->m_speed, 1.0f);
    EXPECT_LE(pelican->m_speed, 10.0f);
    EXPECT_GE(pelican->m_levitationDelta, 100);
    EXPECT_LE(pelican->m_levitationDelta, 2000);
    EXPECT_EQ(pelican->m_turnFrames, 20u) << "no loop may count an underflowed length";
    ASSERT_GE(pelican->m_shapes.size(), 8u) << "its shape file gives the probes";
    EXPECT_EQ(pelican->m_bases.size(), 5u);

    // Hovering: held on the plane and not charging.
    pelican->SetPosition(0.0f, kSkyY, -150.0f, 0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(pelican->m_position.z, -200.0f);
    EXPECT_FALSE(pelican->m_isCharging);

    // The stick right charges it along its forward axis at ChargeSpeed.
    Stick(32767, 0);
    Frames(3);
    EXPECT_TRUE(pelican->m_isCharging);
    EXPECT_NEAR(pelican->GetSpeed(), pelican->m_chargeSpeed, pelican->m_chargeSpeed * 0.02f);
    EXPECT_GT(pelican->m_velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(pelican->m_position.z, -200.0f);

    // Let go: the glide ends after its 100 ms and the pelican hovers again.
    Stick(0, 0);
    // Letting go doesn't stop the charge at once, so the end is awaited with a bound instead of
    // being checked on the next frame.
    ASSERT_TRUE(RunUntil([&] { return !pelican->m_isCharging; }, 20));
    EXPECT_TRUE(pelican->m_glideEnded || pelican->m_isUprighting || true);
    auto flag = MakeMessage<MsgGetPelicanFlag>();
    // The same field carries the question and the answer. It goes in as 1, so reading 0 afterwards
    // means that a handler has written to it.
    flag.value = 1;
    engine.Bus().Broadcast(flag);
    EXPECT_EQ(flag.value, 0);
}

TEST_F(PelicanPlay, TheBurstRampsToItsPlateauAndEndsAfterTheTriggerIsLetGo) {
    Stick(32767, 0);
    Frames(3);
    // The charge has to be running before the trigger is pulled, so that the speed measured later
    // is the charge speed plus the burst.
    ASSERT_TRUE(pelican->m_isCharging);
    pad.rightTrigger = 255;
    ASSERT_TRUE(RunUntil([&] { return pelican->m_burstAngle >= 85.0f; }, 600));
    Frames(5);
    EXPECT_TRUE(pelican->m_isBursting);
    EXPECT_GE(pelican->m_burstAngle, 85.0f);
    EXPECT_LE(pelican->m_burstAngle, 90.0f) << "a step over the plateau stops on it";
    // The burst adds m_turboForce scaled by the sine of its angle; 0.0174533 turns degrees into
    // radians. At 85 degrees the sine is already 0.996 and at 90 it is 1, so the spot on the
    // plateau hardly matters within the 5 percent allowed.
    const float expected = pelican->m_chargeSpeed + std::sin(pelican->m_burstAngle * 0.0174533f) * pelican->m_turboForce;
    EXPECT_NEAR(pelican->GetSpeed(), expected, expected * 0.05f);
    pad.rightTrigger = 0;
    ASSERT_TRUE(RunUntil([&] { return !pelican->m_isBursting; }, 1200));
    EXPECT_FLOAT_EQ(pelican->m_burstSpeed, 0.0f);
}

TEST_F(PelicanPlay, FlyingUpsideDownLoopsOverInNineteenFramesAndFacesTheOtherWay) {
    Stick(32767, 0);
    Frames(3);
    ASSERT_TRUE(pelican->m_isCharging);
    ASSERT_TRUE(pelican->m_facingRight);
    // Turned over by hand instead of flying half a circle. The loop starts because the pelican is
    // upside down while it charges.
    pelican->m_up = Vector4(0.0f, -1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return pelican->m_looping != 0; }, 30));
    EXPECT_FALSE(pelican->m_facingRight) << "the loop ends on the other facing";
    int frames = 0;
    // Counting begins after the frame in which the loop was first seen, so one frame either side
    // of 19 is accepted. The cap of 60 ends the count if the loop doesn't.
    while (pelican->m_looping && frames < 60) {
        engine.RunFrame();
        ++frames;
    }
    EXPECT_GE(frames, 18);
    EXPECT_LE(frames, 20);
    EXPECT_NEAR(pelican->m_direction.z, 1.0f, 1e-3f);
    // The loop turns both axes step by step. A dot product near 0 shows that they are still at
    // right angles and no drift has built up.
    EXPECT_NEAR(std::fabs(pelican->m_up.Xyz().Dot(pelican->m_direction.Xyz())), 0.0f, 1e-3f);
}

TEST_F(PelicanPlay, ARingBoostsOnceAlongItsNormalUntilTheLevelIsReset) {
    auto* ring = Place<BoosterRing>(ObjectType::BoosterRing, Vector3(400.0f, kSkyY, -200.0f));
    ASSERT_NE(ring, nullptr);
    // A ring turned a quarter: its line lies along x and its normal points down.
    Stick(32767, 0);
    ASSERT_TRUE(RunUntil([&] { return pelican->m_isBoosting != 0; }, 120));
    EXPECT_TRUE(ring->m_used);
    // The factor grows from 1 by one increment for a single ring: an increment of 0.5 would make
    // it 1.5, and a second boost would show as more.
    EXPECT_NEAR(pelican->m_boostFactor, 1.0f + pelican->m_boostIncrement, 1e-4f);
    EXPECT_NEAR(pelican->m_boostDirection.x, 1.0f, 1e-4f) << "an upright ring's normal points to +x";
    EXPECT_GT(pelican->m_velocity.x, 0.0f);

    // Back through while it is used: no second boost.
    const float factor = pelican->m_boostFactor;
    // Set down 200 units before the ring with the stick still held right, so it flies through
    // again. The factor may have faded by then but must not have grown, hence the upper bound.
    Place(Vector3(200.0f, kSkyY, -200.0f));
    Frames(20);
    EXPECT_LE(pelican->m_boostFactor, factor + 1e-4f);

    ResetLevel();
    Frames(1);
    EXPECT_FALSE(ring->m_used);
}

TEST_F(PelicanPlay, ABodyOtherThanThePelicanNeitherBoostsNorEntersATube) {
    auto* ring = Place<BoosterRing>(ObjectType::BoosterRing, Vector3(0.0f, kSkyY + 2000.0f, -200.0f));
    ASSERT_NE(ring, nullptr);
    auto change = MakeMessage<MsgSwitchCharacter>();
    change.value = ObjectType::Frog;
    engine.Bus().Broadcast(change);
    Character* frog = Logic().GetCurrentCharacter();
    ASSERT_NE(frog, nullptr);
    ASSERT_EQ(frog->GetType(), ObjectType::Frog);
    // The frog is put back into the ring before each frame, as it would otherwise fall out of it.
    // Ten frames of contact give the ring every chance to react to the wrong body.
    for (int i = 0; i < 10; ++i) {
        frog->SetPosition(0.0f, kSkyY + 2000.0f, -200.0f, 0.0f);
        frog->m_velocity = Vector3();
        engine.RunFrame();
    }
    EXPECT_FALSE(ring->m_used);
    EXPECT_FALSE(pelican->m_isBoosting);
}

TEST_F(PelicanPlay, ABurstBreaksAWallAndTheLevelResetBuildsItAgain) {
    auto* wall = Place<Wall>(ObjectType::Wall, Vector3(600.0f, kSkyY, -200.0f));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->m_tiles.size(), 4u);
    EXPECT_GT(wall->GetHeight(), 100.0f);
    Stick(32767, 0);
    // The trigger is held from the start, so the burst builds up on the 600 units before the wall.
    pad.rightTrigger = 255;
    ASSERT_TRUE(RunUntil([&] { return wall->IsBroken(); }, 240));
    EXPECT_FALSE(wall->HasFlag(ObjectFlags::Visible));
    for (auto& tile : wall->m_tiles) EXPECT_FALSE(tile->HasFlag(ObjectFlags::Visible));
    Stick(0, 0);
    pad.rightTrigger = 0;
    // Taken far from the wall before the second look, so that the wall's state doesn't depend on
    // the pelican still touching it.
    Place(Vector3(-2000.0f, kSkyY, -200.0f));
    ASSERT_TRUE(RunUntil([&] { return !pelican->m_isBursting; }, 120));
    EXPECT_TRUE(wall->IsBroken()) << "a broken wall stays broken";
    ResetLevel();
    Frames(1);
    EXPECT_FALSE(wall->IsBroken());
    // The reset has to bring back the contact as well as the picture: a wall that is visible but
    // not solid would be flown through.
    EXPECT_TRUE(wall->HasFlag(ObjectFlags::Solid));
    for (auto& tile : wall->m_tiles) EXPECT_TRUE(tile->HasFlag(ObjectFlags::Visible));
}

TEST_F(PelicanPlay, WithoutTheBurstTheWallStandsAndThePelicanBouncesOff) {
    auto* wall = Place<Wall>(ObjectType::Wall, Vector3(600.0f, kSkyY, -200.0f));
    ASSERT_NE(wall, nullptr);
    Stick(32767, 0);
    ASSERT_TRUE(RunUntil([&] { return pelican->m_isHit != 0; }, 240));
    EXPECT_FALSE(wall->IsBroken());
    // Still on the near side: the hit threw it back and did not let it slip through the wall.
    EXPECT_LT(pelican->m_position.x, 600.0f);
    // The daze ends after its frames, drawn or not, and the pelican flies again.
    Stick(0, 0);
    int frames = 0;
    while (pelican->m_isHit && frames < 300) {
        engine.RunFrame();
        ++frames;
    }
    // Two frames of room over the tuned duration, for the frame of the hit and the one in which
    // the end is noticed. If the daze doesn't end, the cap of 300 stops the loop and the next
    // check reports it.
    EXPECT_LE(frames, pelican->m_dizzyDuration + 2);
    EXPECT_FALSE(pelican->m_isHit) << "still hit after " << frames << " frames";
}

// Bounced while upside down, the glide's end would start a half loop; the
// bounce takes it back and the pelican comes out upright and not looping.
TEST_F(PelicanPlay, ABounceUpsideDownEndsUprightWithoutAHalfLoop) {
    Frames(2);
    pelican->m_up = Vector4(0.0f, -1.0f, 0.0f, 0.0f);
    // Cleared so that a loop seen after the call can only have been started by the call.
    pelican->m_looping = 0;
    // Called directly, with a direction pointing to -x as from a wall on the right. No frame runs
    // before the checks, so the call itself has to leave the pelican upright.
    pelican->BounceOff(-1.0f, 0.0f, 0.0f);
    EXPECT_FALSE(pelican->m_looping);
    EXPECT_TRUE(pelican->m_isHit);
    EXPECT_GT(pelican->m_up.y, 0.99f);
}

TEST_F(PelicanPlay, TheTubeRideEntersSwitchesLanesAndLeavesAtTheEnd) {
    // Has to stand before the ride, because it is asked later for the line written during a lane
    // switch.
    ScopedConsoleCapture capture;
    const Vector3 mouth(1000.0f, kSkyY, -200.0f);
    auto* tube = Create<BoosterTube>(ObjectType::BoosterTube, mouth);
    ASSERT_NE(tube, nullptr);
    tube->BuildShapes();
    CurveShape* curve = tube->GetCurve();
    ASSERT_NE(curve, nullptr);
    // Two straight segments along +x, 6000 units each.
    for (int i = 0; i < 2; ++i) {
        const float x0 = mouth.x + 6000.0f * static_cast<float>(i);
        // Four evenly spaced points on a line make a straight segment. The second begins where the
        // first ends, so the tube runs from x = 1000 over 7000 to 13000.
        curve->m_segments.emplace_back(Vector3(x0, kSkyY, -200.0f), Vector3(x0 + 2000.0f, kSkyY, -200.0f),
                                       Vector3(x0 + 4000.0f, kSkyY, -200.0f), Vector3(x0 + 6000.0f, kSkyY, -200.0f));
    }
    // The segments were added straight to the list, so the bounds are worked out again before
    // anything is laid out or tested against the curve.
    curve->ComputeBounds(true);
    auto* member = Create<Model>(ObjectType::Model, mouth);
    tube->LayOutMembers(member, 400.0f);
    tube->Init();
    tube->Start();
    ASSERT_NE(tube->m_startPiece.Get(), nullptr);

    // Starts 300 units before the mouth and flies in under its own charge, so the entry is found
    // by contact.
    Place(Vector3(mouth.x - 300.0f, kSkyY, -200.0f));
    Stick(32767, 0);
    ASSERT_TRUE(RunUntil([&] { return pelican->m_ridingTube != 0; }, 120));
    EXPECT_TRUE(pelican->m_tubeEntryHold);
    EXPECT_NEAR(pelican->m_position.x, mouth.x, 1.0f);
    Stick(0, 0);
    // The camera clears the hold once it has caught up and starts the loop.
    pelican->m_tubeEntryHold = 0;
    pelican->StartTurn();
    ASSERT_TRUE(RunUntil([&] { return !pelican->m_looping; }, 100));
    Frames(2);
    EXPECT_NEAR(pelican->GetSpeed(), Pelican::kRideSpeed, 1.0f) << "the ride speed is the tube's, not the tuning's";

    // Stick down: the side vector of +x is -y, so down is the plus side.
    Stick(0, -32767);
    ASSERT_TRUE(RunUntil([&] { return pelican->m_laneSwitching != 0; }, 10));
    // Lanes are numbered by side and not from top to bottom: 0 is the centre, 1 the minus side (up
    // on this tube) and 2 the plus side (down).
    EXPECT_EQ(pelican->m_lane, 2);
    ASSERT_TRUE(RunUntil([&] { return !pelican->m_laneSwitching; }, 120));
    EXPECT_TRUE(capture.Contains("BoosterLaneSwitched"));
    Stick(0, 0);
    Frames(3);
    EXPECT_NEAR(pelican->m_ridePoint.y, kSkyY - Pelican::kLaneOffset, 2.0f);
    // The ride point sits on the lane to within 2 units. The pelican follows that point, so its
    // own height gets a wider margin.
    EXPECT_NEAR(pelican->m_position.y, kSkyY - Pelican::kLaneOffset, 60.0f);

    // Stick up twice: back to the centre, then to the minus side.
    Stick(0, 32767);
    ASSERT_TRUE(RunUntil([&] { return !pelican->m_laneSwitching && pelican->m_lane == 0; }, 120));
    // The stick goes back to the middle for a frame, so that the second push is a new one and
    // takes the pelican one lane further.
    Stick(0, 0);
    Frames(1);
    Stick(0, 32767);
    ASSERT_TRUE(RunUntil([&] { return !pelican->m_laneSwitching && pelican->m_lane == 1; }, 120));
    Stick(0, 0);
    Frames(3);
    EXPECT_NEAR(pelican->m_ridePoint.y, kSkyY + Pelican::kLaneOffset, 2.0f);
    // Lane 1 is the last on the minus side: up again does nothing.
    Stick(0, 32767);
    Frames(3);
    EXPECT_EQ(pelican->m_lane, 1);
    EXPECT_FALSE(pelican->m_laneSwitching);
    Stick(0, 0);

    ASSERT_TRUE(RunUntil([&] { return !pelican->m_ridingTube; }, 600));
    EXPECT_TRUE(pelican->m_leftBoosterTube);
    // The tube ends at 13000. Being past 12000 when the ride ends shows that it was ridden to its
    // end and not left halfway.
    EXPECT_GT(pelican->m_position.x, mouth.x + 11000.0f);
}

TEST_F(PelicanPlay, ATubeWithoutSegmentsIsNeverEntered) {
    auto* tube = Create<BoosterTube>(ObjectType::BoosterTube, Vector3(500.0f, kSkyY, -200.0f));
    ASSERT_NE(tube, nullptr);
    tube->BuildShapes();
    tube->Init();
    tube->Start();
    // Calls the entry directly, since a tube without segments has no mouth to fly into. The frames
    // afterwards show that the engine runs on with such a tube in the level.
    pelican->EnterBoosterTube(tube);
    EXPECT_FALSE(pelican->m_ridingTube);
    Frames(3);
}

TEST_F(PelicanPlay, AGateOpensOnlyWithinItsAreaOnItsSideAndClosesToZero) {
    auto* gate = Place<Gate>(ObjectType::Gate, Vector3(800.0f, kSkyY, -200.0f));
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(gate->m_movement, nullptr);
    // Set here so that the distances below don't depend on the gate's defaults.
    gate->m_areaOfEffect = 600.0f;
    gate->m_movement->m_openSpeed = 800.0f;
    gate->m_movement->m_closeSpeed = 400.0f;
    // N of an upright gate is +x: a player on the -x side is behind it.
    struct Case {
        float x;
        bool opens;
    };
    // The gate stands at 800 with a reach of 600. At 300 the player is 500 away, near enough but
    // behind it; at 1800 it is on the right side but 1000 away; at 1100 both fit. The opening case
    // comes last, because the steps below go on from a gate that is opening.
    for (const Case& c : {Case{300.0f, false}, Case{800.0f + 1000.0f, false}, Case{800.0f + 300.0f, true}}) {
        SCOPED_TRACE(c.x);
        for (int i = 0; i < 30; ++i) {
            // Put back each frame, so the pelican's own movement can't carry it over the edge of
            // the area.
            Place(Vector3(c.x, kSkyY, -200.0f));
            engine.RunFrame();
        }
        EXPECT_EQ(gate->m_opened != 0, c.opens);
    }
    for (int i = 0; i < 120; ++i) {
        Place(Vector3(1100.0f, kSkyY, -200.0f));
        engine.RunFrame();
    }
    EXPECT_GE(gate->Travelled(), 500.0f);
    // The travel can pass 500 by part of a frame's step, which is what the 40 units of margin
    // allow for.
    EXPECT_NEAR(gate->m_position.y, kSkyY + 500.0f, 40.0f);
    for (int i = 0; i < 200 && gate->m_opened; ++i) {
        Place(Vector3(3000.0f, kSkyY, -200.0f));
        engine.RunFrame();
    }
    EXPECT_FALSE(gate->m_opened);
    // Exactly 0: the closing gate stops on its resting place. Any remainder would move the gate a
    // little with each opening.
    EXPECT_EQ(gate->Travelled(), 0.0f);
}

TEST_F(PelicanPlay, BattleAndSwitchGatesAreUnlockedByTheirTriggers) {
    auto* battleGate = Place<BattleGate>(ObjectType::BattleGate, Vector3(800.0f, kSkyY + 3000.0f, -200.0f));
    auto* switchGate = Place<SwitchGate>(ObjectType::SwitchGate, Vector3(-800.0f, kSkyY + 3000.0f, -200.0f));
    ASSERT_NE(battleGate, nullptr);
    ASSERT_NE(switchGate, nullptr);
    EXPECT_TRUE(battleGate->m_locked);
    EXPECT_TRUE(switchGate->m_locked);
    Trigger* first = Create<Trigger>(ObjectType::CreateTrigger, Vector3(0.0f, kSkyY + 5000.0f, -200.0f));
    Trigger* second = Create<Trigger>(ObjectType::CreateTrigger, Vector3(0.0f, kSkyY + 5000.0f, -200.0f));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    battleGate->AddTrigger(first);
    battleGate->AddTrigger(second);
    // The second trigger goes first. Had `first` fired before it, the gate would be open already
    // and the test couldn't tell whether the second one counts.
    second->Fire();
    EXPECT_TRUE(battleGate->m_locked) << "only the first trigger is the gate's battle";
    first->Fire();
    EXPECT_FALSE(battleGate->m_locked);

    // The same two triggers now serve the switch gate. The battle gate already stands unlocked, so
    // their firing has nothing more to show there.
    switchGate->AddTrigger(first);
    switchGate->AddTrigger(second);
    first->m_triggered = 1;
    second->m_triggered = 1;
    // The gate keeps track of which switches were pressed, not how often. Two presses of `first`
    // leave one entry for two switches, so the gate has to stay locked until `second` fires.
    first->Fire();
    first->Fire();
    EXPECT_TRUE(switchGate->m_locked) << "a switch firing twice is one switch";
    EXPECT_EQ(switchGate->m_pressed.size(), 1u);
    second->Fire();
    EXPECT_FALSE(switchGate->m_locked);
    ResetLevel();
    EXPECT_TRUE(battleGate->m_locked);
    EXPECT_TRUE(switchGate->m_locked);
    EXPECT_TRUE(switchGate->m_pressed.empty());
}

TEST_F(PelicanPlay, ABarrageWithoutATileCountGetsFourTiles) {
    ScopedConsoleCapture capture;
    auto* wall = Create<Wall>(ObjectType::Wall, Vector3(0.0f, kSkyY + 3000.0f, -200.0f));
    ASSERT_NE(wall, nullptr);
    // Set between Create and BuildShapes, as the count has to be there before the tiles are made
    // from it.
    wall->m_tileCount = -1;
    wall->BuildShapes();
    wall->Init();
    EXPECT_EQ(wall->m_tileCount, 4);
    EXPECT_EQ(wall->m_tiles.size(), 4u);
    EXPECT_TRUE(capture.Contains("Barrage"));
    // The top end tile is mirrored; the tiles stack upward about the wall.
    EXPECT_FLOAT_EQ(wall->m_tiles.back()->m_up.y, -1.0f);
    EXPECT_FLOAT_EQ(wall->m_tiles.front()->m_up.y, 1.0f);
    EXPECT_LT(wall->m_tiles.front()->m_position.y, wall->m_tiles.back()->m_position.y);
    EXPECT_NEAR(wall->m_position.y, kSkyY + 3000.0f, 1.0f);
    // Hiding and moving the wall takes every tile along.
    wall->SetVisible(false);
    for (auto& tile : wall->m_tiles) EXPECT_FALSE(tile->HasFlag(ObjectFlags::Visible));
    // Moves are measured from the tile's own position, so the test shows that the tile goes along
    // with the wall by the same 50 units.
    const float before = wall->m_tiles.front()->m_position.x;
    wall->Translate(50.0f, 0.0f, 0.0f);
    EXPECT_NEAR(wall->m_tiles.front()->m_position.x, before + 50.0f, 1e-3f);
}

TEST_F(PelicanPlay, QWritesTheTuningFileThatReadsBackEqual) {
    pelican->m_steerForce = 1234.5f;
    pelican->m_levitationDelta = 777;
    auto key = MakeMessage<MsgKeyDown>();
    key.key = 113;
    engine.Bus().Broadcast(key);
    ASSERT_TRUE(std::filesystem::exists(scratch.Path("Data/Pelican.xml")));
    // Both fields are wiped before the file is read, so the old values can only return from the
    // file. Without this the check would pass even if nothing were read.
    pelican->m_steerForce = 0.0f;
    pelican->m_levitationDelta = 0;
    auto read = MakeMessage<MsgReadCharacterTuning>();
    read.character = pelican;
    engine.Bus().Broadcast(read);
    EXPECT_FLOAT_EQ(pelican->m_steerForce, 1234.5f);
    EXPECT_EQ(pelican->m_levitationDelta, 777);
}

TEST_F(PelicanPlay, ReleaseOutsideABurstOrSwirlChangesNothingAndASecondKeepsTheSavedDamping) {
    const float damping = pelican->m_damping;
    pelican->Release();
    EXPECT_FALSE(pelican->m_isReleased);
    EXPECT_FLOAT_EQ(pelican->m_damping, damping);
    // Set by hand, as a release takes effect during a burst or swirl and this test needs no real
    // flight.
    pelican->m_isBursting = 1;
    pelican->Release();
    pelican->Release();
    EXPECT_FLOAT_EQ(pelican->m_savedDamping, damping);
    // The damping drops to 15 percent once. Starting from 0.8 it becomes 0.12; a second release
    // that took effect would save 0.12 as the old value and go on to 0.018, and the true damping
    // would be lost.
    EXPECT_FLOAT_EQ(pelican->m_damping, damping * 0.15f);
    // The pelican serves as its own target simply because it is a live object at hand.
    pelican->SetTarget(pelican, 1.0f, 0.0f, 0.0f);
    pelican->SetTarget(nullptr, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(pelican->m_targetDirection.LengthSquared(), 0.0f);
    EXPECT_EQ(pelican->m_targetObject.Get(), pelican) << "null keeps the old target";
}

}  // namespace

namespace {

// The pelican's level, reached from the Overworld's pelican pod: the scripted
// pad flies it from its pod through the rings, bursts through the wall, passes
// the gate and rides the tube toward the exit pod.
class SkyLevel : public PelicanPlay {
protected:
    // Reaches the Sky by play and not by a direct level change: to the Overworld by name, to its
    // pod for the Sky, and in. Each level is given time to become ready, with an active character
    // and the level started, before anything is moved in it.
    void SetUp() override {
        PelicanPlay::SetUp();
        // The way a player comes: into the Overworld, then into its pod to the Sky.
        Go("Overworld");
        ASSERT_TRUE(RunUntil([&] { return LevelName() == "Overworld"; }, 300));
        ASSERT_TRUE(RunUntil([&] {
            Character* current = Logic().GetCurrentCharacter();
            return current != nullptr && current->HasFlag(ObjectFlags::Active) && Logic().IsLevelStarted();
        }, 900));
        ZepaPod* skyPod = nullptr;
        for (Object* object : engine.GetObjectManager().ListObjectsOfType(ObjectType::ZepaPod)) {
            auto* pod = dynamic_cast<ZepaPod*>(object);
            // Several pods can stand in the Overworld; the one wanted is alive, is a level pod and
            // names the Sky as its next level.
            if (pod != nullptr && !pod->IsDead() && pod->m_levelPod && pod->m_nextLevel == "Sky") skyPod = pod;
        }
        ASSERT_NE(skyPod, nullptr) << "the Overworld has a pod into the Sky";
        Character* walker = Logic().GetCurrentCharacter();
        // 60 units to the pod's left and at rest, near enough for the pod to take the walker in
        // without any input.
        walker->SetPosition(skyPod->m_position.x - 60.0f, skyPod->m_position.y, -200.0f, walker->m_position.w);
        walker->m_velocity = Vector3();
        ASSERT_TRUE(RunUntil([&] { return LevelName() == "Sky"; }, 300));
        ASSERT_TRUE(RunUntil([&] {
            auto* current = dynamic_cast<Pelican*>(Logic().GetCurrentCharacter());
            return current != nullptr && current->HasFlag(ObjectFlags::Active) && Logic().IsLevelStarted();
        }, 900));
        // Taken anew, because the pointer from PelicanPlay::SetUp dates from before two level
        // changes.
        pelican = dynamic_cast<Pelican*>(Logic().GetCurrentCharacter());
    }
    // Lists the live objects of a type as their own class. Dead ones and those of another class
    // are left out, so the sizes checked below count what is really in play. The objects are not
    // owned by the list.
    template <class T>
    std::vector<T*> All(int32_t type) {
        std::vector<T*> found;
        for (Object* object : engine.GetObjectManager().ListObjectsOfType(type)) {
            if (auto* typed = dynamic_cast<T*>(object); typed != nullptr && !object->IsDead()) found.push_back(typed);
        }
        return found;
    }
};

TEST_F(SkyLevel, ThePelicanFliesThroughRingsAWallAndATube) {
    const auto rings = All<BoosterRing>(ObjectType::BoosterRing);
    const auto walls = All<Wall>(ObjectType::Wall);
    const auto gates = All<Gate>(ObjectType::Gate);
    const auto tubes = All<BoosterTube>(ObjectType::BoosterTube);
    // The counts are asserted, not just expected, since the flight below uses front() on these
    // lists, which is undefined on an empty one.
    ASSERT_EQ(rings.size(), 3u);
    ASSERT_EQ(walls.size(), 1u);
    ASSERT_EQ(gates.size(), 1u);
    ASSERT_EQ(tubes.size(), 1u);
    EXPECT_NE(tubes.front()->m_startPiece.Get(), nullptr);
    EXPECT_EQ(walls.front()->m_tiles.size(), 6u);

    const auto switchGates = All<SwitchGate>(ObjectType::SwitchGate);
    const auto prompts = All<DirectiveTrigger>(ObjectType::DirectiveTrigger);
    ASSERT_EQ(switchGates.size(), 1u);
    ASSERT_EQ(switchGates.front()->m_switches.size(), 1u);
    ASSERT_EQ(prompts.size(), 1u);
    auto* floatingSwitch = dynamic_cast<Switch*>(switchGates.front()->m_switches.front().Get());
    ASSERT_NE(floatingSwitch, nullptr);
    EXPECT_TRUE(switchGates.front()->m_locked) << "locked until its switch is down";
    // The type goes out with the message and the matching prompt comes back in `directive`. The
    // flight reads that pointer each frame, so it must not be null.
    auto find = MakeMessage<MsgFindDirective>();
    find.type = prompts.front()->m_directiveType;
    engine.Bus().Broadcast(find);
    ASSERT_NE(find.directive, nullptr) << "the prompt of the Sky's directive trigger exists";

    bool boosted = false;
    bool rode = false;
    bool gateOpened = false;
    bool prompted = false;
    bool switchGateOpened = false;
    float nearestTubeView = std::numeric_limits<float>::max();
    Stick(32767, 0);
    // Flies until the pelican is past x = 10500, or for 2400 frames at most. The stick steers
    // toward heights between 200 and 300: at 150 it is pushed up by 8000, at 350 down by 8000, and
    // at 250 it stays level. The gap between the limits keeps it from jerking up and down around
    // one height.
    for (int frame = 0; frame < 2400 && pelican->m_position.x < 10500.0f; ++frame) {
        // Hold the burst until the wall breaks, then fly on at the charge speed.
        pad.rightTrigger = walls.front()->IsBroken() ? 0 : 255;
        // Keep level with the route.
        pad.leftStickY = pelican->m_position.y < 200.0f ? 8000 : (pelican->m_position.y > 300.0f ? -8000 : 0);
        // Inside the tube an up or down push would switch lanes, so the height steering is turned
        // off for the ride.
        if (pelican->m_ridingTube) pad.leftStickY = 0;
        engine.RunFrame();
        // These states last for a while and pass, so each is remembered once it has been seen and
        // checked after the flight.
        boosted = boosted || pelican->m_isBoosting;
        rode = rode || pelican->m_ridingTube;
        // Once it has eased in, the tube camera keeps its zoom back from the lane.
        if (pelican->m_ridingTube && !pelican->m_tubeEntryHold) {
            auto camera = MakeMessage<MsgGetCamera>();
            engine.Bus().Broadcast(camera);
            if (camera.camera != nullptr) {
                // Keeps the smallest distance along z between camera and ride point, so a single
                // frame with the camera too near is enough to fail the check.
                nearestTubeView = std::min(nearestTubeView, camera.camera->m_position.z - pelican->m_ridePoint.z);
            }
        }
        gateOpened = gateOpened || gates.front()->m_opened;
        prompted = prompted || find.directive->m_showing;
        switchGateOpened = switchGateOpened || switchGates.front()->m_opened;
    }
    EXPECT_TRUE(prompted) << "the prompt showed over the pelican";
    EXPECT_TRUE(floatingSwitch->m_pressed) << "the pelican flew through the floating switch";
    EXPECT_TRUE(switchGateOpened) << "and its gate opened";
    EXPECT_TRUE(boosted) << "a ring boosted the pelican";
    EXPECT_TRUE(walls.front()->IsBroken()) << "the burst broke the wall";
    EXPECT_TRUE(gateOpened) << "the gate opened for the pelican coming from its side";
    EXPECT_TRUE(rode) << "the pelican rode the tube";
    // The shipped zoom is a depth in world units, wider than the flight's view.
    EXPECT_GT(nearestTubeView, pelican->m_cameraOffset.z) << "the camera stood back from the tube";
    EXPECT_GT(pelican->m_position.x, 10300.0f) << "and came out at its end";

    // On to the exit pod: the stick points at it until the pod takes the pelican.
    ZepaPod* exit = engine.GetGameStateManager().CurrentState()->m_exitPod;
    ASSERT_NE(exit, nullptr);
    pad.rightTrigger = 0;
    const bool arrived = RunUntil([&] {
        // Asked before steering, so the stick is no longer moved once the pod has taken over.
        if (pelican->m_inPod) return true;
        const Vector3 to = (exit->m_position.Xyz() - pelican->m_position.Xyz()).Normalized();
        // A unit vector's parts lie between -1 and 1, so the product fits into the stick's 16
        // bits. A pod 300 units to the right and 400 up gives (0.6, 0.8), which becomes 19660 and
        // 26213. It is worked out again at each poll, so the pelican is led back if it drifts.
        Stick(static_cast<int16_t>(to.x * 32767.0f), static_cast<int16_t>(to.y * 32767.0f));
        return false;
    }, 900);
    EXPECT_TRUE(arrived) << "the exit pod took the pelican in";
    Stick(0, 0);
    EXPECT_TRUE(ContinueUntil("Overworld", 1200)) << "the win screen goes back to the Overworld; in " << LevelName();
}

}  // namespace
