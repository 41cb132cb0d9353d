#pragma once

#include "logic/LogicItem.h"

// Bobs its owner up and down.
class LevitationItem : public LogicItem {
public:
    LevitationItem(GameEngine& engine, Interactable* owner) : LogicItem(engine, LogicItemType::Levitation, owner) {}

    float m_force = 0.0f;
    float m_frequency = 0.0f;
    float m_damping = 0.0f;
};
