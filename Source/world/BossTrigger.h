#pragma once

#include <cstdint>

#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// Starts a boss fight when reached.
class BossTrigger : public Trigger {
public:
    explicit BossTrigger(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::BossTrigger;
    }
};
