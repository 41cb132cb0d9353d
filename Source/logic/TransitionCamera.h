#pragma once

#include <cstdint>

#include "engine/Vector4.h"
#include "logic/CameraType.h"
#include "logic/StaticCamera.h"

// Flies from where the view is to its pose, covering a fixed fraction of the
// remaining way each frame, and reports when it has arrived.
class TransitionCamera : public StaticCamera {
public:
    // Closer than this (units, or degrees of roll) snaps onto the destination.
    static constexpr float kArrivalTolerance = 0.2f;
    // Degrees of roll turned per frame, per degree left and unit of speed.
    static constexpr float kRollRate = 8.0f;

    // One step of the flight, then the view; dt is not used, the flight
    // steps once per frame.
    void Update(float dt) override;
    int GetType() const override { return CameraType::Transition; }
    // The destination, its zoom and the roll to reach; clears arrived.
    void SetPose(float x, float y, float z, float w, float zoom, float angle) override;
    // A speed of 0 or less, or one that is not a number, arrives in one step;
    // a speed above 1 is 1.
    void SetSpeed(float speed);
    bool HasArrived() const { return m_arrived != 0; }

    Vector4 m_destination{};
    float m_destinationZoom = 0.0f;
    float m_targetRollAngle = 0.0f;
    float m_speed = 0.0f;
    uint8_t m_arrived = 0;
};
