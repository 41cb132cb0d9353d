#pragma once

#include <vector>

#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "logic/ParticleEffectItem.h"

// A burst of Count particles pushed out in random directions of the plane.
class ExplosionEffect : public ParticleEffectItem {
public:
    ExplosionEffect(GameEngine& engine, Interactable* owner) : ParticleEffectItem(engine, LogicItemType::ExplosionEffect, owner) {}

    void Emit() override;
    // Idle again once the last particle died.
    void Update(float dt) override;
};
