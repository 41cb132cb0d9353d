#pragma once

#include <cstdint>

#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// A solid hazard: the touch of the character in play starts the death
// pause. The frog's tongue tip may touch it; mover items may move it.
class DeathTrigger : public Trigger {
public:
    explicit DeathTrigger(GameEngine& engine);

    void Init() override;
    void Update(float dt) override;

    // The contact rule: true when a solid contact of the current character
    // (its body, or a mass of the snake's rope) is deadly this frame.
    bool DeadlyContact() const;

    // Set on the frame the death pause was asked for; tests read it.
    uint8_t m_killed = 0;
};
