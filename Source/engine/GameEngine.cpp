/*
 * Starts the game's systems, runs the frames and handles the messages meant for the engine itself.
 * Run calls Init, then RunFrame until m_quit is set, then Shutdown; each frame hands the systems
 * m_dt, which was settled at the end of the frame before. Input comes back through the bus:
 * HandleMessage forwards to HandleEngineMessage, which may change m_quit, m_editMode or
 * m_largeWindow, and the frame loop and later queries read those flags. Settings go out as
 * broadcasts, and a new resolution also returns to the engine's own handler.
 */
#include "engine/GameEngine.h"

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "physics/DebugShapes.h"
#include "platform/AtomicFile.h"
#include "platform/BarLayer.h"
#include "platform/Display.h"
#include "platform/Fatal.h"

namespace {

// These equal SDL keycodes cut to 16 bits: F1 is 0x4000003A in SDL, which leaves 0x3A, or 58,
// while backquote and digit 1 keep their ASCII codes. A new key needs its value in the same form.
constexpr uint16_t kKeyBackquote = 96;
constexpr uint16_t kKeyDigit1 = 49;
constexpr uint16_t kKeyF1 = 58;
constexpr uint16_t kKeyF2 = 59;
constexpr uint16_t kKeyF4 = 61;
constexpr uint16_t kKeyLeftAlt = 226;

constexpr int kSmallWidth = 1170;
constexpr int kSmallHeight = 760;
constexpr int kLargeWidth = 1920;
constexpr int kLargeHeight = 1080;

// The renderer's debug primitives as the physics draws its shapes with them.
DebugShapes::Primitives RendererPrimitives() {
    // The drawing lambdas unpack the vectors and reorder the arguments: DrawCircle takes the width
    // before the radii, DrawBox takes it last.
    DebugShapes::Primitives primitives;
    primitives.line = [](Graphics& graphics, const Vector3& from, const Vector3& to, float width,
                         const Vector4& colour) {
        graphics.DrawLine(from.x, from.y, from.z, to.x, to.y, to.z, width, colour.x, colour.y, colour.z, colour.w);
    };
    primitives.arrow = [](Graphics& graphics, const Vector3& from, const Vector3& to, float width,
                          const Vector4& colour) {
        graphics.DrawArrow(from.x, from.y, from.z, to.x, to.y, to.z, width, colour.x, colour.y, colour.z, colour.w);
    };
    primitives.circle = [](Graphics& graphics, const Vector3& centre, float radiusX, float radiusY, float width,
                           const Vector4& colour) {
        graphics.DrawCircle(centre.x, centre.y, centre.z, width, radiusX, radiusY, colour.x, colour.y, colour.z,
                            colour.w);
    };
    primitives.box = [](Graphics& graphics, float halfWidth, float halfHeight, float degrees, const Vector3& centre,
                        const Vector4& colour, float width) {
        graphics.DrawBox(halfWidth, halfHeight, degrees, centre.x, centre.y, centre.z, colour.x, colour.y, colour.z,
                         colour.w, width);
    };
    primitives.cameraPosition = [](Graphics& graphics) {
        // A query over the bus: a listener fills in the record during the broadcast, so the
        // position can be read straight after it.
        auto camera = MakeMessage<MsgGetCameraPosition>();
        graphics.Engine().Bus().Broadcast(camera);
        return Vector3(camera.x, camera.y, camera.z);
    };
    return primitives;
}

}  // namespace

// Lets code that has only a forward declaration of GameEngine reach the bus.
MessageBus& EngineBus(GameEngine& engine) { return engine.Bus(); }

// Each system gets a reference to an engine still under construction. Members are built in
// declaration order, the bus first, so a system's constructor may use the bus but no system
// declared after its own. Destruction runs backwards, so the bus outlives them all.
GameEngine::GameEngine()
    : m_audio(*this),
      m_serializer(*this),
      m_window(*this),
      m_saveFile(*this),
      m_levelEditor(*this),
      m_gameStateManager(*this),
      m_physics(*this),
      m_graphics(*this),
      m_artRegister(*this),
      m_collectionRegister(*this),
      m_uiRegister(*this),
      m_overlayRegister(*this),
      m_recordRegister(*this),
      m_particleRegister(*this),
      m_wordRegister(*this),
      m_gameLogic(*this),
      m_objectManager(*this) {
    DebugShapes::SetPrimitives(RendererPrimitives());
    // The pool and the engine listen last.
    m_bus.Subscribe(&m_workerPool, &WorkerPool::OnMessage);
    m_bus.Subscribe(this, &GameEngine::HandleMessage);
}

