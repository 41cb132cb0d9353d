#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "screens/Overlay.h"

// The heads-up display.
class Hud : public Overlay {
public:
    explicit Hud(GameEngine& engine) : Overlay(engine) {
        m_type = ObjectType::Hud;
    }

    float m_time = 0.0f;
};
