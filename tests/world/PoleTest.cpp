#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "characters/Frog.h"
#include "data/DataTestSupport.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"
#include "engine/HandPad.h"
#include "engine/PlayTestSupport.h"
#include "engine/Window.h"
#include "logic/GameLogic.h"
#include "logic/GameStateManager.h"
#include "logic/LevelState.h"
#include "objects/ObjectType.h"
#include "objects/Model.h"
#include "platform/Pad.h"
#include "physics/Mass.h"
#include "physics/RigidTriangle.h"
#include "physics/Rope.h"
#include "physics/Shape.h"
#include "screens/OverlayList.h"
#include "world/LaunchPole.h"
#include "world/Pole.h"
#include "world/RotatorPole.h"
#include "world/SwingerPole.h"
#include "world/Trampoline.h"
#include "world/ZepaPod.h"

namespace {

// The play fixture with what the pole tests read and do: the frog, the
// first live object of a kind, the trigger, and a ride on a gear's orbit.
class PolePlay : public PlayFixture {
protected:
    // The engine started on the scratch tree and gone into the level; the
    // level list was scanned at Init, before the root moved to the scratch
    // tree.
    void StartIn(const char* level) {
        StartOnScratch(engine, scratch, &pad);
        engine.GetGameStateManager().ScanLevels();
        engine.RunFrame();
        Go(level);
        engine.RunFrame();
    }

    Frog* TheFrog() { return dynamic_cast<Frog*>(Player()); }
    // The pad's right trigger all the way down, or up.
    void Trigger(bool down) { pad.rightTrigger = down ? 255 : 0; }

    // The frog the tongue has hung on the gear moves onto its orbit and
    // rides round it for 150 frames within 5 units of the radius; the
    // released trigger lets it fall, and the gear eases back upright.
    void RideTheOrbitAndLetGo(Frog& frog, const RotatorPole& gear) {
        ASSERT_TRUE(RunUntil([&] { return !frog.m_approachingGear; }, 300)) << "the frog reached the orbit";
        float lowest = 1e9f, highest = -1e9f, minX = 1e9f, maxX = -1e9f;
        for (int i = 0; i < 150; ++i) {
            engine.RunFrame();
            ASSERT_TRUE(frog.m_ridingGear);
            const float r = (frog.m_position.Xyz() - gear.m_position.Xyz()).Length();
            lowest = std::min(lowest, r);
            highest = std::max(highest, r);
            minX = std::min(minX, frog.m_position.x);
            maxX = std::max(maxX, frog.m_position.x);
        }
        EXPECT_GE(lowest, gear.m_radius - 5.0f);
        EXPECT_LE(highest, gear.m_radius + 5.0f);
        EXPECT_GT(maxX - minX, gear.m_radius) << "the frog goes round";
        Trigger(false);
        engine.RunFrame();
        EXPECT_FALSE(frog.m_ridingGear);
        EXPECT_TRUE(frog.m_falling);
        EXPECT_EQ(gear.m_easing, 1);
    }
};

// The real engine with the frog let out on the poles' yard: flat ground at
// y = -80, a trampoline at x = 600, a launch pole in the air at x = 1500, a
// swinger pole at x = 2300, a rotator gear at x = 3100 and a wall at x = 3800.
// The tests put the frog where the thing it meets stands, and play the
// tongue with a pad they hold.
class PoleYard : public PolePlay {
protected:
    void SetUp() override {
        CopyShippedFolders(scratch, {"Assets/Levels", "Data"});
        std::filesystem::copy_file(std::string(ZEPALUNE_SOURCE_DIR) + "/tests/world/data/PoleYard.xml",
                                   scratch.Path("Assets/Levels/PoleYard.xml"),
                                   std::filesystem::copy_options::overwrite_existing);
        // Model shape files are read from the data root: the frog, the pods,
        // the pad, the cannon and the poles stand on their own.
        CopyShippedShapeFiles(scratch);
        scratch.Write("Data/StartLevelId.xml", "<StartLevelId StartLevel=\"PoleYard\" />\n");
        StartIn("PoleYard");
        ASSERT_TRUE(RunUntil([&] { return TheFrog() != nullptr && TheFrog()->HasFlag(ObjectFlags::Active); }));
        frog = TheFrog();
        // What the start pod did as it let the frog out.
        startPod = engine.GetGameStateManager().CurrentState()->m_entryPod.Get();
        ASSERT_NE(startPod, nullptr);
        released.falling = frog->m_falling;
        released.at = frog->m_position.Xyz();
        released.pole = frog->m_currentPole.Get();
        released.fromPole = frog->m_launchedFromPole;
        Frames(1);
        released.velocity = frog->m_velocity;
        ASSERT_TRUE(RunUntil([&] { return frog->FeetTouching() && !frog->IsJumping() && !frog->m_falling; }, 300));
        Frames(20);
        trampoline = FirstLiveObjectOf<Trampoline>(engine);
        cannon = FirstLiveObjectOf<LaunchPole>(engine);
        ASSERT_NE(trampoline, nullptr);
        ASSERT_NE(cannon, nullptr);
    }
    void Place(RigidBody& body, float x, float y) {
        body.SetPosition(x, y, -200.0f, body.m_position.w);
        body.m_velocity = Vector3();
    }

