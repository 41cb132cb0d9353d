#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Pole.h"

// Spins the frog around it.
class RotatorPole : public Pole {
public:
    explicit RotatorPole(GameEngine& engine) : Pole(engine) {
        m_type = ObjectType::RotatorPole;
    }

    float m_radius = 0.0f;
    bool m_rotationDirection = false;
};
