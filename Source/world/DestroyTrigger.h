#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// Destroys its targets when reached.
// Its base moves up to Trigger when Trigger lands; the kind keeps its place.
class DestroyTrigger : public BodyBase {
public:
    explicit DestroyTrigger(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::DestroyTrigger;
        m_flags = ObjectFlags::kTriggerDefault;
    }
};