    // The frog set down on the ground at x and come to a stand.
    void StandAt(float x) {
        Place(*frog, x, -30.0f);
        ASSERT_TRUE(RunUntil([&] { return frog->FeetTouching() && !frog->m_falling; }, 200));
        Frames(10);
    }
    // The trigger tapped for one frame: a flick the frog does not hold on to.
    void Flick() {
        Trigger(true);
        engine.RunFrame();
        Trigger(false);
    }
    // A land out of the camera's view takes no part in collisions, and the
    // camera trails the frog it was just moved away from: a flick at the
    // wall at the yard's end waits until the wall is in view.
    void WaitForTheWallInView() {
        Object* wall = nullptr;
        auto all = MakeMessage<MsgGetAllObjects>();
        engine.Bus().Broadcast(all);
        for (int32_t i = 0; i < all.count; ++i) {
            Object* object = all.objects[i];
            if (object->GetType() == ObjectType::Land && object->m_position.x > 3700.0f) wall = object;
        }
        ASSERT_NE(wall, nullptr);
        ASSERT_TRUE(RunUntil([&] { return !wall->HasFlag(ObjectFlags::Culled); }, 600));
    }
    // A flick with nothing to lock on, flown until it turns back: its tip,
    // and the farthest right the tip got while it flew free.
    void FlickFreely(Mass*& tip, float& farthest) {
        Flick();
        ASSERT_TRUE(frog->m_tongueFree) << "nothing to lock on: a free flick";
        tip = frog->m_tongueTip.Get();
        farthest = tip->m_position.x;
        ASSERT_TRUE(RunUntil([&] {
            if (frog->m_tongueFree) farthest = std::max(farthest, tip->m_position.x);
            return frog->m_tongueRetracting;
        }, 60));
    }
    // Every tongue piece the frog keeps is alive.
    int LivePieces() const {
        int live = 0;
        for (const ObjectPtr<Model>& piece : frog->m_tongueSegments) live += piece.Get() != nullptr ? 1 : 0;
        return live;
    }
    // The tongue is back in the mouth: idle, no rope, no piece.
    bool TongueHome() const {
        const Rope* tongue = frog->m_tongue.Get();
        return frog->IsTongueIdle() && !frog->m_tongueRetracting && tongue != nullptr && tongue->LinkCount() == 0 &&
               frog->m_tongueSegments.empty();
    }

