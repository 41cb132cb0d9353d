#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "data/DataTestSupport.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"
#include "engine/ConsoleCapture.h"
#include "engine/PlayTestSupport.h"
#include "logic/CameraType.h"
#include "logic/GameLogic.h"
#include "logic/GameStateManager.h"
#include "logic/LevelState.h"
#include "logic/TargetCamera.h"
#include "rendering/Camera.h"
#include "screens/LevelSplash.h"
#include "world/ZepaPod.h"

namespace {

// The real engine on the shipped levels, the frog walked by the pad the
// test holds.
class PodRoute : public PlayFixture {
protected:
    void SetUp() override {
        CopyShippedFolders(scratch, {"Assets/Levels", "Data"});
        CopyShippedShapeFiles(scratch);
        StartOnScratch(engine, scratch, &pad);
    }
    void Start(const char* level) {
        Go(level);
        engine.RunFrame();
        ASSERT_EQ(LevelName(), level);
        ASSERT_TRUE(RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Active); }));
    }

    Camera* ViewCamera() {
        auto get = MakeMessage<MsgGetCamera>();
        engine.Bus().Broadcast(get);
        return get.camera;
    }
    LevelSplash* Splash() {
        auto get = MakeMessage<MsgGetOverlay>();
        get.type = ObjectType::LevelSplash;
        engine.Bus().Broadcast(get);
        return dynamic_cast<LevelSplash*>(get.overlay);
    }
    // The view follows the frog: the frog's camera, on the frog, over it.
    bool OnTheFrog() {
        Camera* camera = ViewCamera();
        auto* follow = dynamic_cast<TargetCamera*>(camera);
        return follow != nullptr && camera->GetType() == CameraType::Frog && follow->GetTarget() == Player() &&
               std::fabs(camera->m_position.x - Player()->m_position.x) < kOnFrog;
    }
    void Walk(float stick) { pad.leftStickX = static_cast<int16_t>(stick * 32767.0f); }
    // The frog carried to a spot, its camera with it as if it had walked
    // there (a frog out of the view turns a splash camera back at once).
    void Place(const Vector3& at) {
        Player()->SetPosition(at.x, at.y, at.z, Player()->m_position.w);
        Player()->m_velocity = Vector3();
        Camera* camera = ViewCamera();
        camera->m_position.x = at.x;
        camera->m_position.y = at.y;
    }

    // A frog camera this close in x has the frog well inside the view.
    static constexpr float kOnFrog = 150.0f;
    static constexpr int kTwoSeconds = 125;
};

