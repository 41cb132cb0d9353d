/*
 * Plays the frog in a running engine and measures how far it hops, how it turns, lies on a slope,
 * picks up balls, enters a pod and stores its tuning. The fixture builds a scratch data tree,
 * starts the engine on it and brings the frog to rest; a test then writes to `pad`, lets RunUntil
 * or Frames advance the game, and reads the frog's fields. Many expected values are worked out
 * from those fields, so they follow the tuning. The last part runs without an engine and checks
 * three shipped tuning files against their limits.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>

#include "characters/Frog.h"
#include <tinyxml.h>
#include "data/DataTestSupport.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"
#include "engine/PlayTestSupport.h"
#include "logic/GameLogic.h"
#include "logic/GameStateManager.h"
#include "logic/LevelState.h"
#include "engine/FrameTimer.h"
#include "objects/ObjectType.h"
#include "physics/LineShape.h"
#include "platform/Pad.h"
#include "world/ZepaBall.h"
#include "world/ZepaPod.h"

namespace {

// The real engine with the frog let out on its test yard (flat ground at
// y = -80 from the start pod, a 20 degree slope to the right of x = 1000),
// played by a pad the test holds.
class FrogPlay : public PlayFixture {
protected:
    // The order matters: the scratch tree has to be complete before the engine starts on it, and
    // the level list has to be scanned again before a message can ask for FrogYard by name.
    void SetUp() override {
        CopyShippedFolders(scratch, {"Assets/Levels", "Data"});
        // FrogYard is a test level kept beside the tests, so it is added to the copied level
        // folder by hand. Without overwrite_existing, copy_file throws when the target is already
        // there.
        std::filesystem::copy_file(std::string(ZEPALUNE_SOURCE_DIR) + "/tests/characters/data/FrogYard.xml",
                                   scratch.Path("Assets/Levels/FrogYard.xml"),
                                   std::filesystem::copy_options::overwrite_existing);
        // Shape files are read from the data root: the frog and the yard's models stand on their own.
        CopyShippedShapeFiles(scratch);
        scratch.Write("Data/StartLevelId.xml", "<StartLevelId StartLevel=\"FrogYard\" />\n");
        StartOnScratch(engine, scratch, &pad);
        // The level list was scanned at Init, before the root moved to the scratch tree.
        engine.GetGameStateManager().ScanLevels();
        // The game opens on its title; these tests begin in the yard.
        auto go = MakeMessage<MsgGoToLevelNamed>();
        go.name = "FrogYard";
        // The same message goes out twice with a frame after each. StartIn looks at the level's
        // name later and asks once more if the game is still somewhere else.
        engine.Bus().Broadcast(go);
        engine.RunFrame();
        engine.Bus().Broadcast(go);
        engine.RunFrame();
    }

    // The cast gives null in two cases: there is no current character, or it is not a frog. Both
    // happen while a level loads, so callers test the result.
    Frog* TheFrog() { return dynamic_cast<Frog*>(Logic().GetCurrentCharacter()); }
    // Loads the level and waits until the frog is out and resting on its feet.
    Frog* StartIn(const char* level) {
        // Gets a frog that is ready to play: one frame to let a pending change through, a level
        // change if another level is up, a wait until the frog is active, and Settle. It returns
        // null when no frog came.
        engine.RunFrame();
        if (LevelName() != level) {
            auto go = MakeMessage<MsgGoToLevelNamed>();
            go.name = level;
            engine.Bus().Broadcast(go);
            engine.RunFrame();
        }
        // The lambda looks the frog up anew at each poll, because the current character can change
        // during loading. EXPECT is used since gtest's ASSERT macros return without a value and
        // don't compile in a function that returns a pointer; that is why each caller asserts on
        // the result itself.
        EXPECT_TRUE(RunUntil([&] { return TheFrog() != nullptr && TheFrog()->HasFlag(ObjectFlags::Active); }));
        Frog* frog = TheFrog();
        if (frog != nullptr) Settle(*frog);
        return frog;
    }
    // Clears the pad first, as a stick still held would start the next hop and the frog would not
    // come to rest. The extra 30 frames let the contact and the pose calm down after the first
    // touch. A timeout is not reported here; the caller's own checks have to show it.
    void Settle(Frog& frog) {
        pad = RawPadState{};
        RunUntil([&] { return frog.FeetTouching() && !frog.IsJumping() && !frog.m_falling; }, 300);
        Frames(30);
    }
    // Moves the frog and lets it drop to rest. The position's w is passed back unchanged, and the
    // velocity is cleared so that earlier motion doesn't carry over. Place(300, -20) for example
    // starts 60 units above the yard's flat ground at -80, well to the left of the slope.
    void Place(Frog& frog, float x, float y) {
        frog.SetPosition(x, y, -200.0f, frog.m_position.w);
        frog.m_velocity = Vector3();
        Settle(frog);
    }
    // One hop to the side: the stick is held until the hop falls, then let go.
    void Hop(Frog& frog, int16_t x, int16_t y) {
        pad.leftStickX = x;
        pad.leftStickY = y;
        // Take-off, fall and landing are awaited in turn. The first wait is needed because a frog
        // still at rest already meets the landing condition of the last one. The pad is cleared
        // during the fall, since a stick held through the landing sets off another hop.
        RunUntil([&] { return frog.m_jumping; }, 30);
        RunUntil([&] { return frog.m_falling; }, 120);
        pad = RawPadState{};
        RunUntil([&] { return !frog.IsJumping() && !frog.m_falling && frog.FeetTouching(); }, 300);
    }

};

// A falling time at the int's end, tilted by a huge offset, starts the fall
// timer at the longest time there is instead of overflowing.
TEST_F(FrogPlay, AHighHopOnAFallingTimeAtTheIntsEndStartsTheLongestFall) {
    Frog* frog = StartIn("FrogYard");
    ASSERT_NE(frog, nullptr);
    Place(*frog, 300.0f, -20.0f);
    // Both fields are set after Place, so the settling still runs on the tuned values. The int is
    // at its largest, 2^31 - 1, and the offset of 1e30 lies far beyond the int range, where a
    // plain float to int conversion is undefined in C++.
    frog->m_fallingTime = 2147483647;
    frog->m_fallingTimeOffset = 1e30f;
    pad.leftStickY = 32767;
    ASSERT_TRUE(RunUntil([&] { return frog->m_jumping; }, 30));
    ASSERT_NE(frog->m_fallTimer, nullptr);
    // A lower bound is enough here: a sum that wrapped round would come out negative or small and
    // fail it.
    EXPECT_GT(frog->m_fallTimer->m_start, 100000000) << "the fall waits as long as a timer can";
}

TEST_F(FrogPlay, AHopCarriesTheFrogTheTunedDistanceAndLandsItOnItsFeet) {
    Frog* frog = StartIn("FrogYard");
    ASSERT_NE(frog, nullptr);
    ASSERT_GE(frog->m_shapes.size(), 5u) << "the frog stands on the five shapes of its shape file";
    Place(*frog, 300.0f, -20.0f);
    // Both are read after Place has settled the frog, so they are the resting values that
    // distance, height and landing are measured from.
    const float startX = frog->m_position.x;
    const float restY = frog->m_position.y;

    // The take-off the tuning gives: Speed x 150 at JumpOrientation over flat ground.
    const float speed = frog->m_speed * 150.0f;
    const float angle = frog->m_jumpOrientation * 3.14159265f / 180.0f;
    // The gravity vector points down with a negative y; the sign is turned to get a positive pull
    // for the formulas below.
    const float gravity = -frog->m_gravity.y;
    const float vx = speed * std::cos(angle);
    const float vy = speed * std::sin(angle);
    pad.leftStickX = 32767;
    ASSERT_TRUE(RunUntil([&] { return frog->m_jumping; }, 30));
    EXPECT_NEAR(frog->m_velocity.x, vx, vx * 0.05f);
    EXPECT_TRUE(frog->m_facingRight);
    ASSERT_TRUE(RunUntil([&] { return frog->m_falling; }, 120));
    pad = RawPadState{};
    // `top` starts with the height at the moment the fall is flagged, and the lambda raises it as
    // a side effect of each poll. The highest point lies close to that moment, so little of it can
    // be missed.
    float top = frog->m_position.y;
    ASSERT_TRUE(RunUntil([&] {
        top = std::max(top, frog->m_position.y);
        return !frog->IsJumping() && !frog->m_falling && frog->FeetTouching();
    }, 300));
    // Gravity pulls harder while the stick holds the hop (JumpGravity), so the
    // hop lies between the bare ballistic bounds of the two pulls.
    const float longest = 2.0f * vx * vy / gravity;
    const float shortest = 2.0f * vx * vy / (gravity + frog->m_jumpGravity);
    const float travelled = frog->m_position.x - startX;
    EXPECT_GT(travelled, shortest * 0.75f);
    EXPECT_LT(travelled, longest * 1.1f);
    // The peak of a throw is vy * vy / (2 * g). With the same numbers that is 50 units under the
    // stronger pull and 80 under plain gravity, so the accepted peak runs from 35 to 88.
    EXPECT_GT(top - restY, vy * vy / (2.0f * (gravity + frog->m_jumpGravity)) * 0.7f);
    EXPECT_LT(top - restY, vy * vy / (2.0f * gravity) * 1.1f);
    Frames(20);
    // A resting foot's contact comes and goes frame by frame as the solver
    // pushes it out of the line and gravity brings it back: it stands when
    // a foot touches in one of two frames running.
    bool feet = frog->FeetTouching();
    Frames(1);
    feet = feet || frog->FeetTouching();
    EXPECT_TRUE(feet) << "it stands on the line with its feet";
    EXPECT_FALSE(frog->BodyTouching());
    EXPECT_NEAR(frog->m_position.y, restY, 3.0f);
    EXPECT_NEAR(frog->m_slopeAngle, 0.0f, 0.5f);
}

TEST_F(FrogPlay, HoldingTheStickTheOtherWayTurnsTheFrogInTheDocumentedFrames) {
    Frog* frog = StartIn("FrogYard");
    ASSERT_NE(frog, nullptr);
    Place(*frog, 300.0f, -20.0f);
    // A full hop to the right first, so the turn starts from a known facing: direction z = 1, with
    // no turn under way.
    Hop(*frog, 32767, 0);
    ASSERT_TRUE(frog->m_facingRight);
    ASSERT_FALSE(frog->m_turning);
    EXPECT_NEAR(frog->m_direction.z, 1.0f, 1e-5f);

    // A hop to the left starts a turn about the up axis of OrientationSpeed
    // degrees a frame, which ends once the direction lies within 0.01 of -z.
    int expected = 0;
    // Counts the steps by the same rule as the turn. At 10 degrees a frame, 180 down to 10 are
    // counted, because cos(10) = 0.985 is still not above 0.99, and 0 ends the loop: 18 frames.
    // The loop needs a speed above 0 to come to an end.
    for (float left = 180.0f; std::cos(left * 3.14159265f / 180.0f) <= 0.99f; left -= frog->m_orientationSpeed) {
        ++expected;
    }
    pad.leftStickX = -32767;
    ASSERT_TRUE(RunUntil([&] { return frog->m_turning; }, 30));
    EXPECT_FALSE(frog->m_facingRight);
    int frames = 1;  // the frame that started the hop took the first step
    // The cap of 200 keeps a turn that doesn't end from hanging the run; the comparison with
    // `expected` then fails instead.
    while (frog->m_turning && frames < 200) {
        engine.RunFrame();
        ++frames;
    }
    EXPECT_EQ(frames, expected);
    // Compared exactly on purpose. The turn ends anywhere within 0.01 of -z, so a clean -1 shows
    // that the direction is set to its goal at the end and no small error stays behind for the
    // next turn.
    EXPECT_EQ(frog->m_direction.z, -1.0f);
    pad = RawPadState{};
}

TEST_F(FrogPlay, AHighJumpReachesTheTunedHeight) {
    Frog* frog = StartIn("FrogYard");
    ASSERT_NE(frog, nullptr);
    Place(*frog, 300.0f, -20.0f);
    const float restY = frog->m_position.y;
    // Straight up: the take-off turns fully to HighJumpAngle and gains HighJumpPush.
    const float speed = (frog->m_speed + frog->m_highJumpPush) * 150.0f;
    const float vy = speed * std::sin(frog->m_highJumpAngle * 3.14159265f / 180.0f);
    const float gravity = -frog->m_gravity.y;
    // With no sideways part the stick asks for a high jump instead of a hop. It stays up for the
    // whole climb, as the lower bound below counts on the extra pulls.
    pad.leftStickY = 32767;
    ASSERT_TRUE(RunUntil([&] { return frog->m_jumping; }, 30));
    EXPECT_TRUE(frog->m_highJump);
    float top = frog->m_position.y;
    // A negative vertical speed is asked for as well as the falling flag, so the frog is past its
    // peak when the wait ends and `top` holds the full height.
    ASSERT_TRUE(RunUntil([&] {
        top = std::max(top, frog->m_position.y);
        return frog->m_velocity.y < 0.0f && frog->m_falling;
    }, 300));
    pad = RawPadState{};
    // All three pulls at once give the lowest jump that is possible, plain gravity the highest.
    // The true height lies between the two, with 30 percent of room below and 10 above.
    const float pulled = gravity + frog->m_jumpGravity + frog->m_highJumpGravity;
    EXPECT_GT(top - restY, vy * vy / (2.0f * pulled) * 0.7f);
    EXPECT_LT(top - restY, vy * vy / (2.0f * gravity) * 1.1f);
    // The hop's peak under plain gravity is the best a hop can reach. Beating that figure is
    // stricter than beating a measured hop, which is pulled down harder while the stick is held.
    const float hopTop = std::pow(frog->m_speed * 150.0f * std::sin(frog->m_jumpOrientation * 3.14159265f / 180.0f), 2.0f) /
                         (2.0f * gravity);
    EXPECT_GT(top - restY, hopTop) << "a high jump goes higher than any hop";
}

TEST_F(FrogPlay, LandingOnTheSlopeAlignsTheBodyToIt) {
    Frog* frog = StartIn("FrogYard");
    ASSERT_NE(frog, nullptr);
    // Dropped onto the middle of the 20 degree slope.
    const float x = 1400.0f;
    // Height of the slope below x: it rises from -80 at x = 1000 by tan(20 degrees) = 0.364 a
    // unit. At 1400 that gives 145.6 - 80 = 65.6, so the frog starts its drop at about 215.6.
    const float ground = std::tan(20.0f * 3.14159265f / 180.0f) * (x - 1000.0f) - 80.0f;
    frog->SetPosition(x, ground + 150.0f, -200.0f, frog->m_position.w);
    frog->m_velocity = Vector3();
    ASSERT_TRUE(RunUntil([&] { return frog->FeetTouching(); }, 200));
    Frames(40);
    EXPECT_NEAR(frog->m_slopeAngle, 20.0f, 0.5f);
    EXPECT_NEAR(frog->m_angle, 20.0f, 2.0f) << "the body leans with the land";
    // The up vector of a body leaning by 20 degrees has x = -sin(20) = -0.342. The 2 degrees
    // allowed for m_angle shift that by about 0.033, which is why 0.04 is the tolerance here.
    EXPECT_NEAR(frog->m_up.x, -std::sin(20.0f * 3.14159265f / 180.0f), 0.04f);
}

TEST_F(FrogPlay, ABallTouchedByTheFrogCountsOnceAndOneTouchedByAnotherBodyNot) {
    Frog* frog = StartIn("FrogYard");
    ASSERT_NE(frog, nullptr);
    ZepaBall* normal = nullptr;
    ZepaBall* gold = nullptr;
    // Kind 1 goes to `gold` and any other kind to `normal`; of several balls of a kind the last
    // one listed is kept.
    for (ZepaBall* ball : LiveObjectsOf<ZepaBall>(engine)) (ball->m_ballKind == 1 ? gold : normal) = ball;
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(gold, nullptr);
    const int32_t before = Logic().Balls();

    // Another body (the pelican, not in play) sits on the normal ball: nothing.
    Character* pelican = Logic().CharacterOfKind(ObjectType::Pelican);
    ASSERT_NE(pelican, nullptr);
    pelican->SetActive(true);
    pelican->SetPosition(normal->m_position.x, normal->m_position.y, -200.0f, 0.0f);
    // An inverse mass of 0 is the usual mark of a body that forces and contacts don't move. The
    // pelican thus stays on the ball for all ten frames, and the unchanged count can't come from
    // it drifting off.
    pelican->m_inverseMass = 0.0f;
    Frames(10);
    EXPECT_FALSE(normal->m_attracting);
    EXPECT_TRUE(normal->HasFlag(ObjectFlags::Visible));
    EXPECT_EQ(Logic().Balls(), before);
    // Taken far away before it is switched off, so that it is not in the way when the frog is put
    // on the same spot.
    pelican->SetPosition(-5000.0f, 2000.0f, -200.0f, 0.0f);
    pelican->SetActive(false);

    // The frog walks into both: the normal one adds 1, the gold one 5, each once.
    frog->SetPosition(normal->m_position.x, normal->m_position.y, -200.0f, frog->m_position.w);
    ASSERT_TRUE(RunUntil([&] { return !normal->HasFlag(ObjectFlags::Visible); }, 30));
    // The ball is already hidden while the frog still stands on its place. These frames would show
    // a second count if the contact were scored again.
    Frames(10);
    EXPECT_EQ(Logic().Balls(), before + 1);
    frog->SetPosition(gold->m_position.x, gold->m_position.y, -200.0f, frog->m_position.w);
    ASSERT_TRUE(RunUntil([&] { return !gold->HasFlag(ObjectFlags::Visible); }, 30));
    Frames(30);
    // 1 for the normal ball and 5 for the gold one, both measured from `before`, so the yard's
    // starting count doesn't matter.
    EXPECT_EQ(Logic().Balls(), before + 6);
    EXPECT_FALSE(normal->HasFlag(ObjectFlags::Active));
}

// A pod that takes the frog in pulls it by the frog's entrance force: the
// frog gains speed toward the pod, step by step, until the door closes on it.
TEST_F(FrogPlay, APodPullsTheFrogInByItsEntranceForce) {
    Frog* frog = StartIn("Meadow");
    ASSERT_NE(frog, nullptr);
    ZepaPod* exit = engine.GetGameStateManager().CurrentState()->m_exitPod;
    ASSERT_NE(exit, nullptr);
    // 150 units to the pod's left and at rest, so any speed toward the pod seen later comes from
    // the pull.
    frog->SetPosition(exit->m_position.x - 150.0f, exit->m_position.y, -200.0f, frog->m_position.w);
    frog->m_velocity = Vector3();
    ASSERT_TRUE(RunUntil([&] { return exit->m_entering; }, 120));
    ASSERT_TRUE(frog->m_inPod);
    float fastest = 0.0f;
    float largestStep = 0.0f;
    Vector3 last = frog->m_position.Xyz();
    const bool closed = RunUntil([&] {
        // Leaves before measuring on the frame where the door closes. Whatever the pod does to the
        // frog's position then is not taken for a step of its flight.
        if (exit->m_doorClosing) return true;
        const Vector3 toPod = (exit->m_position.Xyz() - frog->m_position.Xyz()).Normalized();
        // The velocity's part along the unit vector to the pod: sideways motion adds nothing, and
        // motion away from it counts as negative.
        fastest = std::max(fastest, frog->m_velocity.Dot(toPod));
        largestStep = std::max(largestStep, (frog->m_position.Xyz() - last).Length());
        last = frog->m_position.Xyz();
        return false;
    }, 120);
    ASSERT_TRUE(closed) << "the frog stopped " << (exit->m_position.Xyz() - frog->m_position.Xyz()).Length()
                        << " from the pod";
    EXPECT_GT(fastest, 100.0f) << "the frog flies in, it is not set down nearer";
    // The way in is about 150 units. A frog simply set down at the pod would show most of that in
    // one step, while a flight covers it in many small ones.
    EXPECT_LT(largestStep, 60.0f);
    EXPECT_FALSE(frog->HasFlag(ObjectFlags::Visible));
}

TEST_F(FrogPlay, HoldingRightTakesTheFrogAcrossMeadowCollectingEveryBallIntoTheExitPod) {
    engine.RunFrame();
    auto go = MakeMessage<MsgGoToLevelNamed>();
    go.name = "Meadow";
    engine.Bus().Broadcast(go);
    engine.RunFrame();
    ASSERT_EQ(LevelName(), "Meadow");
    int32_t total = 0;
    // Adds up what the balls are worth: 5 for kind 1, 1 for kind 0, nothing for other kinds. Three
    // normal balls and a gold one make 8. It is summed before play, while the balls are all still
    // there.
    for (ZepaBall* ball : LiveObjectsOf<ZepaBall>(engine)) total += ball->m_ballKind == 1 ? 5 : ball->m_ballKind == 0 ? 1 : 0;
    ASSERT_GT(total, 0);
    ZepaPod* exit = engine.GetGameStateManager().CurrentState()->m_exitPod;
    ASSERT_NE(exit, nullptr);
    ASSERT_TRUE(RunUntil([&] { return TheFrog() != nullptr && TheFrog()->HasFlag(ObjectFlags::Active); }));

    // The player only holds the stick to the right: hop after hop over the
    // meadow, up and over the hill, across the stone in the gap and along the
    // island, until the exit pod takes the frog in.
    pad.leftStickX = 32767;
    int32_t most = 0;
    float lowest = 0.0f;
    const bool entered = RunUntil([&] {
        // Has to come first: `exit` belongs to Meadow's state and may not be read once another
        // level is up. It also keeps that level's ball count and frog height out of the results.
        if (LevelName() != "Meadow") return true;
        most = std::max(most, Logic().Balls());
        if (Frog* frog = TheFrog()) lowest = std::min(lowest, frog->m_position.y);
        return exit->m_entering || exit->m_doorClosing;
    }, 2400);
    pad = RawPadState{};
    ASSERT_TRUE(entered) << "the frog reached the exit pod";
    EXPECT_EQ(most, total) << "every ball on the route was collected";
    EXPECT_GT(lowest, -200.0f) << "the frog never fell into the gap";
    EXPECT_TRUE(ContinueUntil("Hollow"));
}

TEST_F(FrogPlay, QWritesATuningFileThatReadsBackEqual) {
    Frog* frog = StartIn("FrogYard");
    ASSERT_NE(frog, nullptr);
    // These numbers have short exact binary forms, so they survive the way through text unchanged
    // and can be compared with EXPECT_EQ.
    frog->m_speed = 7.5f;
    frog->m_spiritColor = Vector3(0.25f, 0.5f, 0.75f);
    frog->m_rotatorExtraForce = 321.0f;
    frog->m_tongueAnchors[1] = Vector3(3.0f, 4.0f, 5.0f);
    auto key = MakeMessage<MsgKeyDown>();
    // 113 is the character code of a lower-case q.
    key.key = 113;
    engine.Bus().Broadcast(key);
    const std::string written = scratch.Read("Data/Frog.xml");
    EXPECT_EQ(written.find("RangeOffsetZ"), std::string::npos);

    // A second frog takes the file's values. It has not seen the changes above, so a match can
    // only have come through the file.
    Frog copy(engine);
    auto read = MakeMessage<MsgReadCharacterTuning>();
    read.character = &copy;
    engine.Bus().Broadcast(read);
    EXPECT_EQ(copy.m_speed, 7.5f);
    EXPECT_EQ(copy.m_spiritColor.x, 0.25f);
    EXPECT_EQ(copy.m_spiritColor.z, 0.75f);
    EXPECT_EQ(copy.m_rotatorExtraForce, 321.0f);
    ASSERT_GE(copy.m_tongueAnchors.size(), 2u);
    EXPECT_EQ(copy.m_tongueAnchors[1].y, 4.0f);
    for (const Frog::TuningLimit& limit : Frog::TuningLimits()) {
        SCOPED_TRACE(limit.key);
        // The `="` behind the key makes sure that a longer key which merely begins with this one
        // is not taken for it.
        EXPECT_NE(written.find(std::string(limit.key) + "=\""), std::string::npos);
    }
    EXPECT_EQ(copy.m_jumpOrientation, frog->m_jumpOrientation);
    EXPECT_EQ(copy.m_fallingTime, frog->m_fallingTime);
    EXPECT_EQ(copy.m_cameraOffset.y, frog->m_cameraOffset.y);
}

TEST_F(FrogPlay, TheTuningBarShowsWithTheFrogAndHidesWithIt) {
    Frog* frog = StartIn("FrogYard");
    ASSERT_NE(frog, nullptr);
    EXPECT_EQ(frog->m_tweakBar.Variables().count("RangeOffsetZ"), 0u);
    EXPECT_EQ(frog->m_tweakBar.Variables().count("TonguePosBZ"), 1u);
    // The bar itself is not touched; hiding the frog alone has to take it off the screen.
    frog->SetVisible(false);
    EXPECT_FALSE(frog->m_tweakBar.IsVisible());
}

}  // namespace

namespace {

// The values of a tuning file by attribute name, from every element.
std::map<std::string, double> TuningValues(const char* file) {
    // An unreadable file gives an empty map, which the test below refuses by name of the file's
    // map. The files come from the source tree, not from a scratch copy, so it is the shipped
    // values that are judged.
    std::map<std::string, double> values;
    TiXmlDocument document;
    const std::string path = std::string(ZEPALUNE_SOURCE_DIR) + "/Data/" + file;
    if (!document.LoadFile(path.c_str())) return values;
    const TiXmlElement* root = document.FirstChildElement();
    // Visits the root, then the root's direct children; elements nested deeper are not reached. An
    // attribute name that occurs twice keeps its later value, and text that is no number is read
    // as 0 by TinyXML.
    for (const TiXmlElement* element = root; element != nullptr;
         element = element == root ? root->FirstChildElement() : element->NextSiblingElement()) {
        for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
            values[a->Name()] = a->DoubleValue();
        }
    }
    return values;
}

// One bar variable with its allowed range. Either end may be kNone, which leaves that side open.
struct CharacterLimit {
    const char* character;
    const char* key;
    float min;
    float max;
};

// NaN can't be mixed up with a real limit, unlike 0 or -1, which appear as limits in the table. It
// isn't equal even to itself, so it has to be recognised with std::isnan.
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

// The limits of the pelican's and the snake's bars.
const CharacterLimit kOtherLimits[] = {
    {"Pelican", "Speed", 1.0f, 10.0f},
    {"Pelican", "Mass", 0.0f, 500.0f},
    {"Pelican", "Damping", 0.0f, 1.0f},
    {"Pelican", "Restitution", 0.0f, 1.0f},
    {"Pelican", "Friction", 0.0f, 1.0f},
    {"Pelican", "ChargeSpeed", 1.0f, kNone},
    {"Pelican", "OrientationSpeed", 0.0f, 10.0f},
    {"Pelican", "SteerForce", 1.0f, kNone},
    {"Pelican", "LevitationForce", 1.0f, kNone},
    {"Pelican", "LevitationDelta", 100.0f, 2000.0f},
    {"Pelican", "DizzyDuration", 0.0f, kNone},
    {"Pelican", "BoostIncrement", 0.0f, kNone},
    {"Pelican", "BoostMax", 1.0f, kNone},
    {"Pelican", "BoostTimer", 1.0f, kNone},
    {"Pelican", "BoostDeceleration", 0.0f, kNone},
    {"Pelican", "CameraSlowDown", 0.0f, kNone},
    {"Pelican", "ChargeRotation", 1.0f, kNone},
    {"Pelican", "WalkRotation", 1.0f, kNone},
    {"Pelican", "WalkHeuristic", 0.0f, kNone},
    {"Pelican", "ZepapodChargeTime", 0.0f, kNone},
    {"Pelican", "SwirlRotateSpeed", 0.0f, kNone},
    {"Pelican", "SwirlForce", 0.0f, kNone},
    {"Pelican", "SwirlDecelaration", 0.0f, kNone},
    {"Pelican", "SwirlMinRotateSpeed", 0.0f, kNone},
    {"Pelican", "ComboTime", 0.0f, kNone},
    {"Pelican", "SwirlSmoothFactor", 0.0f, kNone},
    {"Pelican", "ReleasedTime", 0.0f, kNone},
    {"Pelican", "RangeWidth", 0.0f, kNone},
    {"Pelican", "RangeHeight", 0.0f, kNone},
    {"Pelican", "EnterZepapodSpeed", 0.0f, kNone},
    {"Pelican", "RollTime", 0.0f, kNone},
    {"Pelican", "TurboForce", 0.0f, kNone},
    {"Pelican", "TurboJerk", 0.0f, kNone},
    {"Pelican", "TurboSteerForce", 0.0f, kNone},
    {"Pelican", "Bloom", 0.0f, kNone},
    {"Pelican", "ImpactInterval", 0.0f, kNone},
    {"Pelican", "ImpactCount", 0.0f, kNone},
    {"Pelican", "BoosterTubeZoom", 0.0f, kNone},
    {"Pelican", "BoosterTubeFrontOffset", 0.0f, kNone},
    {"Snake", "Mass", kNone, 500.0f},
    {"Snake", "HeadMass", 1.0f, kNone},
    {"Snake", "Speed", 0.0f, kNone},
    {"Snake", "Friction", 0.0f, 1.0f},
    {"Snake", "Restitution", 0.0f, 1.0f},
    {"Snake", "Damping", 0.0f, 1.0f},
    {"Snake", "SteepnessFactor", 0.0f, kNone},
    {"Snake", "ChargeForce", 0.0f, kNone},
    {"Snake", "DanceForce", 1.0f, 500.0f},
    {"Snake", "AirControlForce", 0.0f, 500.0f},
    {"Snake", "FallingControlForce", 0.0f, kNone},
    {"Snake", "AirRetrievalForce", 0.0f, kNone},
    {"Snake", "PlanetSpeed", 1.0f, kNone},
    {"Snake", "PlanetDanceSpeed", 1.0f, kNone},
    {"Snake", "TurnSpeed", 1.0f, kNone},
    {"Snake", "TurnDepthSpeed", 1.0f, kNone},
    {"Snake", "TurnDepthReset", 1.0f, kNone},
    {"Snake", "LiftUpFactor", 0.0f, kNone},
    {"Snake", "PullFactor", -100.0f, kNone},
    {"Snake", "PlanetDetourTimeFactor", 0.0f, kNone},
    {"Snake", "StraightingSpeed", 0.0f, kNone},
    {"Snake", "OnPlanetMass", 1.0f, kNone},
    {"Snake", "OnPlanetIndividualMass", 0.0f, kNone},
    {"Snake", "OnPlanetLiftUpFactor", 0.0f, kNone},
    {"Snake", "StraightingUpDeceleration", 0.0f, kNone},
    {"Snake", "OnPlanetStraightingSpeed", 0.0f, kNone},
    {"Snake", "DiveSpeed", 0.0f, kNone},
    {"Snake", "AirDeceleration", 0.0f, kNone},
    {"Snake", "LandingSpeed", 0.0f, kNone},
    {"Snake", "LandingDistance", -100.0f, kNone},
    {"Snake", "ChargeDuration", 0.0f, kNone},
    {"Snake", "DownHillDamping", 0.0f, kNone},
    {"Snake", "BackwardDamping", 0.0f, kNone},
    {"Snake", "LandingSaveFactor", 0.0f, kNone},
    {"Snake", "RotateBodySpeed", 0.0f, kNone},
    {"Snake", "CameraZoomFactor", 0.0f, kNone},
    {"Snake", "CameraZoomSlowDown", 0.0f, kNone},
    {"Snake", "CameraVelocityPush", 0.0f, kNone},
    {"Snake", "DefaultChargeForce", 0.0f, kNone},
    {"Snake", "HighJumpImpulse", 0.0f, kNone},
    {"Snake", "AfterJumpForce", 0.0f, kNone},
    {"Snake", "AfterJumpDuration", 0.0f, kNone},
    {"Snake", "SuperJumpMaxForce", 0.0f, kNone},
    {"Snake", "RecoilVelocity", 0.0f, kNone},
    {"Snake", "SuperJumpHeuristic", 0.0f, kNone},
    {"Snake", "AttackSpeed", 0.0f, kNone},
    {"Snake", "EnemyKillSlowDown", 0.0f, kNone},
    {"Snake", "AttackStopTreshold", 0.0f, kNone},
    {"Snake", "AttackMaxVel", 0.0f, kNone},
    {"Snake", "AttackVertFactor", 0.0f, kNone},
    {"Snake", "AttackHorFactor", 0.0f, kNone},
    {"Snake", "AttackSeparationMin", 0.0f, kNone},
    {"Snake", "RangeWidth", 0.0f, kNone},
    {"Snake", "RangeHeight", 0.0f, kNone},
    {"Snake", "MaxSteepness", 0.0f, kNone},
    {"Snake", "HeadAirMass", 1.0f, kNone},
    {"Snake", "ZepapodEntranceSpeed", 1.0f, kNone},
    {"Snake", "InAirDamping", 0.0f, kNone},
    {"Snake", "ExtraDashSpeed", 1.0f, kNone},
    {"Snake", "WallJumpAngle", 1.0f, kNone},
    {"Snake", "HopAngle", 1.0f, kNone},
    {"Snake", "AccelerationPush", 1.0f, kNone},
    {"Snake", "AccelerationTime", 1.0f, kNone},
    {"Snake", "WallJumpTime", 1.0f, kNone},
    {"Snake", "WallJumpForce", 0.0f, kNone},
    {"Snake", "Bloom", 0.0f, kNone},
    {"Snake", "ImpactCount", 0.0f, kNone},
};

// Both ends belong to the range. For the snake's Mass, with no minimum and a maximum of 500, a
// value of 500 is inside, 500.5 is outside and -3 passes.
bool Outside(double value, float min, float max) {
    return (!std::isnan(min) && value < min) || (!std::isnan(max) && value > max);
}

// Every value of the three shipped tuning files lies inside its bar's limits.
TEST(CharacterTuningFiles, EveryShippedValueLiesInsideItsBarsLimits) {
    const std::map<std::string, double> frog = TuningValues("Frog.xml");
    ASSERT_FALSE(frog.empty());
    for (const Frog::TuningLimit& limit : Frog::TuningLimits()) {
        SCOPED_TRACE(limit.key);
        auto found = frog.find(limit.key);
        ASSERT_NE(found, frog.end()) << "the frog's file holds every bar variable";
        EXPECT_FALSE(Outside(found->second, limit.min, limit.max)) << found->second;
    }
    // The order is tied to the index used in the loop: 0 is the pelican, 1 the snake, and a row
    // with any name but "Pelican" is looked up in the snake's file.
    const std::map<std::string, double> files[] = {TuningValues("Pelican.xml"), TuningValues("Snake.xml")};
    ASSERT_FALSE(files[0].empty());
    ASSERT_FALSE(files[1].empty());
    for (const CharacterLimit& limit : kOtherLimits) {
        const std::string name = std::string(limit.character) + "/" + limit.key;
        SCOPED_TRACE(name);
        const auto& values = files[std::string(limit.character) == "Pelican" ? 0 : 1];
        auto found = values.find(limit.key);
        // Unlike the frog's file, these two may lack a key from the table; such a row is passed
        // over and just the values present are checked.
        if (found == values.end()) continue;
        EXPECT_FALSE(Outside(found->second, limit.min, limit.max)) << found->second;
    }
}

}  // namespace
