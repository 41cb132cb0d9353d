#pragma once

#include <cstdint>

#include "logic/PathEffect.h"

// Particles laid along the Bezier segments of a curve, Scale.x apart in a
// straight line, on across the joints.
class CurvePathEffect : public PathEffect {
public:
    // The parameter step of the walk between two particles.
    static constexpr float kParameterStep = 0.0005f;

    CurvePathEffect(GameEngine& engine, Interactable* owner)
        : CurvePathEffect(engine, LogicItemType::CurvePathEffect, owner) {}

    // Remove the old particles before laying new ones.
    uint8_t m_clearFirst = 1;

protected:
    CurvePathEffect(GameEngine& engine, int32_t kind, Interactable* owner) : PathEffect(engine, kind, owner) {
        m_scale = Vector3(2.5f, 2.5f, 2.5f);
    }
    void LayAlong(Shape& path, float spacing) override;
};
