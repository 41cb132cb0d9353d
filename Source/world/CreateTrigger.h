#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// Creates its targets when reached.
// Its base moves up to Trigger when Trigger lands; the kind keeps its place.
class CreateTrigger : public BodyBase {
public:
    explicit CreateTrigger(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::CreateTrigger;
        m_flags = ObjectFlags::kTriggerDefault;
    }
};
