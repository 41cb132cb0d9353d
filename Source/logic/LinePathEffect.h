#pragma once

#include "logic/PathEffect.h"

// Particles laid along a line, one every Scale.x units from its end point.
class LinePathEffect : public PathEffect {
public:
    LinePathEffect(GameEngine& engine, Interactable* owner) : PathEffect(engine, LogicItemType::LinePathEffect, owner) {}

protected:
    void LayAlong(Shape& path, float spacing) override;
};
