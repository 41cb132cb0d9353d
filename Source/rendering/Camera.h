#pragma once

#include "engine/Matrix4.h"
#include "engine/Vector4.h"

// The view camera Graphics renders with, and the base of every camera kind of
// the game. Forward and up are expected to be unit length and at right angles;
// nothing corrects them.
class Camera {
public:
    Camera() = default;
    virtual ~Camera() = default;
    Camera(const Camera&) = default;
    Camera& operator=(const Camera&) = default;

    // The per-frame update with the frame's dt in seconds: the base camera
    // only rebuilds its view matrix.
    virtual void Update(float dt);
    // The camera type id; 1 for the base camera.
    virtual int GetType() const { return 1; }

    // View matrix and eye from position, forward and up, with side s = f x u:
    // rows (s, -s.p), (u, -u.p + u.w), (-f, f.p - f.w), (0, 0, 0, 1).
    void BuildViewMatrix();
    // Camera-to-world: columns (s, 0), (u, 0), (-f, 0), (p, 1).
    void BuildWorldMatrix();
    // Every field of the other camera.
    void CopyFrom(const Camera& other);
    // Position, forward and up of the other camera: what a camera takes over
    // when the view switches to it.
    void TakeViewFrom(const Camera& other);
    // Unit forward and up; a vector of zero length (or not finite) keeps the
    // previous one, so the view matrix never holds a NaN.
    void SetForward(const Vector4& forward);
    void SetUp(const Vector4& up);

    Vector4 m_position{0.0f, 0.0f, 0.0f, 0.0f};
    Vector4 m_forward{0.0f, 0.0f, -1.0f, 0.0f};
    Vector4 m_up{0.0f, 1.0f, 0.0f, 0.0f};
    Matrix4 m_viewMatrix = Matrix4::Zero();
    Matrix4 m_worldMatrix = Matrix4::Zero();
    Vector4 m_eye{0.0f, 0.0f, 0.0f, 0.0f};
};
