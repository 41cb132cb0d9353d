#pragma once

#include "logic/ParticleEffectItem.h"

// A trail behind a moving object.
class TrailEffect : public ParticleEffectItem {
public:
    TrailEffect(GameEngine& engine, Interactable* owner) : ParticleEffectItem(engine, LogicItemType::TrailEffect, owner) {}
};
