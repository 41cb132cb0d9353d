#pragma once

#include "logic/ParticleEffectItem.h"

// The burst an enemy makes when it is hit.
class SplashEffect : public ParticleEffectItem {
public:
    SplashEffect(GameEngine& engine, Interactable* owner) : ParticleEffectItem(engine, LogicItemType::SplashEffect, owner) {}
};
