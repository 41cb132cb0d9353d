#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// Kills the player on contact.
// Its base moves up to Trigger when Trigger lands; the kind keeps its place.
class DeathTrigger : public BodyBase {
public:
    explicit DeathTrigger(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::DeathTrigger;
        m_flags = ObjectFlags::kTriggerDefault;
    }
};
