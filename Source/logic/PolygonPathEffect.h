#pragma once

#include "logic/PathEffect.h"

// Particles laid around a polygon mover's path; an open path skips its closing edge.
class PolygonPathEffect : public PathEffect {
public:
    PolygonPathEffect(GameEngine& engine, Interactable* owner) : PathEffect(engine, LogicItemType::PolygonPathEffect, owner) {}
};
