#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "objects/ShapeCollection.h"

// Members along a line.
class LineCollection : public ShapeCollection {
public:
    explicit LineCollection(GameEngine& engine) : ShapeCollection(engine) {
        m_type = ObjectType::LineCollection;
        m_name = "LineCollection";
        m_moverKind = 0;
    }
};
