#pragma once

#include "engine/System.h"

// Keeps the cameras and activates the one the game needs.
class CameraSwitch : public System {
public:
    explicit CameraSwitch(GameEngine& engine);
};
