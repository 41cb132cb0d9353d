#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Pole.h"

// Launches the frog.
class LaunchPole : public Pole {
public:
    explicit LaunchPole(GameEngine& engine) : Pole(engine) {
        m_type = ObjectType::LaunchPole;
    }

    float m_force = 0.0f;
    bool m_onTrigger = false;
};
