#pragma once

#include "editor/tools/CollectionShapeTool.h"
#include "objects/ObjectType.h"

// Edits collections whose members lie along a chain of Bezier segments, drawn and edited with the Bezier gizmo.
class CollectionCurveTool : public CollectionShapeTool {
public:
    CollectionCurveTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : CollectionShapeTool(engine, cursor, input) {
        m_objectType = ObjectType::CurveCollection;
        m_shapeCommand = "Curve";
        m_flags = 0;
    }
};
