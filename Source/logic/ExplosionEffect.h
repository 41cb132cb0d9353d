#pragma once

#include "logic/ParticleEffectItem.h"

// An explosion burst.
class ExplosionEffect : public ParticleEffectItem {
public:
    ExplosionEffect(GameEngine& engine, Interactable* owner) : ParticleEffectItem(engine, LogicItemType::ExplosionEffect, owner) {}
};
