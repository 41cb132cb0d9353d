#pragma once

#include <cstdint>

#include "logic/LogicItem.h"

// Makes its owner a lock-on target.
class TargetItem : public LogicItem {
public:
    TargetItem(GameEngine& engine, Interactable* owner) : LogicItem(engine, LogicItemType::Target, owner) {}

    // -1 when a file gives none.
    int32_t m_priority = -1;
};
