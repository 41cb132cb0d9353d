#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/ArtRegister.h"
#include "data/DataTestSupport.h"
#include "editor/InteractableTool.h"
#include "editor/LevelEditor.h"
#include "editor/Tool.h"
#include "editor/ToolBox.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"
#include "logic/GameStateManager.h"
#include "objects/Interactable.h"
#include "objects/Object.h"
#include "objects/ObjectType.h"
#include "platform/BarLayer.h"
#include "rendering/Graphics.h"
#include "rendering/UIQuad.h"
#include "rendering/WindowReadBack.h"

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
    // A left click with a key held down (Ctrl, Alt ...).
    void ClickWith(uint16_t key) {
        KeyDown(key);
        Frames(1);
        Click(1);
        KeyUp(key);
        Frames(1);
    }
    // Draws with the tool of a "Tools" button: a click at each pixel, then a
    // Ctrl-click that ends the shape; answers the tool's new object.
    Object* DrawWith(const char* button, std::initializer_list<std::array<int, 2>> pixels) {
        constexpr uint16_t kCtrl = 224;
        if (!PressToolButton(button)) return nullptr;
        Object* made = Box().CurrentTool()->CurrentObject();
        for (const std::array<int, 2>& pixel : pixels) {
            MoveMouse(pixel[0], pixel[1]);
            Frames(1);
            Click(1);
        }
        ClickWith(kCtrl);
        return made;
    }
    // One wheel notch (1 up, -1 down) with a key held down.
    void WheelWith(uint16_t key, int notch) {
        KeyDown(key);
        auto wheel = MakeMessage<MsgMouseWheel>();
        wheel.y = notch;
        engine.Bus().Broadcast(wheel);
        Frames(1);
        KeyUp(key);
        Frames(1);
    }
    // A left-button drag from the first pixel through the rest, a frame at
    // each: pressed on the first, released on the last.
    void Drag(std::initializer_list<std::array<int, 2>> path) {
        bool pressed = false;
        for (const std::array<int, 2>& pixel : path) {
            MoveMouse(pixel[0], pixel[1]);
            Frames(1);
            if (!pressed) {
                Press(1);
                Frames(1);
                pressed = true;
            }
        }
        Release(1);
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

// A second run of the game on the level a session saved, in the session's
// scratch tree.
struct Restart {
    explicit Restart(EditorSession& session, const char* level = "Fresh") {
        engine.Init();
        engine.SetFixedFrameDt(0.016f);
        engine.GetArtRegister().SetRoot(session.scratch.Path("Assets"));
        engine.GetArtRegister().Scan();
        engine.GetGameStateManager().SetRootFolder(session.scratch.Path());
        engine.GetSerializer().SetRootFolder(session.scratch.Path());
        engine.GetGameStateManager().ScanLevels();
        auto go = MakeMessage<MsgGoToLevelNamed>();
        go.name = level;
        engine.Bus().Broadcast(go);
        engine.RunFrame();
    }
    ~Restart() { engine.Shutdown(); }
    GameEngine engine;
};

// The art folders copied into the scratch tree, so that the files the tools
// write into a model folder (the shape file the collision tool writes) stay
// there.
inline void UseScratchArt(EditorSession& session) {
    const std::filesystem::path from = std::filesystem::path(ZEPALUNE_SOURCE_DIR) / "Assets/Environment";
    const std::filesystem::path to = session.scratch.Path("Assets/Environment");
    std::filesystem::create_directories(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    session.engine.GetArtRegister().SetRoot(session.scratch.Path("Assets"));
    session.engine.GetArtRegister().Scan();
}

// Draws one frame of the scene and reads the window back.
inline std::vector<uint8_t> DrawAndReadPixels(GameEngine& engine) { return DrawAndReadFrame(engine).pixels; }

// Pixels that differ plainly between two read-backs.
inline int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int count = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24) ++count;
    }
    return count;
}

// A prop tool of the interactable layer with the sections a test names; it
// is made the current tool by message, as the tools bar does.
class ProbeTool : public InteractableTool {
public:
    ProbeTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input, uint32_t flags, const char* mesh)
        : InteractableTool(engine, cursor, input) {
        m_toolPath = "Test/Probe";
        m_objectType = ObjectType::ArtProp;
        m_meshName = mesh;
        m_renderKind = 1;
        m_artCategory = 2;
        m_flags = flags;
    }
};

// The probe tool in a session with the editor open: placed objects are
// dropped, then selected with the probe directly (a click would hand a prop
// to the prop tool).
class ProbeSession {
public:
    enum class Art { Shipped, Scratch };