// The body runs before the members are destroyed, so the engine is off the bus before its systems
// go. It does not call Shutdown; that is left to Run or whoever drives the steps.
GameEngine::~GameEngine() { m_bus.Unsubscribe(this); }

void GameEngine::Trace(const std::string& line) {
    if (m_trace != nullptr) m_trace->push_back(line);
}

void GameEngine::InitSystem(System& system, const char* name) {
    // Traced before the call, so if a system fails to start, the last entry names it.
    Trace(std::string("Init ") + name);
    system.Init();
}

void GameEngine::ShutdownSystem(System& system, const char* name) {
    Trace(std::string("Shutdown ") + name);
    system.Shutdown();
}

void GameEngine::Init() {
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0) {
        FatalError("Failed to initialize SDL. Game will now terminate.", "SDL Error");
    }
    m_sdlStarted = true;
    if (IMG_Init(IMG_INIT_PNG) != IMG_INIT_PNG) {
        FatalError("Can't load PNG's on this computer. Game will now terminate.", "SDL Error");
    }
    bars::Init();
    m_tweakBar.SetBar(bars::NewBar("Engine"), "Engine");
    m_workerPool.Create();
    // A write cut short by an earlier run leaves its temporary file behind.
    RemoveStaleTemporaries("Data");
    RemoveStaleTemporaries("Assets");

    InitSystem(m_window, "Window");
    InitSystem(m_audio, "Audio");
    InitSystem(m_saveFile, "SaveFile");
    InitSystem(m_graphics, "Graphics");
    InitSystem(m_artRegister, "ArtRegister");
    InitSystem(m_uiRegister, "UIRegister");
    InitSystem(m_physics, "Physics");
    InitSystem(m_objectManager, "ObjectManager");
    InitSystem(m_gameLogic, "GameLogic");
    InitSystem(m_gameStateManager, "GameStateManager");
    InitSystem(m_collectionRegister, "CollectionRegister");
    InitSystem(m_overlayRegister, "OverlayRegister");
    InitSystem(m_recordRegister, "RecordRegister");
    InitSystem(m_particleRegister, "ParticleRegister");
    InitSystem(m_wordRegister, "WordRegister");
    InitSystem(m_levelEditor, "LevelEditor");

    bars::WindowSize(kSmallWidth, kSmallHeight);

    auto debugDraw = MakeMessage<MsgSetDebugDraw>();
    // One flag serves both purposes: debug drawing is on exactly when the large window is chosen,
    // here and on F1.
    debugDraw.on = m_largeWindow;
    m_bus.Broadcast(debugDraw);

    auto readBar = MakeMessage<MsgReadTweakBar>();
    readBar.bar = &m_tweakBar;
    m_bus.Broadcast(readBar);

    // The engine hears this broadcast too and passes the screen size to the bars, replacing the
    // small size set above. m_largeWindow stays as it was, so from its initial false the first F1
    // selects 1920 by 1080.
    const ScreenSize screen = PrimaryScreenSize();
    auto resolution = MakeMessage<MsgSetResolution>();
    resolution.width = screen.width;
    resolution.height = screen.height;
    m_bus.Broadcast(resolution);

    auto fullscreen = MakeMessage<MsgSetFullscreen>();
    m_bus.Broadcast(fullscreen);

    // The y position and Size(1) add up to 730: a size of 200 gives y 530.
    m_tweakBar.SetPosition(10, 730 - m_tweakBar.Size(1));
    m_tweakBar.SetVisible(false);

    m_initialised = true;
    // No frame has been measured yet, so the first one gets the fixed dt or a nominal 16 ms.
    m_dt = m_fixedDt > 0.0f ? m_fixedDt : kFirstFrameDt;
    // Taken after start-up, so loading time does not count towards the first frame-rate report.
    m_reportClock = SDL_GetTicks();
    m_frameCount = 0;
}

// The number is a hand-written tag, different for each check in RunFrame, so the message tells
// which check fired. The error found may stem from any GL call since the previous check.
void GameEngine::CheckGlError(int number) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    char text[160];
    std::snprintf(text, sizeof text, "OpenGL error code 0x%x at line %i of %s. Game will now terminate.",
                  static_cast<unsigned>(error), number, "..\\Source\\GameEngine");
    FatalError(text, "OpengGL error");
}

