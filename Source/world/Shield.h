#pragma once

#include <cstdint>

#include "objects/Interactable.h"
#include "objects/ObjectType.h"

class LogicItem;

// A shield that opens once enough balls are collected.
class Shield : public Interactable {
public:
    explicit Shield(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::Shield;
        SetFlag(ObjectFlags::Pickable, false);
    }

    float m_totalBallCount = 0.0f;
    bool m_open = false;
    LogicItem* m_shieldEffect = nullptr;
};
