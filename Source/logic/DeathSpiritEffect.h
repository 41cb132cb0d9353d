#pragma once

#include "logic/ParticleEffectItem.h"

// The spirit a dying character gives off.
class DeathSpiritEffect : public ParticleEffectItem {
public:
    DeathSpiritEffect(GameEngine& engine, Interactable* owner) : ParticleEffectItem(engine, LogicItemType::DeathSpiritEffect, owner) {}
};
