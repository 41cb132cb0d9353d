#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "objects/ShapeCollection.h"

// Members along a curve.
class CurveCollection : public ShapeCollection {
public:
    explicit CurveCollection(GameEngine& engine) : ShapeCollection(engine) {
        m_type = ObjectType::CurveCollection;
        m_name = "CurveCollection";
        m_moverKind = 2;
    }

    bool m_inRange = false;
    uint32_t m_firstSegment = 0;
    uint32_t m_lastSegment = 0;
    float m_startParameter = 0.0f;
    float m_endParameter = 0.0f;
};
