#pragma once

#include "engine/Vector3.h"
#include "logic/CurvePathEffect.h"
#include "physics/CurveShape.h"

// The two lanes of a booster tube, one each side of its curve: lane A on the
// left of the curve's run, lane B on the right. It lays no particles.
class TubeLaneEffect : public CurvePathEffect {
public:
    // How far each lane runs from the tube's curve.
    static constexpr float kLaneOffset = 475.0f;

    TubeLaneEffect(GameEngine& engine, Interactable* owner)
        : CurvePathEffect(engine, LogicItemType::TubeLaneEffect, owner) {}

    void Emit() override {}
    // Makes the tube's curve the path and rebuilds both lanes beside every
    // segment of it. A null curve leaves the lanes empty.
    void BuildLanes(CurveShape* curve);

    CurveShape m_laneA;
    CurveShape m_laneB;
    Vector3 m_colorA{};
    Vector3 m_colorB{};
};
