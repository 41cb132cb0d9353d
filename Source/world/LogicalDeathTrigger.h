#pragma once

#include <cstdint>

#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// Kills the player when its condition holds.
class LogicalDeathTrigger : public Trigger {
public:
    explicit LogicalDeathTrigger(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::LogicalDeathTrigger;
    }
};
