#pragma once

#include <cstdint>

#include "objects/Trigger.h"

class Frog;

// The base of the poles the frog's tongue catches: a small sensor that fires
// when the frog's tongue tip reaches it, and hands the frog what it needs to
// attach. A pole the frog let go of eases back upright.
class Pole : public Trigger {
public:
    explicit Pole(GameEngine& engine);

    void Start() override;
    void Update(float dt) override;
    void Fire() override;
    // Broadcasts MsgFrogAttachToPole with the kind's data.
    virtual void OnGrabbed();

    // One frame of easing back upright: a fifteenth of the remaining angle.
    void EaseStep();
    // The frog when it is the player, or null.
    Frog* PlayerFrog() const;
    // The mover goes home (ForthBack) or stops (ForthStop) once the frog lets go.
    void LetGoOfMover();

    uint8_t m_easing = 0;
};
