#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "objects/ShapeCollection.h"

// Members around a circle.
class CircleCollection : public ShapeCollection {
public:
    explicit CircleCollection(GameEngine& engine) : ShapeCollection(engine) {
        m_type = ObjectType::CircleCollection;
        m_name = "CircleCollection";
        m_moverKind = 1;
    }
};
