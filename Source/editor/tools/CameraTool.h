#pragma once

#include "editor/InteractableTool.h"
#include "objects/ObjectType.h"

// The base of the camera trigger tools: it places camera triggers and
// registers their poses from the editor camera. Only its subclasses are
// built.
class CameraTool : public InteractableTool {
public:
    CameraTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : InteractableTool(engine, cursor, input) {
        m_toolPath = "Camera";
        m_objectType = ObjectType::CameraTrigger;
        m_renderKind = 0;
        m_flags = 0;
    }
};
