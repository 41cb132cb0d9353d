#pragma once

#include <cstdint>

#include "logic/MoverItem.h"
#include "physics/PolygonShape.h"

// Carries its owner edge by edge around a polygon. The path is the item's
// own polygon unless the owner points it at another outline. Forward travel
// never walks the closing edge; wrap-around walks every edge and counts a
// lap each time round.
class PolygonMoverItem : public MoverItem {
public:
    PolygonMoverItem(GameEngine& engine, Interactable* owner)
        : MoverItem(engine, LogicItemType::PolygonMover, owner), m_polygon(&m_ownPolygon) {
        m_ownPolygon.m_openPath = 1;
    }
    Shape* GetPath() override { return m_polygon; }

    void Start() override { m_edge = 0; }
    void MoveForward() override;
    void MoveBackward() override;
    void MoveWrapAround() override;

    PolygonShape m_ownPolygon;
    PolygonShape* m_polygon;
    int32_t m_edge = 0;

private:
    // The path's edges, or null when it has too few to walk (fewer than two).
    const LineShape* CurrentEdge() const;
    int32_t EdgeCount() const;
    // Sets the owner moving along the current edge, toward its end point when
    // forward, and answers the edge once the owner has run past its length;
    // null while the owner is still on it, or when there is no edge to walk
    // or no owner (the owner is then stopped).
    const LineShape* DriveAlongEdge(bool forward);
};
