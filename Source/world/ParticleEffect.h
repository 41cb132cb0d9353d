#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// A standing particle effect.
// Its base moves up to Interactable when Interactable lands; the kind keeps its place.
class ParticleEffect : public BodyBase {
public:
    explicit ParticleEffect(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::ParticleEffect;
        m_flags = ObjectFlags::kInteractableDefault;
    }
};
