#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "engine/Vector4.h"

class Object;

// One camera set-up, carried by camera triggers, the camera switch (its
// current and kept poses), the return-to-pod camera and the level-pod camera
// file.
struct CameraPose {
    Vector4 m_position{};
    float m_zoom = 0.0f;
    float m_angle = 0.0f;
    float m_speed = 0.0f;
    int32_t m_cutTime = -1;  // frames of 16 ms; -1: none
    int32_t m_cameraType = 0;
    // The object a target camera follows. Only the switch's own poses hold
    // one; no file writes or reads it. A checked reference, so a pose kept
    // across a level clear never brings a dead object back.
    ObjectPtr<Object> m_target{};
};
