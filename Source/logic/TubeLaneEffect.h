#pragma once

#include "engine/Vector3.h"
#include "logic/ParticleEffectItem.h"
#include "physics/CurveShape.h"

// The two lanes of light along a booster tube, one each side of its curve.
class TubeLaneEffect : public ParticleEffectItem {
public:
    // How far each lane runs from the tube's curve.
    static constexpr float kLaneOffset = 475.0f;

    TubeLaneEffect(GameEngine& engine, Interactable* owner)
        : ParticleEffectItem(engine, LogicItemType::TubeLaneEffect, owner) {}

    // Binds the effect to the tube's curve and rebuilds both lanes beside
    // every segment of it. A null curve leaves the lanes empty.
    void BuildLanes(CurveShape* curve);

    Vector3 m_colorA{};
    Vector3 m_colorB{};
    CurveShape* m_curve = nullptr;
    CurveShape m_laneA;
    CurveShape m_laneB;
};