    ProbeSession(uint32_t flags, const char* mesh, Art art = Art::Shipped) {
        if (art == Art::Scratch) UseScratchArt(session);
        session.OpenEditor();
        Tool* first = session.Box().Tools().front();
        tool = std::make_unique<ProbeTool>(session.engine, first->Cursor(), first->Input(), flags, mesh);
        tool->Setup();
    }
    ~ProbeSession() {
        // The tool box must not be left holding the probe.
        auto back = MakeMessage<MsgSetCurrentTool>();
        back.tool = session.Box().Tools().front();
        session.engine.Bus().Broadcast(back);
        tool.reset();
    }

    // Places a prop at a window pixel and selects it with the probe.
    Interactable* PlaceAndSelect(int x, int y) {
        auto current = MakeMessage<MsgSetCurrentTool>();
        current.tool = tool.get();
        session.engine.Bus().Broadcast(current);
        tool->Init();
        auto* prop = dynamic_cast<Interactable*>(tool->CurrentObject());
        EXPECT_NE(prop, nullptr);
        session.CursorAt(x, y);
        session.Click(1);
        EXPECT_FALSE(tool->IsPlacing());
        tool->Select(prop);
        session.Frames(1);
        return prop;
    }
    bool Press(const char* button) { return bars::PressButton(tool->Bars()[2]->GetBar(), button); }
    bool Shown(int bar, const char* name) {
        bars::EntryInfo info;
        return bars::GetEntry(tool->Bars()[static_cast<std::size_t>(bar)]->GetBar(), name, info) && info.visible;
    }

    EditorSession session;
    std::unique_ptr<ProbeTool> tool;
};

// One drawn frame of the editor, read back from the window, with its rows
// counted from the window's bottom, the way the world's y runs.
struct EditorPicture : WindowFrame {
    const uint8_t* FromBottom(int x, int y) const { return At(x, height - 1 - y); }
    // The pixel stands plainly apart from the other picture's.
    bool Differs(const EditorPicture& other, int x, int y) const {
        const uint8_t* a = FromBottom(x, y);
        const uint8_t* b = other.FromBottom(x, y);
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
    }
};

// The pixels of one colour that one picture has and the other not (rows
// counted from the bottom), with their bounds and the sum of their columns.
struct Marks {
    int count = 0;
    int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
    double sumX = 0.0;
    std::vector<std::pair<int, int>> points;
};

template <class Colour>
Marks MarksOnlyIn(const EditorPicture& with, const EditorPicture& without, Colour isColour) {
    Marks marks;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            if (!isColour(with.FromBottom(x, y)) || !with.Differs(without, x, y)) continue;
            ++marks.count;
            marks.left = std::min(marks.left, x);
            marks.right = std::max(marks.right, x);
            marks.bottom = std::min(marks.bottom, y);
            marks.top = std::max(marks.top, y);
            marks.sumX += x;
            marks.points.emplace_back(x, y);
        }
    }
    return marks;
}

inline EditorPicture DrawEditorPicture(GameEngine& engine) {
    // The screens' pictures (the level's loading cover among them) would
    // lie over the editor drawing.
    for (UIQuad* quad = engine.GetGraphics().UiQuadHead(); quad != nullptr; quad = quad->m_next) quad->m_visible = false;
    EditorPicture picture;
    static_cast<WindowFrame&>(picture) = DrawAndReadFrame(engine);
    return picture;
}

// An object of a kind placed under the editor cursor at the window pixel
// (X, Y), and the size of a world unit in pixels there.
template <int X, int Y>
class CursorPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        session.OpenEditor();
        const Vector4 below = session.CursorAt(kX, kY + 100);
        at = session.CursorAt(kX, kY);
        ASSERT_GT(at.y - below.y, 0.0f);
        pixelsPerUnit = 100.0f / (at.y - below.y);
    }
    template <class T>
    T* Make(int32_t type) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = type;
        session.engine.Bus().Broadcast(create);
        auto* made = dynamic_cast<T*>(create.object);
        EXPECT_NE(made, nullptr);
        if (made == nullptr) return nullptr;
        made->SetPosition(at.x, at.y, at.z, 0.0f);
        made->SetVisible(true);
        return made;
    }
    // The row from the bottom of the window pixel row kY.
    int Row(const EditorPicture& picture) const { return picture.height - 1 - kY; }

    static constexpr int kX = X;
    static constexpr int kY = Y;
    EditorSession session;
    Vector4 at;
    float pixelsPerUnit = 0.0f;
};
