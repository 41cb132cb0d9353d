#pragma once

#include <cstdint>

#include "logic/LogicItem.h"

// Swings its owner back and forth through its total angle: out from the
// start orientation (even phases), back to it (odd phases), where it snaps
// to the start exactly and swings out again.
class RotationItem : public LogicItem {
public:
    // The window about the start, in seconds of swing, in which a swing back ends.
    static constexpr float kReturnWindow = 0.075f;
    // The arc drawn in the editor.
    static constexpr float kArcRadius = 100.0f;
    static constexpr float kArcStep = 2.5f;

    RotationItem(GameEngine& engine, Interactable* owner) : LogicItem(engine, LogicItemType::Rotation, owner) {}

    void Start() override;
    void Update(float dt) override;
    void Reset() override;
    void Draw(Graphics& graphics) override;

    bool m_clockWise = true;
    // Half swings so far.
    int32_t m_phase = 0;
    // Degrees the owner is turned away from its start orientation.
    float m_angle = 0.0f;
    float m_totalAngle = 0.0f;
    // Degrees per second.
    float m_angularSpeed = 0.0f;

private:
    // Set where the owner turns clockwise this phase.
    bool TurnsClockwise() const;
};
