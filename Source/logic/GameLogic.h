#pragma once

#include "engine/System.h"
#include "logic/CameraSwitch.h"

// The per-frame game rules: level time and counters, pause, checkpoints,
// character input, timers and lock-on.
class GameLogic : public System {
public:
    explicit GameLogic(GameEngine& engine);

    CameraSwitch& GetCameraSwitch() { return m_cameraSwitch; }

private:
    // Constructed after the logic subscribes, so it listens right after it.
    CameraSwitch m_cameraSwitch;
};
