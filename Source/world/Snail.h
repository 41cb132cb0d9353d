#pragma once

#include <cstdint>

#include "engine/Vector3.h"
#include "objects/ObjectType.h"
#include "world/Enemy.h"

// The snail: crawls along its path.
class Snail : public Enemy {
public:
    explicit Snail(GameEngine& engine) : Enemy(engine) {
        m_type = ObjectType::Snail;
    }

    int32_t m_classValue = 0;
    bool m_clockWisePath = false;
    int32_t m_battleId = -1;
    Vector3 m_pathStart{};
    Vector3 m_pathEnd{};
};
