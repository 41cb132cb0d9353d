#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// Makes a checkpoint when reached.
// Its base moves up to Trigger when Trigger lands; the kind keeps its place.
class CheckPointTrigger : public BodyBase {
public:
    explicit CheckPointTrigger(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::CheckPointTrigger;
        m_flags = ObjectFlags::kTriggerDefault;
    }
};
