#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "objects/ShapeCollection.h"

// Members around a polygon outline.
class PolygonCollection : public ShapeCollection {
public:
    explicit PolygonCollection(GameEngine& engine) : ShapeCollection(engine) {
        m_type = ObjectType::PolygonCollection;
        m_flags = ObjectFlags::kInteractableDefault;
        m_name = "PolygonCollection";
        m_moverKind = 0;
        m_travelType = 0;
    }
};
