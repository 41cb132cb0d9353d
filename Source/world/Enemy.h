#pragma once

#include <cstdint>

#include "objects/BodyBase.h"

class LogicItem;

// The base of the enemies: the values the object-kind globals file sets.
// Its base moves up to Trigger when Trigger lands; the kind keeps its place.
class Enemy : public BodyBase {
public:
    explicit Enemy(GameEngine& engine) : BodyBase(engine) {
        m_flags = ObjectFlags::kTriggerDefault;
    }

    float m_speed = 0.0f;
    float m_rotationSpeed = 0.0f;
    int32_t m_ballCount = -1;
    LogicItem* m_splashEffect = nullptr;
};
