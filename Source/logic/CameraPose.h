#pragma once

#include <cstdint>

#include "engine/Vector4.h"

// One camera set-up, carried by camera triggers, the return-to-pod camera and
// the level-pod camera file.
struct CameraPose {
    Vector4 m_position{};
    float m_zoom = 0.0f;
    float m_angle = 0.0f;
    float m_speed = 0.0f;
    int32_t m_cutTime = -1;  // -1: no cut
    int32_t m_cameraType = 0;
    // Carried along; no file writes or reads it.
    int32_t m_spare = 0;
};