    Frog* frog = nullptr;
    Trampoline* trampoline = nullptr;
    LaunchPole* cannon = nullptr;
    ZepaPod* startPod = nullptr;
    struct Release {
        bool falling = false;
        Vector3 at;
        Object* pole = nullptr;
        bool fromPole = false;
        Vector3 velocity;
    } released;
};

// The start pod lets the frog out as a cannon does: from the pod's centre,
// thrown along the pod's facing with its force, with no pole held.
TEST_F(PoleYard, TheStartPodLaunchesTheFrogAlongItsFacing) {
    EXPECT_TRUE(released.falling) << "the launch puts the frog in the air";
    EXPECT_EQ(released.pole, nullptr) << "a pod is no pole";
    EXPECT_FALSE(released.fromPole) << "a pod's launch keeps the air control";
    EXPECT_NEAR(released.at.x, startPod->m_position.x, 1e-3f);
    EXPECT_NEAR(released.at.y, startPod->m_position.y, 1e-3f);
    ASSERT_GT(startPod->m_force, 0.0f);
    const Vector3 facing(startPod->m_up.y, -startPod->m_up.x, 0.0f);
    const float speed = released.velocity.Length();
    ASSERT_GT(speed, 0.0f);
    EXPECT_GT((released.velocity * (1.0f / speed)).Dot(facing), 0.95f);
    // One step of 150 times the force on the frog's inverse mass, and a
    // step of gravity across it.
    EXPECT_NEAR(released.velocity.Dot(facing), 150.0f * startPod->m_force * frog->m_inverseMass * 0.016f,
                0.1f * 150.0f * startPod->m_force * frog->m_inverseMass * 0.016f);
}

// The frog dropped on the pad is thrown straight back up at restitution times
// the pad's force, is falling again, and the pad wobbles back to its rest.
TEST_F(PoleYard, TheTrampolineThrowsTheFrogBackUpWithRestitutionTimesForce) {
    ASSERT_FALSE(trampoline->m_shapes.empty());
    const float expected = trampoline->m_shapes.front()->m_restitution * trampoline->m_trampolineForce;
    ASSERT_GT(expected, 100.0f);
    const Vector3 rest = trampoline->m_position.Xyz();
    const float restHeight = trampoline->m_scale.y;
    Place(*frog, trampoline->m_position.x, trampoline->m_position.y + 150.0f);
    float fastestUp = 0.0f;
    ASSERT_TRUE(RunUntil([&] {
        fastestUp = std::max(fastestUp, frog->m_velocity.y);
        return trampoline->m_bouncing;
    }, 200)) << "the frog reached the pad";
    fastestUp = std::max(fastestUp, frog->m_velocity.y);
    EXPECT_TRUE(frog->m_falling) << "the launch puts the frog in the air";
    EXPECT_NEAR(fastestUp, expected, expected * 0.05f);
    EXPECT_NEAR(frog->m_velocity.x, 0.0f, 1.0f) << "thrown along the pad's up vector";
    const float before = frog->m_position.y;
    Frames(10);
    EXPECT_GT(frog->m_position.y, before + 50.0f) << "the frog flies up, away from the pad";
    // Off the pad, so that no new landing starts the wobble again.
    Place(*frog, trampoline->m_position.x - 400.0f, -30.0f);
    ASSERT_TRUE(RunUntil([&] { return !trampoline->m_bouncing; }, 1200)) << "the wobble dies down";
    EXPECT_FLOAT_EQ(trampoline->m_scale.y, restHeight);
    EXPECT_NEAR(trampoline->m_position.x, rest.x, 1e-3f);
    EXPECT_NEAR(trampoline->m_position.y, rest.y, 1e-3f);
}

// A body landing on the pad is thrown, but the frog standing elsewhere is
// not launched; a reset during the wobble puts the pad back at its rest.
TEST_F(PoleYard, TheTrampolineLeavesTheFrogAloneWhenAnotherBodyLandsAndResetsToRest) {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::Mass;
    engine.Bus().Broadcast(create);
    auto* stone = dynamic_cast<Mass*>(create.object);
    ASSERT_NE(stone, nullptr);
    stone->SetWidth(30.0f);
    stone->SetHeight(30.0f);
    stone->Init();
    stone->m_inverseMass = 1.0f;
    stone->SetActive(true);
    Place(*stone, trampoline->m_position.x, trampoline->m_position.y + 100.0f);
    const Vector3 frogAt = frog->m_position.Xyz();
    const float restHeight = trampoline->m_scale.y;
    const Vector3 rest = trampoline->m_position.Xyz();
    float stoneUp = 0.0f;
    const bool bounced = RunUntil([&] {
        stoneUp = std::max(stoneUp, stone->m_velocity.y);
        return trampoline->m_bouncing;
    }, 200);
    ASSERT_TRUE(bounced) << "the stone reached the pad";
    stoneUp = std::max(stoneUp, stone->m_velocity.y);
    EXPECT_GT(stoneUp, 100.0f) << "the stone is thrown";
    EXPECT_FALSE(frog->m_falling) << "the frog was not on the pad";
    EXPECT_NEAR(frog->m_position.x, frogAt.x, 2.0f);
    EXPECT_NEAR(frog->m_position.y, frogAt.y, 2.0f);

    Frames(5);
    trampoline->Reset();
    EXPECT_FALSE(trampoline->m_bouncing);
    EXPECT_FLOAT_EQ(trampoline->m_scale.y, restHeight);
    EXPECT_NEAR(trampoline->m_position.y, rest.y, 1e-3f);
}

// A frog that cannot be moved (inverse mass 0) resting on the pad with no
// velocity: the pad throws it with no direction to normalise and no spin to
// divide out of its mass, and nothing turns into NaN.
TEST_F(PoleYard, TheTrampolineThrowsAnImmovableRestingFrogWithoutDividingByZero) {
    const float expected = trampoline->ThrowSpeed();
    ASSERT_GT(expected, 100.0f);
    const float top = trampoline->m_position.y + trampoline->GetHeight() / 2.0f;
    frog->SetPosition(trampoline->m_position.x, top + (frog->m_position.y - (-80.0f)) - 3.0f, -200.0f, frog->m_position.w);
    frog->m_inverseMass = 0.0f;
    frog->m_velocity = Vector3();
    frog->m_angularVelocity = 0.0f;
    ASSERT_TRUE(RunUntil([&] { return trampoline->m_bouncing; }, 30)) << "the pad felt the frog";
    EXPECT_TRUE(frog->m_falling) << "the pad launched the frog";
    for (float value : {frog->m_velocity.x, frog->m_velocity.y, frog->m_torque, frog->m_angularVelocity,
                        frog->m_position.x, frog->m_position.y, frog->m_up.x, frog->m_up.y}) {
        EXPECT_TRUE(std::isfinite(value));
    }
    EXPECT_NEAR(frog->m_torque, 0.0f, 1e-3f) << "no spin for a body with no mass to spin";
}

// The frog that reaches the cannon is thrown along its up vector turned a
// right angle with its force, the cannon wobbles and is back at its size
// after the wobble, launch after launch.
TEST_F(PoleYard, TheLaunchPoleThrowsTheFrogAlongItsDirectionAndKeepsItsSize) {
    const Vector3 throwDirection(-cannon->m_up.y, cannon->m_up.x, 0.0f);
    ASSERT_GT(throwDirection.y, 0.5f);
    const Vector3 size = cannon->m_scale;
    for (int launch = 0; launch < 3; ++launch) {
        SCOPED_TRACE(launch);
        Place(*frog, cannon->m_position.x, cannon->m_position.y);
        ASSERT_TRUE(RunUntil([&] { return cannon->m_wobbling; }, 30)) << "the cannon took the frog";
        EXPECT_TRUE(frog->m_launchedFromPole);
        EXPECT_EQ(frog->m_currentPole.Get(), cannon);
        Frames(1);
        // One step of 150 times the force on the frog's inverse mass.
        const float speed = frog->m_velocity.Length();
        EXPECT_NEAR(speed, 150.0f * cannon->m_force * frog->m_inverseMass * 0.016f, 40.0f);
        const Vector3 heading = frog->m_velocity * (1.0f / speed);
        EXPECT_GT(heading.Dot(throwDirection), 0.98f);
        ASSERT_TRUE(RunUntil([&] { return !cannon->m_wobbling; }, 120));
        EXPECT_FLOAT_EQ(cannon->m_scale.x, size.x);
        EXPECT_FLOAT_EQ(cannon->m_scale.y, size.y);
        EXPECT_FLOAT_EQ(cannon->m_scale.z, size.z);
        ASSERT_TRUE(RunUntil([&] { return frog->FeetTouching() && !frog->m_falling; }, 600)) << "the frog lands";
    }
}

// A pole let go of eases upright by a fifteenth of the remaining angle a
// frame; an upright one stops at once, and one hanging straight down turns
// about the view axis instead of taking a zero axis.
TEST_F(PoleYard, PolesEaseBackUprightFromTiltedAndFromUpsideDown) {
    struct Case {
        Vector4 up;
        int most;
    };
    const float tilt = 30.0f * 0.017453292f;
    const Case cases[] = {
        {Vector4(0.0f, 1.0f, 0.0f, 0.0f), 0},
        {Vector4(std::sin(tilt), std::cos(tilt), 0.0f, 0.0f), 200},
        {Vector4(0.0f, -1.0f, 0.0f, 0.0f), 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.up.y);
        cannon->m_up = c.up;
        cannon->m_easing = 1;
        int frames = 0;
        float previous = c.up.y;
        while (cannon->m_easing && frames < 400) {
            cannon->EaseStep();
            ++frames;
            ASSERT_TRUE(std::isfinite(cannon->m_up.x) && std::isfinite(cannon->m_up.y));
            EXPECT_GE(cannon->m_up.y, previous - 1e-5f) << "each step closes some of the angle";
            previous = cannon->m_up.y;
        }
        EXPECT_FALSE(cannon->m_easing);
        EXPECT_LE(frames, c.most + 1);
        if (c.most > 0) {
            EXPECT_GT(frames, 10) << "a fifteenth a frame takes many frames";
        }
        EXPECT_EQ(cannon->m_up.y, 1.0f);
        EXPECT_EQ(cannon->m_up.x, 0.0f);
    }
}

// ---- The tongue ---------------------------------------------------------------

// A flick tapped at the swinger pole above: the tip flies to it along its
// path with pieces drawn behind, the pole accepts it with its tongue length,
// and since the trigger is up by then the tongue comes back into the mouth,
// its pieces lying on the rope until the last link goes; the pole, leant
// toward the tongue, eases back upright.
TEST_F(PoleYard, AFlickAtATargetReachesItAndRetracts) {
    auto* pole = FirstLiveObjectOf<SwingerPole>(engine);
    ASSERT_NE(pole, nullptr);
    ASSERT_NO_FATAL_FAILURE(StandAt(pole->m_position.x - 60.0f));
    testing::internal::CaptureStdout();
    Flick();
    EXPECT_TRUE(frog->m_tongueAtSwingerPole) << "the lock-on chose the pole";
    EXPECT_EQ(frog->m_currentPole.Get(), pole);
    Mass* tip = frog->m_tongueTip.Get();
    ASSERT_NE(tip, nullptr);
    const float start = (tip->m_position.Xyz() - pole->m_position.Xyz()).Length();
    float closest = start;
    bool piecesInFlight = false;
    ASSERT_TRUE(RunUntil([&] {
        if (frog->m_tongueAtSwingerPole) {
            closest = std::min(closest, (tip->m_position.Xyz() - pole->m_position.Xyz()).Length());
            piecesInFlight = piecesInFlight || LivePieces() > 3;
        }
        return frog->m_tongueRetracting;
    }, 60)) << "the tongue reached the pole and was pulled back";
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("TongueSucceded\n"), std::string::npos);
    EXPECT_NE(printed.find("TongueFlick!!!\n"), std::string::npos);
    EXPECT_LT(closest, 100.0f) << "from " << start;
    EXPECT_TRUE(piecesInFlight) << "the flight draws its pieces";
    EXPECT_FLOAT_EQ(frog->m_maxTongueLength, pole->m_maxTongueLength) << "MsgFrogAttachToPole came with the length";
    EXPECT_FALSE(frog->m_attachedToPole);
    EXPECT_FALSE(frog->m_swinging);
    const Rope* tongue = frog->m_tongue.Get();
    ASSERT_NE(tongue, nullptr);
    const uint32_t links = tongue->LinkCount();
    EXPECT_GT(links, 15u) << "the rope lies along the flown path";
    int frames = 0;
    while (!TongueHome() && frames < 2000) {
        ASSERT_LE(frog->m_tongueSegments.size(), static_cast<std::size_t>(tongue->LinkCount()));
        ASSERT_EQ(LivePieces(), static_cast<int>(frog->m_tongueSegments.size()));
        engine.RunFrame();
        ++frames;
    }
    EXPECT_TRUE(TongueHome());
    EXPECT_GE(frames, static_cast<int>(links) - 2) << "one link a frame";
    EXPECT_TRUE(RunUntil([&] { return pole->m_up.y == 1.0f; }, 300)) << "the pole stands back up";
}

