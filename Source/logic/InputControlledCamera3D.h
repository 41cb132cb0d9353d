#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "engine/Message.h"
#include "logic/CameraType.h"
#include "rendering/Camera.h"

class Object;

// The level editor's free 3D camera: keys fly and strafe it, a middle-button
// drag strafes (Shift), dollies (Alt), orbits the selected object or looks
// around. The editor sets the pivot to the selected object, or to none.
class InputControlledCamera3D : public Camera {
public:
    enum MoveBits : int32_t { kMoveForward = 1, kMoveLeft = 2, kMoveRight = 4, kMoveBack = 8 };
    // Units per second of the keys.
    static constexpr float kFlySpeed = 10050.0f;
    static constexpr float kStrafeScale = 23.0f;
    static constexpr float kStrafeAxis = 0.55f;
    static constexpr float kDollyScale = 175.0f;
    static constexpr float kOrbitScale = -0.2f;
    static constexpr float kPitchLimit = 89.0f;

    void Update(float dt) override;
    int GetType() const override { return CameraType::InputControlled3D; }
    void HandleInput(Message& message);

    // The object whose position the camera orbits, or null for none. A
    // checked reference: a deleted object leaves no pivot behind.
    void SetPivot(Object* pivot) { m_pivot = pivot; }
    Object* GetPivot() const { return m_pivot.Get(); }

    int32_t m_moveFlags = 0;
    float m_pitch = 0.0f;
    float m_yaw = 0.0f;
    uint8_t m_ctrl = 0;
    uint8_t m_alt = 0;
    uint8_t m_shift = 0;
    ObjectPtr<Object> m_pivot{};

private:
    void HandleDrag(int32_t dx, int32_t dy);
    void Orbit(const Vector4& pivot, int32_t dx, int32_t dy);
    void Look(int32_t dx, int32_t dy);
};
