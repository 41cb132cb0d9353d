#pragma once

#include <vector>

#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "logic/ParticleEffectItem.h"

// The burst of a hard landing or hit: particles fly off along the surface
// both ways, rising at most 29 degrees from it.
class ImpactEffect : public ParticleEffectItem {
public:
    ImpactEffect(GameEngine& engine, Interactable* owner) : ParticleEffectItem(engine, LogicItemType::ImpactEffect, owner) {}

    void Emit() override;
    void Update(float dt) override;

    // The surface normal at the contact.
    Vector3 m_normal{};
    // How far along the surface and in depth the particles start, in whole units.
    float m_spread = 0.0f;
    float m_depthSpread = 0.0f;
};
