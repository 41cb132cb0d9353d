#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// One end of a portal tunnel; the sign of its direction picks its side.
// Its base moves up to Trigger when Trigger lands; the kind keeps its place.
class Portal : public BodyBase {
public:
    explicit Portal(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::Portal;
        m_flags = ObjectFlags::kTriggerDefault;
    }

    float m_portalDirection = 0.0f;
};