void GameEngine::RunFrame() {
    const uint32_t frameStart = SDL_GetTicks();
    // Ten stamps bound nine phases: phase k lasts from ticks[k] to ticks[k + 1]. The order of the
    // stamps must match kPhaseNames, or the report labels the wrong times.
    uint32_t ticks[kPhaseCount + 1];
    ticks[0] = SDL_GetTicks();

    m_window.Update(m_dt);
    ticks[1] = SDL_GetTicks();
    m_audio.Update(m_dt);
    ticks[2] = SDL_GetTicks();
    m_gameStateManager.Update(m_dt);
    ticks[3] = SDL_GetTicks();
    // The editor takes the place of physics, while objects, logic and graphics still update. Its
    // time is reported under the physics phase.
    if (m_editMode) {
        CheckGlError(100);
        m_levelEditor.Update(m_dt);
        CheckGlError(102);
    } else {
        m_physics.Update(m_dt);
    }
    ticks[4] = SDL_GetTicks();
    CheckGlError(108);
    m_objectManager.Update(m_dt);
    CheckGlError(110);
    ticks[5] = SDL_GetTicks();
    CheckGlError(112);
    m_gameLogic.Update(m_dt);
    CheckGlError(114);
    ticks[6] = SDL_GetTicks();
    m_graphics.Update(m_dt);
    ticks[7] = SDL_GetTicks();
    CheckGlError(118);
    bars::Draw();
    CheckGlError(120);
    ticks[8] = SDL_GetTicks();
    // glGetError returns and clears one flag per call, hence the loop. Anything still set is
    // dropped and cannot trip a check in the next frame.
    while (glGetError() != GL_NO_ERROR) {
    }
    m_window.SwapBuffers();
    ticks[9] = SDL_GetTicks();

    // Cap the frame by sleeping, never by busy waiting.
    uint32_t now = SDL_GetTicks();
    if (m_fixedDt > 0.0f) {
        m_dt = m_fixedDt;
    } else {
        // The unsigned difference stays right when the tick counter wraps.
        while (now - frameStart < kFrameMs) {
            SDL_Delay(1);
            now = SDL_GetTicks();
        }
        // Measured after the sleep, because SDL_Delay may overshoot: 5 ms of work that wakes at 17
        // ms gives 0.017. A 40 ms frame skips the sleep and gives 0.04; there is no upper limit.
        m_dt = static_cast<float>(now - frameStart) / 1000.0f;
    }

    ++m_frameCount;
    // The count covers the time since the last report, which is at least a second, and is not
    // scaled to exactly one. The phase times below belong to this frame alone and are not
    // averages.
    if (now - m_reportClock >= 1000) {
        std::printf("%i fps\n", m_frameCount);
        m_reportClock = now;
        for (int phase = 0; phase < kPhaseCount; ++phase) {
            std::printf("%s lasted %i milliseconds\n", kPhaseNames[phase],
                        static_cast<int>(ticks[phase + 1] - ticks[phase]));
        }
        std::fflush(stdout);
        m_frameCount = 0;
    }
}

// This does not mirror Init: the order is its own, and audio, the save file and the registers get
// no Shutdown call here. SDL goes last, after the systems and SDL_image.
void GameEngine::Shutdown() {
    bars::Terminate();
    ShutdownSystem(m_levelEditor, "LevelEditor");
    ShutdownSystem(m_gameStateManager, "GameStateManager");
    ShutdownSystem(m_gameLogic, "GameLogic");
    ShutdownSystem(m_objectManager, "ObjectManager");
    ShutdownSystem(m_physics, "Physics");
    ShutdownSystem(m_graphics, "Graphics");
    ShutdownSystem(m_window, "Window");
    m_workerPool.Destroy();
    IMG_Quit();
    // The flag keeps a repeated Shutdown from calling SDL_Quit twice.
    if (m_sdlStarted) SDL_Quit();
    m_sdlStarted = false;
    m_initialised = false;
}

// The quit flag is tested between frames, so a frame in which it is set still runs to its end.
// Nothing here clears it again.
void GameEngine::Run() {
    Init();
    while (!m_quit) RunFrame();
    Shutdown();
}

void GameEngine::HandleMessage(void* engine, Message& message) {
    // The cast is valid because the constructor subscribes with a GameEngine pointer.
    static_cast<GameEngine*>(engine)->HandleEngineMessage(message);
}

void GameEngine::ToggleEditor() {
    // Flipped before the broadcast, so a listener that asks for the editor mode already reads the
    // new one.
    m_editMode = !m_editMode;
    auto mode = MakeMessage<MsgSetEditorMode>();
    mode.on = m_editMode;
    m_bus.Broadcast(mode);
    m_gameStateManager.SetEditorFlag(m_editMode);
    m_levelEditor.SetActive(m_editMode);
}

