#pragma once

#include <vector>

#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "logic/ParticleEffectItem.h"

// The burst an enemy makes when it dies: a fan within 29 degrees of its direction.
class SplashEffect : public ParticleEffectItem {
public:
    SplashEffect(GameEngine& engine, Interactable* owner) : ParticleEffectItem(engine, LogicItemType::SplashEffect, owner) {}

    void Emit() override;
    void Update(float dt) override;

    Vector3 m_direction{};
};
