#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "characters/Frog.h"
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
#include "world/Tiger.h"
#include "world/Vulture.h"
#include "world/VultureSpawner.h"
#include "world/ZepaPod.h"

namespace {

// The real engine in Hollow, played from its pod to its exit by a pad the
// test holds, as a player would.
class HollowRoute : public ::testing::Test {
protected:
    void SetUp() override {
        CopyShippedFolders(scratch, {"Assets/Levels", "Assets/Enemies", "Assets/GameObjects", "Data"});
        CopyShippedShapeFiles(scratch);
        StartOnScratch(engine, scratch, &pad);
    }
    void TearDown() override { engine.Shutdown(); }

    GameLogic& Logic() { return engine.GetGameLogic(); }
    Character* Player() { return Logic().GetCurrentCharacter(); }
    std::string LevelName() {
        LevelState* level = engine.GetGameStateManager().CurrentState();
        return level != nullptr ? level->GetName() : std::string();
    }
    template <class Kind>
    Kind* First() {
        auto all = MakeMessage<MsgGetAllObjects>();
        engine.Bus().Broadcast(all);
        for (int32_t i = 0; i < all.count; ++i) {
            if (auto* object = dynamic_cast<Kind*>(all.objects[i]); object != nullptr && !object->IsDead()) return object;
        }
        return nullptr;
    }

    struct Threat {
        const Object* object;
        float x;
        bool walker;
    };
    std::vector<Threat> GroundThreats() {
        std::vector<Threat> xs;
        auto all = MakeMessage<MsgGetAllObjects>();
        engine.Bus().Broadcast(all);
        for (int32_t i = 0; i < all.count; ++i) {
            Object* object = all.objects[i];
            if (object == nullptr || object->IsDead() || !object->HasFlag(ObjectFlags::Visible)) continue;
            const int32_t type = object->GetType();
            if (type == ObjectType::Snail || type == ObjectType::Tiger || type == ObjectType::DeathTrigger) {
                xs.push_back({object, object->m_position.x, type != ObjectType::DeathTrigger});
            }
        }
        return xs;
    }

    std::vector<Vulture*> Vultures() {
        std::vector<Vulture*> found;
        auto all = MakeMessage<MsgGetAllObjects>();
        engine.Bus().Broadcast(all);
        for (int32_t i = 0; i < all.count; ++i) {
            auto* vulture = dynamic_cast<Vulture*>(all.objects[i]);
            if (vulture != nullptr && !vulture->IsDead()) found.push_back(vulture);
        }
        return found;
    }

    bool VultureNear(float x) {
        for (Vulture* vulture : Vultures()) {
            const float ahead = vulture->m_position.x - x;
            if (ahead > -150.0f && ahead < 450.0f) return true;
        }
        return false;
    }

    ScopedFatalHandler fatal;
    ScratchTree scratch;
    GameEngine engine;
    RawPadState pad{};
};

TEST_F(HollowRoute, TheFrogCrossesFromItsPodToTheExitPastEveryHazard) {
    engine.RunFrame();
    auto go = MakeMessage<MsgGoToLevelNamed>();
    go.name = "Hollow";
    engine.Bus().Broadcast(go);
    engine.RunFrame();
    ASSERT_EQ(LevelName(), "Hollow");
    for (int i = 0; i < 600 && !(Logic().IsLevelStarted() && Player() != nullptr); ++i) engine.RunFrame();
    auto* frog = dynamic_cast<Frog*>(Player());
    ASSERT_NE(frog, nullptr);
    int deaths = 0;
    bool inExit = false;
    bool metTiger = false;
    bool cannonWoke = false;
    std::map<const Object*, float> previous;
    for (int frame = 0; frame < 3000; ++frame) {
        pad = RawPadState{};
        // As a player plays it: the spike is jumped over high; an enemy on the
        // ground ahead that walks away is waited for, and one coming back is
        // jumped over high; elsewhere the frog hops on low.
        int move = 1;  // 0 wait, 1 hop, 2 high jump
        for (const Threat& threat : GroundThreats()) {
            const float ahead = threat.x - frog->m_position.x;
            if (ahead < -30.0f || ahead > 300.0f) continue;
            const float speed = threat.x - previous[threat.object];
            if (!threat.walker) {
                // Before the spike, a vulture flying in is let by first.
                if (VultureNear(frog->m_position.x)) {
                    if (ahead < 320.0f) move = 0;
                } else if (ahead < 220.0f) {
                    move = 2;
                }
            } else if (speed < -0.5f) {
                if (ahead < 230.0f) move = 2;
            } else if (ahead < 260.0f && move != 2) {
                move = 0;
            }
        }
        for (const Threat& threat : GroundThreats()) previous[threat.object] = threat.x;

        pad.leftStickX = static_cast<int16_t>(move == 0 ? 0 : move == 1 ? 30000 : 22000);
        pad.leftStickY = static_cast<int16_t>(move == 2 ? 22000 : 0);
        if (Tiger* tiger = First<Tiger>(); tiger != nullptr && std::fabs(tiger->m_position.x - frog->m_position.x) < 60.0f) {
            metTiger = true;
        }
        if (VultureSpawner* cannon = First<VultureSpawner>(); cannon != nullptr && cannon->m_vulturesFired > 0) {
            cannonWoke = true;
        }
        engine.RunFrame();
        // Leaving the level kills the frog: read nothing of it from then on.
        if (LevelName() != "Hollow") break;
        if (Logic().IsDeathPause()) ++deaths;
        ASSERT_EQ(deaths, 0) << "the frog died at " << frog->m_position.x << ", " << frog->m_position.y
                             << " in frame " << frame;
        if (frog->m_inPod && frog->m_position.x > 400.0f) inExit = true;
        // Through the win screen as a player goes on.
        if (inExit && frame % 10 == 9) {
            SDL_Event event{};
            event.type = SDL_KEYUP;
            event.key.keysym.sym = SDLK_RETURN;
            SDL_PushEvent(&event);
        }
    }
    EXPECT_TRUE(inExit) << "the frog went into the exit pod";
    EXPECT_EQ(LevelName(), "Overworld");
    EXPECT_TRUE(metTiger) << "the tiger's path was crossed";
    EXPECT_TRUE(cannonWoke) << "the vulture cannon fired on the way";
    EXPECT_EQ(Logic().Deaths(), 0);
}

}  // namespace
