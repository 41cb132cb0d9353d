#pragma once

#include <vector>

#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "logic/ParticleEffectItem.h"

// The spirit a dying character gives off: while it runs, a particle at each
// emission point every period, all drawn toward the attractor.
class DeathSpiritEffect : public ParticleEffectItem {
public:
    DeathSpiritEffect(GameEngine& engine, Interactable* owner) : ParticleEffectItem(engine, LogicItemType::DeathSpiritEffect, owner) {}

    void Update(float dt) override;
    // Also restarts the clock.
    void Reset() override;

    float m_attractionForce = 0.0f;
    // Milliseconds; 0 or less emits nothing.
    int32_t m_period = 0;
    Vector4 m_ownColor{};
    Vector3 m_ownSize{};
    Vector3 m_attractorOffset{};
    std::vector<Vector3> m_emissionPoints;
};