// A flick straight ahead into the wall is blocked at the wall and pulled
// back from there; nothing of it stays in the level.
TEST_F(PoleYard, ABlockedFlickRetractsWithNoPieceLeft) {
    auto countModels = [&] {
        auto all = MakeMessage<MsgGetAllObjects>();
        engine.Bus().Broadcast(all);
        int count = 0;
        for (int32_t i = 0; i < all.count; ++i) {
            count += all.objects[i]->GetType() == ObjectType::Model && !all.objects[i]->IsDead() ? 1 : 0;
        }
        return count;
    };
    ASSERT_NO_FATAL_FAILURE(StandAt(3650.0f));
    ASSERT_TRUE(frog->m_facingRight);
    ASSERT_NO_FATAL_FAILURE(WaitForTheWallInView());
    const int models = countModels();
    Mass* tip = nullptr;
    float farthest = 0.0f;
    ASSERT_NO_FATAL_FAILURE(FlickFreely(tip, farthest));
    EXPECT_LT(farthest, 3830.0f) << "the wall stopped the tip";
    EXPECT_FALSE(frog->m_tongueFree);
    EXPECT_FALSE(frog->m_tongueBlocked);
    ASSERT_TRUE(RunUntil([&] { return TongueHome(); }, 600));
    Frames(2);
    EXPECT_EQ(countModels(), models) << "no piece is left";
    EXPECT_NE(tip->m_noCollide, 0) << "the tip rests until the next flick";
}

// A frog the cannon has thrown, once landed, flicks freely at the wall as
// any other frog does: the wall stops the tip.
TEST_F(PoleYard, AFreeFlickAfterACannonLaunchIsBlockedByTheWall) {
    Place(*frog, cannon->m_position.x, cannon->m_position.y);
    ASSERT_TRUE(RunUntil([&] { return cannon->m_wobbling; }, 30)) << "the cannon took the frog";
    ASSERT_TRUE(frog->m_launchedFromPole);
    ASSERT_TRUE(RunUntil([&] { return frog->FeetTouching() && !frog->m_falling; }, 600)) << "the frog lands";
    ASSERT_NO_FATAL_FAILURE(StandAt(3650.0f));
    ASSERT_FALSE(frog->m_launchedFromPole);
    ASSERT_NO_FATAL_FAILURE(WaitForTheWallInView());
    ASSERT_TRUE(frog->m_facingRight);
    Mass* tip = nullptr;
    float farthest = 0.0f;
    ASSERT_NO_FATAL_FAILURE(FlickFreely(tip, farthest));
    EXPECT_LT(farthest, 3830.0f) << "the wall stopped the tip";
    ASSERT_TRUE(RunUntil([&] { return TongueHome(); }, 600));
}

