#pragma once

#include "logic/PathEffect.h"

// Particles laid along a polygon's edges; an open path skips its closing edge.
class PolygonPathEffect : public PathEffect {
public:
    PolygonPathEffect(GameEngine& engine, Interactable* owner)
        : PathEffect(engine, LogicItemType::PolygonPathEffect, owner) {}

protected:
    void LayAlong(Shape& path, float spacing) override;
};
