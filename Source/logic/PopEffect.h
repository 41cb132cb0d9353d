#pragma once

#include <vector>

#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "logic/ParticleEffectItem.h"

// The burst a collected ball makes: four ways, in one random colour.
class PopEffect : public ParticleEffectItem {
public:
    PopEffect(GameEngine& engine, Interactable* owner) : ParticleEffectItem(engine, LogicItemType::PopEffect, owner) {}

    void Emit() override;
    void Update(float dt) override;
};
