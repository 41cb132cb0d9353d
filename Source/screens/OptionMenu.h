#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "screens/Overlay.h"

// The option menu with its own mute switch.
class OptionMenu : public Overlay {
public:
    explicit OptionMenu(GameEngine& engine) : Overlay(engine) {
        m_type = ObjectType::OptionMenu;
    }

    bool m_muted = false;
};
