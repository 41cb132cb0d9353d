#pragma once

#include <cstdint>

#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// Kills the player on contact.
class DeathTrigger : public Trigger {
public:
    explicit DeathTrigger(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::DeathTrigger;
    }
};
