#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "logic/CameraType.h"
#include "rendering/Camera.h"

class GameEngine;
class Object;

// Follows one object from the distance the object gives (its CameraOffset,
// turned by its orientation), easing a fixed share of the gap each frame and
// facing along -z at the gameplay plane. The character cameras derive from it
// with their own rules for what to look ahead of.
//
// The followed object is a checked reference: from its kill on, and after a
// level clear, the camera has no target and holds still.
class TargetCamera : public Camera {
public:
    // A catch-up closer than this (units) snaps onto the target point.
    static constexpr float kCatchUpSnap = 1.5f;
    static constexpr float kDefaultVelocityPush = 0.015f;

    explicit TargetCamera(GameEngine& engine);
    ~TargetCamera() override;

    // The catch-up step while catching up, the follow otherwise; then the
    // common end: forward (0, 0, -1), up unchanged, view rebuilt.
    void Update(float dt) override;
    int GetType() const override { return CameraType::Target; }
    // Finds the object to follow; the plain target camera is given its one.
    virtual void FindTarget();
    // The point a catch-up closes on (w = 0).
    virtual Vector4 GetTargetPoint();

    void SetTarget(Object* target) { m_target = target; }
    Object* GetTarget() const { return m_target.Get(); }
    // Closes on the target point by the factor of the gap each frame until
    // within kCatchUpSnap. A factor above 1 would overshoot and swing ever
    // wider, so it is applied as 1; a factor that is not above 0 starts
    // nothing.
    void StartCatchUp(float factor);

    GameEngine* m_engine;
    ObjectPtr<Object> m_target;
    float m_velocityPush = kDefaultVelocityPush;
    // Desired point minus position (written by the frog camera).
    Vector3 m_lastDifference{};
    // The move applied in the last update.
    Vector3 m_lastStep{};
    uint8_t m_catchUp = 0;
    float m_catchUpFactor = 0.0f;

protected:
    // The camera's own follow rule, run while not catching up and only with a
    // target.
    virtual void Follow(Object& target);
    void CatchUpStep();
    // position += (desired - position) * factor per axis (w unchanged); the
    // move is kept as the last step.
    void EaseToward(const Vector3& desired, const Vector3& factors);
    void EaseToward(const Vector3& desired, float factor) { EaseToward(desired, Vector3(factor, factor, factor)); }
    void ApplyStep(const Vector3& step);
    // Forward (0, 0, -1), up unchanged, view rebuilt.
    void FinishUpdate();
    // The character of the kind (MsgGetCharacter) made the target; one
    // console line and the old target kept when there is none.
    Object* FindCharacter(int32_t kind, const char* where);
};
