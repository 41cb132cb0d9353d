#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// Bounces what lands on it.
// Its base moves up to Interactable when Interactable lands; the kind keeps its place.
class Trampoline : public BodyBase {
public:
    explicit Trampoline(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::Trampoline;
        m_flags = ObjectFlags::kInteractableDefault | ObjectFlags::Solid;
    }

    bool m_bouncing = false;
    float m_bounceAmplitude = 0.0f;
    float m_bounceFrequency = 0.0f;
    float m_bounceDamping = 0.0f;
    float m_trampolineForce = 0.0f;
};
