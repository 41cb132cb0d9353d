#pragma once

#include "engine/System.h"

// Music and sound effects.
class Audio : public System {
public:
    explicit Audio(GameEngine& engine);

    void HandleMessage(Message& message) override;
    bool IsMuted() const { return m_muted; }

private:
    bool m_muted = false;
};
