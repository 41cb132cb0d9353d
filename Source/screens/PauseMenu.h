#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "screens/Overlay.h"

// The pause menu.
class PauseMenu : public Overlay {
public:
    explicit PauseMenu(GameEngine& engine) : Overlay(engine) {
        m_type = ObjectType::PauseMenu;
    }

    float m_topFrameDistance = 0.0f;
    float m_topFrameSpeed = 0.0f;
};