// Beside each level pod in turn the frog sees that pod's card with its
// level's name while the camera flies up to it; out of the pod's radius the
// view is back on the frog within two seconds. The level pods stand so close
// that every spot of the ground but its far left end is within some pod's
// radius, and a pod takes in a frog that walks up to it, so the frog walks
// out of the leftmost pod's radius on its own feet and is carried to the
// open end from the others. There the view stays on the frog.
TEST_F(PodRoute, EachLevelPodShowsItsCardAndTheCameraComesBackToTheFrog) {
    ASSERT_NO_FATAL_FAILURE(Start("Overworld"));
    ASSERT_NE(Splash(), nullptr);
    std::vector<ZepaPod*> pods;
    for (ZepaPod* pod : LiveObjectsOf<ZepaPod>(engine)) {
        if (pod->m_levelPod) pods.push_back(pod);
    }
    ASSERT_GE(pods.size(), 2u);
    std::sort(pods.begin(), pods.end(), [](ZepaPod* a, ZepaPod* b) { return a->m_position.x > b->m_position.x; });
    const LevelState* world = engine.GetGameStateManager().CurrentState();
    ASSERT_NE(world, nullptr);
    const float leftEnd = world->m_centre.x - world->m_width / 2.0f + 50.0f;
    const auto outOfEveryRadius = [&](float x) {
        return std::all_of(pods.begin(), pods.end(), [&](ZepaPod* pod) {
            return std::fabs(pod->m_position.x - x) > pod->m_levelSplashRadius + 20.0f;
        });
    };
    ASSERT_TRUE(outOfEveryRadius(leftEnd)) << leftEnd;
    const std::vector<ZepaPod*> everyPod = LiveObjectsOf<ZepaPod>(engine);
    // Clear of every pod's entrance (a frog within about 170 of a pod walks
    // in), and nearer to this pod than to any other.
    const auto beside = [&](ZepaPod* pod) {
        for (float side : {-220.0f, 220.0f, -190.0f, 190.0f}) {
            const float x = pod->m_position.x + side;
            if (std::all_of(everyPod.begin(), everyPod.end(), [&](ZepaPod* other) {
                    const float away = std::fabs(other->m_position.x - x);
                    return other == pod || (away > 180.0f && away > std::fabs(side));
                })) {
                return x;
            }
        }
        ADD_FAILURE() << "no room beside the pod";
        return pod->m_position.x;
    };

    // A card the level starts with goes first, and the frog comes down from
    // the start pod's throw before it is carried (a frog carried in flight
    // flies on into the pod beside it).
    Place(Vector3(leftEnd, pods.back()->m_position.y + 20.0f, -200.0f));
    ASSERT_TRUE(RunUntil([&] { return !Splash()->m_shown && Splash()->m_owner.Get() == nullptr; }, 300));
    Frames(60);

    for (ZepaPod* pod : pods) {
        SCOPED_TRACE(pod->m_nextLevel);
        const float radius = pod->m_levelSplashRadius;
        ASSERT_GT(radius, 0.0f);
        const bool last = pod == pods.back();
        Place(Vector3(beside(pod), pod->m_position.y + 20.0f, -200.0f));
        ASSERT_TRUE(RunUntil([&] { return Splash()->m_shown && Splash()->m_owner.Get() == pod; }, 60));
        EXPECT_EQ(Splash()->m_levelName, pod->m_nextLevel);
        ASSERT_TRUE(RunUntil([&] { return ViewCamera()->GetType() == CameraType::Transition; }, 10))
            << "the splash camera flies in";
        EXPECT_FALSE(OnTheFrog());
        if (last) {
            // The leftmost pod: walked out of its radius to the left.
            Walk(-1.0f);
            ASSERT_TRUE(RunUntil(
                [&] { return (Player()->m_position.Xyz() - pod->m_position.Xyz()).Length() > radius; }, 600))
                << Player()->m_position.x;
            Walk(0.0f);
        } else {
            Frames(20);
            Place(Vector3(leftEnd, pod->m_position.y + 20.0f, -200.0f));
            engine.RunFrame();
        }
        EXPECT_FALSE(pod->m_splashShown);
        EXPECT_TRUE(RunUntil([&] { return OnTheFrog(); }, kTwoSeconds)) << Player()->m_position.x;
        // The card fades out and is free for the next pod.
        ASSERT_TRUE(RunUntil([&] { return !Splash()->m_shown && Splash()->m_owner.Get() == nullptr; }, 600));
        EXPECT_LT(Splash()->m_alpha, 0.001f);
        EXPECT_TRUE(OnTheFrog());
        EXPECT_EQ(LevelName(), "Overworld");
    }

    // Out of every radius the view stays on the frog.
    ASSERT_TRUE(outOfEveryRadius(Player()->m_position.x)) << Player()->m_position.x;
    int offTheFrog = 0;
    for (int i = 0; i < kTwoSeconds; ++i) {
        engine.RunFrame();
        if (!OnTheFrog()) ++offTheFrog;
    }
    EXPECT_EQ(offTheFrog, 0) << "frames the view was off the frog";
    EXPECT_FALSE(Splash()->m_shown);
}

// A pod whose next level names no level shuts nobody in: entered, it says so
// on the console and opens its door again, and the frog comes back out.
TEST_F(PodRoute, APodThatLeadsToNoLevelLetsTheFrogOutAgain) {
    ASSERT_NO_FATAL_FAILURE(Start("Meadow"));
    ZepaPod* exit = engine.GetGameStateManager().CurrentState()->m_exitPod;
    ASSERT_NE(exit, nullptr);
    exit->m_nextLevel = "Nowhere";
    ScopedConsoleCapture console;
    Place(Vector3(exit->m_position.x - 60.0f, exit->m_position.y, -200.0f));
    ASSERT_TRUE(RunUntil([&] { return !Player()->HasFlag(ObjectFlags::Visible); }, 300)) << "the frog goes in";
    ASSERT_TRUE(RunUntil([&] { return Player()->HasFlag(ObjectFlags::Visible) && Player()->HasFlag(ObjectFlags::Active); },
                         300))
        << "and comes back out";
    EXPECT_TRUE(console.Contains("\"Nowhere\", which is no level"));
    EXPECT_EQ(LevelName(), "Meadow");
    Frames(60);
    EXPECT_EQ(LevelName(), "Meadow");
}

// The card of the pods near a level pod goes with the Overworld: the level
// the frog enters shows none.
TEST_F(PodRoute, TheLevelAPodLeadsToShowsNoCard) {
    ASSERT_NO_FATAL_FAILURE(Start("Overworld"));
    ZepaPod* meadow = nullptr;
    for (ZepaPod* pod : LiveObjectsOf<ZepaPod>(engine)) {
        if (pod->m_levelPod && pod->m_nextLevel == "Meadow") meadow = pod;
    }
    ASSERT_NE(meadow, nullptr);
    Place(Vector3(meadow->m_position.x - 60.0f, meadow->m_position.y, -200.0f));
    ASSERT_TRUE(RunUntil([&] { return Splash()->m_shown; }, 60));
    ASSERT_TRUE(RunUntil([&] { return LevelName() == "Meadow"; }, 400));
    Frames(5);
    EXPECT_FALSE(Splash()->m_shown);
}

}  // namespace
