#pragma once

#include "engine/System.h"

// The UI images, found by name.
class UIRegister : public System {
public:
    explicit UIRegister(GameEngine& engine);
};
