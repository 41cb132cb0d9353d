#pragma once

#include "engine/System.h"

// The art of every model folder, found by name.
class ArtRegister : public System {
public:
    explicit ArtRegister(GameEngine& engine);
};
