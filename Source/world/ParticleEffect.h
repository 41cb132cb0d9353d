/*
 * Adds only a type tag to Interactable; updating, drawing and destruction are all the inherited
 * ones.
 */
#pragma once

#include <cstdint>

#include "objects/Interactable.h"
#include "objects/ObjectType.h"

// A standing particle effect.
class ParticleEffect : public Interactable {
public:
    explicit ParticleEffect(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::ParticleEffect;
    }
};
