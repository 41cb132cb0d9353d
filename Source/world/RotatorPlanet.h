#pragma once

#include <cstdint>

#include "objects/Interactable.h"
#include "objects/ObjectType.h"

// A planet the snake wraps around.
class RotatorPlanet : public Interactable {
public:
    explicit RotatorPlanet(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::RotatorPlanet;
    }
};
