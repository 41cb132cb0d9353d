#pragma once

#include "logic/PathEffect.h"

// Particles laid around a circle mover's path.
class CirclePathEffect : public PathEffect {
public:
    CirclePathEffect(GameEngine& engine, Interactable* owner) : PathEffect(engine, LogicItemType::CirclePathEffect, owner) {}
};
