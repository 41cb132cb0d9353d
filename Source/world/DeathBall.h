#pragma once

#include <cstdint>
#include <memory>

#include "objects/ObjectType.h"
#include "world/DeathBallBehavior.h"
#include "world/DeathTrigger.h"


// A ball of death that attacks, follows or stalks the player.
class DeathBall : public DeathTrigger {
public:
    explicit DeathBall(GameEngine& engine) : DeathTrigger(engine) {
        m_type = ObjectType::DeathBall;
    }

    // Releases the current behaviour and takes a new one of the type; any
    // type but 1, 2 and 3 leaves the ball without one.
    void SetBehavior(int32_t type) {
        m_ownedBehavior.reset();
        if (type >= DeathBallBehavior::Kind::Attack && type <= DeathBallBehavior::Kind::Stalk) {
            m_ownedBehavior = std::make_unique<DeathBallBehavior>(type);
        }
        m_behavior = m_ownedBehavior.get();
    }

    float m_deathBallScale = 1.0f;
    std::unique_ptr<DeathBallBehavior> m_ownedBehavior;
    DeathBallBehavior* m_behavior = nullptr;
};
