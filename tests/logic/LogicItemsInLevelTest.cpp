/*
 * Plays shipped levels in a whole engine to check logic items where physics, game rules and
 * drawing meet. The first test finds Meadow's moving objects by the items they carry, runs drawn
 * frames and then undrawn steps, and compares positions with speed times elapsed time. The second
 * goes back and forth between two levels and compares the pool counts with those taken at the
 * start. GrabFrame also leaves pictures in the build folder.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"
#include "engine/PlayTestSupport.h"
#include "logic/GameLogic.h"
#include "logic/GameStateManager.h"
#include "logic/LineMoverItem.h"
#include "logic/LinePathEffect.h"
#include "logic/LevelState.h"
#include "logic/RotationItem.h"
#include "objects/Interactable.h"
#include "objects/ObjectType.h"
#include "physics/Physics.h"
#include "rendering/Camera.h"

namespace {

// Gives the first live object that carries the kind, or null. Where several carry it, the order of
// LiveObjectsOf decides which one a test gets.
Interactable* FindWithItem(GameEngine& engine, int32_t kind) {
    for (Interactable* object : LiveObjectsOf<Interactable>(engine)) {
        if (object->FindItem(kind) != nullptr) return object;
    }
    return nullptr;
}

// The frame drawn once more into the back buffer, read back, and kept as a
// picture in the build folder.
std::vector<uint8_t> GrabFrame(GameEngine& engine, const std::string& path) {
    // Drawn again because the back buffer's contents are undefined once it has been swapped to the
    // screen.
    engine.GetGraphics().Update(0.016f);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
    // Without a drawable area the result is empty; callers must check for that before comparing
    // frames, as two empty results would be equal.
    if (width <= 0 || height <= 0) return {};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<uint8_t> pixels(rowBytes * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows are packed without padding, so each one takes exactly rowBytes and the row arithmetic
    // below holds.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<uint8_t> topDown(pixels.size());
    for (int row = 0; row < height; ++row) {
        // OpenGL returns the bottom row first and the picture wants the top row first: in a frame
        // 720 rows high, row 0 goes to row 719.
        std::copy_n(&pixels[rowBytes * row], rowBytes, &topDown[rowBytes * (height - 1 - row)]);
    }
    // The surface borrows topDown's memory instead of copying it, so the vector must outlive the
    // surface; SDL_FreeSurface leaves the pixels alone.
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(topDown.data(), width, height, 32,
                                                                  static_cast<int>(rowBytes), SDL_PIXELFORMAT_RGBA32)) {
        IMG_SavePNG(surface, path.c_str());
        SDL_FreeSurface(surface);
    }
    return pixels;
}

void RunFrames(GameEngine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame();
}

// The frame's physics and game rules without its drawing, for long stretches
// of play that software rendering would make slow.
void StepWorld(GameEngine& engine, int frames) {
    for (int i = 0; i < frames; ++i) {
        engine.GetPhysics().Update(0.016f);
        engine.GetGameLogic().Update(0.016f);
    }
}

// Meadow's platform shuttles along its line over the gap, its path shown by
// sparks, its stump swings out and back and its stone bobs; they show in the
// pictures.
TEST(LogicItemsInLevel, MeadowPlatformShuttlesStumpSwingsAndStoneBobs) {
    ScopedFatalHandler fatal;
    GameEngine engine;
    ASSERT_NO_FATAL_FAILURE(StartInShippedLevel(engine, "Meadow"));
    // The items start with the level, once the start pod has opened.
    for (int frame = 0; frame < 600 && !engine.GetGameLogic().IsLevelStarted(); ++frame) engine.RunFrame();
    ASSERT_TRUE(engine.GetGameLogic().IsLevelStarted());

    Interactable* platform = FindWithItem(engine, LogicItemType::LineMover);
    Interactable* stump = FindWithItem(engine, LogicItemType::Rotation);
    ASSERT_NE(platform, nullptr);
    ASSERT_NE(stump, nullptr);
    auto* mover = static_cast<LineMoverItem*>(platform->FindItem(LogicItemType::LineMover));
    auto* path = static_cast<LinePathEffect*>(platform->FindItem(LogicItemType::LinePathEffect));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->m_path, &mover->m_line);
    EXPECT_EQ(path->ParticleCount(), 20) << "a 240-unit line laid every 12 units";
    EXPECT_EQ(mover->m_movementType, MovementType::BackForth);

    Camera look;
    look.m_position = Vector4(2500.0f, 20.0f, 500.0f, 0.0f);
    auto camera = MakeMessage<MsgSetRenderCamera>();
    camera.camera = &look;
    engine.Bus().Broadcast(camera);

    Interactable* stone = FindWithItem(engine, LogicItemType::Levitation);
    ASSERT_NE(stone, nullptr);
    EXPECT_NE(stump->FindItem(LogicItemType::Target), nullptr) << "the stump is a lock-on target";
    const float stoneY = stone->m_position.y;
    const float startX = platform->m_position.x;
    const Vector4 startUp = stump->m_up;
    const std::vector<uint8_t> before = GrabFrame(engine, std::string(ZEPALUNE_BINARY_DIR) + "/LogicItems-0s.png");
    RunFrames(engine, 62);
    const std::vector<uint8_t> after = GrabFrame(engine, std::string(ZEPALUNE_BINARY_DIR) + "/LogicItems-1s.png");
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(before != after) << "the platform moved on screen";
    // 62 frames of 16 ms are 0.992 s, which at 60 units a second gives 59.5 units; the tolerance
    // of 2 covers the difference.
    EXPECT_NEAR(platform->m_position.x - startX, 60.0f, 2.0f) << "one second at 60 units a second";
    EXPECT_NEAR(platform->m_position.y, -60.0f, 0.01f);
    EXPECT_NEAR(platform->m_position.z, -200.0f, 0.01f);
    // The angle between the old and the new up vector. Rounding can push the dot product of two
    // unit vectors just above 1, where acos gives NaN, hence the min; 57.29578 turns radians into
    // degrees.
    const float turned = std::acos(std::min(1.0f, stump->m_up.Xyz().Dot(startUp.Xyz()))) * 57.29578f;
    EXPECT_NEAR(turned, 40.0f, 2.0f) << "a swing of 40 degrees at 40 degrees a second";
    EXPECT_EQ(path->ParticleCount(), 20) << "the path's sparks never expire";
    EXPECT_GT(stone->m_position.y, stoneY + 5.0f) << "a second of pushes up";
    const float stoneTop = stone->m_position.y;

    StepWorld(engine, 62);
    EXPECT_LT(stone->m_position.y, stoneTop - 5.0f) << "and a second of pushes down";
    EXPECT_FLOAT_EQ(stone->m_position.x, 2950.0f);

    // Out to the far end in four seconds, then back in four more.
    int frames = 124;
    // The count starts at 124 because 62 drawn and 62 undrawn frames have already passed on this
    // leg. 240 units at 60 a second take 4 s, or 250 frames; the limit of 400 ends the loop if the
    // mover never turns.
    while (mover->m_direction == 0 && frames < 400) {
        StepWorld(engine, 1);
        ++frames;
    }
    EXPECT_NEAR(frames, 250, 6);
    EXPECT_NEAR(platform->m_position.x, 2620.0f, 2.0f);
    frames = 0;
    while (mover->m_direction == 1 && frames < 400) {
        StepWorld(engine, 1);
        ++frames;
    }
    EXPECT_NEAR(frames, 250, 6);
    EXPECT_NEAR(platform->m_position.x, 2380.0f, 2.0f);

    // The engine was given the address of a local camera. It is declared after the engine and so
    // destroyed before it, which is why the pointer is withdrawn here.
    camera.camera = nullptr;
    engine.Bus().Broadcast(camera);
    engine.Shutdown();
}

// Every item, timer, particle system and behaviour a level borrows goes back
// when its owner dies: after fifty loads the pools stand where one load left
// them.
TEST(LogicItemsInLevel, FiftyLevelLoadsLeaveThePoolsAsFound) {
    ScopedFatalHandler fatal;
    GameEngine engine;
    engine.Init();
    engine.SetFixedFrameDt(0.016f);
    engine.RunFrame();
    GameLogic& logic = engine.GetGameLogic();
    // The broadcast asks for the level and the next frame carries out the change, so the state's
    // name is checked after RunFrame.
    auto go = [&](const char* name) {
        auto message = MakeMessage<MsgGoToLevelNamed>();
        message.name = name;
        engine.Bus().Broadcast(message);
        engine.RunFrame();
        ASSERT_EQ(engine.GetGameStateManager().CurrentState()->GetName(), name);
    };
    // Both levels are loaded once before counting, so the pools have already grown to what either
    // needs. The counts are taken in Meadow, and each round of the loop ends there too, so like is
    // compared with like.
    go("Hollow");
    go("Meadow");
    const std::size_t items = logic.LogicItemCount();
    const std::size_t timers = logic.TimerCount();
    const std::size_t free = logic.ItemPool().FreeCount();
    const std::size_t blocks = logic.ItemPool().BlockCount();
    const std::size_t behaviors = logic.Behaviors().LentCount();
    // Makes sure the level does borrow items; otherwise the comparisons below could pass on zeros.
    EXPECT_GE(items, 2u);
    for (int load = 0; load < 25; ++load) {
        go("Hollow");
        go("Meadow");
    }
    EXPECT_EQ(logic.LogicItemCount(), items);
    EXPECT_EQ(logic.TimerCount(), timers);
    // Free slots and blocks are compared together: an item not given back would show as a missing
    // free slot or, once a block ran out, as an extra block.
    EXPECT_EQ(logic.ItemPool().FreeCount(), free);
    EXPECT_EQ(logic.ItemPool().BlockCount(), blocks);
    EXPECT_EQ(logic.Behaviors().LentCount(), behaviors);
    engine.Shutdown();
}

}  // namespace
