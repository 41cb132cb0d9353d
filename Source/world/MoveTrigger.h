#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// Moves its targets when reached.
// Its base moves up to Trigger when Trigger lands; the kind keeps its place.
class MoveTrigger : public BodyBase {
public:
    explicit MoveTrigger(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::MoveTrigger;
        m_flags = ObjectFlags::kTriggerDefault;
    }
};
