#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// Kills the player when its condition holds.
// Its base moves up to Trigger when Trigger lands; the kind keeps its place.
class LogicalDeathTrigger : public BodyBase {
public:
    explicit LogicalDeathTrigger(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::LogicalDeathTrigger;
        m_flags = ObjectFlags::kTriggerDefault;
    }
};
