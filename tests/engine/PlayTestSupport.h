#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "data/DataTestSupport.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"
#include "engine/HandPad.h"
#include "engine/Message.h"
#include "engine/Window.h"
#include "logic/GameLogic.h"
#include "logic/GameStateManager.h"
#include "logic/LevelState.h"
#include "physics/RigidBody.h"

// The shipped folders a test plays with, copied into its scratch tree so the
// files the game writes (saves, levels, records) never touch the sources.
inline void CopyShippedFolders(const ScratchTree& scratch, std::initializer_list<const char*> folders) {
    for (const char* folder : folders) {
        std::filesystem::copy(std::string(ZEPALUNE_SOURCE_DIR) + "/" + folder, scratch.Path(folder),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
}

// Every model's shape file, at its place below the scratch root: shape files
// are read from the data root, and a model without its own stands on nothing.
inline void CopyShippedShapeFiles(const ScratchTree& scratch) {
    const std::string source = ZEPALUNE_SOURCE_DIR;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source + "/Assets")) {
        if (entry.path().filename() != "Shape.xml") continue;
        const std::string relative = std::filesystem::relative(entry.path(), source).string();
        std::filesystem::create_directories(std::filesystem::path(scratch.Path(relative)).parent_path());
        std::filesystem::copy_file(entry.path(), scratch.Path(relative), std::filesystem::copy_options::overwrite_existing);
    }
}

// The real engine started on the scratch tree: every frame 16 ms whatever the
// clock says, the pad the test holds (none connected for a null state: the
// keyboard plays), and a small frame the software renderer draws quickly.
inline void StartOnScratch(GameEngine& engine, const ScratchTree& scratch, RawPadState* pad) {
    engine.Init();
    engine.SetFixedFrameDt(0.016f);
    engine.GetWindow().SetPadSource(std::make_unique<HandPad>(pad));
    engine.GetSerializer().SetRootFolder(scratch.Path());
    engine.GetGameStateManager().SetRootFolder(scratch.Path());
    auto small = MakeMessage<MsgSetResolution>();
    small.width = 320;
    small.height = 200;
    engine.Bus().Broadcast(small);
}

// The real engine on the shipped files, every frame 16 ms; nothing of a level
// is read before the first frame.
inline void StartOnShippedFiles(GameEngine& engine) {
    engine.Init();
    engine.SetFixedFrameDt(0.016f);
}

// The same, one frame into the level: the game opens on its title. Call it
// under ASSERT_NO_FATAL_FAILURE.
inline void StartInShippedLevel(GameEngine& engine, const char* level) {
    StartOnShippedFiles(engine);
    auto go = MakeMessage<MsgGoToLevelNamed>();
    go.name = level;
    engine.Bus().Broadcast(go);
    engine.RunFrame();
    ASSERT_NE(engine.GetGameStateManager().CurrentState(), nullptr);
    ASSERT_EQ(engine.GetGameStateManager().CurrentState()->GetName(), level);
}

// The fixture of a play test: the real engine, its scratch tree and the pad
// the test holds, with the ways a test runs the game. The test's SetUp copies
// what it plays with and starts the engine (StartOnScratch).
class PlayFixture : public ::testing::Test {
protected:
    void TearDown() override { engine.Shutdown(); }

    GameLogic& Logic() { return engine.GetGameLogic(); }
    Character* Player() { return Logic().GetCurrentCharacter(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    // Runs frames until the condition holds; false when it never did.
    template <class Condition>
    bool RunUntil(Condition condition, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            engine.RunFrame();
        }
        return condition();
    }
    void Go(const char* level) {
        auto go = MakeMessage<MsgGoToLevelNamed>();
        go.name = level;
        engine.Bus().Broadcast(go);
    }
    // A level change as the game's own menus and pods ask for it, through the
    // loading screen. Call it under ASSERT_NO_FATAL_FAILURE.
    void Load(const char* level) {
        auto find = MakeMessage<MsgFindLevel>();
        find.name = level;
        engine.Bus().Broadcast(find);
        ASSERT_NE(find.level, nullptr) << level;
        auto load = MakeMessage<MsgLoadLevel>();
        load.level = find.level->GetIndex();
        engine.Bus().Broadcast(load);
    }
    std::string LevelName() {
        LevelState* level = engine.GetGameStateManager().CurrentState();
        return level != nullptr ? level->GetName() : std::string();
    }
    // Through the win screen, as a player goes on: Enter every few frames
    // until the next level is in.
    bool ContinueUntil(const char* level, int limit = 900) {
        for (int i = 0; i < limit; ++i) {
            if (LevelName() == level) return true;
            if (i % 10 == 9) {
                SDL_Event event{};
                event.type = SDL_KEYUP;
                event.key.keysym.sym = SDLK_RETURN;
                SDL_PushEvent(&event);
            }
            engine.RunFrame();
        }
        return LevelName() == level;
    }

    ScopedFatalHandler fatal;
    ScratchTree scratch;
    GameEngine engine;
    RawPadState pad{};
};

// Every live object of the kind in the running level, in the object list's
// order.
template <class Kind>
std::vector<Kind*> LiveObjectsOf(GameEngine& engine) {
    auto all = MakeMessage<MsgGetAllObjects>();
    engine.Bus().Broadcast(all);
    std::vector<Kind*> found;
    for (int32_t i = 0; i < all.count; ++i) {
        if (auto* object = dynamic_cast<Kind*>(all.objects[i]); object != nullptr && !object->IsDead()) {
            found.push_back(object);
        }
    }
    return found;
}

// The first of them, or null.
template <class Kind>
Kind* FirstLiveObjectOf(GameEngine& engine) {
    std::vector<Kind*> found = LiveObjectsOf<Kind>(engine);
    return found.empty() ? nullptr : found.front();
}

// A body put somewhere and stopped there, with nothing pushing it on.
inline void HoldAt(RigidBody& body, const Vector3& at) {
    body.SetPosition(at.x, at.y, at.z, body.m_position.w);
    body.m_velocity = Vector3();
    body.ClearAccumulators();
}

// The real engine on a scratch copy of the levels, directives and data, one
// frame into Meadow: the game opens on its title and these tests begin in the
// first level. A test's SetUp calls this one first, then waits for what it needs.
class MeadowPlay : public PlayFixture {
protected:
    void SetUp() override {
        CopyShippedFolders(scratch, {"Assets/Levels", "Assets/Directives", "Data"});
        StartOnScratch(engine, scratch, &pad);
        Go("Meadow");
        engine.RunFrame();
    }
};

// The real engine on a scratch copy of the levels, enemies, models and data,
// as the cases in Hollow play it. Models get their shape files only when the
// case asks (the whole route stands on them). The player slot is emptied
// before the engine shuts down: a case may have switched characters or
// held one by hand.
class HollowPlay : public PlayFixture {
protected:
    explicit HollowPlay(bool shapeFiles = false) : m_shapeFiles(shapeFiles) {}
    void SetUp() override {
        CopyShippedFolders(scratch, {"Assets/Levels", "Assets/Enemies", "Assets/GameObjects", "Data"});
        if (m_shapeFiles) CopyShippedShapeFiles(scratch);
        StartOnScratch(engine, scratch, &pad);
    }
    void TearDown() override {
        *engine.GetGameLogic().GetPlayerSlot() = nullptr;
        PlayFixture::TearDown();
    }
    template <class Kind>
    std::vector<Kind*> All() {
        return LiveObjectsOf<Kind>(engine);
    }
    template <class Kind>
    Kind* First() {
        return FirstLiveObjectOf<Kind>(engine);
    }

private:
    bool m_shapeFiles;
};