// The target dies while the tongue flies to it: the flight counts as
// blocked and comes back from where it got; a tongue too short for a link
// leaves none of its flight's pieces behind.
TEST_F(PoleYard, ATargetDyingInFlightBlocksTheTongue) {
    auto* pole = FirstLiveObjectOf<SwingerPole>(engine);
    ASSERT_NE(pole, nullptr);
    ASSERT_NO_FATAL_FAILURE(StandAt(pole->m_position.x - 60.0f));
    Flick();
    ASSERT_TRUE(frog->m_tongueAtSwingerPole);
    pole->Kill();
    engine.RunFrame();
    EXPECT_FALSE(frog->m_tongueAtSwingerPole);
    EXPECT_EQ(frog->m_tongueTarget.Get(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return TongueHome(); }, 300));
    EXPECT_EQ(LivePieces(), 0);
}

// Holding the trigger when the tongue reaches the swinger pole hangs the
// frog on a rope of the pole's length: the rope holds its length (the frog's
// end stays within it of the pole), and pumping the stick with the swing
// raises the swing's amplitude. Letting go of the trigger lets go.
TEST_F(PoleYard, TheSwingHoldsTheRopeLengthAndPumpingRaisesTheAmplitude) {
    auto* pole = FirstLiveObjectOf<SwingerPole>(engine);
    ASSERT_NE(pole, nullptr);
    ASSERT_NO_FATAL_FAILURE(StandAt(pole->m_position.x - 60.0f));
    Trigger(true);
    ASSERT_TRUE(RunUntil([&] { return frog->m_swinging; }, 60));
    EXPECT_FLOAT_EQ(frog->m_maxTongueLength, 260.0f);
    ASSERT_TRUE(RunUntil([&] { return !frog->m_reeling; }, 100));
    const Rope* tongue = frog->m_tongue.Get();
    ASSERT_NE(tongue, nullptr);
    const float length = static_cast<float>(tongue->LinkCount()) * 10.0f;
    EXPECT_LE(length, 270.0f) << "surplus links were reeled in";
    EXPECT_GE(length, 240.0f);
    EXPECT_EQ(frog->m_tongueSegments.size(), static_cast<std::size_t>(tongue->LinkCount()));
    const Vector3 at = pole->m_position.Xyz();
    // The frog's end of the rope never gets farther from the pole than the
    // rope is long (a little stretch aside), and hangs taut below it.
    auto watch = [&](int frames, bool pump, float& amplitude, float& farthest) {
        amplitude = 0.0f;
        farthest = 0.0f;
        for (int i = 0; i < frames; ++i) {
            if (pump) {
                const float vx = frog->m_swingBody->m_velocity.x;
                pad.leftStickX = vx >= 0.0f ? 32767 : -32767;
            } else {
                pad.leftStickX = 0;
            }
            engine.RunFrame();
            ASSERT_TRUE(frog->m_swinging);
            const Vector3 end = frog->m_tongue->GetMass(0)->m_position.Xyz();
            farthest = std::max(farthest, (end - at).Length());
            amplitude = std::max(amplitude, std::fabs(frog->m_position.x - at.x));
        }
    };
    float restAmplitude = 0.0f, restFarthest = 0.0f;
    // The swing of the catch dies down first.
    watch(300, false, restAmplitude, restFarthest);
    EXPECT_LE(restFarthest, length * 1.08f);
    watch(150, false, restAmplitude, restFarthest);
    EXPECT_LE(restFarthest, length * 1.08f);
    EXPECT_GE(restFarthest, length * 0.8f) << "the rope hangs taut";
    float pumped = 0.0f, pumpedFarthest = 0.0f;
    watch(300, true, pumped, pumpedFarthest);
    watch(150, true, pumped, pumpedFarthest);
    EXPECT_LE(pumpedFarthest, length * 1.08f) << "pumping does not stretch the rope";
    EXPECT_GT(pumped, restAmplitude + 20.0f) << "the swing grows from " << restAmplitude;
    pad.leftStickX = 0;
    Trigger(false);
    engine.RunFrame();
    EXPECT_FALSE(frog->m_swinging);
    EXPECT_TRUE(frog->m_tongueRetracting);
    EXPECT_EQ(pole->m_easing, 1);
    ASSERT_TRUE(RunUntil([&] { return TongueHome() && !frog->m_tumbling; }, 900));
}

// Holding the trigger on a rotator gear: the frog moves onto the gear's
// orbit and rides around it within 5 units of the radius, also with an
// approach speed of 0 or less (taken as 1, no step past the orbit).
TEST_F(PoleYard, ARotatorRideSettlesOnTheOrbit) {
    auto* gear = FirstLiveObjectOf<RotatorPole>(engine);
    ASSERT_NE(gear, nullptr);
    for (float pace : {10.0f, 0.0f, -3.0f}) {
        SCOPED_TRACE(pace);
        frog->m_goingOnPoleSpeed = pace;
        Place(*frog, gear->m_position.x - 60.0f, -30.0f);
        ASSERT_TRUE(RunUntil([&] { return frog->FeetTouching() && !frog->m_falling && TongueHome(); }, 600));
        Frames(10);
        Trigger(true);
        ASSERT_TRUE(RunUntil([&] { return frog->m_ridingGear; }, 60));
        EXPECT_GT(frog->m_rideRotatorSpeed, 0.0f) << "direction 1 turns one way";
        ASSERT_NO_FATAL_FAILURE(RideTheOrbitAndLetGo(*frog, *gear));
    }
}

