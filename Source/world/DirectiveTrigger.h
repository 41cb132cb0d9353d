#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// Shows a directive when reached.
// Its base moves up to Trigger when Trigger lands; the kind keeps its place.
class DirectiveTrigger : public BodyBase {
public:
    explicit DirectiveTrigger(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::DirectiveTrigger;
        m_flags = ObjectFlags::kTriggerDefault;
    }

    int32_t m_directiveType = 0;
};
