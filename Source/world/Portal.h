#pragma once

#include <cstdint>

#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// One end of a portal tunnel; the sign of its direction picks its side.
class Portal : public Trigger {
public:
    explicit Portal(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::Portal;
        m_mode = TriggerMode::Contact;
    }

    float m_portalDirection = 0.0f;
};
