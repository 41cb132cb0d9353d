#pragma once

#include <cstdint>

#include "logic/TargetCamera.h"

// Sits at a fixed offset from its target and looks at another offset; it can
// approach its eye offset and turn toward its wanted direction step by step.
// Nothing but construction sets its offsets (all zero), so by default it sits
// on its target. It ignores catch-up.
class SimpleTargetCamera : public TargetCamera {
public:
    // Within this (units) the approach stops moving; within kApproachDone it ends.
    static constexpr float kApproachHold = 1.0f;
    static constexpr float kApproachDone = 3.0f;
    static constexpr float kTurnTolerance = 0.0001f;

    explicit SimpleTargetCamera(GameEngine& engine) : TargetCamera(engine) {}

    void Update(float dt) override;
    int GetType() const override { return CameraType::SimpleTarget; }
    Vector4 GetTargetPoint() override { return Vector4(); }

    Vector4 m_lookOffset{};
    Vector4 m_currentOffset{};
    Vector4 m_eyeOffset{};
    Vector3 m_wantedDirection{};
    float m_approachSpeed = 0.0f;
    float m_forwardTurnStep = 0.0f;
    float m_upTurnStep = 0.0f;
    uint8_t m_approaching = 0;

private:
    // Turns up about (up x forward) until it is at right angles to forward.
    void SquareUp();
};
