#pragma once

#include "logic/PathEffect.h"

// Particles laid along a curve mover's path.
class CurvePathEffect : public PathEffect {
public:
    CurvePathEffect(GameEngine& engine, Interactable* owner) : PathEffect(engine, LogicItemType::CurvePathEffect, owner) {}
};
