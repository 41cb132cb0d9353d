#pragma once

#include "editor/tools/CollectionShapeTool.h"
#include "objects/ObjectType.h"

// Edits collections whose members lie a ring around a circle, drawn with the circle gizmo.
class CollectionCircleTool : public CollectionShapeTool {
public:
    CollectionCircleTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : CollectionShapeTool(engine, cursor, input) {
        m_objectType = ObjectType::CircleCollection;
        m_shapeCommand = "Circle";
        m_flags = 0;
    }
};
