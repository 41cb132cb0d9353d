#pragma once

#include <vector>

#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "logic/ParticleEffectItem.h"

// The cannon shot of a vulture spawner: a ring of shots Separation degrees apart.
class ShootEffect : public ParticleEffectItem {
public:
    ShootEffect(GameEngine& engine, Interactable* owner) : ParticleEffectItem(engine, LogicItemType::ShootEffect, owner) {}

    void Emit() override;
    void Update(float dt) override;

    // Degrees between two shots; 0 or less fires one.
    float m_separation = 0.0f;
};
