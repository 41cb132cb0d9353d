#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "characters/Frog.h"
#include "data/DataTestSupport.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"
#include "logic/GameLogic.h"
#include "logic/GameStateManager.h"
#include "logic/LevelState.h"
#include "objects/ObjectType.h"
#include "physics/Mass.h"
#include "physics/Shape.h"
#include "world/LaunchPole.h"
#include "world/Pole.h"
#include "world/Trampoline.h"

namespace {

// The real engine with the frog let out on the poles' yard: flat ground at
// y = -80, a trampoline at x = 600 and a launch pole in the air at x = 1500.
// No pad: the tests put the frog where the thing it meets stands.
class PoleYard : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"Assets/Levels", "Data"}) {
            std::filesystem::copy(std::string(ZEPALUNE_SOURCE_DIR) + "/" + folder, scratch.Path(folder),
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
        std::filesystem::copy_file(std::string(ZEPALUNE_SOURCE_DIR) + "/tests/world/data/PoleYard.xml",
                                   scratch.Path("Assets/Levels/PoleYard.xml"),
                                   std::filesystem::copy_options::overwrite_existing);
        // Model shape files are read from the data root.
        for (const char* model : {"Character/Frog", "GameObjects/Zepapod", "GameObjects/Trampoline",
                                  "GameObjects/LaunchPole"}) {
            const std::string file = std::string("Assets/") + model + "/Shape.xml";
            std::filesystem::create_directories(scratch.Path(std::string("Assets/") + model));
            std::filesystem::copy_file(std::string(ZEPALUNE_SOURCE_DIR) + "/" + file, scratch.Path(file),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        scratch.Write("Data/StartLevelId.xml", "<StartLevelId StartLevel=\"PoleYard\" />\n");
        engine.Init();
        engine.SetFixedFrameDt(0.016f);
        engine.GetSerializer().SetRootFolder(scratch.Path());
        engine.GetGameStateManager().SetRootFolder(scratch.Path());
        // The level list was scanned at Init, before the root moved to the scratch tree.
        engine.GetGameStateManager().ScanLevels();
        engine.RunFrame();
        auto go = MakeMessage<MsgGoToLevelNamed>();
        go.name = "PoleYard";
        engine.Bus().Broadcast(go);
        engine.RunFrame();
        auto small = MakeMessage<MsgSetResolution>();
        small.width = 320;
        small.height = 200;
        engine.Bus().Broadcast(small);
        ASSERT_TRUE(RunUntil([&] { return TheFrog() != nullptr && TheFrog()->HasFlag(ObjectFlags::Active); }));
        frog = TheFrog();
        ASSERT_TRUE(RunUntil([&] { return frog->FeetTouching() && !frog->IsJumping() && !frog->m_falling; }, 300));
        Frames(20);
        pad = Find<Trampoline>(ObjectType::Trampoline);
        cannon = Find<LaunchPole>(ObjectType::LaunchPole);
        ASSERT_NE(pad, nullptr);
        ASSERT_NE(cannon, nullptr);
    }
    void TearDown() override { engine.Shutdown(); }

    Frog* TheFrog() { return dynamic_cast<Frog*>(engine.GetGameLogic().GetCurrentCharacter()); }
    template <class T>
    T* Find(int32_t type) {
        auto all = MakeMessage<MsgGetAllObjects>();
        engine.Bus().Broadcast(all);
        for (int32_t i = 0; i < all.count; ++i) {
            if (all.objects[i]->GetType() == type && !all.objects[i]->IsDead()) return dynamic_cast<T*>(all.objects[i]);
        }
        return nullptr;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    template <class Condition>
    bool RunUntil(Condition condition, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            engine.RunFrame();
        }
        return condition();
    }
    void Place(RigidBody& body, float x, float y) {
        body.SetPosition(x, y, -200.0f, body.m_position.w);
        body.m_velocity = Vector3();
    }

    ScopedFatalHandler fatal;
    ScratchTree scratch;
    GameEngine engine;
    Frog* frog = nullptr;
    Trampoline* pad = nullptr;
    LaunchPole* cannon = nullptr;
};

// The frog dropped on the pad is thrown straight back up at restitution times
// the pad's force, is falling again, and the pad wobbles back to its rest.
TEST_F(PoleYard, TheTrampolineThrowsTheFrogBackUpWithRestitutionTimesForce) {
    ASSERT_FALSE(pad->m_shapes.empty());
    const float expected = pad->m_shapes.front()->m_restitution * pad->m_trampolineForce;
    ASSERT_GT(expected, 100.0f);
    const Vector3 rest = pad->m_position.Xyz();
    const float restHeight = pad->m_scale.y;
    Place(*frog, pad->m_position.x, pad->m_position.y + 150.0f);
    float fastestUp = 0.0f;
    ASSERT_TRUE(RunUntil([&] {
        fastestUp = std::max(fastestUp, frog->m_velocity.y);
        return pad->m_bouncing;
    }, 200)) << "the frog reached the pad";
    fastestUp = std::max(fastestUp, frog->m_velocity.y);
    EXPECT_TRUE(frog->m_falling) << "the launch puts the frog in the air";
    EXPECT_NEAR(fastestUp, expected, expected * 0.05f);
    EXPECT_NEAR(frog->m_velocity.x, 0.0f, 1.0f) << "thrown along the pad's up vector";
    const float before = frog->m_position.y;
    Frames(10);
    EXPECT_GT(frog->m_position.y, before + 50.0f) << "the frog flies up, away from the pad";
    // Off the pad, so that no new landing starts the wobble again.
    Place(*frog, pad->m_position.x - 400.0f, -30.0f);
    ASSERT_TRUE(RunUntil([&] { return !pad->m_bouncing; }, 1200)) << "the wobble dies down";
    EXPECT_FLOAT_EQ(pad->m_scale.y, restHeight);
    EXPECT_NEAR(pad->m_position.x, rest.x, 1e-3f);
    EXPECT_NEAR(pad->m_position.y, rest.y, 1e-3f);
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
    Place(*stone, pad->m_position.x, pad->m_position.y + 100.0f);
    const Vector3 frogAt = frog->m_position.Xyz();
    const float restHeight = pad->m_scale.y;
    const Vector3 rest = pad->m_position.Xyz();
    float stoneUp = 0.0f;
    const bool bounced = RunUntil([&] {
        stoneUp = std::max(stoneUp, stone->m_velocity.y);
        return pad->m_bouncing;
    }, 200);
    ASSERT_TRUE(bounced) << "the stone reached the pad";
    stoneUp = std::max(stoneUp, stone->m_velocity.y);
    EXPECT_GT(stoneUp, 100.0f) << "the stone is thrown";
    EXPECT_FALSE(frog->m_falling) << "the frog was not on the pad";
    EXPECT_NEAR(frog->m_position.x, frogAt.x, 2.0f);
    EXPECT_NEAR(frog->m_position.y, frogAt.y, 2.0f);

    Frames(5);
    pad->Reset();
    EXPECT_FALSE(pad->m_bouncing);
    EXPECT_FLOAT_EQ(pad->m_scale.y, restHeight);
    EXPECT_NEAR(pad->m_position.y, rest.y, 1e-3f);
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

}  // namespace
