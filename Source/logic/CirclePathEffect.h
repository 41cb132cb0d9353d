#pragma once

#include "logic/PathEffect.h"

// Particles laid round a circle in one turn, neighbours touching.
class CirclePathEffect : public PathEffect {
public:
    CirclePathEffect(GameEngine& engine, Interactable* owner)
        : PathEffect(engine, LogicItemType::CirclePathEffect, owner) {}

protected:
    void LayAlong(Shape& path, float spacing) override;
};
