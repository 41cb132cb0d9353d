#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/DeathTrigger.h"

class DeathBallBehavior;

// A ball of death that attacks, follows or stalks the player.
class DeathBall : public DeathTrigger {
public:
    explicit DeathBall(GameEngine& engine) : DeathTrigger(engine) {
        m_type = ObjectType::DeathBall;
    }

    float m_deathBallScale = 1.0f;
    DeathBallBehavior* m_behavior = nullptr;
};
