#pragma once

#include <cstdint>

#include "engine/Message.h"
#include "logic/CameraType.h"
#include "rendering/Camera.h"

// The level editor's free camera over the gameplay plane: keys pan it, a
// middle-button drag moves the view with the mouse and glides on after a
// fast release, and it follows the editor's zoom value in depth. The editor
// points it at its zoom value and forwards its key and mouse messages to
// HandleInput while it is the active camera.
class InputControlledCamera2D : public Camera {
public:
    enum MoveBits : int32_t { kMoveUp = 1, kMoveLeft = 2, kMoveRight = 4, kMoveDown = 8 };
    // Units per second of the keys, up to the zoom where the speed grows.
    static constexpr float kKeySpeed = 450.0f;
    static constexpr float kKeySpeedZoom = 700.0f;
    // A drag released slower than this stops at once.
    static constexpr float kGlideSpeed = 35.0f;
    static constexpr float kGlideDamping = 0.948f;
    // A glide this slow (units per frame) stops.
    static constexpr float kGlideStop = 1.5f;

    void Update(float dt) override;
    int GetType() const override { return CameraType::InputControlled2D; }
    void HandleInput(Message& message);

    // The editor's zoom value; without one the zoom terms are left out.
    void SetZoom(float* zoom);

    int32_t m_moveFlags = 0;
    float* m_zoom = nullptr;
    float m_previousZoom = 0.0f;
    float m_panVelocityX = 0.0f;
    float m_panVelocityY = 0.0f;
    uint8_t m_leftDrag = 0;
    uint8_t m_middleButton = 0;
    uint8_t m_moved = 0;
};
