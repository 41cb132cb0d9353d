#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "screens/Overlay.h"

// The splash screen shown at start.
class SplashScreen : public Overlay {
public:
    explicit SplashScreen(GameEngine& engine) : Overlay(engine) {
        m_type = ObjectType::SplashScreen;
    }

    float m_showTime = 3.0f;
};
