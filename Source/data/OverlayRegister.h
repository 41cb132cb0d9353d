#pragma once

#include "engine/System.h"

// The overlay screens read from their files.
class OverlayRegister : public System {
public:
    explicit OverlayRegister(GameEngine& engine);
};
