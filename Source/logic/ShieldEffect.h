#pragma once

#include "logic/ParticleEffectItem.h"

// The glow around a shield.
class ShieldEffect : public ParticleEffectItem {
public:
    ShieldEffect(GameEngine& engine, Interactable* owner)
        : ParticleEffectItem(engine, LogicItemType::ShieldEffect, owner) {}

    float m_radius = 0.0f;
};
