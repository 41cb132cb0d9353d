#pragma once

#include <cstdint>

#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// Destroys its targets when reached.
class DestroyTrigger : public Trigger {
public:
    explicit DestroyTrigger(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::DestroyTrigger;
    }
};
