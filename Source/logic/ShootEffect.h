#pragma once

#include "logic/ParticleEffectItem.h"

// The cannon shot of a vulture spawner.
class ShootEffect : public ParticleEffectItem {
public:
    ShootEffect(GameEngine& engine, Interactable* owner)
        : ParticleEffectItem(engine, LogicItemType::ShootEffect, owner) {}

    float m_separation = 0.0f;
};
