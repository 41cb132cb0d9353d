#pragma once

#include <cstdint>

#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// A switch the player hits.
class Switch : public Trigger {
public:
    explicit Switch(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::Switch;
    }

    // Stores the flag and rebuilds the collision shape: a circle in the air,
    // a box on the ground, either of the switch's size.
    void SetIsInAir(bool inAir);

    int32_t m_resetTime = 0;
    bool m_isInAir = false;
};
