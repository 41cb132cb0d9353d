#pragma once

#include "engine/System.h"

// The particle textures, found by name.
class ParticleRegister : public System {
public:
    explicit ParticleRegister(GameEngine& engine);
};
