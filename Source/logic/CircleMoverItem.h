#pragma once

#include "logic/MoverItem.h"
#include "physics/CircleShape.h"

// Carries its owner clockwise around a circle it owns, pulling it back onto
// the circle when it strays. A circle has no way back: moving backward does
// nothing, so a BackForth circle mover keeps circling.
class CircleMoverItem : public MoverItem {
public:
    // How far the owner may stray before it is put back on the circle.
    static constexpr float kForwardTolerance = 2.0f;
    static constexpr float kWrapTolerance = 3.0f;

    CircleMoverItem(GameEngine& engine, Interactable* owner) : MoverItem(engine, LogicItemType::CircleMover, owner) {}
    Shape* GetPath() override { return &m_circle; }

    void MoveForward() override { Circle(kForwardTolerance); }
    void MoveWrapAround() override { Circle(kWrapTolerance); }

    CircleShape m_circle;

private:
    void Circle(float tolerance);
};
