#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "screens/Overlay.h"

// The screen shown while a level loads.
class LoadingScreen : public Overlay {
public:
    explicit LoadingScreen(GameEngine& engine) : Overlay(engine) {
        m_type = ObjectType::LoadingScreen;
    }

    bool m_shown = false;
    float m_scaleSpeed = 0.0f;
    float m_scale = 0.0f;
};
