#pragma once

#include <cstdint>

#include "objects/Interactable.h"
#include "objects/ObjectType.h"

// A ring that boosts the pelican.
class BoosterRing : public Interactable {
public:
    explicit BoosterRing(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::BoosterRing;
    }
};