void GameEngine::HandleKeyDown(uint16_t key) {
    switch (key) {
        case kKeyBackquote:
            ToggleEditor();
            break;
        case kKeyDigit1: {
            // The key toggles: it asks for the opposite of the sound's current state.
            auto muted = MakeMessage<MsgSetMuted>();
            muted.on = m_audio.IsMuted() ? 0 : 1;
            m_bus.Broadcast(muted);
            break;
        }
        case kKeyF1: {
            auto resolution = MakeMessage<MsgSetResolution>();
            if (m_largeWindow) {
                m_largeWindow = false;
                resolution.width = kSmallWidth;
                resolution.height = kSmallHeight;
            } else {
                m_largeWindow = true;
                resolution.width = kLargeWidth;
                resolution.height = kLargeHeight;
            }
            m_bus.Broadcast(resolution);
            auto debugDraw = MakeMessage<MsgSetDebugDraw>();
            debugDraw.on = m_largeWindow;
            m_bus.Broadcast(debugDraw);
            break;
        }
        case kKeyF2:
            SaveTweakBars();
            break;
        case kKeyLeftAlt:
            m_leftAltHeld = true;
            break;
        case kKeyF4:
            // F4 quits only while left Alt is down; the flag is set by its key-down message and
            // cleared by its key-up.
            if (m_leftAltHeld) m_quit = true;
            break;
        default:
            break;
    }
}

void GameEngine::HandleEngineMessage(Message& message) {
    switch (message.id) {
        case MsgQuit:
            m_quit = true;
            break;
        case MsgGetDebugDraw:
            // Queries are answered by writing into the sender's own record. The type given to As
            // must match the case, since the id is what tells which record this is.
            As<MsgGetDebugDraw>(message).value = m_largeWindow;
            break;
        case MsgGetEditorMode:
            As<MsgGetEditorMode>(message).value = m_editMode;
            break;
        case MsgKeyDown:
            HandleKeyDown(As<MsgKeyDown>(message).key);
            break;
        case MsgKeyUp:
            if (As<MsgKeyUp>(message).key == kKeyLeftAlt) m_leftAltHeld = false;
            break;
        case MsgToggleEditor:
            ToggleEditor();
            break;
        case MsgSetResolution: {
            auto& m = As<MsgSetResolution>(message);
            bars::WindowSize(m.width, m.height);
            break;
        }
        case MsgAddTweakVar:
            AddTweakVariable(As<MsgAddTweakVar>(message));
            break;
        default:
            break;
    }
}

void GameEngine::SaveTweakBars() {
    auto write = MakeMessage<MsgWriteTweakBar>();
    write.bar = &m_tweakBar;
    m_bus.Broadcast(write);
}

void GameEngine::AddTweakVariable(msg::AddTweakVar& record) {
    // The path holds groups, then a name, split at slashes: "Physics/Ball/Speed" gives the groups
    // Physics and Ball and the name Speed. Without a slash there are no groups, and a null path
    // counts as empty.
    const std::string path = record.path != nullptr ? record.path : "";
    std::vector<std::string> groups;
    std::size_t start = 0;
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
        groups.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    // Names are cut to 127 characters.
    const std::string name = path.substr(start, 127);
    // Four characters are copied and a zero added, so the record's mode needs no terminator.
    char mode[5] = {record.mode[0], record.mode[1], record.mode[2], record.mode[3], 0};

    // The variable arrives as a void pointer, so the sender's type must be the true one; nothing
    // here can check it.
    switch (record.type) {
        case TweakBar::kInt32:
            m_tweakBar.AddInt(name.c_str(), static_cast<int*>(record.variable), mode);
            break;
        case TweakBar::kFloat:
            m_tweakBar.AddFloat(name.c_str(), static_cast<float*>(record.variable), mode);
            m_tweakBar.SetStep(name, 0.1f);
            break;
        case TweakBar::kDouble:
            m_tweakBar.AddDouble(name.c_str(), static_cast<double*>(record.variable), mode);
            break;
        case TweakBar::kBool:
            m_tweakBar.AddBool(name.c_str(), static_cast<bool*>(record.variable), mode);
            break;
        default:
            // An unknown type adds nothing, so the grouping below must be skipped as well.
            return;
    }
    // The variable goes into the innermost group, and each group into the one before it. For
    // Physics and Ball, k = 0 does nothing, then k = 1 puts Speed into Ball and Ball into Physics.
    for (std::size_t k = 0; k < groups.size(); ++k) {
        if (k + 1 == groups.size()) m_tweakBar.SetGroup(name, groups[k]);
        if (k > 0) m_tweakBar.NestGroup(groups[k], groups[k - 1]);
    }
}
