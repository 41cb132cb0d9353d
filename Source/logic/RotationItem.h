#pragma once

#include "logic/LogicItem.h"

// Swings its owner back and forth, or round and round.
class RotationItem : public LogicItem {
public:
    RotationItem(GameEngine& engine, Interactable* owner) : LogicItem(engine, LogicItemType::Rotation, owner) {}

    bool m_clockWise = true;
    float m_totalAngle = 0.0f;
    float m_angularSpeed = 0.0f;
};
