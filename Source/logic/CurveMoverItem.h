#pragma once

#include "logic/MoverItem.h"
#include "physics/CurveShape.h"

// Carries its owner along a Bezier curve it owns.
class CurveMoverItem : public MoverItem {
public:
    CurveMoverItem(GameEngine& engine, Interactable* owner) : MoverItem(engine, LogicItemType::CurveMover, owner) {}
    Shape* GetPath() override { return &m_curve; }

    CurveShape m_curve;
};
