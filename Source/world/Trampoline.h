#pragma once

#include <cstdint>

#include "objects/Interactable.h"
#include "objects/ObjectType.h"

// Bounces what lands on it.
class Trampoline : public Interactable {
public:
    explicit Trampoline(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::Trampoline;
        SetFlag(ObjectFlags::Solid, true);
    }

    bool m_bouncing = false;
    float m_bounceAmplitude = 0.0f;
    float m_bounceFrequency = 0.0f;
    float m_bounceDamping = 0.0f;
    float m_trampolineForce = 0.0f;
};
