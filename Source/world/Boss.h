#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Enemy.h"

// The base of the bosses.
class Boss : public Enemy {
public:
    explicit Boss(GameEngine& engine) : Enemy(engine) {
        m_type = ObjectType::Boss;
    }
};
