#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/ArtRegister.h"
#include "data/CollectionRegister.h"
#include "data/OverlayRegister.h"
#include "data/ParticleRegister.h"
#include "data/RecordRegister.h"
#include "data/SaveFile.h"
#include "data/Serializer.h"
#include "data/UIRegister.h"
#include "data/WordRegister.h"
#include "editor/LevelEditor.h"
#include "engine/Audio.h"
#include "engine/MessageBus.h"
#include "engine/TweakBar.h"
#include "engine/Window.h"
#include "engine/WorkerPool.h"
#include "logic/GameLogic.h"
#include "logic/GameStateManager.h"
#include "objects/ObjectManager.h"
#include "physics/Physics.h"
#include "rendering/Graphics.h"

// The one object the program builds: it owns the bus, every system and
// register, the worker pool and its own tuning bar; starts them in a fixed
// order, runs the frame loop until asked to quit and shuts down in a fixed
// order.
class GameEngine {
public:
    static constexpr uint32_t kFrameMs = 16;
    static constexpr float kFirstFrameDt = 0.016f;
    static constexpr int kPhaseCount = 9;
    static constexpr const char* kPhaseNames[kPhaseCount] = {
        "window", "audio", "gsm", "phsyics", "objectmanager", "logic", "graphics", "anttweakbar", "frameswap"};

    GameEngine();
    ~GameEngine();
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    // Init, frames until the quit flag is set, Shutdown.
    void Run();

    // The steps of Run, callable one by one so tests can drive frames.
    void Init();
    void RunFrame();
    void Shutdown();

    static void HandleMessage(void* engine, Message& message);
    void AddTweakVariable(msg::AddTweakVar& record);
    void SaveTweakBars();

    MessageBus& Bus() { return m_bus; }
    Audio& GetAudio() { return m_audio; }
    Serializer& GetSerializer() { return m_serializer; }
    Window& GetWindow() { return m_window; }
    SaveFile& GetSaveFile() { return m_saveFile; }
    LevelEditor& GetLevelEditor() { return m_levelEditor; }
    GameStateManager& GetGameStateManager() { return m_gameStateManager; }
    Physics& GetPhysics() { return m_physics; }
    Graphics& GetGraphics() { return m_graphics; }
    ArtRegister& GetArtRegister() { return m_artRegister; }
    CollectionRegister& GetCollectionRegister() { return m_collectionRegister; }
    UIRegister& GetUIRegister() { return m_uiRegister; }
    OverlayRegister& GetOverlayRegister() { return m_overlayRegister; }
    RecordRegister& GetRecordRegister() { return m_recordRegister; }
    ParticleRegister& GetParticleRegister() { return m_particleRegister; }
    WordRegister& GetWordRegister() { return m_wordRegister; }
    GameLogic& GetGameLogic() { return m_gameLogic; }
    ObjectManager& GetObjectManager() { return m_objectManager; }
    WorkerPool& GetWorkerPool() { return m_workerPool; }
    TweakBar& GetTweakBar() { return m_tweakBar; }

    bool QuitRequested() const { return m_quit; }
    bool EditMode() const { return m_editMode; }
    bool LargeWindow() const { return m_largeWindow; }
    float Dt() const { return m_dt; }
    // Gives every frame this dt and skips the frame-cap sleep, so a test that
    // counts frames sees the same game whatever the machine's load. 0 goes
    // back to the measured frame time.
    void SetFixedFrameDt(float dt) {
        m_fixedDt = dt;
        if (dt > 0.0f) m_dt = dt;
    }

    // Records the names of the systems in the order Init and Shutdown reach
    // them ("Init Window", ...), for tests of the start-up order.
    void SetTrace(std::vector<std::string>* trace) { m_trace = trace; }

private:
    void HandleEngineMessage(Message& message);
    void HandleKeyDown(uint16_t key);
    void ToggleEditor();
    void InitSystem(System& system, const char* name);
    void ShutdownSystem(System& system, const char* name);
    void Trace(const std::string& line);
    static void CheckGlError(int number);

    MessageBus m_bus;
    Audio m_audio;
    Serializer m_serializer;
    Window m_window;
    SaveFile m_saveFile;
    LevelEditor m_levelEditor;
    GameStateManager m_gameStateManager;
    Physics m_physics;
    Graphics m_graphics;
    ArtRegister m_artRegister;
    CollectionRegister m_collectionRegister;
    UIRegister m_uiRegister;
    OverlayRegister m_overlayRegister;
    RecordRegister m_recordRegister;
    ParticleRegister m_particleRegister;
    WordRegister m_wordRegister;
    GameLogic m_gameLogic;
    ObjectManager m_objectManager;
    WorkerPool m_workerPool;
    bool m_quit = false;
    bool m_editMode = false;
    bool m_largeWindow = false;
    bool m_leftAltHeld = false;
    TweakBar m_tweakBar;

    bool m_initialised = false;
    bool m_sdlStarted = false;
    float m_dt = kFirstFrameDt;
    float m_fixedDt = 0.0f;
    uint32_t m_reportClock = 0;
    int m_frameCount = 0;
    std::vector<std::string>* m_trace = nullptr;
};
