#pragma once

#include <vector>

#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "logic/ParticleEffectItem.h"

// A ring of touching particles about a shielded owner; it stays until the
// next Emit or a Reset.
class ShieldEffect : public ParticleEffectItem {
public:
    ShieldEffect(GameEngine& engine, Interactable* owner) : ParticleEffectItem(engine, LogicItemType::ShieldEffect, owner) {}

    void Emit() override;

    float m_radius = 0.0f;
    // The radius the object-kind globals give; the owner resizes the ring to
    // its character every frame, and the globals keep theirs.
    float m_storedRadius = 0.0f;
};
