#pragma once

#include <cstdint>

#include "objects/Trigger.h"

class LogicItem;

// The base of the enemies: the values the object-kind globals file sets.
class Enemy : public Trigger {
public:
    explicit Enemy(GameEngine& engine) : Trigger(engine) {
    }

    float m_speed = 0.0f;
    float m_rotationSpeed = 0.0f;
    int32_t m_ballCount = -1;
    LogicItem* m_splashEffect = nullptr;
};
