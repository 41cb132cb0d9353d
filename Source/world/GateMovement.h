#pragma once

// How a gate opens and closes; the globals file sets its speeds.
struct GateMovement {
    float m_openSpeed = 0.0f;
    float m_closeSpeed = 0.0f;
};
