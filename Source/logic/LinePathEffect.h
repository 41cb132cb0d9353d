#pragma once

#include "logic/PathEffect.h"

// Particles laid along a line mover's path.
class LinePathEffect : public PathEffect {
public:
    LinePathEffect(GameEngine& engine, Interactable* owner) : PathEffect(engine, LogicItemType::LinePathEffect, owner) {}
};
