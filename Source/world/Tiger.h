#pragma once

#include <cstdint>

#include "engine/Vector3.h"
#include "objects/ObjectType.h"
#include "world/Enemy.h"

// The tiger: runs along its path and hisses.
class Tiger : public Enemy {
public:
    explicit Tiger(GameEngine& engine) : Enemy(engine) {
        m_type = ObjectType::Tiger;
    }

    int32_t m_classValue = 0;
    bool m_clockWisePath = false;
    int32_t m_battleId = -1;
    Vector3 m_pathStart{};
    Vector3 m_pathEnd{};
    int32_t m_hissDuration = -1;
};