// The swing's edge cases called straight on a frog hanging at the pole: a
// flown path shorter than a link still gives a rope of the pole's length
// (toward the pole, no empty list read), no room for a link lets go as an
// attach without the trigger does, the reel never takes the last link, and
// rope ends on one spot give no push.
TEST_F(PoleYard, SwingEdgeCases) {
    auto* pole = FirstLiveObjectOf<SwingerPole>(engine);
    ASSERT_NE(pole, nullptr);
    const Vector3 p = pole->m_position.Xyz();
    auto hangBelow = [&](float flown, float maxLength) {
        frog->Reset();
        frog->SetActive(true);
        frog->SetPosition(p.x, p.y - flown - 30.0f, p.z, frog->m_position.w);
        frog->m_currentPole = pole;
        frog->m_attachedToPole = true;
        frog->m_maxTongueLength = maxLength;
        frog->m_grabPoint = p;
        frog->m_mouthOffset = frog->MouthInWorld();
        frog->m_pathStart = p - Vector3(0.0f, flown, 0.0f);
        frog->m_pathControlA = frog->m_pathStart;
        frog->m_pathControlB = p;
        frog->m_pathEnd = p;
        frog->m_flickPath.SetControlPoints(frog->m_pathStart, frog->m_pathControlA, frog->m_pathControlB, p);
        return frog->StartSwing();
    };
    // Five units flown, room for ten links: a full rope.
    ASSERT_TRUE(hangBelow(5.0f, 100.0f));
    EXPECT_EQ(frog->m_tongue->LinkCount(), 10u);
    EXPECT_TRUE(frog->m_swinging);
    // No coinciding ends make a push: every mass on the pole, the stick held.
    pad.leftStickX = 32767;
    engine.RunFrame();
    for (uint32_t i = 0; i <= frog->m_tongue->LinkCount(); ++i) {
        RigidBody* mass = frog->m_tongue->GetMass(i);
        mass->SetPosition(p.x, p.y, p.z, 0.0f);
        mass->m_force = Vector3();
    }
    frog->UpdateSwing();
    EXPECT_TRUE(std::isfinite(frog->m_tongue->GetMass(1)->m_force.x));
    EXPECT_EQ(frog->m_tongue->GetMass(1)->m_force.x, 0.0f);
    pad.leftStickX = 0;

    // Five units flown and no length: no link, the frog lets go.
    EXPECT_FALSE(hangBelow(5.0f, 0.0f));
    EXPECT_FALSE(frog->m_swinging);
    EXPECT_FALSE(frog->m_attachedToPole);
    EXPECT_EQ(pole->m_easing, 1);
    EXPECT_EQ(frog->m_tongue->LinkCount(), 0u);
    EXPECT_TRUE(frog->m_tongueSegments.empty());

    // A hundred units flown on a pole of ten: the reel takes all but one.
    ASSERT_TRUE(hangBelow(100.0f, 10.0f));
    const uint32_t links = frog->m_tongue->LinkCount();
    ASSERT_GE(links, 9u);
    EXPECT_TRUE(frog->m_reeling);
    EXPECT_EQ(frog->m_reelTarget, static_cast<int>(links) - 1);
    for (int i = 0; i < 40 && frog->m_reeling; ++i) frog->ReelInOneLink();
    EXPECT_FALSE(frog->m_reeling);
    EXPECT_EQ(frog->m_tongue->LinkCount(), 1u);
    EXPECT_EQ(frog->m_tongueSegments.size(), 1u);
}

// Meadow in the running game, played with the stick held to the right.
class MeadowPoles : public PolePlay {
protected:
    void SetUp() override {
        CopyShippedFolders(scratch, {"Assets/Levels", "Data"});
        // Every model's shape file, read from the data root: the pad, the
        // cannon, the poles, the pods and the balls.
        CopyShippedShapeFiles(scratch);
        StartIn("Meadow");
    }
};

// The gap is too wide to hop: the frog that holds right walks into the
// cannon at its brink, is thrown over it and lands on the island, and goes
// on into the exit pod.
TEST_F(MeadowPoles, TheFrogCrossesTheGapThroughTheLaunchPoleAndReachesTheExit) {
    ASSERT_EQ(LevelName(), "Meadow");
    auto* cannon = FirstLiveObjectOf<LaunchPole>(engine);
    auto* swinger = FirstLiveObjectOf<SwingerPole>(engine);
    auto* gear = FirstLiveObjectOf<RotatorPole>(engine);
    ASSERT_NE(cannon, nullptr);
    ASSERT_NE(swinger, nullptr);
    ASSERT_NE(gear, nullptr);
    EXPECT_GT(swinger->m_maxTongueLength, 0.0f);
    EXPECT_GT(gear->m_radius, 0.0f);
    EXPECT_FALSE(cannon->m_shapes.empty()) << "the cannon has its sensor";
    ZepaPod* exit = engine.GetGameStateManager().CurrentState()->m_exitPod;
    ASSERT_NE(exit, nullptr);
    ASSERT_TRUE(RunUntil([&] { return TheFrog() != nullptr && TheFrog()->HasFlag(ObjectFlags::Active); }));
    Frog* frog = TheFrog();

    pad.leftStickX = 32767;
    bool thrown = false;
    float thrownFromX = 0.0f;
    float lowest = 0.0f;
    float landedAtX = 0.0f;
    const bool entered = RunUntil([&] {
        if (LevelName() != "Meadow") return true;
        if (!thrown && cannon->m_wobbling) {
            thrown = true;
            thrownFromX = frog->m_position.x;
            EXPECT_TRUE(frog->m_launchedFromPole);
            EXPECT_EQ(frog->m_currentPole.Get(), cannon);
        }
        if (thrown && landedAtX == 0.0f && !frog->m_falling) landedAtX = frog->m_position.x;
        lowest = std::min(lowest, frog->m_position.y);
        return exit->m_entering || exit->m_doorClosing;
    }, 2400);
    pad = RawPadState{};
    EXPECT_TRUE(thrown) << "the cannon threw the frog";
    EXPECT_LT(thrownFromX, 2300.0f) << "from the near side of the gap";
    EXPECT_GT(landedAtX, 2700.0f) << "its first landing is on the island";
    ASSERT_TRUE(entered) << "the frog reached the exit pod";
    EXPECT_GT(lowest, -200.0f) << "the frog never fell into the gap";
}

