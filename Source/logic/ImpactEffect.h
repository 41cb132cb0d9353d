#pragma once

#include "logic/ParticleEffectItem.h"

// The burst of a hard landing or hit.
class ImpactEffect : public ParticleEffectItem {
public:
    ImpactEffect(GameEngine& engine, Interactable* owner) : ParticleEffectItem(engine, LogicItemType::ImpactEffect, owner) {}
};
