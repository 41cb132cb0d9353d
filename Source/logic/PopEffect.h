#pragma once

#include "logic/ParticleEffectItem.h"

// The burst a collected ball makes.
class PopEffect : public ParticleEffectItem {
public:
    PopEffect(GameEngine& engine, Interactable* owner) : ParticleEffectItem(engine, LogicItemType::PopEffect, owner) {}
};