// The gear above the hill's slope is a lock-on target: the frog walked up
// the slope from its pod to stand under the gear flicks with the stick still,
// the tongue catches the gear and the frog rides round it within 5 units of
// its orbit, then lets go with the trigger.
TEST_F(MeadowPoles, TheTongueCatchesTheGearAboveTheHillAndTheFrogRidesItsOrbit) {
    ASSERT_EQ(LevelName(), "Meadow");
    auto* gear = FirstLiveObjectOf<RotatorPole>(engine);
    ASSERT_NE(gear, nullptr);
    ASSERT_GT(gear->m_radius, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return TheFrog() != nullptr && TheFrog()->HasFlag(ObjectFlags::Active); }));
    Frog* frog = TheFrog();
    const float standX = gear->m_position.x - 60.0f;
    pad.leftStickX = 32767;
    ASSERT_TRUE(RunUntil([&] { return frog->m_position.x >= standX; }, 900)) << "the frog walked up to the gear";
    pad.leftStickX = 0;
    ASSERT_TRUE(RunUntil([&] { return frog->FeetTouching() && !frog->m_falling && !frog->IsJumping(); }, 300));
    for (int i = 0; i < 20; ++i) engine.RunFrame();
    EXPECT_LT(std::fabs(frog->m_position.x - gear->m_position.x), 150.0f) << "standing under the gear";
    EXPECT_LT(frog->m_position.y, gear->m_position.y - gear->m_radius) << "on the slope below it";
    pad.rightTrigger = 255;
    ASSERT_TRUE(RunUntil([&] { return frog->m_ridingGear; }, 90)) << "the tongue caught the gear";
    EXPECT_EQ(frog->m_currentPole.Get(), gear);
    RideTheOrbitAndLetGo(*frog, *gear);
}

// Meadow played from its start pod with the pad alone: the pod throws the
// frog out, the stick held right walks it over the hill to the trampoline,
// which throws it up into the cannon; the cannon throws it out over the gap,
// where a flick aimed ahead catches the swinger pole. The frog swings on it,
// lets go on the upswing past the pole, lands on the island and walks into
// the exit pod, and the win screen comes up.
TEST_F(MeadowPoles, FromItsPodThePadTakesTheFrogThroughTheCannonAndOverTheGapOnTheSwingerPoleToTheExit) {
    ASSERT_EQ(LevelName(), "Meadow");
    auto* trampoline = FirstLiveObjectOf<Trampoline>(engine);
    auto* cannon = FirstLiveObjectOf<LaunchPole>(engine);
    // The higher of the two swinger poles over the gap, above the throw.
    SwingerPole* swinger = nullptr;
    for (SwingerPole* pole : LiveObjectsOf<SwingerPole>(engine)) {
        if (swinger == nullptr || pole->m_position.y > swinger->m_position.y) swinger = pole;
    }
    ASSERT_NE(trampoline, nullptr);
    ASSERT_NE(cannon, nullptr);
    ASSERT_NE(swinger, nullptr);
    ZepaPod* exit = engine.GetGameStateManager().CurrentState()->m_exitPod;
    ASSERT_NE(exit, nullptr);
    ASSERT_TRUE(RunUntil([&] { return TheFrog() != nullptr && TheFrog()->HasFlag(ObjectFlags::Active); }));
    Frog* frog = TheFrog();
    engine.RunFrame();
    EXPECT_TRUE(frog->m_falling) << "the pod throws the frog out";
    EXPECT_GT(frog->m_velocity.x, 0.0f);

    // To the cannon, the stick held right and the trigger up.
    pad.leftStickX = 32767;
    bool bounced = false;
    ASSERT_TRUE(RunUntil([&] {
        bounced = bounced || trampoline->m_bouncing;
        return cannon->m_wobbling;
    }, 1500)) << "the frog reached the cannon";
    EXPECT_TRUE(bounced) << "the trampoline threw the frog up to it";
    EXPECT_TRUE(frog->m_launchedFromPole);
    EXPECT_LT(frog->m_position.x, 2300.0f) << "the cannon stands on the near side of the gap";

    // Out over the gap, the trigger flicks the tongue at the pole once it
    // is in reach ahead: inside the lock-on box above the mouth.
    const Vector3 at = swinger->m_position.Xyz();
    auto inReach = [&] {
        const Vector3 mouth = frog->m_position.Xyz() + frog->m_mouthOffset;
        return at.x > frog->m_position.x && std::fabs(at.x - mouth.x - frog->m_rangeOffsetX) < frog->m_rangeWidth * 0.5f &&
               std::fabs(at.y - mouth.y - frog->m_rangeOffsetY) < frog->m_rangeHeight * 0.5f;
    };
    ASSERT_TRUE(RunUntil([&] { return frog->m_position.x > at.x - 120.0f && inReach(); }, 120))
        << "the throw passes the pole within reach over the gap";
    EXPECT_GT(frog->m_position.x, 2300.0f) << "past the brink";
    EXPECT_TRUE(frog->m_falling) << "in the air";
    pad.rightTrigger = 255;
    ASSERT_TRUE(RunUntil([&] { return frog->m_swinging; }, 60)) << "the tongue caught the swinger pole";
    EXPECT_EQ(frog->m_currentPole.Get(), swinger);
    const float caughtAtX = frog->m_position.x;
    // Swing with the stick along the swing; let go rising past the pole.
    bool letGo = false;
    float letGoX = 0.0f;
    int swung = 0;
    float lowest = frog->m_position.y;
    for (int frames = 0; frames < 600 && !letGo; ++frames) {
        const Vector3 v = frog->m_swingBody->m_velocity;
        pad.leftStickX = v.x >= 0.0f ? 32767 : -32767;
        engine.RunFrame();
        ASSERT_TRUE(frog->m_swinging);
        lowest = std::min(lowest, frog->m_position.y);
        ++swung;
        if (frog->m_position.x > at.x + 30.0f && frog->m_velocity.x > 0.0f && frog->m_velocity.y > 0.0f) {
            letGo = true;
            letGoX = frog->m_position.x;
        }
    }
    ASSERT_TRUE(letGo) << "the swing rose past the pole";
    EXPECT_LT(lowest, at.y - 200.0f) << "the frog swung down under the pole";
    EXPECT_GE(swung, 5) << "frames on the rope";
    pad.rightTrigger = 0;
    pad.leftStickX = 32767;
    engine.RunFrame();
    EXPECT_FALSE(frog->m_swinging) << "the released trigger lets go";

    float landedAtX = 0.0f;
    bool inExit = false;
    const bool won = RunUntil([&] {
        if (LevelName() != "Meadow") return true;
        if (!inExit) {
            if (landedAtX == 0.0f && frog->FeetTouching() && !frog->m_falling) landedAtX = frog->m_position.x;
            lowest = std::min(lowest, frog->m_position.y);
            inExit = exit->m_entering || exit->m_doorClosing;
        }
        return engine.GetGameLogic().Overlays().WinScreenShown();
    }, 2400);
    pad = RawPadState{};
    EXPECT_LT(caughtAtX, at.x) << "caught on the near side of the pole";
    EXPECT_GT(caughtAtX, 2300.0f) << "over the gap";
    EXPECT_GT(letGoX, at.x + 30.0f) << "let go past the pole";
    EXPECT_LT(letGoX, 2700.0f) << "over the gap";
    EXPECT_GT(landedAtX, 2700.0f) << "its first landing is on the island";
    EXPECT_GT(lowest, -200.0f) << "the frog never fell into the gap";
    EXPECT_TRUE(inExit) << "the frog went into the exit pod";
    EXPECT_TRUE(won) << "the level ends on the win screen";
    EXPECT_EQ(LevelName(), "Meadow");
    EXPECT_EQ(engine.GetGameLogic().Deaths(), 0);
}

