#pragma once

#include <cstdint>

#include "logic/TargetCamera.h"

// Follows the snake from one side of it, eases its depth by the snake's own
// factor, and swings across when the snake turns round. It ignores catch-up.
class SnakeCamera : public TargetCamera {
public:
    // A heading beyond this (either way) after one inside it starts a swing.
    static constexpr float kTurnHeading = 0.2f;
    // Units per frame of the swing, per unit of CameraSlowDown.
    static constexpr float kSwingRate = 85.0f;
    static constexpr float kGameOverDistance = 400.0f;
    // Where FindTarget puts the camera: this far along +x from the snake.
    static constexpr float kStartOffsetX = 100.0f;

    explicit SnakeCamera(GameEngine& engine) : TargetCamera(engine) {}

    void Update(float dt) override;
    int GetType() const override { return CameraType::Snake; }
    // The snake (character kind 3); starts beside it, on side -1.
    void FindTarget() override;
    Vector4 GetTargetPoint() override;

    float m_lookOffset = 0.0f;
    float m_side = -1.0f;
    float m_previousHeading = 0.0f;
    uint8_t m_swinging = 0;
};
