#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Enemy.h"

// The hornet: bobs in the air on its levitation and buzzes; it only fires
// on touch, and mover items given to it move it.
class Hornet : public Enemy {
public:
    explicit Hornet(GameEngine& engine) : Enemy(engine) {
        m_type = ObjectType::Hornet;
    }

    void Init() override;

    LogicItem* m_levitation = nullptr;
};
