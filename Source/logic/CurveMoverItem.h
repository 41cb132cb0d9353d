#pragma once

#include <cstdint>

#include "logic/MoverItem.h"
#include "physics/CurveShape.h"

// Carries its owner along a chain of Bezier segments it owns, steering it
// onto the curve in the coordinate across the curve's run.
class CurveMoverItem : public MoverItem {
public:
    CurveMoverItem(GameEngine& engine, Interactable* owner) : MoverItem(engine, LogicItemType::CurveMover, owner) {}
    Shape* GetPath() override { return &m_curve; }

    void MoveForward() override;
    void MoveBackward() override;
    void MoveWrapAround() override;

    CurveShape m_curve;
    int32_t m_segment = 0;
    float m_t = 0.0f;

private:
    // Puts the owner on the curve across its run and moves it along the
    // tangent at (segment, t), forward for a sign of +1, back for -1.
    void Steer(float sign);
    int32_t SegmentCount() const { return static_cast<int32_t>(m_curve.m_segments.size()); }
};
