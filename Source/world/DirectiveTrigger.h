#pragma once

#include <cstdint>

#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// Shows a directive when reached.
class DirectiveTrigger : public Trigger {
public:
    explicit DirectiveTrigger(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::DirectiveTrigger;
    }

    int32_t m_directiveType = 0;
};
