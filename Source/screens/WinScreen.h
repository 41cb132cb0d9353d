#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "screens/Overlay.h"

// The screen of a finished level with its medals.
class WinScreen : public Overlay {
public:
    explicit WinScreen(GameEngine& engine) : Overlay(engine) {
        m_type = ObjectType::WinScreen;
    }

    float m_countSpeed = 0.0f;
    float m_inBetweenTime = 0.0f;
    float m_cameraSpeed = 0.0f;
    float m_cameraRotation = 0.0f;
    float m_startTime = 0.0f;
    float m_endCountFrequency = 0.0f;
    float m_endCountAmplitude = 0.0f;
};
