#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Pole.h"

// The frog swings on it.
class SwingerPole : public Pole {
public:
    explicit SwingerPole(GameEngine& engine) : Pole(engine) {
        m_type = ObjectType::SwingerPole;
    }

    float m_maxTongueLength = 0.0f;
};
