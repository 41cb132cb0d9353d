#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Enemy.h"

// The hornet: bobs in the air.
class Hornet : public Enemy {
public:
    explicit Hornet(GameEngine& engine) : Enemy(engine) {
        m_type = ObjectType::Hornet;
    }

    LogicItem* m_levitation = nullptr;
};
