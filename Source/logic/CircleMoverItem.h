#pragma once

#include "logic/MoverItem.h"
#include "physics/CircleShape.h"

// Carries its owner around a circle it owns.
class CircleMoverItem : public MoverItem {
public:
    CircleMoverItem(GameEngine& engine, Interactable* owner) : MoverItem(engine, LogicItemType::CircleMover, owner) {}
    Shape* GetPath() override { return &m_circle; }

    CircleShape m_circle;
};
