#pragma once

#include "logic/MoverItem.h"
#include "physics/LineShape.h"

// Carries its owner along a line it owns.
class LineMoverItem : public MoverItem {
public:
    LineMoverItem(GameEngine& engine, Interactable* owner) : MoverItem(engine, LogicItemType::LineMover, owner) {}
    Shape* GetPath() override { return &m_line; }

    LineShape m_line;
};
