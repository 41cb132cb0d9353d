#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

class LogicItem;

// A shield that opens once enough balls are collected.
// Its base moves up to Interactable when Interactable lands; the kind keeps its place.
class Shield : public BodyBase {
public:
    explicit Shield(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::Shield;
        m_flags = ObjectFlags::kInteractableDefault & ~ObjectFlags::Pickable;
    }

    float m_totalBallCount = 0.0f;
    bool m_open = false;
    LogicItem* m_shieldEffect = nullptr;
};
