#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "screens/Overlay.h"

// The main menu.
class MainMenu : public Overlay {
public:
    explicit MainMenu(GameEngine& engine) : Overlay(engine) {
        m_type = ObjectType::MainMenu;
    }
};
