#pragma once

#include "editor/InteractableTool.h"
#include "objects/ObjectType.h"

// The base of the barrier tools: a barrier follows the cursor, is dropped on
// a land and slides along its outline until it is fixed. Only its subclasses
// are built.
class BarrageTool : public InteractableTool {
public:
    BarrageTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : InteractableTool(engine, cursor, input) {
        m_attachType = ObjectType::Land;
        m_attachMode = 2;
        m_shapeCommand = "Polygon";
        m_dragShape = "Polygon";
        // The barrier builds its own tile models.
        m_flags = 0;
    }
};
