#pragma once

#include "editor/tools/CollectionShapeTool.h"
#include "objects/ObjectType.h"

// Edits collections whose members lie around a closed outline, drawn and edited with the polygon gizmo.
class CollectionPolygonTool : public CollectionShapeTool {
public:
    CollectionPolygonTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : CollectionShapeTool(engine, cursor, input) {
        m_objectType = ObjectType::PolygonCollection;
        m_shapeCommand = "Polygon";
        m_flags = 0;
    }
};
