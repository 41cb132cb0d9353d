#pragma once

#include "platform/Pad.h"

// A pad whose state the test sets by hand; the window reads it every frame.
class HandPad : public PadSource {
public:
    explicit HandPad(RawPadState* state) : m_state(state) {}
    void Read(RawPadState& state) override { state = *m_state; }

private:
    RawPadState* m_state;
};