// The other way over the gap: the frog at the gap's brink flicks its tongue
// at the swinger pole above the gap, swings on it, pumping with the stick,
// lets go on the upswing past the pole, lands on the island and walks on into
// the exit pod. The walk from the start to the gap passes the trampoline,
// which throws the frog up into the cannon, and a hop held from past the
// trampoline carries it over the brink, so the test places the frog on the
// ground between the trampoline and the brink.
TEST_F(MeadowPoles, TheFrogSwingsOverTheGapOnTheSwingerPoleAndReachesTheExit) {
    ASSERT_EQ(LevelName(), "Meadow");
    auto* swinger = FirstLiveObjectOf<SwingerPole>(engine);
    ASSERT_NE(swinger, nullptr);
    ZepaPod* exit = engine.GetGameStateManager().CurrentState()->m_exitPod;
    ASSERT_NE(exit, nullptr);
    ASSERT_TRUE(RunUntil([&] { return TheFrog() != nullptr && TheFrog()->HasFlag(ObjectFlags::Active); }));
    Frog* frog = TheFrog();
    ASSERT_TRUE(RunUntil([&] { return frog->FeetTouching() && !frog->m_falling; }, 300));
    frog->SetPosition(2265.0f, -30.0f, -200.0f, frog->m_position.w);
    frog->m_velocity = Vector3();
    ASSERT_TRUE(RunUntil([&] { return frog->FeetTouching() && !frog->m_falling; }, 200));
    for (int i = 0; i < 20; ++i) engine.RunFrame();
    EXPECT_LT(frog->m_position.x, 2300.0f) << "on the near side of the gap";
    EXPECT_GT(frog->m_position.y, -80.0f) << "standing on the ground";
    // The stick aims the flick ahead, over the gap: with the stick still the
    // frog would lock on the target stump up behind it, which outranks the
    // pole; aimed ahead, the stump lies more than 90 degrees off the aim.
    pad.leftStickX = 32767;
    pad.rightTrigger = 255;
    engine.RunFrame();
    pad.leftStickX = 0;
    ASSERT_TRUE(RunUntil([&] { return frog->m_swinging; }, 60)) << "the tongue caught the swinger pole";
    EXPECT_EQ(frog->m_currentPole.Get(), swinger);
    const Vector3 at = swinger->m_position.Xyz();
    // Swing with the stick pushed along the swing, and let go once the frog
    // rises on the far side of the pole.
    bool letGo = false;
    float letGoX = 0.0f;
    for (int frames = 0; frames < 600 && !letGo; ++frames) {
        const Vector3 v = frog->m_swingBody->m_velocity;
        pad.leftStickX = v.x >= 0.0f ? 32767 : -32767;
        engine.RunFrame();
        ASSERT_TRUE(frog->m_swinging);
        if (frog->m_position.x > at.x + 30.0f && frog->m_velocity.x > 0.0f && frog->m_velocity.y > 0.0f) {
            letGo = true;
            letGoX = frog->m_position.x;
        }
    }
    ASSERT_TRUE(letGo) << "the swing rose past the pole";
    pad.rightTrigger = 0;
    pad.leftStickX = 32767;
    engine.RunFrame();
    EXPECT_FALSE(frog->m_swinging) << "the released trigger lets go";
    float landedAtX = 0.0f;
    float lowest = frog->m_position.y;
    const bool entered = RunUntil([&] {
        if (LevelName() != "Meadow") return true;
        if (landedAtX == 0.0f && frog->FeetTouching() && !frog->m_falling) landedAtX = frog->m_position.x;
        lowest = std::min(lowest, frog->m_position.y);
        return exit->m_entering || exit->m_doorClosing;
    }, 2400);
    pad = RawPadState{};
    EXPECT_GT(letGoX, 2500.0f) << "let go over the gap, past the pole";
    EXPECT_GT(landedAtX, 2700.0f) << "its first landing is on the island";
    ASSERT_TRUE(entered) << "the frog reached the exit pod";
    EXPECT_GT(lowest, -200.0f) << "the frog never fell into the gap";
}

}  // namespace
