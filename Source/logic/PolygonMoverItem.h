#pragma once

#include "logic/MoverItem.h"
#include "physics/PolygonShape.h"

// Carries its owner around a polygon. The path is the item's own polygon
// unless the owner points it at another outline.
class PolygonMoverItem : public MoverItem {
public:
    PolygonMoverItem(GameEngine& engine, Interactable* owner)
        : MoverItem(engine, LogicItemType::PolygonMover, owner), m_polygon(&m_ownPolygon) {}
    Shape* GetPath() override { return m_polygon; }

    PolygonShape m_ownPolygon;
    PolygonShape* m_polygon;
};
