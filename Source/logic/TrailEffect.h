#pragma once

#include <vector>

#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "logic/ParticleEffectItem.h"

// A trail behind a moving object: the base effect, with no burst of its own.
class TrailEffect : public ParticleEffectItem {
public:
    TrailEffect(GameEngine& engine, Interactable* owner) : ParticleEffectItem(engine, LogicItemType::TrailEffect, owner) {}

};
