#pragma once

#include <cstdint>

#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// Creates its targets when reached.
class CreateTrigger : public Trigger {
public:
    explicit CreateTrigger(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::CreateTrigger;
        m_ignoresTongue = 1;
    }
};
