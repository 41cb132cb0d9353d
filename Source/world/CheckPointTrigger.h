#pragma once

#include <cstdint>

#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// Makes a checkpoint when reached.
class CheckPointTrigger : public Trigger {
public:
    explicit CheckPointTrigger(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::CheckPointTrigger;
    }
};
