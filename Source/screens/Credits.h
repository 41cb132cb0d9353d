#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "screens/Overlay.h"

// The credits.
class Credits : public Overlay {
public:
    explicit Credits(GameEngine& engine) : Overlay(engine) {
        m_type = ObjectType::Credits;
    }

    float m_startTime = 0.0f;
    float m_inBetweenTime = 0.0f;
};
