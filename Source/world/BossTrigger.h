#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// Starts a boss fight when reached.
// Its base moves up to Trigger when Trigger lands; the kind keeps its place.
class BossTrigger : public BodyBase {
public:
    explicit BossTrigger(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::BossTrigger;
        m_flags = ObjectFlags::kTriggerDefault;
    }
};
