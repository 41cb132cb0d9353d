#pragma once

#include <cstdint>

#include "logic/LogicItem.h"

class Shape;

// The base of the items that carry their owner along a path shape: the line,
// circle, curve and polygon movers. The path is a free-standing shape in
// world coordinates; it stays where it is while the owner moves in play and
// moves with the owner only while the editor moves it.
class MoverItem : public LogicItem {
public:
    MoverItem(GameEngine& engine, int32_t kind, Interactable* owner) : LogicItem(engine, kind, owner) {}

    // The path shape; never null for the four movers.
    virtual Shape* GetPath() = 0;
    void MovePath(float dx, float dy, float dz);
    void RotatePath(float degrees);
    // Applies a travel type, marking a polygon path open or closed by it.
    void SetMovementType(int32_t type);

    // A MovementType; -1 when a file gives none.
    int32_t m_movementType = MovementType::Static;
    float m_speed = 0.0f;
    uint8_t m_paused = 0;
};
