#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"

class Gate;

// How a gate opens and closes, one step a frame; the globals file and the
// gate tool set its speeds.
struct GateMovement {
    virtual ~GateMovement() = default;
    virtual void Close() {}
    virtual void Open() {}

    float m_openSpeed = 0.0f;
    float m_closeSpeed = 0.0f;
};

// The one movement: up along the gate's up vector, 500 units, and back.
struct SlideUp : GateMovement {
    explicit SlideUp(Gate* gate);
    void Close() override;
    void Open() override;

    static constexpr float kTravel = 500.0f;

    uint8_t m_done = 0;
    ObjectPtr<Gate> m_gate;
    float m_margin = 0.0f;
    float m_travelled = 0.0f;
};
