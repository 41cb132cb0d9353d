#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/DataTestSupport.h"
#include "editor/LevelEditor.h"
#include "editor/Tool.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"
#include "logic/GameStateManager.h"
#include "objects/Object.h"
#include "platform/BarLayer.h"

// The running game on a fresh level of a scratch tree, driven by key and
// mouse messages as a player drives it. Every frame takes the same fixed dt,
// so a run counts frames, never wall-clock time.
class EditorSession {
public:
    static constexpr uint16_t kBackquote = 96;

    explicit EditorSession(const char* level = "Fresh") {
        // The tests share one display, and its pointer rests inside every
        // full-screen test window: each window that closes over this one
        // hands it the pointer as a motion, which would move the cursor the
        // session steers. Only the motions the session makes (posted on the
        // bus, or pushed with no window) reach the game.
        SDL_GetEventFilter(&m_keptFilter, &m_keptFilterData);
        SDL_SetEventFilter(&EditorSession::DropWindowPointer, nullptr);
        std::filesystem::create_directories(scratch.Path("Assets/Levels"));
        std::filesystem::copy_file(std::string(ZEPALUNE_SOURCE_DIR) + "/Assets/Levels/LevelTemplate.txt",
                                   scratch.Path("Assets/Levels/LevelTemplate.txt"));
        engine.Init();
        engine.SetFixedFrameDt(0.016f);
        // The game opens on its title; a session begins in the first level.
        auto first = MakeMessage<MsgGoToLevelNamed>();
        first.name = "Meadow";
        engine.Bus().Broadcast(first);
        engine.RunFrame();
        engine.GetGameStateManager().SetRootFolder(scratch.Path());
        engine.GetSerializer().SetRootFolder(scratch.Path());
        auto create = MakeMessage<MsgCreateLevel>();
        create.name = level;
        engine.Bus().Broadcast(create);
        EXPECT_NE(create.level, nullptr);
        auto go = MakeMessage<MsgGoToLevelNamed>();
        go.name = level;
        engine.Bus().Broadcast(go);
        engine.RunFrame();
    }
    ~EditorSession() {
        engine.Shutdown();
        SDL_SetEventFilter(m_keptFilter, m_keptFilterData);
    }

    LevelEditor& Editor() { return engine.GetLevelEditor(); }
    ToolBox& Box() { return engine.GetLevelEditor().GetToolBox(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    void KeyDown(uint16_t key) {
        auto down = MakeMessage<MsgKeyDown>();
        down.key = key;
        engine.Bus().Broadcast(down);
    }
    void KeyUp(uint16_t key) {
        auto up = MakeMessage<MsgKeyUp>();
        up.key = key;
        engine.Bus().Broadcast(up);
    }
    // A key pressed and released over one frame.
    void Tap(uint16_t key) {
        KeyDown(key);
        Frames(1);
        KeyUp(key);
        Frames(1);
    }
    void OpenEditor() {
        KeyDown(kBackquote);
        KeyUp(kBackquote);
        Frames(1);
    }
    void MoveMouse(int x, int y) {
        auto motion = MakeMessage<MsgMouseMotion>();
        motion.x = x;
        motion.y = y;
        motion.dx = x - m_mouseX;
        motion.dy = y - m_mouseY;
        m_mouseX = x;
        m_mouseY = y;
        engine.Bus().Broadcast(motion);
    }
    void Press(int button) {
        auto down = MakeMessage<MsgMouseButtonDown>();
        down.button = button;
        down.x = m_mouseX;
        down.y = m_mouseY;
        engine.Bus().Broadcast(down);
    }
    void Release(int button) {
        auto up = MakeMessage<MsgMouseButtonUp>();
        up.button = button;
        up.x = m_mouseX;
        up.y = m_mouseY;
        engine.Bus().Broadcast(up);
    }
    void Click(int button) {
        Press(button);
        Frames(1);
        Release(button);
        Frames(1);
    }
    // The editor cursor over a window pixel.
    Vector4 CursorAt(int x, int y) {
        MoveMouse(x, y);
        Frames(1);
        return Editor().Cursor();
    }
    // Wheel notches toward the player, a frame each: the flat view backs away.
    void ZoomOut(int notches) {
        for (int i = 0; i < notches; ++i) {
            auto wheel = MakeMessage<MsgMouseWheel>();
            wheel.y = -1;
            engine.Bus().Broadcast(wheel);
            Frames(1);
        }
    }
    bool PressToolButton(const char* label) { return bars::PressButton(Editor().Bars()[0]->GetBar(), label); }

    std::vector<Object*> LiveOfType(int32_t type) {
        auto all = MakeMessage<MsgGetAllObjects>();
        engine.Bus().Broadcast(all);
        std::vector<Object*> found;
        for (int32_t i = 0; i < all.count; ++i) {
            if (!all.objects[i]->IsDead() && all.objects[i]->GetType() == type) found.push_back(all.objects[i]);
        }
        return found;
    }

    ScopedFatalHandler fatal;
    ScratchTree scratch;
    GameEngine engine;

private:
    static int SDLCALL DropWindowPointer(void*, SDL_Event* event) {
        switch (event->type) {
            case SDL_MOUSEMOTION: return event->motion.windowID == 0 ? 1 : 0;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: return event->button.windowID == 0 ? 1 : 0;
            case SDL_MOUSEWHEEL: return event->wheel.windowID == 0 ? 1 : 0;
            default: return 1;
        }
    }

    SDL_EventFilter m_keptFilter = nullptr;
    void* m_keptFilterData = nullptr;
    int m_mouseX = 0;
    int m_mouseY = 0;
};
