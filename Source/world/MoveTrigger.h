#pragma once

#include <cstdint>

#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// Moves its targets when reached.
class MoveTrigger : public Trigger {
public:
    explicit MoveTrigger(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::MoveTrigger;
        m_ignoresTongue = 1;
    }
};
