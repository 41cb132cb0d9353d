#pragma once

#include "editor/tools/CollectionShapeTool.h"
#include "objects/ObjectType.h"

// Edits collections whose members lie in a row along a line, drawn with the line gizmo.
class CollectionLineTool : public CollectionShapeTool {
public:
    CollectionLineTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : CollectionShapeTool(engine, cursor, input) {
        m_objectType = ObjectType::LineCollection;
        m_shapeCommand = "Line";
        m_flags = ToolFlags::TurnDrag;
    }
};
