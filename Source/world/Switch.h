#pragma once

#include <cstdint>

#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// A switch the player presses by touching it. A pressed switch stays down
// for its reset time, then pops back up; the next touch after the contact
// ended presses it again.
class Switch : public Trigger {
public:
    explicit Switch(GameEngine& engine);

    void Update(float dt) override;
    void Reset() override;
    Object* RayPick(float& t) override;
    void Fire() override;
    // Runs once when a pressed switch pops up.
    virtual void SwitchOff() {}

    // Stores the flag and rebuilds the collision shape: a circle just in
    // front of the gameplay plane in the air, a box turned by the switch's
    // angle on the ground.
    void SetIsInAir(bool inAir);

    float m_pressedTime = 0.0f;
    // Seconds down; 0 stays down until a reset, and so does a negative
    // value (the reader's mark for a missing attribute).
    int32_t m_resetTime = 0;
    uint8_t m_pressed = 0;
    bool m_isInAir = false;
};
