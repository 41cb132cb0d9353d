#pragma once

#include "engine/Vector4.h"
#include "rendering/Camera.h"

// A camera that shows the level from a set place instead of following
// something. Zoom and roll do not enter the view of a cut camera; the level
// editor keeps them with the camera it restores.
class StaticCamera : public Camera {
public:
    // The pose to show: position (x, y, z, w), zoom and roll angle in degrees.
    virtual void SetPose(float x, float y, float z, float w, float zoom, float angle) = 0;

    Vector4 m_previousPosition{};
    float m_zoom = 0.0f;
    float m_previousZoom = 0.0f;
    float m_rollAngle = 0.0f;
    float m_previousRollAngle = 0.0f;
};
