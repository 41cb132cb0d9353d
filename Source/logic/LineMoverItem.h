#pragma once

#include "logic/MoverItem.h"
#include "physics/LineShape.h"

// Carries its owner along a line it owns, from its begin point (the start)
// to its end point.
class LineMoverItem : public MoverItem {
public:
    LineMoverItem(GameEngine& engine, Interactable* owner) : MoverItem(engine, LogicItemType::LineMover, owner) {}
    Shape* GetPath() override { return &m_line; }

    void MoveForward() override;
    void MoveBackward() override;
    void MoveWrapAround() override;

    LineShape m_line;

private:
    // A line of no length leads nowhere: the owner is held still.
    bool HasLength() const { return m_line.m_length > 0.0f; }
};
