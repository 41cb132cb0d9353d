#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// A switch the player hits.
// Its base moves up to Trigger when Trigger lands; the kind keeps its place.
class Switch : public BodyBase {
public:
    explicit Switch(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::Switch;
        m_flags = ObjectFlags::kTriggerDefault;
    }

    // The collision shape follows (a circle in the air, a box on the ground) once switches have bodies.
    void SetIsInAir(bool inAir) { m_isInAir = inAir; }

    int32_t m_resetTime = 0;
    bool m_isInAir = false;
};
