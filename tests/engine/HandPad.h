#pragma once

#include "platform/Pad.h"

// A pad whose state the test sets by hand; the window reads it every frame.
// Without a state it is a pad that is not connected, so the keyboard plays.
class HandPad : public PadSource {
public:
    explicit HandPad(RawPadState* state) : m_state(state) {}
    bool Read(RawPadState& state) override {
        state = m_state != nullptr ? *m_state : RawPadState{};
        return m_state != nullptr;
    }

private:
    RawPadState* m_state;
};
